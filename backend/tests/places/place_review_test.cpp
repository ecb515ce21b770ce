// The place review queue of a generated tree in which every place text stands in many facts and
// many people share a name. The command's answer must equal, byte for byte, the queue computed
// item by item (one decision read, one gazetteer match and one family-context statement per
// fact), and the answer recorded from the plain item-by-item version of the command.
//
// To record the answer again after a deliberate change (of the matching, say), run the test with
// BREVANTY_RECORD_QUEUE=1 and review the difference of the recorded file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "commands/store_test.h"
#include "core/json.h"
#include "db/tree_db.h"
#include "places/place_candidates.h"
#include "places/place_review.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;
using brevanty::testing::TestGazetteer;
namespace fs = std::filesystem;

namespace {

const fs::path recorded_answer = fs::path(BREVANTY_TESTS_DIR) / "places" / "review_queue" / "generated.txt";

constexpr int people_count = 120;
constexpr int linked_people = 80;
constexpr std::string_view missing_person = "p-missing";

// Texts with one match, several, none, a country alone, a place whose name needs escaping, and
// texts that are left out (empty, spaces) or kept (a tab).
const std::vector<std::string> place_texts = {
    "Berlin, Germany",
    "Neustadt",
    "Neustadt, Upper Bavaria",
    "Atlantis",
    "Germany",
    "Oed",
    "\t",
    "   ",
    "",
    "Neustadt, Austria",
    "Ümlaut \"quoted\" \\ place",
    "neustadt",
};
// Names that tie (the facts of several people interleave), differ only in case, need escaping,
// or are empty.
const std::vector<std::string> names = {"Anna Lind", "anna Lind",      "Bert",     "Zoë Ørsted",
                                        "",          "O\"Brien \\ Jr", "Anna Lind"};
const std::vector<std::string> kinds = {"birth", "death", "residence", "burial"};
const std::vector<std::string> dates = {"1 JAN 1850", "1850", "", "ABT 1850", "1849", "12 MAR 1850"};
// Decisions by fact number; a status other than the three is listed as it is.
const std::vector<std::string> decisions = {"approved", "skipped", "permanently_unresolved", "odd", "", "", "", "", ""};

std::string person_id(int i) {
    // Ids not in insertion order, so storage order and id order differ.
    return fmt::format("p{:03}", (i * 37) % people_count);
}

std::string family_context_of(db::Connection& conn, const std::string& person) {
    // Prepared again for every item, as the plain algorithm does.
    auto statement = conn.prepare(
        "SELECT group_concat(name, ', ') FROM (SELECT p2.name AS name FROM relationships r JOIN people p2 ON "
        "p2.id=CASE WHEN r.from_id=?1 THEN r.to_id ELSE r.from_id END WHERE r.from_id=?1 OR r.to_id=?1 LIMIT 3)");
    EXPECT_TRUE(statement.has_value());
    EXPECT_TRUE(statement->bind(1, person).has_value());
    if (!statement->step().value()) return "";
    return statement->get<std::optional<std::string>>(0).value().value_or("");
}

bool has_candidate(const std::vector<PlaceCandidate>& candidates, const std::string& confidence,
                   const std::string& country) {
    for (const auto& c : candidates)
        if ((confidence.empty() || c.confidence == confidence) &&
            (country.empty() || c.address.country_code == country))
            return true;
    return false;
}

// The queue the plain way, item by item, written as one array.
std::string queue_item_by_item(const fs::path& data_dir, const fs::path& gazetteer, const std::string& tree,
                               const PlaceReviewFilter& filter) {
    auto conn = db::open_tree_db(data_dir, tree).value();
    auto rows = conn.prepare(
                        "SELECT f.id,f.person_id,p.name,f.kind,f.date_text,f.place FROM facts f JOIN people p ON "
                        "p.id=f.person_id WHERE trim(f.place)<>'' ORDER BY p.name,f.date_text,f.id")
                    .value();
    std::vector<PlaceReviewItem> items;
    while (rows.step().value()) {
        PlaceReviewItem item;
        item.fact_id = rows.get<std::string>(0).value();
        item.person_id = rows.get<std::string>(1).value();
        item.person_name = rows.get<std::string>(2).value();
        item.event_type = rows.get<std::string>(3).value();
        item.event_date = rows.get<std::string>(4).value();
        item.raw_place = rows.get<std::string>(5).value();
        if (!filter.event_type.empty() && filter.event_type != item.event_type) continue;
        auto status = conn.query_optional_value<std::string>("SELECT status FROM place_resolutions WHERE fact_id=?1",
                                                             item.fact_id)
                          .value();
        if (status == "approved" || status == "permanently_unresolved") continue;
        if (status == "skipped" && !filter.include_skipped) continue;
        item.status = status.value_or("pending");
        auto candidates = match_place_candidates(gazetteer, item.raw_place).value();
        item.reason = review_reason(candidates.size());
        if (!filter.reason.empty() && filter.reason != item.reason) continue;
        if (!filter.confidence.empty() && !has_candidate(candidates, filter.confidence, "")) continue;
        if (!filter.country.empty() && !has_candidate(candidates, "", filter.country)) continue;
        item.family_context = family_context_of(conn, item.person_id);
        item.candidates.json = std::make_shared<const std::string>(json::to_json(candidates));
        item.candidates.list = std::make_shared<const std::vector<PlaceCandidate>>(std::move(candidates));
        items.push_back(std::move(item));
    }
    return json::to_json(items);
}

// A generated tree of many facts per place text, written with fixed ids so that its answer can
// be recorded.
class GeneratedQueue : public StoreTest {
protected:
    TestGazetteer places{{
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany", "deutschland"}, 10.4, 51.2},
        {"country:AT", "country", "Austria", "AT", std::nullopt, {"austria"}, 14.5, 47.5},
        {"admin1:DE.02", "region", "Bavaria", "DE", "country:DE", {"bavaria", "bayern"}},
        {"admin2:DE.02.091", "county", "Upper Bavaria", "DE", "admin1:DE.02", {"upper bavaria"}},
        {"admin2:DE.02.092", "county", "Lower Bavaria", "DE", "admin1:DE.02", {"lower bavaria"}},
        {"g:berlin", "locality", "Berlin", "DE", "country:DE", {"berlin"}, 13.4, 52.52, "16"},
        {"g:neustadt-a", "locality", "Neustadt", "DE", "admin2:DE.02.091", {"neustadt"}, 11.7, 48.8, "02"},
        {"g:neustadt-b", "locality", "Neustadt", "DE", "admin2:DE.02.092", {"neustadt"}, 12.1, 48.6, "02"},
        {"g:neustadt-at", "locality", "Neustadt", "AT", "country:AT", {"neustadt"}, 16.2, 47.8, "03"},
        {"g:oed", "locality", "Sankt \"Öd\" \\ Tal", "AT", "country:AT", {"oed"}, 15.1, 48.1, "03"},
    }};

