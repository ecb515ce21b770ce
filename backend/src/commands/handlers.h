// The handlers of the command table, grouped by the subsystem they reach, and the steps they
// share. A synchronous handler runs on the main thread and gives back the call's answer; a
// blocking decoder runs on a worker and gives back its command's one job (commands/road.h).
// Both fetch the state values, then decode the arguments in their order; the first refusal ends
// the call and no work runs. The work's messages pass unchanged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "commands/contract.h"
#include "commands/invocation.h"
#include "commands/road.h"

namespace brevanty::commands {

using SyncHandler = Result<std::string> (*)(const Invocation&);

namespace detail {

// What an argument decodes to: its value, or for a channel argument the call's progress channel.
template <typename T>
struct Decoded {
    using type = T;
};
template <typename M>
struct Decoded<contract::Channel<M>> {
    using type = ProgressChannel;
};
template <typename T>
using decoded_t = typename Decoded<T>::type;

template <typename T>
Result<decoded_t<T>> decode_one(const Invocation& call, const contract::Arg<T>& arg) {
    if constexpr (std::is_same_v<decoded_t<T>, ProgressChannel>) return call.channel(arg.key);
    else return call.arg<T>(arg.key);
}

// The work's value must be the command's answer, or (`Written` true) that answer already written.
template <typename Answer, typename Value, bool Written>
constexpr bool answers_as_contracted = std::is_same_v<Value, Answer> || (Written && std::is_same_v<Value, JsonText>);

}  // namespace detail

// Decodes the command's arguments in their order, stopping at the first refusal.
template <typename Answer, typename... Args>
Result<std::tuple<detail::decoded_t<Args>...>> decode_all(const Invocation& call,
                                                          const contract::Command<Answer, Args...>& command) {
    std::tuple<detail::decoded_t<Args>...> values;
    std::optional<Error> refusal;
    auto decode_one = [&](auto& out, const auto& arg) {
        if (refusal) return;
        auto value = detail::decode_one(call, arg);
        if (value) out = std::move(*value);
        else refusal = std::move(value.error());
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (decode_one(std::get<I>(values), std::get<I>(command.args)), ...);
    }
    (std::index_sequence_for<Args...>{});
    if (refusal) return fail(std::move(*refusal));
    return values;
}

// A synchronous command of the `store` state: the service gets the data folder and the
// arguments in their order, on the calling (main) thread.
template <typename Answer, typename... Args, typename Service>
Result<std::string> store_call(const Invocation& call, const contract::Command<Answer, Args...>& command,
                               Service service) {
    auto store = BV_TRY(call.store());
    auto args = BV_TRY(decode_all(call, command));
    auto result = std::apply([&](auto&... a) { return service(store, a...); }, args);
    static_assert(detail::answers_as_contracted<Answer, typename decltype(result)::value_type, false>);
    return written(result);
}

// An asynchronous command of the `store` state whose work is one job on the blocking pool; the
// job owns a copy of the data folder path and the decoded arguments.
template <typename Answer, typename... Args, typename Service>
Result<BlockingJob> store_job(const Invocation& call, const contract::Command<Answer, Args...>& command,
                              Service service) {
    auto store = BV_TRY(call.store());
    auto args = BV_TRY(decode_all(call, command));
    using Value = typename decltype(std::apply([&](auto&... a) { return service(store, a...); }, args))::value_type;
    static_assert(detail::answers_as_contracted<Answer, Value, true>);
    return blocking_job([store = std::move(store), args = std::move(args), service]() mutable {
        return std::apply([&](auto&... a) { return service(store, a...); }, args);
    });
}

// The handler of one command name as the command table holds it (one of the two is set), or
// none for a name that is no command. For callers that decode a call without starting its task.
struct CommandHandlers {
    SyncHandler sync = nullptr;
    BlockingDecoder blocking = nullptr;
};
std::optional<CommandHandlers> find_command_handlers(std::string_view name);

// The tree catalog and the change log (tree_commands.cpp).
Result<std::string> create_tree(const Invocation& call);
Result<std::string> rename_tree(const Invocation& call);
Result<BlockingJob> list_trees(const Invocation& call);
Result<BlockingJob> delete_tree(const Invocation& call);
Result<BlockingJob> get_last_opened_tree(const Invocation& call);
Result<BlockingJob> set_last_opened_tree(const Invocation& call);
Result<BlockingJob> list_changes(const Invocation& call);
Result<std::string> undo_change(const Invocation& call);

// People, relationships, sources, attachments and the home person (record_commands.cpp).
Result<BlockingJob> list_people(const Invocation& call);
Result<BlockingJob> load_tree_core(const Invocation& call);
Result<BlockingJob> get_person(const Invocation& call);
Result<BlockingJob> save_person(const Invocation& call);
Result<std::string> preview_people_deletion(const Invocation& call);
Result<std::string> delete_people(const Invocation& call);
Result<BlockingJob> get_home_person(const Invocation& call);
Result<std::string> set_home_person(const Invocation& call);
Result<std::string> clear_home_person(const Invocation& call);
Result<BlockingJob> list_relationships(const Invocation& call);
Result<std::string> add_relationship(const Invocation& call);
Result<std::string> update_relationship(const Invocation& call);
Result<std::string> remove_relationship(const Invocation& call);
Result<BlockingJob> list_sources(const Invocation& call);
Result<std::string> add_source(const Invocation& call);
Result<BlockingJob> list_attachments(const Invocation& call);
Result<BlockingJob> list_portraits(const Invocation& call);
Result<BlockingJob> add_attachment(const Invocation& call);

// Data-quality review (review_commands.cpp).
Result<BlockingJob> list_issues(const Invocation& call);
Result<std::string> dismiss_issue(const Invocation& call);
Result<std::string> mark_issue_reviewed(const Invocation& call);
Result<std::string> mark_disconnected_group_intentional(const Invocation& call);
Result<std::string> reopen_disconnected_group(const Invocation& call);
Result<BlockingJob> list_intentional_disconnected_groups(const Invocation& call);
Result<std::string> approve_issue(const Invocation& call);
Result<BlockingJob> apply_issue_resolution(const Invocation& call);
Result<BlockingJob> resolve_birthplace_conflict(const Invocation& call);

// GEDCOM import and tree archives (import_commands.cpp).
Result<BlockingJob> preview_gedcom(const Invocation& call);
Result<BlockingJob> import_gedcom(const Invocation& call);
Result<BlockingJob> backup_tree(const Invocation& call);
Result<BlockingJob> restore_tree(const Invocation& call);

// Research sources (research_commands.cpp).
Result<std::string> source_registry(const Invocation& call);
Result<BlockingJob> research_search(const Invocation& call);
Result<std::string> promote_candidate(const Invocation& call);
Result<std::string> open_external(const Invocation& call);

// Places (place_commands.cpp).
Result<std::string> search_gazetteer(const Invocation& call);
Result<std::string> save_place_override(const Invocation& call);
Result<std::string> clear_place_override(const Invocation& call);
Result<std::string> save_place_resolution(const Invocation& call);
Result<std::string> revert_place_resolution(const Invocation& call);
Result<BlockingJob> list_place_review_items(const Invocation& call);
Result<BlockingJob> get_place_resolution_summary(const Invocation& call);
Result<BlockingJob> get_place_map(const Invocation& call);

// The local model server (ai_commands.cpp). The asynchronous ones hold a blocking thread, never
// the main thread, while the model answers.
Result<BlockingJob> ollama_status(const Invocation& call);
Result<BlockingJob> place_ai_status(const Invocation& call);
Result<std::string> set_place_ai_consent(const Invocation& call);
Result<BlockingJob> find_likely_places_with_ai(const Invocation& call);
Result<BlockingJob> explain_issue(const Invocation& call);
Result<BlockingJob> get_or_create_issue_suggestion(const Invocation& call);

// Usage analytics (analytics_commands.cpp).
Result<std::string> analytics_status(const Invocation& call);
Result<std::string> set_analytics_consent(const Invocation& call);
Result<std::string> track_analytics_event(const Invocation& call);

}  // namespace brevanty::commands
