// Dismissing, marking reviewed and separate branches kept apart, through the dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "review_fixture.h"

using namespace brevanty;
using namespace brevanty::commands::testing;

namespace {

// Adds two helpers for the separate-branch commands on top of the review fixture's tree: one
// writes the memberIds argument, and one reads back the kept-apart groups in the order the list
// command gives them.
class ReviewDecisions : public ReviewTest {
protected:
    // Ann, whose death lies before her birth: one chronology finding.
    json::Value add_ann() { return add_person("Ann Lee", fact("birth", "1900") + "," + fact("death", "1850")); }

    std::string members(const std::vector<std::string>& ids) {
        std::string list = "[";
        // The comma goes before every id but the first, since right after the opening bracket the
        // list has size 1. So {"b","a"} becomes ["b","a"] and an empty vector gives []. Ids are
        // written without escaping, so they must hold no quote or backslash.
        for (const auto& id : ids) list += (list.size() > 1 ? ",\"" : "\"") + id + "\"";
        return tree_args(tree, R"(,"memberIds":)" + list + "]");
    }
    // Each listed group is a fingerprint string. Keeping the answered order lets the tests see
    // that marking a group again moves it to the end.
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (const auto& fingerprint : value_of("list_intentional_disconnected_groups", tree_args(tree)).array)
            out.push_back(fingerprint.string);
        return out;
    }
};

}  // namespace

TEST_F(ReviewDecisions, DismissalHoldsUntilTheDataBehindTheFindingChanges) {
    const auto ann = add_ann();
    // Ann's death in 1850 before her birth in 1900 gives the finding whose key starts with
    // chronology:. issue answers a null value when none is listed, which the assert catches.
    auto finding = issue("chronology:");
    ASSERT_TRUE(finding.is_object());
    const std::string key = text_of(finding, "key");
    // Read before any decision, so the check after dismissing shows exactly one revision step.
    const int64_t revision = revision_of(finding);
    EXPECT_FALSE(flag_of(finding, "dismissed"));

    EXPECT_EQ(run("dismiss_issue", decision_args(key, text_of(finding, "fingerprint"))).text, "null");
    finding = issue("chronology:");
    EXPECT_TRUE(flag_of(finding, "dismissed"));
    EXPECT_FALSE(flag_of(finding, "reviewed"));
    EXPECT_EQ(revision_of(finding), revision + 1);
    // newest_change drops id and createdAt, so this pins the summary, kind, canUndo and subjects
    // in their stored order, with Ann as the only subject.
    EXPECT_EQ(newest_change(), R"({"summary":"Dismissed review item","kind":"manual","canUndo":false,"subjects":[)"
                               R"({"kind":"person","id":")" +
                                   text_of(ann, "id") + R"(","label":"Ann Lee"}]})");

    // Another death date: the fingerprint changes and the finding is open again.
    const std::string death = text_of(finding, "proposedFactId");
    // 1849 still lies before 1900, so the finding remains. The data behind it differs, though,
    // which gives it a new fingerprint.
    redate_fact(text_of(ann, "id"), death, "1849");
    finding = issue("chronology:");
    ASSERT_TRUE(finding.is_object());
    EXPECT_FALSE(flag_of(finding, "dismissed"));

    // A dismissal with a fingerprint other than the current one is stored as sent and counts for nothing.
    EXPECT_EQ(run("dismiss_issue", decision_args(key, "stale")).text, "null");
    EXPECT_FALSE(flag_of(issue("chronology:"), "dismissed"));
    // Dismissing twice logs twice.
    const auto before = changes().size();
    // Read again after the redating, since only the current fingerprint makes a dismissal count.
    const std::string fingerprint = text_of(issue("chronology:"), "fingerprint");
    EXPECT_EQ(run("dismiss_issue", decision_args(key, fingerprint)).text, "null");
    EXPECT_EQ(run("dismiss_issue", decision_args(key, fingerprint)).text, "null");
    EXPECT_EQ(changes().size(), before + 2);
    EXPECT_TRUE(flag_of(issue("chronology:"), "dismissed"));
}

