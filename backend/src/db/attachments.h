// Files attached to people, kept in the tree's media folder, and the portraits served from them.
//
// An attached file is copied to media/<attachment id> (no extension), so the tree keeps working
// when the chosen file moves. Portraits are read only from regular files inside the media folder
// (never through a symbolic link), so a restored archive cannot make the program read elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/result.h"
#include "db/records.h"

namespace brevanty::db {

inline constexpr std::string_view invalid_file_name_message = "Invalid file name";
using files::select_local_file_message;

// The largest image served as a portrait; a larger one is skipped, never cut short.
inline constexpr std::int64_t portrait_size_limit = 524'288;

// The content type of a file name by its extension: the text after the last "." (the whole name
// when there is none), ASCII letters compared in lower case. jpg/jpeg, png, gif, webp, svg and pdf
// have their types; anything else is "application/octet-stream".
std::string_view content_type_for_file_name(std::string_view file_name);

// Copies the chosen file into the media folder and records it for the person, logging
// "Attached media: <file name>". Checks in this order: the path's final name ("Invalid file
// name"), that it names a regular file ("Select a local file"), the tree, the person ("Query
// returned no rows"). The media folder is not created here. A failure after the copy deletes it.
Result<Attachment> attach_person_media(const std::filesystem::path& data_dir, std::string_view tree_id,
                                       std::string_view person_id, std::string_view path);

// The person's attachments, oldest first (ties by id); an unknown person has none.
Result<std::vector<Attachment>> list_person_attachments(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                        std::string_view person_id);

// For each listed person the first image attachment (by created_at, then id) as a data URL,
// when its file is a regular file under media/ of at most portrait_size_limit bytes. People
// without a servable first image have no entry; single files never fail the call.
Result<std::vector<Portrait>> list_person_portraits(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                    const std::vector<std::string>& person_ids);

}  // namespace brevanty::db
