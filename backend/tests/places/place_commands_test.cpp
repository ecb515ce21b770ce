// The place review, place decisions, overrides and map data, through the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "commands/invocation.h"
#include "commands/store_test.h"
#include "core/json.h"
#include "db/change_log.h"
#include "db/tree_db.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;
using brevanty::testing::TestGazetteer;

namespace {

// Writes the text through the JSON writer as one quoted, escaped string literal. This lets names,
// dates and places, including the tab and the all-space text, be spliced into hand-built argument
// texts without breaking the JSON.
std::string json_text(const std::string& text) {
    json::Writer w;
    w.string(text);
    return w.text();
}

// Reads the string member of each element of a JSON array, keeping array order; the tests use it
// to compare event kind lists.
std::vector<std::string> strings_of(const json::Value& array) {
    std::vector<std::string> texts;
    for (const auto& item : array.array) texts.push_back(item.string);
    return texts;
}

// Splits a ", "-joined family context into names and sorts them, so tests need not depend on the
// order the command joins them in. For example, "carl Lind, Anna Lind" gives {"Anna Lind", "carl
// Lind"}, and an empty text gives no names because the loop never runs.
std::vector<std::string> split_names(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (!text.empty()) {
        auto comma = text.find(", ", start);
        // On the last name comma is npos, so comma - start becomes a very large count and substr
        // takes the rest of the text.
        names.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        // Skips both characters of the ", " separator before the next search.
        start = comma + 2;
    }
    std::ranges::sort(names);
    return names;
}

// A small tree whose place texts match one gazetteer place ("Paris, France", "France"), several
// ("Springfield"), none ("Atlantis", a tab), or are empty or only spaces.
class PlaceCommands : public StoreTest {
protected:
    // Each entry gives id, level, name, country code, parent id, search names, then longitude,
    // latitude and region code where present. The two Springfield localities sit under different
    // counties, so the text "Springfield" matches twice, while "Paris, France" and "France" match
    // once.
    TestGazetteer places{{
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}, 2.0, 46.0},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}, -98.0, 39.0},
        {"g:paris-fr", "locality", "Paris", "FR", "country:FR", {"paris"}, 2.35, 48.86, "11"},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois"}},
        {"admin2:US.IL.167", "county", "Sangamon County", "US", "admin1:US.IL", {"sangamon county"}},
        {"admin2:US.IL.031", "county", "Cook County", "US", "admin1:US.IL", {"cook county"}},
        {"g:spring-a", "locality", "Springfield", "US", "admin2:US.IL.031", {"springfield"}, -87.6, 41.8, "IL"},
        {"g:spring-b", "locality", "Springfield", "US", "admin2:US.IL.167", {"springfield"}, -89.6, 39.8, "IL"},
    }};

    // The fixture has Anna with a Paris birth, an ambiguous Springfield death, an Atlantis
    // residence and an occupation with an empty place. Bert's death place is only spaces, carl's
    // birth place is a tab, and Gus has only an Atlantis residence.
    void SetUp() override {
        StoreTest::SetUp();
        // Swaps in a state that carries both the store and the gazetteer file before the first
        // command below is dispatched.
        state = std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{places.file()}});
        tree = create("Lind");
        anna = add_person("Anna Lind", {{"birth", "1 JAN 1850", "Paris, France"},
                                        {"death", "1900", "Springfield"},
                                        {"residence", "ABT 1870", "Atlantis"},
                                        {"occupation", "1875", ""}});
        bert =
            add_person("Bert Lind",
                       {{"birth", "1849", "Paris, France"}, {"residence", "1860", "France"}, {"death", "1910", "  "}});
        carl = add_person("carl Lind", {{"birth", "1880", "\t"}, {"residence", "1899-1905", "Springfield"}});
        gus = add_person("Gus", {{"residence", "1799-1805", "Atlantis"}});
        // Dora and Erik have no facts and never appear in the queue; they exist so that Anna has
        // four linked people, one more than the three the family context may show.
        auto dora = add_person("Dora Lind", {});
        auto erik = add_person("Erik Lind", {});
        // After these links Anna is tied to Bert, carl, Dora and Erik, and Bert to Anna and carl,
        // while Gus is linked to nobody.
        link(anna, bert, "spouse");
        link(anna, carl, "biological_parent");
        link(bert, carl, "biological_parent");
        link(anna, dora, "biological_parent");
        link(anna, erik, "biological_parent");
    }

    // One fact as kind, date text and place text, each passed on as a JSON string.
    struct FactSpec {
        std::string kind, date, place;
    };

    // Saves a person with these facts; answers the person id and remembers the fact ids.
    std::string add_person(const std::string& name, const std::vector<FactSpec>& facts) {
        // Builds the comma-separated JSON objects of the facts array; detail is always empty.
        std::string list;
        for (const auto& f : facts) {
            if (!list.empty()) list += ",";
            list += R"({"kind":)" + json_text(f.kind) + R"(,"dateText":)" + json_text(f.date) + R"(,"place":)" +
                    json_text(f.place) + R"(,"detail":""})";
        }
        auto person = value_of(
            "save_person",
            tree_args(tree, R"(,"input":{"name":)" + json_text(name) +
                                R"(,"variants":[],"notes":"","livingStatus":"unknown","facts":[)" + list + "]}"));
        for (const auto& fact : person.find("facts")->array)
            fact_ids[name + "/" + fact.find("kind")->string] = fact.find("id")->string;
        return person.find("id")->string;
    }

    void link(const std::string& from, const std::string& to, const std::string& kind) {
        value_of("add_relationship", tree_args(tree, R"(,"fromId":)" + json_text(from) + R"(,"toId":)" + json_text(to) +
                                                         R"(,"kind":)" + json_text(kind)));
    }

    // std::map::at throws for an unknown key, so a mistyped key fails the test instead of yielding
    // an empty id.
    std::string fact(const std::string& key) { return fact_ids.at(key); }

    // The filter key is required by the command, so the default sends an empty object rather than
    // leaving it out.
    json::Value queue(const std::string& filter = "{}") {
        return value_of("list_place_review_items", tree_args(tree, R"(,"filter":)" + filter));
    }

    // The queue as "person name/kind" entries, in queue order.
    std::vector<std::string> queue_keys(const std::string& filter = "{}") {
        std::vector<std::string> keys;
        for (const auto& item : queue(filter).array)
            keys.push_back(item.find("personName")->string + "/" + item.find("eventType")->string);
        return keys;
    }

    json::Value summary() { return value_of("get_place_resolution_summary", tree_args(tree)); }

    // Member values in object order, which the summary answers as unresolved, ambiguous, resolved,
    // reviewed, skipped. For example, {3, 2, 3, 0, 0} means three unresolved, two ambiguous and
    // three resolved places with no decisions.
    std::vector<uint64_t> counts() {
        auto s = summary();
        std::vector<uint64_t> values;
        for (const auto& [key, value] : s.object) values.push_back(value.unsigned_);
        return values;
    }

    json::Value place_map(const std::string& filter = "{}") {
        return value_of("get_place_map", tree_args(tree, R"(,"filter":)" + filter));
    }

    // Saves a decision; `more` adds the gazetteer id and coordinates.
    Answer decide(const std::string& fact_id, const std::string& status, const std::string& more = "",
                  const std::string& label = "", const std::string& country_code = "") {
        // Locality, county, region and country are always empty, source is "offline", confidence
        // is "high" and rationale is empty. `more` is spliced just before the closing brace, so it
        // must start with a comma, as in R"(,"latitude":1,"longitude":2)". With `more` empty there
        // is no location, which skipping and marking unresolved accept but approving refuses.
        return run("save_place_resolution",
                   tree_args(tree, R"(,"input":{"factId":)" + json_text(fact_id) + R"(,"status":)" + json_text(status) +
                                       R"(,"label":)" + json_text(label) +
                                       R"(,"locality":"","county":"","region":"","country":"",)"
                                       R"("countryCode":)" +
                                       json_text(country_code) +
                                       R"(,"source":"offline","confidence":"high","rationale":"")" + more + "}"));
    }

    void decide_ok(const std::string& fact_id, const std::string& status, const std::string& more = "",
                   const std::string& label = "", const std::string& country_code = "") {
        // A failed ASSERT_TRUE leaves only this helper, not the calling test; a saved decision
        // answers the text "null".
        auto answer = decide(fact_id, status, more, label, country_code);
        ASSERT_TRUE(answer.ok) << answer.text;
        EXPECT_EQ(answer.text, "null");
    }

    void revert(const std::string& fact_id) {
        // Reverting answers "null" even for a fact without a decision or an unknown fact id, as
        // the decision test relies on.
        auto answer = run("revert_place_resolution", tree_args(tree, R"(,"factId":)" + json_text(fact_id)));
        ASSERT_TRUE(answer.ok) << answer.text;
        EXPECT_EQ(answer.text, "null");
    }

    // The tree's revision and the number of entries of its change history.
    std::pair<int64_t, std::size_t> revision_and_history() {
        auto conn = db::open_tree_db(data_dir, tree);
        EXPECT_TRUE(conn);
        auto revision = db::read_tree_revision(*conn);
        EXPECT_TRUE(revision);
        return {revision.value_or(-1), value_of("list_changes", tree_args(tree)).array.size()};
    }

    // Ids of the tree and of the four people who have facts; Dora and Erik are kept only as locals
    // in SetUp.
    std::string tree, anna, bert, carl, gus;
    // Fact ids by "person name/kind", filled by add_person.
    std::map<std::string, std::string> fact_ids;
};