// The reviewed and dismissed flags are set by separate commands and kept separately. Both belong
// to one fingerprint, so a single change to the data clears them together.
TEST_F(ReviewDecisions, ReviewMarkHoldsUntilTheDataChangesAndIsIndependentOfDismissal) {
    const auto ann = add_ann();
    auto finding = issue("chronology:");
    const std::string key = text_of(finding, "key");
    EXPECT_EQ(run("mark_issue_reviewed", decision_args(key, text_of(finding, "fingerprint"))).text, "null");
    finding = issue("chronology:");
    EXPECT_TRUE(flag_of(finding, "reviewed"));
    EXPECT_FALSE(flag_of(finding, "dismissed"));
    EXPECT_EQ(newest_change(),
              R"({"summary":"Marked review item as reviewed","kind":"manual","canUndo":false,"subjects":[)"
              R"({"kind":"person","id":")" +
                  text_of(ann, "id") + R"(","label":"Ann Lee"}]})");

    // Dismissing after marking reviewed leaves the reviewed flag set, so neither decision replaces
    // the other.
    EXPECT_EQ(run("dismiss_issue", decision_args(key, text_of(finding, "fingerprint"))).text, "null");
    finding = issue("chronology:");
    EXPECT_TRUE(flag_of(finding, "reviewed"));
    EXPECT_TRUE(flag_of(finding, "dismissed"));

    redate_fact(text_of(ann, "id"), text_of(finding, "proposedFactId"), "1849");
    finding = issue("chronology:");
    EXPECT_FALSE(flag_of(finding, "reviewed"));
    EXPECT_FALSE(flag_of(finding, "dismissed"));
}

// Two people named John Hale born a year apart make a duplicate finding. The log must list its
// subjects in the finding's personIds order, whichever person was created first.
TEST_F(ReviewDecisions, ATwoPersonFindingLogsBothPeopleInTheFindingsOrder) {
    const std::string first = add_person_id("John Hale", fact("birth", "1850"));
    const std::string second = add_person_id("John Hale", fact("birth", "1851"));
    const auto finding = issue("duplicate:");
    ASSERT_TRUE(finding.is_object());
    // A reference into finding, which lives to the end of the test, so people stays valid through
    // the checks below.
    const auto& people = finding.find("personIds")->array;
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(run("mark_issue_reviewed", decision_args(text_of(finding, "key"), text_of(finding, "fingerprint"))).text,
              "null");
    EXPECT_EQ(newest_change(),
              R"({"summary":"Marked review item as reviewed","kind":"manual","canUndo":false,"subjects":[)"
              R"({"kind":"person","id":")" +
                  people[0].string +
                  R"(","label":"John Hale"},)"
                  R"({"kind":"person","id":")" +
                  people[1].string + R"(","label":"John Hale"}]})");
    // Only the finding's order is pinned: the two ids must be the two created people, in either
    // order.
    EXPECT_TRUE((people[0].string == first && people[1].string == second) ||
                (people[0].string == second && people[1].string == first));
}

// Each refusal must fail with its exact message. The unchanged revision of Ann's finding shows
// that none of them stored a decision.
TEST_F(ReviewDecisions, DecisionRefusalsWriteNothing) {
    add_ann();
    const auto revision = revision_of(issue("chronology:"));
    struct Case {
        const char* command;
        std::string args;
        std::string message;
    };
    // The cases cover keys of no listed issue, a tree id that is not a UUID, a UUID of no tree, a
    // missing fingerprint and a key of the wrong type. Argument errors name both the argument and
    // the command.
    const Case cases[] = {
        {"dismiss_issue", decision_args("chronology:none:none", "x"), "Issue is no longer present"},
        {"mark_issue_reviewed", decision_args("unlinked:nobody", "x"), "Issue is no longer present"},
        {"dismiss_issue", R"({"treeId":"not-a-tree","key":"k","fingerprint":"f"})", "Invalid tree ID"},
        {"dismiss_issue", R"({"treeId":"0f8fad5b-d9cb-469f-a165-70867728950e","key":"k","fingerprint":"f"})",
         "Tree not found"},
        {"dismiss_issue", tree_args(tree, R"(,"key":"k")"),
         "invalid args `fingerprint` for command `dismiss_issue`: command dismiss_issue missing required key "
         "fingerprint"},
        {"mark_issue_reviewed", tree_args(tree, R"(,"key":1,"fingerprint":"f")"),
         "invalid args `key` for command `mark_issue_reviewed`: invalid type: integer `1`, expected a string"},
    };
    for (const auto& c : cases) {
        auto answer = run(c.command, c.args);
        EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
        EXPECT_EQ(answer.text, c.message) << c.command << " " << c.args;
    }
    EXPECT_EQ(revision_of(issue("chronology:")), revision);
}

// With no people there are no issues, so any key, here one starting with unlinked:, is refused as
// no longer present.
TEST_F(ReviewDecisions, AnEmptyTreeHasNoIssueToDecideOn) {
    EXPECT_EQ(run("list_issues", tree_args(tree)).text, "[]");
    EXPECT_EQ(run("dismiss_issue", decision_args("unlinked:x", "1")).text, "Issue is no longer present");
}

