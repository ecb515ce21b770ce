// The change log of a tree: the one writer of change entries, which also raises the tree's
// revision, the reading of the revision, the change subjects and the history listing.
//
// Every logged write runs the writer inside its own transaction, so the write, its change row and
// the raised revision commit or roll back together:
//
//     auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
//     BV_TRY(conn.execute("INSERT INTO sources(id,title,url,citation,notes) VALUES(?1,?2,?3,?4,?5)", ...));
//     BV_TRY(record_change(conn, change_summary::added_source, change_kind::manual,
//                          {make_plain_change_subject(subject_kind::source, title)}));
//     BV_TRY_STATUS(tx.commit());
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty::db {

// The kinds of change entries.
namespace change_kind {
inline constexpr std::string_view manual = "manual";          // a direct edit of the user
inline constexpr std::string_view cleanup = "cleanup";        // people deleted in the cleanup view
inline constexpr std::string_view suggestion = "suggestion";  // an approved change of one fact
inline constexpr std::string_view merge = "merge";            // an approved merge of two people
inline constexpr std::string_view review = "review";          // a birthplace classification
inline constexpr std::string_view import = "import";          // a GEDCOM import into a new tree
inline constexpr std::string_view research = "research";      // a research hit promoted into the tree
inline constexpr std::string_view undo = "undo";              // the undoing of an earlier change
}  // namespace change_kind

// The summaries of the history. The ones with a value in them are formed by the functions below.
namespace change_summary {
inline constexpr std::string_view created_tree = "Created tree";
inline constexpr std::string_view renamed_tree = "Renamed tree";
inline constexpr std::string_view added_person = "Added person";
inline constexpr std::string_view updated_person = "Updated person";
inline constexpr std::string_view updated_relationship = "Updated relationship";
inline constexpr std::string_view set_home_person = "Set home person";
inline constexpr std::string_view cleared_home_person = "Cleared home person";
inline constexpr std::string_view added_source = "Added source";
inline constexpr std::string_view dismissed_review_item = "Dismissed review item";
inline constexpr std::string_view marked_review_item_reviewed = "Marked review item as reviewed";
inline constexpr std::string_view marked_branch_intentional = "Marked separate branch as intentional";
inline constexpr std::string_view reopened_branch = "Reopened separate branch for review";
inline constexpr std::string_view approved_remove_fact = "Approved: remove conflicting fact";
inline constexpr std::string_view approved_edit_fact = "Approved: edit conflicting fact";
inline constexpr std::string_view approved_merge = "Approved: merge likely duplicate people";
inline constexpr std::string_view reviewed_birthplace = "Reviewed birthplace variation";
inline constexpr std::string_view imported_gedcom = "Imported GEDCOM";
inline constexpr std::string_view promoted_research_candidate = "Promoted research candidate";
inline constexpr std::string_view undid_merge = "Undid approved merge";
inline constexpr std::string_view undid_birthplace_review = "Undid birthplace review";
inline constexpr std::string_view undid_suggestion = "Undid approved suggestion";

// "Added spouse relationship": the label is the relationship kind's label.
std::string added_relationship(std::string_view kind_label);
// "Removed spouse relationship"
std::string removed_relationship(std::string_view kind_label);
// "Attached media: portrait.jpg"
std::string attached_media(std::string_view file_name);
// "Deleted 1 cleanup record", "Deleted 3 cleanup records"
std::string deleted_cleanup_records(int64_t count);
}  // namespace change_summary

// The kinds of change subjects (a role subject's kind is its role in lower case).
namespace subject_kind {
inline constexpr std::string_view person = "person";
inline constexpr std::string_view tree = "tree";
inline constexpr std::string_view source = "source";
inline constexpr std::string_view branch = "branch";
}  // namespace subject_kind

// The label of the tree subject logged when the home person is cleared.
inline constexpr std::string_view home_person_subject_label = "Home person";
// The one message of person_change_subject_by_id.
inline constexpr std::string_view person_not_in_tree_message = "Person not found in this tree";

// A person subject from an id and a name the caller holds: kind "person", no role.
ChangeSubject make_person_change_subject(std::string_view person_id, std::string_view name);

// A merge's subject: the kind is the role in lower case ("Kept" gives kind "kept").
ChangeSubject make_role_change_subject(std::string_view person_id, std::string_view name, std::string_view role);

// A tree, source or branch subject: no id and no role.
ChangeSubject make_plain_change_subject(std::string_view kind, std::string_view label);

// "12 people": the label of a branch subject.
std::string branch_subject_label(int64_t people);

// A person subject with the person's current name, read on the caller's connection or
// transaction. Every failure, a missing person included, gives person_not_in_tree_message.
Result<ChangeSubject> person_change_subject_by_id(Connection& conn, std::string_view person_id);

// Appends one change entry and raises the tree's revision by one. Opens no transaction of its
// own: pass the connection whose transaction holds the write being logged (creating and renaming
// a tree log outside any transaction). Stores its texts exactly as given. Answers the new
// change's id; on failure the caller rolls its transaction back.
Result<std::string> record_change(Connection& conn, std::string_view summary, std::string_view kind,
                                  const std::vector<ChangeSubject>& subjects,
                                  std::optional<std::string_view> inverse_json = std::nullopt,
                                  std::optional<std::string_view> forward_json = std::nullopt);

// The tree's revision, read on the caller's connection (also inside a transaction). A missing
// `revision` row fails with no_rows_message.
Result<int64_t> read_tree_revision(Connection& conn);

// The compact JSON array stored in `changes.subjects_json` ("[]" when empty).
std::string write_change_subjects_json(const std::vector<ChangeSubject>& subjects);

// Reads `changes.subjects_json`. A text that is not one JSON array of subjects (object or
// array form each) counts as no subjects at all, and is reported to nobody.
std::vector<ChangeSubject> read_change_subjects_json(std::string_view text);

// The change history of a tree, newest first (command `list_changes`). Opens the tree with
// open_tree_db, whose messages it passes on.
Result<std::vector<ChangeEntry>> list_tree_changes(const std::filesystem::path& data_dir, std::string_view tree_id);

}  // namespace brevanty::db
