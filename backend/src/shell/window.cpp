// The window "main": a GtkWindow holding the WebKit view that shows the embedded front end
// under app://localhost, with navigation to any other address refused.

#include <string>

#include <libsoup/soup.h>

#include "app/setup.h"
#include "shell/shell.h"

namespace brevanty::shell {

namespace {

constexpr const char* page_scheme = "app";

void finish_not_found(WebKitURISchemeRequest* request) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    webkit_uri_scheme_request_finish_error(request, error);
}

// What the app:// scheme serves from: the embedded front end and the bridge's held answers.
struct PageSource {
    const app::AssetTable* assets;
    PageBridge* bridge;
};

// Answers one request with the bytes, which WebKit reads from without a copy.
void finish_with_bytes(WebKitURISchemeRequest* request, GBytes* bytes, int status, const char* reason,
                       std::string_view mime, bool cacheable) {
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    g_autoptr(WebKitURISchemeResponse) response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));

    const std::string type(mime);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (mime == "text/html") {
        soup_message_headers_append(headers, "Content-Security-Policy",
                                    std::string(app::content_security_policy).c_str());
    }
    // A held answer is fetched once; no cache may keep a second copy of it.
    if (!cacheable) soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
}

// Bytes over memory the body owns, kept until WebKit has read them: handed over, not copied.
template <typename Body>
GBytes* bytes_owning(std::unique_ptr<Body> body, const void* data, std::size_t size) {
    return g_bytes_new_with_free_func(
        data, size, [](gpointer p) { delete static_cast<Body*>(p); }, body.release());
}

GBytes* bytes_of(std::string text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    const char* data = owned->data();
    const std::size_t size = owned->size();
    return bytes_owning(std::move(owned), data, size);
}

void finish_with_body(WebKitURISchemeRequest* request, std::string body, int status, const char* reason,
                      std::string_view mime, bool cacheable) {
    g_autoptr(GBytes) bytes = bytes_of(std::move(body));
    finish_with_bytes(request, bytes, status, reason, mime, cacheable);
}

// The bytes of a held answer: its text, or a mapping of the sealed file the extension refused.
Result<GBytes*> held_answer_bytes(app::HeldAnswer answer) {
    if (auto* text = std::get_if<std::string>(&answer)) return bytes_of(std::move(*text));
    const auto& sealed = std::get<app::SealedAnswer>(answer);
    auto mapping = std::make_unique<app::AnswerMapping>(BV_TRY(app::AnswerMapping::map(sealed.fd(), sealed.size())));
    const void* data = mapping->data();
    const std::size_t size = mapping->size();
    return bytes_owning(std::move(mapping), data, size);
}

// A held answer is served once to the view it was held for; any other token is not found.
void serve_held_answer(WebKitURISchemeRequest* request, PageBridge& bridge, std::string_view token) {
    std::optional<app::HeldAnswer> answer;
    if (webkit_uri_scheme_request_get_web_view(request) == bridge.view()) answer = bridge.answers().take(token);
    constexpr std::string_view json = "application/json";
    if (!answer) return finish_with_body(request, std::string(), 404, "Not Found", json, false);
    auto bytes = held_answer_bytes(std::move(*answer));
    if (!bytes) {
        g_warning("%s", bytes.error().message.c_str());
        return finish_with_body(request, std::string(), 500, "Internal Server Error", json, false);
    }
    g_autoptr(GBytes) served = *bytes;
    finish_with_bytes(request, served, 200, "OK", json, false);
}

// Serves one request of the page: a held answer, or a file of the asset table decompressed into
// memory.
void serve_page_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* source = static_cast<const PageSource*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (uri == nullptr || !app::is_own_page_uri(uri)) return finish_not_found(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    const std::string_view wanted = path != nullptr && *path != '\0' ? path : "/";
    if (wanted.starts_with(app::held_answer_path_prefix)) {
        auto token = app::held_answer_token(wanted);
        return serve_held_answer(request, *source->bridge, token.value_or(std::string_view()));
    }
    auto served = source->assets->serve(wanted);
    if (!served) return finish_not_found(request);
    const std::string_view mime = app::mime_type_for(served->path);
    finish_with_body(request, std::move(served->bytes), 200, "OK", mime, true);
}

