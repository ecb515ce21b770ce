// The shared records of the tree database and their JSON forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"

namespace brevanty {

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

}  // namespace brevanty

namespace brevanty::json {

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
        field("livingStatus", &PersonInput::living_status),
        field("sex", &PersonInput::sex, FieldRule::Default),
        field("facts", &PersonInput::facts),
    };
};

}  // namespace brevanty::json
