// The user's consent to sending place texts to the local model server, kept in the catalog, and
// the status the place review shows beside it.
#include "ai/place_consent.h"
#include "db/store.h"

namespace brevanty::ai {

Status set_place_ai_consent(const std::filesystem::path& data_dir, bool consented) {
    return db::write_catalog_meta_value(data_dir, place_ai_consent_key, consented ? "yes" : "");
}

Result<std::optional<std::string>> read_place_ai_consent(const std::filesystem::path& data_dir) {
    return db::read_catalog_meta_value(data_dir, place_ai_consent_key);
}

PlaceAiStatus place_ai_status(const std::filesystem::path& data_dir, const ModelServer& server) {
    // A consent that cannot be read counts as none; the status itself never fails.
    auto consent = read_place_ai_consent(data_dir);
    bool consented = consent && is_consent_given(*consent);
    OllamaStatus probe = probe_ollama_models(server);
    if (!probe.available) return PlaceAiStatus{false, consented, std::string(place_ai_unavailable_message)};
    return PlaceAiStatus{!probe.models.empty(), consented, std::string(place_ai_available_message)};
}

}  // namespace brevanty::ai
