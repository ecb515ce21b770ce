// The commands of the local model server. The server's address comes from the call's state: the
// usual loopback address unless a test or an --automation run set another.
#include "ai/issue_advice.h"
#include "ai/model_server.h"
#include "ai/place_candidates.h"
#include "ai/place_consent.h"
#include "ai/records.h"
#include "commands/handlers.h"

namespace brevanty::commands {
namespace {

ai::ModelServer model_server_of(const Invocation& call) {
    ai::ModelServer server;
    if (auto address = call.model_server()) server.base_url = *address;
    return server;
}

// A blocking command of the `store` state whose service also reaches the model server.
template <typename Answer, typename... Args, typename Service>
Result<BlockingJob> model_job(const Invocation& call, const contract::Command<Answer, Args...>& command,
                              Service service) {
    return store_job(
        call, command,
        [server = model_server_of(call), service](const std::filesystem::path& store, const auto&... args) {
            return service(store, server, args...);
        });
}

}  // namespace

Result<BlockingJob> ollama_status(const Invocation& call) {
    return blocking_job(
        [server = model_server_of(call)] { return Result<ai::OllamaStatus>(ai::probe_ollama_models(server)); });
}

Result<BlockingJob> place_ai_status(const Invocation& call) {
    return model_job(call, contract::place_ai_status,
                     [](const std::filesystem::path& store, const ai::ModelServer& server) {
                         return Result<ai::PlaceAiStatus>(ai::place_ai_status(store, server));
                     });
}

Result<std::string> set_place_ai_consent(const Invocation& call) {
    return store_call(call, contract::set_place_ai_consent, ai::set_place_ai_consent);
}

Result<BlockingJob> find_likely_places_with_ai(const Invocation& call) {
    return model_job(call, contract::find_likely_places_with_ai, ai::request_ai_place_candidates);
}

Result<BlockingJob> explain_issue(const Invocation& call) {
    return model_job(call, contract::explain_issue, ai::request_issue_explanation);
}

Result<BlockingJob> get_or_create_issue_suggestion(const Invocation& call) {
    return model_job(call, contract::get_or_create_issue_suggestion, ai::load_or_request_issue_suggestion);
}

}  // namespace brevanty::commands
