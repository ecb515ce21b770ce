// Finding the issues of one key from the part of the tree the key names must give exactly what
// the whole detection lists under that key: on a generated tree, for listed keys and for keys the
// list leaves out, before and after the data behind the findings changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "generated_tree.h"
#include "issues/issues.h"

using namespace brevanty;
using namespace brevanty::issues;

namespace {

std::string json_of(const Issue& issue) {
    return issue_json_array({issue});
}

// The first finding of the whole list under each key, and how many it lists under it.
struct WholeList {
    std::map<std::string, Issue> first;
    std::map<std::string, std::size_t> count;
};

// Compares each key's findings found alone with the whole list's, in a database the caller's
// transaction holds.
void expect_found_alone_as_listed(db::Connection& conn, const std::vector<std::string>& keys) {
    auto list = detect_issues(conn);
    ASSERT_TRUE(list.has_value()) << list.error().message;
    WholeList whole;
    for (auto& issue : *list) {
        ++whole.count[issue.key];
        whole.first.emplace(issue.key, issue);
    }
    for (const auto& key : keys) {
        auto alone = detect_issues_with_key(conn, key);
        ASSERT_TRUE(alone.has_value()) << key << ": " << alone.error().message;
        const auto listed = whole.first.find(key);
        if (listed == whole.first.end()) {
            EXPECT_TRUE(alone->empty()) << key << " is not listed but found alone as " << json_of(alone->front());
            continue;
        }
        ASSERT_EQ(alone->size(), whole.count[key]) << key;
        EXPECT_EQ(json_of(alone->front()), json_of(listed->second)) << key;
    }
}

bool is_strong_or_possible(const Issue& issue) {
    return issue.confidence == "high" || issue.confidence == "medium";
}

}  // namespace

TEST_F(GeneratedTree, ListedFindingsAreFoundAloneAsTheWholeListHasThem) {
    const auto list = whole_list();
    std::vector<std::string> keys;
    std::size_t duplicates = 0;
    for (const auto& issue : list) {
        // Every finding of the other kinds; of the many pairs, a spread.
        if (issue.kind != "duplicate" || duplicates++ % 10 == 0) keys.push_back(issue.key);
    }
    std::set<std::string> kinds;
    for (const auto& issue : list) kinds.insert(issue.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"birthplace", "chronology", "connection", "duplicate", "unlinked"}));
    expect_found_alone_as_listed(conn, keys);
}

TEST_F(GeneratedTree, ALargeNameGroupListsOnlyPairsWithEvidenceFoundAloneOrNot) {
    const auto large = large_name_groups();
    ASSERT_FALSE(large.empty());
    const auto list = whole_list();
    std::set<std::string> listed;
    for (const auto& issue : list) listed.insert(issue.key);
    // Pairs that share a large group's key carry evidence, whatever smaller group they share
    // besides; smaller groups still list pairs without it.
    std::map<std::string, std::set<std::string>> keys_of_person;
    for (const auto& [key, members] : name_groups())
        for (const auto& id : members) keys_of_person[id].insert(key);
    std::size_t small_without_evidence = 0;
    for (const auto& issue : list) {
        if (issue.kind != "duplicate") continue;
        std::vector<std::string> shared;
        std::ranges::set_intersection(keys_of_person[issue.person_ids[0]], keys_of_person[issue.person_ids[1]],
                                      std::back_inserter(shared));
        ASSERT_FALSE(shared.empty()) << issue.key;
        const bool in_large = std::ranges::any_of(shared, [&](const auto& key) { return large.contains(key); });
        if (in_large) EXPECT_TRUE(is_strong_or_possible(issue)) << issue.key << " " << issue.title;
        else if (!is_strong_or_possible(issue)) ++small_without_evidence;
    }
    EXPECT_GT(small_without_evidence, 0u);

    // Pairs of large groups, listed or left out, in both orders, found alone as listed.
    std::vector<std::string> keys;
    std::size_t left_out = 0;
    for (const auto& [key, members] : large) {
        for (auto& pair : pair_keys(members, 20)) {
            left_out += listed.contains(pair) ? 0 : 1;
            keys.push_back(std::move(pair));
        }
    }
    EXPECT_GT(left_out, keys.size() / 2);
    expect_found_alone_as_listed(conn, keys);
}

