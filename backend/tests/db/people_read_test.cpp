/*
 * Tests how people are read: the LIKE pattern built from search text, what search_people matches
 * and in what order, the written list of everyone, read_tree_core's light people with the home
 * person, and the detail readers. The fixture's search and core helpers record a failure and then
 * return empty values, so a test goes on to report its other checks. names_found reduces a search
 * to the names found. Several tests compare search results with read_person_detail, so both paths
 * must produce equal Person values.
 */
#include <gtest/gtest.h>

#include "core/json.h"
#include "db/home_person.h"
#include "db/people.h"
#include "db/relationships.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::fact_input;
using test_support::person_input;

namespace {

class PeopleRead : public test_support::TreeFixture {
protected:
    // EXPECT rather than ASSERT records the failure and returns an empty list, so the caller's own
    // checks still run and report.
    std::vector<Person> search(std::optional<std::string_view> text) {
        auto people = search_people(data(), tree_id(), text);
        EXPECT_TRUE(people) << error_of(people);
        return people.value_or(std::vector<Person>{});
    }

    std::vector<std::string> names_found(std::optional<std::string_view> text) {
        std::vector<std::string> names;
        for (const auto& person : search(text)) names.push_back(person.name);
        return names;
    }

    TreeCore core() {
        auto core = read_tree_core(data(), tree_id());
        EXPECT_TRUE(core) << error_of(core);
        return core.value_or(TreeCore{});
    }
};

using people_search = PeopleRead;
using people_tree_core = PeopleRead;
using people_detail = PeopleRead;

}  // namespace

// Text is trimmed of ASCII white space and U+3000, then wrapped in %. Unset or blank text gives
// "%%", which matches everyone. Worked through for the input \%_, the backslash is doubled first
// to \\, then % becomes \% and _ becomes \_, giving %\\\%\_%.
TEST(people_search_pattern, EscapesTheLikeSpecialsAfterTrimming) {
    struct Case {
        std::optional<std::string_view> text;
        std::string pattern;
    };
    for (const auto& [text, pattern] : std::vector<Case>{
             {std::nullopt, "%%"},
             {"", "%%"},
             {" \t\u3000", "%%"},
             {"  smi ", "%smi%"},
             {"50%", "%50\\%%"},
             {"a_b", "%a\\_b%"},
             {"a\\b", "%a\\\\b%"},
             // The backslash is doubled first, so the escapes added for % and _ stay single.
             {"\\%_", "%\\\\\\%\\_%"},
         })
        EXPECT_EQ(people_search_pattern(text), pattern) << (text ? *text : "none");
}

// An empty tree gives an empty list. Unset, empty and blank text each list all three people in
// byte order of name, each with its variants and facts.
TEST_F(people_search, NoOrBlankTextListsEveryPersonByNameComplete) {
    EXPECT_TRUE(search(std::nullopt).empty());
    add_person("beth", {fact_input("birth", "1900")});
    add_person("Adam", {}, {"Ad"});
    add_person("Carl");
    for (std::optional<std::string_view> text : {std::optional<std::string_view>{}, std::optional<std::string_view>{""},
                                                 std::optional<std::string_view>{"   "}}) {
        auto people = search(text);
        ASSERT_EQ(people.size(), 3u);
        EXPECT_EQ(people[0].name, "Adam");
        EXPECT_EQ(people[0].variants, std::vector<std::string>{"Ad"});
        EXPECT_EQ(people[1].name, "Carl");
        EXPECT_TRUE(people[1].variants.empty());
        EXPECT_TRUE(people[1].facts.empty());
        EXPECT_EQ(people[2].name, "beth");  // byte order: capitals first
        ASSERT_EQ(people[2].facts.size(), 1u);
        EXPECT_EQ(people[2].facts[0].date_text, "1900");
    }
}

// Only ASCII letters ignore case: "smi" finds Smith and Goldsmith, listed in name order. The
// lowercase é bytes never match É, though É itself is found.
TEST_F(people_search, FindsTrimmedTextInsideNamesIgnoringAsciiCaseOnly) {
    add_person("Smith");
    add_person("Goldsmith");
    add_person("Jones");
    add_person("\xc3\x89mile");  // É
    EXPECT_EQ(names_found("  smi "), (std::vector<std::string>{"Goldsmith", "Smith"}));
    EXPECT_TRUE(names_found("\xc3\xa9").empty());  // é does not find É
    EXPECT_EQ(names_found("\xc3\x89"), std::vector<std::string>{"\xc3\x89mile"});
}