// Answers the first element whose `key` member equals `value`, or nullptr when none does. The
// pointer points into `array` and is valid only while that value lives.
const json::Value* find_by(const json::Value& array, const std::string& key, const std::string& value) {
    for (const auto& item : array.array)
        if (item.find(key) && item.find(key)->string == value) return &item;
    return nullptr;
}

}  // namespace

// Eight items come back. Anna's empty occupation place and Bert's all-space death place are
// dropped, and Dora and Erik have no facts.
TEST_F(PlaceCommands, QueueListsEveryUnsettledPlaceWithItsReasonCandidatesAndFamily) {
    auto items = queue();
    // Person name in byte order (carl after Gus), then date text as text, then fact id; the empty
    // and the all-space places are left out, the tab is kept.
    std::vector<std::string> keys;
    for (const auto& item : items.array)
        keys.push_back(item.find("personName")->string + "/" + item.find("eventType")->string);
    EXPECT_EQ(keys, (std::vector<std::string>{"Anna Lind/birth", "Anna Lind/death", "Anna Lind/residence",
                                              "Bert Lind/birth", "Bert Lind/residence", "Gus/residence",
                                              "carl Lind/birth", "carl Lind/residence"}));

    const auto& first = items.array.at(0);
    std::vector<std::string> member_keys;
    // The check expects the members in this exact order, so the item's object keeps members in the
    // order they were written.
    for (const auto& [key, value] : first.object) member_keys.push_back(key);
    EXPECT_EQ(member_keys, (std::vector<std::string>{"factId", "personId", "personName", "eventType", "eventDate",
                                                     "rawPlace", "familyContext", "reason", "status", "candidates"}));
    EXPECT_EQ(first.find("factId")->string, fact("Anna Lind/birth"));
    EXPECT_EQ(first.find("personId")->string, anna);
    EXPECT_EQ(first.find("eventDate")->string, "1 JAN 1850");
    EXPECT_EQ(first.find("rawPlace")->string, "Paris, France");
    EXPECT_EQ(first.find("status")->string, "pending");
    // The single Paris candidate carries the gazetteer coordinates, with the label built as
    // "Paris, France" and county and region left empty.
    EXPECT_EQ(
        json::to_json(first.find("candidates")->array),
        R"([{"id":"g:paris-fr","label":"Paris, France","locality":"Paris","county":"","region":"","country":"France",)"
        R"("countryCode":"FR","latitude":48.86,"longitude":2.35,"source":"offline","confidence":"high",)"
        R"("rationale":"Exact offline gazetteer match","alternatives":[],"requiresConfirmation":false}])");

    struct Expected {
        std::size_t index;
        std::string reason;
        std::size_t candidates;
    };
    // Indexes follow the order above: 0 is Anna's Paris birth, 1 her Springfield death with both
    // Springfields, 2 her Atlantis residence, 4 Bert's France residence and 6 carl's tab birth. An
    // exact single match still reports incomplete_context, so the reason is not tied to the
    // candidate count alone.
    for (const auto& e : std::vector<Expected>{{0, "incomplete_context", 1},
                                               {1, "multiple_matches", 2},
                                               {2, "no_match", 0},
                                               {4, "incomplete_context", 1},
                                               {6, "no_match", 0}}) {
        const auto& item = items.array.at(e.index);
        EXPECT_EQ(item.find("reason")->string, e.reason) << e.index;
        EXPECT_EQ(item.find("candidates")->array.size(), e.candidates) << e.index;
    }
    EXPECT_EQ(items.array.at(6).find("rawPlace")->string, "\t");
    // A place that names only a country is one candidate of level country.
    const auto& france = items.array.at(4).find("candidates")->array.at(0);
    EXPECT_EQ(france.find("id")->string, "country:FR");
    EXPECT_EQ(france.find("locality")->string, "");
    EXPECT_EQ(france.find("country")->string, "France");

    // Family context: at most three linked names; none gives the empty text.
    auto anna_family = split_names(items.array.at(0).find("familyContext")->string);
    EXPECT_EQ(anna_family.size(), 3u);
    for (const auto& name : anna_family)
        EXPECT_TRUE(name == "Bert Lind" || name == "carl Lind" || name == "Dora Lind" || name == "Erik Lind") << name;
    EXPECT_EQ(split_names(items.array.at(3).find("familyContext")->string),
              (std::vector<std::string>{"Anna Lind", "carl Lind"}));
    // Index 5 is Gus, who has no relationships.
    EXPECT_EQ(items.array.at(5).find("familyContext")->string, "");
}

