/*
 * Tests the relationship store functions (insert, update, delete, list and kind labelling) against
 * a tree set up by TreeFixture. The Relationships fixture adds two people, Ann and Bob, and wraps
 * the insert and update calls so each test passes only a link's ends, kind and optional source.
 * The tests check which message wins when several inputs are wrong at once and that nothing is
 * written when a call is refused. They also check that each successful change is logged as
 * "manual" with a kind-specific summary and the people it touches, and that foreign keys reject
 * links to missing people or sources.
 */
#include <gtest/gtest.h>

#include "db/people.h"
#include "db/relationships.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::person_subject;

namespace {

class Relationships : public test_support::TreeFixture {
protected:
    // The base SetUp runs first so that the fixture's tree is ready before add_person writes Ann
    // and Bob into it.
    void SetUp() override {
        TreeFixture::SetUp();
        ann_ = add_person("Ann");
        bob_ = add_person("Bob");
    }

    // The source defaults to none, so the stored source_id is null unless a test passes one.
    Result<Relationship> add(std::string_view from, std::string_view to, std::string_view kind,
                             std::optional<std::string_view> source = std::nullopt) {
        return insert_relationship(data(), tree_id(), from, to, kind, source);
    }

    // Passing no source clears any source the row had, as RewritesTheLinkKeepingProvenanceAndPlace
    // checks.
    Result<Relationship> update(std::string_view id, std::string_view from, std::string_view to, std::string_view kind,
                                std::optional<std::string_view> source = std::nullopt) {
        return update_relationship_record(data(), tree_id(), id, from, to, kind, source);
    }

    // Reads every relationship row through a fresh connection and unwraps it with value(). Tests
    // compare whole vectors, so the row order is part of what they check.
    std::vector<Relationship> listing() {
        auto conn = open();
        return list_tree_relationships(conn).value();
    }

    // The change subjects expected for a link from Ann to Bob, in from-then-to order.
    std::vector<ChangeSubject> ann_and_bob() const {
        return {person_subject(ann_.id, "Ann"), person_subject(bob_.id, "Bob")};
    }

    Person ann_;
    Person bob_;
};

using relationships_add = Relationships;
using relationships_update = Relationships;
using relationships_remove = Relationships;

}  // namespace

// Matching is exact: a differently cased kind such as "Spouse" gets the generic "relationship"
// label rather than the spouse label.
TEST(relationships_kind_label, LabelsOfTheSixKindsAndOfAnyOtherText) {
    EXPECT_EQ(relationship_kind_label("spouse"), "spouse");
    EXPECT_EQ(relationship_kind_label("partner"), "partner");
    EXPECT_EQ(relationship_kind_label("biological_parent"), "biological parent");
    EXPECT_EQ(relationship_kind_label("adoptive_parent"), "adoptive parent");
    EXPECT_EQ(relationship_kind_label("step_parent"), "step parent");
    EXPECT_EQ(relationship_kind_label("unknown_parent"), "parent (type unknown)");
    EXPECT_EQ(relationship_kind_label("Spouse"), "relationship");
}

// The cases are built so that several inputs are wrong at once and the expected message shows
// which check runs first. In the first row, a self link, an unknown kind and an unknown tree
// together still report the self link. In the second, a bad kind with a malformed tree id reports
// the kind, so kinds are checked before the tree is opened. A trailing space and the bare word
// "parent" are not kinds.
TEST_F(relationships_add, ChecksComeBeforeTheTreeIsOpenedAndSelfLinksFirst) {
    struct Case {
        std::string from;
        std::string to;
        std::string kind;
        std::string tree;
        std::string_view message;
    };
    for (const auto& c : std::vector<Case>{
             {ann_.id, ann_.id, "cousin", unknown_tree_id(), "A person cannot be related to themself"},
             {ann_.id, bob_.id, "Spouse", "not-a-uuid", "Invalid relationship type"},
             {ann_.id, bob_.id, "spouse ", tree_id(), "Invalid relationship type"},
             {ann_.id, bob_.id, "parent", tree_id(), "Invalid relationship type"},
             {ann_.id, bob_.id, "spouse", unknown_tree_id(), "Tree not found"},
             {"nobody", "nobody either", "spouse", tree_id(), "First person not found in this tree"},
             {ann_.id, "nobody", "spouse", tree_id(), "Second person not found in this tree"},
         })
        expect_refused([&] { return insert_relationship(data(), c.tree, c.from, c.to, c.kind, std::nullopt); },
                       c.message);
    // None of the refused inserts left a row behind.
    EXPECT_TRUE(listing().empty());
}

TEST_F(relationships_add, EachKindIsStoredAndLoggedWithItsLabel) {
    // Each add is expected to log a "manual" change naming Ann and Bob. The stored row keeps the
    // kind text as given, with provenance "user" and no source.
    for (auto kind : relationship_kind::all) {
        auto link = expect_logged([&] { return add(ann_.id, bob_.id, kind); },
                                  "Added " + std::string(relationship_kind_label(kind)) + " relationship", "manual",
                                  ann_and_bob());
        EXPECT_EQ(link.value(),
                  (Relationship{link.value().id, ann_.id, bob_.id, std::string(kind), "user", std::nullopt}));
    }
    // The last kind iterated is unknown_parent, so the last logged change carries its label.
    EXPECT_EQ(last_change().summary, "Added parent (type unknown) relationship");
    // Six kinds give six rows between the same two people, since links are not deduplicated.
    EXPECT_EQ(listing().size(), 6u);
}

