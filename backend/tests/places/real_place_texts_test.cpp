// The place texts of a real export, matched against the gazetteer the build makes, through the
// review queue and the map: each text gets the sound result that the shared data's places README
// lists beside it, and none of the places it lists as never.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "commands/store_test.h"
#include "core/json.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

namespace fs = std::filesystem;

const fs::path real_gazetteer = fs::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";
const fs::path listed_texts = fs::path(BREVANTY_TEST_DATA_DIR) / "places/README.md";
const fs::path export_file = fs::path(BREVANTY_TEST_DATA_DIR) / "gedcom/gramps-data-export.ged";

enum class Sound {
    Town,       // one high-confidence candidate: the town whose label holds these names
    Country,    // one high-confidence candidate: the country of this label
    AtMost,     // no town: every candidate's label ends the given label (the state, or its country)
    TownAmong,  // the town is among the candidates, and every candidate's label holds these names
};

// A candidate that must never be offered: the first name of its label is `name` (any when empty),
// its label holds the name `in` (when given) and does not hold the name `outside` (when given).
struct Never {
    std::string name;
    std::string in;
    std::string outside;
};

struct Row {
    std::string text;
    Sound sound;
    std::vector<std::string> label;
    std::vector<Never> never;
};

const std::string united_states = "United States of America";
const Never outside_united_states{"", "", united_states};
const Never outside_california{"", "", "California"};
const Never denmark_in_australia{"Denmark", "Western Australia", ""};

const std::vector<Row> rows{
    {"Ronne, Bornholm, Denmark", Sound::Town, {"Rønne", "Bornholm Kommune", "Denmark"}, {denmark_in_australia}},
    {"San Francisco, San Francisco Co., CA, USA",
     Sound::Town,
     {"San Francisco", "California", united_states},
     {outside_united_states}},
    {"Reno, Washoe Co., NV, USA",
     Sound::Town,
     {"Reno", "Washoe County", "Nevada"},
     {{"Concord", "North Carolina", ""}, {"Reno", "Ohio", ""}, {"Reno", "Texas", ""}}},
    {"Gladsax, Kristianstad Lan, Sweden", Sound::Country, {"Sweden"}, {}},
    {"Sweden", Sound::Country, {"Sweden"}, {}},
    {"Sparks, Washoe Co., NV, USA", Sound::Town, {"Sparks", "Washoe County", "Nevada"}, {{"Sparks", "Georgia", ""}}},
    {"Simrishamn, Kristianstad Lan, Sweden", Sound::Town, {"Simrishamn", "Skåne"}, {}},
    {"San Jose, Santa Clara Co., CA, USA", Sound::Town, {"San Jose", "California"}, {{"", "Costa Rica", ""}}},
    {"Hayward, Alameda Co., CA, USA", Sound::Town, {"Hayward", "California"}, {{"Hayward", "Wisconsin", ""}}},
    {"Copenhagen, Denmark", Sound::Town, {"Copenhagen", "Denmark"}, {denmark_in_australia}},
    {"Community Presbyterian Church, Danville, CA, USA",
     Sound::Town,
     {"Danville", "California"},
     {{"Danville", "", "California"}}},
    {"Woodland, Yolo Co., CA, USA", Sound::Town, {"Woodland", "California"}, {{"Woodland", "North Carolina", ""}}},
    {"UC Berkeley, CA, USA", Sound::AtMost, {"California", united_states}, {outside_california}},
    {"Tommarp, Kristianstad Lan, Sweden", Sound::Country, {"Sweden"}, {}},
    {"Smestorp, Kristianstad Lan, Sweden", Sound::Country, {"Sweden"}, {}},
    {"Grostorp, Kristianstad Lan, Sweden", Sound::Country, {"Sweden"}, {}},
    {"Santa Rosa, Sonoma Co., CA, USA", Sound::TownAmong, {"Santa Rosa", "California"}, {outside_california}},
    {"San Ramon, Conta Costa Co., CA, USA", Sound::Town, {"San Ramon", "California"}, {{"", "Uruguay", ""}}},
    {"Sacramento, Sacramento Co., CA, USA",
     Sound::Town,
     {"Sacramento", "California"},
     {{"", "Brazil", ""}, {"", "Mexico", ""}}},
    {"Ronne Bornholm, Denmark", Sound::Country, {"Denmark"}, {denmark_in_australia}},
    {"Loderup, Malmous Lan, Sweden", Sound::Town, {"Löderup", "Skåne"}, {}},
    {"Hoya, Sweden", Sound::Country, {"Sweden"}, {{"Hoya", "Germany", ""}, {"Hoya", "Spain", ""}}},
    {"Fremont, Alameda Co., CA, USA", Sound::Town, {"Fremont", "California"}, {{"Fremont", "North Carolina", ""}}},
    {"Denver, Denver Co., CO, USA", Sound::Town, {"Denver", "Colorado"}, {}},
};

// The texts of the README's table, each written with its number of facts: "| Sweden (7) | ...".
std::set<std::string> readme_texts() {
    std::ifstream in(listed_texts);
    EXPECT_TRUE(in) << listed_texts;
    std::set<std::string> texts;
    const std::regex row(R"(^\| (.+) \(\d+\) \|.*)");
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_match(line, match, row)) texts.insert(match[1]);
    return texts;
}

std::vector<std::string> label_names(const std::string& label) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        auto comma = label.find(", ", start);
        names.push_back(label.substr(start, comma - start));
        if (comma == std::string::npos) return names;
        start = comma + 2;
    }
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// Whether the wanted names stand in the label in this order (others may stand between them).
bool holds_in_order(const std::string& label, const std::vector<std::string>& wanted) {
    auto names = label_names(label);
    auto at = names.begin();
    for (const auto& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) return false;
        ++at;
    }
    return true;
}

