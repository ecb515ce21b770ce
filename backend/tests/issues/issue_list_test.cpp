// The list answer is written from the findings as they are judged, on several threads, and put
// in list order by what the order reads of each. It must be, byte for byte, the sorted list of
// detect_issues written out, however the pairs are shared among threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "db/tree_fixture.h"
#include "generated_tree.h"
#include "issues/checks.h"
#include "issues/issues.h"

using namespace brevanty;
using namespace brevanty::issues;
using test_support::error_of;

namespace {

// One thread, as the lists of record are made; several threads with chunks of one pair, of a
// few pairs, and of more pairs than the tree has.
const detail::Parallelism ways_to_share[] = {{1, 2048}, {2, 1}, {3, 7}, {8, 64}, {4, 1'000'000}};

std::string described(const detail::Parallelism& how) {
    return std::to_string(how.threads) + " threads, " + std::to_string(how.items_per_chunk) + " pairs a chunk";
}

// Where two long texts first differ, and a little of each from there.
std::string first_difference(std::string_view a, std::string_view b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(at) + ":\n  " + std::string(a.substr(at, 120)) + "\n  " + std::string(b.substr(at, 120));
}

void expect_answer_is_the_list_written(db::Connection& conn) {
    const auto list = detect_issues(conn);
    ASSERT_TRUE(list.has_value()) << list.error().message;
    const std::string expected = issue_json_array(*list);
    for (const auto& how : ways_to_share) {
        const auto answer = detail::write_issue_list(conn, how);
        ASSERT_TRUE(answer.has_value()) << described(how) << ": " << answer.error().message;
        EXPECT_TRUE(*answer == expected) << described(how) << ": " << first_difference(*answer, expected);
    }
}

}  // namespace

TEST_F(GeneratedTree, TheAnswerIsTheWholeListWritten) {
    ASSERT_FALSE(large_name_groups().empty());
    expect_answer_is_the_list_written(conn);
}

TEST_F(GeneratedTree, TheAnswerKeepsTheListOrderWithDecisionsAndAwkwardTitles) {
    const auto list = whole_list();
    const Issue* duplicate = nullptr;
    const Issue* birthplace = nullptr;
    const Issue* chronology = nullptr;
    for (const auto& issue : list) {
        if (!duplicate && issue.kind == "duplicate") duplicate = &issue;
        if (!birthplace && issue.kind == "birthplace") birthplace = &issue;
        if (!chronology && issue.kind == "chronology") chronology = &issue;
    }
    ASSERT_TRUE(duplicate && birthplace && chronology);
    // Decisions that count move their findings behind the open ones; a stale one does not.
    sql("INSERT INTO dismissed_issues VALUES(?1,?2,'t')", duplicate->key, duplicate->fingerprint);
    sql("INSERT INTO dismissed_issues VALUES(?1,'stale','t')", chronology->key);
    sql("INSERT INTO reviewed_issues VALUES(?1,?2,'t')", chronology->key, chronology->fingerprint);
    sql("INSERT INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at) "
        "VALUES(?1,?2,'f','[]','t')",
        birthplace->person_ids[0], birthplace->fingerprint);
    // Titles whose written form sorts otherwise than their text ('"' is written '\"', a control
    // character '\u0001'), text that is not UTF-8, and namesakes whose ties keep people order.
    sql("INSERT INTO people(id,name) VALUES('q1','Zed \"Q\"'),('q2','Zed #Q'),('q3','Zed '||char(1)),"
        "('q4','Zed '||char(127)),('q5',CAST(X'5A6564FF' AS TEXT)),('q6','Zed #Q'),('q7','Zed #Q')");
    expect_answer_is_the_list_written(conn);
}

namespace {

class SmallTree : public test_support::TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        conn = open();
    }
    void run(std::string_view statements) { ASSERT_TRUE(conn.execute_batch(statements)) << conn.last_error(); }

    db::Connection conn;
};

}  // namespace

TEST_F(SmallTree, TreesWithFewOrNoFindingsAreWrittenAsListed) {
    // No one, one person (never unlinked), and two who form a pair and stand alone.
    expect_answer_is_the_list_written(conn);
    EXPECT_EQ(write_issue_list(data(), tree_id()).value(), "[]");
    run("INSERT INTO people(id,name) VALUES('p1','Ann Lee')");
    expect_answer_is_the_list_written(conn);
    run("INSERT INTO people(id,name) VALUES('p2','Ann Lee')");
    expect_answer_is_the_list_written(conn);
    EXPECT_EQ(write_issue_list(data(), tree_id()).value(), issue_json_array(detect_issues(data(), tree_id()).value()));
}

TEST_F(SmallTree, FailuresAreTheAnswer) {
    EXPECT_EQ(error_of(write_issue_list(data(), "not-a-tree")), "Invalid tree ID");
    EXPECT_EQ(error_of(write_issue_list(data(), "0f8fad5b-d9cb-469f-a165-70867728950e")), "Tree not found");
    run("INSERT INTO people(id,name) VALUES('p1','Ann'),('p2','Bob');"
        "INSERT INTO facts(id,person_id,kind,date_text,provenance) VALUES('f','p1','birth',X'31383530','manual')");
    EXPECT_EQ(error_of(write_issue_list(data(), tree_id())), "Invalid column type Blob at index: 3, name: date_text");
}
