/*
 * Tests json::read_list, which finds one list in a JSON text by a path and hands each element, cut
 * down to chosen members, to a ListSink. The Recorder sink writes each element back as compact
 * JSON so cases compare text, and drops them on restart, when a later occurrence of the path takes
 * the list's place. The tests fix which occurrence counts, how elements are cut, that the whole
 * text is validated as parse validates it, and that a refusing sink or a passed deadline ends the
 * reading.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/json_list.h"

using namespace brevanty;

namespace {

// Keeps the elements handed over, as compact JSON, dropping them when the list starts again.
class Recorder : public json::ListSink {
public:
    // A refuse_at of zero never refuses, since the count is at least one after each element.
    explicit Recorder(std::size_t refuse_at = 0) : refuse_at_(refuse_at) {}

    // A later occurrence of the path starts the list again, so only the last list's elements
    // remain.
    void restart() override { elements.clear(); }
    Status element(json::Value element) override {
        json::Writer w;
        w.value(element);
        elements.push_back(w.text());
        // Checked after the element is kept, so with refuse_at 2 the second element is recorded,
        // then refused.
        if (elements.size() == refuse_at_) return fail("enough");
        return {};
    }

    std::vector<std::string> elements;

private:
    std::size_t refuse_at_;
};

// The root object's search member, keeping only id and label in each element.
const json::ListSelection kSearchIdLabel{{json::member_step("search")}, {"id", "label"}};
// The matches member of the root array's first element, keeping only Name.
const json::ListSelection kFirstMatches{{json::first_element_step(), json::member_step("matches")}, {"Name"}};

std::string nested(std::size_t depth, std::string_view inside) {
    // Depth 3 with "" gives "[[[]]]".
    return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

}  // namespace

// Each element is cut down to what a reader of text members and first texts can see, and the
// last occurrence of the path is the one that counts, as a look-up in the whole tree answers.
TEST(json_list, KeepsTheSelectedMembersOfEachElementOfTheLastList) {
    // Kept members lose everything past a first look: a kept array keeps its first element only
    // and any container met inside is emptied, so ["t",2,{}] becomes ["t"] and {"deep":[1]}
    // becomes {}; scalar elements pass whole and array elements come out empty.
    const struct {
        const char* name;
        const json::ListSelection& selection;
        std::string text;
        bool found;
        std::vector<std::string> elements;
    } cases[] = {
        {"members cut down",
         kSearchIdLabel,
         R"({"search":[{"id":"a","other":[1,{"x":2}],"label":["t",2,{}]},5,"s",[1,[2]],{"id":{"deep":[1]}},{}]})",
         true,
         {R"({"id":"a","label":["t"]})", "5", R"("s")", "[]", R"({"id":{}})", "{}"}},
        {"a container first in a kept array",
         kSearchIdLabel,
         R"({"search":[{"label":[[1],"x"]},{"label":[{"a":1}]}]})",
         true,
         {R"({"label":[[]]})", R"({"label":[{}]})"}},
        {"a repeated member keeps the last",
         kSearchIdLabel,
         R"({"search":[{"id":"a","label":"l","id":"b"}]})",
         true,
         {R"({"id":"b","label":"l"})"}},
        {"a repeated list replaces the first",
         kSearchIdLabel,
         R"({"search":[{"id":"a"}],"x":1,"search":[{"id":"b"}]})",
         true,
         {R"({"id":"b"})"}},
        {"a later value that is no list", kSearchIdLabel, R"({"search":[{"id":"a"}],"search":{"id":"b"}})", false, {}},
        {"the key deeper down is not the path",
         kSearchIdLabel,
         R"({"x":{"search":[1]},"y":[{"search":[2]}]})",
         false,
         {}},
        {"a root that is no object", kSearchIdLabel, R"([{"search":[1]}])", false, {}},
        {"an empty list", kSearchIdLabel, R"({"search":[]})", true, {}},
        {"the first element only",
         kFirstMatches,
         R"([{"matches":[{"Name":"A"}]},{"matches":[{"Name":"B"}]}])",
         true,
         {R"({"Name":"A"})"}},
        {"a first element without the list", kFirstMatches, R"([{"other":[1]},{"matches":[2]}])", false, {}},
        {"a root object has no first element", kFirstMatches, R"({"matches":[1]})", false, {}},
        {"an empty root list", kFirstMatches, "[]", false, {}},
    };
    // Each case starts a fresh Recorder; a path that leads to no list answers found false with
    // nothing recorded, not an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        auto found = json::read_list(c.text, c.selection, recorder);
        ASSERT_TRUE(found) << found.error().message;
        EXPECT_EQ(*found, c.found);
        EXPECT_EQ(recorder.elements, c.elements);
    }
}

// The whole text is checked, as parse() checks it, wherever the fault lies.
TEST(json_list, RefusesWhatParseRefuses) {
    // The list is fine and the fault lies in x after it: the root object is one level, so 255
    // arrays make 256 levels and pass, 256 make 257 and fail.
    const std::string within = "{\"search\":[1]," + std::string("\"x\":") + nested(255, "") + "}";
    const std::string too_deep = "{\"search\":[1]," + std::string("\"x\":") + nested(256, "") + "}";
    ASSERT_TRUE(json::parse(within));
    ASSERT_FALSE(json::parse(too_deep));
    Recorder recorder;
    // Text within the bound reads even though a deep member lies off the path.
    EXPECT_TRUE(json::read_list(within, kSearchIdLabel, recorder));

    // Trailing text, an unclosed object, a trailing comma, empty text, and nesting too deep both
    // beside the list and inside it.
    for (const std::string& text :
         {std::string(R"({"search":[{"id":"a"}]} x)"), std::string(R"({"search":[{"id":"a"})"),
          std::string(R"({"search":[{"id":"a",}]})"), std::string(""), too_deep,
          std::string(R"({"search":[)") + nested(300, "") + "]}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        Recorder refused;
        auto found = json::read_list(text, kSearchIdLabel, refused);
        ASSERT_FALSE(found);
        EXPECT_EQ(found.error().kind, json::ListReadFault::Kind::NotJson);
        // The message is the same text parse gives for that input.
        EXPECT_EQ(found.error().message, json::parse(text).error().message);
    }
}

TEST(json_list, ASinkThatRefusesStopsTheReading) {
    Recorder recorder(2);
    auto found = json::read_list(R"({"search":[1,2,3]})", kSearchIdLabel, recorder);
    ASSERT_FALSE(found);
    // The sink's own message comes back as a Refused fault.
    EXPECT_EQ(found.error().kind, json::ListReadFault::Kind::Refused);
    EXPECT_EQ(found.error().message, "enough");
    // The third element is never handed over.
    EXPECT_EQ(recorder.elements, (std::vector<std::string>{"1", "2"}));
}

TEST(json_list, ADeadlineThatPassedStopsALongText) {
    std::string text = R"({"search":[)";
    for (int i = 0; i < 10'000; ++i) text += i == 0 ? "{}" : ",{}";
    text += "]}";
    // A deadline one second in the past.
    const auto passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    Recorder late;
    auto found = json::read_list(text, kSearchIdLabel, late, passed);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, json::ListReadFault::Kind::PastDeadline);

    Recorder in_time;
    // A deadline an hour away lets all 10,000 elements through.
    EXPECT_TRUE(
        json::read_list(text, kSearchIdLabel, in_time, std::chrono::steady_clock::now() + std::chrono::hours(1)));
    EXPECT_EQ(in_time.elements.size(), 10'000u);
}
