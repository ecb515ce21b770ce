/*
 * Tests the JSON form of database records. It checks the exact text to_json writes for each record
 * type, that read_stored reads written records back unchanged, and which inputs the readers accept
 * or refuse, with the exact error messages. A stored record can be read either as an object with
 * named keys or as an array with its fields in declaration order. Missing, repeated, mistyped and
 * wrongly sized input is refused. The person_with and person_without helpers build a valid person
 * text that differs in one member, so each refusal has a single cause. PersonInput is read in
 * argument mode and keeps its texts as sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/json.h"
#include "db/records.h"

using namespace brevanty;

namespace {

// One refusal case: the input text and the exact error message it must produce.
struct Refusal {
    const char* text;
    const char* message;
};

// Returns "accepted" on success, so one EXPECT_EQ covers both outcomes; a text that should fail
// but is read shows up as "accepted".
template <typename T>
std::string stored_error(std::string_view text) {
    auto result = json::read_stored<T>(text);
    return result ? std::string("accepted") : result.error().message;
}

template <typename T>
void expect_refusals(std::initializer_list<Refusal> cases) {
    // The input text is streamed after a failed check to show which case failed.
    for (const auto& c : cases) EXPECT_EQ(stored_error<T>(c.text), c.message) << c.text;
}

// Fields in declaration order: id, person, kind, date text, place, detail, provenance, source.
// Only the id and the source vary between calls.
Fact fact(std::string id, std::optional<std::string> source_id = std::nullopt) {
    return Fact{std::move(id), "p1", "birth", "1 JAN 1900", "Ystad", "", "gedcom", std::move(source_id)};
}

// Fields follow the key order of bare_person_json: id, name, variants, notes, living status, sex,
// version, preferred birth fact, facts.
Person bare_person() {
    return Person{"p1", "Ann", {}, "", "unknown", "", 1, std::nullopt, {}};
}

// The exact text to_json writes for bare_person, also used as the base text for person_with and
// person_without.
constexpr std::string_view bare_person_json =
    R"({"id":"p1","name":"Ann","variants":[],"notes":"","livingStatus":"unknown","sex":"","version":1,"preferredBirthFactId":null,"facts":[]})";

// A valid Person object with one member replaced by the given "key":value text.
std::string person_with(std::string_view key, std::string_view value) {
    // The replacement value is pasted in as raw text, not parsed, so it can be any text at all,
    // such as 1.0 or a number too large for i64.
    json::Value person = *json::parse(bare_person_json);
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : person.object) {
        if (!first) out += ",";
        first = false;
        // If no member has the given key, the output keeps every member as it is.
        out += "\"" + k + "\":" + (k == key ? std::string(value) : json::to_json(v));
    }
    return out + "}";
}

// The same without the key.
std::string person_without(std::string_view key) {
    json::Value person = *json::parse(bare_person_json);
    // Removes every member with that key; the rest are written out again by to_json.
    std::erase_if(person.object, [&](const json::Member& m) { return m.first == key; });
    return json::to_json(person);
}

}  // namespace

// Keys are camelCase and follow field order, and absent optionals are written as null. Quotes and
// newlines are escaped, while "Ölund" is written as is. A ChangeSubject writes a null id but
// leaves out "role" when it has none, as c1 shows next to c2.
TEST(records_json, WrittenTexts) {
    struct Case {
        std::string written;
        std::string_view expected;
    };
    // A version of -1 checks that negative numbers are written plainly.
    Person full{"p2",
                "Bo \"B\" Lind",
                {"Bo", "Bosse"},
                "line1\nline2",
                "deceased",
                "M",
                -1,
                "f1",
                {fact("f1"), fact("f2", "s1")}};
    const Case cases[] = {
        {json::to_json(bare_person()), bare_person_json},
        {json::to_json(full),
         R"({"id":"p2","name":"Bo \"B\" Lind","variants":["Bo","Bosse"],"notes":"line1\nline2","livingStatus":"deceased","sex":"M","version":-1,"preferredBirthFactId":"f1","facts":[)"
         R"({"id":"f1","personId":"p1","kind":"birth","dateText":"1 JAN 1900","place":"Ystad","detail":"","provenance":"gedcom","sourceId":null},)"
         R"({"id":"f2","personId":"p1","kind":"birth","dateText":"1 JAN 1900","place":"Ystad","detail":"","provenance":"gedcom","sourceId":"s1"}]})"},
        {json::to_json(TreeSummary{"t1", "Ölund", "2025-03-04T05:06:07.120+00:00", 42}),
         R"({"id":"t1","name":"Ölund","createdAt":"2025-03-04T05:06:07.120+00:00","peopleCount":42})"},
        {json::to_json(std::vector<TreeSummary>{}), "[]"},
        {json::to_json(PersonDeletionPreview{"p1", "Ann", 2, 3, 0}),
         R"({"personId":"p1","name":"Ann","relationships":2,"facts":3,"attachments":0})"},
        {json::to_json(Portrait{"p1", "a1", "data:image/png;base64,iVBO"}),
         R"({"personId":"p1","attachmentId":"a1","dataUrl":"data:image/png;base64,iVBO"})"},
        {json::to_json(Relationship{"r1", "p1", "p2", "biological_parent", "user", std::nullopt}),
         R"({"id":"r1","fromId":"p1","toId":"p2","kind":"biological_parent","provenance":"user","sourceId":null})"},
        {json::to_json(Relationship{"r2", "p1", "p2", "spouse", "gedcom", "s1"}),
         R"({"id":"r2","fromId":"p1","toId":"p2","kind":"spouse","provenance":"gedcom","sourceId":"s1"})"},
        {json::to_json(
             std::vector<Source>{{"s1", "Parish book", "", "", ""}, {"s2", "Census", "https://x/y", "p. 4", "n"}}),
         R"([{"id":"s1","title":"Parish book","url":"","citation":"","notes":""},{"id":"s2","title":"Census","url":"https://x/y","citation":"p. 4","notes":"n"}])"},
        {json::to_json(Attachment{"a1", "p1", "Ann 1920.jpg", "media/a1", "", ""}),
         R"({"id":"a1","personId":"p1","name":"Ann 1920.jpg","relativePath":"media/a1","contentType":"","createdAt":""})"},
        {json::to_json(ChangeEntry{"c1",
                                   "2025-03-04T05:06:07+00:00",
                                   "Created tree",
                                   "manual",
                                   false,
                                   {ChangeSubject{"tree", std::nullopt, "Smith", std::nullopt}}}),
         R"({"id":"c1","createdAt":"2025-03-04T05:06:07+00:00","summary":"Created tree","kind":"manual","canUndo":false,"subjects":[{"kind":"tree","id":null,"label":"Smith"}]})"},
        {json::to_json(ChangeEntry{"c2",
                                   "t",
                                   "Approved: merge likely duplicate people",
                                   "merge",
                                   true,
                                   {ChangeSubject{"kept", "p1", "Ann", "Kept"}}}),
         R"({"id":"c2","createdAt":"t","summary":"Approved: merge likely duplicate people","kind":"merge","canUndo":true,"subjects":[{"kind":"kept","id":"p1","label":"Ann","role":"Kept"}]})"},
        {json::to_json(ChangeEntry{"c3", "t", "Renamed tree", "manual", false, {}}),
         R"({"id":"c3","createdAt":"t","summary":"Renamed tree","kind":"manual","canUndo":false,"subjects":[]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(records_json, StoredRecordsReadBackUnchanged) {
    // INT64_MIN, a tab and "é" must all read back unchanged, and variants listed out of order
    // ("b", "A") keep that order.
    Person full{"p2", "Åsa \u00e9\t", {"b", "A"}, "", "living", "F", INT64_MIN, "f9", {fact("f1"), fact("f2", "s1")}};
    for (const Person& person : {bare_person(), full})
        EXPECT_EQ(json::read_stored<Person>(json::to_json(person)), person);
    for (const Fact& f : {fact("f1"), fact("f2", "s1")}) EXPECT_EQ(json::read_stored<Fact>(json::to_json(f)), f);
    for (const Relationship& r : {Relationship{"r", "a", "b", "spouse", "user", std::nullopt},
                                  Relationship{"r", "a", "b", "partner", "gedcom", "s"}})
        EXPECT_EQ(json::read_stored<Relationship>(json::to_json(r)), r);
    Attachment attachment{"a", "p", "x.png", "media/a", "image/png", "2025-03-04T05:06:07+00:00"};
    EXPECT_EQ(json::read_stored<Attachment>(json::to_json(attachment)), attachment);
}

// The reader checks shape, not meaning. A missing preferredBirthFactId reads as null, and a
// version of -1 is accepted. A fact may name another person, and the preferred fact need not
// exist. Unknown keys are skipped along with their nested content, and white space around the text
// is allowed. A Person can also be written as a nine-element array.
TEST(records_json, PersonReaderAcceptsFormNotValues) {
    struct Case {
        std::string text;
        Person expected;
    };
    Person without_birth_fact = bare_person();
    Person minus_one = bare_person();
    minus_one.version = -1;
    Person mixed = bare_person();
    mixed.facts = {fact("f1"), fact("f2", "s1")};
    mixed.facts[0].person_id = "someone-else";
    mixed.preferred_birth_fact_id = "nowhere";
    const Case cases[] = {
        {person_without("preferredBirthFactId"), without_birth_fact},
        {person_with("version", "-1"), minus_one},
        // Facts may mix both forms and name another person; the preferred fact need not exist.
        {R"( { "id":"p1","name":"Ann","variants":[],"notes":"","livingStatus":"unknown","sex":"","version":1,
              "preferredBirthFactId":"nowhere","stray":{"x":[1,null]},
              "facts":[{"id":"f1","personId":"someone-else","kind":"birth","dateText":"1 JAN 1900","place":"Ystad","detail":"","provenance":"gedcom"},
                       ["f2","p1","birth","1 JAN 1900","Ystad","","gedcom","s1"]] } )",
         mixed},
        {R"(["p1","Ann",[],"","unknown","",1,null,[]])", bare_person()},
    };
    for (const auto& c : cases) EXPECT_EQ(json::read_stored<Person>(c.text), c.expected) << c.text;
}

// The version must be an integer that fits in i64. 1.0 and "1" fail on type, while
// 9223372036854775808, which is one more than the i64 maximum 9223372036854775807, fails on value.
// In object form a fact may leave out sourceId, but the array form still needs all 8 elements. A
// Person array needs exactly 9: with 8 the message names that count, and with 10 it says "fewer
// elements".
TEST(records_json, PersonReaderRefusals) {
    const std::string cases[][2] = {
        {person_without("sex"), "missing field `sex`"},
        {person_without("facts"), "missing field `facts`"},
        {person_with("notes", "null"), "invalid type: null, expected a string"},
        {person_with("variants", "[null]"), "invalid type: null, expected a string"},
        {person_with("version", "1.0"), "invalid type: floating point `1.0`, expected i64"},
        {person_with("version", "\"1\""), "invalid type: string \"1\", expected i64"},
        {person_with("version", "9223372036854775808"), "invalid value: integer `9223372036854775808`, expected i64"},
        {person_with("facts", "[\"f\"]"), "invalid type: string \"f\", expected struct Fact"},
        {person_with("facts", "[3]"), "invalid type: integer `3`, expected struct Fact"},
        {person_with("facts", "[null]"), "invalid type: null, expected struct Fact"},
        {person_with("facts", R"([["f","p","k","","","","user"]])"),
         "invalid length 7, expected struct Fact with 8 elements"},
        {person_with("preferredBirthFactId", "5"), "invalid type: integer `5`, expected a string"},
        // A repeated key is refused even with equal values, null included.
        {R"({"id":"p1","id":"p1"})", "duplicate field `id`"},
        {R"({"preferredBirthFactId":null,"preferredBirthFactId":null})", "duplicate field `preferredBirthFactId`"},
        {R"(["p1","Ann",[],"","unknown","",1,null])", "invalid length 8, expected struct Person with 9 elements"},
        {R"(["p1","Ann",[],"","unknown","",1,null,[],0])", "invalid length 10, expected fewer elements in array"},
        {R"("p1")", "invalid type: string \"p1\", expected struct Person"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored_error<Person>(c[0]), c[1]) << c[0];
    // Only white space may follow a whole stored text.
    EXPECT_EQ(json::read_stored<Person>(std::string(bare_person_json) + " \n"), bare_person());
    // Non-space text after a valid record is refused, though the exact message is not pinned here.
    EXPECT_NE(stored_error<Fact>(json::to_json(fact("f")) + " x"), "accepted");
}

// When several keys are missing, the one named is the first in field order. The first text lacks
// both kind and provenance, and the error names kind. An unknown key such as version inside a fact
// is skipped.
TEST(records_json, FactReaderRefusals) {
    expect_refusals<Fact>({
        // The first missing key in declaration order is named.
        {R"({"id":"f","personId":"p","dateText":"","place":"","detail":""})", "missing field `kind`"},
        {R"({"id":"f","personId":"p","kind":"k","dateText":"","place":"","detail":"","sourceId":"s"})",
         "missing field `provenance`"},
        {R"(["f","p","k","","","","user",null,null])", "invalid length 9, expected fewer elements in array"},
    });
    // A stray `version` inside a fact is skipped.
    auto stray = json::read_stored<Fact>(
        R"({"id":"f1","personId":"p1","kind":"birth","dateText":"1 JAN 1900","place":"Ystad","detail":"","provenance":"gedcom","version":3})");
    EXPECT_EQ(stray, fact("f1"));
}

// Relationship keys may come in any order, and a missing sourceId reads as nullopt. A null fromId
// is refused for its type even though other fields are missing too. An Attachment's contentType
// key is required even though its value may be empty.
TEST(records_json, RelationshipAndAttachmentReaderRefusals) {
    expect_refusals<Relationship>({
        {R"({"id":"r","fromId":"a","toId":"b","kind":"spouse"})", "missing field `provenance`"},
        {R"({"id":"r","fromId":null})", "invalid type: null, expected a string"},
        {R"({"id":"r","id":"r"})", "duplicate field `id`"},
        {R"(null)", "invalid type: null, expected struct Relationship"},
        {R"(["r","a","b","spouse","user"])", "invalid length 5, expected struct Relationship with 6 elements"},
        {R"(["r","a","b","spouse","user",null,1])", "invalid length 7, expected fewer elements in array"},
    });
    auto no_source =
        json::read_stored<Relationship>(R"({"kind":"spouse","id":"r","fromId":"a","toId":"b","provenance":"user"})");
    ASSERT_TRUE(no_source);
    EXPECT_EQ(no_source->source_id, std::nullopt);

    expect_refusals<Attachment>({
        // The empty text is a valid content type, but the key itself is required.
        {R"({"id":"a","personId":"p","name":"n","relativePath":"media/a","createdAt":""})",
         "missing field `contentType`"},
        {R"(["a","p","n","media/a",""])", "invalid length 5, expected struct Attachment with 6 elements"},
        {R"(true)", "invalid type: boolean `true`, expected struct Attachment"},
    });
    // Reading a vector stops at the first bad element and reports it with the element type; the
    // valid element before it does not help.
    EXPECT_EQ(stored_error<std::vector<Attachment>>(
                  R"([{"id":"a","personId":"p","name":"n","relativePath":"r","contentType":"","createdAt":""},3])"),
              "invalid type: integer `3`, expected struct Attachment");
    // An empty array reads as an empty vector, not an error.
    EXPECT_EQ(json::read_stored<std::vector<Relationship>>("[]").value(), std::vector<Relationship>{});
}

// In argument mode, PersonInput keeps names, blanks and the unknown living status "maybe" exactly
// as sent. The object form here leaves out sex and carries a stray version, and it still reads the
// same as the seven-element array, whose facts have six fields each.
TEST(records_json, PersonInputReadsTextsAsSent) {
    auto read = [](std::string_view text) {
        return json::read_value<PersonInput>(*json::parse(text), json::Mode::Argument);
    };
    PersonInput expected{
        std::nullopt, "  Ann ", {""}, "", "maybe", "", {FactInput{std::nullopt, "birth", "", "", " ", std::nullopt}}};
    // Nulls for the optional ids, a stray key, blanks and unknown words are all read unchanged.
    const std::string_view accepted[] = {
        R"({"id":null,"name":"  Ann ","variants":[""],"notes":"","livingStatus":"maybe","version":7,
            "facts":[{"id":null,"kind":"birth","dateText":"","place":"","detail":" ","sourceId":null}]})",
        R"([null,"  Ann ",[""],"","maybe","",[[null,"birth","",""," ",null]]])",
    };
    for (auto text : accepted) EXPECT_EQ(read(text), expected) << text;
}