TEST_F(people_search, LikeSpecialsMatchOnlyThemselves) {
    // Each name with a special character is paired with a near twin that only an unescaped pattern
    // would match.
    for (const char* name : {"Sale 50% off", "Sale 50 off", "a_b", "axb", "back\\slash", "backslash"}) add_person(name);
    EXPECT_EQ(names_found("50%"), std::vector<std::string>{"Sale 50% off"});
    EXPECT_EQ(names_found("a_b"), std::vector<std::string>{"a_b"});
    // The C++ text "k\\s" is k\s, which matches back\slash but not backslash. A lone backslash
    // likewise finds only back\slash.
    EXPECT_EQ(names_found("k\\s"), std::vector<std::string>{"back\\slash"});
    EXPECT_EQ(names_found("\\"), std::vector<std::string>{"back\\slash"});
}

// John matches only through his variants. Jack Hill matches through both his name and a variant
// but appears once, and sorts before John.
TEST_F(people_search, PersonFoundThroughVariantsIsListedOnceWithAllVariantsAndFacts) {
    add_person("John", {fact_input("death", "1950"), fact_input("birth", "1890"), fact_input("birth", "1889")},
               {"beta", "Jackie", "Jack", "Alpha", "alpha"});
    add_person("Mary", {fact_input("birth", "1800")});
    add_person("Jack Hill", {}, {"Jackie"});  // found by name and by a variant: listed once
    // The extra people make the matches a small part of the tree.
    for (const char* name : {"Ann", "Bob", "Cy", "Dan", "Eve"}) add_person(name);
    auto people = search("jack");
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[1].name, "John");
    EXPECT_EQ(people[0].name, "Jack Hill");
    EXPECT_EQ(people[0].variants, std::vector<std::string>{"Jackie"});
    // Removing Jack Hill leaves John at index 0.
    people.erase(people.begin());
    // Variants come in byte order, capitals before lowercase. Facts come births by date first,
    // then the death, whatever order they were added in.
    EXPECT_EQ(people[0].variants, (std::vector<std::string>{"Alpha", "Jack", "Jackie", "alpha", "beta"}));
    ASSERT_EQ(people[0].facts.size(), 3u);
    EXPECT_EQ(people[0].facts[0].date_text, "1889");
    EXPECT_EQ(people[0].facts[1].date_text, "1890");
    EXPECT_EQ(people[0].facts[2].kind, "death");
    EXPECT_TRUE(search("nobody").empty());
}

TEST_F(people_search, FewOrManyMatchesCarryEveryVariantAndFactInOrder) {
    // A search that finds a small part of the tree looks up the rows of the people found; one that
    // finds most of it reads the tables whole. Both give every person as its detail does.
    std::vector<Person> saved;
    // Each person gets four facts and three variants out of order, so equality with the detail
    // reader also checks that both sort them alike.
    for (int i = 0; i < 12; ++i) {
        std::string n = std::to_string(10 + i);
        saved.push_back(add_person("Person " + n,
                                   {fact_input("death", "19" + n), fact_input("birth", "18" + n, "York"),
                                    fact_input("birth", "17" + n), fact_input("burial", "19" + n)},
                                   {"b" + n, "A" + n, "a" + n}));
    }
    auto conn = open();
    auto detail = [&](const Person& person) { return read_person_detail(conn, person.id).value(); };
    auto everyone = search(std::nullopt);
    ASSERT_EQ(everyone.size(), 12u);
    // Names "Person 10" to "Person 21" sort in the order they were added, so saved[i] lines up
    // with everyone[i].
    for (std::size_t i = 0; i < everyone.size(); ++i) EXPECT_EQ(everyone[i], detail(saved[i]));
    // "son 15" matches only the name Person 15. "a15" matches the variants a15 and A15 of the same
    // person, ignoring case, so one person is found either way. That person is saved[5].
    for (std::string_view text : {"son 15", "a15"}) {
        auto found = search(text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0], detail(saved[5])) << text;
        EXPECT_EQ(found[0].variants, (std::vector<std::string>{"A15", "a15", "b15"}));
    }
    // "person 1" matches Person 10 to 19, which takes the path used when most of the tree matches.
    auto most = search("person 1");  // ten of twelve
    ASSERT_EQ(most.size(), 10u);
    EXPECT_EQ(most[0], detail(saved[0]));
}