    void SetUp() override {
        StoreTest::SetUp();
        state = std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{places.file()}});
        tree = create("Generated");
        auto conn = db::open_tree_db(data_dir, tree);
        ASSERT_TRUE(conn) << conn.error().message;
        // A link to someone who is no longer in the tree can only be written without the checks.
        ASSERT_TRUE(conn->execute_batch("PRAGMA foreign_keys=OFF; BEGIN"));
        for (int i = 0; i < people_count; ++i) add_person(*conn, i);
        for (int i = 0; i < people_count; ++i) add_links(*conn, i);
        ASSERT_TRUE(conn->execute_batch("COMMIT"));
    }

    void add_person(db::Connection& conn, int i) {
        ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES(?1,?2)", person_id(i), names[i % names.size()]));
        for (int j = 0; j < 1 + i % 4; ++j) {
            const int n = i * 4 + j;
            const std::string fact = fmt::format("f{:04}", (n * 53) % 1000);
            ASSERT_TRUE(conn.execute(
                "INSERT INTO facts(id,person_id,kind,date_text,place,provenance) VALUES(?1,?2,?3,?4,?5,'test')", fact,
                person_id(i), kinds[(i + j) % kinds.size()], dates[(i + 2 * j) % dates.size()],
                place_texts[(i * 7 + j * 5) % place_texts.size()]));
            const std::string& decision = decisions[n % decisions.size()];
            if (!decision.empty()) {
                ASSERT_TRUE(conn.execute(
                    "INSERT INTO place_resolutions(fact_id,status,created_at) VALUES(?1,?2,'2026-01-01T00:00:00Z')",
                    fact, decision));
            }
        }
    }

    // Among the first people, from none to eight links per person, in both directions, with links
    // to oneself, repeated links and links to a missing person among them. Of the others, some
    // have one link, a few a link to themselves before their other links, and the rest none.
    void add_links(db::Connection& conn, int i) {
        std::vector<std::pair<std::string, std::string>> links;
        if (i >= linked_people) {
            if (i % 3 == 0) links.emplace_back(person_id(i), person_id(i - linked_people));
            if (i == 82 || i == 83) links.emplace_back(person_id(i), person_id(i));
            if (i == 83) links.emplace_back(std::string(missing_person), person_id(i));
            if (i == 83 || i == 85) links.emplace_back(person_id(i + 1), person_id(i));
            insert_links(conn, links);
            return;
        }
        const int others[] = {i + 1, i + 7, i * 5 + 3, i + 2, i * 11 + 1};
        for (int k = 0; k < i % 6 && k < 5; ++k) {
            std::string other = person_id(others[k] % linked_people);
            if (k % 2 == 0) links.emplace_back(person_id(i), other);
            else links.emplace_back(other, person_id(i));
        }
        if (i % 11 == 0) links.emplace_back(person_id(i), person_id(i));
        if (i % 13 == 0 && !links.empty()) links.push_back(links.front());
        if (i % 17 == 0) links.emplace_back(person_id(i), std::string(missing_person));
        if (i % 19 == 0) links.emplace(links.begin(), std::string(missing_person), person_id(i));
        insert_links(conn, links);
    }

    void insert_links(db::Connection& conn, const std::vector<std::pair<std::string, std::string>>& links) {
        for (const auto& [from, to] : links)
            ASSERT_TRUE(conn.execute(
                "INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES(?1,?2,?3,'spouse','test')",
                fmt::format("r{:05}", (next_link++ * 7919) % 100000), from, to));
    }

    std::string answer(const std::string& filter) {
        auto answered = run("list_place_review_items", tree_args(tree, R"(,"filter":)" + filter));
        EXPECT_TRUE(answered.ok) << answered.text;
        return answered.text;
    }

    std::string tree;
    int next_link = 1;
};

