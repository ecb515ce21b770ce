// Citation sources of a tree, which facts and relationships cite by id. Sources are added and
// listed here; nothing edits or deletes one.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"

namespace brevanty::db {

inline constexpr std::string_view enter_source_title_message = "Enter a source title";

// Adds a source with the trimmed title ("Enter a source title" when blank, before the tree is
// opened) and url, citation and notes exactly as given, and logs "Added source".
Result<Source> insert_source(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view title,
                             std::string_view url, std::string_view citation, std::string_view notes);

// Every source of the tree by title in byte order (capitals before small letters).
Result<std::vector<Source>> list_tree_sources(const std::filesystem::path& data_dir, std::string_view tree_id);

}  // namespace brevanty::db
