// Local model assistance: the client of the local model server (status probe and one chat
// exchange with a JSON schema), the place-AI consent, model-proposed place candidates, issue
// explanations and cached fix suggestions. Every answer of the model is validated before use;
// the model never picks the fact to change or the people to merge.
//
// The server is a program on this machine, reached over plain HTTP on the loopback address. Its
// address and the two time-outs are a value the caller passes, so tests can put a fake in its place.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/json_list.h"
#include "core/result.h"
#include "db/payloads.h"
#include "places/place_candidates.h"

namespace brevanty::ai {

// ---------------------------------------------------------------------------------------------
// The server and its two operations

inline constexpr std::string_view default_model_server_url = "http://127.0.0.1:11434";

struct ModelServer {
    std::string base_url{default_model_server_url};
    // Overall time-outs, from connecting until the reply body has been read.
    std::chrono::milliseconds probe_timeout{3000};
    std::chrono::milliseconds chat_timeout{30000};
};

inline constexpr std::string_view ollama_ready_message = "Ollama is ready.";
inline constexpr std::string_view ollama_no_models_message = "Ollama is running. Install a model to enable explanations.";
inline constexpr std::string_view ollama_unavailable_message =
    "Ollama is unavailable. Tree editing and issue checks still work.";

struct OllamaStatus {
    bool available = false;
    std::vector<std::string> models;
    std::string message;
    bool operator==(const OllamaStatus&) const = default;
};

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

// ---------------------------------------------------------------------------------------------
// Records

// A request for model-proposed places of one recorded place text (argument `request`).
struct PlaceAiRequest {
    std::string raw_place;
    std::string event_type;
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
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::string confidence;
    std::string rationale;
    std::vector<std::string> alternatives;
    bool requires_human_confirmation = false;
    bool operator==(const ModelPlaceCandidate&) const = default;
};

// The model's answer about a review issue; the fields it leaves out are empty texts.
struct ModelSuggestion {
    std::string explanation;
    std::string limitations;
    std::string operation;
    std::string date_text;
    std::string place;
    std::string detail;
    std::string survivor_id;
    bool operator==(const ModelSuggestion&) const = default;
};

// A validated fix suggestion. Stored with `cached` false; a reply from the store says true.
struct IssueSuggestion {
    std::string explanation;
    std::string limitations;
    std::optional<ResolutionInput> proposal;
    bool cached = false;
    bool operator==(const IssueSuggestion&) const = default;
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
    bool used_ai = true;
    bool operator==(const IssueExplanation&) const = default;
};

Result<PlaceAiRequest> read_place_ai_request_value(const json::Value& value);
// Any failure is "Model returned invalid place candidate".
Result<ModelPlaceCandidate> parse_model_place_candidate(const json::Value& value);
Result<IssueSuggestion> read_issue_suggestion_json(std::string_view text);
Result<ModelSuggestion> read_model_suggestion_json(std::string_view text);

std::string write_issue_suggestion_json(const IssueSuggestion& suggestion);
std::string write_issue_explanation_json(const IssueExplanation& explanation);
std::string write_ollama_status_json(const OllamaStatus& status);
std::string write_place_ai_status_json(const PlaceAiStatus& status);

// ---------------------------------------------------------------------------------------------
// Place-AI consent and status

inline constexpr std::string_view place_ai_consent_key = "place_ai_consent:ollama";
inline constexpr std::string_view place_ai_available_message =
    "Local Ollama suggestions are available. No external AI provider is configured.";
inline constexpr std::string_view place_ai_unavailable_message =
    "AI suggestions are unavailable. Offline and manual resolution remain available.";

// Stores "yes" or, for a withdrawal, the empty text.
Status set_place_ai_consent(const std::filesystem::path& data_dir, bool consented);

// The stored consent value (none without a row), or the catalog's message.
Result<std::optional<std::string>> read_place_ai_consent(const std::filesystem::path& data_dir);

// Consent counts only as exactly "yes".
inline bool is_consent_given(const std::optional<std::string>& stored) {
    return stored && *stored == "yes";
}

// Reads the consent (any failure counts as none), then probes the server. Never fails.
PlaceAiStatus place_ai_status(const std::filesystem::path& data_dir, const ModelServer& server);

// ---------------------------------------------------------------------------------------------
// Model-proposed place candidates

inline constexpr std::string_view place_consent_missing_message =
    "Confirm local AI place-resolution consent before requesting suggestions";
inline constexpr std::string_view choose_model_message = "Choose an Ollama model in Settings first";

std::string place_ai_user_prompt(const PlaceAiRequest& request);
json::Value place_ai_schema();

// Kept when the label is at most 300 bytes, the rationale at most 1000, the confidence one of
// "high", "medium", "low" and both coordinates are present; none otherwise.
std::optional<PlaceCandidate> convert_model_place_candidate(const ModelPlaceCandidate& candidate);

// Checks consent and model before anything is sent, asks the model, answers the kept candidates.
Result<std::vector<PlaceCandidate>> request_ai_place_candidates(const std::filesystem::path& data_dir,
                                                                const ModelServer& server,
                                                                const PlaceAiRequest& request);

// ---------------------------------------------------------------------------------------------
// Issue explanations and fix suggestions

// The issue fields a prompt is made of.
struct IssueText {
    std::string title;
    std::vector<std::string> evidence;
    std::string explanation;
};

std::string explanation_user_prompt(const IssueText& issue);
json::Value explanation_schema();

// Detects afresh, finds the issue, asks the model; stores nothing.
Result<IssueExplanation> request_issue_explanation(const std::filesystem::path& data_dir, const ModelServer& server,
                                                   std::string_view tree_id, std::string_view key,
                                                   std::string_view model);

std::string default_target_fact_text();
std::string default_merge_candidate_text();
std::string describe_target_fact(const Fact& fact);
std::string describe_merge_candidate(std::string_view survivor_id, std::string_view duplicate_id);
std::string format_suggestion_prompt(const IssueText& issue, std::string_view target_text, std::string_view merge_text);
json::Value suggestion_schema();

// What the review allows the model to propose for one issue.
struct ProposalLimits {
    std::optional<std::string> target_fact_id;  // the issue's proposed fact, when it was found
    std::optional<std::string> survivor_id;     // the merge candidate, when the issue has one
    std::optional<std::string> duplicate_id;
};

// The proposal the model's answer may give, by the fixed rules; none when no rule applies.
std::optional<ResolutionInput> derive_proposal(const ModelSuggestion& answer, const ProposalLimits& limits);

// The stored suggestion for the issue's current fingerprint and the model, or a new one from
// the model, validated and stored.
Result<IssueSuggestion> load_or_request_issue_suggestion(const std::filesystem::path& data_dir,
                                                         const ModelServer& server, std::string_view tree_id,
                                                         std::string_view key, std::string_view model);

}  // namespace brevanty::ai

namespace brevanty::json {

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
