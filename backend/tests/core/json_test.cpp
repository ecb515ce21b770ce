/*
 * Pins down the JSON layer: the writer's escaping and member order, the readers that turn JSON
 * into records, the argument decoder's refusal texts, and the parser's nesting bound. Stored mode,
 * through read_stored, takes a record as an object or a positional array and refuses duplicate
 * keys; argument mode, through read_value on a parsed Value, lets a repeated key's last value win.
 * Refusal messages are compared word for word. The last tests build values far deeper than the
 * parser allows to show that copying, assigning and freeing them survive that depth.
 */
#include <gtest/gtest.h>

#include "core/arguments.h"
#include "core/json.h"
#include "db/payloads.h"
#include "db/records.h"

using namespace brevanty;

namespace {

template <typename T>
std::string stored_error(std::string_view text) {
    auto result = json::read_stored<T>(text);
    EXPECT_FALSE(result.has_value()) << text;
    return result ? std::string() : result.error().message;
}

template <typename T>
std::string argument_error(std::string_view text) {
    // Parses first, expecting success, then reads in Argument mode.
    auto parsed = json::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    auto result = json::read_value<T>(*parsed, json::Mode::Argument);
    EXPECT_FALSE(result.has_value()) << text;
    return result ? std::string() : result.error().message;
}

Fact sample_fact() {
    // Fields in declaration order: id, personId, kind, dateText, place, detail, provenance, and an
    // absent sourceId.
    return Fact{"f1", "p1", "birth", "1 JAN 1900", "Löderup, Malmöhus Län, Sweden", "", "gedcom", std::nullopt};
}

}  // namespace

TEST(json_writer, EscapesEveryControlCharacter) {
    std::string all;
    // Every byte from 0x00 to 0x1F.
    for (int c = 0; c < 0x20; ++c) all.push_back(static_cast<char>(c));
    std::string out;
    json::write_escaped_string(out, all);
    EXPECT_EQ(out,
              "\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f"
              "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d"
              "\\u001e\\u001f\"");
}

TEST(json_writer, EscapingTable) {
    struct Case {
        std::string input;
        std::string written;
    };
    // Only the quote and backslash are escaped; slash, DEL, non-ASCII and U+2028 are written as
    // they are, and the split literal keeps \xF6 from swallowing the hex letters de after it.
    const Case cases[] = {
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"a/b", R"("a/b")"},
        {"\x7F", "\"\x7F\""},
        {"Löderup", "\"Löderup\""},
        {"Σοφία 山田 😀", "\"Σοφία 山田 😀\""},
        {"\u2028", "\"\u2028\""},
        {"", "\"\""},
        // Ill-formed UTF-8 is written as U+FFFD so the text stays valid JSON.
        {"L\xF6"
         "derup",
         "\"L\uFFFDderup\""},
        {"\xC3", "\"\uFFFD\""},
    };
    for (const auto& c : cases) {
        std::string out;
        json::write_escaped_string(out, c.input);
        EXPECT_EQ(out, c.written) << c.input;
        // Every output parses back as JSON.
        EXPECT_TRUE(json::parse(out).has_value()) << out;
    }
}

