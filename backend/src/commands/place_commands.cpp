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
template <typename Answer, typename... Args, typename Service>
Result<std::string> both_states_call(const Invocation& call, const contract::Command<Answer, Args...>& command,
                                     Service service) {
    auto states = BV_TRY(both_states(call));
    auto args = BV_TRY(decode_all(call, command));
    auto result = std::apply([&](auto&... a) { return service(states.store, states.gazetteer, a...); }, args);
    static_assert(detail::answers_as_contracted<Answer, typename decltype(result)::value_type, false>);
    return written(result);
}

// An asynchronous command of both state values whose work is one job on the blocking pool; the
// job owns copies of both paths and the decoded arguments.
template <typename Answer, typename... Args, typename Service>
Result<BlockingJob> both_states_job(const Invocation& call, const contract::Command<Answer, Args...>& command,
                                    Service service) {
    auto states = BV_TRY(both_states(call));
    auto args = BV_TRY(decode_all(call, command));
    using Value = typename decltype(std::apply(
        [&](auto&... a) { return service(states.store, states.gazetteer, a...); }, args))::value_type;
    static_assert(detail::answers_as_contracted<Answer, Value, true>);
    return blocking_job([states = std::move(states), args = std::move(args), service]() mutable {
        return std::apply([&](auto&... a) { return service(states.store, states.gazetteer, a...); }, args);
    });
}

}  // namespace

Result<std::string> search_gazetteer(const Invocation& call) {
    auto gazetteer = BV_TRY(call.gazetteer());
    auto [query] = BV_TRY(decode_all(call, contract::search_gazetteer));
    return written(search_gazetteer_places(gazetteer, query));
}

Result<std::string> save_place_override(const Invocation& call) {
    return both_states_call(call, contract::save_place_override, store_place_override);
}

Result<std::string> clear_place_override(const Invocation& call) {
    return store_call(call, contract::clear_place_override, delete_place_override);
}

Result<std::string> save_place_resolution(const Invocation& call) {
    return store_call(call, contract::save_place_resolution, upsert_place_resolution);
}

Result<std::string> revert_place_resolution(const Invocation& call) {
    return store_call(call, contract::revert_place_resolution, delete_place_resolution);
}

Result<BlockingJob> list_place_review_items(const Invocation& call) {
    // The queue comes back already written: a large tree's answer is hundreds of megabytes.
    return both_states_job(call, contract::list_place_review_items,
                           [](const std::filesystem::path& store, const std::filesystem::path& gazetteer,
                              const std::string& tree_id, const PlaceReviewFilter& filter) -> Result<JsonText> {
                               return JsonText{BV_TRY(write_place_review_queue(store, gazetteer, tree_id, filter))};
                           });
}

Result<BlockingJob> get_place_resolution_summary(const Invocation& call) {
    return both_states_job(call, contract::get_place_resolution_summary, count_place_resolution_summary);
}

Result<BlockingJob> get_place_map(const Invocation& call) {
    return both_states_job(call, contract::get_place_map, build_place_map);
}

}  // namespace brevanty::commands
