// Small builders of the JSON schemas sent as the chat request's `format`.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace brevanty::ai::detail {

// Copies the view into an owned std::string for the Value.
inline json::Value text_value(std::string_view text) {
    return json::Value::make_string(std::string(text));
}

// ["a", "b", ...]
inline json::Value text_array(std::initializer_list<std::string_view> texts) {
    std::vector<json::Value> items;
    // Items keep the order of the given list.
    for (auto text : texts) items.push_back(text_value(text));
    return json::Value::make_array(std::move(items));
}

// {"type": type}
inline json::Value typed(std::string_view type) {
    // A one-member object; callers may append members afterwards, as suggestion_schema does with
    // "enum".
    return json::Value::make_object({{"type", text_value(type)}});
}

// {"type":"object","properties":{...},"required":[...],"additionalProperties":false}
inline json::Value closed_object(std::vector<json::Member> properties,
                                 std::initializer_list<std::string_view> required) {
    // Properties keep the order of the vector given, and "additionalProperties": false forbids
    // keys outside them under JSON Schema.
    return json::Value::make_object({
        {"type", text_value("object")},
        {"properties", json::Value::make_object(std::move(properties))},
        {"required", text_array(required)},
        {"additionalProperties", json::Value::make_bool(false)},
    });
}

}  // namespace brevanty::ai::detail
