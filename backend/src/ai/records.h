// The records of local model assistance and their JSON forms: the requests, the model's answers
// as read (validated afterwards by the operations that use them) and the command answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"
#include "db/payloads.h"

namespace brevanty::ai {

// A request for model-proposed places of one recorded place text (argument `request`).
struct PlaceAiRequest {
    std::string raw_place;
    std::string event_type;
    // The one optional member of the request, so a request can carry no year at all.
    std::optional<int32_t> event_year;
    std::string geographic_context;
    std::string family_context;
    std::string model;
    bool operator==(const PlaceAiRequest&) const = default;
};

// One place of the model's answer.
struct ModelPlaceCandidate {
    std::string normalized_display_label;
    std::string locality;
    std::string county;
    std::string region;
    std::string country;
    // Latitude and longitude are optional, so a candidate may come with no coordinates.
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Confidence is taken as whatever text the model sent.
    std::string confidence;
    std::string rationale;
    // Alternatives, like the four area texts above, are marked FieldRule::Default in the Record
    // below.
    std::vector<std::string> alternatives;
    // Unlike alternatives, this flag has no FieldRule::Default in its Record.
    bool requires_human_confirmation = false;
    bool operator==(const ModelPlaceCandidate&) const = default;
};

// The model's answer about a review issue; the fields it leaves out are empty texts.
struct ModelSuggestion {
    std::string explanation;
    std::string limitations;
    // Holds whatever operation text the answer carried; derive_proposal in suggestions.cpp turns
    // only the four known texts into a proposal.
    std::string operation;
    std::string date_text;
    std::string place;
    std::string detail;
    // Only decides which member of the review's pair survives: build_merge_proposal swaps the pair
    // only when this equals the pair's duplicate id.
    std::string survivor_id;
    bool operator==(const ModelSuggestion&) const = default;
};

// A validated fix suggestion. Stored with `cached` false; a reply from the store says true.
struct IssueSuggestion {
    std::string explanation;
    std::string limitations;
    // Empty when derive_proposal offers nothing, e.g. for no_safe_change or for remove_fact
    // without a found target fact.
    std::optional<ResolutionInput> proposal;
    bool cached = false;
    bool operator==(const IssueSuggestion&) const = default;
};

struct OllamaStatus {
    bool available = false;
    std::vector<std::string> models;
    std::string message;
    bool operator==(const OllamaStatus&) const = default;
};

struct PlaceAiStatus {
    bool available = false;
    bool consented = false;
    std::string message;
    bool operator==(const PlaceAiStatus&) const = default;
};

struct IssueExplanation {
    std::string explanation;
    std::string limitations;
    // Starts true, and its JSON key is usedAi.
    bool used_ai = true;
    bool operator==(const IssueExplanation&) const = default;
};

// Refusals keep the JSON layer's own message.
Result<PlaceAiRequest> read_place_ai_request_value(const json::Value& value);
// Any failure is "Model returned invalid place candidate".
Result<ModelPlaceCandidate> parse_model_place_candidate(const json::Value& value);
// Reads back what write_issue_suggestion_json stored, including the cached flag as it was written.
Result<IssueSuggestion> read_issue_suggestion_json(std::string_view text);
Result<ModelSuggestion> read_model_suggestion_json(std::string_view text);

// Each writer produces the form given by the matching Record specialisation below.
std::string write_issue_suggestion_json(const IssueSuggestion& suggestion);
std::string write_issue_explanation_json(const IssueExplanation& explanation);
std::string write_ollama_status_json(const OllamaStatus& status);
std::string write_place_ai_status_json(const PlaceAiStatus& status);

}  // namespace brevanty::ai