PlaceReviewFilter filter_of(const std::string& text) {
    auto filter = json::read_value<PlaceReviewFilter>(json::parse(text).value(), json::Mode::Argument);
    EXPECT_TRUE(filter) << text;
    return filter.value_or(PlaceReviewFilter{});
}

// The recorded answer: one item per line, so that a change shows as the lines of its items.
std::string read_recorded() {
    std::ifstream in(recorded_answer);
    std::string text, line;
    while (std::getline(in, line)) text += (text.empty() ? "[" : ",") + line;
    return text.empty() ? "[]" : text + "]";
}

void record(const json::Value& items) {
    fs::create_directories(recorded_answer.parent_path());
    std::ofstream out(recorded_answer);
    for (const auto& item : items.array) out << json::to_json(item) << "\n";
}

}  // namespace

TEST_F(GeneratedQueue, AnswerEqualsTheQueueComputedItemByItem) {
    const std::vector<std::string> filters = {
        "{}",
        R"({"includeSkipped":true})",
        R"({"eventType":"residence","includeSkipped":true})",
        R"({"reason":"no_match"})",
        R"({"reason":"incomplete_context"})",
        R"({"reason":"multiple_matches","includeSkipped":true})",
        R"({"confidence":"high"})",
        R"({"confidence":"medium"})",
        R"({"country":"AT"})",
        R"({"country":"DE","confidence":"medium","eventType":"birth"})",
        R"({"eventType":"nothing of the kind"})",
    };
    for (const auto& filter : filters) {
        const std::string expected = queue_item_by_item(data_dir, places.file(), tree, filter_of(filter));
        EXPECT_EQ(answer(filter), expected) << filter;
        auto listed = list_place_review_queue(data_dir, places.file(), tree, filter_of(filter));
        ASSERT_TRUE(listed) << listed.error().message;
        EXPECT_EQ(json::to_json(*listed), expected) << filter;
    }

    // The fixture is what the test is about: texts that repeat across many items, and family
    // contexts of every length.
    auto all = json::parse(answer(R"({"includeSkipped":true})"));
    ASSERT_TRUE(all);
    std::set<std::string> texts;
    std::set<std::size_t> context_names;
    for (const auto& item : all->array) {
        texts.insert(item.find("rawPlace")->string);
        const std::string& context = item.find("familyContext")->string;
        context_names.insert(context.empty() ? 0 : 1 + std::count(context.begin(), context.end(), ','));
    }
    EXPECT_GT(all->array.size(), 10 * texts.size());
    EXPECT_EQ(context_names, (std::set<std::size_t>{0, 1, 2, 3}));
}

TEST_F(GeneratedQueue, AnswerEqualsTheRecordedAnswer) {
    const std::string filter = R"({"includeSkipped":true})";
    const std::string text = answer(filter);
    if (std::getenv("BREVANTY_RECORD_QUEUE") != nullptr) record(json::parse(text).value());
    EXPECT_EQ(text, read_recorded());
}