// The skipped Springfield residence of carl is hidden unless includeSkipped is set.
TEST_F(PlaceCommands, QueueFilters) {
    decide_ok(fact("carl Lind/residence"), "skipped");
    struct Case {
        std::string filter;
        std::vector<std::string> keys;
    };
    // Matches are exact and case-sensitive: "Residence" and "fr" find nothing. Confidence comes
    // from the candidates, high for Paris and France and medium for Springfield, so no_match items
    // with no candidate never match a confidence. The array form is positional: confidence,
    // country, eventType, reason, includeSkipped, with trailing fields allowed to be missing. An
    // unknown object key is ignored, so it equals the all-empty filter.
    const std::vector<Case> cases{
        {R"({"eventType":"residence"})", {"Anna Lind/residence", "Bert Lind/residence", "Gus/residence"}},
        {R"({"eventType":"Residence"})", {}},
        {R"({"reason":"no_match"})", {"Anna Lind/residence", "Gus/residence", "carl Lind/birth"}},
        {R"({"reason":"incomplete_context"})", {"Anna Lind/birth", "Bert Lind/birth", "Bert Lind/residence"}},
        {R"({"reason":"multiple_matches"})", {"Anna Lind/death"}},
        {R"({"reason":"multiple_matches","includeSkipped":true})", {"Anna Lind/death", "carl Lind/residence"}},
        {R"({"confidence":"high"})", {"Anna Lind/birth", "Bert Lind/birth", "Bert Lind/residence"}},
        {R"({"confidence":"medium"})", {"Anna Lind/death"}},
        {R"({"reason":"no_match","confidence":"high"})", {}},
        {R"({"country":"FR"})", {"Anna Lind/birth", "Bert Lind/birth", "Bert Lind/residence"}},
        {R"({"country":"fr"})", {}},
        {R"({"country":"US","includeSkipped":true,"eventType":"residence"})", {"carl Lind/residence"}},
        {R"(["","","death","",false])", {"Anna Lind/death"}},
        {R"(["medium"])", {"Anna Lind/death"}},
        {R"({"unknown":1})", queue_keys(R"(["","","","",false])")},
    };
    // The filter's text is streamed on failure so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(queue_keys(c.filter), c.keys) << c.filter;
    EXPECT_EQ(queue_keys(),
              queue_keys(R"({"confidence":"","country":"","eventType":"","reason":"","includeSkipped":false})"));
    // Seven, because carl's skipped residence is left out by default.
    EXPECT_EQ(queue_keys().size(), 7u);

    // The skipped fact comes back with its status and a reason computed as usual.
    auto all = queue(R"({"includeSkipped":true})");
    ASSERT_EQ(all.array.size(), 8u);
    const auto* skipped = find_by(all, "factId", fact("carl Lind/residence"));
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->find("status")->string, "skipped");
    EXPECT_EQ(skipped->find("reason")->string, "multiple_matches");
}

