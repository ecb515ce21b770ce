// The GUI-free half of the page bridge: what the page sends, what is sent back into it, the two
// dialog calls it may make, and the dialog answers that automation mode takes from a queue file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_origin.h"
#include "core/json.h"
#include "core/result.h"

namespace brevanty::app {

// One call of the page, sent as the JSON text {"cmd": name, "args": {…}}.
struct PageCall {
    std::string command;
    json::Value args;
};

Result<PageCall> parse_page_call(std::string_view text);

// The script that hands one channel message to the page's receiver. The message travels as a
// JavaScript string literal, so the script is one call whatever the message holds.
std::string channel_script(uint64_t channel_id, std::string_view message_json);

// The only shell calls the page can make besides the program's commands.
inline constexpr std::string_view open_dialog_command = "plugin:dialog|open";
inline constexpr std::string_view save_dialog_command = "plugin:dialog|save";

bool is_dialog_command(std::string_view command);

struct DialogFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct DialogOptions {
    bool multiple = false;
    std::optional<std::string> default_path;
    std::vector<DialogFilter> filters;
};

struct DialogRequest {
    bool save = false;
    DialogOptions options;
};

// Reads the `options` argument of a dialog call, with the bridge's refusal texts.
Result<DialogRequest> read_dialog_request(std::string_view command, const json::Value& args);

// A file-name pattern for one extension, matching it in any letter case ("ged" gives
// "*.[gG][eE][dD]"); the extension "*" stands for every file.
std::string extension_pattern(std::string_view extension);

// The answer of a dialog call: the chosen path as a JSON text, or null when cancelled.
std::string dialog_answer_json(const std::optional<std::string>& path);

// Automation mode only: takes the first line of the queue file (a JSON text path or null) and
// writes the rest back. A missing or empty queue answers a cancel.
Result<std::optional<std::string>> take_queued_dialog_answer(const std::filesystem::path& queue_file);

}  // namespace brevanty::app
