// The commands as the page sees them: each command's name, its arguments (key and type, in the
// order they are decoded) and the type of its answer. The handlers decode their arguments through
// these entries and the dispatcher's table must list the same names, while the page's TypeScript
// types are generated from them (backend/tools/wire_types): a key is written once, here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ai/records.h"
#include "analytics/analytics.h"
#include "core/json.h"
#include "db/payloads.h"
#include "db/people.h"
#include "db/records.h"
#include "gedcom/gedcom.h"
#include "gedcom/import.h"
#include "issues/issues.h"
#include "places/gazetteer.h"
#include "places/place_candidates.h"
#include "places/place_decisions.h"
#include "places/place_map.h"
#include "places/place_review.h"
#include "research/records.h"

namespace brevanty::commands::contract {

// One argument: its key and the type its value is read as. A text argument may name its words.
template <typename T>
struct Arg {
    using type = T;
    // The JSON key of the call's argument object; one spelling serves the handlers, the page types
    // and the dispatcher.
    std::string_view key;
    // Null for an argument without named words; otherwise it points at a Words object that must
    // outlive this Arg.
    const json::Words* words = nullptr;
};

// The type is never deduced from a key, so each argument names its value type explicitly, as in
// arg<Text>("name").
template <typename T>
constexpr Arg<T> arg(std::string_view key) {
    return Arg<T>{key};
}

// Keeps only the address of words, so it must be given an object with static storage, such as
// relationship_kind_words.
template <typename T>
constexpr Arg<T> arg(std::string_view key, const json::Words& words) {
    return Arg<T>{key, &words};
}

// A progress channel argument whose messages are M records.
template <typename M>
struct Channel {};

// `Answer` is void for a command that answers null.
template <typename Answer, typename... Args>
struct Command {
    using answer_type = Answer;
    // The exact name that the dispatcher's table holds for this command; contract::names collects
    // these in the order of all.
    std::string_view name;
    // One Arg per value, in the order decode_all reads them; the first argument that fails stops
    // the decoding of the rest.
    std::tuple<Arg<Args>...> args;