// Only the page's own addresses may be loaded, in the window or in any frame of it; dropped
// files, links and new windows go nowhere. Links open through the open_external command.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (uri != nullptr && app::is_own_page_uri(uri)) return FALSE;  // the default: load it
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: webkit_policy_decision_ignore(decision); return TRUE;
        default: return FALSE;
    }
}

WebKitWebView* create_web_view_for_automation(WebKitAutomationSession*, gpointer view) {
    return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
    webkit_application_info_set_name(info, app::product_name.data());
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(create_web_view_for_automation), view);
}

// The page's local storage persists between runs, next to the program's data. Without a data
// folder the view keeps WebKit's own places; the setup step then stops the program anyway.
WebKitWebsiteDataManager* create_data_manager() {
    auto data_folder = app::resolve_data_dir();
    if (!data_folder) return webkit_website_data_manager_new(nullptr);
    const std::string data_dir = (*data_folder / "webview").string();
    const std::string cache_dir =
        (std::filesystem::path(g_get_user_cache_dir()) / app::kAppIdentifier / "webview").string();
    return webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                           cache_dir.c_str(), nullptr);
}

// Gives WebKit the page extension's folder beside the program, so that large answers reach the
// page as sealed memory files; whether the bridge sends them so. A test may ask for the fetch
// road, or for answers sent to an extension that is not there.
bool load_page_extension(WebKitWebContext* web_context, const ShellOptions& options) {
    if (options.automation && options.answer_road != app::AnswerRoad::Mapped)
        return options.answer_road == app::AnswerRoad::Unloaded;
    auto program_folder = app::executable_dir();
    if (!program_folder) return false;
    const std::filesystem::path folder = *program_folder / app::page_extension_folder;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / app::page_extension_library, ec)) {
        g_warning("The page extension is missing from %s; large answers are fetched", folder.c_str());
        return false;
    }
    webkit_web_context_set_web_extensions_directory(web_context, folder.c_str());
    return true;
}

WebKitWebContext* create_web_context(const app::AppContext& context, const ShellOptions& options, PageBridge& bridge) {
    g_autoptr(WebKitWebsiteDataManager) data_manager = create_data_manager();
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    bridge.set_maps_answers(load_page_extension(web_context, options));

    auto* source = new PageSource{context.assets.get(), &bridge};
    webkit_web_context_register_uri_scheme(web_context, page_scheme, serve_page_request, source,
                                           [](gpointer p) { delete static_cast<PageSource*>(p); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, page_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, page_scheme);
    return web_context;
}

void set_window_icon(GtkWindow* window, const std::vector<std::string>& images) {
    g_autolist(GdkPixbuf) icons = nullptr;
    for (const std::string& png : images) {
        g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
        if (loader == nullptr) continue;
        if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
            gdk_pixbuf_loader_close(loader, nullptr)) {
            if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
                icons = g_list_append(icons, g_object_ref(pixbuf));
            }
        } else {
            gdk_pixbuf_loader_close(loader, nullptr);
        }
    }
    if (icons != nullptr) gtk_window_set_icon_list(window, icons);
}

}  // namespace

MainWindow create_main_window(const app::AppContext& context, const ShellOptions& options, PageBridge& bridge) {
    const app::WindowConfig& config = context.config.window;
    // The view keeps its own references to these.
    g_autoptr(WebKitWebContext) web_context = create_web_context(context, options, bridge);
    g_autoptr(WebKitUserContentManager) content_manager = webkit_user_content_manager_new();
    g_autoptr(WebKitSettings) settings = webkit_settings_new();
    // Under WebDriver the page's console (and so any policy violation) goes to the standard output.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, options.automation);

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                              content_manager, "settings", settings, "is-controlled-by-automation",
                                              options.automation ? TRUE : FALSE, nullptr));
    if (options.automation) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), view);
    }
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);

    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_widget_set_name(GTK_WIDGET(window), config.label.c_str());
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry limits{};
    limits.min_width = config.min_width;
    limits.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, config.resizable);
    set_window_icon(window, context.window_icons);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // A close asked of the view (by WebDriver ending its session) closes the window, and so the program.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);

    bridge.attach(webkit_web_view_get_user_content_manager(view), view, window);
    const std::string start = std::string(app::page_origin) + "/" + config.start_page;
    webkit_web_view_load_uri(view, start.c_str());
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_widget_grab_focus(GTK_WIDGET(view));
    return MainWindow{window, view};
}

}  // namespace brevanty::shell
