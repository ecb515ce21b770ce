// Gives change entries written before the change log kept subjects the subjects derived from
// their undo data or their summary. Runs as the last step of every open_tree_db.
#pragma once

#include <string_view>

#include "core/result.h"
#include "db/sqlite.h"

namespace brevanty::db {

// Writes only `changes.subjects_json`, logs nothing and leaves the revision unchanged.
// Runs outside any transaction, on the connection open_tree_db is about to hand out.
Status backfill_change_subjects(Connection& conn);

namespace detail {

// Whether a subjects text is a non-empty list in exactly the form the change-log writer gives it:
// the quick answer for most rows, which then need no full JSON read.
bool is_written_subject_list(std::string_view text);

}  // namespace detail

}  // namespace brevanty::db