// An identical link may be added twice; each call gets its own id, and listing returns the rows in
// insertion order.
TEST_F(relationships_add, SameLinkTwiceGivesTwoRowsListedInOrder) {
    auto first = add(bob_.id, ann_.id, "spouse").value();
    auto second = add(bob_.id, ann_.id, "spouse").value();
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(listing(), (std::vector<Relationship>{first, second}));
}

// The source row is written straight into the sources table. A source id naming no row fails with
// SQLite's own foreign key text, and the failed insert leaves nothing behind.
TEST_F(relationships_add, SourceIsGuardedByItsForeignKey) {
    ASSERT_TRUE(open().execute("INSERT INTO sources(id,title) VALUES('s1','Register')"));
    EXPECT_EQ(add(ann_.id, bob_.id, "spouse", "s1").value().source_id, "s1");
    expect_refused([&] { return add(ann_.id, bob_.id, "spouse", "missing"); }, "FOREIGN KEY constraint failed");
    EXPECT_EQ(listing().size(), 1u);
}

// Update runs the self-link and kind checks before looking up the id, so a missing relationship is
// reported only when both of those pass.
TEST_F(relationships_update, ChecksWinOverAMissingLink) {
    expect_refused([&] { return update("nothing", ann_.id, ann_.id, "spouse"); },
                   "A person cannot be related to themselves");
    expect_refused([&] { return update("nothing", ann_.id, bob_.id, "friend"); }, "Invalid relationship type");
    expect_refused([&] { return update("nothing", ann_.id, bob_.id, "spouse"); }, "Relationship not found");
}

// r1 is inserted directly with provenance "gedcom" and a source, and a second link is added after
// it. Updating r1 swaps both ends and changes the kind but keeps the provenance. Listing still
// puts r1 before the later row, so an update does not move a row.
TEST_F(relationships_update, RewritesTheLinkKeepingProvenanceAndPlace) {
    Person cy = add_person("Cy");
    ASSERT_TRUE(open().execute("INSERT INTO sources(id,title) VALUES('s1','Register')"));
    ASSERT_TRUE(open().execute(
        "INSERT INTO relationships(id,from_id,to_id,kind,provenance,source_id) VALUES('r1',?1,?2,'spouse','gedcom','s1')",
        ann_.id, bob_.id));
    auto later = add(bob_.id, cy.id, "partner").value();

    auto updated =
        expect_logged([&] { return update("r1", cy.id, ann_.id, "step_parent"); }, "Updated relationship", "manual",
                      std::vector<ChangeSubject>{person_subject(cy.id, "Cy"), person_subject(ann_.id, "Ann")});
    Relationship expected{"r1", cy.id, ann_.id, "step_parent", "gedcom", std::nullopt};  // the source is cleared
    EXPECT_EQ(updated.value(), expected);
    EXPECT_EQ(listing(), (std::vector<Relationship>{expected, later}));

    // Unchanged values still count as an update.
    expect_logged([&] { return update("r1", cy.id, ann_.id, "step_parent"); }, "Updated relationship", "manual");
    // Version reaches 3 after two updates of the directly inserted row, so an update with
    // identical values still advances it.
    EXPECT_EQ(open().query_value<int64_t>("SELECT version FROM relationships WHERE id='r1'").value(), 3);
}

// Cy is deleted before the update, so pointing the link at Cy fails on a foreign key, as does
// naming a missing source; the original link stays exactly as it was.
TEST_F(relationships_update, PeopleAndSourceAreGuardedByForeignKeys) {
    auto link = add(ann_.id, bob_.id, "spouse").value();
    Person cy = add_person("Cy");
    ASSERT_TRUE(delete_people_records(data(), tree_id(), {cy.id}));
    expect_refused([&] { return update(link.id, ann_.id, cy.id, "spouse"); }, "FOREIGN KEY constraint failed");
    expect_refused([&] { return update(link.id, ann_.id, bob_.id, "spouse", "missing"); },
                   "FOREIGN KEY constraint failed");
    EXPECT_EQ(listing(), std::vector<Relationship>{link});
}

// The removal summary uses the label of the kind stored in the row. A second delete of the same id
// reports it missing, and a malformed tree id is refused by its form alone.
TEST_F(relationships_remove, RemovesAndLogsTheStoredKindsLabel) {
    auto link = add(ann_.id, bob_.id, "step_parent").value();
    expect_logged([&] { return delete_relationship_record(data(), tree_id(), link.id); },
                  "Removed step parent relationship", "manual", ann_and_bob());
    EXPECT_TRUE(listing().empty());
    expect_refused([&] { return delete_relationship_record(data(), tree_id(), link.id); }, "Relationship not found");
    EXPECT_EQ(error_of(delete_relationship_record(data(), "x", link.id)), "Invalid tree ID");
}

// Deleting Ann removes both links that touch her, whichever end she is on, while the Bob-to-Cy
// link stays.
TEST_F(relationships_remove, DeletingAPersonRemovesItsLinks) {
    Person cy = add_person("Cy");
    auto kept = add(bob_.id, cy.id, "biological_parent").value();
    ASSERT_TRUE(add(ann_.id, bob_.id, "spouse"));
    ASSERT_TRUE(add(cy.id, ann_.id, "partner"));
    ASSERT_TRUE(delete_people_records(data(), tree_id(), {ann_.id}));
    EXPECT_EQ(listing(), std::vector<Relationship>{kept});
}
