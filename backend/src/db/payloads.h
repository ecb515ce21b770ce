// The texts stored with the approved review changes so that they can be undone, and the other
// records of the review that are stored or sent as JSON: a merge's undo data and its snapshot,
// the before and after states of a birthplace review, the alternatives list of a classification,
// the merge plan and the proposed resolution of an issue.
//
// Where each text lives (`changes` columns unless said otherwise):
//
//     approved fact removal   inverse: the Fact            forward: the fact's id, bare text
//     approved fact edit      inverse: the Fact before     forward: the Fact after
//     approved merge          inverse: MergeUndo           forward: MergePlanInput as applied
//     birthplace review       inverse: state before        forward: state after
//     birthplace_resolutions.alternatives_json: the alternatives list
//     issue_suggestions.suggestion_json: a ResolutionInput as the suggestion's `proposal`
//
// The undo records use lower snake case keys; the records held inside them keep their own lower
// camel case keys. Every writer is the record library's one compact writer and never fails; the
// readers accept the object and the array form and check form only, never values.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"
#include "db/records.h"

namespace brevanty {

// The `kind` words that tell the undo records apart. A record with another word reads, but is
// not taken as that change's undo data.
inline constexpr std::string_view merge_undo_kind = "merge_people";
inline constexpr std::string_view birthplace_state_kind = "birthplace_resolution";

// One person's `birthplace_resolutions` row without its person and review time.
struct StoredBirthplaceResolution {
    std::string fingerprint;
    std::string preferred_fact_id;
    // The alternatives list as one text, stored as a JSON string, compared and written back as is.
    std::string alternatives_json;
    bool operator==(const StoredBirthplaceResolution&) const = default;
};

// The birthplace state of one person before or after a birthplace review.
struct BirthplaceResolutionSnapshot {
    std::string kind{birthplace_state_kind};
    std::string person_id;
    std::optional<std::string> preferred_birth_fact_id;
    std::optional<StoredBirthplaceResolution> resolution;
    bool operator==(const BirthplaceResolutionSnapshot&) const = default;
};

// A whole `birthplace_resolutions` row, kept in a merge snapshot.
struct SnapshotBirthplaceResolution {
    std::string person_id;
    std::string fingerprint;
    std::string preferred_fact_id;
    std::string alternatives_json;
    std::string reviewed_at;
    bool operator==(const SnapshotBirthplaceResolution&) const = default;
};

// A whole `place_resolutions` row (the place decision of one fact), kept in a merge snapshot.
struct SnapshotPlaceResolution {
    std::string fact_id;
    std::string status;
    std::optional<std::string> gazetteer_id;
    PlaceAddress address;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::string source;
    std::string confidence;
    std::string rationale;
    std::string context_key;
    std::string created_at;
    bool operator==(const SnapshotPlaceResolution&) const = default;
};

// The two people of a merge, their relationships and attachments, as they were before it.
// The last three members came later: a snapshot written without them reads with them empty,
// and its undo then leaves those rows and the home person as the merge left them.
struct MergeSnapshot {
    Person survivor;
    Person duplicate;
    // Every relationship touching either person, each once, in the tree's relationship order.
    std::vector<Relationship> relationships;
    // The survivor's attachments, then the duplicate's.
    std::vector<Attachment> attachments;
    // Both people's classifications, survivor first.
    std::vector<SnapshotBirthplaceResolution> birthplace_resolutions;
    // The place decisions of both people's facts, the survivor's first.
    std::vector<SnapshotPlaceResolution> place_resolutions;
    // The `home_person_id` text of the tree ("" for none); none when not recorded.
    std::optional<std::string> home_person_id;
    bool operator==(const MergeSnapshot&) const = default;
};

// A merge's undo data: the revision right after the merge and the snapshot from before it.
struct MergeUndo {
    std::string kind{merge_undo_kind};
    int64_t after_revision = 0;
    MergeSnapshot snapshot;
    bool operator==(const MergeUndo&) const = default;
};

// How another recorded birthplace relates to the preferred one.
inline constexpr std::array<std::string_view, 4> birthplace_relations = {
    "same_historical_place", "alternative_within_preferred", "preferred_within_alternative", "unresolved_conflict"};
inline constexpr json::Words birthplace_relation_words{"", birthplace_relations};

// One other birth fact of a classification and its relation to the preferred one.
struct BirthplaceAlternativeInput {
    std::string fact_id;
    std::string relation;
    bool operator==(const BirthplaceAlternativeInput&) const = default;
};

// A birthplace classification as the front end sends it; never stored.
struct BirthplaceResolutionInput {
    std::string preferred_fact_id;
    std::vector<BirthplaceAlternativeInput> alternatives;
    bool operator==(const BirthplaceResolutionInput&) const = default;
};

// Which person's value a merge keeps for one compared section.
inline constexpr std::array<std::string_view, 3> merge_decisions = {"left", "right", "both"};
inline constexpr json::Words merge_decision_words{"MergeDecision", merge_decisions};

// The user's merge plan. `decisions` maps a comparison key of the front end to "left", "right"
// or "both"; a name given twice keeps its later value.
struct MergePlanInput {
    std::string primary_name;
    std::optional<std::string> preferred_birth_fact_id;
    std::map<std::string, std::string> decisions;
    bool operator==(const MergePlanInput&) const = default;
};

// The changes an issue's resolution can make.
inline constexpr std::string_view remove_fact_operation = "remove_fact";
inline constexpr std::string_view update_fact_operation = "update_fact";
inline constexpr std::string_view merge_people_operation = "merge_people";
inline constexpr std::array<std::string_view, 3> resolution_operations = {remove_fact_operation, update_fact_operation,
                                                                          merge_people_operation};
inline constexpr json::Words resolution_operation_words{"", resolution_operations};

// The change approved for an issue, or proposed for it by the local model. The members an
// operation does not use are none; a stored proposal never carries a merge plan.
struct ResolutionInput {
    std::string operation;  // one of resolution_operations
    std::optional<std::string> fact_id;
    std::optional<std::string> date_text;
    std::optional<std::string> place;
    std::optional<std::string> detail;
    std::optional<std::string> survivor_id;
    std::optional<std::string> duplicate_id;
    std::optional<MergePlanInput> merge_plan;
    bool operator==(const ResolutionInput&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Whole stored texts

std::string write_merge_undo_json(const MergeUndo& undo);
std::string write_birthplace_state_json(const BirthplaceResolutionSnapshot& state);
// The Fact writer of the person records; undo also compares facts through it.
std::string write_stored_fact_json(const Fact& fact);
std::string write_merge_plan_json(const MergePlanInput& plan);
// "[]" for an empty classification.
std::string write_birthplace_alternatives_json(const std::vector<BirthplaceAlternativeInput>& alternatives);
// The `proposal` of a cached suggestion; the enclosing suggestion writes null when it has none.
std::string write_proposal_json(const ResolutionInput& proposal);

// Each reads one whole stored text (only white space may follow) or fails with the JSON
// reader's message.
Result<MergeUndo> read_merge_undo_json(std::string_view text);
Result<BirthplaceResolutionSnapshot> read_birthplace_state_json(std::string_view text);
Result<Fact> read_stored_fact_json(std::string_view text);

// Reads a `mergePlan` value: null gives no plan, any other value is read as a MergePlanInput.
// The ResolutionInput reader reads its member the same way.
Result<std::optional<MergePlanInput>> read_optional_merge_plan_json(std::string_view text);

}  // namespace brevanty

namespace brevanty::json {

// `decisions`: a JSON object of texts. Repeated names are not refused, even in stored texts:
// the later value wins.
template <>
struct Codec<std::map<std::string, std::string>> {
    static void write(Writer& w, const std::map<std::string, std::string>& members) {
        w.begin_object();
        for (const auto& [name, value] : members) {
            w.key(name);
            w.string(value);
        }
        w.end_object();
    }
    static std::optional<ReadResult> read(const Value& v, std::map<std::string, std::string>& out,
                                          const ReadContext& ctx) {
        if (!v.is_object()) return invalid_type(v, "a map");
        std::map<std::string, std::string> members;
        for (const auto& [name, value] : v.object)
            if (auto error = Codec<std::string>::read(value, members[name], ctx)) return error;
        out = std::move(members);
        return std::nullopt;
    }
};

template <>
struct Record<StoredBirthplaceResolution> {
    static constexpr std::string_view name = "StoredBirthplaceResolution";
    static constexpr auto fields = std::tuple{
        field("fingerprint", &StoredBirthplaceResolution::fingerprint),
        field("preferred_fact_id", &StoredBirthplaceResolution::preferred_fact_id),
        field("alternatives_json", &StoredBirthplaceResolution::alternatives_json),
    };
};

template <>
struct Record<BirthplaceResolutionSnapshot> {
    static constexpr std::string_view name = "BirthplaceResolutionSnapshot";
    static constexpr auto fields = std::tuple{
        field("kind", &BirthplaceResolutionSnapshot::kind),
        field("person_id", &BirthplaceResolutionSnapshot::person_id),
        field("preferred_birth_fact_id", &BirthplaceResolutionSnapshot::preferred_birth_fact_id),
        field("resolution", &BirthplaceResolutionSnapshot::resolution),
    };
};

template <>
struct Record<SnapshotBirthplaceResolution> {
    static constexpr std::string_view name = "SnapshotBirthplaceResolution";
    static constexpr auto fields = std::tuple{
        field("person_id", &SnapshotBirthplaceResolution::person_id),
        field("fingerprint", &SnapshotBirthplaceResolution::fingerprint),
        field("preferred_fact_id", &SnapshotBirthplaceResolution::preferred_fact_id),
        field("alternatives_json", &SnapshotBirthplaceResolution::alternatives_json),
        field("reviewed_at", &SnapshotBirthplaceResolution::reviewed_at),
    };
};

template <>
struct Record<SnapshotPlaceResolution> {
    static constexpr std::string_view name = "SnapshotPlaceResolution";
    static constexpr auto fields = std::tuple_cat(
        std::tuple{
            field("fact_id", &SnapshotPlaceResolution::fact_id),
            field("status", &SnapshotPlaceResolution::status),
            field("gazetteer_id", &SnapshotPlaceResolution::gazetteer_id),
        },
        flat<KeyCase::Snake>(&SnapshotPlaceResolution::address),
        std::tuple{
            field("latitude", &SnapshotPlaceResolution::latitude),
            field("longitude", &SnapshotPlaceResolution::longitude),
            field("source", &SnapshotPlaceResolution::source),
            field("confidence", &SnapshotPlaceResolution::confidence),
            field("rationale", &SnapshotPlaceResolution::rationale),
            field("context_key", &SnapshotPlaceResolution::context_key),
            field("created_at", &SnapshotPlaceResolution::created_at),
        });
};

template <>
struct Record<MergeSnapshot> {
    static constexpr std::string_view name = "MergeSnapshot";
    static constexpr std::size_t array_length = 4;  // the form older snapshots were written in
    static constexpr auto fields = std::tuple{
        field("survivor", &MergeSnapshot::survivor),
        field("duplicate", &MergeSnapshot::duplicate),
        field("relationships", &MergeSnapshot::relationships),
        field("attachments", &MergeSnapshot::attachments),
        // Later members: older snapshots, objects and four-element arrays alike, lack them.
        field("birthplace_resolutions", &MergeSnapshot::birthplace_resolutions, FieldRule::Default),
        field("place_resolutions", &MergeSnapshot::place_resolutions, FieldRule::Default),
        field("home_person_id", &MergeSnapshot::home_person_id, FieldRule::Default),
    };
};

template <>
struct Record<MergeUndo> {
    static constexpr std::string_view name = "MergeUndo";
    static constexpr auto fields = std::tuple{
        field("kind", &MergeUndo::kind),
        field("after_revision", &MergeUndo::after_revision),
        field("snapshot", &MergeUndo::snapshot),
    };
};

template <>
struct Record<BirthplaceAlternativeInput> {
    static constexpr std::string_view name = "BirthplaceAlternativeInput";
    static constexpr auto fields = std::tuple{
        field("factId", &BirthplaceAlternativeInput::fact_id),
        field("relation", &BirthplaceAlternativeInput::relation, birthplace_relation_words),
    };
};

template <>
struct Record<BirthplaceResolutionInput> {
    static constexpr std::string_view name = "BirthplaceResolutionInput";
    static constexpr auto fields = std::tuple{
        field("preferredFactId", &BirthplaceResolutionInput::preferred_fact_id),
        field("alternatives", &BirthplaceResolutionInput::alternatives),
    };
};

template <>
struct Record<MergePlanInput> {
    static constexpr std::string_view name = "MergePlanInput";
    static constexpr auto fields = std::tuple{
        field("primaryName", &MergePlanInput::primary_name),
        field("preferredBirthFactId", &MergePlanInput::preferred_birth_fact_id),
        field("decisions", &MergePlanInput::decisions, merge_decision_words),
    };
};

template <>
struct Record<ResolutionInput> {
    static constexpr std::string_view name = "ResolutionInput";
    static constexpr auto fields = std::tuple{
        field("operation", &ResolutionInput::operation, resolution_operation_words),
        field("factId", &ResolutionInput::fact_id),
        field("dateText", &ResolutionInput::date_text),
        field("place", &ResolutionInput::place),
        field("detail", &ResolutionInput::detail),
        field("survivorId", &ResolutionInput::survivor_id),
        field("duplicateId", &ResolutionInput::duplicate_id),
        field("mergePlan", &ResolutionInput::merge_plan),
    };
};

}  // namespace brevanty::json