// A group's fingerprint is its member ids sorted and joined by |, whatever order they are sent in.
// Marking stores the fingerprint and reopening removes it, and reopening is logged even when
// nothing was stored.
TEST_F(ReviewDecisions, SeparateBranchesAreListedUntilReopened) {
    const std::string a = add_person_id("Ann");
    const std::string b = add_person_id("Bo");
    const std::string c = add_person_id("Cy");
    // The expected two-member fingerprint puts the smaller id first, so ids q and p give p|q.
    const std::string ab = a < b ? a + "|" + b : b + "|" + a;
    EXPECT_EQ(run("list_intentional_disconnected_groups", tree_args(tree)).text, "[]");

    // Sent as b then a, yet stored as the sorted ab. The log subject is a branch with a null id
    // and a label counting the members.
    EXPECT_EQ(run("mark_disconnected_group_intentional", members({b, a})).text, "null");
    EXPECT_EQ(newest_change(), R"({"summary":"Marked separate branch as intentional","kind":"manual",)"
                               R"("canUndo":false,"subjects":[{"kind":"branch","id":null,"label":"2 people"}]})");
    EXPECT_EQ(groups(), std::vector<std::string>{ab});

    // A three-member group has its own fingerprint, so it is kept alongside ab and listed after
    // it, in marking order.
    EXPECT_EQ(run("mark_disconnected_group_intentional", members({c, a, b})).text, "null");
    EXPECT_EQ(newest_change(), R"({"summary":"Marked separate branch as intentional","kind":"manual",)"
                               R"("canUndo":false,"subjects":[{"kind":"branch","id":null,"label":"3 people"}]})");
    const std::string abc = [&] {
        std::vector<std::string> ids{a, b, c};
        std::sort(ids.begin(), ids.end());
        return ids[0] + "|" + ids[1] + "|" + ids[2];
    }();
    EXPECT_EQ(groups(), (std::vector<std::string>{ab, abc}));

    // Marking again, in another order, renews the group and moves it to the end.
    EXPECT_EQ(run("mark_disconnected_group_intentional", members({a, b})).text, "null");
    EXPECT_EQ(groups(), (std::vector<std::string>{abc, ab}));

    // Counted before both reopen calls, so the check below shows that each one was logged.
    const auto before = changes().size();
    // b then a gives the same fingerprint as the stored ab, so that group is removed and abc
    // stays.
    EXPECT_EQ(run("reopen_disconnected_group", members({b, a})).text, "null");
    EXPECT_EQ(newest_change(), R"({"summary":"Reopened separate branch for review","kind":"manual",)"
                               R"("canUndo":false,"subjects":[{"kind":"branch","id":null,"label":"2 people"}]})");
    EXPECT_EQ(groups(), std::vector<std::string>{abc});

    // Reopening what is not kept apart, even of people who do not exist, is still logged.
    EXPECT_EQ(run("reopen_disconnected_group", members({"gone-1", "gone-2"})).text, "null");
    EXPECT_EQ(changes().size(), before + 2);
    EXPECT_EQ(groups(), std::vector<std::string>{abc});
}

// Each refusal must fail with its exact message. The unchanged change count and the empty group
// list show that nothing was written.
TEST_F(ReviewDecisions, SeparateBranchRefusalsWriteNothing) {
    const std::string a = add_person_id("Ann");
    const std::string b = add_person_id("Bo");
    const auto before = changes().size();
    struct Case {
        const char* command;
        std::string args;
        std::string message;
    };
    // Refusals cover fewer than two ids, a repeated id, an id of no person, a bad tree id and
    // memberIds of the wrong type. For a one-member list with tree x, the count refusal wins over
    // the tree id.
    const Case cases[] = {
        {"mark_disconnected_group_intentional", members({}), "A separate branch needs at least two people"},
        {"reopen_disconnected_group", members({a}), "A separate branch needs at least two people"},
        {"mark_disconnected_group_intentional", members({a, b, a}),
         "A separate branch cannot contain the same person twice"},
        {"reopen_disconnected_group", members({b, b}), "A separate branch cannot contain the same person twice"},
        {"mark_disconnected_group_intentional", members({a, "nobody"}), "A selected person was not found in this tree"},
        {"mark_disconnected_group_intentional", R"({"treeId":"x","memberIds":["a","b"]})", "Invalid tree ID"},
        // The fingerprint's refusals come before the tree is opened.
        {"mark_disconnected_group_intentional", R"({"treeId":"x","memberIds":["a"]})",
         "A separate branch needs at least two people"},
        {"reopen_disconnected_group", tree_args(tree, R"(,"memberIds":"a|b")"),
         "invalid args `memberIds` for command `reopen_disconnected_group`: invalid type: string \"a|b\", expected a "
         "sequence"},
        {"list_intentional_disconnected_groups", R"({"treeId":"x"})", "Invalid tree ID"},
    };
    for (const auto& c : cases) {
        auto answer = run(c.command, c.args);
        EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
        EXPECT_EQ(answer.text, c.message) << c.command << " " << c.args;
    }
    EXPECT_EQ(changes().size(), before);
    EXPECT_TRUE(groups().empty());
}