TEST_F(PlaceCommands, QueueAndSummaryRefusals) {
    struct Case {
        std::string command, args, message;
    };
    // Argument errors take the form "invalid args `key` for command `name`: detail". A six-element
    // array exceeds the five filter fields. "nope" fails to parse as a tree id, while an id that
    // parses but names no stored tree gives "Tree not found".
    const std::vector<Case> cases{
        {"list_place_review_items", tree_args(tree),
         "invalid args `filter` for command `list_place_review_items`: command list_place_review_items missing required key filter"},
        {"list_place_review_items", tree_args(tree, R"(,"filter":{"reason":null})"),
         "invalid args `filter` for command `list_place_review_items`: invalid type: null, expected a string"},
        {"list_place_review_items", tree_args(tree, R"(,"filter":"x")"),
         "invalid args `filter` for command `list_place_review_items`: invalid type: string \"x\", expected struct PlaceReviewFilter"},
        {"list_place_review_items", tree_args(tree, R"(,"filter":["","","","",false,1])"),
         "invalid args `filter` for command `list_place_review_items`: invalid length 6, expected fewer elements in array"},
        {"list_place_review_items", R"({"treeId":"0b8e4a1e-3b7a-4c53-9a51-5c3f5a3b2f10","filter":{}})",
         "Tree not found"},
        {"list_place_review_items", R"({"treeId":"nope","filter":{}})", "Invalid tree ID"},
        {"get_place_resolution_summary", R"({"treeId":"0b8e4a1e-3b7a-4c53-9a51-5c3f5a3b2f10"})", "Tree not found"},
        {"get_place_resolution_summary", "{}",
         "invalid args `treeId` for command `get_place_resolution_summary`: command get_place_resolution_summary missing "
         "required key treeId"},
    };
    for (const auto& c : cases) {
        auto answer = run(c.command, c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.text, c.message) << c.args;
    }

    // Without the gazetteer state the refusal names it; without both, it names the store first.
    auto no_gazetteer = std::make_shared<const AppState>(AppState{StoreState{data_dir}, std::nullopt});
    EXPECT_EQ(call(no_gazetteer, "get_place_map", tree_args(tree, R"(,"filter":{})")).text,
              state_not_managed("gazetteer", "get_place_map"));
    EXPECT_EQ(
        call(std::make_shared<const AppState>(), "list_place_review_items", tree_args(tree, R"(,"filter":{})")).text,
        state_not_managed("store", "list_place_review_items"));
}

// Marks all eight non-empty places permanently unresolved, so nothing is left to look up in the
// gazetteer.
TEST_F(PlaceCommands, SettledPlacesNeedNoGazetteer) {
    for (const auto& key : {"Anna Lind/birth", "Anna Lind/death", "Anna Lind/residence", "Bert Lind/birth",
                            "Bert Lind/residence", "Gus/residence", "carl Lind/birth", "carl Lind/residence"})
        decide_ok(fact(key), "permanently_unresolved");
    // Points the gazetteer at a file that does not exist.
    auto missing =
        std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{root / "gone.sqlite"}});
    auto queued = call(missing, "list_place_review_items", tree_args(tree, R"(,"filter":{})"));
    EXPECT_TRUE(queued.ok) << queued.text;
    EXPECT_EQ(queued.text, "[]");
    auto counted = call(missing, "get_place_resolution_summary", tree_args(tree));
    // Every place counts as unresolved and reviewed; this answer came without opening the missing
    // gazetteer file.
    EXPECT_EQ(counted.text, R"({"unresolved":8,"ambiguous":0,"resolved":0,"reviewed":8,"skipped":0})");

    // One undecided place needs the gazetteer, and a missing file is the database's message.
    revert(fact("Gus/residence"));
    // Now Gus's Atlantis residence is undecided again, so listing opens the gazetteer and fails
    // with the database's own message.
    auto failed = call(missing, "list_place_review_items", tree_args(tree, R"(,"filter":{})"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.text, "unable to open database file");
    // The failed open left no file behind at that path.
    EXPECT_FALSE(std::filesystem::exists(root / "gone.sqlite"));
}

