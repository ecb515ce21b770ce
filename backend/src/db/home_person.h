// The home person of a tree: the `meta` row `home_person_id`, empty when none is chosen. It is no
// foreign key; deleting the person leaves a stale id that the next read clears without logging.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "db/sqlite.h"

namespace brevanty::db {

inline constexpr std::string_view home_person_not_found_message = "Home person not found in this tree";

// Makes the person the home person and logs "Set home person"; choosing the current home person
// again writes and logs nothing. "Home person not found in this tree" when no person has the id.
Status store_home_person(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view person_id);

// The home person's id through the caller's connection, or none. A stored id that names no person
// is cleared at once (a statement of its own, no change entry).
Result<std::optional<std::string>> read_home_person(Connection& conn);

// Clears the choice and logs "Cleared home person"; nothing is written or logged when it is empty.
Status clear_home_person_record(const std::filesystem::path& data_dir, std::string_view tree_id);

}  // namespace brevanty::db
