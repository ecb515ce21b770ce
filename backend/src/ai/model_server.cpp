// The two exchanges with the local model server: the model list and one chat answer that
// follows a JSON schema. Each call builds its own client; nothing is retried or cached. The
// server is on this machine, so no proxy is used and no redirect is followed.
#include <algorithm>
#include <chrono>

#include "ai/model_server.h"
#include "net/http_client.h"
#include "net/status_text.h"

namespace brevanty::ai {
namespace {

constexpr std::string_view kTagsPath = "/api/tags";
constexpr std::string_view kChatPath = "/api/chat";

net::HttpClient model_client(const ModelServer& server, std::chrono::milliseconds timeout) {
    net::HttpClientOptions options;
    options.base_url = server.base_url;
    options.timeout = timeout;
    options.max_redirects = 0;
    options.proxy = net::ProxyRule::Never;
    return net::HttpClient(std::move(options));
}

std::string request_url(const ModelServer& server, std::string_view path) {
    return server.base_url + std::string(path);
}

// The texts a chat failure is reported with.
std::string transport_failure_text(const net::HttpError& error, std::string_view url) {
    switch (error.kind) {
        case net::HttpErrorKind::BodyTooLarge: return std::string(net::body_error_text);
        case net::HttpErrorKind::TimedOut:
            if (error.status != 0) return std::string(net::body_error_text);
            break;
        default: break;
    }
    return net::sending_error_text(url);
}

// The text names of the model list's elements; the other members of an element are never kept.
class NameCollector : public json::ListSink {
public:
    void restart() override { names.clear(); }
    Status element(json::Value model) override {
        if (const std::string* name = model.find_string("name")) names.push_back(*name);
        return {};
    }
    std::vector<std::string> names;
};

json::Value sorted_copy(const json::Value& value) {
    json::Value out = value;
    if (value.is_array()) {
        for (auto& item : out.array) item = sorted_copy(item);
    } else if (value.is_object()) {
        for (auto& member : out.object) member.second = sorted_copy(member.second);
        std::ranges::stable_sort(out.object, {}, &json::Member::first);
    }
    return out;
}

}  // namespace

std::string write_sorted_json(const json::Value& value) {
    json::Writer writer;
    writer.value(sorted_copy(value));
    return std::move(writer).take();
}

std::optional<std::vector<std::string>> read_model_names(std::string_view body,
                                                         std::optional<json::Deadline> deadline) {
    static const json::ListSelection model_list{{json::member_step("models")}, {"name"}};
    NameCollector collector;
    if (!json::read_list(body, model_list, collector, deadline)) return std::nullopt;
    return std::move(collector.names);
}

OllamaStatus probe_ollama_models(const ModelServer& server) {
    // The time-out holds for the whole probe, the reading of the reply included.
    const json::Deadline deadline = std::chrono::steady_clock::now() + server.probe_timeout;
    OllamaStatus unavailable{false, {}, std::string(ollama_unavailable_message)};
    auto reply = model_client(server, server.probe_timeout).get(kTagsPath);
    if (!reply) return unavailable;
    // Any status will do, as long as the body is JSON.
    auto names = read_model_names(reply->body, deadline);
    if (!names) return unavailable;
    OllamaStatus status{true, std::move(*names), {}};
    status.message = status.models.empty() ? ollama_no_models_message : ollama_ready_message;
    return status;
}

std::string chat_request_body(const ChatRequest& request) {
    auto message = [](std::string_view role, const std::string& content) {
        return json::Value::make_object(
            {{"role", json::Value::make_string(std::string(role))}, {"content", json::Value::make_string(content)}});
    };
    json::Value body = json::Value::make_object({
        {"model", json::Value::make_string(request.model)},
        {"messages",
         json::Value::make_array({message("system", request.system_prompt), message("user", request.user_prompt)})},
        {"format", request.schema},
        {"stream", json::Value::make_bool(false)},
        {"options", json::Value::make_object({{"temperature", json::Value::make_integer(0)}})},
    });
    return write_sorted_json(body);
}

Result<std::optional<std::string>> request_model_chat(const ModelServer& server, const ChatRequest& request) {
    std::string url = request_url(server, kChatPath);
    auto reply = model_client(server, server.chat_timeout).post_json(kChatPath, chat_request_body(request));
    if (!reply) return fail(transport_failure_text(reply.error(), url));
    if (net::is_error_status(reply->status)) return fail(net::status_error_text(reply->status, url));
    auto parsed = json::parse(reply->body);
    if (!parsed) return fail(std::string(net::decoding_error_text));
    const json::Value* message = parsed->find("message");
    const std::string* content = message != nullptr ? message->find_string("content") : nullptr;
    if (content == nullptr) return std::optional<std::string>{};
    return std::optional<std::string>(*content);
}

}  // namespace brevanty::ai