TEST_F(PlaceCommands, DecisionsSettleQueueSummaryAndMapWithoutTouchingTheHistory) {
    // The pair is taken before any decision and compared at the end of the test.
    const auto before = revision_and_history();
    // Places: Paris x2 and France resolve, Springfield x2 are ambiguous, Atlantis x2 and the tab
    // match nothing.
    EXPECT_EQ(counts(), (std::vector<uint64_t>{3, 2, 3, 0, 0}));

    // Anna's death is approved to the Sangamon Springfield with its coordinates, label and country
    // code.
    decide_ok(fact("Anna Lind/death"), "approved", R"(,"gazetteerId":"g:spring-b","latitude":39.8,"longitude":-89.6)",
              "Springfield, Sangamon County, Illinois, United States", "US");
    decide_ok(fact("Anna Lind/residence"), "permanently_unresolved");
    decide_ok(fact("carl Lind/residence"), "skipped");
    decide_ok(fact("Anna Lind/birth"), "skipped");
    // All of Anna's places are now decided or skipped, and carl's residence is skipped, so only
    // four items remain.
    EXPECT_EQ(queue_keys(),
              (std::vector<std::string>{"Bert Lind/birth", "Bert Lind/residence", "Gus/residence", "carl Lind/birth"}));
    // unresolved: Atlantis (decided) + Atlantis + tab; ambiguous: skipped Springfield; resolved:
    // approved Springfield + skipped Paris + Paris + France; reviewed 2; skipped 2.
    auto s = summary();
    EXPECT_EQ(json::to_json(s), R"({"unresolved":3,"ambiguous":1,"resolved":4,"reviewed":2,"skipped":2})");

    // A second save replaces the first; a later status may follow any other.
    decide_ok(fact("Anna Lind/birth"), "approved", R"(,"gazetteerId":"g:paris-fr","latitude":48.86,"longitude":2.35)");
    EXPECT_EQ(counts(), (std::vector<uint64_t>{3, 1, 4, 3, 1}));

    // Reverting puts the facts back as pending and back to their offline match in the counts;
    // reverting a fact without a decision, or an unknown fact, changes nothing.
    for (const auto& key : {"Anna Lind/death", "Anna Lind/residence", "carl Lind/residence", "Anna Lind/birth"})
        revert(fact(key));
    // A second revert of the same fact, and a revert of an unknown id, both succeed and change
    // nothing.
    revert(fact("Anna Lind/birth"));
    revert("no-such-fact");
    EXPECT_EQ(counts(), (std::vector<uint64_t>{3, 2, 3, 0, 0}));
    EXPECT_EQ(queue_keys().size(), 8u);

    // A decision on a fact with an empty place plays no part anywhere.
    decide_ok(fact("Anna Lind/occupation"), "skipped");
    EXPECT_EQ(counts(), (std::vector<uint64_t>{3, 2, 3, 0, 0}));

    EXPECT_EQ(revision_and_history(), before);
}

TEST_F(PlaceCommands, DecisionStoresEveryColumnAndReplacesThemAll) {
    // The first save sets a gazetteer id, label "L", country code "FR" and the point 0, 0.
    decide_ok(fact("Gus/residence"), "approved", R"(,"gazetteerId":"g:paris-fr","latitude":0,"longitude":0)", "L",
              "FR");
    // The second save leaves out the id, label and country code; the row check below expects none
    // of the first save's values to survive.
    decide_ok(fact("Gus/residence"), "approved", R"(,"latitude":1.5,"longitude":-2)");
    auto conn = db::open_tree_db(data_dir, tree);
    ASSERT_TRUE(conn);
    // count(*) = 1 shows that the second save replaced the row rather than adding one. The IS NULL
    // and <>'' tests turn the gazetteer id and created_at into 0 or 1 flags.
    auto row = conn->prepare(
        "SELECT count(*),status,gazetteer_id IS NULL,label,country_code,latitude,longitude,source,confidence,context_key,"
        "created_at<>'' FROM place_resolutions");
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->step().value_or(false));
    EXPECT_EQ(row->get<int64_t>(0).value(), 1);
    EXPECT_EQ(row->get<std::string>(1).value(), "approved");
    EXPECT_EQ(row->get<int64_t>(2).value(), 1);
    // Label and country code are empty, not "L" and "FR", so every column is rewritten from the
    // new input.
    EXPECT_EQ(row->get<std::string>(3).value(), "");
    EXPECT_EQ(row->get<std::string>(4).value(), "");
    EXPECT_EQ(row->get<double>(5).value(), 1.5);
    EXPECT_EQ(row->get<double>(6).value(), -2.0);
    EXPECT_EQ(row->get<std::string>(7).value(), "offline");
    EXPECT_EQ(row->get<std::string>(8).value(), "high");
    // context_key is stored empty for this decision.
    EXPECT_EQ(row->get<std::string>(9).value(), "");
    EXPECT_EQ(row->get<int64_t>(10).value(), 1);
}

