// The commands of the places subsystem.
#include "commands/handlers.h"
#include "places/gazetteer.h"
#include "places/place_decisions.h"
#include "places/place_map.h"
#include "places/place_overrides.h"
#include "places/place_review.h"

namespace brevanty::commands {
namespace {

// The state values of a command that reads both, `store` first: with `store` missing the refusal
// names it and `gazetteer` is not looked up.
struct BothStates {
    std::filesystem::path store;
    std::filesystem::path gazetteer;
};

Result<BothStates> both_states(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto gazetteer = BV_TRY(call.gazetteer());
    return BothStates{std::move(store), std::move(gazetteer)};
}

// A synchronous command of both state values: the service gets the data folder, the gazetteer
// path and the arguments in their order, on the calling (main) thread.
template <typename... Args, typename Service, typename... Keys>
Result<std::string> both_states_call(const Invocation& call, Service service, Keys... keys) {
    auto states = BV_TRY(both_states(call));
    auto args = BV_TRY(decode_all<Args...>(call, keys...));
    return written(std::apply([&](auto&... a) { return service(states.store, states.gazetteer, a...); }, args));
}

// An asynchronous command of both state values whose work is one job on the blocking pool; the
// job owns copies of both paths and the decoded arguments.
template <typename... Args, typename Service, typename... Keys>
Result<BlockingJob> both_states_job(const Invocation& call, Service service, Keys... keys) {
    auto states = BV_TRY(both_states(call));
    auto args = BV_TRY(decode_all<Args...>(call, keys...));
    return blocking_job([states = std::move(states), args = std::move(args), service]() mutable {
        return std::apply([&](auto&... a) { return service(states.store, states.gazetteer, a...); }, args);
    });
}

}  // namespace

Result<std::string> search_gazetteer(const Invocation& call) {
    auto gazetteer = BV_TRY(call.gazetteer());
    auto query = BV_TRY(call.arg<std::string>("query"));
    return written(search_gazetteer_places(gazetteer, query));
}

Result<std::string> save_place_override(const Invocation& call) {
    return both_states_call<std::string, std::string, std::string>(call, store_place_override, "treeId", "rawPlace",
                                                                   "gazetteerId");
}

Result<std::string> clear_place_override(const Invocation& call) {
    return store_call<std::string, std::string>(call, delete_place_override, "treeId", "rawPlace");
}

Result<std::string> save_place_resolution(const Invocation& call) {
    return store_call<std::string, PlaceResolutionInput>(call, upsert_place_resolution, "treeId", "input");
}

Result<std::string> revert_place_resolution(const Invocation& call) {
    return store_call<std::string, std::string>(call, delete_place_resolution, "treeId", "factId");
}

Result<BlockingJob> list_place_review_items(const Invocation& call) {
    // The queue comes back already written: a large tree's answer is hundreds of megabytes.
    return both_states_job<std::string, PlaceReviewFilter>(
        call,
        [](const std::filesystem::path& store, const std::filesystem::path& gazetteer, const std::string& tree_id,
           const PlaceReviewFilter& filter) -> Result<JsonText> {
            return JsonText{BV_TRY(write_place_review_queue(store, gazetteer, tree_id, filter))};
        },
        "treeId", "filter");
}

Result<BlockingJob> get_place_resolution_summary(const Invocation& call) {
    return both_states_job<std::string>(call, count_place_resolution_summary, "treeId");
}

Result<BlockingJob> get_place_map(const Invocation& call) {
    return both_states_job<std::string, PlaceMapFilter>(call, build_place_map, "treeId", "filter");
}

}  // namespace brevanty::commands
