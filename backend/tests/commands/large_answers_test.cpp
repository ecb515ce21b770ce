// The whole-tree answers (the tree core, the people search and the issue list) are written by
// paths tuned for large trees. Here each is compared byte for byte with a plain reference built from the records
// on a generated tree with hand-made awkward rows added: escapes, bad UTF-8, ties of names,
// several births, a source on a link and a home person.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/text.h"
#include "db/people.h"
#include "db/tree_db.h"
#include "issues/issues.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

std::string json_text(std::string_view text) {
    json::Writer w;
    w.string(text);
    return std::move(w).take();
}

bool contains_folded(std::string_view text, std::string_view part) {
    return find_ignoring_ascii_case(text, part) != std::string_view::npos;
}

std::string trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

class LargeAnswers : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        const std::string file = (root / "tree.ged").string();
        const std::string generate =
            std::string(BREVANTY_BIN_DIR) + "/gedcom_generator 3000 " + file + " 11 >/dev/null";
        ASSERT_EQ(std::system(generate.c_str()), 0);
        auto imported = run("import_gedcom", "{\"path\":" + json_text(file) +
                                                 ",\"name\":\"Generated\",\"onProgress\":\"__CHANNEL__:1\"}");
        ASSERT_TRUE(imported.ok) << imported.text;
        tree = json::parse(imported.text)->string;
        add_awkward_rows();
    }

    // Rows no import writes: texts that need escapes or are not UTF-8, a person with two births
    // and two deaths, names shared with generated people, a fact and a variant of generated
    // people stored after everyone, a link with a source, a home person.
    void add_awkward_rows() {
        auto conn = db::open_tree_db(data_dir, tree).value();
        auto sql = [&](const std::string& statement) { ASSERT_TRUE(conn.execute_batch(statement)) << statement; };
        sql("INSERT INTO people(id,name,notes,living_status,sex,preferred_birth_fact_id,version) VALUES"
            "('x-quote','Q \"Smith\" \\ back',' n','living','F','f-b1',4),"
            "('x-ctl',char(65,9,66,1,67,127),'','unknown','',NULL,1),"
            "('x-bad',CAST(X'536D69FF74' AS TEXT),'','unknown','',NULL,1),"
            "('x-empty','','','deceased','M',NULL,2),"
            "('x-pct','50% _smi_','','unknown','',NULL,1)");
        // The same name as generated people, added after them.
        sql("INSERT INTO people(id,name) SELECT 'x-tie-'||rowid,name FROM people WHERE rowid IN (5,17,40)");
        sql("INSERT INTO names(id,person_id,value) VALUES('n1','x-ctl','ASMITH'),('n2','x-empty','Z\u00e9'),"
            "('n3','x-empty','a\\b'),('n4','x-ctl','Aa')");
        sql("INSERT INTO sources(id,title) VALUES('s1','Register')");
        sql("INSERT INTO facts(id,person_id,kind,date_text,provenance,source_id) VALUES"
            "('f-b1','x-quote','birth','1900','user','s1'),('f-b2','x-quote','birth','1899 \"abt\"','user',NULL),"
            "('f-d1','x-quote','death','1970','user',NULL),('f-d2','x-quote','death','1969','user',NULL),"
            "('f-b3','x-empty','birth','','user',NULL),('f-r','x-empty','residence','1920','user',NULL)");
        // Rows of generated people stored long after theirs, out of the people's order.
        sql("INSERT INTO facts(id,person_id,kind,date_text,provenance) SELECT 'f-late',id,'birth','1600','user' "
            "FROM people WHERE rowid=5");
        sql("INSERT INTO names(id,person_id,value) SELECT 'n-late',id,'Late' FROM people WHERE rowid=17");
        sql("INSERT INTO relationships(id,from_id,to_id,kind,provenance,source_id) VALUES"
            "('r-x','x-quote','x-ctl','spouse','user','s1')");
        sql("UPDATE meta SET value='x-quote' WHERE key='home_person_id'");
    }

    // Every person complete, in storage order.
    std::vector<Person> everyone() {
        auto conn = db::open_tree_db(data_dir, tree).value();
        std::vector<std::string> ids;
        auto stmt = conn.prepare("SELECT id FROM people ORDER BY rowid").value();
        EXPECT_TRUE(stmt.for_each_row([&](const db::Statement& row) -> Status {
            ids.push_back(row.get<std::string>(0).value());
            return {};
        }));
        std::vector<Person> people;
        for (const auto& id : ids) people.push_back(db::read_person_detail(conn, id).value());
        return people;
    }

    // The search as a plain filter: people whose name or a variant holds the trimmed text (ASCII
    // letters in either case), by name in byte order, people of one name in storage order.
    static std::string reference_search(const std::vector<Person>& people, std::string_view text) {
        const std::string part = trimmed(text);
        std::vector<Person> found;
        for (const Person& person : people) {
            bool match = contains_folded(person.name, part) ||
                         std::ranges::any_of(person.variants, [&](const auto& v) { return contains_folded(v, part); });
            if (match) found.push_back(person);
        }
        std::ranges::stable_sort(found, {}, &Person::name);
        return json::to_json(found);
    }

    std::string tree;
};

}  // namespace

