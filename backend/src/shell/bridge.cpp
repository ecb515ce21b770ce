// The native half of the page bridge: takes the page's calls from the script message handler
// "invoke", hands them to the dispatcher or the dialogs, and answers on the GTK main loop.

#include <atomic>
#include <deque>
#include <mutex>

#include "shell/shell.h"

namespace brevanty::shell {

namespace {

// A FIFO drained by one idle source: work posted from any thread runs on the main loop in the
// order it was posted, so channel messages always precede their call's answer.
class MainQueue {
public:
    void post(std::move_only_function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        if (!scheduled_) {
            scheduled_ = true;
            g_idle_add_full(G_PRIORITY_DEFAULT, drain, this, nullptr);
        }
    }

private:
    static gboolean drain(gpointer self) {
        auto* queue = static_cast<MainQueue*>(self);
        for (;;) {
            std::move_only_function<void()> work;
            {
                std::lock_guard lock(queue->mutex_);
                if (queue->queue_.empty()) {
                    queue->scheduled_ = false;
                    return G_SOURCE_REMOVE;
                }
                work = std::move(queue->queue_.front());
                queue->queue_.pop_front();
            }
            work();
        }
    }

    std::mutex mutex_;
    std::deque<std::move_only_function<void()>> queue_;
    bool scheduled_ = false;
};

MainQueue& main_queue() {
    static auto* queue = new MainQueue();  // outlives every thread that may still post
    return *queue;
}

constexpr std::string_view foreign_page = "Calls are accepted only from Brevanty's own page";
constexpr std::string_view page_gone = "The page that made the call has been replaced";

// Hands the page its answer: the text itself, or, for a large one, an object naming where the
// page fetches it (see AnswerStore). The text is moved into the store, never copied.
void return_answer(PageBridge& bridge, WebKitScriptMessageReply* reply, JSCContext* context, std::string result,
                   uint64_t generation) {
    if (app::is_large_answer(result)) {
        auto token = bridge.answers().hold(std::move(result), generation);
        if (!token) return webkit_script_message_reply_return_error_message(reply, page_gone.data());
        const std::string held = app::held_answer_reply_json(*token);
        JSCValue* value = jsc_value_new_from_json(context, held.c_str());
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
        return;
    }
    // The page parses the text itself, so the result reaches it exactly as written.
    JSCValue* value = jsc_value_new_string(context, result.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

// Answers one call of the page. The reply and its script context are touched only on the main
// loop, and released there.
class PageResponder final : public commands::Responder {
public:
    PageResponder(PageBridge& bridge, WebKitScriptMessageReply* reply, JSCContext* context)
        : bridge_(bridge),
          reply_(webkit_script_message_reply_ref(reply)),
          context_(JSC_CONTEXT(g_object_ref(context))),
          generation_(bridge.page_generation()) {}

    ~PageResponder() override {
        post_to_main([reply = reply_, context = context_] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    void resolve(std::string result_json) override {
        if (answered_.exchange(true)) return;
        post_to_main([&bridge = bridge_, reply = reply_, context = context_, result = std::move(result_json),
                      generation = generation_]() mutable {
            return_answer(bridge, reply, context, std::move(result), generation);
        });
    }

    void reject(std::string message) override {
        if (answered_.exchange(true)) return;
        post_to_main([reply = reply_, message = std::move(message)] {
            webkit_script_message_reply_return_error_message(reply, message.c_str());
        });
    }

    void send_channel(uint64_t channel_id, std::string message_json) override {
        if (answered_.load()) return;
        post_to_main([&bridge = bridge_, generation = generation_,
                      script = app::channel_script(channel_id, message_json)] {
            if (bridge.page_generation() != generation) return;  // that page is gone
            webkit_web_view_evaluate_javascript(bridge.view(), script.c_str(), static_cast<gssize>(script.size()),
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
        });
    }

private:
    PageBridge& bridge_;
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
    uint64_t generation_;
    std::atomic<bool> answered_{false};
};

}  // namespace

void post_to_main(std::move_only_function<void()> work) {
    main_queue().post(std::move(work));
}

void PageBridge::attach(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window) {
    view_ = view;
    window_ = window;
    g_signal_connect(manager, "script-message-with-reply-received::invoke", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "invoke", nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(on_window_destroyed), this);
}

gboolean PageBridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                gpointer self) {
    static_cast<PageBridge*>(self)->handle(value, reply);
    return TRUE;  // answered now or later through the responder
}

void PageBridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* bridge = static_cast<PageBridge*>(self);
    bridge->page_generation_ += 1;
    bridge->answers_.start_page(bridge->page_generation_);
}

void PageBridge::on_window_destroyed(gpointer self) {
    static_cast<PageBridge*>(self)->answers_.clear();
}

void PageBridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
    auto responder = std::make_shared<PageResponder>(*this, reply, jsc_value_get_context(value));
    const char* uri = webkit_web_view_get_uri(view_);
    if (uri == nullptr || !app::is_own_page_uri(uri)) return responder->reject(std::string(foreign_page));
    if (!jsc_value_is_string(value)) return responder->reject("Invalid command call: not a text");

    char* text = jsc_value_to_string(value);
    auto call = app::parse_page_call(text);
    g_free(text);
    if (!call) return responder->reject(call.error().message);

    if (app::is_dialog_command(call->command)) {
        auto request = app::read_dialog_request(call->command, call->args);
        if (!request) return responder->reject(request.error().message);
        return run_dialog(window_, *request, responder, options_);
    }
    commands::dispatch_call(state_, commands::Call{std::move(call->command), std::move(call->args), responder});
}

}  // namespace brevanty::shell
