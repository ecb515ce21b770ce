// Calls only the end-to-end tests make, honoured only in automation mode (a normal window sends
// them to the dispatcher, which knows no such command): an answer of any size read from a file
// of the test's answer folder, and messages to the page extension that are not the window's own
// answers, to see which ones the extension refuses.

#include <fstream>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <unistd.h>

#include "shell/shell.h"

namespace brevanty::shell {

namespace {

constexpr std::string_view answer_file_call = "test:answer_file";
constexpr std::string_view page_message_call = "test:page_message";

// What the extension's reply said of one message.
struct SentMessage {
    std::shared_ptr<commands::Responder> responder;
    std::string token;
};

void on_message_answered(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<SentMessage> sent(static_cast<SentMessage*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(WebKitUserMessage) reply =
        webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
    sent->responder->resolve(
        fmt::format(R"({{"token":{},"taken":{}}})", json::to_json(sent->token), reply != nullptr ? "true" : "false"));
}

// The text every sound message carries.
constexpr std::string_view sent_text = R"(["a sealed answer"])";

// A memory file with the sent text, sealed or not.
Result<files::FileDescriptor> memory_file(bool sealed) {
    if (sealed) {
        auto answer = BV_TRY(app::SealedAnswer::create(sent_text));
        return files::FileDescriptor(::dup(answer.fd()));
    }
    files::FileDescriptor fd(::memfd_create(app::answer_file_name, MFD_CLOEXEC));
    if (!fd.valid()) return fail("cannot create a memory file");
    BV_TRY_STATUS(files::write_all(fd.get(), sent_text.data(), sent_text.size()));
    return fd;
}

Result<files::FileDescriptor> read_end_of_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return fail("cannot make a pipe");
    ::close(ends[1]);
    return files::FileDescriptor(ends[0]);
}

// What a message carries.
enum class Files { None, Sealed, Unsealed, Pipe, TwoSealed };

// The window's own message ("sound"), and each one with one thing wrong with it.
struct MessageForm {
    std::string_view form;
    const char* name = app::mapped_answer_message;
    bool parameters_as_texts = false;
    bool malformed_token = false;
    guint64 extra_size = 0;
    Files files = Files::Sealed;
};

constexpr MessageForm message_forms[] = {
    {.form = "sound"},
    {.form = "wrong-name", .name = "brevanty:other"},
    {.form = "wrong-form", .parameters_as_texts = true},
    {.form = "malformed-token", .malformed_token = true},
    {.form = "wrong-size", .extra_size = 1},
    {.form = "no-file", .files = Files::None},
    {.form = "two-files", .files = Files::TwoSealed},
    {.form = "unsealed", .files = Files::Unsealed},
    {.form = "not-a-memory-file", .files = Files::Pipe},
};

Result<std::vector<files::FileDescriptor>> message_files(Files carried) {
    std::vector<files::FileDescriptor> list;
    switch (carried) {
        case Files::None: break;
        case Files::Pipe: list.push_back(BV_TRY(read_end_of_pipe())); break;
        case Files::TwoSealed: list.push_back(BV_TRY(memory_file(true))); [[fallthrough]];
        case Files::Sealed:
        case Files::Unsealed: list.push_back(BV_TRY(memory_file(carried != Files::Unsealed))); break;
    }
    return list;
}

Result<WebKitUserMessage*> page_message(std::string_view form_name, const std::string& token) {
    const MessageForm* form = nullptr;
    for (const MessageForm& candidate : message_forms) {
        if (candidate.form == form_name) form = &candidate;
    }
    if (form == nullptr) return fail(fmt::format("No message form {}", form_name));
    const std::string sent_token = form->malformed_token ? std::string("../index.html") : token;
    const guint64 size = sent_text.size() + form->extra_size;
    const auto carried = BV_TRY(message_files(form->files));
    g_autoptr(GUnixFDList) list = g_unix_fd_list_new();
    for (const files::FileDescriptor& fd : carried) g_unix_fd_list_append(list, fd.get(), nullptr);
    // Both floating: the message takes the parameters, and sending it takes the message.
    GVariant* parameters = form->parameters_as_texts
                               ? g_variant_new("(ss)", sent_token.c_str(), std::to_string(size).c_str())
                               : g_variant_new(app::mapped_answer_parameters, sent_token.c_str(), size);
    return webkit_user_message_new_with_fd_list(form->name, parameters, list);
}

// The bytes of the file {"name": …} names in the answer folder; a bare file name only.
Result<std::string> read_answer_file(const ShellOptions& options, const json::Value& args) {
    const std::string* name = args.find_string("name");
    if (!options.answer_folder) return fail("No answer folder was named");
    if (name == nullptr || name->empty() || name->find('/') != std::string::npos || name->starts_with('.'))
        return fail("No answer file was named");
    const std::filesystem::path file = *options.answer_folder / *name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    std::string text(ec ? 0 : size, '\0');
    if (ec || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return fail("Cannot read the answer file");
    return text;
}

}  // namespace

bool is_test_call(std::string_view command) {
    return command == answer_file_call || command == page_message_call;
}

void run_test_call(PageBridge& bridge, const app::PageCall& call, std::shared_ptr<commands::Responder> responder,
                   const ShellOptions& options) {
    if (call.command == answer_file_call) {
        auto text = read_answer_file(options, call.args);
        if (!text) return responder->reject(text.error().message);
        return responder->resolve(std::move(*text));
    }
    const std::string* form = call.args.find_string("form");
    if (form == nullptr) return responder->reject("No message form was named");
    std::string token = app::new_answer_token();
    auto message = page_message(*form, token);
    if (!message) return responder->reject(message.error().message);
    webkit_web_view_send_message_to_page(bridge.view(), *message, nullptr, on_message_answered,
                                         new SentMessage{std::move(responder), std::move(token)});
}

}  // namespace brevanty::shell
