// A generated tree the review tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "gedcom/import.h"
#include "issues/issues.h"

namespace brevanty::issues {

// The tree gedcom_generator makes of 3,000 people with seed 11, imported once for the suite, then
// given what the generator leaves out: a name held by more than 50 people (and as a variant by a
// few more), deaths before births, second birthplaces, parent links turned round and people
// without links. Each test works in a transaction that is rolled back, so its changes stay its own.
constexpr std::string_view sprinkling =
    "UPDATE people SET name='Anna Berg' WHERE rowid%40=7;"
    "INSERT INTO names(id,person_id,value) SELECT 'anna-'||id,id,'Anna  Berg' FROM people WHERE rowid%97=3;"
    "INSERT INTO facts(id,person_id,kind,date_text,place,provenance) SELECT 'death-'||id,id,'death','1600','',"
    "'manual' FROM people WHERE rowid%150=11;"
    "INSERT INTO facts(id,person_id,kind,date_text,place,provenance) SELECT 'birth-'||id,id,'birth','','Elsewhere',"
    "'manual' FROM people WHERE rowid%130=5;"
    "INSERT INTO relationships(id,from_id,to_id,kind,provenance) SELECT 'back-'||id,to_id,from_id,kind,'manual' "
    "FROM relationships WHERE rowid%300=1 AND kind LIKE '%parent';"
    "INSERT INTO people(id,name) VALUES('alone-1','Ola Alone'),('alone-2','Anna Berg');";

class GeneratedTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test_support::TempDir;
        ASSERT_TRUE(db::init_store(dir->path()));
        const auto file = dir->path() / "generated.ged";
        const std::string generate =
            std::string(BREVANTY_BIN_DIR) + "/gedcom_generator 3000 " + file.string() + " 11 >/dev/null";
        ASSERT_EQ(std::system(generate.c_str()), 0);
        auto imported = import_gedcom_into_new_tree(dir->path(), file.string(), "Generated", nullptr);
        ASSERT_TRUE(imported.has_value()) << imported.error().message;
        auto conn = db::open_tree_db(dir->path(), *imported).value();
        ASSERT_TRUE(conn.execute_batch(sprinkling)) << conn.last_error();
        tree_id = *imported;
    }
    void SetUp() override {
        ASSERT_FALSE(tree_id.empty());
        conn = db::open_tree_db(dir->path(), tree_id).value();
        ASSERT_TRUE(conn.execute_batch("BEGIN"));
    }
    void TearDown() override { (void)conn.execute_batch("ROLLBACK"); }

    void sql(std::string_view statement, const auto&... args) {
        ASSERT_TRUE(conn.execute(statement, args...)) << conn.last_error();
    }
    std::vector<std::string> column(std::string_view query, const auto&... args) {
        std::vector<std::string> values;
        auto statement = conn.prepare(query).value();
        EXPECT_TRUE(statement.bind_all(args...));
        EXPECT_TRUE(statement.for_each_row([&](const db::Statement& row) -> Status {
            values.push_back(row.get<std::string>(0).value());
            return {};
        }));
        return values;
    }
    std::vector<Issue> whole_list() { return detect_issues(conn).value(); }

    // People by name key (name or variant, each person once), in people order.
    std::map<std::string, std::vector<std::string>> name_groups() {
        std::map<std::string, std::vector<std::string>> groups;
        std::set<std::pair<std::string, std::string>> seen;
        auto statement = conn.prepare(
                                 "SELECT p.id,p.name,n.value FROM people p LEFT JOIN names n ON n.person_id=p.id "
                                 "ORDER BY p.name,p.rowid")
                             .value();
        EXPECT_TRUE(statement.for_each_row([&](const db::Statement& row) -> Status {
            const auto id = row.get<std::string>(0).value();
            std::vector<std::string> keys = {normalize_match_key(row.get<std::string>(1).value())};
            if (!row.column_is_null(2)) keys.push_back(normalize_match_key(row.get<std::string>(2).value()));
            for (const auto& key : keys)
                if (!key.empty() && seen.emplace(key, id).second) groups[key].push_back(id);
            return {};
        }));
        return groups;
    }
    // The groups of more than 50 people.
    std::map<std::string, std::vector<std::string>> large_name_groups() {
        auto groups = name_groups();
        std::erase_if(groups, [](const auto& group) { return group.second.size() <= 50; });
        return groups;
    }

    // "duplicate:A:B" for the first `n` members of a group, each pair in both orders.
    static std::vector<std::string> pair_keys(const std::vector<std::string>& members, std::size_t n) {
        std::vector<std::string> keys;
        for (std::size_t a = 0; a < std::min(n, members.size()); ++a)
            for (std::size_t b = a + 1; b < std::min(n, members.size()); ++b) {
                keys.push_back("duplicate:" + members[a] + ":" + members[b]);
                keys.push_back("duplicate:" + members[b] + ":" + members[a]);
            }
        return keys;
    }

    inline static test_support::TempDir* dir = nullptr;
    inline static std::string tree_id;
    db::Connection conn;
};

}  // namespace brevanty::issues
