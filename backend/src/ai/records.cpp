// The JSON forms of the local-AI records.
#include "ai/records.h"

namespace brevanty::ai {

// Reads with json::Mode::Argument and passes any refusal through unchanged, unlike
// parse_model_place_candidate.
Result<PlaceAiRequest> read_place_ai_request_value(const json::Value& value) {
    return json::read_value<PlaceAiRequest>(value, json::Mode::Argument);
}

Result<ModelPlaceCandidate> parse_model_place_candidate(const json::Value& value) {
    auto candidate = json::read_value<ModelPlaceCandidate>(value, json::Mode::Argument);
    // Any read error is replaced by one fixed message, so the caller never learns which field of
    // the model's candidate failed.
    if (!candidate) return fail("Model returned invalid place candidate");
    return candidate;
}

// Both readers parse a whole JSON text instead of a parsed value, and a failure comes back as the
// Result's error.
Result<IssueSuggestion> read_issue_suggestion_json(std::string_view text) {
    return json::read_stored<IssueSuggestion>(text);
}

Result<ModelSuggestion> read_model_suggestion_json(std::string_view text) {
    return json::read_stored<ModelSuggestion>(text);
}

// Each writer goes through json::to_json, so the keys and their order come from the Record
// specialisations in records.h.
std::string write_issue_suggestion_json(const IssueSuggestion& suggestion) {
    return json::to_json(suggestion);
}

std::string write_issue_explanation_json(const IssueExplanation& explanation) {
    return json::to_json(explanation);
}

std::string write_ollama_status_json(const OllamaStatus& status) {
    return json::to_json(status);
}

std::string write_place_ai_status_json(const PlaceAiStatus& status) {
    return json::to_json(status);
}

}  // namespace brevanty::ai
