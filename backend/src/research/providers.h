// The outward half of a research search: the four public services, the request each one gets,
// and how each reply becomes hits. Nothing here touches a tree.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/json_list.h"
#include "net/http_client.h"
#include "research/records.h"
#include "research/services.h"

namespace brevanty::research {

inline constexpr std::string_view kResearchUserAgent = "Brevanty/0.1 (local genealogy research app)";
inline constexpr std::string_view source_not_searchable_message = "Source is unavailable or not approved for search";

// The clients of one search, one per service; released with the search.
struct ResearchClient {
    net::HttpClient wikitree;
    net::HttpClient wikidata;
    net::HttpClient chronicling_america;
    net::HttpClient europeana;
};

ResearchClient research_http_client(const ResearchServices& services);

// One provider's outcome: not searched (its id was not asked for), its hits, or a failure.
struct ProviderOutcome {
    enum class State { NotSearched, Hits, Failed };
    std::string_view label;
    State state = State::NotSearched;
    std::vector<ResultItem> hits;
    std::string message;
};

// Runs the chosen providers' requests at the same time and answers the four outcomes in the
// fixed order WikiTree, Wikidata, Chronicling America, Europeana. Never fails as a whole.
std::array<ProviderOutcome, 4> run_provider_searches(const ResearchClient& client, const Query& query);

// The hits of one reply body of the service with this source id, read as a search reads them
// (the failures are the provider's failure texts), without the body's value tree: only the
// reply list's elements are built, one at a time. A deadline that passes while the body is being
// read fails it with "request or response body error".
Result<std::vector<ResultItem>> read_provider_reply(std::string_view source, std::string_view body, const Query& query,
                                                    std::optional<json::Deadline> deadline = std::nullopt);

// The converters of one element of a reply list; none for an element that cannot be used.
std::optional<ResultItem> wikitree_item(const json::Value& match, const Query& query);
std::optional<ResultItem> wikidata_item(const json::Value& entry);
std::optional<ResultItem> chronicling_america_item(const json::Value& result);
std::optional<ResultItem> europeana_item(const json::Value& item);

// "medium" when a birth year was asked and the date's leading year lies within 2 of it.
std::string_view wikitree_confidence(std::string_view birth_date, std::optional<int32_t> birth_year);

}  // namespace brevanty::research
