// The native half of the page bridge: takes the page's calls from the script message handler
// "invoke", hands them to the dispatcher or the dialogs, and answers on the GTK main loop.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include <gio/gunixfdlist.h>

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

// Replies with one of the bridge's own objects (never a text, so never taken for an answer).
void reply_with_object(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& json) {
    g_autoptr(JSCValue) value = jsc_value_new_from_json(context, json.c_str());
    webkit_script_message_reply_return_value(reply, value);
}

// Keeps a large answer for the page to fetch and tells the page its token.
void hold_answer(PageBridge& bridge, WebKitScriptMessageReply* reply, JSCContext* context, app::HeldAnswer answer,
                 uint64_t generation) {
    auto token = bridge.answers().hold(std::move(answer), generation);
    if (!token) return webkit_script_message_reply_return_error_message(reply, page_gone.data());
    reply_with_object(reply, context, app::held_answer_reply_json(*token));
}

// A large answer on its way to the page extension; the call is answered once the extension has
// taken it or refused it.
struct PendingMapping {
    PendingMapping(PageBridge& bridge, WebKitScriptMessageReply* reply, JSCContext* context, app::SealedAnswer answer,
                   uint64_t generation)
        : bridge(bridge),
          reply(webkit_script_message_reply_ref(reply)),
          context(JSC_CONTEXT(g_object_ref(context))),
          answer(std::move(answer)),
          generation(generation),
          token(app::new_answer_token()) {}
    ~PendingMapping() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
    PendingMapping(const PendingMapping&) = delete;
    PendingMapping& operator=(const PendingMapping&) = delete;

    PageBridge& bridge;
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    app::SealedAnswer answer;
    uint64_t generation;
    std::string token;
};

// The extension's reply: the page takes the answer from it by its token. Without that reply (no
// extension in this web process, or it refused the file) the page fetches the same file instead.
void on_mapped_answer_sent(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingMapping> pending(static_cast<PendingMapping*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(WebKitUserMessage) taken =
        webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (taken != nullptr) {
        if (pending->bridge.page_generation() != pending->generation)
            return webkit_script_message_reply_return_error_message(pending->reply, page_gone.data());
        return reply_with_object(pending->reply, pending->context,
                                 app::mapped_answer_reply_json(pending->token, pending->answer.ascii()));
    }
    g_warning("The page extension did not take an answer (%s); the page fetches it", error->message);
    hold_answer(pending->bridge, pending->reply, pending->context, std::move(pending->answer), pending->generation);
}

void send_mapped_answer(PageBridge& bridge, std::unique_ptr<PendingMapping> pending) {
    g_autoptr(GUnixFDList) files = g_unix_fd_list_new();
    g_autoptr(GError) error = nullptr;
    if (g_unix_fd_list_append(files, pending->answer.fd(), &error) < 0) {
        g_warning("Cannot attach an answer's memory file (%s); the page fetches it", error->message);
        PendingMapping& held = *pending;
        return hold_answer(bridge, held.reply, held.context, std::move(held.answer), held.generation);
    }
    GVariant* parameters = g_variant_new(app::mapped_answer_parameters, pending->token.c_str(),
                                         static_cast<guint64>(pending->answer.size()));
    // Floating; sending it takes it. The message keeps its own reference to the files.
    WebKitUserMessage* message = webkit_user_message_new_with_fd_list(app::mapped_answer_message, parameters, files);
    webkit_web_view_send_message_to_page(bridge.view(), message, nullptr, on_mapped_answer_sent, pending.release());
}

// An answer on its way to the main loop. A large one the page extension is to map is written
// into its sealed file first, on the thread that answered: for hundreds of megabytes that takes a
// while, which the main loop should not wait through.
app::HeldAnswer prepare_answer(const PageBridge& bridge, std::string result) {
    if (!app::is_large_answer(result) || !bridge.maps_answers()) return result;
    auto sealed = app::SealedAnswer::create_ascii_json(result);
    if (sealed) return std::move(*sealed);
    g_warning("%s; the page fetches the answer", sealed.error().message.c_str());
    return result;
}

// Hands the page its answer: the text itself, or, for a large one, an object naming where the
// page takes it: from the page extension, which maps the sealed file it is sent, or by a fetch
// from the store (see AnswerStore). The text is never copied but into the sealed file.
void return_answer(PageBridge& bridge, WebKitScriptMessageReply* reply, JSCContext* context, app::HeldAnswer answer,
                   uint64_t generation) {
    auto* text = std::get_if<std::string>(&answer);
    if (text != nullptr && !app::is_large_answer(*text)) {
        // The page parses the text itself, so the result reaches it exactly as written.
        g_autoptr(JSCValue) value = jsc_value_new_string(context, text->c_str());
        webkit_script_message_reply_return_value(reply, value);
        return;
    }
    if (bridge.page_generation() != generation)
        return webkit_script_message_reply_return_error_message(reply, page_gone.data());
    if (auto* sealed = std::get_if<app::SealedAnswer>(&answer))
        return send_mapped_answer(
            bridge, std::make_unique<PendingMapping>(bridge, reply, context, std::move(*sealed), generation));
    hold_answer(bridge, reply, context, std::move(answer), generation);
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
        post_to_main([&bridge = bridge_, reply = reply_, context = context_,
                      answer = prepare_answer(bridge_, std::move(result_json)), generation = generation_]() mutable {
            return_answer(bridge, reply, context, std::move(answer), generation);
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
        post_to_main(
            [&bridge = bridge_, generation = generation_, script = app::channel_script(channel_id, message_json)] {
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

    g_autofree char* text = jsc_value_to_string(value);
    auto call = app::parse_page_call(text);
    if (!call) return responder->reject(call.error().message);

    if (options_.automation && is_test_call(call->command)) return run_test_call(*this, *call, responder, options_);
    if (app::is_dialog_command(call->command)) {
        auto request = app::read_dialog_request(call->command, call->args);
        if (!request) return responder->reject(request.error().message);
        return run_dialog(window_, *request, responder, options_);
    }
    commands::dispatch_call(state_, commands::Call{std::move(call->command), std::move(call->args), responder});
}

}  // namespace brevanty::shell
