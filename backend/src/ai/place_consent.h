// The user's consent to sending place texts to the local model server, and the status the place
// review shows beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ai/model_server.h"
#include "ai/records.h"
#include "core/result.h"

namespace brevanty::ai {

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

}  // namespace brevanty::ai
