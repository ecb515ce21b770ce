// The shared records of the tree database and their JSON forms.
//
// Each record has one descriptor below, which drives its one writer (compact, members in
// declaration order, every member written; an absent optional is null, only a ChangeSubject's
// `role` is left out instead) and both reader forms (object and array of all members):
//
//     std::string text = json::to_json(person);            // command results and stored texts
//     auto fact = json::read_stored<Fact>(inverse_json);    // a whole stored text
//     auto people = json::read_value<Person>(value, json::Mode::Stored);  // a member of a larger text
//
// Readers check form only; judging values belongs to the operations that use the records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace brevanty {

inline constexpr std::array<std::string_view, 3> living_statuses{"living", "deceased", "unknown"};
inline constexpr json::Words living_status_words{"LivingStatus", living_statuses};

namespace db {
// The stored kind words of relationships, compared byte for byte (no trimming, case counts).
namespace relationship_kind {
inline constexpr std::string_view spouse = "spouse";
inline constexpr std::string_view partner = "partner";
inline constexpr std::string_view biological_parent = "biological_parent";
inline constexpr std::string_view adoptive_parent = "adoptive_parent";
inline constexpr std::string_view step_parent = "step_parent";
inline constexpr std::string_view unknown_parent = "unknown_parent";
inline constexpr std::array<std::string_view, 6> all{spouse,          partner,     biological_parent,
                                                     adoptive_parent, step_parent, unknown_parent};
}  // namespace relationship_kind
}  // namespace db

inline constexpr json::Words relationship_kind_words{"RelationshipKind", db::relationship_kind::all};

struct Fact {
    std::string id;
    std::string person_id;
    std::string kind;
    std::string date_text;
    std::string place;
    std::string detail;
    std::string provenance;
    std::optional<std::string> source_id;
    bool operator==(const Fact&) const = default;
};

struct ChangeSubject {
    std::string kind;
    std::optional<std::string> id;
    std::string label;
    std::optional<std::string> role;
    bool operator==(const ChangeSubject&) const = default;
};

// One person with name variants and facts. `version` comes before `preferred_birth_fact_id` in
// every form, unlike the column order of the people table.
struct Person {
    std::string id;
    std::string name;
    std::vector<std::string> variants;
    std::string notes;
    std::string living_status;
    std::string sex;
    int64_t version = 1;
    std::optional<std::string> preferred_birth_fact_id;
    std::vector<Fact> facts;
    bool operator==(const Person&) const = default;
};

// A directed link: for the parent kinds `from_id` is the parent and `to_id` the child.
struct Relationship {
    std::string id;
    std::string from_id;
    std::string to_id;
    std::string kind;
    std::string provenance;
    std::optional<std::string> source_id;
    bool operator==(const Relationship&) const = default;
};

struct Source {
    std::string id;
    std::string title;
    std::string url;
    std::string citation;
    std::string notes;
    bool operator==(const Source&) const = default;
};

// A file of a person kept in the tree's media folder; `relative_path` is relative to the tree
// folder ("media/<id>"). Older trees carry empty `content_type` and `created_at`.
struct Attachment {
    std::string id;
    std::string person_id;
    std::string name;
    std::string relative_path;
    std::string content_type;
    std::string created_at;
    bool operator==(const Attachment&) const = default;
};

// One tree of the catalog. A tree that cannot be opened (its database damaged, missing or not a
// tree's) is still listed, with no people and the text that opening it gives; the member is left
// out for every tree that opens.
struct TreeSummary {
    std::string id;
    std::string name;
    std::string created_at;
    int64_t people_count = 0;
    std::optional<std::string> open_error;
    bool operator==(const TreeSummary&) const = default;
};

// What deleting one selected person would remove.
struct PersonDeletionPreview {
    std::string person_id;
    std::string name;
    int64_t relationships = 0;
    int64_t facts = 0;
    int64_t attachments = 0;
    bool operator==(const PersonDeletionPreview&) const = default;
};

// The picture shown for one person, as a data URL.
struct Portrait {
    std::string person_id;
    std::string attachment_id;
    std::string data_url;
    bool operator==(const Portrait&) const = default;
};

// One entry of the change history as the front end lists it.
struct ChangeEntry {
    std::string id;
    std::string created_at;
    std::string summary;
    std::string kind;
    bool can_undo = false;
    std::vector<ChangeSubject> subjects;
    bool operator==(const ChangeEntry&) const = default;
};

struct FactInput {
    std::optional<std::string> id;
    std::string kind;
    std::string date_text;
    std::string place;
    std::string detail;
    std::optional<std::string> source_id;
    bool operator==(const FactInput&) const = default;
};

struct PersonInput {
    std::optional<std::string> id;
    std::string name;
    std::vector<std::string> variants;
    std::string notes;
    std::string living_status;
    std::string sex;
    std::vector<FactInput> facts;
    bool operator==(const PersonInput&) const = default;
};

// Where a place lies, as a place decision records it: the label shown for it and the names of
// its parts, with the country's code. A candidate offers one, the page sends one back with its
// decision, and the fact's `place_resolutions` row keeps it.
struct PlaceAddress {
    std::string label;
    std::string locality;
    std::string county;
    std::string region;
    std::string country;
    std::string country_code;
    bool operator==(const PlaceAddress&) const = default;
};

}  // namespace brevanty

