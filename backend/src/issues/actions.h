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

}  // namespace brevanty::issues
