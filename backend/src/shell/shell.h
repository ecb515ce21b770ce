// The Linux platform layer: one GTK window holding a WebKitGTK view that shows the embedded
// front end, the page bridge to the command dispatcher, and the native file dialogs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string_view>

#include <webkit2/webkit2.h>

#include "app/answer_store.h"
#include "app/app_context.h"
#include "app/launch_options.h"
#include "app/page_bridge.h"
#include "commands/dispatch.h"
#include "commands/url_opener.h"
#include "core/result.h"

namespace brevanty::shell {

using ShellOptions = app::LaunchOptions;

// Ends start-up: the message on the standard error, as a panic report of the main thread, and
// exit status 101.
[[noreturn]] void panic(std::string_view message, std::source_location where = std::source_location::current());

// Runs the work on the GTK main loop, in the order posted, from any thread.
void post_to_main(std::move_only_function<void()> work);

// Shows the open or save dialog (or, in automation mode with a queue, takes the next queued
// answer) and answers the call with the chosen path or null.
void run_dialog(GtkWindow* parent, const app::DialogRequest& request, std::shared_ptr<commands::Responder> responder,
                const ShellOptions& options);

// The window's URL opener: the system's default program for the address's scheme, started
// without blocking the main loop.
std::shared_ptr<commands::UrlOpener> make_url_opener();

// Takes the page's calls and answers them; lives as long as the window.
class PageBridge {
public:
    explicit PageBridge(const ShellOptions& options) : options_(options) {}
    PageBridge(const PageBridge&) = delete;
    PageBridge& operator=(const PageBridge&) = delete;

    void attach(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window);
    void set_state(std::shared_ptr<const commands::AppState> state) { state_ = std::move(state); }

    WebKitWebView* view() const { return view_; }
    // Raised each time a page is committed; channel messages of an earlier page are dropped.
    uint64_t page_generation() const { return page_generation_; }
    // Large answers waiting for the current page to fetch them; main loop only.
    app::AnswerStore& answers() { return answers_; }
    // Whether large answers go to the page extension as sealed memory files (its folder was given
    // to the web context); otherwise they are held for a fetch.
    bool maps_answers() const { return maps_answers_; }
    void set_maps_answers(bool maps) { maps_answers_ = maps; }

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void on_window_destroyed(gpointer self);
    void handle(JSCValue* value, WebKitScriptMessageReply* reply);

    const ShellOptions& options_;
    std::shared_ptr<const commands::AppState> state_ = std::make_shared<commands::AppState>();
    WebKitWebView* view_ = nullptr;
    GtkWindow* window_ = nullptr;
    uint64_t page_generation_ = 0;
    app::AnswerStore answers_;
    bool maps_answers_ = false;
};

// The calls only the end-to-end tests make ("test:…"), honoured in automation mode only.
bool is_test_call(std::string_view command);
void run_test_call(PageBridge& bridge, const app::PageCall& call, std::shared_ptr<commands::Responder> responder,
                   const ShellOptions& options);

struct MainWindow {
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
};

// Creates the window "main" and starts loading the start page from the embedded assets.
MainWindow create_main_window(const app::AppContext& context, const ShellOptions& options, PageBridge& bridge);

}  // namespace brevanty::shell
