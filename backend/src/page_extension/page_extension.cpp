// The page extension: a small library WebKit loads into the web process from the program's own
// folder. Every road into the web process copies an answer in small pieces through the
// processes, which makes an answer of hundreds of megabytes take seconds; here the window sends
// a large answer as a sealed memory file attached to a message, this extension maps it, and the
// page takes it as an ArrayBuffer, which it decodes and parses (app/sealed_answer.h).
//
// The ArrayBuffer is the engine's own, filled from the mapping in one copy, not a view of the
// mapping: the engine keeps every ArrayBuffer's memory in a cage of its own and ends the web
// process when handed memory from outside it. Decoding straight from the mapping into a text
// (jsc_value_new_string_from_bytes) is the engine's slow road, two to three times slower here
// than the copy and the page's TextDecoder together. The mapping goes as soon as it is copied.
//
// It acts for Brevanty's own page only: it takes only our message, in our form, while our page is
// showing, and puts one function on that page's window. What the page has not taken when a new
// page loads is let go.

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

#include <gio/gunixfdlist.h>
#include <webkit2/webkit-web-extension.h>

#include "app/page_origin.h"
#include "app/sealed_answer.h"

namespace {

using namespace brevanty;

// Answers the window has sent that the page has not taken yet, by token. WebKit calls everything
// here on the web process's main thread.
std::unordered_map<std::string, app::AnswerMapping>& waiting_answers() {
    static auto* waiting = new std::unordered_map<std::string, app::AnswerMapping>();
    return *waiting;
}

// Takes the pages of a fresh buffer in one call rather than one fault per page during the copy,
// several times quicker for an answer of many megabytes, and in huge pages where the system gives
// them on request: a first touch of fresh memory is dear here, and a huge page is one touch for
// 512 pages (taking a 190 MB answer: 0.7–0.9 s before, 0.4–0.5 s after). Only whole pages inside
// the buffer.
void populate_for_writing(void* data, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end <= start) return;
    files::advise_huge_pages(data, size, files::huge_page_size);
    (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

// __BREVANTY_TAKE_ANSWER__(token): the answer's bytes in an ArrayBuffer, once; null for any other
// token.
JSCValue* take_answer(const char* token, gpointer) {
    JSCContext* context = jsc_context_get_current();
    auto& waiting = waiting_answers();
    auto at = token != nullptr ? waiting.find(token) : waiting.end();
    if (at == waiting.end()) return jsc_value_new_null(context);
    const app::AnswerMapping mapping = std::move(at->second);
    waiting.erase(at);
    g_autoptr(JSCValue) bytes = jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, mapping.size());
    if (bytes == nullptr) return jsc_value_new_null(context);  // no memory for it
    gsize size = 0;
    void* data = jsc_value_typed_array_get_data(bytes, &size);
    populate_for_writing(data, mapping.size());
    std::memcpy(data, mapping.data(), mapping.size());
    return jsc_value_typed_array_get_buffer(bytes);  // the mapping goes here, once copied
}

bool is_own_frame(WebKitFrame* frame) {
    const char* uri = webkit_frame_get_uri(frame);
    return webkit_frame_is_main_frame(frame) && uri != nullptr && app::is_own_page_uri(uri);
}

// A new page: what the last one did not take is let go.
void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
    if (!webkit_frame_is_main_frame(frame)) return;
    waiting_answers().clear();
    if (!is_own_frame(frame)) return;
    g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
    g_autoptr(JSCValue) function = jsc_value_new_function(context, app::take_answer_function, G_CALLBACK(take_answer),
                                                          nullptr, nullptr, JSC_TYPE_VALUE, 1, G_TYPE_STRING);
    g_autoptr(JSCValue) window = jsc_context_get_global_object(context);
    // Neither writable, enumerable nor configurable: the page cannot replace it.
    jsc_value_object_define_property_data(window, app::take_answer_function, JSCValuePropertyFlags(0), function);
}

// Checks one message and maps the file it carries; why it is refused otherwise.
brevanty::Result<std::pair<std::string, app::AnswerMapping>> accept_answer(WebKitWebPage* page,
                                                                           WebKitUserMessage* message) {
    GVariant* parameters = webkit_user_message_get_parameters(message);
    GUnixFDList* carried = webkit_user_message_get_fd_list(message);
    const char* token = "";
    guint64 size = 0;
    const char* type = parameters != nullptr ? g_variant_get_type_string(parameters) : "";
    if (g_variant_type_string_is_valid(type) && std::string_view(type) == app::mapped_answer_parameters)
        g_variant_get(parameters, "(&st)", &token, &size);  // the token stays the message's
    const char* uri = webkit_web_page_get_uri(page);
    const std::size_t count = carried != nullptr ? static_cast<std::size_t>(g_unix_fd_list_get_length(carried)) : 0;
    BV_TRY_STATUS(app::check_answer_message(webkit_user_message_get_name(message), type, token, count,
                                            uri != nullptr ? uri : ""));
    if (waiting_answers().contains(token)) return brevanty::fail("the token is already in use");

    g_autoptr(GError) error = nullptr;
    files::FileDescriptor fd(g_unix_fd_list_get(carried, 0, &error));
    if (!fd.valid()) return brevanty::fail(error->message);
    BV_TRY_STATUS(app::check_sealed_answer(fd.get(), size));
    return std::pair{std::string(token), BV_TRY(app::AnswerMapping::map(fd.get(), size))};
}

// A message the extension does not take is left unhandled: the window then fetches the answer
// the usual way, and the page gets nothing from here.
gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    auto accepted = accept_answer(page, message);
    if (!accepted) {
        g_warning("Brevanty's page extension refused a message: %s", accepted.error().message.c_str());
        return FALSE;
    }
    waiting_answers().insert_or_assign(std::move(accepted->first), std::move(accepted->second));
    webkit_user_message_send_reply(message, webkit_user_message_new(app::mapped_answer_message, nullptr));
    return TRUE;
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                     nullptr);
}
