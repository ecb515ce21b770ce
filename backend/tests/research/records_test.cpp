/*
 * Checks the research wire readers and writers. read_research_query_value turns parsed JSON into a
 * Query or refuses it with a message naming the command, the argument and the first fault, and
 * write_research_query_json and write_research_response_json print every key in a fixed order.
 * Tests go from text through parsed to a reader, and compare written text byte for byte. The last
 * test runs the source_registry command through the StoreTest fixture and checks the catalog's
 * shape, not each entry's contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/store_test.h"
#include "core/json.h"
#include "research/records.h"

using namespace brevanty;
using namespace brevanty::research;

namespace {

// A parse failure is reported as a test failure showing the text, and a default Value is returned
// so the caller still has something to hand on.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : json::Value{};
}

// Reads a query the way the research_search command does, with the command and argument names that
// every refusal message embeds.
Result<Query> read_query(std::string_view text) {
    return read_research_query_value(parsed(text), "research_search", "query");
}

// Builds the whole refusal text: a fixed prefix naming the argument and the command, then the
// specific reason.
std::string refusal(std::string_view reason) {
    return "invalid args `query` for command `research_search`: " + std::string(reason);
}

// A result item with every field the reader needs, in the order the response writer prints them,
// so the round trip can compare text directly; the escaped quote and newline also check string
// escaping. Later tests edit this text by find and replace, so those substrings must stay exactly
// as written.
const char* kItem =
    R"({"id":"Lind-12","sourceId":"wikitree","title":"Anna \"Lind\"","url":"https://www.wikitree.com/wiki/Lind-12",)"
    R"("description":"d","date":"1850","place":"Ystad","recordType":"tree_profile","evidenceClass":"tentative_match",)"
    R"("confidence":"medium","accessedAt":"2026-01-02T03:04:05Z","sourceCitation":"WikiTree profile Lind-12",)"
    R"("matchingEvidence":["a"],"conflictingEvidence":[],"unknownEvidence":["b\nc"],"livingLead":false})";

}  // namespace

TEST(QueryReader, ObjectFormWithOnlyTheRequiredFields) {
    // Only name, livingLeads and sources are required; the name keeps its spaces, and an unknown
    // key is ignored rather than refused.
    auto query = read_query(R"({"name":" Anna ","livingLeads":false,"sources":["wikitree"],"birthyear":1850})");
    ASSERT_TRUE(query) << query.error().message;
    EXPECT_EQ(query->name, " Anna ");
    EXPECT_FALSE(query->birth_year);  // "birthyear" is not the key
    EXPECT_FALSE(query->death_year);
    EXPECT_FALSE(query->place);
    EXPECT_FALSE(query->relatives);
    EXPECT_FALSE(query->europeana_key);
    EXPECT_EQ(query->sources, std::vector<std::string>{"wikitree"});
}

// Each case expects exactly one message, so where a text has several faults the reader must report
// the one it checks first.
TEST(QueryReader, RefusalsNameTheFirstFault) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The array form has eight positional slots; seven and nine elements each get their own length
    // message. 3000000000 is over the i32 maximum of 2147483647, so it is an invalid value rather
    // than an invalid type. A bare string or number is refused as the wrong type for the whole
    // struct.
    const Case cases[] = {
        {R"({"name":"Anna","sources":[]})", "missing field `livingLeads`"},
        {R"({"livingLeads":true})", "missing field `name`"},
        {R"({"name":"Anna","livingLeads":true,"sources":[],"birthYear":1850.0})",
         "invalid type: floating point `1850.0`, expected i32"},
        {R"({"name":"Anna","livingLeads":true,"sources":[],"birthYear":"1850"})",
         "invalid type: string \"1850\", expected i32"},
        {R"({"name":"Anna","livingLeads":true,"sources":[],"birthYear":3000000000})",
         "invalid value: integer `3000000000`, expected i32"},
        {R"({"name":"Anna","livingLeads":true,"sources":null})", "invalid type: null, expected a sequence"},
        {R"({"name":"Anna","livingLeads":true,"sources":["wikitree",7]})",
         "invalid type: integer `7`, expected a string"},
        {R"({"name":"Anna","livingLeads":"yes","sources":[]})", "invalid type: string \"yes\", expected a boolean"},
        // Keys are taken in byte order, whatever order the page wrote them in.
        {R"({"sources":null,"birthYear":1.5,"name":"Anna","livingLeads":true})",
         "invalid type: floating point `1.5`, expected i32"},
        {R"(["Anna",null,null,null,null,true,[]])", "invalid length 7, expected struct Query with 8 elements"},
        {R"(["Anna",null,null,null,null,true,[],null,1])", "invalid length 9, expected fewer elements in array"},
        {R"("Anna")", "invalid type: string \"Anna\", expected struct Query"},
        {R"(5)", "invalid type: integer `5`, expected struct Query"},
    };
    for (const auto& c : cases) {
        auto query = read_query(c.json);
        ASSERT_FALSE(query) << c.json;
        EXPECT_EQ(query.error().message, refusal(c.reason)) << c.json;
    }
}

TEST(QueryReader, ArrayFormAndNullsReadLikeTheObjectForm) {
    // Array slots follow the written key order (name, birthYear, deathYear, place, relatives,
    // livingLeads, sources, europeanaKey), so index 5 is livingLeads and index 6 is sources.
    auto from_array = read_query(R"(["Anna",null,null,null,null,true,["wikidata"],null])");
    auto from_object = read_query(R"({"name":"Anna","birthYear":null,"livingLeads":true,"sources":["wikidata"]})");
    ASSERT_TRUE(from_array && from_object);
    // Equal written text shows that an explicit null and a missing key read to the same empty
    // optional.
    EXPECT_EQ(write_research_query_json(*from_array), write_research_query_json(*from_object));
}

TEST(QueryWriter, WritesEveryKeyInOrder) {
    // The aggregate's member order matches the written key order; unset optionals are still
    // written, as null.
    Query query{"Anna", 1850, std::nullopt, "Ystad", std::nullopt, true, {"wikitree", "europeana"}, std::nullopt};
    EXPECT_EQ(write_research_query_json(query),
              R"({"name":"Anna","birthYear":1850,"deathYear":null,"place":"Ystad","relatives":null,)"
              R"("livingLeads":true,"sources":["wikitree","europeana"],"europeanaKey":null})");
}

TEST(ResultItemReader, RoundTripsAndRefusesBadFields) {
    // The response holds just this item, and the expected text embeds kItem unchanged, so the
    // reader keeps every field and the writer keeps their order and escapes.
    auto item = read_result_item_value(parsed(kItem), "promote_candidate", "result");
    ASSERT_TRUE(item) << item.error().message;
    ResearchResponse response{"s", {*item}, {}, {}};
    auto written = write_research_response_json(response);
    EXPECT_EQ(written, std::string(R"({"sessionId":"s","results":[)") + kItem +
                           R"(],"providerErrors":[],"searchedSources":[]})");

    std::string living_text = kItem;
    // 18 is the length of "livingLead":false with both quotes: 12 for the quoted key, 1 for the
    // colon, 5 for false.
    living_text.replace(living_text.find("\"livingLead\":false"), 18, "\"livingLead\":\"no\"");
    auto living = read_result_item_value(parsed(living_text), "promote_candidate", "result");
    ASSERT_FALSE(living);
    EXPECT_EQ(living.error().message,
              "invalid args `result` for command `promote_candidate`: invalid type: string \"no\", expected a boolean");

    std::string without_unknown = kItem;
    const std::string unknown = R"("unknownEvidence":["b\nc"],)";
    // Removing the field with its trailing comma keeps the object valid JSON, so the refusal comes
    // from the reader and not from the parser.
    without_unknown.replace(without_unknown.find(unknown), unknown.size(), "");
    auto missing = read_result_item_value(parsed(without_unknown), "promote_candidate", "result");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
              "invalid args `result` for command `promote_candidate`: missing field `unknownEvidence`");
}

// Only exact ids give a kind: a different case, a leading space or a shorter prefix all give none.
TEST(ManualSearchKind, OnlyTheTwoExactIds) {
    EXPECT_EQ(manual_search_kind("familysearch_wiki"), "researchGuide");
    EXPECT_EQ(manual_search_kind("findagrave"), "person");
    EXPECT_FALSE(manual_search_kind("Findagrave"));
    EXPECT_FALSE(manual_search_kind(" findagrave"));
    EXPECT_FALSE(manual_search_kind("familysearch"));
}

// The fixture supplies run, which calls a command by name with JSON arguments and returns its
// answer.
class SourceRegistry : public commands::testing::StoreTest {};

TEST_F(SourceRegistry, AnswersTheFixedCatalogWithItsEightKeys) {
    // treeId makes no difference: the answer text is identical with and without it.
    auto first = run("source_registry", R"({"treeId":"ignored"})");
    ASSERT_TRUE(first.ok) << first.text;
    EXPECT_EQ(run("source_registry", "{}").text, first.text);

    auto catalog = parsed(first.text);
    ASSERT_EQ(catalog.array.size(), 21u);
    EXPECT_EQ(catalog.array.front().find("id")->string, "familysearch");
    EXPECT_EQ(catalog.array.back().find("id")->string, "wikidata");
    const std::vector<std::string> keys = {"id",     "name",     "region",        "status",
                                           "access", "coverage", "documentation", "manualSearch"};
    std::vector<std::string> ids;
    for (const auto& source : catalog.array) {
        std::vector<std::string> seen;
        // Collecting keys in stored order checks both the key set and its order.
        for (const auto& [key, value] : source.object) seen.push_back(key);
        EXPECT_EQ(seen, keys);
        const std::string& id = source.find("id")->string;
        ids.push_back(id);
        EXPECT_TRUE(source.find("documentation")->string.starts_with("https://")) << id;
        const json::Value* manual = source.find("manualSearch");
        // Only the two ids that manual_search_kind accepts carry a kind; every other entry must
        // write null.
        if (id == "findagrave") EXPECT_EQ(manual->string, "person");
        else if (id == "familysearch_wiki") EXPECT_EQ(manual->string, "researchGuide");
        else EXPECT_TRUE(manual->is_null()) << id;
    }
    // Sorting and then finding no equal neighbours shows no id appears twice.
    std::ranges::sort(ids);
    EXPECT_EQ(std::ranges::adjacent_find(ids), ids.end());
}