namespace brevanty::json {

// Each Record specialisation names the record and lists its fields in order as a JSON key and a
// member; the keys are camelCase where the member name has an underscore.
template <>
struct Record<ai::OllamaStatus> {
    static constexpr std::string_view name = "OllamaStatus";
    static constexpr auto fields = std::tuple{
        field("available", &ai::OllamaStatus::available),
        field("models", &ai::OllamaStatus::models),
        field("message", &ai::OllamaStatus::message),
    };
};

template <>
struct Record<ai::PlaceAiStatus> {
    static constexpr std::string_view name = "PlaceAiStatus";
    static constexpr auto fields = std::tuple{
        field("available", &ai::PlaceAiStatus::available),
        field("consented", &ai::PlaceAiStatus::consented),
        field("message", &ai::PlaceAiStatus::message),
    };
};

template <>
struct Record<ai::IssueExplanation> {
    static constexpr std::string_view name = "IssueExplanation";
    static constexpr auto fields = std::tuple{
        field("explanation", &ai::IssueExplanation::explanation),
        field("limitations", &ai::IssueExplanation::limitations),
        field("usedAi", &ai::IssueExplanation::used_ai),
    };
};

// Cached is part of the stored form, so a stored text holds the false it was saved with until
// load_or_request_issue_suggestion sets it to true after reading.
template <>
struct Record<ai::IssueSuggestion> {
    static constexpr std::string_view name = "IssueSuggestion";
    static constexpr auto fields = std::tuple{
        field("explanation", &ai::IssueSuggestion::explanation),
        field("limitations", &ai::IssueSuggestion::limitations),
        field("proposal", &ai::IssueSuggestion::proposal),
        field("cached", &ai::IssueSuggestion::cached),
    };
};

// Only explanation and limitations lack FieldRule::Default, which matches the required list of
// suggestion_schema in suggestions.cpp.
template <>
struct Record<ai::ModelSuggestion> {
    static constexpr std::string_view name = "ModelSuggestion";
    static constexpr auto fields = std::tuple{
        field("explanation", &ai::ModelSuggestion::explanation),
        field("limitations", &ai::ModelSuggestion::limitations),
        field("operation", &ai::ModelSuggestion::operation, FieldRule::Default),
        field("dateText", &ai::ModelSuggestion::date_text, FieldRule::Default),
        field("place", &ai::ModelSuggestion::place, FieldRule::Default),
        field("detail", &ai::ModelSuggestion::detail, FieldRule::Default),
        field("survivorId", &ai::ModelSuggestion::survivor_id, FieldRule::Default),
    };
};

// No field of the request carries FieldRule::Default, including eventYear.
template <>
struct Record<ai::PlaceAiRequest> {
    static constexpr std::string_view name = "PlaceAiRequest";
    static constexpr auto fields = std::tuple{
        field("rawPlace", &ai::PlaceAiRequest::raw_place),
        field("eventType", &ai::PlaceAiRequest::event_type),
        field("eventYear", &ai::PlaceAiRequest::event_year),
        field("geographicContext", &ai::PlaceAiRequest::geographic_context),
        field("familyContext", &ai::PlaceAiRequest::family_context),
        field("model", &ai::PlaceAiRequest::model),
    };
};

// The label, coordinates, confidence, rationale and requiresHumanConfirmation carry no Default
// rule; the four area texts and alternatives do.
template <>
struct Record<ai::ModelPlaceCandidate> {
    static constexpr std::string_view name = "ModelPlaceCandidate";
    static constexpr auto fields = std::tuple{
        field("normalizedDisplayLabel", &ai::ModelPlaceCandidate::normalized_display_label),
        field("locality", &ai::ModelPlaceCandidate::locality, FieldRule::Default),
        field("county", &ai::ModelPlaceCandidate::county, FieldRule::Default),
        field("region", &ai::ModelPlaceCandidate::region, FieldRule::Default),
        field("country", &ai::ModelPlaceCandidate::country, FieldRule::Default),
        field("latitude", &ai::ModelPlaceCandidate::latitude),
        field("longitude", &ai::ModelPlaceCandidate::longitude),
        field("confidence", &ai::ModelPlaceCandidate::confidence),
        field("rationale", &ai::ModelPlaceCandidate::rationale),
        field("alternatives", &ai::ModelPlaceCandidate::alternatives, FieldRule::Default),
        field("requiresHumanConfirmation", &ai::ModelPlaceCandidate::requires_human_confirmation),
    };
};

}  // namespace brevanty::json