TEST_F(PlaceCommands, DecisionRefusals) {
    // A second tree; a fact of the first tree is unknown there.
    const std::string other_tree = create("Other");
    struct Case {
        std::string args, message;
    };
    const std::string missing_tree = "0b8e4a1e-3b7a-4c53-9a51-5c3f5a3b2f10";
    const std::string input_tail =
        R"(,"label":"","locality":"","county":"","region":"","country":"","countryCode":"","source":"s","confidence":"c","rationale":"r"})";
    auto input = [&](const std::string& tree_id, const std::string& fact_id, const std::string& status,
                     const std::string& more) {
        return R"({"treeId":)" + json_text(tree_id) + R"(,"input":{"factId":)" + json_text(fact_id) + R"(,"status":)" +
               json_text(status) + more + input_tail + "}";
    };
    const std::string birth = fact("Anna Lind/birth");
    // Status names are case-sensitive, and "pending" may not be saved. Approval needs both
    // latitude and longitude non-null, and both checks run before the tree is opened. In the
    // object form only the coordinates and gazetteer id may be left out, so missing label is
    // reported. The array form must have exactly fourteen elements.
    const std::vector<Case> cases{
        {input(tree, birth, "Approved", R"(,"latitude":1,"longitude":2)"), "Invalid place review status"},
        // Status and location are checked before the tree is opened.
        {input(missing_tree, birth, "pending", ""), "Invalid place review status"},
        {input(tree, birth, "approved", R"(,"latitude":1)"), "Choose a map location before approving this place"},
        {input(missing_tree, birth, "approved", R"(,"longitude":1,"latitude":null)"),
         "Choose a map location before approving this place"},
        {input(missing_tree, birth, "skipped", ""), "Tree not found"},
        {input(tree, "no-such-fact", "skipped", ""), "Place event no longer exists"},
        {input(other_tree, birth, "approved", R"(,"latitude":1,"longitude":2)"), "Place event no longer exists"},
        {R"({"treeId":)" + json_text(tree) + R"(,"input":{"factId":"f","status":"skipped"}})",
         "invalid args `input` for command `save_place_resolution`: missing field `label`"},
        {R"({"treeId":)" + json_text(tree) + R"(,"input":["f","skipped",null,"","","","","","",null,null,"","",""]})",
         "Place event no longer exists"},
        {R"({"treeId":)" + json_text(tree) + R"(,"input":["f","skipped",null,"","","","","","",null,null,"",""]})",
         "invalid args `input` for command `save_place_resolution`: invalid length 13, expected struct PlaceResolutionInput "
         "with 14 elements"},
        {R"({"treeId":)" + json_text(tree) + R"(,"input":"f"})",
         "invalid args `input` for command `save_place_resolution`: invalid type: string \"f\", expected struct "
         "PlaceResolutionInput"},
        {R"({"treeId":)" + json_text(tree) + "}",
         "invalid args `input` for command `save_place_resolution`: command save_place_resolution missing required key input"},
        {R"({"treeId":"nope"})",
         "invalid args `input` for command `save_place_resolution`: command save_place_resolution "
         "missing required key input"},
    };
    const auto before = counts();
    for (const auto& c : cases) {
        auto answer = run("save_place_resolution", c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.text, c.message) << c.args;
    }
    // No refused call changed the counts.
    EXPECT_EQ(counts(), before);
    // Skipping and marking unresolved need no location; approving a point at 0, 0 is a location.
    decide_ok(birth, "skipped");
    decide_ok(birth, "permanently_unresolved");
    // Latitude 0 and longitude 0 are accepted as a location; zero is not treated as absent.
    decide_ok(birth, "approved", R"(,"latitude":0,"longitude":0)");

    // Reverting checks the tree id, and a missing factId is refused before anything else.
    EXPECT_EQ(run("revert_place_resolution", R"({"treeId":"nope","factId":"f"})").text, "Invalid tree ID");
    EXPECT_EQ(
        run("revert_place_resolution", tree_args(tree)).text,
        "invalid args `factId` for command `revert_place_resolution`: command revert_place_resolution missing required "
        "key factId");
}

TEST_F(PlaceCommands, MapGathersPlacesCountriesAndUnresolvedTexts) {
    // Paris holds Anna's and Bert's births and France holds Bert's residence, and Paris, with two
    // people, comes first. The France country entry merges both for two people with kinds birth
    // and residence. Springfield stays unresolved because it is ambiguous. Unresolved texts come
    // in byte order, with the tab first. Person ids are sorted, hence the min/max. Mapped people
    // are Anna and Bert; the total of four counts the people with a non-empty place.
    auto map = place_map();
    EXPECT_EQ(
        json::to_json(map),
        "{\"places\":["
        R"({"id":"g:paris-fr","name":"Paris","level":"locality","countryCode":"FR","regionCode":"11","longitude":2.35,)"
        R"("latitude":48.86,"peopleCount":2,"personIds":)" +
            json::to_json(std::vector<std::string>{std::min(anna, bert), std::max(anna, bert)}) +
            R"(,"eventKinds":["birth"]},)"
            R"({"id":"country:FR","name":"France","level":"country","countryCode":"FR","regionCode":null,"longitude":2.0,)"
            R"("latitude":46.0,"peopleCount":1,"personIds":[")" +
            bert +
            R"("],"eventKinds":["residence"]}],)"
            "\"countries\":["
            R"({"id":"country:FR","name":"France","level":"country","countryCode":"FR","regionCode":null,)"
            R"("longitude":2.0,"latitude":46.0,"peopleCount":2,"personIds":)" +
            json::to_json(std::vector<std::string>{std::min(anna, bert), std::max(anna, bert)}) +
            R"(,"eventKinds":["birth","residence"]}],)"
            "\"unresolved\":["
            R"({"place":"\t","peopleCount":1,"personIds":[")" +
            carl +
            R"("]},)"
            R"({"place":"Atlantis","peopleCount":2,"personIds":)" +
            json::to_json(std::vector<std::string>{std::min(anna, gus), std::max(anna, gus)}) +
            R"(},{"place":"Springfield","peopleCount":2,"personIds":)" +
            json::to_json(std::vector<std::string>{std::min(anna, carl), std::max(anna, carl)}) +
            R"(}],"mappedPeopleCount":2,"totalPeopleCount":4})");
}

