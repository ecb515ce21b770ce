// The readers of the local model server's replies: the model list, the chat envelope, and the
// structured answers inside it (explanations, fix suggestions, place candidates). The input is
// read both as the server's whole reply and as the chat answer's content alone. The model list
// read without a value tree must name exactly the models the whole parsed tree holds.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ai/model_server.h"
#include "ai/place_candidates.h"
#include "ai/records.h"
#include "core/json.h"
#include "fuzz_support.h"

using namespace brevanty;

namespace {

void read_answer(std::string_view content) {
    (void)ai::read_model_suggestion_json(content);
    auto answer = json::parse(content);
    if (!answer) return;
    const json::Value* listed = answer->find("candidates");
    if (listed == nullptr || !listed->is_array()) return;
    for (const auto& element : listed->array) {
        auto candidate = ai::parse_model_place_candidate(element);
        if (!candidate) continue;
        if (auto place = ai::convert_model_place_candidate(*candidate)) (void)json::to_json(*place);
    }
}

// The model names as the whole parsed tree holds them.
std::vector<std::string> model_names_in(const json::Value& tags) {
    std::vector<std::string> names;
    const json::Value* models = tags.find("models");
    if (models == nullptr || !models->is_array()) return names;
    for (const auto& model : models->array) {
        const json::Value* name = model.find("name");
        if (name != nullptr && name->is_string()) names.push_back(name->string);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    read_answer(text);
    auto reply = json::parse(text);
    const auto names = ai::read_model_names(text);
    if (reply.has_value() != names.has_value()) std::abort();
    if (!reply) return 0;
    if (model_names_in(*reply) != *names) std::abort();
    const json::Value* message = reply->find("message");
    const json::Value* content = message != nullptr && message->is_object() ? message->find("content") : nullptr;
    if (content != nullptr && content->is_string()) read_answer(content->string);
    return 0;
}