// The list of everyone is written from the rows, a large tree's facts read in stretches of
// rowids on connections of their own. Facts stored far apart fall in different stretches; the
// answer is still the records of the search written out, ties of kind and date in storage order.
TEST_F(people_search, TheWrittenListOfEveryoneIsTheSearchWrittenOut) {
    // With no people, the written list is the empty array "[]".
    auto written = [&] { return write_people_list_answer(data(), tree_id(), std::nullopt); };
    EXPECT_EQ(written().value(), "[]");
    const Person ann = add_person("Ann", {fact_input("birth", "1900")}, {"Anna"});
    const Person bob = add_person("Bob");
    add_person("Ann", {fact_input("death", "1950")});
    auto conn = open();
    // Facts are inserted with chosen rowids far apart, so they fall in different stretches when
    // the facts are read.
    auto far_fact = [&](int64_t rowid, std::string_view id, const Person& person, std::string_view kind,
                        std::string_view date) {
        ASSERT_TRUE(
            conn.execute("INSERT INTO facts(rowid,id,person_id,kind,date_text,provenance) "
                         "VALUES(?1,?2,?3,?4,?5,'user')",
                         rowid, id, person.id, kind, date));
    };
    // f-far-a and f-far-b share a person, kind and date. f-far-b has the lower rowid, so it is
    // written first even though it was inserted second.
    far_fact(9'000'000, "f-far-a", ann, "residence", "1930");
    far_fact(3'000'000, "f-far-b", ann, "residence", "1930");
    far_fact(6'000'000, "f-far-c", bob, "birth", "1800");

    const std::string answer = written().value();
    EXPECT_EQ(answer, json::to_json(search(std::nullopt)));
    EXPECT_LT(answer.find("f-far-b"), answer.find("f-far-a"));
    // Blank text and a text that matches both Anns must also equal their searches written out.
    for (std::optional<std::string_view> text :
         {std::optional<std::string_view>{"  "}, std::optional<std::string_view>{"nn"}})
        EXPECT_EQ(write_people_list_answer(data(), tree_id(), text).value(), json::to_json(search(text)));

    // A fault in two stretches: the one stored first is the one reported, as in one pass.
    ASSERT_TRUE(conn.execute("UPDATE facts SET place=X'00' WHERE id='f-far-b'"));
    // Both far facts now hold a blob. The error named is the place column of f-far-b, the fault at
    // the lower rowid.
    ASSERT_TRUE(conn.execute("UPDATE facts SET date_text=X'00' WHERE id='f-far-a'"));
    EXPECT_EQ(error_of(written()), "Invalid column type Blob at index: 4, name: place");
    // A malformed tree id is refused with the same message as a search.
    EXPECT_EQ(error_of(write_people_list_answer(data(), "not-a-uuid", std::nullopt)), "Invalid tree ID");
}

TEST_F(people_search, TreeErrorsPassThrough) {
    // A malformed id and a well-formed id of no tree give different messages.
    EXPECT_EQ(error_of(search_people(data(), "not-a-uuid", std::nullopt)), "Invalid tree ID");
    EXPECT_EQ(error_of(search_people(data(), unknown_tree_id(), std::nullopt)), "Tree not found");
}

// The light form drops notes and variants and keeps sex. It keeps one birth and one death, each
// with only person, kind and date. The earliest is chosen by text: "" sorts before "1850", and "1
// May 1900" before "18 May 1899" because a space sorts below '8'. The place York is dropped along
// with the fact ids and provenance.
TEST_F(people_tree_core, PeopleInLightFormWithEarliestBirthAndDeathDatesByText) {
    Person ann =
        add_person("Ann",
                   {fact_input("birth", "1850"), fact_input("birth", "", "York"), fact_input("death", "1 May 1900"),
                    fact_input("death", "18 May 1899"), fact_input("residence", "1870", "York")},
                   {"Annie"});
    ASSERT_TRUE(open().execute("UPDATE people SET notes='long notes',sex='F' WHERE id=?1", ann.id));
    // "Birth" and " birth" are not the kind "birth", so Bob ends up with no facts.
    Person bob = add_person("Bob", {fact_input("Birth", "1800"), fact_input(" birth", "1801")});
    auto tree = core();
    ASSERT_EQ(tree.people.size(), 2u);
    const Person& a = tree.people[0];
    EXPECT_EQ(a.name, "Ann");
    EXPECT_EQ(a.notes, "");
    EXPECT_EQ(a.sex, "F");
    EXPECT_TRUE(a.variants.empty());
    EXPECT_EQ(json::to_json(a.facts),
              json::to_json(std::vector<Fact>{{"", ann.id, "birth", "", "", "", "", std::nullopt},
                                              {"", ann.id, "death", "1 May 1900", "", "", "", std::nullopt}}));
    EXPECT_EQ(tree.people[1].id, bob.id);
    EXPECT_TRUE(tree.people[1].facts.empty());  // kinds are compared exactly
}

