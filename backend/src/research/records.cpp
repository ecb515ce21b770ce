/*
 * Reads research records sent from the page and writes research records back as JSON. Page values
 * pass through with_sorted_keys before json::read_value runs in argument mode, and any failure is
 * reported through invalid_args with the command and the argument key. ResearchSource has its own
 * writer, which adds the derived manualSearch member.
 */
#include "research/records.h"

#include <algorithm>

#include "core/arguments.h"

namespace brevanty::research {
namespace {

// The page's objects are read with their keys in ascending byte order, a repeated key taking
// its last value, so the first fault reported does not depend on how the page ordered them.
json::Value with_sorted_keys(const json::Value& value) {
    // Only the top-level object is reordered; nested objects, and values that are not objects,
    // pass through as they are.
    if (!value.is_object()) return value;
    json::Value sorted = json::Value::make_object();
    for (const auto& member : value.object) {
        // A binary search keeps sorted in order as each member is placed, and a repeated key
        // overwrites the earlier value: {"b":1,"a":2,"b":3} becomes {"a":2,"b":3}.
        auto at = std::ranges::lower_bound(sorted.object, member.first, {}, &json::Member::first);
        if (at != sorted.object.end() && at->first == member.first) at->second = member.second;
        else sorted.object.insert(at, member);
    }
    return sorted;
}

template <typename T>
Result<T> read_page_record(const json::Value& value, std::string_view command, std::string_view key) {
    auto record = json::read_value<T>(with_sorted_keys(value), json::Mode::Argument);
    if (!record) return fail(invalid_args(command, key, record.error().message));
    return record;
}

}  // namespace

std::optional<std::string_view> manual_search_kind(std::string_view id) {
    // Only these two catalog ids get a manual search kind; every other id gets none, which the
    // writer below emits as null.
    if (id == "familysearch_wiki") return "researchGuide";
    if (id == "findagrave") return "person";
    return std::nullopt;
}

Result<Query> read_research_query_value(const json::Value& value, std::string_view command, std::string_view key) {
    return read_page_record<Query>(value, command, key);
}

Result<ResultItem> read_result_item_value(const json::Value& value, std::string_view command, std::string_view key) {
    return read_page_record<ResultItem>(value, command, key);
}

std::string write_research_query_json(const Query& query) {
    return json::to_json(query);
}

std::string write_research_response_json(const ResearchResponse& response) {
    return json::to_json(response);
}

std::string write_research_source_json(const ResearchSource& source) {
    return json::to_json(source);
}

}  // namespace brevanty::research

namespace brevanty::json {

void Codec<research::ResearchSource>::write(Writer& w, const research::ResearchSource& source) {
    w.begin_object();
    // All seven text members are always written as strings, even when they are empty, ahead of
    // manualSearch.
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"id", source.id},
        {"name", source.name},
        {"region", source.region},
        {"status", source.status},
        {"access", source.access},
        {"coverage", source.coverage},
        {"documentation", source.documentation},
    };
    for (const auto& [key, text] : texts) {
        w.key(key);
        w.string(text);
    }
    w.key("manualSearch");
    if (auto kind = research::manual_search_kind(source.id)) w.string(*kind);
    else w.null();
    w.end_object();
}

}  // namespace brevanty::json