bool ends_label(const std::string& label, const std::vector<std::string>& outer) {
    auto names = label_names(label);
    return names.size() <= outer.size() && std::equal(names.rbegin(), names.rend(), outer.rbegin());
}

bool is_never(const json::Value& candidate, const Never& never) {
    auto names = label_names(candidate.find("label")->string);
    return (never.name.empty() || names.front() == never.name) && (never.in.empty() || holds(names, never.in)) &&
           (never.outside.empty() || !holds(names, never.outside));
}

void expect_sound(const Row& row, const json::Value& candidates) {
    const auto& list = candidates.array;
    auto label = [](const json::Value& candidate) { return candidate.find("label")->string; };
    auto is_town = [](const json::Value& candidate) { return !candidate.find("locality")->string.empty(); };
    switch (row.sound) {
        case Sound::Town:
        case Sound::Country:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_EQ(list[0].find("confidence")->string, "high");
            if (row.sound == Sound::Town) {
                EXPECT_TRUE(is_town(list[0]) && holds_in_order(label(list[0]), row.label)) << label(list[0]);
            } else {
                EXPECT_TRUE(list[0].find("id")->string.starts_with("country:"));
                EXPECT_EQ(label(list[0]), row.label.front());
            }
            break;
        case Sound::AtMost:
            for (const auto& candidate : list)
                EXPECT_TRUE(!is_town(candidate) && ends_label(label(candidate), row.label)) << label(candidate);
            break;
        case Sound::TownAmong:
            EXPECT_TRUE(std::ranges::any_of(list, [&](const json::Value& c) {
                return is_town(c) && label_names(label(c)).front() == row.label.front();
            })) << json::to_json(candidates);
            for (const auto& candidate : list)
                EXPECT_TRUE(holds(label_names(label(candidate)), row.label.back())) << label(candidate);
            break;
    }
    for (const auto& candidate : list)
        for (const auto& never : row.never) EXPECT_FALSE(is_never(candidate, never)) << label(candidate);
}

class RealPlaceTexts : public StoreTest {
protected:
    void SetUp() override {
        if (!fs::is_regular_file(real_gazetteer))
            GTEST_SKIP() << "the gazetteer has not been built (scripts/build.sh builds it): " << real_gazetteer;
        StoreTest::SetUp();
        state = std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{real_gazetteer}});
        json::Writer path;
        path.string(export_file.string());
        auto imported =
            run("import_gedcom", R"({"path":)" + path.text() + R"(,"name":"Export","onProgress":"__CHANNEL__:1"})");
        ASSERT_TRUE(imported.ok) << imported.text;
        tree = json::parse(imported.text)->string;
        // The export gives "UC Berkeley, CA, USA" to an education, an event the import does not
        // keep: one more person carries it as a residence.
        add_residence("Student", "UC Berkeley, CA, USA");
    }

    void add_residence(const std::string& name, const std::string& place) {
        json::Writer input;
        input.begin_object();
        input.key("name");
        input.string(name);
        input.key("variants");
        input.begin_array();
        input.end_array();
        input.key("notes");
        input.string("");
        input.key("livingStatus");
        input.string("unknown");
        input.key("facts");
        input.begin_array();
        input.begin_object();
        for (auto [key, value] : {std::pair{"kind", "residence"}, {"dateText", "1984"}, {"detail", ""}}) {
            input.key(key);
            input.string(value);
        }
        input.key("place");
        input.string(place);
        input.end_object();
        input.end_array();
        input.end_object();
        value_of("save_person", tree_args(tree, R"(,"input":)" + input.text()));
    }

    std::string tree;
};

}  // namespace

TEST_F(RealPlaceTexts, EveryListedTextGetsItsSoundMatchInTheQueueAndOnTheMap) {
    std::set<std::string> covered;
    for (const auto& row : rows) covered.insert(row.text);
    ASSERT_EQ(covered, readme_texts()) << "every text of the README needs its row here";

    // The queue's items and people of each text.
    auto queue = value_of("list_place_review_items", tree_args(tree, R"(,"filter":{})"));
    std::map<std::string, std::vector<const json::Value*>> items;
    for (const auto& item : queue.array) items[item.find("rawPlace")->string].push_back(&item);
    auto map = value_of("get_place_map", tree_args(tree, R"(,"filter":{})"));
    std::map<std::string, std::set<std::string>> mapped, unresolved;
    for (const auto& place : map.find("places")->array)
        for (const auto& person : place.find("personIds")->array)
            mapped[place.find("id")->string].insert(person.string);
    for (const auto& place : map.find("unresolved")->array)
        for (const auto& person : place.find("personIds")->array)
            unresolved[place.find("place")->string].insert(person.string);

    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto& facts = items[row.text];
        ASSERT_FALSE(facts.empty());
        const auto& candidates = *facts.front()->find("candidates");
        expect_sound(row, candidates);

        // One candidate puts every fact of the text on the map at that place; several or none
        // leave the text among the unresolved.
        std::set<std::string> people;
        for (const auto* item : facts) people.insert(item->find("personId")->string);
        bool single = candidates.array.size() == 1;
        EXPECT_EQ(unresolved.contains(row.text), !single);
        const auto& settled = single ? mapped[candidates.array[0].find("id")->string] : unresolved[row.text];
        EXPECT_TRUE(std::ranges::includes(settled, people));
    }
}
