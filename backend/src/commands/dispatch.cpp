/*
 * Routes a call by its command name to the handler that the sorted, compile-time command table
 * holds for it. The table is checked at compile time against the contract's command names, so the
 * page and the dispatcher cannot list different commands. invoke_handler looks the name up with a
 * binary search, wraps the state and call in an Invocation, and then does one of two things. For a
 * synchronous handler it answers on the spot; otherwise it hands the invocation to
 * start_blocking_task. dispatch_call adds the rejection of unknown names, so every call it takes
 * is answered.
 */
#include "commands/dispatch.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "commands/handlers.h"

namespace brevanty::commands {
namespace {

// One entry per command name: a synchronous handler, or the decoder of an asynchronous command
// with a blocking job; exactly one of the two.
struct CommandEntry {
    // Compared byte by byte, both for sorting and for lookup; it points at a string literal, so
    // entries need no storage of their own.
    std::string_view name;
    SyncHandler sync = nullptr;
    BlockingDecoder blocking = nullptr;
};

// Sorted by name, byte order, for the binary search below.
constexpr std::array kCommands = {
    CommandEntry{"add_attachment", nullptr, add_attachment},
    CommandEntry{"add_relationship", add_relationship, nullptr},
    CommandEntry{"add_source", add_source, nullptr},
    CommandEntry{"analytics_status", analytics_status, nullptr},
    CommandEntry{"apply_issue_resolution", nullptr, apply_issue_resolution},
    CommandEntry{"approve_issue", approve_issue, nullptr},
    CommandEntry{"backup_tree", nullptr, backup_tree},
    CommandEntry{"clear_home_person", clear_home_person, nullptr},
    CommandEntry{"clear_place_override", clear_place_override, nullptr},
    CommandEntry{"create_tree", create_tree, nullptr},
    CommandEntry{"delete_people", delete_people, nullptr},
    CommandEntry{"delete_tree", nullptr, delete_tree},
    CommandEntry{"dismiss_issue", dismiss_issue, nullptr},
    CommandEntry{"explain_issue", nullptr, explain_issue},
    CommandEntry{"find_likely_places_with_ai", nullptr, find_likely_places_with_ai},
    CommandEntry{"get_home_person", nullptr, get_home_person},
    CommandEntry{"get_last_opened_tree", nullptr, get_last_opened_tree},
    CommandEntry{"get_or_create_issue_suggestion", nullptr, get_or_create_issue_suggestion},
    CommandEntry{"get_person", nullptr, get_person},
    CommandEntry{"get_place_map", nullptr, get_place_map},
    CommandEntry{"get_place_resolution_summary", nullptr, get_place_resolution_summary},
    CommandEntry{"import_gedcom", nullptr, import_gedcom},
    CommandEntry{"list_attachments", nullptr, list_attachments},
    CommandEntry{"list_changes", nullptr, list_changes},
    CommandEntry{"list_intentional_disconnected_groups", nullptr, list_intentional_disconnected_groups},
    CommandEntry{"list_issues", nullptr, list_issues},
    CommandEntry{"list_people", nullptr, list_people},
    CommandEntry{"list_place_review_items", nullptr, list_place_review_items},
    CommandEntry{"list_portraits", nullptr, list_portraits},
    CommandEntry{"list_relationships", nullptr, list_relationships},
    CommandEntry{"list_sources", nullptr, list_sources},
    CommandEntry{"list_trees", nullptr, list_trees},
    CommandEntry{"load_tree_core", nullptr, load_tree_core},
    CommandEntry{"mark_disconnected_group_intentional", mark_disconnected_group_intentional, nullptr},
    CommandEntry{"mark_issue_reviewed", mark_issue_reviewed, nullptr},
    CommandEntry{"ollama_status", nullptr, ollama_status},
    CommandEntry{"open_external", open_external, nullptr},
    CommandEntry{"place_ai_status", nullptr, place_ai_status},
    CommandEntry{"preview_gedcom", nullptr, preview_gedcom},
    CommandEntry{"preview_people_deletion", preview_people_deletion, nullptr},
    CommandEntry{"promote_candidate", promote_candidate, nullptr},
    CommandEntry{"remove_relationship", remove_relationship, nullptr},
    CommandEntry{"rename_tree", rename_tree, nullptr},
    CommandEntry{"reopen_disconnected_group", reopen_disconnected_group, nullptr},
    CommandEntry{"research_search", nullptr, research_search},
    CommandEntry{"resolve_birthplace_conflict", nullptr, resolve_birthplace_conflict},
    CommandEntry{"restore_tree", nullptr, restore_tree},
    CommandEntry{"revert_place_resolution", revert_place_resolution, nullptr},
    CommandEntry{"save_person", nullptr, save_person},
    CommandEntry{"save_place_override", save_place_override, nullptr},
    CommandEntry{"save_place_resolution", save_place_resolution, nullptr},
    CommandEntry{"search_gazetteer", search_gazetteer, nullptr},
    CommandEntry{"set_analytics_consent", set_analytics_consent, nullptr},
    CommandEntry{"set_home_person", set_home_person, nullptr},
    CommandEntry{"set_last_opened_tree", nullptr, set_last_opened_tree},
    CommandEntry{"set_place_ai_consent", set_place_ai_consent, nullptr},
    CommandEntry{"source_registry", source_registry, nullptr},
    CommandEntry{"track_analytics_event", track_analytics_event, nullptr},
    CommandEntry{"undo_change", undo_change, nullptr},
    CommandEntry{"update_relationship", update_relationship, nullptr},
};

// lower_bound in find_command only works on a sorted range; an entry out of order would make some
// names unreachable.
static_assert(std::ranges::is_sorted(kCommands, {}, &CommandEntry::name));
// Forbids two equal adjacent names, which in a sorted array means no duplicates at all, so a
// lookup can match only one entry.
static_assert(std::ranges::adjacent_find(kCommands, {}, &CommandEntry::name) == kCommands.end());
// The page's types come from the contract: the table serves exactly its commands.
static_assert(std::ranges::equal(kCommands, contract::names, {}, &CommandEntry::name));
// The != of the two null tests is an exclusive or: an entry with both pointers set, or with
// neither, fails to compile.
static_assert(std::ranges::all_of(kCommands, [](const CommandEntry& entry) {
    return (entry.sync == nullptr) != (entry.blocking == nullptr);
}));

// Exact, byte-for-byte matching; nothing is allocated for a name that matches none.
const CommandEntry* find_command(std::string_view name) {
    // lower_bound yields the first entry whose name is not less than the query. For "list_tree" it
    // lands on "list_trees", whose name differs, so the lookup answers nullptr instead of a near
    // match.
    auto it = std::ranges::lower_bound(kCommands, name, {}, &CommandEntry::name);
    if (it == kCommands.end() || it->name != name) return nullptr;
    return &*it;
}

}  // namespace

// Copies both pointers out of the table entry; callers get one set and one null, or nullopt for an
// unknown name.
std::optional<CommandHandlers> find_command_handlers(std::string_view name) {
    const CommandEntry* entry = find_command(name);
    if (entry == nullptr) return std::nullopt;
    return CommandHandlers{entry->sync, entry->blocking};
}

// For example, the name "foo" gives "Command foo not found".
std::string command_not_found(std::string_view name) {
    return fmt::format("Command {} not found", name);
}

// Parameters are taken by value and moved on, so the caller's call is consumed even when false is
// returned.
bool invoke_handler(std::shared_ptr<const AppState> state, Call call) {
    auto handlers = find_command_handlers(call.command);
    if (!handlers) return false;
    // The Invocation is built only after the lookup succeeds; an unknown name returns false before
    // the call's responder is touched.
    Invocation invocation(std::move(state), std::move(call));
    if (handlers->sync != nullptr) {
        auto outcome = handlers->sync(invocation);
        // answer is rvalue-qualified and moves the responder out, so this invocation can answer
        // only once.
        std::move(invocation).answer(std::move(outcome));
    } else {
        // The invocation moves into the task together with the decoder; the answer comes from
        // there, not from this thread.
        start_blocking_task(std::move(invocation), handlers->blocking);
    }
    return true;
}

// invoke_handler moves the call away, so the responder and the name are copied first for the
// rejection below.
void dispatch_call(std::shared_ptr<const AppState> state, Call call) {
    auto responder = call.responder;
    std::string name = call.command;
    // The responder copy keeps the answer channel alive after the call itself has been moved into
    // invoke_handler.
    if (!invoke_handler(std::move(state), std::move(call))) responder->reject(command_not_found(name));
}

}  // namespace brevanty::commands