TEST_F(GeneratedTree, KeysNamingRecordsWithoutAFindingFindNothing) {
    const auto list = whole_list();
    std::set<std::string> listed;
    for (const auto& issue : list) listed.insert(issue.key);
    std::vector<std::string> keys = {"", "duplicate:", "unlinked:", "cycle:", "chronology:", "other:x", "duplicate"};
    const auto people = column("SELECT id FROM people ORDER BY rowid LIMIT 40");
    for (const auto& id : people)
        for (const char* kind : {"unlinked:", "birthplace:", "duplicate:"}) keys.push_back(kind + id);
    for (const auto& id : column("SELECT id FROM relationships ORDER BY rowid LIMIT 40")) {
        keys.push_back("cycle:" + id);
        keys.push_back("parent_age:" + id);
    }
    // A chronology finding's facts the other way round, and a pair of one person.
    for (const auto& issue : list) {
        if (issue.kind == "chronology") {
            const std::string& death = *issue.proposed_fact_id;
            const std::string birth = issue.key.substr(11, issue.key.size() - 12 - death.size());
            keys.push_back("chronology:" + death + ":" + birth);
        }
        if (issue.kind == "duplicate") keys.push_back("duplicate:" + issue.person_ids[0] + ":" + issue.person_ids[0]);
    }
    std::erase_if(keys, [&](const std::string& key) { return listed.contains(key); });
    expect_found_alone_as_listed(conn, keys);
}

TEST_F(GeneratedTree, ChangedDataBehindFindingsGivesTheSameAnswersBothWays) {
    const auto list = whole_list();
    std::vector<std::string> keys;
    const Issue* strong = nullptr;
    const Issue* birthplace = nullptr;
    const Issue* chronology = nullptr;
    for (const auto& issue : list) {
        if (issue.kind == "duplicate" && (!strong || (strong->confidence != "high" && issue.confidence == "high")))
            strong = &issue;
        if (!birthplace && issue.kind == "birthplace") birthplace = &issue;
        if (!chronology && issue.kind == "chronology") chronology = &issue;
    }
    ASSERT_TRUE(strong && birthplace && chronology);
    const std::string a = strong->person_ids[0], b = strong->person_ids[1];
    keys.push_back(strong->key);
    keys.push_back(birthplace->key);
    keys.push_back(chronology->key);

    // Stored decisions, current and stale.
    sql("INSERT INTO dismissed_issues VALUES(?1,?2,'t')", strong->key, strong->fingerprint);
    sql("INSERT INTO reviewed_issues VALUES(?1,'stale','t')", chronology->key);
    sql("INSERT INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at) "
        "VALUES(?1,?2,'f','[]','t')",
        birthplace->person_ids[0], birthplace->fingerprint);
    expect_found_alone_as_listed(conn, keys);

    // The pair's data: a birth a year later, a new link to one of them, another sex.
    sql("UPDATE facts SET date_text=CAST(CAST(substr(date_text,-4) AS INTEGER)+1 AS TEXT) WHERE person_id=?1 AND "
        "kind='birth'",
        a);
    sql("INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES('new-link',?1,?2,'spouse','manual')", b,
        column("SELECT id FROM people ORDER BY rowid LIMIT 1")[0]);
    expect_found_alone_as_listed(conn, keys);
    sql("UPDATE people SET sex=CASE sex WHEN 'M' THEN 'F' ELSE 'M' END,version=version+1 WHERE id=?1", b);
    // The pair now linked directly, and a parent link turned round: two circular links.
    sql("INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES('pair-link',?1,?2,'spouse','manual')", a,
        b);
    const auto parent_link = column("SELECT id FROM relationships WHERE kind LIKE '%parent' AND to_id=?1", a);
    ASSERT_FALSE(parent_link.empty());
    sql("INSERT INTO relationships(id,from_id,to_id,kind,provenance) SELECT 'reverse',to_id,from_id,kind,'manual' "
        "FROM relationships WHERE id=?1",
        parent_link[0]);
    keys.insert(keys.end(), {"cycle:reverse", "cycle:" + parent_link[0], "parent_age:reverse"});
    // A person whose links are all gone stands alone.
    const auto alone = column("SELECT from_id FROM relationships WHERE kind='spouse' ORDER BY rowid LIMIT 1 OFFSET 5");
    sql("DELETE FROM relationships WHERE from_id=?1 OR to_id=?1", alone[0]);
    keys.push_back("unlinked:" + alone[0]);
    // The birthplace finding's person gets one more birthplace.
    sql("INSERT INTO facts(id,person_id,kind,date_text,place,provenance) VALUES('more-birth',?1,'birth','1700',"
        "'Elsewhere','manual')",
        birthplace->person_ids[0]);
    expect_found_alone_as_listed(conn, keys);
}