TEST_F(people_tree_core, HoldsRelationshipsInInsertionOrderAndTheHomePerson) {
    Person a = add_person("A");
    Person b = add_person("B");
    auto first = insert_relationship(data(), tree_id(), b.id, a.id, "biological_parent", std::nullopt).value();
    auto second = insert_relationship(data(), tree_id(), a.id, b.id, "spouse", std::nullopt).value();
    // Before a home person is stored, the core reports none.
    EXPECT_EQ(core().home_person_id, std::nullopt);
    ASSERT_TRUE(store_home_person(data(), tree_id(), a.id));
    auto tree = core();
    EXPECT_EQ(tree.relationships, (std::vector<Relationship>{first, second}));
    EXPECT_EQ(tree.home_person_id, a.id);
}

// The person row is deleted directly by SQL. Reading the core then reports no home person, empties
// the stored value and leaves the revision unchanged.
TEST_F(people_tree_core, DeletedHomePersonReadsAsNoneAndIsCleared) {
    Person a = add_person("A");
    ASSERT_TRUE(store_home_person(data(), tree_id(), a.id));
    ASSERT_TRUE(open().execute("DELETE FROM people WHERE id=?1", a.id));
    int64_t before = revision();
    EXPECT_EQ(core().home_person_id, std::nullopt);
    EXPECT_EQ(open().query_value<std::string>("SELECT value FROM meta WHERE key='home_person_id'").value(), "");
    EXPECT_EQ(revision(), before);
}

// The members are always written as people, relationships, homePersonId. An empty core writes
// empty lists and a null home person.
TEST(people_tree_core_json, WritesTheThreeMembersInOrder) {
    TreeCore core;
    EXPECT_EQ(write_tree_core_json(core), R"({"people":[],"relationships":[],"homePersonId":null})");
    core.people.push_back(Person{"p1",
                                 "Ann",
                                 {},
                                 "",
                                 "living",
                                 "",
                                 3,
                                 std::nullopt,
                                 {Fact{"", "p1", "birth", "1850", "", "", "", std::nullopt}}});
    core.relationships.push_back(Relationship{"r1", "p1", "p2", "spouse", "user", std::nullopt});
    core.home_person_id = "p1";
    EXPECT_EQ(write_tree_core_json(core),
              R"({"people":[{"id":"p1","name":"Ann","variants":[],"notes":"","livingStatus":"living","sex":"",)"
              R"("version":3,"preferredBirthFactId":null,"facts":[{"id":"","personId":"p1","kind":"birth",)"
              R"("dateText":"1850","place":"","detail":"","provenance":"","sourceId":null}]}],)"
              R"("relationships":[{"id":"r1","fromId":"p1","toId":"p2","kind":"spouse","provenance":"user",)"
              R"("sourceId":null}],"homePersonId":"p1"})");
}

// The detail has variants in byte order and facts with birth before death. Facts added through
// add_person carry the provenance "user". read_person_in_tree returns the same person.
TEST_F(people_detail, ReadsThePersonWithSortedVariantsAndFacts) {
    Person saved = add_person("Ann", {fact_input("death", "1900"), fact_input("birth", "1850", "York")},
                              {"beta", "Alpha", "alpha"});
    auto conn = open();
    auto person = read_person_detail(conn, saved.id);
    ASSERT_TRUE(person) << error_of(person);
    EXPECT_EQ(*person, saved);
    EXPECT_EQ(person->variants, (std::vector<std::string>{"Alpha", "alpha", "beta"}));
    ASSERT_EQ(person->facts.size(), 2u);
    EXPECT_EQ(person->facts[0].kind, "birth");
    EXPECT_EQ(person->facts[0].place, "York");
    EXPECT_EQ(person->facts[0].provenance, "user");
    EXPECT_EQ(read_person_in_tree(data(), tree_id(), saved.id).value(), saved);
}

// The read uses the caller's connection while its immediate transaction is still open, so it sees
// the rename that has not yet been committed.
TEST_F(people_detail, SeesTheCallersUncommittedWrites) {
    Person saved = add_person("Ann");
    auto conn = open();
    auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate).value();
    ASSERT_TRUE(conn.execute("UPDATE people SET name='Anna' WHERE id=?1", saved.id));
    EXPECT_EQ(read_person_detail(conn, saved.id).value().name, "Anna");
}

// An unknown person gives the query's no-rows error. An unknown tree is reported as "Tree not
// found" instead, before the person is looked up.
TEST_F(people_detail, UnknownPersonOrTreeFails) {
    auto conn = open();
    EXPECT_EQ(error_of(read_person_detail(conn, "nobody")), "Query returned no rows");
    EXPECT_EQ(error_of(read_person_in_tree(data(), tree_id(), "nobody")), "Query returned no rows");
    EXPECT_EQ(error_of(read_person_in_tree(data(), unknown_tree_id(), "nobody")), "Tree not found");
}
