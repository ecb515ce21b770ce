// The readers of the four research services' replies: the JSON body, then each service's list of
// hits in the shape that service answers with, converted element by element.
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
    return query;
}

template <typename Convert>
void convert_each(const json::Value& reply, std::string_view key, Convert convert) {
    const json::Value* list = reply.is_object() ? reply.find(key) : nullptr;
    if (list == nullptr || !list->is_array()) return;
    for (const auto& element : list->array)
        if (auto hit = convert(element)) (void)json::to_json(*hit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const research::Query query = fuzz_query();
    auto reply = json::parse(fuzz::as_text(data, size));
    if (!reply) return 0;

    // WikiTree answers a list whose first element holds the matches.
    if (reply->is_array() && !reply->array.empty() && reply->array.front().is_object())
        convert_each(reply->array.front(), "matches",
                     [](const json::Value& match) { return research::wikitree_item(match, query); });
    convert_each(*reply, "search", research::wikidata_item);
    convert_each(*reply, "results", research::chronicling_america_item);
    convert_each(*reply, "items", research::europeana_item);
    if (const json::Value* date = reply->find("BirthDate"); date != nullptr && date->is_string())
        (void)research::wikitree_confidence(date->string, query.birth_year);
    return 0;
}
