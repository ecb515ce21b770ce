/*
 * Tests the database write paths for people: saving a person record (creating or updating it),
 * previewing the rows a deletion would remove, and deleting people. Each test seeds people, facts,
 * relationships and attachments through the tree fixture or raw SQL on open(). It then calls
 * save_person_record, preview_people_deletion_counts or delete_people_records and checks the
 * returned records and the table contents. Refusal cases pair an input with the exact error text
 * expected, and logged cases also check the change summary, kind and subjects. The row counts
 * asserted assume each test starts from an empty tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "db/people.h"
#include "db/relationships.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::fact_input;
using test_support::person_input;
using test_support::person_subject;

namespace {

using people_save = test_support::TreeFixture;

// Adds two helpers for the delete tests: one returns preview entries and one counts rows in a
// whole table.
class PeopleDelete : public test_support::TreeFixture {
protected:
    // If the preview fails, the EXPECT records the error text as a non-fatal failure and an empty
    // list is returned, so the checks that follow still run.
    std::vector<PersonDeletionPreview> preview(const std::vector<std::string>& ids) {
        auto entries = preview_people_deletion_counts(data(), tree_id(), ids);
        EXPECT_TRUE(entries) << error_of(entries);
        return entries.value_or(std::vector<PersonDeletionPreview>{});
    }
    // The table name is pasted into the SQL text, so callers pass literal table names only.
    int64_t count(std::string_view table) {
        return open().query_value<int64_t>("SELECT count(*) FROM " + std::string(table)).value();
    }
};

using people_delete = PeopleDelete;

}  // namespace

// Each case fails on name or living status even where the tree id is also bad, so these checks run
// before the tree is touched. The order is name, then living status, then tree id format, then
// whether the tree exists. A name of only white space counts as empty. Living status must match
// exactly: "Living", "living " and "" are refused, while "living" and "deceased" pass.
TEST_F(people_save, NameAndLivingStatusAreCheckedBeforeTheTreeIsOpened) {
    struct Case {
        std::string name;
        std::string living_status;
        std::string tree;
        std::string_view message;
    };
    // For example, "Ann" with "living" and "not-a-uuid" passes the first two checks and stops at
    // the id format, while a well-formed unknown tree id reaches "Tree not found".
    for (const auto& c : std::vector<Case>{
             {" \t ", "Living", "not-a-uuid", "Enter a person's name"},
             {"", "living", tree_id(), "Enter a person's name"},
             {"Ann", "Living", "not-a-uuid", "Invalid living status"},
             {"Ann", "living ", tree_id(), "Invalid living status"},
             {"Ann", "", tree_id(), "Invalid living status"},
             {"Ann", "living", "not-a-uuid", "Invalid tree ID"},
             {"Ann", "deceased", unknown_tree_id(), "Tree not found"},
         }) {
        PersonInput input = person_input(c.name);
        input.living_status = c.living_status;
        expect_refused([&] { return save_person_record(data(), c.tree, input); }, c.message);
    }
}

// Only the name and variants are trimmed, including the ideographic space U+3000 at the end of the
// name. Notes, sex and the fact's date, place and detail are stored byte for byte as sent. A new
// person starts at version 1, and its new facts get provenance "user".
TEST_F(people_save, NewPersonIsStoredTrimmedAndLoggedAsAdded) {
    PersonInput input = person_input("  Ann Lee \u3000", {fact_input("birth", " 1850 ", " York ")}, {" Annie "});
    input.notes = " notes ";
    input.sex = " F ";
    input.living_status = "deceased";
    input.facts[0].detail = " detail ";
    Person person =
        expect_logged([&] { return save_person_record(data(), tree_id(), input); }, "Added person", "manual")
            .value_or(Person{});
    EXPECT_EQ(last_change().subjects, std::vector<ChangeSubject>{person_subject(person.id, "Ann Lee")});
    // No id was sent, so one was generated; 36 is the length of a UUID in its hyphenated text
    // form.
    EXPECT_EQ(person.id.size(), 36u);
    EXPECT_EQ(person.name, "Ann Lee");
    EXPECT_EQ(person.notes, " notes ");
    EXPECT_EQ(person.sex, " F ");
    EXPECT_EQ(person.living_status, "deceased");
    EXPECT_EQ(person.version, 1);
    EXPECT_EQ(person.variants, std::vector<std::string>{"Annie"});
    ASSERT_EQ(person.facts.size(), 1u);
    EXPECT_EQ(person.facts[0].date_text, " 1850 ");
    EXPECT_EQ(person.facts[0].place, " York ");
    EXPECT_EQ(person.facts[0].detail, " detail ");
    EXPECT_EQ(person.facts[0].provenance, "user");
}

// An id that matches no stored person is not an error: the person is created under it, and the
// change is logged as an addition rather than an update.
TEST_F(people_save, UnknownIdCreatesThePersonUnderThatId) {
    PersonInput input = person_input("Ann");
    input.id = "chosen-id";
    auto person = expect_logged([&] { return save_person_record(data(), tree_id(), input); }, "Added person", "manual",
                                std::vector<ChangeSubject>{person_subject("chosen-id", "Ann")});
    EXPECT_EQ(person.value().id, "chosen-id");
}

// Saving with an existing id updates the person in place. The person and its fact go from version
// 1 to 2 to 3, and the fact keeps its id. The variant rows are deleted and inserted again each
// time, so they get new ids.
TEST_F(people_save, SavingAgainRaisesVersionsRewritesVariantsAndKeepsFactIds) {
    Person first = add_person("Ann", {fact_input("birth", "1850")}, {"Ann", " ", " Ann "});
    // Reads every row of names in id order and checks each one holds "Ann", so the same helper
    // serves before and after the saves.
    auto variant_ids = [&] {
        std::vector<std::string> ids;
        auto conn = open();
        auto stmt = conn.prepare("SELECT id,value FROM names ORDER BY id").value();
        while (stmt.step().value()) {
            ids.push_back(stmt.get<std::string>(0).value());
            EXPECT_EQ(stmt.get<std::string>(1).value(), "Ann");
        }
        return ids;
    };
    auto ids_before = variant_ids();
    ASSERT_EQ(ids_before.size(), 2u);  // duplicates kept, the blank one dropped
    EXPECT_NE(ids_before[0], ids_before[1]);

    PersonInput again =
        person_input("Ann", {fact_input("birth", "1850", "", first.facts[0].id)}, {"Ann", " ", " Ann "});
    again.id = first.id;
    // Two saves in a row with unchanged content show that each update raises the version by
    // exactly one.
    for (int64_t version : {2, 3}) {
        auto saved = expect_logged([&] { return save_person_record(data(), tree_id(), again); }, "Updated person",
                                   "manual", std::vector<ChangeSubject>{person_subject(first.id, "Ann")});
        EXPECT_EQ(saved.value().version, version);
        EXPECT_EQ(saved.value().facts.at(0).id, first.facts[0].id);
        // The facts table holds only this one row, so query_value reads that fact's version.
        EXPECT_EQ(open().query_value<int64_t>("SELECT version FROM facts").value(), version);
    }
    auto ids_after = variant_ids();
    ASSERT_EQ(ids_after.size(), 2u);
    // No variant id from before survives, which proves the rows were replaced rather than kept.
    for (const auto& id : ids_after) EXPECT_EQ(std::ranges::count(ids_before, id), 0);
}

// Facts left out of the input are deleted along with any place_resolutions rows that point at
// them. Sending no facts therefore leaves both tables empty.
TEST_F(people_save, FactsLeftOutAreDeletedWithTheirPlaceDecisions) {
    Person ann = add_person("Ann", {fact_input("birth", "1850", "York"), fact_input("death", "1900")});
    // Seeds an approved place decision on the birth fact, so the test can check that the decision
    // goes away with the fact.
    ASSERT_TRUE(open().execute("INSERT INTO place_resolutions(fact_id,status,created_at) VALUES(?1,'approved','t')",
                               ann.facts[0].id));
    PersonInput input = person_input("Ann");
    input.id = ann.id;
    Person saved = save(input);
    EXPECT_TRUE(saved.facts.empty());
    EXPECT_EQ(open().query_value<int64_t>("SELECT count(*) FROM facts").value(), 0);
    EXPECT_EQ(open().query_value<int64_t>("SELECT count(*) FROM place_resolutions").value(), 0);
}

// Each case sends a fact id that is not the saved person's own: Ann's fact on Bob, an id that
// exists nowhere, or Bob's fact on a brand-new person. Every case is refused. The search at the
// end shows Ann and Bob unchanged, so no part of a refused save is left stored.
TEST_F(people_save, FactOfAnotherPersonFailsTheWholeSave) {
    Person ann = add_person("Ann", {fact_input("birth", "1850")}, {"Annie"});
    Person bob = add_person("Bob", {fact_input("birth", "1860")}, {"Bobby"});
    struct Case {
        std::optional<std::string> person_id;
        std::string fact_id;
    };
    for (const auto& c :
         std::vector<Case>{{bob.id, ann.facts[0].id}, {bob.id, "nowhere"}, {std::nullopt, bob.facts[0].id}}) {
        // Everything else of the input would change the person.
        PersonInput input =
            person_input("Robert", {fact_input("death", "1900"), fact_input("birth", "1", "", c.fact_id)}, {"Rob"});
        // A nullopt id makes this a new person, so any existing fact id is foreign to it.
        input.id = c.person_id;
        expect_refused([&] { return save_person_record(data(), tree_id(), input); },
                       "Fact does not belong to this person");
    }
    // Whole records are compared, versions included, against the copies returned when Ann and Bob
    // were added.
    auto people = search_people(data(), tree_id(), std::nullopt).value();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0], ann);
    EXPECT_EQ(people[1], bob);
}

// A new fact is created only if it has a non-blank kind and some non-blank content. Of the three
// facts sent, only the residence survives: the birth has a blank date and the other has an empty
// kind. A known fact id with all fields blank is still updated, and its date is cleared. A known
// id sent with a blank kind is skipped, and the stored fact stays as it was.
TEST_F(people_save, BlankFactsAreCreatedNeverButUpdatedAndBlankKindsPassedOver) {
    Person ann =
        add_person("Ann", {fact_input("birth", " "), fact_input("", "1850", "York"), fact_input("residence", "1870")});
    ASSERT_EQ(ann.facts.size(), 1u);  // a new fact needs a non-blank kind and something to say
    const Fact& residence = ann.facts[0];

    PersonInput input = person_input("Ann", {fact_input("residence", "", "", residence.id)});
    input.id = ann.id;
    Person emptied = save(input);
    ASSERT_EQ(emptied.facts.size(), 1u);
    EXPECT_EQ(emptied.facts[0].date_text, "");

    input.facts = {fact_input(" ", "2000", "Paris", residence.id)};
    Person kept = save(input);
    EXPECT_EQ(kept.facts, emptied.facts);
    // Version 2 after two saves shows that the blank-kind entry left the row untouched, while the
    // earlier blank update did write it.
    EXPECT_EQ(open().query_value<int64_t>("SELECT version FROM facts").value(), 2);
}

// An update keeps the stored provenance, here "gedcom", but takes the source exactly as sent, so
// sending none clears it. An unknown source id is refused, and the database's foreign-key error
// text is passed through unchanged.
TEST_F(people_save, EditedFactsKeepProvenanceAndTakeTheSentSource) {
    Person ann = add_person("Ann", {fact_input("birth", "1850")});
    ASSERT_TRUE(open().execute("INSERT INTO sources(id,title) VALUES('s1','Register')"));
    ASSERT_TRUE(open().execute("UPDATE facts SET provenance='gedcom',source_id='s1'"));
    PersonInput input = person_input("Ann", {fact_input("birth", "1851", "", ann.facts[0].id)});
    input.id = ann.id;
    Person saved = save(input);
    EXPECT_EQ(saved.facts.at(0).provenance, "gedcom");
    EXPECT_EQ(saved.facts.at(0).source_id, std::nullopt);  // none sent clears the source

    input.facts[0].source_id = "no-such-source";
    expect_refused([&] { return save_person_record(data(), tree_id(), input); }, "FOREIGN KEY constraint failed");
}

// The preferred birth fact survives while that fact is still a birth. It is cleared when the fact
// turns into a death or is left out and deleted. In all three cases the version rises by exactly
// one, including when the preference is cleared.
TEST_F(people_save, PreferredBirthFactIsClearedOnlyWhenItStopsBeingABirth) {
    Person ann = add_person("Ann", {fact_input("birth", "1850"), fact_input("death", "1900")});
    const std::string birth_id = ann.facts[0].id;
    const std::string death_id = ann.facts[1].id;
    // The preference is set again through SQL before each case, because earlier cases clear it.
    auto prefer_birth = [&] { ASSERT_TRUE(open().execute("UPDATE people SET preferred_birth_fact_id=?1", birth_id)); };
    struct Case {
        std::vector<FactInput> facts;
        std::optional<std::string> preferred;
    };
    for (const auto& c : std::vector<Case>{
             {{fact_input("birth", "1850", "", birth_id), fact_input("death", "1901", "", death_id)}, birth_id},
             {{fact_input("death", "1850", "", birth_id), fact_input("death", "1901", "", death_id)}, std::nullopt},
             {{fact_input("death", "1901", "", death_id)}, std::nullopt},
         }) {
        prefer_birth();
        PersonInput input = person_input("Ann", c.facts);
        input.id = ann.id;
        // The version is read before every save, because each earlier case has already raised it.
        int64_t version = open().query_value<int64_t>("SELECT version FROM people").value();
        Person saved = save(input);
        EXPECT_EQ(saved.preferred_birth_fact_id, c.preferred);
        EXPECT_EQ(saved.version, version + 1);  // clearing does not raise it further
        // The changed or deleted birth fact is written back under the same id, so the next case's
        // preference points at a birth fact again.
        if (!c.preferred) {
            // Put the birth fact back for the next case.
            ASSERT_TRUE(open().execute("DELETE FROM facts WHERE id=?1", birth_id));
            ASSERT_TRUE(open().execute(
                "INSERT INTO facts(id,person_id,kind,date_text,provenance) VALUES(?1,?2,'birth','1850','user')",
                birth_id, ann.id));
        }
    }
}

// The preview returns one entry per id, in the order given, and repeats are counted again. A
// relationship counts for each person it touches, and a relationship from Ann to Ann counts once.
// So Ann has 2 (the spouse link with Bob plus the self link) and Bob has 1.
TEST_F(people_delete, PreviewCountsRowsPerSelectedPersonInOrder) {
    Person ann = add_person("Ann", {fact_input("birth", "1850"), fact_input("death", "1900")});
    Person bob = add_person("Bob");
    ASSERT_TRUE(insert_relationship(data(), tree_id(), ann.id, bob.id, "spouse", std::nullopt));
    ASSERT_TRUE(open().execute(
        "INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES('self',?1,?1,'spouse','gedcom')", ann.id));
    ASSERT_TRUE(open().execute(
        "INSERT INTO attachments(id,person_id,name,relative_path) VALUES('a1',?1,'x.png','media/a1')", bob.id));
    auto entries = preview({bob.id, ann.id, bob.id});
    EXPECT_EQ(json::to_json(entries),
              R"([{"personId":")" + bob.id + R"(","name":"Bob","relationships":1,"facts":0,"attachments":1},)" +
                  R"({"personId":")" + ann.id + R"(","name":"Ann","relationships":2,"facts":2,"attachments":0},)" +
                  R"({"personId":")" + bob.id + R"(","name":"Bob","relationships":1,"facts":0,"attachments":1}])");
    // An empty selection gives an empty list here, whereas deletion refuses it.
    EXPECT_TRUE(preview({}).empty());
    // One unknown id fails the whole preview, and the tree id is checked even when the selection
    // is empty.
    EXPECT_EQ(error_of(preview_people_deletion_counts(data(), tree_id(), {ann.id, "nobody"})),
              "A selected person was not found");
    EXPECT_EQ(error_of(preview_people_deletion_counts(data(), "bad", {})), "Invalid tree ID");
}

// The tree id here is malformed, so getting the selection message shows the empty-selection check
// runs first.
TEST_F(people_delete, EmptySelectionFailsBeforeTheTreeIsOpened) {
    expect_refused([&] { return delete_people_records(data(), "not-a-uuid", {}); },
                   "Select at least one person to delete");
}

// The check is all or nothing: Ann exists, but one unknown id means she is not deleted either.
TEST_F(people_delete, UnknownPersonDeletesNothing) {
    Person ann = add_person("Ann");
    expect_refused(
        [&] {
            return delete_people_records(data(), tree_id(), {ann.id, "nobody"});
        },
        "A selected person was not found");
    EXPECT_EQ(count("people"), 1);
}

// Deleting a person removes their names, facts and attachment rows and every relationship touching
// them, but it leaves the media file on disk. The change is logged with kind "cleanup" and a
// summary that counts the ids given.
TEST_F(people_delete, DeletesPeopleWithTheirRowsButNotTheirFiles) {
    Person ann = add_person("Ann", {fact_input("birth", "1850")}, {"Annie"});
    Person bob = add_person("Bob");
    Person cy = add_person("Cy");
    ASSERT_TRUE(insert_relationship(data(), tree_id(), ann.id, bob.id, "spouse", std::nullopt));
    ASSERT_TRUE(insert_relationship(data(), tree_id(), bob.id, cy.id, "biological_parent", std::nullopt));
    ASSERT_TRUE(open().execute(
        "INSERT INTO attachments(id,person_id,name,relative_path) VALUES('a1',?1,'x.png','media/a1')", ann.id));
    // Writes a real file at the attachment's relative path, so its survival can be checked.
    std::ofstream(tree_folder() / "media" / "a1") << "picture";

    expect_logged([&] { return delete_people_records(data(), tree_id(), {ann.id}); }, "Deleted 1 cleanup record",
                  "cleanup", std::vector<ChangeSubject>{person_subject(ann.id, "Ann")});
    EXPECT_EQ(count("people"), 2);
    EXPECT_EQ(count("names"), 0);
    EXPECT_EQ(count("facts"), 0);
    EXPECT_EQ(count("attachments"), 0);
    // Only the Bob–Cy link is left.
    EXPECT_EQ(count("relationships"), 1);
    EXPECT_TRUE(std::filesystem::exists(tree_folder() / "media" / "a1"));

    // A repeated id counts twice and gives two subjects.
    expect_logged(
        [&] {
            // Bob appears twice: the summary says 3, Bob is listed twice among the subjects, and
            // the repeat does not make the delete fail.
            return delete_people_records(data(), tree_id(), {bob.id, cy.id, bob.id});
        },
        "Deleted 3 cleanup records", "cleanup",
        std::vector<ChangeSubject>{person_subject(bob.id, "Bob"), person_subject(cy.id, "Cy"),
                                   person_subject(bob.id, "Bob")});
    EXPECT_EQ(count("people"), 0);
    EXPECT_EQ(count("relationships"), 0);
}
