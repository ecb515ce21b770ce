// Undo of the approved review changes: a merge of two people, a birthplace classification, and
// the removal or the edit of one fact. Undo checks that the tree still holds what the change
// produced, restores the state from before it, marks the change undone and logs itself as a
// change of kind "undo" (which cannot be undone), all in one transaction: a refused or failed
// undo changes nothing.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"
#include "db/payloads.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty::db {

// The refusals of undo.
inline constexpr std::string_view already_undone_message = "Already undone";
inline constexpr std::string_view cannot_undo_message = "This change cannot be undone";
inline constexpr std::string_view merge_blocked_message =
    "A later tree change prevents this merge from being undone automatically.";
inline constexpr std::string_view invalid_undo_data_message = "Invalid undo data";
inline constexpr std::string_view birthplace_changed_message =
    "This birthplace review was changed after approval. Review it manually.";
inline constexpr std::string_view fact_changed_message = "This fact was changed after approval. Review it manually.";

// Undoes one logged change of a tree (command `undo_change`). Opens the tree with open_tree_db,
// whose messages it passes on; a change id that names no change fails with no_rows_message.
// The kind of undo data is told by the `inverse_json` text alone.
Status undo_tree_change(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view change_id);

// Undoes a merge inside the caller's transaction: only while the tree is still at the revision
// the merge left it at, it deletes the survivor and re-inserts both people, their attachment
// rows and relationships, and what the snapshot further holds (classifications, place
// decisions, home person). Place decisions made on their facts since the merge are kept.
Status undo_merge_people(Connection& conn, const MergeUndo& undo);

// Inserts a snapshot person with its id, values and version, new name rows for its variants,
// and its facts with their ids.
Status reinsert_snapshot_person(Connection& conn, const Person& person);

// Reads into a merge snapshot, before the merge writes anything, the rows its undo restores
// beyond the people, relationships and attachments: both people's birthplace classifications,
// the place decisions of both people's facts and the tree's home person.
Status read_merge_snapshot_extras(Connection& conn, MergeSnapshot& snapshot);

}  // namespace brevanty::db
