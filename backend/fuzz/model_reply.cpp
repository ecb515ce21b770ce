// The readers of the local model server's replies: the model list, the chat envelope, and the
// structured answers inside it (explanations, fix suggestions, place candidates). The input is
// read both as the server's whole reply and as the chat answer's content alone.
#include "ai/ai.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    read_answer(text);
    auto reply = json::parse(text);
    if (!reply) return 0;
    (void)ai::model_names_of(*reply);
    const json::Value* message = reply->find("message");
    const json::Value* content = message != nullptr && message->is_object() ? message->find("content") : nullptr;
    if (content != nullptr && content->is_string()) read_answer(content->string);
    return 0;
}
