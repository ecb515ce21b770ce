// The user's actions on review findings: the light decisions stored against a fingerprint
// (dismissing, marking reviewed, separate branches kept apart) and the approved changes.
// An action on one finding never takes the finding from the caller: it runs the detection again
// inside its own write transaction, finds the finding by key, and checks and writes in that same
// transaction, so what it checked is what it changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/payloads.h"
#include "db/sqlite.h"
#include "issues/issues.h"

namespace brevanty::issues {

inline constexpr std::string_view issue_gone_message = "Issue is no longer present";
inline constexpr std::string_view branch_too_small_message = "A separate branch needs at least two people";
inline constexpr std::string_view branch_repeats_person_message =
    "A separate branch cannot contain the same person twice";
inline constexpr std::string_view branch_person_missing_message = "A selected person was not found in this tree";

// The first finding of a fresh detection on the caller's connection (and transaction) whose key
// equals `key` byte for byte; issue_gone_message when there is none.
Result<Issue> find_current_issue(db::Connection& conn, std::string_view key);

// Stores the caller's fingerprint as the issue's dismissal (review mark) and logs "Dismissed
// review item" ("Marked review item as reviewed") with a subject per person of the issue. The
// revision is not compared; the log raises it.
Status dismiss_issue(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                     std::string_view fingerprint);
Status mark_issue_reviewed(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                           std::string_view fingerprint);

// The member ids sorted by bytes and joined with "|"; at least two, none twice.
Result<std::string> disconnected_group_fingerprint(std::span<const std::string> member_ids);

// Keeps a group of existing people apart as an intentional separate branch, or moves it to the
// end of the list when it is kept already.
Status store_intentional_disconnected_group(const std::filesystem::path& data_dir, std::string_view tree_id,
                                            const std::vector<std::string>& member_ids);

// Offers the group for review again; a group never kept apart, or whose members are gone, is no
// error.
Status unmark_disconnected_group(const std::filesystem::path& data_dir, std::string_view tree_id,
                                 const std::vector<std::string>& member_ids);

// The fingerprints of the groups kept apart, the oldest declaration first.
Result<std::vector<std::string>> list_intentional_group_fingerprints(const std::filesystem::path& data_dir,
                                                                     std::string_view tree_id);

// ---------------------------------------------------------------------------------------------
// Approved changes. Each compares the revision the user's view was built at with the tree's
// current one, writes in one transaction, logs one change with its undo data and answers the new
// change's id.

inline constexpr std::string_view suggestion_stale_message = "Tree changed. Review this suggestion again.";
inline constexpr std::string_view dismissed_issue_message = "Dismissed issue must be reviewed again";
inline constexpr std::string_view no_safe_change_message = "No safe automatic change is available for this issue";
inline constexpr std::string_view needs_manual_review_message = "This issue needs manual review";
inline constexpr std::string_view change_mismatch_message = "This change does not match the review item";
inline constexpr std::string_view fact_gone_message = "Fact is no longer present";
inline constexpr std::string_view unsupported_change_message = "Unsupported review change";
inline constexpr std::string_view choose_survivor_message = "Choose the person to keep";
inline constexpr std::string_view choose_duplicate_message = "Choose the person to merge";
inline constexpr std::string_view not_a_duplicate_pair_message =
    "Only a flagged duplicate pair can be merged from Review.";
inline constexpr std::string_view merge_mismatch_message = "This merge no longer matches the review item";
inline constexpr std::string_view merge_plan_missing_message = "Resolve every conflicting field before merging.";
inline constexpr std::string_view merge_same_person_message = "Choose two different people to merge";
inline constexpr std::string_view merge_stale_message = "Tree changed. Review this merge again.";
inline constexpr std::string_view merge_primary_name_message = "Choose a recorded name as the primary name.";
inline constexpr std::string_view merge_decision_message = "A merge decision is invalid. Review the comparison again.";
inline constexpr std::string_view merge_birth_fact_message = "Choose a recorded birth fact as the preferred value.";
inline constexpr std::string_view birthplace_not_open_message =
    "This birthplace variation needs to be reopened before review.";
inline constexpr std::string_view birthplace_stale_message = "Tree changed. Review this birthplace variation again.";
inline constexpr std::string_view birthplace_preferred_message =
    "Choose one of the recorded birthplaces as the preferred display place.";
inline constexpr std::string_view birthplace_unclassified_message =
    "Classify every other recorded birthplace before marking this review complete.";

// Removes the fact an issue proposes (command `approve_issue`).
Result<std::string> approve_issue(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                                  int64_t expected_revision);

// Removes or edits the proposed fact, or merges the two people of a duplicate pair (command
// `apply_issue_resolution`).
Result<std::string> apply_issue_resolution_blocking(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                    std::string_view key, int64_t expected_revision,
                                                    const ResolutionInput& resolution);

// Records the user's classification of a person's birthplaces against the birthplace issue's
// current fingerprint and sets the preferred birth fact (command `resolve_birthplace_conflict`).
Result<std::string> resolve_birthplace_conflict_blocking(const std::filesystem::path& data_dir,
                                                         std::string_view tree_id, std::string_view key,
                                                         int64_t expected_revision,
                                                         const BirthplaceResolutionInput& resolution);

// The store steps, on the caller's connection inside its transaction.
Result<std::string> apply_fact_removal(db::Connection& conn, std::string_view fact_id, int64_t expected_revision);
Result<std::string> apply_fact_edit(db::Connection& conn, std::string_view fact_id, int64_t expected_revision,
                                    std::string_view date_text, std::string_view place, std::string_view detail);
Result<std::string> merge_duplicate_people(db::Connection& conn, std::string_view survivor_id,
                                           std::string_view duplicate_id, int64_t expected_revision,
                                           const MergePlanInput& plan);
Result<std::string> resolve_birthplace_variation(db::Connection& conn, std::string_view person_id,
                                                 std::string_view fingerprint, int64_t expected_revision,
                                                 const BirthplaceResolutionInput& resolution);

}  // namespace brevanty::issues
