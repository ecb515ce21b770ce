/*
 * Tests run_provider_searches and read_provider_reply against FakeResearchServices. The fake
 * answers each path with a status, body and optional delay, and records each request's path, raw
 * target and user agent. search points a research client at the fake with a time-out and returns
 * four outcomes whose positions are fixed by provider (0 WikiTree, 1 Wikidata, 2 Chronicling
 * America, 3 Europeana), whichever sources the query names. The tests cover how reply fields map
 * onto ResultItem, the encoding of request targets, the failure message of each provider,
 * time-outs, the body-size cap, concurrent requests, and the rules the streaming reader follows
 * for repeated keys, nesting, list length and deadlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fake_services.h"
#include "research/providers.h"

using namespace brevanty;
using namespace brevanty::research;
using namespace brevanty::research::testing;
using State = ProviderOutcome::State;

namespace {

Query query_of(std::vector<std::string> sources, std::string name = "Anna Lind") {
    Query query;
    query.name = std::move(name);
    query.sources = std::move(sources);
    return query;
}

// The four source ids that select every provider.
const std::vector<std::string> kAll = {"wikitree", "wikidata", "chronicling_america", "europeana"};

class ProviderSearches : public ::testing::Test {
protected:
    // Each call builds a new client with the given time-out. Ten seconds is long enough that only
    // the tests that shorten it meet a time-out.
    std::array<ProviderOutcome, 4> search(const Query& query,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return run_provider_searches(research_http_client(fake.services(timeout)), query);
    }

    // The raw targets that reached one path, exactly as sent.
    std::vector<std::string> targets_of(const std::string& path) {
        // Keeps the targets in the order the fake received them, across every search in the test.
        std::vector<std::string> targets;
        for (const auto& request : fake.received())
            if (request.path == path) targets.push_back(request.target);
        return targets;
    }

    FakeResearchServices fake;
};

}  // namespace

// WikiTree keeps two of its four matches. Lind-12 stays because IsLiving 0 is not living,
// Lind-13's string "1" counts as living, the entry without a Name is dropped, and Lind-14 stays. A
// title joins the first name and birth surname, or falls back to the Name. Wikidata drops the
// entry with no id and uses the id as a missing label. Chronicling America takes the first
// location and drops the item with no id. Europeana builds its link from the id path and takes the
// first element of each list. A missing data provider becomes "Europeana" in the citation.
TEST_F(ProviderSearches, EachReplyShapeBecomesHits) {
    fake.reply(kWikiTreePath, {200, R"([{"matches":[
        {"Name":"Lind-12","FirstName":"Anna","LastNameAtBirth":"Lind","BirthDate":"1851-03-02","BirthLocation":"Ystad","IsLiving":0},
        {"Name":"Lind-13","LastNameAtBirth":"Smith","IsLiving":"1"},
        {"FirstName":"No name"},
        {"Name":"Lind-14","IsLiving":true}]}])"});
    fake.reply(kWikidataPath,
               {200, R"({"search":[{"id":"Q1","label":"Anna Lind","description":""},{"id":"Q2"},{"label":"x"}]})"});
    fake.reply(kChroniclingAmericaPath, {200, R"({"results":[
        {"id":"https://www.loc.gov/item/sn1/","title":"The Sun","date":"1850-01-01","location":["new york","ny"]},
        {"id":"https://www.loc.gov/item/sn2/","location":[]},{"title":"no id"}]})"});
    fake.reply(kEuropeanaPath, {200, R"({"items":[
        {"id":"/123/abc","title":["Letter"],"dataProvider":["Riksarkivet"],"year":["1850"],"country":["sweden"]},
        {"id":"/9/z","dataProvider":[]}]})"});
    Query query = query_of(kAll);
    query.birth_year = 1850;
    query.europeana_key = "key";
    auto outcomes = search(query);

    ASSERT_EQ(outcomes[0].label, "WikiTree");
    ASSERT_EQ(outcomes[0].state, State::Hits) << outcomes[0].message;
    ASSERT_EQ(outcomes[0].hits.size(), 2u);  // the living match and the one without a Name are left out
    const ResultItem& anna = outcomes[0].hits[0];
    EXPECT_EQ(anna.id, "Lind-12");
    EXPECT_EQ(anna.source_id, "wikitree");
    EXPECT_EQ(anna.title, "Anna Lind");
    EXPECT_EQ(anna.url, "https://www.wikitree.com/wiki/Lind-12");
    EXPECT_EQ(anna.description, "Contributed family-tree profile; verify against original records.");
    EXPECT_EQ(anna.date, "1851-03-02");
    EXPECT_EQ(anna.place, "Ystad");
    EXPECT_EQ(anna.record_type, "tree_profile");
    EXPECT_EQ(anna.evidence_class, "tentative_match");
    EXPECT_EQ(anna.confidence, "medium");
    EXPECT_EQ(anna.source_citation, "WikiTree profile Lind-12");
    EXPECT_FALSE(anna.accessed_at.empty());
    EXPECT_FALSE(anna.living_lead);
    EXPECT_EQ(outcomes[0].hits[1].title, "Lind-14");  // JSON true is not "living"
    EXPECT_EQ(outcomes[0].hits[1].confidence, "low");

    ASSERT_EQ(outcomes[1].state, State::Hits);
    ASSERT_EQ(outcomes[1].hits.size(), 2u);
    EXPECT_EQ(outcomes[1].hits[0].title, "Anna Lind");
    EXPECT_EQ(outcomes[1].hits[0].description, "");
    EXPECT_EQ(outcomes[1].hits[0].url, "https://www.wikidata.org/wiki/Q1");
    EXPECT_EQ(outcomes[1].hits[0].source_citation, "Wikidata item Q1");
    EXPECT_EQ(outcomes[1].hits[0].record_type, "knowledge_profile");
    EXPECT_EQ(outcomes[1].hits[1].title, "Q2");
    EXPECT_EQ(outcomes[1].hits[1].description, "Wikidata entry; verify its cited statements.");

    ASSERT_EQ(outcomes[2].state, State::Hits);
    ASSERT_EQ(outcomes[2].hits.size(), 2u);
    EXPECT_EQ(outcomes[2].hits[0].place, "new york");
    EXPECT_EQ(outcomes[2].hits[0].date, "1850-01-01");
    EXPECT_EQ(outcomes[2].hits[0].record_type, "newspaper");
    EXPECT_EQ(outcomes[2].hits[0].evidence_class, "search_lead");
    EXPECT_EQ(outcomes[2].hits[0].source_citation, "Library of Congress, Chronicling America");
    EXPECT_EQ(outcomes[2].hits[1].title, "Historic newspaper item");
    EXPECT_EQ(outcomes[2].hits[1].url, "https://www.loc.gov/item/sn2/");
    EXPECT_EQ(outcomes[2].hits[1].place, "");

    ASSERT_EQ(outcomes[3].state, State::Hits);
    ASSERT_EQ(outcomes[3].hits.size(), 2u);
    const ResultItem& letter = outcomes[3].hits[0];
    EXPECT_EQ(letter.url, "https://www.europeana.eu/en/item/123/abc");
    EXPECT_EQ(letter.title, "Letter");
    EXPECT_EQ(letter.date, "1850");
    EXPECT_EQ(letter.place, "sweden");
    EXPECT_EQ(letter.description,
              "Cultural heritage metadata from Riksarkivet. Object reuse rights vary; open the source.");
    EXPECT_EQ(letter.source_citation, "Europeana / Riksarkivet");
    EXPECT_EQ(outcomes[3].hits[1].title, "Europeana item");
    EXPECT_EQ(outcomes[3].hits[1].source_citation, "Europeana / Europeana");
}

// With living_leads set, the match marked living is kept. It has no first name, so its title is
// the birth surname alone, and it is flagged with the living-lead description.
TEST_F(ProviderSearches, LivingMatchesOnlyWhenAskedFor) {
    fake.reply(kWikiTreePath, {200, R"([{"matches":[{"Name":"Lind-13","LastNameAtBirth":"Smith","IsLiving":1}]}])"});
    Query query = query_of({"wikitree"});
    query.living_leads = true;
    auto outcomes = search(query);
    ASSERT_EQ(outcomes[0].hits.size(), 1u);
    EXPECT_EQ(outcomes[0].hits[0].title, "Smith");
    EXPECT_TRUE(outcomes[0].hits[0].living_lead);
    EXPECT_EQ(
        outcomes[0].hits[0].description,
        "Possible living-person public profile. Identity and relationship are unconfirmed; no contact details are collected.");
}

// Each pair goes out form-encoded: "+" for a space, upper-case escapes of the UTF-8 bytes, the
// unreserved characters as they are.
TEST_F(ProviderSearches, RequestsCarryTheQueryPairsAndTheUserAgent) {
    // The name has leading, doubled and trailing spaces, an ideographic space and a comma, so both
    // splitting and escaping are exercised. WikiTree gets the trimmed name split on whitespace,
    // with the last word as LastName and the rest joined by single spaces as FirstName. The blank
    // place is left out, and the birth year is sent as year-00-00 with a spread of 10.
    Query query = query_of(kAll, "  Jöns  van\u3000Dijk, Åström ");
    query.birth_year = 1850;
    query.place = "   ";
    query.europeana_key = "k-1.x_y~z";
    fake.reply(kWikiTreePath, {200, R"([{"matches":[]}])"});
    search(query);

    auto wikitree = targets_of(kWikiTreePath);
    ASSERT_EQ(wikitree.size(), 1u);
    EXPECT_EQ(
        wikitree[0],
        "/api.php?action=searchPerson&FirstName=J%C3%B6ns+van+Dijk%2C&LastName=%C3%85str%C3%B6m"
        "&fields=Id%2CName%2CFirstName%2CLastNameAtBirth%2CBirthDate%2CDeathDate%2CBirthLocation%2CDeathLocation%2CIsLiving"
        "&limit=20&appId=MhkqgdudLdcqcodx&BirthDate=1850-00-00&dateSpread=10");
    // The others get the name exactly as typed.
    const std::string name = "++J%C3%B6ns++van%E3%80%80Dijk%2C+%C3%85str%C3%B6m+";
    EXPECT_EQ(targets_of(kWikidataPath), std::vector<std::string>{"/w/api.php?action=wbsearchentities&search=" + name +
                                                                  "&language=en&format=json&limit=20"});
    EXPECT_EQ(targets_of(kChroniclingAmericaPath),
              std::vector<std::string>{"/collections/chronicling-america/?fo=json&q=" + name + "&c=20"});
    EXPECT_EQ(targets_of(kEuropeanaPath),
              std::vector<std::string>{"/record/v2/search.json?wskey=k-1.x_y~z&query=" + name + "&rows=20"});
    // Every request sent by this test carries the same user agent.
    for (const auto& request : fake.received())
        EXPECT_EQ(request.user_agent, "Brevanty/0.1 (local genealogy research app)");

    // One word: an empty first name; a place that is not blank is sent as typed.
    query = query_of({"wikitree"}, "Mary");
    query.place = " Ystad, Skåne ";
    query.birth_year = -45;
    search(query);
    wikitree = targets_of(kWikiTreePath);
    ASSERT_EQ(wikitree.size(), 2u);
    EXPECT_TRUE(wikitree[1].starts_with("/api.php?action=searchPerson&FirstName=&LastName=Mary&")) << wikitree[1];
    EXPECT_TRUE(
        wikitree[1].ends_with("&appId=MhkqgdudLdcqcodx&BirthDate=-45-00-00&dateSpread=10"
                              "&BirthLocation=+Ystad%2C+Sk%C3%A5ne+"))
        << wikitree[1];
}

// Only Wikidata is named, so exactly one request goes out. The other positions report NotSearched
// rather than Failed.
TEST_F(ProviderSearches, OnlyTheChosenProvidersAreAsked) {
    auto outcomes = search(query_of({"wikidata"}));
    ASSERT_EQ(fake.received().size(), 1u);
    EXPECT_EQ(fake.received()[0].path, kWikidataPath);
    EXPECT_EQ(outcomes[0].state, State::NotSearched);
    EXPECT_EQ(outcomes[1].state, State::Hits);
    EXPECT_EQ(outcomes[2].state, State::NotSearched);
    EXPECT_EQ(outcomes[3].state, State::NotSearched);
}

// An absent key and an empty key both fail Europeana with a prompt and send nothing. Wikidata in
// the same search still succeeds.
TEST_F(ProviderSearches, EuropeanaWithoutAKeySendsNothing) {
    for (std::optional<std::string> key : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Query query = query_of({"europeana", "wikidata"});
        query.europeana_key = key;
        auto outcomes = search(query);
        EXPECT_EQ(outcomes[3].state, State::Failed);
        EXPECT_EQ(outcomes[3].message, "Enter your Europeana API key");
        EXPECT_EQ(outcomes[1].state, State::Hits);
    }
    EXPECT_TRUE(targets_of(kEuropeanaPath).empty());
}

// A WikiTree reply must be an array whose first element holds a matches array, and anything else
// fails. An empty matches array is a success with no hits. The other providers treat a missing or
// wrongly typed list as zero hits. A body that is not JSON fails with the decode error.
TEST_F(ProviderSearches, RepliesThatCannotBeUsed) {
    struct Case {
        const char* path;
        std::string body;
        State state;
        const char* message;
    };
    const Case cases[] = {
        {kWikiTreePath, R"({"matches":[]})", State::Failed, "WikiTree returned no usable matches"},
        {kWikiTreePath, "[]", State::Failed, "WikiTree returned no usable matches"},
        {kWikiTreePath, R"([{"matches":{}}])", State::Failed, "WikiTree returned no usable matches"},
        {kWikiTreePath, R"([{"matches":[]}])", State::Hits, ""},
        {kWikidataPath, "{}", State::Hits, ""},
        {kWikidataPath, R"({"search":"none"})", State::Hits, ""},
        {kChroniclingAmericaPath, "[1,2]", State::Hits, ""},
        {kEuropeanaPath, "<html>busy</html>", State::Failed, "error decoding response body"},
    };
    // Maps each path to its fixed outcome position.
    const std::map<std::string, size_t> index = {
        {kWikiTreePath, 0}, {kWikidataPath, 1}, {kChroniclingAmericaPath, 2}, {kEuropeanaPath, 3}};
    for (const auto& c : cases) {
        fake.reply(c.path, {200, c.body});
        Query query = query_of(kAll);
        query.europeana_key = "k";
        auto outcome = search(query)[index.at(c.path)];
        EXPECT_EQ(outcome.state, c.state) << c.path << " " << c.body;
        EXPECT_EQ(outcome.message, c.message) << c.path << " " << c.body;
        EXPECT_TRUE(outcome.hits.empty());
    }
}

// An error status produces a message naming the status, its reason and the full request URL on the
// fake server. The search without a key still fails Europeana before any request is sent.
TEST_F(ProviderSearches, AnErrorStatusNamesTheStatusAndTheRequest) {
    fake.reply(kWikidataPath, {503, "{}"});
    fake.reply(kChroniclingAmericaPath, {404, "{}"});
    auto outcomes = search(query_of(kAll));
    const std::string base = fake.server().base_url();
    EXPECT_EQ(outcomes[1].message,
              "HTTP status server error (503 Service Unavailable) for url (" + base +
                  "/w/api.php?action=wbsearchentities&search=Anna+Lind&language=en&format=json&limit=20)");
    EXPECT_EQ(outcomes[2].message, "HTTP status client error (404 Not Found) for url (" + base +
                                       "/collections/chronicling-america/?fo=json&q=Anna+Lind&c=20)");
    EXPECT_EQ(outcomes[0].state, State::Failed);  // "{}" is no WikiTree reply
    EXPECT_EQ(outcomes[3].message, "Enter your Europeana API key");
}

// Worded as every other request of the program words them, rarer codes included.
TEST_F(ProviderSearches, EveryErrorStatusIsWordedAsTheHttpClientWordsIt) {
    // An uncommon code keeps its standard reason phrase. A code with no known reason gets a
    // placeholder in its place.
    const std::pair<int, std::string> cases[] = {
        {402, "HTTP status client error (402 Payment Required)"},
        {418, "HTTP status client error (418 I'm a teapot)"},
        {599, "HTTP status server error (599 <unknown status code>)"},
    };
    for (const auto& [status, text] : cases) {
        fake.reply(kWikidataPath, {status, "{}"});
        const std::string message = search(query_of({"wikidata"}))[1].message;
        EXPECT_TRUE(message.starts_with(text + " for url (" + fake.server().base_url() + "/w/api.php?")) << message;
    }
}

// On a 401 the message names the status and the URL, with the other query pairs shown but the key
// left out. The request itself carried the key form-encoded: a space as "+", a slash as %2F and a
// plus as %2B.
TEST_F(ProviderSearches, ABadKeyNeverShowsTheKey) {
    const std::string key = "s3cret key/+";
    fake.reply(kEuropeanaPath, {401, R"({"success":false,"error":"Invalid API key"})"});
    Query query = query_of({"europeana"});
    query.europeana_key = key;
    auto outcome = search(query)[3];
    ASSERT_EQ(outcome.state, State::Failed);
    EXPECT_TRUE(outcome.message.starts_with("HTTP status client error (401 Unauthorized) for url ("))
        << outcome.message;
    EXPECT_EQ(outcome.message.find("s3cret"), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("query=Anna+Lind"), std::string::npos) << outcome.message;
    // The request itself did carry it.
    EXPECT_NE(targets_of(kEuropeanaPath).at(0).find("wskey=s3cret+key%2F%2B"), std::string::npos);
}

// Wikidata's 3000 ms delay outlasts the 500 ms time-out and fails with a sending error.
// Chronicling America, which answers at once, still returns hits.
TEST_F(ProviderSearches, ASlowServiceFailsAloneAtTheTimeOut) {
    fake.reply(kWikidataPath, {200, R"({"search":[{"id":"Q1"}]})", std::chrono::milliseconds(3000)});
    auto outcomes = search(query_of({"wikidata", "chronicling_america"}), std::chrono::milliseconds(500));
    EXPECT_EQ(outcomes[1].state, State::Failed);
    EXPECT_TRUE(
        outcomes[1].message.starts_with("error sending request for url (" + fake.server().base_url() + "/w/api.php?"))
        << outcomes[1].message;
    EXPECT_EQ(outcomes[2].state, State::Hits);
}

// Replies are read as they arrive: one that came early is not kept waiting behind a slow service
// until its own time-out has passed.
TEST_F(ProviderSearches, ASlowServiceDoesNotHoldUpReadingTheOthers) {
    // WikiTree's 4000 ms delay passes the 3000 ms time-out. Wikidata's body has 100,000 empty
    // entries, which makes it slow to read. Only Q1 has an id, so one hit is expected, and the
    // empty entries do not count toward the list limit.
    fake.reply(kWikiTreePath, {200, R"([{"matches":[]}])", std::chrono::milliseconds(4000)});
    std::string many = R"({"search":[{"id":"Q1"})";
    for (int i = 0; i < 100'000; ++i) many += ",{}";
    fake.reply(kWikidataPath, {200, many + "]}"});
    auto outcomes = search(query_of({"wikitree", "wikidata"}), std::chrono::milliseconds(3000));
    EXPECT_EQ(outcomes[0].state, State::Failed);
    ASSERT_EQ(outcomes[1].state, State::Hits) << outcomes[1].message;
    ASSERT_EQ(outcomes[1].hits.size(), 1u);
    EXPECT_EQ(outcomes[1].hits[0].id, "Q1");
}

TEST_F(ProviderSearches, ABodyPastTheCapFailsWithTheBodyError) {
    // Just over 16 MiB of padding pushes the body past the cap. The failure is the body error, not
    // a decode error.
    std::string big = R"({"search":[)" + std::string(16 * 1024 * 1024, ' ') + "]}";
    fake.reply(kWikidataPath, {200, big});
    auto outcomes = search(query_of({"wikidata"}));
    EXPECT_EQ(outcomes[1].state, State::Failed);
    EXPECT_EQ(outcomes[1].message, "request or response body error");
}

// Nothing listens on the dead port, so the connection fails. The message is a sending error that
// names the request URL.
TEST_F(ProviderSearches, NothingListeningIsASendingError) {
    test_support::DeadPort dead;
    auto outcomes =
        run_provider_searches(research_http_client(ResearchServices::all_at(dead.base_url())), query_of({"wikitree"}));
    EXPECT_EQ(outcomes[0].state, State::Failed);
    EXPECT_TRUE(
        outcomes[0].message.starts_with("error sending request for url (" + dead.base_url() + "/api.php?action="))
        << outcomes[0].message;
}

// Every chosen request is in flight together: each handler holds its reply until all four have
// arrived, which a search that asked one service after another could never bring about.
TEST_F(ProviderSearches, TheFourRequestsAreInFlightTogether) {
    // Each request's handler counts itself in and waits up to 5 s for the count to reach 4. If any
    // handler gives up, met becomes false. A key is set so that Europeana is actually sent, and
    // WikiTree gets a valid reply so that all four outcomes can be Hits.
    std::mutex mutex;
    std::condition_variable all_in;
    int arrived = 0;
    std::atomic<bool> met{true};
    fake.on_request([&](const std::string&) {
        std::unique_lock lock(mutex);
        ++arrived;
        all_in.notify_all();
        if (!all_in.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= 4; })) met = false;
    });
    fake.reply(kWikiTreePath, {200, R"([{"matches":[]}])"});
    Query query = query_of(kAll);
    query.europeana_key = "k";
    auto outcomes = search(query);
    EXPECT_TRUE(met);
    for (const auto& outcome : outcomes)
        EXPECT_EQ(outcome.state, State::Hits) << outcome.label << ": " << outcome.message;
}

namespace {

// The hits' ids joined by spaces, or the failure text.
std::string read_ids(std::string_view source, std::string_view body,
                     std::optional<json::Deadline> deadline = std::nullopt) {
    Query query = query_of({std::string(source)});
    query.living_leads = true;
    auto hits = read_provider_reply(source, body, query, deadline);
    if (!hits) return "failed: " + hits.error().message;
    std::string ids;
    for (const auto& hit : *hits)
        ids += (ids.empty() ? "" : " ") + hit.id + (hit.place.empty() ? "" : "@" + hit.place) +
               (hit.title.empty() ? "" : "#" + hit.title);
    return ids;
}

// Repeats element count times, separated by commas, between head and tail. A count of 0 gives head
// followed directly by tail.
std::string list_of(std::string_view head, std::string_view element, std::size_t count, std::string_view tail) {
    std::string body(head);
    for (std::size_t i = 0; i < count; ++i) body += (i == 0 ? "" : ",") + std::string(element);
    return body + std::string(tail);
}

}  // namespace

// A reply is read without its value tree, by the rules of a look-up in that tree: the last of a
// repeated key counts, and a first text must be a text.
TEST(ProviderReplies, AreReadByTheRulesOfTheWholeTree) {
    const struct {
        const char* source;
        std::string body;
        std::string read;
    } cases[] = {
        {"wikidata", R"({"search":[{"id":"Q1"}],"search":[{"id":"Q2","label":"L","id":"Q3"}]})", "Q3#L"},
        {"wikidata", R"({"search":[{"id":"Q1"}],"search":null})", ""},
        {"wikidata", R"({"x":{"search":[{"id":"Q1"}]}})", ""},
        {"wikitree", R"([{"matches":[{"Name":"A-1"}]},{"matches":[{"Name":"B-2"}]}])", "A-1#A-1"},
        {"wikitree", R"([{"matches":[{"Name":"A-1"}],"matches":{}}])", "failed: WikiTree returned no usable matches"},
        {"wikitree", R"([{"matches":[{"Name":"A-1","FirstName":["Ann"],"LastNameAtBirth":"Lee"}]}])", "A-1#Lee"},
        {"europeana", R"({"items":[{"id":"/1","title":[["nested"],"x"],"country":["se",{"a":[1]}]}]})",
         "/1@se#Europeana item"},
        {"chronicling_america", R"({"results":[{"id":"x","title":{"t":1},"location":[],"location":["a"]}]})",
         "x@a#Historic newspaper item"},
        {"chronicling_america", R"({"results":[{"id":"x"}]} trailing)", "failed: error decoding response body"},
        {"europeana", "{\"items\":" + std::string(300, '[') + std::string(300, ']') + "}",
         "failed: error decoding response body"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_ids(c.source, c.body), c.read) << c.source << " " << c.body;
}

// A search asks for 20 hits; a list of more than 1000 usable ones is refused instead of held,
// and the time-out of the search holds while its reply is read.
TEST(ProviderReplies, AVeryLongListAndALateReadingFail) {
    // 1000 usable ids joined by spaces give 999 separators. The extra {} adds no id, so it does
    // not count toward the limit, while 1001 usable entries fail for both Wikidata and WikiTree.
    const std::string exactly = list_of(R"({"search":[)", R"({"id":"Q"})", 1000, R"(,{}]})");
    EXPECT_EQ(std::ranges::count(read_ids("wikidata", exactly), ' '), 999);
    const std::string one_more = list_of(R"({"search":[)", R"({"id":"Q"})", 1001, "]}");
    EXPECT_EQ(read_ids("wikidata", one_more), "failed: the reply lists more than 1000 results");
    const std::string matches = list_of(R"([{"matches":[)", R"({"Name":"N"})", 1001, "]}]");
    EXPECT_EQ(read_ids("wikitree", matches), "failed: the reply lists more than 1000 results");

    // The same 20,000 empty items fail when the deadline has already passed. With an hour of time
    // left they read as an empty list, because none of them is usable.
    const std::string empties = list_of(R"({"items":[)", "{}", 20'000, "]}");
    const auto passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_EQ(read_ids("europeana", empties, passed), "failed: request or response body error");
    EXPECT_EQ(read_ids("europeana", empties, std::chrono::steady_clock::now() + std::chrono::hours(1)), "");
}
