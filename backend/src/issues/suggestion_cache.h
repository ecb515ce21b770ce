// The cache of the local model's fix suggestions: one stored text per issue key and model, found
// only while the issue's fingerprint is the one it was made for. Storing a suggestion is not a
// change of the tree: no change-log entry, no new revision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "db/sqlite.h"

namespace brevanty::issues {

// The stored suggestion text for an exact match of key, fingerprint and model (bytes compared),
// none when no row matches, or the database's message.
Result<std::optional<std::string>> load_cached_issue_suggestion(db::Connection& conn, std::string_view issue_key,
                                                                std::string_view fingerprint, std::string_view model);

// Stores the text as given, replacing the row of the same key and model (whatever its
// fingerprint) with the new fingerprint, text and time. One statement, no transaction of its own.
Status save_issue_suggestion(db::Connection& conn, std::string_view issue_key, std::string_view fingerprint,
                             std::string_view model, std::string_view suggestion_json);

}  // namespace brevanty::issues