namespace brevanty::json {

// The records that hold an address write its members flat among their own (json::flat).
template <>
struct Record<PlaceAddress> {
    static constexpr std::string_view name = "PlaceAddress";
    static constexpr auto fields = std::tuple{
        field("label", &PlaceAddress::label),     field("locality", &PlaceAddress::locality),
        field("county", &PlaceAddress::county),   field("region", &PlaceAddress::region),
        field("country", &PlaceAddress::country), field("countryCode", &PlaceAddress::country_code),
    };
};

template <>
struct Record<Fact> {
    static constexpr std::string_view name = "Fact";
    static constexpr auto fields = std::tuple{
        field("id", &Fact::id),
        field("personId", &Fact::person_id),
        field("kind", &Fact::kind),
        field("dateText", &Fact::date_text),
        field("place", &Fact::place),
        field("detail", &Fact::detail),
        field("provenance", &Fact::provenance),
        field("sourceId", &Fact::source_id),
    };
};

template <>
struct Record<ChangeSubject> {
    static constexpr std::string_view name = "ChangeSubject";
    static constexpr auto fields = std::tuple{
        field("kind", &ChangeSubject::kind),
        field("id", &ChangeSubject::id),
        field("label", &ChangeSubject::label),
        field("role", &ChangeSubject::role, FieldRule::OmitIfAbsent),
    };
};

template <>
struct Record<Person> {
    static constexpr std::string_view name = "Person";
    static constexpr auto fields = std::tuple{
        field("id", &Person::id),
        field("name", &Person::name),
        field("variants", &Person::variants),
        field("notes", &Person::notes),
        field("livingStatus", &Person::living_status, living_status_words),
        field("sex", &Person::sex),
        field("version", &Person::version),
        field("preferredBirthFactId", &Person::preferred_birth_fact_id),
        field("facts", &Person::facts),
    };
};

template <>
struct Record<Relationship> {
    static constexpr std::string_view name = "Relationship";
    static constexpr auto fields = std::tuple{
        field("id", &Relationship::id),
        field("fromId", &Relationship::from_id),
        field("toId", &Relationship::to_id),
        field("kind", &Relationship::kind, relationship_kind_words),
        field("provenance", &Relationship::provenance),
        field("sourceId", &Relationship::source_id),
    };
};

template <>
struct Record<Source> {
    static constexpr std::string_view name = "Source";
    static constexpr auto fields = std::tuple{
        field("id", &Source::id),       field("title", &Source::title),
        field("url", &Source::url),     field("citation", &Source::citation),
        field("notes", &Source::notes),
    };
};

template <>
struct Record<Attachment> {
    static constexpr std::string_view name = "Attachment";
    static constexpr auto fields = std::tuple{
        field("id", &Attachment::id),
        field("personId", &Attachment::person_id),
        field("name", &Attachment::name),
        field("relativePath", &Attachment::relative_path),
        field("contentType", &Attachment::content_type),
        field("createdAt", &Attachment::created_at),
    };
};

template <>
struct Record<TreeSummary> {
    static constexpr std::string_view name = "TreeSummary";
    static constexpr auto fields = std::tuple{
        field("id", &TreeSummary::id),
        field("name", &TreeSummary::name),
        field("createdAt", &TreeSummary::created_at),
        field("peopleCount", &TreeSummary::people_count),
        field("openError", &TreeSummary::open_error, FieldRule::OmitIfAbsent),
    };
};

template <>
struct Record<PersonDeletionPreview> {
    static constexpr std::string_view name = "PersonDeletionPreview";
    static constexpr auto fields = std::tuple{
        field("personId", &PersonDeletionPreview::person_id),          field("name", &PersonDeletionPreview::name),
        field("relationships", &PersonDeletionPreview::relationships), field("facts", &PersonDeletionPreview::facts),
        field("attachments", &PersonDeletionPreview::attachments),
    };
};

template <>
struct Record<Portrait> {
    static constexpr std::string_view name = "Portrait";
    static constexpr auto fields = std::tuple{
        field("personId", &Portrait::person_id),
        field("attachmentId", &Portrait::attachment_id),
        field("dataUrl", &Portrait::data_url),
    };
};

template <>
struct Record<ChangeEntry> {
    static constexpr std::string_view name = "ChangeEntry";
    static constexpr auto fields = std::tuple{
        field("id", &ChangeEntry::id),
        field("createdAt", &ChangeEntry::created_at),
        field("summary", &ChangeEntry::summary),
        field("kind", &ChangeEntry::kind),
        field("canUndo", &ChangeEntry::can_undo),
        field("subjects", &ChangeEntry::subjects),
    };
};

template <>
struct Record<FactInput> {
    static constexpr std::string_view name = "FactInput";
    static constexpr auto fields = std::tuple{
        field("id", &FactInput::id),
        field("kind", &FactInput::kind),
        field("dateText", &FactInput::date_text),
        field("place", &FactInput::place),
        field("detail", &FactInput::detail),
        field("sourceId", &FactInput::source_id),
    };
};

template <>
struct Record<PersonInput> {
    static constexpr std::string_view name = "PersonInput";
    static constexpr auto fields = std::tuple{
        field("id", &PersonInput::id),
        field("name", &PersonInput::name),
        field("variants", &PersonInput::variants),
        field("notes", &PersonInput::notes),
        field("livingStatus", &PersonInput::living_status, living_status_words),
        field("sex", &PersonInput::sex, FieldRule::Default),
        field("facts", &PersonInput::facts),
    };
};

}  // namespace brevanty::json
