/*
 * Tests the research_search command through the StoreTest fixture, with the app state's research
 * services swapped for FakeResearchServices. Each test sets fake replies per provider path,
 * searches the tree made in SetUp, and checks the reply, the requests the fake received and the
 * rows written to the tree's database. Together they fix the order of work: the query is read and
 * checked first, the providers are searched next, and the tree is opened only after the searches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/store_test.h"
#include "core/ids.h"
#include "core/json.h"
#include "db/tree_db.h"
#include "fake_services.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::research::testing;

namespace {

class ResearchSearch : public commands::testing::StoreTest {
protected:
    // The fixture's state is copied rather than edited, and the copy holding the fake's services
    // replaces it, so every later run uses the fakes; the tree is created after the swap, on the
    // new state.
    void SetUp() override {
        StoreTest::SetUp();
        auto with_fakes = std::make_shared<AppState>(*state);
        with_fakes->research = std::make_shared<const research::ResearchServices>(fake.services());
        state = with_fakes;
        tree = create("Lind");
    }

    // The query is appended to the tree arguments as the text of one more key, so it must already
    // be JSON.
    commands::testing::Answer search(const std::string& query_json, const std::string& tree_id) {
        return run("research_search", tree_args(tree_id, ",\"query\":" + query_json));
    }
    commands::testing::Answer search(const std::string& query_json) { return search(query_json, tree); }

    // Runs a search that must succeed and returns its parsed reply, or a default Value when the
    // text does not parse.
    json::Value searched(const std::string& query_json) {
        auto answer = search(query_json);
        EXPECT_TRUE(answer.ok) << answer.text;
        auto value = json::parse(answer.text);
        return value ? *value : json::Value{};
    }

    // Counts session rows in the tree's own database; -1 when the database cannot be opened or the
    // query fails, so a failure never passes as zero.
    int64_t session_count() {
        auto conn = db::open_tree_db(data_dir, tree);
        return conn ? conn->query_value<int64_t>("SELECT count(*) FROM research_sessions").value_or(-1) : -1;
    }

    static std::vector<std::string> texts(const json::Value& list) {
        std::vector<std::string> out;
        for (const auto& item : list.array) out.push_back(item.string);
        return out;
    }

    FakeResearchServices fake;
    std::string tree;
};

}  // namespace

TEST_F(ResearchSearch, RefusedQueriesSendNothingAndRecordNothing) {
    struct Case {
        const char* query;
        const char* message;
    };
    // A one-letter name is refused, and so is one whose only letter sits between ASCII and
    // ideographic spaces. One source id not approved for search, or one in the wrong case, refuses
    // the whole query even when other ids are fine. Reader refusals come through with their full
    // prefix.
    const Case cases[] = {
        {R"({"name":"A","livingLeads":false,"sources":["wikitree"]})", "Enter an ancestor's name"},
        {R"({"name":"  A \u3000","livingLeads":false,"sources":["wikitree"]})", "Enter an ancestor's name"},
        {R"({"name":"Anna","livingLeads":false,"sources":["wikitree","familysearch"]})",
         "Source is unavailable or not approved for search"},
        {R"({"name":"Anna","livingLeads":false,"sources":["WikiTree"]})",
         "Source is unavailable or not approved for search"},
        {R"("Anna")",
         "invalid args `query` for command `research_search`: invalid type: string \"Anna\", expected struct Query"},
        {R"({"name":"Anna","sources":[]})",
         "invalid args `query` for command `research_search`: missing field `livingLeads`"},
    };
    for (const auto& c : cases) {
        auto answer = search(c.query);
        EXPECT_FALSE(answer.ok) << c.query;
        EXPECT_EQ(answer.text, c.message) << c.query;
    }
    // With no query key at all, the message comes from the argument lookup, not from the query
    // reader.
    auto missing = run("research_search", tree_args(tree));
    EXPECT_EQ(missing.text,
              "invalid args `query` for command `research_search`: command research_search missing required key query");
    // Every refusal happens before any provider is asked and before any session row is written.
    EXPECT_TRUE(fake.received().empty());
    EXPECT_EQ(session_count(), 0);
}

TEST_F(ResearchSearch, ShortNamesThatPass) {
    // One accented letter passes, alone or between spaces, where one ASCII letter is refused; é
    // takes two bytes in UTF-8.
    for (const char* name : {"Al", "\u00e9", " \u00e9 "}) {
        auto reply = searched(std::string(R"({"name":")") + name + R"(","livingLeads":false,"sources":[]})");
        EXPECT_TRUE(reply.find("results")->array.empty()) << name;
    }
    EXPECT_TRUE(fake.received().empty());
    // Each search records its own session even with no sources, so three passes give three rows.
    EXPECT_EQ(session_count(), 3);
}

TEST_F(ResearchSearch, AnEmptySourceListStillRecordsTheSession) {
    auto reply = searched(R"({"name":"Anna Lind","livingLeads":false,"sources":[]})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : reply.object) keys.push_back(key);
    // All four keys are present in this fixed order, even when every list is empty.
    EXPECT_EQ(keys, (std::vector<std::string>{"sessionId", "results", "providerErrors", "searchedSources"}));
    EXPECT_TRUE(reply.find("results")->array.empty());
    EXPECT_TRUE(reply.find("providerErrors")->array.empty());
    EXPECT_TRUE(reply.find("searchedSources")->array.empty());
    EXPECT_TRUE(is_hyphenated_uuid(reply.find("sessionId")->string));
    EXPECT_EQ(session_count(), 1);
}

TEST_F(ResearchSearch, TheSessionRowKeepsTheQueryWithoutTheKey) {
    fake.reply(kEuropeanaPath, {200, R"({"items":[]})"});
    // The key travels with the search but is stored as null; the name keeps its spaces and the
    // repeated source stays repeated.
    auto reply =
        searched(R"({"europeanaKey":"secret-key","name":" Anna ","birthYear":1850,"deathYear":1900,)"
                 R"("place":"Ystad","relatives":"Per","livingLeads":true,"sources":["europeana","europeana"]})");
    EXPECT_EQ(texts(*reply.find("searchedSources")), (std::vector<std::string>{"europeana", "europeana"}));
    EXPECT_EQ(fake.received().size(), 1u);  // one search per provider, however often it is listed

    auto conn = db::open_tree_db(data_dir, tree);
    ASSERT_TRUE(conn);
    auto id = conn->query_value<std::string>("SELECT id FROM research_sessions");
    auto stored = conn->query_value<std::string>("SELECT query_json FROM research_sessions");
    auto created = conn->query_value<std::string>("SELECT created_at FROM research_sessions");
    ASSERT_TRUE(id && stored && created);
    EXPECT_EQ(*id, reply.find("sessionId")->string);
    EXPECT_EQ(*stored, R"({"name":" Anna ","birthYear":1850,"deathYear":1900,"place":"Ystad","relatives":"Per",)"
                       R"("livingLeads":true,"sources":["europeana","europeana"],"europeanaKey":null})");
    EXPECT_FALSE(created->empty());
    // No hit is stored and nothing is logged.
    EXPECT_EQ(conn->query_value<int64_t>("SELECT count(*) FROM candidates").value_or(-1), 0);
    EXPECT_EQ(conn->query_value<int64_t>("SELECT count(*) FROM changes").value_or(-1), 1);
}

TEST_F(ResearchSearch, OneProviderFailingNeverHidesAnothersLeads) {
    // Against Anna Lind born 1850: Lind-1 matches the name regardless of case and 1851 is within
    // two years, giving medium; Lind-2 matches the name but 1853 is three years off, a conflict,
    // giving low; Berg-3 has a different name but 1849 is within two years.
    fake.reply(kWikiTreePath, {200, R"([{"matches":[
        {"Name":"Lind-1","FirstName":"anna","LastNameAtBirth":"LIND","BirthDate":"1851","BirthLocation":"Ystad, Skåne"},
        {"Name":"Lind-2","FirstName":"Anna","LastNameAtBirth":"Lind","BirthDate":"1853"},
        {"Name":"Berg-3","FirstName":"Hanna","LastNameAtBirth":"Berg","BirthDate":"1849"}]}])"});
    // A 503 from one provider turns into an error message while the other providers' hits are
    // kept.
    fake.reply(kWikidataPath, {503, "{}"});
    fake.reply(kChroniclingAmericaPath,
               {200, R"({"results":[{"id":"https://www.loc.gov/item/sn1/","title":"Anna Lind"}]})"});
    auto reply = searched(R"({"name":"Anna Lind","birthYear":1850,"livingLeads":false,"relatives":" ",)"
                          R"("sources":["chronicling_america","wikidata","europeana","wikitree"]})");

    // Errors follow the order the sources were listed in; the Europeana entry fails for the
    // missing key.
    auto errors = texts(*reply.find("providerErrors"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Wikidata: HTTP status server error (503 Service Unavailable) for url ("))
        << errors[0];
    EXPECT_EQ(errors[1], "Europeana: Enter your Europeana API key");
    EXPECT_EQ(texts(*reply.find("searchedSources")),
              (std::vector<std::string>{"chronicling_america", "wikidata", "europeana", "wikitree"}));

    // Provider order, then the reply's own order.
    const auto& results = reply.find("results")->array;
    // The wikitree hits come before the chronicling_america one though the query lists that source
    // first, so results follow a fixed provider order, not the query's.
    ASSERT_EQ(results.size(), 4u);
    struct Expected {
        const char* id;
        const char* confidence;
        std::vector<std::string> matching, conflicting, unknown;
    };
    // Name and year agreeing gives medium, while a matching name with a conflicting year gives
    // low; a different name with a close year is medium plus a review note, and the title-only hit
    // is low with a note to inspect it.
    const Expected expected[] = {
        {"Lind-1", "medium", {"Name matches the search exactly", "Birth year within two years of 1850"}, {}, {}},
        {"Lind-2",
         "low",
         {"Name matches the search exactly"},
         {"Recorded year 1853 differs from expected birth year 1850"},
         {}},
        {"Berg-3", "medium", {"Birth year within two years of 1850"}, {}, {"Name variant requires review"}},
        {"https://www.loc.gov/item/sn1/",
         "low",
         {},
         {},
         {"Search hit requires inspection; the title does not establish a person match"}},
    };
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& hit = results[i];
        EXPECT_EQ(hit.find("id")->string, expected[i].id);
        EXPECT_EQ(hit.find("confidence")->string, expected[i].confidence) << expected[i].id;
        EXPECT_EQ(texts(*hit.find("matchingEvidence")), expected[i].matching) << expected[i].id;
        EXPECT_EQ(texts(*hit.find("conflictingEvidence")), expected[i].conflicting) << expected[i].id;
        EXPECT_EQ(texts(*hit.find("unknownEvidence")), expected[i].unknown) << expected[i].id;
    }
}

TEST_F(ResearchSearch, TheTreeIsOpenedOnlyAfterTheSearches) {
    // A malformed id and a well-formed id with no tree behind it give different messages, yet the
    // fake receives both searches, so the tree is checked only after searching.
    const std::string query = R"({"name":"Anna","livingLeads":false,"sources":["wikidata"]})";
    auto invalid = search(query, "not-a-tree");
    EXPECT_EQ(invalid.text, "Invalid tree ID");
    auto unknown = search(query, new_record_id());
    EXPECT_EQ(unknown.text, "Tree not found");
    EXPECT_EQ(fake.received().size(), 2u);
}