    // Reads the I-th key at compile time; add_relationship.key<3>() is "kind", since treeId,
    // fromId and toId come first.
    template <std::size_t I>
    constexpr std::string_view key() const {
        return std::get<I>(args).key;
    }
};

// Args are deduced from the Arg parameters, so only Answer is written out:
// command<void>("delete_tree", tree_id) yields Command<void, Text>.
template <typename Answer, typename... Args>
constexpr Command<Answer, Args...> command(std::string_view name, Arg<Args>... args) {
    // The tuple keeps the arguments in the order they were passed, which becomes their decoding
    // order.
    return Command<Answer, Args...>{name, {args...}};
}

using Text = std::string;
using OptionalText = std::optional<std::string>;
using Texts = std::vector<std::string>;

// These shared arguments are reused by several commands, so a key such as "treeId" is spelled once
// for all of them.
inline constexpr auto tree_id = arg<Text>("treeId");
inline constexpr auto person_id = arg<Text>("personId");
inline constexpr auto person_ids = arg<Texts>("personIds");
inline constexpr auto member_ids = arg<Texts>("memberIds");
// The key is "key", not "issueKey"; the page sends whatever is written here.
inline constexpr auto issue_key = arg<Text>("key");
inline constexpr auto fingerprint = arg<Text>("fingerprint");
// Read as int64_t; each issue resolution command takes it right after the issue key.
inline constexpr auto expected_revision = arg<int64_t>("expectedRevision");
inline constexpr auto model = arg<Text>("model");
inline constexpr auto path = arg<Text>("path");
inline constexpr auto raw_place = arg<Text>("rawPlace");
// Read as bool and shared by set_analytics_consent and set_place_ai_consent.
inline constexpr auto consented = arg<bool>("consented");
inline constexpr auto from_id = arg<Text>("fromId");
inline constexpr auto to_id = arg<Text>("toId");
// The only argument with named words; add_relationship and update_relationship both read it as
// "kind".
inline constexpr auto relationship_kind = arg<Text>("kind", relationship_kind_words);
// Read as OptionalText, unlike the required text arguments around it.
inline constexpr auto source_id = arg<OptionalText>("sourceId");

// Sorted by name, byte order, as the dispatcher's table.
inline constexpr auto add_attachment = command<Attachment>("add_attachment", tree_id, person_id, path);
// Five arguments, read in this order: tree, both ends, kind and optional source.
inline constexpr auto add_relationship =
    command<Relationship>("add_relationship", tree_id, from_id, to_id, relationship_kind, source_id);
inline constexpr auto add_source = command<Source>("add_source", tree_id, arg<Text>("title"), arg<Text>("url"),
                                                   arg<Text>("citation"), arg<Text>("notes"));
// No arguments: the command's tuple is empty, and decode_all has nothing to read.
inline constexpr auto analytics_status = command<analytics::AnalyticsStatus>("analytics_status");
inline constexpr auto apply_issue_resolution = command<std::string>(
    "apply_issue_resolution", tree_id, issue_key, expected_revision, arg<ResolutionInput>("resolution"));
inline constexpr auto approve_issue = command<std::string>("approve_issue", tree_id, issue_key, expected_revision);
// Answer type void: the command answers null, as with every command<void> below.
inline constexpr auto backup_tree = command<void>("backup_tree", tree_id, path);
inline constexpr auto clear_home_person = command<void>("clear_home_person", tree_id);
inline constexpr auto clear_place_override = command<void>("clear_place_override", tree_id, raw_place);
inline constexpr auto create_tree = command<TreeSummary>("create_tree", arg<Text>("name"));
inline constexpr auto delete_people = command<void>("delete_people", tree_id, person_ids);
inline constexpr auto delete_tree = command<void>("delete_tree", tree_id);
inline constexpr auto dismiss_issue = command<void>("dismiss_issue", tree_id, issue_key, fingerprint);
inline constexpr auto explain_issue = command<ai::IssueExplanation>("explain_issue", tree_id, issue_key, model);
// Takes no tree id, only one request object under the key "request".
inline constexpr auto find_likely_places_with_ai =
    command<std::vector<PlaceCandidate>>("find_likely_places_with_ai", arg<ai::PlaceAiRequest>("request"));
// Answers OptionalText, so the page can receive no home person as well as an id.
inline constexpr auto get_home_person = command<OptionalText>("get_home_person", tree_id);
inline constexpr auto get_last_opened_tree = command<OptionalText>("get_last_opened_tree");
inline constexpr auto get_or_create_issue_suggestion =
    command<ai::IssueSuggestion>("get_or_create_issue_suggestion", tree_id, issue_key, model);
inline constexpr auto get_person = command<Person>("get_person", tree_id, person_id);
inline constexpr auto get_place_map = command<PlaceMap>("get_place_map", tree_id, arg<PlaceMapFilter>("filter"));
inline constexpr auto get_place_resolution_summary =
    command<PlaceResolutionSummary>("get_place_resolution_summary", tree_id);
// The channel argument decodes to a ProgressChannel, not to a value (see Decoded in handlers.h),
// and its messages are ImportProgress records.
inline constexpr auto import_gedcom =
    command<std::string>("import_gedcom", path, arg<Text>("name"), arg<Channel<ImportProgress>>("onProgress"));
inline constexpr auto list_attachments = command<std::vector<Attachment>>("list_attachments", tree_id, person_id);
inline constexpr auto list_changes = command<std::vector<ChangeEntry>>("list_changes", tree_id);
inline constexpr auto list_intentional_disconnected_groups =
    command<Texts>("list_intentional_disconnected_groups", tree_id);
inline constexpr auto list_issues = command<std::vector<issues::Issue>>("list_issues", tree_id);
// "search" is optional text.
inline constexpr auto list_people = command<std::vector<Person>>("list_people", tree_id, arg<OptionalText>("search"));
inline constexpr auto list_place_review_items =
    command<std::vector<PlaceReviewItem>>("list_place_review_items", tree_id, arg<PlaceReviewFilter>("filter"));
inline constexpr auto list_portraits = command<std::vector<Portrait>>("list_portraits", tree_id, person_ids);
inline constexpr auto list_relationships = command<std::vector<Relationship>>("list_relationships", tree_id);
inline constexpr auto list_sources = command<std::vector<Source>>("list_sources", tree_id);
inline constexpr auto list_trees = command<std::vector<TreeSummary>>("list_trees");
inline constexpr auto load_tree_core = command<TreeCore>("load_tree_core", tree_id);
inline constexpr auto mark_disconnected_group_intentional =
    command<void>("mark_disconnected_group_intentional", tree_id, member_ids);
inline constexpr auto mark_issue_reviewed = command<void>("mark_issue_reviewed", tree_id, issue_key, fingerprint);
inline constexpr auto ollama_status = command<ai::OllamaStatus>("ollama_status");
inline constexpr auto open_external = command<void>("open_external", arg<Text>("url"));
inline constexpr auto place_ai_status = command<ai::PlaceAiStatus>("place_ai_status");
inline constexpr auto preview_gedcom = command<GedcomPreview>("preview_gedcom", path);
inline constexpr auto preview_people_deletion =
    command<std::vector<PersonDeletionPreview>>("preview_people_deletion", tree_id, person_ids);
// The research result arrives whole, as a research::ResultItem under "result".
inline constexpr auto promote_candidate =
    command<std::string>("promote_candidate", tree_id, arg<research::ResultItem>("result"));
inline constexpr auto remove_relationship = command<void>("remove_relationship", tree_id, arg<Text>("relationshipId"));
inline constexpr auto rename_tree = command<void>("rename_tree", tree_id, arg<Text>("name"));
inline constexpr auto reopen_disconnected_group = command<void>("reopen_disconnected_group", tree_id, member_ids);
inline constexpr auto research_search =
    command<research::ResearchResponse>("research_search", tree_id, arg<research::Query>("query"));
inline constexpr auto resolve_birthplace_conflict = command<std::string>(
    "resolve_birthplace_conflict", tree_id, issue_key, expected_revision, arg<BirthplaceResolutionInput>("resolution"));
inline constexpr auto restore_tree = command<std::string>("restore_tree", path);
inline constexpr auto revert_place_resolution = command<void>("revert_place_resolution", tree_id, arg<Text>("factId"));
inline constexpr auto save_person = command<Person>("save_person", tree_id, arg<PersonInput>("input"));
inline constexpr auto save_place_override =
    command<void>("save_place_override", tree_id, raw_place, arg<Text>("gazetteerId"));
inline constexpr auto save_place_resolution =
    command<void>("save_place_resolution", tree_id, arg<PlaceResolutionInput>("input"));
inline constexpr auto search_gazetteer = command<std::vector<GazetteerHit>>("search_gazetteer", arg<Text>("query"));
inline constexpr auto set_analytics_consent = command<analytics::AnalyticsStatus>("set_analytics_consent", consented);
inline constexpr auto set_home_person = command<void>("set_home_person", tree_id, person_id);
inline constexpr auto set_last_opened_tree = command<void>("set_last_opened_tree", tree_id);
inline constexpr auto set_place_ai_consent = command<void>("set_place_ai_consent", consented);
inline constexpr auto source_registry = command<std::vector<research::ResearchSource>>("source_registry");
inline constexpr auto track_analytics_event =
    command<void>("track_analytics_event", arg<analytics::AnalyticsEvent>("event"));
inline constexpr auto undo_change = command<void>("undo_change", tree_id, arg<Text>("changeId"));
// Same arguments as add_relationship with "relationshipId" inserted second, so the relationship
// keys keep one spelling.
inline constexpr auto update_relationship = command<Relationship>(
    "update_relationship", tree_id, arg<Text>("relationshipId"), from_id, to_id, relationship_kind, source_id);

// The tuple order must equal kCommands entry for entry, because dispatch.cpp compares
// contract::names with the table in order.
inline constexpr auto all = std::tuple{
    add_attachment,
    add_relationship,
    add_source,
    analytics_status,
    apply_issue_resolution,
    approve_issue,
    backup_tree,
    clear_home_person,
    clear_place_override,
    create_tree,
    delete_people,
    delete_tree,
    dismiss_issue,
    explain_issue,
    find_likely_places_with_ai,
    get_home_person,
    get_last_opened_tree,
    get_or_create_issue_suggestion,
    get_person,
    get_place_map,
    get_place_resolution_summary,
    import_gedcom,
    list_attachments,
    list_changes,
    list_intentional_disconnected_groups,
    list_issues,
    list_people,
    list_place_review_items,
    list_portraits,
    list_relationships,
    list_sources,
    list_trees,
    load_tree_core,
    mark_disconnected_group_intentional,
    mark_issue_reviewed,
    ollama_status,
    open_external,
    place_ai_status,
    preview_gedcom,
    preview_people_deletion,
    promote_candidate,
    remove_relationship,
    rename_tree,
    reopen_disconnected_group,
    research_search,
    resolve_birthplace_conflict,
    restore_tree,
    revert_place_resolution,
    save_person,
    save_place_override,
    save_place_resolution,
    search_gazetteer,
    set_analytics_consent,
    set_home_person,
    set_last_opened_tree,
    set_place_ai_consent,
    source_registry,
    track_analytics_event,
    undo_change,
    update_relationship,
};

// The names of all, in its order.
inline constexpr auto names = std::apply([](const auto&... c) { return std::array{c.name...}; }, all);

}  // namespace brevanty::commands::contract
