/*
 * Reads the page's analytics events from JSON in an object form or an array form, and maps each
 * enumeration to its wire text by index. read_analytics_event chooses the form. Both forms read
 * the name first, take the kind's fields from event_fields, and fill a local event that is copied
 * to the output only when the whole read succeeds. Value-set texts are matched byte for byte, with
 * refusals that list the allowed texts, and each field is told apart by its key.
 */
#include <array>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "analytics/analytics.h"

namespace brevanty::analytics {
namespace {

using json::ReadResult;
using json::Value;

constexpr std::string_view record_expectation = "internally tagged enum AnalyticsEvent";

// Used only in length-error messages, in the same order as event_names.
constexpr std::array<std::string_view, 6> variant_names = {"TreeCreated",   "GedcomImportCompleted",
                                                           "IssueReviewed", "ResearchSearchCompleted",
                                                           "SourceAdded",   "AppOpenedAfterConsent"};

using EventField = json::TaggedField;

std::span<const EventField> fields_of(EventKind kind) {
    // The cast relies on the enumerators following the order of event_fields.
    return event_fields[static_cast<int>(kind)];
}

template <std::size_t N>
std::string listed(const std::array<std::string_view, N>& texts) {
    std::string list;
    for (auto text : texts) {
        if (!list.empty()) list += ", ";
        // For the outcome texts this gives "`success`, `failure`".
        list += fmt::format("`{}`", text);
    }
    return list;
}

// A text of a value set by its exact bytes; a refusal lists the allowed texts in order.
template <std::size_t N>
std::optional<ReadResult> read_text(std::string_view text, const std::array<std::string_view, N>& texts, int& index) {
    for (std::size_t i = 0; i < N; ++i) {
        if (texts[i] == text) {
            index = static_cast<int>(i);
            return std::nullopt;
        }
    }
    // E.g. "maybe" against the outcomes gives "unknown variant `maybe`, expected one of `success`,
    // `failure`".
    return fmt::format("unknown variant `{}`, expected one of {}", text, listed(texts));
}

// A value of a value set: its text, or a one-entry object naming the text with a null value.
template <std::size_t N>
std::optional<ReadResult> read_unit(const Value& v, const std::array<std::string_view, N>& texts,
                                    std::string_view enum_name, int& index) {
    if (v.is_string()) return read_text(v.string, texts, index);
    // E.g. {"success": null} reads like "success", while {"success": 1} is refused as not a unit
    // variant.
    if (v.is_object() && v.object.size() == 1) {
        const auto& [key, inner] = v.object.front();
        if (auto error = read_text(key, texts, index)) return error;
        if (!inner.is_null()) return json::invalid_type(inner, "unit variant");
        return std::nullopt;
    }
    return json::invalid_type(v, fmt::format("enum {}", enum_name));
}

std::optional<ReadResult> read_field(const EventField& wanted, const Value& v, AnalyticsEvent& event) {
    int index = 0;
    // Any field that is neither status nor reviewAction is read as the result state, the only
    // other field in event_fields.
    if (wanted.key == status_field.key) {
        if (auto error = read_unit(v, outcome_texts, "EventOutcome", index)) return error;
        event.status = static_cast<EventOutcome>(index);
    } else if (wanted.key == review_action_field.key) {
        if (auto error = read_unit(v, review_action_texts, "ReviewAction", index)) return error;
        event.review_action = static_cast<ReviewAction>(index);
    } else if (v.is_null()) {
        // Null leaves the result state absent.
        event.result_state.reset();
    } else {
        if (auto error = read_unit(v, result_state_texts, "SearchResultState", index)) return error;
        event.result_state = static_cast<SearchResultState>(index);
    }
    return std::nullopt;
}

std::optional<ReadResult> read_name(const Value& v, EventKind& kind) {
    if (!v.is_string()) return json::invalid_type(v, "variant identifier");
    int index = 0;
    if (auto error = read_text(v.string, event_names, index)) return error;
    kind = static_cast<EventKind>(index);
    return std::nullopt;
}

std::string content_expectation(EventKind kind, std::size_t count) {
    return fmt::format("struct variant AnalyticsEvent::{} with {} element{}", variant_names[static_cast<int>(kind)],
                       count, count == 1 ? "" : "s");
}

std::optional<ReadResult> read_object_form(const Value& v, AnalyticsEvent& out) {
    const Value* name = v.find("name");
    if (name == nullptr) return json::missing_field("name");
    AnalyticsEvent event;
    if (auto error = read_name(*name, event.kind)) return error;
    auto fields = fields_of(event.kind);
    // Records which fields appeared. A key given twice is read twice, and the later value wins.
    std::vector<bool> seen(fields.size(), false);
    // Members in document order; keys of no field are skipped with their values.
    for (const auto& [key, value] : v.object) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].key != key) continue;
            if (auto error = read_field(fields[i], value, event)) return error;
            seen[i] = true;
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A missing status or reviewAction fails. A missing resultState leaves the event's result
        // state empty, as it starts.
        if (!seen[i] && !fields[i].optional) return json::missing_field(fields[i].key);
    }
    out = event;
    return std::nullopt;
}

std::optional<ReadResult> read_array_form(const Value& v, AnalyticsEvent& out) {
    // An empty array is refused as missing its name.
    if (v.array.empty()) return json::missing_field("name");
    AnalyticsEvent event;
    if (auto error = read_name(v.array.front(), event.kind)) return error;
    auto fields = fields_of(event.kind);
    std::size_t given = v.array.size() - 1;
    if (!fields.empty()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Every field must have an element, including the optional result state (null is
            // allowed). E.g. ["issue_reviewed", "success"] fails at i = 1 with an expectation of 2
            // elements.
            if (i >= given) return json::invalid_length(i, content_expectation(event.kind, fields.size()));
            if (auto error = read_field(fields[i], v.array[i + 1], event)) return error;
        }
        // Too many elements: ["tree_created", "success", "x"] gives given = 2 > 1 and an
        // expectation of "TreeCreated with 1 element".
        if (given > fields.size()) return json::invalid_length(given, content_expectation(event.kind, fields.size()));
    }
    out = event;
    return std::nullopt;
}

}  // namespace

std::string_view event_name(EventKind kind) {
    // Each text lookup indexes its array by the enumerator's value.
    return event_names[static_cast<int>(kind)];
}
std::string_view outcome_text(EventOutcome outcome) {
    return outcome_texts[static_cast<int>(outcome)];
}
std::string_view review_action_text(ReviewAction action) {
    return review_action_texts[static_cast<int>(action)];
}
std::string_view result_state_text(SearchResultState state) {
    return result_state_texts[static_cast<int>(state)];
}

std::optional<ReadResult> read_analytics_event(const Value& value, AnalyticsEvent& out) {
    if (value.is_object()) return read_object_form(value, out);
    if (value.is_array()) return read_array_form(value, out);
    // Any value other than an object or an array is refused with the tagged-enum expectation.
    return json::invalid_type(value, record_expectation);
}

}  // namespace brevanty::analytics
