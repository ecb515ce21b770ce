// Places the local model proposes for a recorded place text. Every answer of the model is
// validated before use; consent and a chosen model are checked before anything is sent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai/model_server.h"
#include "ai/records.h"
#include "core/json.h"
#include "core/result.h"
#include "places/place_candidates.h"

namespace brevanty::ai {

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

}  // namespace brevanty::ai
