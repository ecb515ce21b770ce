// The client of the local model server: a status probe (the installed models) and one chat
// exchange whose answer follows a JSON schema.
//
// The server is a program on this machine, reached over plain HTTP on the loopback address. Its
// address and the two time-outs are a value the caller passes, so tests can put a fake in its place.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/records.h"
#include "core/json.h"
#include "core/json_list.h"
#include "core/result.h"

namespace brevanty::ai {

inline constexpr std::string_view default_model_server_url = "http://127.0.0.1:11434";

struct ModelServer {
    std::string base_url{default_model_server_url};
    // Overall time-outs, from connecting until the reply body has been read.
    std::chrono::milliseconds probe_timeout{3000};
    std::chrono::milliseconds chat_timeout{30000};
};

inline constexpr std::string_view ollama_ready_message = "Ollama is ready.";
inline constexpr std::string_view ollama_no_models_message =
    "Ollama is running. Install a model to enable explanations.";
inline constexpr std::string_view ollama_unavailable_message =
    "Ollama is unavailable. Tree editing and issue checks still work.";

// Asks for the installed models. Never fails: a server that cannot be reached, or answers
// anything but JSON, gives the unavailable status. The reply's HTTP status is not looked at.
OllamaStatus probe_ollama_models(const ModelServer& server);

// The model names of a model list's body, in the server's order, each as sent; none when the
// body is not JSON or the deadline passes while it is read. Only the list's names are kept,
// never the body's value tree.
std::optional<std::vector<std::string>> read_model_names(std::string_view body,
                                                         std::optional<json::Deadline> deadline = std::nullopt);

struct ChatRequest {
    std::string model;
    std::string system_prompt;
    std::string user_prompt;
    json::Value schema;
};

// The request body: compact, every object's keys in ascending byte order.
std::string chat_request_body(const ChatRequest& request);

// One chat exchange: the text at `message.content`, none when the reply has no text there, or
// the HTTP client's description of a failure (transport, time-out, status 400 to 599, a body
// that is not JSON).
Result<std::optional<std::string>> request_model_chat(const ModelServer& server, const ChatRequest& request);

// A free-form JSON value written compactly with the keys of every object in ascending byte order.
std::string write_sorted_json(const json::Value& value);

// Byte length of the UTF-8 text within [min, max].
inline bool byte_length_within(std::string_view text, std::size_t min, std::size_t max) {
    return text.size() >= min && text.size() <= max;
}

inline constexpr std::string_view invalid_structured_output_message = "Model returned invalid structured output";

}  // namespace brevanty::ai