TEST_F(PlaceCommands, MapFollowsDecisionsAndManualPoints) {
    // An approved gazetteer id wins over the text; a two-letter id is a country.
    decide_ok(fact("carl Lind/residence"), "approved", R"(,"gazetteerId":"g:spring-b","latitude":1,"longitude":1)");
    decide_ok(fact("Anna Lind/death"), "approved", R"(,"gazetteerId":"US","latitude":1,"longitude":1)");
    // A skipped fact is unresolved even with a unique match.
    decide_ok(fact("Bert Lind/birth"), "skipped");
    // A point placed by hand: named by its label, or by the place text without one.
    decide_ok(fact("Gus/residence"), "approved", R"(,"latitude":10.5,"longitude":-20)", "Lost city");
    // No label, so Anna's manual point is named by its text, "Atlantis", and its "FR" country code
    // puts it under France.
    decide_ok(fact("Anna Lind/residence"), "approved", R"(,"latitude":11,"longitude":12)", "", "FR");
    // An approval whose id names nothing falls back to the text, which matches nothing here.
    decide_ok(fact("carl Lind/birth"), "approved", R"(,"gazetteerId":"g:nowhere","latitude":1,"longitude":1)");

    auto map = place_map();
    std::vector<std::string> place_ids;
    for (const auto& p : map.find("places")->array) place_ids.push_back(p.find("id")->string);
    // A manual point's id is "manual:" followed by its fact id.
    const std::string gus_point = "manual:" + fact("Gus/residence");
    const std::string anna_point = "manual:" + fact("Anna Lind/residence");
    // Every place holds one person: ordered by name ("Atlantis", "France", "Lost city", "Paris",
    // "Springfield", "United States").
    EXPECT_EQ(place_ids, (std::vector<std::string>{anna_point, "country:FR", gus_point, "g:paris-fr", "g:spring-b",
                                                   "country:US"}));
    const auto* point = find_by(*map.find("places"), "id", gus_point);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(json::to_json(*point),
              R"({"id":")" + gus_point +
                  R"(","name":"Lost city","level":"locality","countryCode":"","regionCode":null,)"
                  R"("longitude":-20.0,"latitude":10.5,"peopleCount":1,"personIds":[")" +
                  gus + R"("],"eventKinds":["residence"]})");
    EXPECT_EQ(find_by(*map.find("places"), "id", anna_point)->find("name")->string, "Atlantis");

    // Countries: FR (Anna's point and Paris, Bert's France) and US (Anna, carl); Gus's point has
    // no country and is mapped nowhere, though counted in the total.
    std::vector<std::string> countries;
    for (const auto& c : map.find("countries")->array)
        countries.push_back(c.find("id")->string + ":" + std::to_string(c.find("peopleCount")->unsigned_));
    // Anna is counted once in France, though both her manual point and her Paris birth lie there.
    EXPECT_EQ(countries, (std::vector<std::string>{"country:FR:2", "country:US:2"}));
    EXPECT_EQ(strings_of(*map.find("countries")->array.at(1).find("eventKinds")),
              (std::vector<std::string>{"death", "residence"}));
    EXPECT_EQ(map.find("mappedPeopleCount")->unsigned_, 3u);
    EXPECT_EQ(map.find("totalPeopleCount")->unsigned_, 4u);
    std::vector<std::string> unresolved;
    for (const auto& u : map.find("unresolved")->array) unresolved.push_back(u.find("place")->string);
    // The tab comes from carl's approval whose id names nothing, and "Paris, France" from Bert's
    // skipped birth. Atlantis and Springfield are gone because every fact using them is now
    // mapped.
    EXPECT_EQ(unresolved, (std::vector<std::string>{"\t", "Paris, France"}));
}

