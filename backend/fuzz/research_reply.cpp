// The readers of the four research services' replies: each service's reply body read into hits
// as a search reads it, checked against converting the body's whole parsed value tree, which
// must give the very same hits and failures.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "fuzz_support.h"
#include "research/providers.h"

using namespace brevanty;

namespace {

// A search with every optional part given, so the converters' comparisons all run.
research::Query fuzz_query() {
    research::Query query;
    query.name = "Mary Ann Smith";
    query.birth_year = 1850;
    query.death_year = 1920;
    query.place = "Boston";
    query.living_leads = true;
    return query;
}

// The hits as JSON without the time they were read, which two readings need not share.
std::string hits_text(std::vector<research::ResultItem> hits) {
    for (auto& hit : hits) hit.accessed_at.clear();
    return json::to_json(hits);
}

template <typename Convert>
std::optional<std::string> tree_hits(const json::Value* list, Convert convert) {
    if (list == nullptr || !list->is_array()) return std::nullopt;
    std::vector<research::ResultItem> hits;
    for (const auto& element : list->array)
        if (auto hit = convert(element)) hits.push_back(std::move(*hit));
    // The reader refuses a list of more usable elements than a search keeps.
    if (hits.size() > 1000) return "the reply lists more than 1000 results";
    return hits_text(std::move(hits));
}

// What converting the whole tree gives: the hits' JSON or the failure text.
std::string expected(std::string_view source, const json::Value& reply, const research::Query& query) {
    const json::Value* list = nullptr;
    std::optional<std::string> hits;
    if (source == "wikitree") {
        if (reply.is_array() && !reply.array.empty() && reply.array.front().is_object())
            list = reply.array.front().find("matches");
        hits = tree_hits(list, [&](const json::Value& match) { return research::wikitree_item(match, query); });
        return hits.value_or("WikiTree returned no usable matches");
    }
    if (reply.is_object())
        list = reply.find(source == "wikidata" ? "search" : source == "europeana" ? "items" : "results");
    if (source == "wikidata") hits = tree_hits(list, research::wikidata_item);
    else if (source == "europeana") hits = tree_hits(list, research::europeana_item);
    else hits = tree_hits(list, research::chronicling_america_item);
    return hits.value_or(hits_text({}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const research::Query query = fuzz_query();
    const std::string_view text = fuzz::as_text(data, size);
    auto reply = json::parse(text);
    for (std::string_view source : {"wikitree", "wikidata", "chronicling_america", "europeana"}) {
        auto read = research::read_provider_reply(source, text, query);
        const std::string got = read ? hits_text(std::move(*read)) : read.error().message;
        const std::string want = reply ? expected(source, *reply, query) : "error decoding response body";
        if (got != want) std::abort();
    }
    if (reply) {
        if (const json::Value* date = reply->find("BirthDate"); date != nullptr && date->is_string())
            (void)research::wikitree_confidence(date->string, query.birth_year);
    }
    return 0;
}
