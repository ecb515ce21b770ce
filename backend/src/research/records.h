// The records of a research search: the query the page sends, one hit, the search's reply and
// one entry of the source catalog, with their JSON readers and writers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace brevanty::research {

// The ids of the four sources the program searches; also the `sourceId` of their hits.
namespace source_id {
inline constexpr std::string_view wikitree = "wikitree";
inline constexpr std::string_view wikidata = "wikidata";
inline constexpr std::string_view chronicling_america = "chronicling_america";
inline constexpr std::string_view europeana = "europeana";
}  // namespace source_id

namespace record_type {
inline constexpr std::string_view tree_profile = "tree_profile";
inline constexpr std::string_view knowledge_profile = "knowledge_profile";
inline constexpr std::string_view newspaper = "newspaper";
inline constexpr std::string_view archive_item = "archive_item";
inline constexpr std::array<std::string_view, 4> all{tree_profile, knowledge_profile, newspaper, archive_item};
}  // namespace record_type
inline constexpr json::Words record_type_words{"", record_type::all};

namespace evidence_class {
inline constexpr std::string_view tentative_match = "tentative_match";
inline constexpr std::string_view search_lead = "search_lead";
}  // namespace evidence_class

namespace confidence {
inline constexpr std::string_view low = "low";
inline constexpr std::string_view medium = "medium";
}  // namespace confidence

// A search request as the page sends it. Texts are kept exactly as received.
struct Query {
    std::string name;
    std::optional<int32_t> birth_year;
    std::optional<int32_t> death_year;
    std::optional<std::string> place;
    std::optional<std::string> relatives;
    bool living_leads = false;
    std::vector<std::string> sources;
    std::optional<std::string> europeana_key;
};

// One hit of a search; the page sends it back unchanged to promote it.
struct ResultItem {
    std::string id;
    std::string source_id;
    std::string title;
    std::string url;
    std::string description;
    std::string date;
    std::string place;
    std::string record_type;
    std::string evidence_class;
    std::string confidence;
    std::string accessed_at;
    std::string source_citation;
    std::vector<std::string> matching_evidence;
    std::vector<std::string> conflicting_evidence;
    std::vector<std::string> unknown_evidence;
    bool living_lead = false;
};

struct ResearchResponse {
    std::string session_id;
    std::vector<ResultItem> results;
    std::vector<std::string> provider_errors;
    std::vector<std::string> searched_sources;
};

// "researchGuide" for familysearch_wiki, "person" for findagrave, none for every other text.
constexpr std::optional<std::string_view> manual_search_kind(std::string_view id) {
    if (id == "familysearch_wiki") return "researchGuide";
    if (id == "findagrave") return "person";
    return std::nullopt;
}

// One entry of the fixed source catalog; `manual_search` follows from the id (manual_search_kind).
struct ResearchSource {
    std::string_view id;
    std::string_view name;
    std::string_view region;
    std::string_view status;
    std::string_view access;
    std::string_view coverage;
    std::string_view documentation;
    std::optional<std::string_view> manual_search;
};

// The readers of the two records that come from the page. A refusal is the whole
// "invalid args `{key}` for command `{command}`: {reason}" text.
Result<Query> read_research_query_value(const json::Value& value, std::string_view command, std::string_view key);
Result<ResultItem> read_result_item_value(const json::Value& value, std::string_view command, std::string_view key);

std::string write_research_query_json(const Query& query);
std::string write_research_response_json(const ResearchResponse& response);
std::string write_research_source_json(const ResearchSource& source);

}  // namespace brevanty::research

namespace brevanty::json {

template <>
struct Record<research::Query> {
    using Q = research::Query;
    static constexpr std::string_view name = "Query";
    static constexpr std::string_view wire_name = "ResearchQuery";
    static constexpr auto fields = std::tuple{
        field("name", &Q::name),       field("birthYear", &Q::birth_year),       field("deathYear", &Q::death_year),
        field("place", &Q::place),     field("relatives", &Q::relatives),        field("livingLeads", &Q::living_leads),
        field("sources", &Q::sources), field("europeanaKey", &Q::europeana_key),
    };
};

template <>
struct Record<research::ResultItem> {
    using R = research::ResultItem;
    static constexpr std::string_view name = "ResultItem";
    static constexpr auto fields = std::tuple{
        field("id", &R::id),
        field("sourceId", &R::source_id),
        field("title", &R::title),
        field("url", &R::url),
        field("description", &R::description),
        field("date", &R::date),
        field("place", &R::place),
        field("recordType", &R::record_type, research::record_type_words),
        field("evidenceClass", &R::evidence_class),
        field("confidence", &R::confidence),
        field("accessedAt", &R::accessed_at),
        field("sourceCitation", &R::source_citation),
        field("matchingEvidence", &R::matching_evidence),
        field("conflictingEvidence", &R::conflicting_evidence),
        field("unknownEvidence", &R::unknown_evidence),
        field("livingLead", &R::living_lead),
    };
};

template <>
struct Record<research::ResearchResponse> {
    using R = research::ResearchResponse;
    static constexpr std::string_view name = "ResearchResponse";
    static constexpr auto fields = std::tuple{
        field("sessionId", &R::session_id),
        field("results", &R::results),
        field("providerErrors", &R::provider_errors),
        field("searchedSources", &R::searched_sources),
    };
};

// Written only: the catalog is compiled in.
template <>
struct Record<research::ResearchSource> {
    using S = research::ResearchSource;
    static constexpr std::string_view name = "ResearchSource";
    static constexpr auto fields = std::tuple{
        field("id", &S::id),
        field("name", &S::name),
        field("region", &S::region),
        field("status", &S::status),
        field("access", &S::access),
        field("coverage", &S::coverage),
        field("documentation", &S::documentation),
        field("manualSearch", &S::manual_search),
    };
};

}  // namespace brevanty::json