TEST(json_writer, CompactDeclarationOrder) {
    EXPECT_EQ(
        json::to_json(sample_fact()),
        R"({"id":"f1","personId":"p1","kind":"birth","dateText":"1 JAN 1900","place":"Löderup, Malmöhus Län, Sweden","detail":"","provenance":"gedcom","sourceId":null})");
    // The two absent optionals differ: an absent id is written as null, an absent role is left
    // out.
    EXPECT_EQ(json::to_json(ChangeSubject{"tree", std::nullopt, "Smith", std::nullopt}),
              R"({"kind":"tree","id":null,"label":"Smith"})");
    EXPECT_EQ(json::to_json(ChangeSubject{"kept", "p1", "Ann", "Kept"}),
              R"({"kind":"kept","id":"p1","label":"Ann","role":"Kept"})");
    EXPECT_EQ(json::to_json(std::vector<ChangeSubject>{}), "[]");
    EXPECT_EQ(json::to_json(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    EXPECT_EQ(json::to_json(std::optional<std::string>{}), "null");
    // Built as -9223372036854775807 - 1 because 9223372036854775808 does not fit in int64.
    EXPECT_EQ(json::to_json(int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
    // A whole double keeps ".0", the form the argument decoder treats as floating point.
    EXPECT_EQ(json::to_json(1.0), "1.0");
    EXPECT_EQ(json::to_json(0.25), "0.25");
}

// A writer used again after clear() writes the next text as a new writer would, also when the
// last text was left inside an open object.
TEST(json_writer, ClearStartsAFreshText) {
    json::Writer w;
    w.begin_array();
    w.begin_object();
    w.key("a");
    // clear comes with an array and an object still open and a key pending; none of them may show
    // in the next text.
    w.clear();
    json::write(w, sample_fact());
    EXPECT_EQ(w.text(), json::to_json(sample_fact()));
    w.clear();
    w.begin_array();
    w.integer(1);
    w.integer(2);
    w.end_array();
    EXPECT_EQ(w.text(), "[1,2]");
}

// A value record held in another stands flat among the outer record's members, under its own
// keys or, in the stored undo records, their snake case forms; both reader forms count its members.
TEST(json_records, ValueMembersStandFlat) {
    // A six-part address that lands in the middle of the row.
    const PlaceAddress boston{"Boston, Massachusetts", "Boston", "Suffolk", "Massachusetts", "United States", "US"};
    // Ten own fields plus the address's six make the 16 elements the array form needs.
    SnapshotPlaceResolution row{"f1", "approved", std::nullopt,          boston, 42.5, std::nullopt, "manual", "high",
                                "",   "",         "2024-01-02T03:04:05Z"};
    const std::string row_json =
        R"({"fact_id":"f1","status":"approved","gazetteer_id":null,"label":"Boston, Massachusetts","locality":"Boston",)"
        R"("county":"Suffolk","region":"Massachusetts","country":"United States","country_code":"US","latitude":42.5,)"
        R"("longitude":null,"source":"manual","confidence":"high","rationale":"","context_key":"",)"
        R"("created_at":"2024-01-02T03:04:05Z"})";
    // The address's members stand flat between gazetteer_id and latitude, under snake case keys.
    EXPECT_EQ(json::to_json(row), row_json);
    EXPECT_EQ(json::read_stored<SnapshotPlaceResolution>(row_json), row);
    // The positional form lists the same 16 values in that order.
    EXPECT_EQ(json::read_stored<SnapshotPlaceResolution>(
                  R"(["f1","approved",null,"Boston, Massachusetts","Boston","Suffolk","Massachusetts","United States",)"
                  R"("US",42.5,null,"manual","high","","","2024-01-02T03:04:05Z"])"),
              row);
    // Four elements against 16 are refused with the expected length.
    EXPECT_EQ(stored_error<SnapshotPlaceResolution>(R"(["f1","approved",null,"Boston"])"),
              "invalid length 4, expected struct SnapshotPlaceResolution with 16 elements");
    // countryCode is not a stored key, and label is the field reported missing; the absent
    // gazetteer_id is not reported.
    EXPECT_EQ(stored_error<SnapshotPlaceResolution>(R"({"fact_id":"f1","status":"approved","countryCode":"US"})"),
              "missing field `label`");
}

TEST(json_reader, RoundTrips) {
    Fact fact = sample_fact();
    // Written and read back, the fact compares equal, first with sourceId absent, then set.
    EXPECT_EQ(json::read_stored<Fact>(json::to_json(fact)), fact);
    fact.source_id = "s1";
    EXPECT_EQ(json::read_stored<Fact>(json::to_json(fact)), fact);
    // Reading keeps the name's spaces; the fact is given in positional form inside the object
    // form.
    PersonInput input{"p1", " Ann ", {"Anna"}, "", "living", "F", {FactInput{std::nullopt, "birth", "", "", "", "s"}}};
    auto parsed =
        json::parse(R"({"id":"p1","name":" Ann ","variants":["Anna"],"notes":"","livingStatus":"living","sex":"F",
        "facts":[[null,"birth","","","","s"]]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(json::read_value<PersonInput>(*parsed, json::Mode::Argument), input);
}

TEST(json_reader, OptionalAndDefaultMembers) {
    auto fact = json::read_stored<Fact>(
        R"({"id":"f","personId":"p","kind":"k","dateText":"","place":"","detail":"","provenance":"user"})");
    ASSERT_TRUE(fact);
    EXPECT_EQ(fact->source_id, std::nullopt);
    // The positional form still needs null in that slot; white space around the value is allowed.
    auto from_array = json::read_stored<Fact>(R"( ["f","p","k","","","","user",null] )");
    ASSERT_TRUE(from_array);
    // Object and positional forms give equal records.
    EXPECT_EQ(*from_array, *fact);
    // A stray key is skipped with its value, whatever it holds.
    auto stray = json::read_stored<Fact>(
        R"({"version":{"a":[1,2]},"id":"f","personId":"p","kind":"k","dateText":"","place":"","detail":"","provenance":"user","sourceId":null})");
    // The unknown version key is skipped, nested contents and all.
    EXPECT_EQ(stray, fact);

    auto parsed = json::parse(R"({"name":"Ann","variants":[],"notes":"","livingStatus":"unknown","facts":[]})");
    auto input = json::read_value<PersonInput>(*parsed, json::Mode::Argument);
    ASSERT_TRUE(input);
    // An absent sex defaults to the empty string, an absent id to nullopt.
    EXPECT_EQ(input->sex, "");
    EXPECT_EQ(input->id, std::nullopt);

    auto subject = json::read_stored<ChangeSubject>(R"(["person",null,"Ann",null])");
    ASSERT_TRUE(subject);
    EXPECT_EQ(*subject, (ChangeSubject{"person", std::nullopt, "Ann", std::nullopt}));
}

TEST(json_reader, StoredRefusals) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Absent fields are reported one at a time, kind before the later provenance; a duplicate key
    // is refused even with other fields absent; each wrong JSON type has its own wording; and a
    // positional array must hold exactly 8 elements, the trailing optional included.
    const Case facts[] = {
        {R"({"id":"f","personId":"p","dateText":"","place":"","detail":""})", "missing field `kind`"},
        {R"({"id":"f","personId":"p","kind":"k","dateText":"","place":"","detail":""})", "missing field `provenance`"},
        {R"({"id":"f","id":"f","personId":"p"})", "duplicate field `id`"},
        {R"({"sourceId":null,"sourceId":null})", "duplicate field `sourceId`"},
        {R"({"id":5})", "invalid type: integer `5`, expected a string"},
        {R"({"id":null})", "invalid type: null, expected a string"},
        {R"({"id":"f","personId":true})", "invalid type: boolean `true`, expected a string"},
        {R"({"id":[]})", "invalid type: sequence, expected a string"},
        {R"({"id":{}})", "invalid type: map, expected a string"},
        {R"({"id":1.5})", "invalid type: floating point `1.5`, expected a string"},
        {R"("f")", "invalid type: string \"f\", expected struct Fact"},
        {R"(null)", "invalid type: null, expected struct Fact"},
        {R"(["f","p","k","","","","user"])", "invalid length 7, expected struct Fact with 8 elements"},
        {R"(["f","p","k","","","","user",null,1])", "invalid length 9, expected fewer elements in array"},
        {R"([])", "invalid length 0, expected struct Fact with 8 elements"},
    };
    for (const auto& c : facts) EXPECT_EQ(stored_error<Fact>(c.text), c.message) << c.text;

    // A ChangeSubject array needs all 4 elements; role may be absent from the object form, but
    // when present it must be a string.
    const Case subjects[] = {
        {R"(["tree",null,"Smith"])", "invalid length 3, expected struct ChangeSubject with 4 elements"},
        {R"(7)", "invalid type: integer `7`, expected struct ChangeSubject"},
        {R"({"kind":"tree","id":null})", "missing field `label`"},
        {R"({"kind":"tree","label":"x","role":3})", "invalid type: integer `3`, expected a string"},
    };
    for (const auto& c : subjects) EXPECT_EQ(stored_error<ChangeSubject>(c.text), c.message) << c.text;

    // Only white space may follow a stored value; broken JSON is refused by the tokenizer.
    EXPECT_TRUE(json::read_stored<ChangeSubject>(" [\"tree\",null,\"x\",null] \n\t").has_value());
    // Text after the value, an unclosed array and empty text are refused.
    EXPECT_FALSE(json::read_stored<ChangeSubject>(R"(["tree",null,"x",null] x)").has_value());
    EXPECT_FALSE(json::read_stored<ChangeSubject>(R"(["tree",null,"x",null)").has_value());
    EXPECT_FALSE(json::read_stored<ChangeSubject>("").has_value());
}

TEST(json_reader, ArgumentRefusals) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In argument mode an optional string may be absent but not null; nested records name their
    // own struct in the message and a nested positional array is counted against its own length.
    const Case cases[] = {
        {R"({"variants":[],"notes":"","livingStatus":"x","facts":[]})", "missing field `name`"},
        {R"({"variants":[]})", "missing field `name`"},
        {R"({"name":"A","variants":[],"notes":"","livingStatus":"x","sex":null,"facts":[]})",
         "invalid type: null, expected a string"},
        {R"({"name":"A","variants":[null],"notes":"","livingStatus":"x","facts":[]})",
         "invalid type: null, expected a string"},
        {R"({"name":"A","variants":[3],"notes":"","livingStatus":"x","facts":[]})",
         "invalid type: integer `3`, expected a string"},
        {R"({"name":"A","variants":"x","notes":"","livingStatus":"x","facts":[]})",
         "invalid type: string \"x\", expected a sequence"},
        {R"({"name":"A","variants":[],"notes":"","livingStatus":"x","facts":["f"]})",
         "invalid type: string \"f\", expected struct FactInput"},
        {R"({"name":"A","variants":[],"notes":"","livingStatus":"x","facts":[null]})",
         "invalid type: null, expected struct FactInput"},
        {R"({"name":"A","variants":[],"notes":"","livingStatus":"x","facts":[{"kind":"b"}]})",
         "missing field `dateText`"},
        {R"({"name":"A","variants":[],"notes":"","livingStatus":"x","facts":[[null,"b","","",""]]})",
         "invalid length 5, expected struct FactInput with 6 elements"},
        {R"([null,"A",[],"","x",""])", "invalid length 6, expected struct PersonInput with 7 elements"},
        {R"(5)", "invalid type: integer `5`, expected struct PersonInput"},
    };
    for (const auto& c : cases) EXPECT_EQ(argument_error<PersonInput>(c.text), c.message) << c.text;

    // Command arguments take the last value of a repeated key instead of refusing it.
    auto parsed = json::parse(R"({"name":"A","name":"B","variants":[],"notes":"","livingStatus":"x","facts":[]})");
    auto input = json::read_value<PersonInput>(*parsed, json::Mode::Argument);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->name, "B");
}

TEST(json_arguments, BridgeRefusalTexts) {
    // One value of each awkward kind: 3.0, 2^63 just past int64, -2^63 just inside it, and a
    // string holding a quote.
    auto body = *json::parse(R"({"treeId":5,"n":3.0,"big":9223372036854775808,"neg":-9223372036854775808,"ids":[7],
        "one":7,"input":{"variants":[]},"text":"a\"b"})");
    struct Case {
        std::string message;
        std::string expected;
    };
    // Answers "ok" on success, so a wrongly accepted case shows in the comparison.
    auto error_of = [](auto result) { return result ? std::string("ok") : result.error().message; };
    // Each refusal reads "invalid args `key` for command `name`: " then the reader's message; an
    // absent key gets an inner text naming command and key, and 3.0 counts as floating point, not
    // i64.
    const Case cases[] = {
        {error_of(decode_argument<std::string>(body, "list_changes", "treeId")),
         "invalid args `treeId` for command `list_changes`: invalid type: integer `5`, expected a string"},
        {error_of(decode_argument<std::string>(body, "get_person", "personId")),
         "invalid args `personId` for command `get_person`: command get_person missing required key personId"},
        {error_of(decode_argument<int64_t>(body, "approve_issue", "n")),
         "invalid args `n` for command `approve_issue`: invalid type: floating point `3.0`, expected i64"},
        {error_of(decode_argument<int64_t>(body, "approve_issue", "big")),
         "invalid args `big` for command `approve_issue`: invalid value: integer `9223372036854775808`, expected i64"},
        {error_of(decode_argument<std::vector<std::string>>(body, "list_portraits", "one")),
         "invalid args `one` for command `list_portraits`: invalid type: integer `7`, expected a sequence"},
        {error_of(decode_argument<std::vector<std::string>>(body, "list_portraits", "ids")),
         "invalid args `ids` for command `list_portraits`: invalid type: integer `7`, expected a string"},
        {error_of(decode_argument<PersonInput>(body, "save_person", "input")),
         "invalid args `input` for command `save_person`: missing field `name`"},
        {error_of(decode_argument<std::optional<std::string>>(body, "list_people", "one")),
         "invalid args `one` for command `list_people`: invalid type: integer `7`, expected a string"},
        {error_of(decode_argument<bool>(body, "set_place_ai_consent", "text")),
         "invalid args `text` for command `set_place_ai_consent`: invalid type: string \"a\\\"b\", expected a boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, c.expected);

    // -2^63 is the lowest int64 and decodes.
    EXPECT_EQ(decode_argument<int64_t>(body, "x", "neg"), INT64_MIN);
    // An absent optional argument gives nullopt, though a present one of the wrong type (one,
    // above) is refused.
    EXPECT_EQ(decode_argument<std::optional<std::string>>(body, "list_people", "search"), std::nullopt);
    // Arguments that are no object have no keys.
    auto not_object = *json::parse("[1]");
    // Keys are looked up only in an object, so an array answers missing.
    EXPECT_EQ(error_of(decode_argument<std::string>(not_object, "get_person", "treeId")),
              "invalid args `treeId` for command `get_person`: command get_person missing required key treeId");
}

TEST(json_parse, KeepsRepeatedKeysAndNumberKinds) {
    // With c present the whole text is refused, so the repeated keys are checked on the text
    // without it.
    auto v = json::parse(R"({"a":1,"a":-2,"b":18446744073709551615,"c":1e400})");
    // A number beyond every integer type is a float; 1e400 overflows and is refused by the tokenizer.
    EXPECT_FALSE(v.has_value());
    v = json::parse(R"({"a":1,"a":-2,"b":18446744073709551615})");
    ASSERT_TRUE(v);
    // Both a members are kept, three in all, and find answers the later one.
    ASSERT_EQ(v->object.size(), 3u);
    EXPECT_EQ(v->find("a")->integer, -2);
    // 2^64 - 1 is past int64, so it is held as Unsigned.
    EXPECT_EQ(v->find("b")->kind, json::Value::Kind::Unsigned);
    json::Writer w;
    w.value(*v);
    // Written back unchanged, repeated key and order included.
    EXPECT_EQ(w.text(), R"({"a":1,"a":-2,"b":18446744073709551615})");
}

TEST(json_value, FindStringGivesTheLastMemberOnlyWhenItIsAString) {
    const auto object = *json::parse(R"({"s":1,"s":"x","n":2,"z":null})");
    // s answers "x", the later of its two values; the number n, null z, an absent key and an array
    // root give nullptr.
    ASSERT_NE(object.find_string("s"), nullptr);
    EXPECT_EQ(*object.find_string("s"), "x");
    EXPECT_EQ(object.find_string("n"), nullptr);
    EXPECT_EQ(object.find_string("z"), nullptr);
    EXPECT_EQ(object.find_string("missing"), nullptr);
    EXPECT_EQ(json::parse(R"(["s"])")->find_string("s"), nullptr);
}

namespace {

// `depth` arrays inside each other, closed or left open, with a value at the bottom.
std::string nested_arrays(std::size_t depth, bool closed) {
    return std::string(depth, '[') + "1" + (closed ? std::string(depth, ']') : std::string());
}

// A value of `depth` single-element arrays built without the parser.
json::Value deep_value(std::size_t depth) {
    json::Value root;
    // at points to the innermost value; each new element sits in a vector nothing else is added
    // to, so the pointer stays valid.
    json::Value* at = &root;
    for (std::size_t i = 0; i < depth; ++i) {
        at->kind = json::Value::Kind::Array;
        at = &at->array.emplace_back();
    }
    *at = json::Value::make_string("bottom");
    return root;
}

// The depth of a chain of single-element arrays and the value at its bottom.
std::pair<std::size_t, const json::Value*> chain_of(const json::Value& value) {
    std::size_t depth = 0;
    const json::Value* at = &value;
    // Stops at the first value that is not an array of exactly one element.
    while (at->is_array() && at->array.size() == 1) {
        at = &at->array.front();
        ++depth;
    }
    return {depth, at};
}

}  // namespace

TEST(json_parse, RefusesNestingDeeperThanTheBound) {
    const std::string message = "JSON nested deeper than 256 levels";
    EXPECT_EQ(json::nesting_too_deep_message(), message);
    // 256 levels is the most accepted, and all of them survive parsing.
    ASSERT_TRUE(json::parse(nested_arrays(256, true)));
    EXPECT_EQ(chain_of(*json::parse(nested_arrays(256, true))).first, 256u);
    // 500,000 unclosed arrays get the nesting message, so the bound is met before the absent
    // closers; mixed nesting counts every level: 200 arrays, the object, 56 arrays and the inner
    // {} make 258 and fail, with 54 they make 256 and pass.
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {nested_arrays(257, true), true},
        {nested_arrays(500'000, true), true},
        {nested_arrays(500'000, false), true},
        {std::string(200, '[') + R"({"a":)" + std::string(56, '[') + "{}" + std::string(56, ']') + "}" +
             std::string(200, ']'),
         true},
        {std::string(200, '[') + R"({"a":)" + std::string(54, '[') + "{}" + std::string(54, ']') + "}" +
             std::string(200, ']'),
         false},
    };
    for (const auto& c : cases) {
        const auto parsed = json::parse(c.text);
        EXPECT_EQ(!parsed, c.refused) << c.text.substr(0, 40);
        if (!parsed) {
            EXPECT_EQ(parsed.error().message, message);
        }
    }
    // A refusal for nesting does not hide a syntax error met first.
    EXPECT_NE(json::parse("[1,]" + nested_arrays(300, true)).error().message, message);
}

TEST(json_value, DeepValuesAreCopiedAndFreedWithoutRecursion) {
    // Deep enough that a recursive copy or free would run out of stack.
    constexpr std::size_t depth = 200'000;
    json::Value original = deep_value(depth);
    json::Value copy(original);
    EXPECT_EQ(chain_of(copy).first, depth);
    EXPECT_EQ(chain_of(copy).second->string, "bottom");
    // The bottom strings sit at different addresses, so the copy holds its own chain.
    EXPECT_NE(&chain_of(copy).second->string, &chain_of(original).second->string);

    json::Value assigned = json::Value::make_object({{"k", json::Value::make_string("old")}});
    // Assigning over an object replaces it whole with the array chain.
    assigned = original;
    EXPECT_EQ(chain_of(assigned).first, depth);

    // Taking a part of a value in place of the whole keeps the part.
    json::Value part = deep_value(3);
    // Moving a value's own child into it: depth 3 becomes 2, the child surviving the release of
    // the parent that held it.
    part = std::move(part.array.front());
    EXPECT_EQ(chain_of(part).first, 2u);
    json::Value outer = deep_value(3);
    // Copy-assigning a grandchild into its root: depth 3 becomes 1, bottom string kept.
    outer = outer.array.front().array.front();
    EXPECT_EQ(chain_of(outer).first, 1u);
    EXPECT_EQ(chain_of(outer).second->string, "bottom");

    // Objects hold members whose values nest too.
    json::Value object = json::Value::make_object({{"a", deep_value(depth)}, {"b", json::Value::make_integer(2)}});
    // Member order and both values survive the copy, the deep chain under a included.
    json::Value object_copy = object;
    ASSERT_EQ(object_copy.object.size(), 2u);
    EXPECT_EQ(object_copy.object[0].first, "a");
    EXPECT_EQ(chain_of(object_copy.object[0].second).first, depth);
    EXPECT_EQ(object_copy.find("b")->unsigned_, 2u);
}
