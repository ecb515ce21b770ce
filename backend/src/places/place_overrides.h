// Place overrides: a gazetteer place id kept under the normalised form of a raw place text, one
// per normalised text and tree. Nothing reads them back yet; they are kept in the tree database,
// outside the change log, and leave the revision as it is.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace brevanty {

inline constexpr std::string_view unknown_map_place_message = "Unknown map place";

// The body of `save_place_override`: the text and id must resolve to a map place (checked before
// the tree is opened); the id is stored as given under the normalised text, replacing any other.
Status store_place_override(const std::filesystem::path& data_dir, const std::filesystem::path& gazetteer,
                            std::string_view tree_id, std::string_view raw_place, std::string_view gazetteer_id);

// The body of `clear_place_override`: removes the override of the text's normalised form, if any.
Status delete_place_override(const std::filesystem::path& data_dir, std::string_view tree_id,
                             std::string_view raw_place);

}  // namespace brevanty