TEST_F(PlaceCommands, MapFilters) {
    // Anna's death is approved to the United States, so a country place appears among the mapped
    // places.
    decide_ok(fact("Anna Lind/death"), "approved", R"(,"gazetteerId":"US","latitude":1,"longitude":1)");
    // Each filter as the people and texts it keeps: mapped places by id, unresolved texts quoted.
    auto kept = [&](const std::string& filter) {
        auto map = place_map(filter);
        std::vector<std::string> keys;
        for (const auto& p : map.find("places")->array) keys.push_back(p.find("id")->string);
        for (const auto& u : map.find("unresolved")->array) keys.push_back("'" + u.find("place")->string + "'");
        keys.push_back(std::to_string(map.find("totalPeopleCount")->unsigned_));
        return keys;
    };
    struct Case {
        std::string filter;
        std::vector<std::string> keys;
    };
    // Event kinds are case-sensitive. A year range keeps a fact when any of its years falls
    // inside, so Gus's 1799-1805 passes yearEnd 1800, and a start after the end keeps nothing. The
    // location query is normalised, so "PARIS!" becomes paris, and a query of only spaces and
    // punctuation filters nothing. "united states" matches only through the label of Anna's
    // approved country. The array form is positional: eventKinds, locationQuery, yearStart,
    // yearEnd, personIds. An empty list means no filter.
    const std::vector<Case> cases{
        {R"({"eventKinds":["residence"]})", {"country:FR", "'Atlantis'", "'Springfield'", "4"}},
        {R"({"eventKinds":["Residence"]})", {"0"}},
        {R"({"personIds":[")" + carl + R"("]})", {"'\t'", "'Springfield'", "1"}},
        // Some year at least 1850: Bert's 1849 birth and Gus's 1799-1805 are out.
        {R"({"yearStart":1850})",
         {"country:FR", "g:paris-fr", "country:US", "'\t'", "'Atlantis'", "'Springfield'", "3"}},
        {R"({"yearEnd":1800})", {"'Atlantis'", "1"}},
        {R"({"yearStart":1849,"yearEnd":1849})", {"g:paris-fr", "1"}},
        {R"({"yearStart":1900,"yearEnd":1800})", {"0"}},
        // The raw text or the label of the map place must contain the normalised query.
        {R"({"locationQuery":"PARIS!"})", {"g:paris-fr", "2"}},
        {R"({"locationQuery":"united states"})", {"country:US", "1"}},
        {R"({"locationQuery":" ,"})", kept("{}")},
        {R"([[],"",null,null,[]])", kept("{}")},
        {R"([["birth"],"paris",1850,null,[]])", {"g:paris-fr", "1"}},
        {R"({"eventKinds":[]})", kept("{}")},
    };
    for (const auto& c : cases) EXPECT_EQ(kept(c.filter), c.keys) << c.filter;

    struct Refusal {
        std::string filter, reason;
    };
    // 2147483648 is one past the largest i32, so it is refused as an out-of-range value, while
    // 1850.5 is refused by its type.
    const std::vector<Refusal> refusals{
        {R"([[],"",null,null])", "invalid length 4, expected struct PlaceMapFilter with 5 elements"},
        {R"({"eventKinds":null})", "invalid type: null, expected a sequence"},
        {R"({"locationQuery":null})", "invalid type: null, expected a string"},
        {R"({"yearStart":1850.5})", "invalid type: floating point `1850.5`, expected i32"},
        {R"({"yearEnd":2147483648})", "invalid value: integer `2147483648`, expected i32"},
        {"null", "invalid type: null, expected struct PlaceMapFilter"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(run("get_place_map", tree_args(tree, R"(,"filter":)" + r.filter)).text,
                  "invalid args `filter` for command `get_place_map`: " + r.reason)
            << r.filter;
    EXPECT_EQ(run("get_place_map", tree_args(tree)).text,
              "invalid args `filter` for command `get_place_map`: command get_place_map missing required key filter");
}

TEST_F(PlaceCommands, Overrides) {
    const auto before = revision_and_history();
    // Saves an override mapping a raw text to a gazetteer id and answers the raw reply.
    auto save = [&](const std::string& raw, const std::string& id) {
        return run("save_place_override",
                   tree_args(tree, R"(,"rawPlace":)" + json_text(raw) + R"(,"gazetteerId":)" + json_text(id)));
    };
    // Lists the stored "key=id" rows in ascending order, so the empty key sorts first.
    auto stored = [&] {
        auto conn = db::open_tree_db(data_dir, tree);
        std::vector<std::string> rows;
        auto statement = conn->prepare("SELECT raw_place_key||'='||gazetteer_id FROM place_overrides ORDER BY 1");
        while (statement->step().value_or(false)) rows.push_back(statement->get<std::string>(0).value());
        return rows;
    };
    struct Case {
        std::string raw, id, answer;
    };
    // Raw texts are reduced to a key by lowercasing, dropping punctuation and collapsing spaces.
    // Both Springfield spellings therefore become "springfield il", and "?!" becomes the empty
    // key. An unknown id is accepted when the text itself matches exactly one place, as "Paris,
    // France" does, and refused when it matches several or none.
    const std::vector<Case> cases{
        {"Springfield, IL", "g:spring-a", "null"},
        {"springfield  il!", "g:spring-b", "null"},  // the same key: replaced
        {"Gaul", "FR", "null"},                      // a country code stays two letters
        {"Paris, France", "g:unknown", "null"},      // the text matches one place
        {"Springfield", "g:unknown", "Unknown map place"},
        {"Atlantis", "g:unknown", "Unknown map place"},
        {"?!", "g:paris-fr", "null"},  // the empty key
    };
    for (const auto& c : cases) EXPECT_EQ(save(c.raw, c.id).text, c.answer) << c.raw;
    EXPECT_EQ(stored(), (std::vector<std::string>{"=g:paris-fr", "gaul=FR", "paris france=g:unknown",
                                                  "springfield il=g:spring-b"}));

    // The gazetteer is asked before the tree: an unknown place beats an unknown tree.
    EXPECT_EQ(run("save_place_override", R"({"treeId":"nope","rawPlace":"Atlantis","gazetteerId":"x"})").text,
              "Unknown map place");
    // "Paris" matches one place and passes the gazetteer check, so the bad tree id is what gets
    // reported.
    EXPECT_EQ(run("save_place_override", R"({"treeId":"nope","rawPlace":"Paris","gazetteerId":"x"})").text,
              "Invalid tree ID");
    EXPECT_EQ(
        run("save_place_override", tree_args(tree, R"(,"rawPlace":"Paris")")).text,
        "invalid args `gazetteerId` for command `save_place_override`: command save_place_override missing required key "
        "gazetteerId");

    // Clearing uses the same key reduction, and clearing a text that was never saved still answers
    // "null".
    for (const auto& raw : {"SPRINGFIELD, il", "Gaul", "never saved"})
        EXPECT_EQ(run("clear_place_override", tree_args(tree, R"(,"rawPlace":)" + json_text(raw))).text, "null");
    EXPECT_EQ(stored(), (std::vector<std::string>{"=g:paris-fr", "paris france=g:unknown"}));
    EXPECT_EQ(run("clear_place_override", R"({"treeId":"nope","rawPlace":"x"})").text, "Invalid tree ID");

    // Overrides change nothing the user sees, and nothing in the history.
    EXPECT_EQ(queue_keys().size(), 8u);
    // The override saves and clears leave the tree's revision and change history as they were.
    EXPECT_EQ(revision_and_history(), before);
}
