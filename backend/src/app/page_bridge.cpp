/*
 * Decodes the command calls the page sends and wraps messages for the page's channel callback. It
 * also handles the open and save file dialogs, including a queue file with one answer per line
 * that tests use in place of a real dialog. The Record specializations tell the JSON layer how
 * DialogFilter and DialogOptions map to their fields, and read_dialog_request relies on them
 * through decode_argument.
 */
#include "app/page_bridge.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "core/arguments.h"

namespace brevanty::json {

template <>
struct Record<app::DialogFilter> {
    static constexpr std::string_view name = "DialogFilter";
    static constexpr auto fields = std::tuple{
        field("name", &app::DialogFilter::name),
        field("extensions", &app::DialogFilter::extensions),
    };
};

template <>
struct Record<app::DialogOptions> {
    static constexpr std::string_view name = "DialogOptions";
    static constexpr auto fields = std::tuple{
        field("multiple", &app::DialogOptions::multiple, FieldRule::Default),
        field("defaultPath", &app::DialogOptions::default_path),
        field("filters", &app::DialogOptions::filters, FieldRule::Default),
    };
};

}  // namespace brevanty::json

namespace brevanty::app {

Result<PageCall> parse_page_call(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return fail("Invalid command call: " + value.error().message);
    const std::string* command = value->find_string("cmd");
    if (command == nullptr) return fail("Invalid command call: no command name");
    PageCall call{*command, json::Value::make_object()};
    // Absent or null args leave the empty object made above; any other value that is not an object
    // is refused.
    if (const json::Value* args = value->find("args"); args != nullptr && !args->is_null()) {
        if (!args->is_object()) return fail("Invalid command call: the arguments are not an object");
        call.args = *args;
    }
    return call;
}

std::string channel_script(uint64_t channel_id, std::string_view message_json) {
    std::string literal;
    // The message JSON is escaped into a JavaScript string literal, so the channel callback
    // receives it as text. The ?. call does nothing when the page has set no callback.
    json::write_escaped_string(literal, message_json);
    return fmt::format("window.__BREVANTY_CHANNEL__?.({}, {});", channel_id, literal);
}

bool is_dialog_command(std::string_view command) {
    return command == open_dialog_command || command == save_dialog_command;
}

Result<DialogRequest> read_dialog_request(std::string_view command, const json::Value& args) {
    DialogRequest request;
    request.save = command == save_dialog_command;
    request.options = BV_TRY(decode_argument<DialogOptions>(args, command, "options"));
    // multiple is decoded, but a request for several files is refused here.
    if (request.options.multiple) return fail("Choosing several files at once is not supported");
    return request;
}

std::string extension_pattern(std::string_view extension) {
    if (extension == "*") return "*";
    std::string pattern = "*.";
    // Letters become case-insensitive classes and glob characters are bracketed. For example,
    // "Ged" gives "*.[gG][eE][dD]" and "tar.gz" gives "*.[tT][aA][rR].[gG][zZ]", while an
    // extension of "*" alone stays "*".
    for (char c : extension) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            pattern +=
                fmt::format("[{}{}]", static_cast<char>(std::tolower(byte)), static_cast<char>(std::toupper(byte)));
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            pattern += fmt::format("[{}]", c);  // taken literally
        } else {
            pattern += c;
        }
    }
    return pattern;
}

std::string dialog_answer_json(const std::optional<std::string>& path) {
    return path ? json::to_json(*path) : "null";
}

Result<std::optional<std::string>> take_queued_dialog_answer(const std::filesystem::path& queue_file) {
    std::ifstream in(queue_file);
    if (!in) return std::optional<std::string>{};
    std::string first;
    std::getline(in, first);
    std::stringstream rest;
    rest << in.rdbuf();
    in.close();
    // A missing or empty queue file yields no path, the same as a null entry.
    if (first.empty() && rest.str().empty()) return std::optional<std::string>{};
    // The first line is removed from the file before it is parsed, so an entry that fails to parse
    // is still consumed.
    std::ofstream out(queue_file, std::ios::trunc);
    out << rest.str();
    if (!out) return fail("Cannot update the dialog queue file");
    auto answer = json::parse(first);
    // Each entry must be a JSON string or null. An empty first line followed by more lines also
    // fails here.
    if (!answer || !(answer->is_null() || answer->is_string())) {
        return fail(fmt::format("Dialog queue entry is neither a path nor null: {}", first));
    }
    if (answer->is_null()) return std::optional<std::string>{};
    return std::optional<std::string>{answer->string};
}

}  // namespace brevanty::app