TEST_F(GeneratedTree, AGroupShrinkingToFiftyListsItsPairsFoundAloneAsListed) {
    // The smallest large group, brought to 51 people and then to 50 by renaming the rest.
    auto large = large_name_groups();
    ASSERT_FALSE(large.empty());
    const auto smallest = std::ranges::min_element(large, {}, [](const auto& group) { return group.second.size(); });
    const std::string key = smallest->first;
    std::vector<std::string> members = smallest->second;
    const auto leave = [&](std::size_t keep) {
        while (members.size() > keep) {
            sql("UPDATE people SET name=name||' Other' WHERE id=?1", members.back());
            sql("DELETE FROM names WHERE person_id=?1", members.back());
            members.pop_back();
        }
        ASSERT_EQ(name_groups()[key].size(), keep);
    };
    leave(51);
    const auto keys = pair_keys(members, 51);
    expect_found_alone_as_listed(conn, keys);
    std::set<std::string> listed_at_51;
    for (const auto& issue : whole_list()) listed_at_51.insert(issue.key);

    leave(50);
    std::size_t newly_listed = 0;
    for (const auto& issue : whole_list())
        if (issue.kind == "duplicate" && !listed_at_51.contains(issue.key)) ++newly_listed;
    EXPECT_GT(newly_listed, 0u);
    expect_found_alone_as_listed(conn, pair_keys(members, 50));
}

namespace {

// A tree made in SQL whose ids hold ":", so a key can be read as more than one pair of ids.
class ColonIds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db::init_store(dir_.path()));
        const auto tree_id = db::create_tree_database(dir_.path(), "Colons", db::TreeState::Ready).value().id;
        conn = db::open_tree_db(dir_.path(), tree_id).value();
    }
    void run(std::string_view statements) { ASSERT_TRUE(conn.execute_batch(statements)) << conn.last_error(); }

    test_support::TempDir dir_;
    db::Connection conn;
};

}  // namespace

TEST_F(ColonIds, AKeyReadInSeveralWaysGivesTheWholeListsFindings) {
    // "chronology:x:y:z" is Zoe's (birth x, death y:z) and Abe's (birth x:y, death z), Abe's
    // dismissed, so Zoe's comes first;
    // "duplicate:a:b:c" pairs a with b:c and a:b with c.
    run("INSERT INTO people(id,name) VALUES('zoe','Zoe Lee'),('abe','Abe Lee'),('a','Ann Kay'),('b:c','Ann Kay'),"
        "('a:b','Bo Ray'),('c','Bo Ray'),('d','Di Fay');"
        "INSERT INTO facts(id,person_id,kind,date_text,provenance) VALUES('x','zoe','birth','1900','m'),"
        "('y:z','zoe','death','1850','m'),('x:y','abe','birth','1900','m'),('z','abe','death','1850','m');"
        "UPDATE people SET version=2 WHERE id='zoe';"
        "INSERT INTO dismissed_issues VALUES('chronology:x:y:z','1:1900:1850','t');");
    const std::vector<std::string> keys = {"chronology:x:y:z", "duplicate:a:b:c", "duplicate:b:c:a",
                                           "unlinked:a:b",     "chronology:x",    "chronology:y:z:x"};
    auto list = detect_issues(conn).value();
    EXPECT_EQ(std::ranges::count(list, std::string("chronology:x:y:z"), &Issue::key), 2);
    EXPECT_EQ(std::ranges::count(list, std::string("duplicate:a:b:c"), &Issue::key), 2);
    expect_found_alone_as_listed(conn, keys);
}
