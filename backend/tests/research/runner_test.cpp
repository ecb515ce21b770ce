/*
 * Runs commands through the headless runner's command-line arguments against a
 * FakeResearchServices server, checking that a research search goes to the URL given by
 * --research-url. The RunnerTest fixture supplies invoke, run and the data and gazetteer paths;
 * the fake answers from replies set per path and records each request it gets.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/runner.h"
#include "core/json.h"
#include "fake_services.h"

using namespace brevanty;
using namespace brevanty::research::testing;

namespace {

class ResearchRunner : public commands::testing::RunnerTest {
protected:
    FakeResearchServices fake;
};

}  // namespace

// The headless runner sends the searches where it is told, and nowhere else.
TEST_F(ResearchRunner, SearchesTheServicesItIsGiven) {
    auto created = invoke("create_tree", R"({"name":"Lind"})");
    ASSERT_EQ(created.status, 0) << created.err;
    // The tree id is read from create_tree's answer, so the search targets the tree just made.
    const std::string tree = json::parse(created.out)->find("id")->string;
    fake.reply(kWikidataPath, {200, R"({"search":[{"id":"Q1","label":"Anna Lind"}]})"});

    auto result = run(
        {"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "--research-url", fake.server().base_url(),
         "research_search",
         R"({"treeId":")" + tree + R"(","query":{"name":"Anna Lind","livingLeads":false,"sources":["wikidata"]}})"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto reply = json::parse(result.out);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->find("results")->array.size(), 1u);
    EXPECT_EQ(reply->find("results")->array[0].find("url")->string, "https://www.wikidata.org/wiki/Q1");
    // Exactly one request reached the fake, so the search went nowhere else.
    EXPECT_EQ(fake.received().size(), 1u);
}
