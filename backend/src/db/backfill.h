// Gives change entries written before the change log kept subjects the subjects derived from
// their undo data or their summary. Runs as the last step of every open_tree_db.
#pragma once

#include "core/result.h"
#include "db/sqlite.h"

namespace brevanty::db {

// Writes only `changes.subjects_json`, logs nothing and leaves the revision unchanged.
// Runs outside any transaction, on the connection open_tree_db is about to hand out.
Status backfill_change_subjects(Connection& conn);

}  // namespace brevanty::db