TEST_F(LargeAnswers, TheTreeCoreIsTheRecordsWrittenOut) {
    auto core = db::read_tree_core(data_dir, tree);
    ASSERT_TRUE(core) << core.error().message;
    ASSERT_GT(core->people.size(), 3000u);
    auto answer = run("load_tree_core", tree_args(tree));
    ASSERT_TRUE(answer.ok) << answer.text;
    EXPECT_EQ(answer.text, db::write_tree_core_json(*core));

    // The awkward person: lowest birth and death texts, escapes, its home person mark.
    auto parsed = json::parse(answer.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->find("homePersonId")->string, "x-quote");
    const auto& people = parsed->find("people")->array;
    auto quote = std::ranges::find_if(people, [](const json::Value& p) { return p.find("id")->string == "x-quote"; });
    ASSERT_NE(quote, people.end());
    EXPECT_EQ(quote->find("name")->string, "Q \"Smith\" \\ back");
    const auto& facts = quote->find("facts")->array;
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].find("dateText")->string, "1899 \"abt\"");
    EXPECT_EQ(facts[1].find("dateText")->string, "1969");
    // People of one name stay in storage order: each added namesake comes after the generated one.
    for (std::size_t i = 1; i < people.size(); ++i) {
        if (people[i].find("name")->string != people[i - 1].find("name")->string) continue;
        EXPECT_FALSE(people[i - 1].find("id")->string.starts_with("x-tie-") &&
                     !people[i].find("id")->string.starts_with("x-tie-"));
    }
}

TEST_F(LargeAnswers, TheSearchMatchesAPlainFilter) {
    const std::vector<Person> people = everyone();
    for (std::string_view text : {"smi", "SMI", "  Smith ", "", "a", "zzz", "%", "_smi_", "\\", "a\\b", "\t", "Z\u00e9",
                                  "\u00fcller", "M\u00fcller", "\"", "Aa"}) {
        auto answer = run("list_people", tree_args(tree, ",\"search\":" + json_text(text)));
        ASSERT_TRUE(answer.ok) << answer.text;
        EXPECT_EQ(answer.text, reference_search(people, text)) << "search " << json_text(text);
    }
    auto none = run("list_people", tree_args(tree));
    ASSERT_TRUE(none.ok) << none.text;
    EXPECT_EQ(none.text, reference_search(people, ""));
}

TEST_F(LargeAnswers, TheIssueListIsTheFindingsWrittenOut) {
    auto findings = issues::detect_issues(data_dir, tree);
    ASSERT_TRUE(findings) << findings.error().message;
    ASSERT_GT(findings->size(), 100u);
    auto answer = run("list_issues", tree_args(tree));
    ASSERT_TRUE(answer.ok) << answer.text;
    EXPECT_TRUE(answer.text == issues::issue_json_array(*findings)) << "the answers differ";
}
