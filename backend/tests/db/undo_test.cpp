/*
 * Tests undoing logged tree changes against a real tree database in a temporary data directory.
 * Each case loads the family below and performs one change the way the review does: a merge, a
 * birthplace classification, or a fact removal or edit. It writes the rows and logs the change
 * with its inverse and forward texts in one transaction, then calls undo_tree_change. Trees are
 * compared as text built from sorted JSON dumps of each table, so a successful undo must reproduce
 * those rows exactly. expect_undone and expect_refused check the log side: either a new newest
 * entry and a raised revision, or an unchanged tree, revision, history and undone flag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "db/change_log.h"
#include "db/payloads.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "db/undo.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using ::testing::HasSubstr;

namespace {

// Two likely duplicates, Ann (pA) and Anna (pB), with a parent, a child, facts (fB1 repeats fA1),
// relationships (r3 repeats r2 once the two are one), attachments, birthplace classifications,
// place decisions, and Anna as the home person.
constexpr std::string_view family = R"(
INSERT INTO sources(id,title) VALUES('s1','Parish book');
INSERT INTO people(id,name,notes,living_status,sex,preferred_birth_fact_id,version) VALUES
 ('pA','Ann Lind','Born in Ystad.','deceased','F','fA1',3),
 ('pB','Anna Lindh','From the census.','deceased','F','fB2',2),
 ('pP','Per Lind','','deceased','M',NULL,1),
 ('pC','Cia Lind','','living','F',NULL,1);
INSERT INTO names(id,person_id,value) VALUES('nA1','pA','Anna Lind'),('nB1','pB','A. Lindh'),('nB2','pB','Anna L');
INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) VALUES
 ('fA1','pA','birth','1900','Ystad','','gedcom','s1'),
 ('fA2','pA','death','1970','Lund','','gedcom',NULL),
 ('fB1','pB','birth','1900','Ystad','','gedcom','s1'),
 ('fB2','pB','birth','1901','Ystads socken','','user',NULL),
 ('fB3','pB','residence','1930','Malmö','Farmer','user',NULL),
 ('fC1','pC','birth','1925','Lund','','gedcom',NULL),
 ('fC2','pC','birth','1925','Lunds domkyrkoförsamling','','gedcom',NULL),
 ('fP1','pP','birth','1870','Ystad','','gedcom',NULL);
INSERT INTO relationships(id,from_id,to_id,kind,provenance,source_id) VALUES
 ('r1','pA','pB','spouse','user',NULL),
 ('r2','pP','pA','biological_parent','gedcom',NULL),
 ('r3','pP','pB','biological_parent','gedcom',NULL),
 ('r4','pB','pC','biological_parent','gedcom','s1'),
 ('r5','pP','pC','step_parent','user',NULL);
INSERT INTO attachments(id,person_id,name,relative_path,content_type,created_at) VALUES
 ('a1','pA','portrait.jpg','media/a1','image/jpeg','2024-01-01T00:00:00+00:00'),
 ('a2','pB','letter.pdf','media/a2','application/pdf','2024-01-02T00:00:00+00:00');
INSERT INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at) VALUES
 ('pA','fp-A','fA1','[]','2024-02-01T00:00:00+00:00'),
 ('pB','fp-B','fB2','[{"factId":"fB1","relation":"same_historical_place"}]','2024-02-02T00:00:00+00:00');
INSERT INTO place_resolutions(fact_id,status,gazetteer_id,label,country,country_code,latitude,longitude,source,confidence,created_at) VALUES
 ('fA1','approved','g1','Ystad','Sweden','SE',55.4295,13.82,'gazetteer','high','2024-03-01T00:00:00+00:00'),
 ('fB1','approved','g1','Ystad','Sweden','SE',55.4295,13.82,'gazetteer','high','2024-03-02T00:00:00+00:00'),
 ('fB2','skipped',NULL,'','','',NULL,NULL,'manual','medium','2024-03-03T00:00:00+00:00');
UPDATE meta SET value='pB' WHERE key='home_person_id';
)";

// Everything undo may touch, one JSON array per table in a fixed order. Name rows are listed
// without their ids (they come back with new ones) and classifications without their review
// time (a birthplace undo stamps it anew).
constexpr std::pair<std::string_view, std::string_view> tree_tables[] = {
    {"people", "id,name,notes,living_status,sex,preferred_birth_fact_id,version"},
    {"names", "person_id,value"},
    {"facts", "id,person_id,kind,date_text,place,detail,provenance,source_id,version"},
    {"relationships", "id,from_id,to_id,kind,provenance,source_id,version"},
    {"attachments", "id,person_id,name,relative_path,content_type,created_at"},
    {"birthplace_resolutions", "person_id,fingerprint,preferred_fact_id,alternatives_json"},
    {"place_resolutions",
     "fact_id,status,gazetteer_id,label,locality,county,region,country,country_code,latitude,longitude,source,"
     "confidence,rationale,context_key,created_at"},
    {"(SELECT * FROM meta WHERE key<>'revision')", "key,value"},
};

// Orders the rows by every listed column before aggregating them into one JSON array of arrays, so
// the result does not depend on rowid or insert order. Rows an undo deletes and re-inserts
// therefore compare equal to the originals. For example, names give [["pA","Anna Lind"],["pB","A.
// Lindh"],...].
std::string table_rows(Connection& conn, std::string_view table, std::string_view columns) {
    // The table text is placed after FROM as it stands, which is why the meta entry of tree_tables
    // can be a parenthesised subquery instead of a table name.
    std::string sql = "SELECT json_group_array(json_array(" + std::string(columns) + ")) FROM (SELECT " +
                      std::string(columns) + " FROM " + std::string(table) + " ORDER BY " + std::string(columns) + ")";
    return conn.query_value<std::string>(sql).value();
}

// Joins "table: rows" lines in the order of the given list, so two states compare equal only if
// every listed table holds the same rows.
std::string tables_state(Connection& conn, std::span<const std::pair<std::string_view, std::string_view>> tables) {
    std::string state;
    for (const auto& [table, columns] : tables)
        state += std::string(table) + ": " + table_rows(conn, table, columns) + "\n";
    return state;
}

std::string tree_state(Connection& conn) {
    return tables_state(conn, tree_tables);
}

// The people, names, facts, relationships and attachment rows: what every merge undo restores.
std::string people_state(Connection& conn) {
    // first(5) depends on people, names, facts, relationships and attachments being the first five
    // entries of tree_tables; reordering that array changes what this compares.
    return tables_state(conn, std::span(tree_tables).first(5));
}

// The records are read with SQLite's JSON functions into their JSON forms.
constexpr std::string_view fact_object =
    "json_object('id',id,'personId',person_id,'kind',kind,'dateText',date_text,'place',place,'detail',detail,"
    "'provenance',provenance,'sourceId',source_id)";

// fact_object has no version column, so a Fact read here carries none, and the stored undo texts
// built from it hold no version either.
Fact read_fact(Connection& conn, std::string_view fact_id) {
    std::string sql = "SELECT " + std::string(fact_object) + " FROM facts WHERE id=?1";
    return json::read_stored<Fact>(conn.query_value<std::string>(sql, fact_id).value()).value();
}

// A person with variants and facts, in the order the person detail gives them.
Person read_person(Connection& conn, std::string_view id) {
    // Each json_group_array is wrapped in json() so that json_object embeds the nested result as
    // an array rather than as a quoted string. Variants are sorted by value and facts by kind,
    // then date_text.
    std::string sql = R"(
        SELECT json_object('id',id,'name',name,
          'variants',json((SELECT json_group_array(value) FROM (SELECT value FROM names WHERE person_id=people.id ORDER BY value))),
          'notes',notes,'livingStatus',living_status,'sex',sex,'version',version,'preferredBirthFactId',preferred_birth_fact_id,
          'facts',json((SELECT json_group_array()" +
                      std::string(fact_object) + R"()
            FROM (SELECT * FROM facts WHERE person_id=people.id ORDER BY kind,date_text))))
        FROM people WHERE id=?1)";
    return json::read_stored<Person>(conn.query_value<std::string>(sql, id).value()).value();
}

// Binds a and b to ?1 and ?2 and parses the single aggregated JSON value as a vector. A query that
// matches no rows still yields "[]" from json_group_array and so an empty vector.
template <typename T>
std::vector<T> read_rows_as(Connection& conn, std::string_view json_of_rows, std::string_view a, std::string_view b) {
    return json::read_stored<std::vector<T>>(conn.query_value<std::string>(json_of_rows, a, b).value()).value();
}

// The snapshot the review's merge takes before it writes anything.
MergeSnapshot snapshot_of(Connection& conn, std::string_view survivor, std::string_view duplicate) {
    MergeSnapshot snapshot;
    // Both people are read before anything changes; the survivor goes first and the duplicate
    // second, matching the ?1/?2 binding used in the queries below.
    snapshot.survivor = read_person(conn, survivor);
    snapshot.duplicate = read_person(conn, duplicate);
    // Takes every relationship touching either person, including the pA–pB spouse link, in rowid
    // order.
    snapshot.relationships = read_rows_as<Relationship>(conn, R"(
        SELECT json_group_array(json_object('id',id,'fromId',from_id,'toId',to_id,'kind',kind,'provenance',provenance,
            'sourceId',source_id))
        FROM (SELECT * FROM relationships WHERE from_id IN (?1,?2) OR to_id IN (?1,?2) ORDER BY rowid))",
                                                        survivor, duplicate);
    // person_id<>?1 is 0 for the survivor's rows, so the survivor's attachments sort before the
    // duplicate's, each group in rowid order.
    snapshot.attachments = read_rows_as<Attachment>(conn, R"(
        SELECT json_group_array(json_object('id',id,'personId',person_id,'name',name,'relativePath',relative_path,
            'contentType',content_type,'createdAt',created_at))
        FROM (SELECT * FROM attachments WHERE person_id IN (?1,?2) ORDER BY person_id<>?1,rowid))",
                                                    survivor, duplicate);
    return snapshot;
}

// A merge undo text as the first merges stored it, without the members added since.
std::string as_older_merge_undo(const std::string& text) {
    json::Value undo = json::parse(text).value();
    // Takes the third member of the top-level object as the snapshot object, so this relies on the
    // member order write_merge_undo_json produces.
    auto& snapshot = undo.object[2].second.object;
    // Removing these three members leaves only the people, relationship and attachment parts that
    // the older form held.
    std::erase_if(snapshot, [](const json::Member& m) {
        return m.first == "birthplace_resolutions" || m.first == "place_resolutions" || m.first == "home_person_id";
    });
    return json::to_json(undo);
}

// Current keeps the extras added by read_merge_snapshot_extras; Older strips them through
// as_older_merge_undo.
enum class SnapshotForm { Current, Older };

class Undo : public ::testing::Test {
public:
    void SetUp() override {
        // The store must exist before create_tree_database can register a tree in it.
        ASSERT_TRUE(init_store(data()));
        new_family_tree();
    }

    // Later calls start a case of a table on a tree of its own.
    void new_family_tree() {
        // Replaces tree_, so every helper that follows opens the new tree; earlier trees stay in
        // the data directory.
        tree_ = create_tree_database(data(), "Lind", TreeState::Ready).value();
        ASSERT_TRUE(open().execute_batch(family));
    }

    // Every call opens a fresh connection, so state(), revision() and history() only see what
    // other connections have committed.
    Connection open() { return open_tree_db(data(), tree_.id).value(); }
    std::string state() {
        Connection conn = open();
        return tree_state(conn);
    }
    int64_t revision() {
        Connection conn = open();
        return read_tree_revision(conn).value();
    }
    // The tests treat front() as the newest entry and back() as the oldest one, the tree's
    // creation.
    std::vector<ChangeEntry> history() { return list_tree_changes(data(), tree_.id).value(); }
    Status undo(std::string_view change_id) { return undo_tree_change(data(), tree_.id, change_id); }
    int64_t undone(std::string_view change_id) {
        return open().query_value<int64_t>("SELECT undone FROM changes WHERE id=?1", change_id).value();
    }

    // Logs a change with the given undo texts and nothing else.
    std::string change_with(std::optional<std::string> inverse_json, std::optional<std::string> forward_json,
                            std::string_view summary = "Approved: edit conflicting fact") {
        // Logs a suggestion about pA with exactly the given undo texts and touches no tree rows.
        // The refusal cases use this to hand undo arbitrary or malformed data.
        Connection conn = open();
        return record_change(conn, summary, change_kind::suggestion, {make_person_change_subject("pA", "Ann Lind")},
                             inverse_json, forward_json)
            .value();
    }

    // The review's merge of the duplicate into the survivor, in the parts undo depends on, logged
    // with its undo data in one transaction.
    std::string merge(SnapshotForm form = SnapshotForm::Current) {
        Connection conn = open();
        MergeUndo undo;
        // The snapshot must be taken before any write below, or it would capture the
        // already-merged rows.
        undo.snapshot = snapshot_of(conn, "pA", "pB");
        if (form == SnapshotForm::Current) {
            // Adds the classifications, place decisions and home person that as_older_merge_undo
            // later strips.
            EXPECT_TRUE(read_merge_snapshot_extras(conn, undo.snapshot));
        }
        // An immediate transaction makes the merge's writes and its log entry commit together, or
        // not at all.
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate).value();
        // Read inside the transaction and before record_change, so it is the revision this merge's
        // own log entry should bring; a later logged change moves the tree past it, and undo is
        // then refused.
        undo.after_revision = read_tree_revision(conn).value() + 1;
        // Each statement binds ?1=pA and ?2=pB. Duplicate facts are deleted before the rest move:
        // fB1 (birth, 1900, Ystad, s1) matches fA1 and is dropped, while fB2 and fB3 move to pA.
        // pB's variants and its name are copied as new name rows with random ids.
        const std::string_view both[] = {
            // A fact the survivor already has stays behind and goes with the duplicate.
            "DELETE FROM facts WHERE person_id=?2 AND EXISTS(SELECT 1 FROM facts s WHERE s.person_id=?1 AND "
            "s.kind=facts.kind AND s.date_text=facts.date_text AND s.place=facts.place AND s.detail=facts.detail AND "
            "s.source_id IS facts.source_id)",
            "UPDATE facts SET person_id=?1 WHERE person_id=?2",
            "INSERT INTO names(id,person_id,value) SELECT lower(hex(randomblob(16))),?1,value FROM names WHERE person_id=?2",
            "INSERT INTO names(id,person_id,value) SELECT lower(hex(randomblob(16))),?1,name FROM people WHERE id=?2",
            "UPDATE attachments SET person_id=?1 WHERE person_id=?2",
            "UPDATE relationships SET from_id=?1 WHERE from_id=?2",
            "UPDATE relationships SET to_id=?1 WHERE to_id=?2",
            "UPDATE meta SET value=?1 WHERE key='home_person_id' AND value=?2",
        };
        for (auto sql : both) EXPECT_TRUE(conn.execute(sql, "pA", "pB")) << sql;
        // Version goes from 3 to 4. Moving r1 turns it into pA→pA, which the self-link delete
        // removes. r3 becomes pP→pA like r2; keeping the largest rowid per group keeps r3 and
        // deletes r2. Only then is pB deleted.
        EXPECT_TRUE(conn.execute_batch(
            "UPDATE people SET notes=notes||' Merged notes from Anna Lindh.',preferred_birth_fact_id='fB2',"
            "version=version+1 WHERE id='pA';"
            "DELETE FROM relationships WHERE from_id=to_id;"
            "DELETE FROM relationships WHERE rowid NOT IN (SELECT max(rowid) FROM relationships "
            "GROUP BY from_id,to_id,kind,COALESCE(source_id,''));"
            "DELETE FROM people WHERE id='pB';"));
        // The inverse is serialised after the writes, but from the snapshot taken before them.
        std::string inverse = write_merge_undo_json(undo);
        if (form == SnapshotForm::Older) inverse = as_older_merge_undo(inverse);
        // The forward text is the merge plan (kept name, preferred fact fB2, notes from both),
        // logged inside the still-open transaction.
        std::string id =
            record_change(conn, change_summary::approved_merge, change_kind::merge,
                          {make_role_change_subject("pA", "Ann Lind", "Kept"),
                           make_role_change_subject("pB", "Anna Lindh", "Merged")},
                          inverse, write_merge_plan_json(MergePlanInput{"Ann Lind", "fB2", {{"notes", "both"}}}))
                .value();
        EXPECT_TRUE(tx.commit());
        return id;
    }

    // The review's birthplace classification, logged with the states before and after.
    std::string review_birthplace(std::string_view person_id, std::string_view preferred,
                                  const std::vector<BirthplaceAlternativeInput>& alternatives,
                                  std::string_view fingerprint) {
        Connection conn = open();
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate).value();
        // The before state starts with no preferred fact and no resolution; the two reads below
        // fill in whatever exists.
        BirthplaceResolutionSnapshot before{std::string(birthplace_state_kind), std::string(person_id), std::nullopt,
                                            std::nullopt};
        before.preferred_birth_fact_id = conn.query_value<std::optional<std::string>>(
                                                 "SELECT preferred_birth_fact_id FROM people WHERE id=?1", person_id)
                                             .value();
        // pC has no classification row, so for a first review the result holds no value and
        // resolution stays empty; pA and pB have rows from the family.
        auto row = conn.query_optional_value<std::string>(
            "SELECT json_array(fingerprint,preferred_fact_id,alternatives_json) FROM birthplace_resolutions WHERE "
            "person_id=?1",
            person_id);
        if (*row) before.resolution = json::read_stored<StoredBirthplaceResolution>(**row).value();

        std::string alternatives_json = write_birthplace_alternatives_json(alternatives);
        EXPECT_TRUE(conn.execute("UPDATE people SET preferred_birth_fact_id=?1 WHERE id=?2", preferred, person_id));
        // INSERT OR REPLACE overwrites an existing classification. The fixed review time is not in
        // tree_tables, so state comparisons ignore it.
        EXPECT_TRUE(conn.execute(
            "INSERT OR REPLACE INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,"
            "reviewed_at) VALUES(?1,?2,?3,?4,'2025-01-01T00:00:00+00:00')",
            person_id, fingerprint, preferred, alternatives_json));
        BirthplaceResolutionSnapshot after{
            std::string(birthplace_state_kind), std::string(person_id), std::string(preferred),
            StoredBirthplaceResolution{std::string(fingerprint), std::string(preferred), alternatives_json}};
        // The inverse is the before state and the forward the after state; undo compares the
        // current rows with the forward text before writing the before state back.
        std::string id = record_change(conn, change_summary::reviewed_birthplace, change_kind::review,
                                       {person_change_subject_by_id(conn, person_id).value()},
                                       write_birthplace_state_json(before), write_birthplace_state_json(after))
                             .value();
        EXPECT_TRUE(tx.commit());
        return id;
    }

    // The review's approved removal and edit of one fact.
    std::string remove_fact(std::string_view fact_id) {
        Connection conn = open();
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate).value();
        // The whole fact is read before the delete so that it can be re-inserted by undo.
        Fact fact = read_fact(conn, fact_id);
        EXPECT_TRUE(conn.execute("DELETE FROM facts WHERE id=?1", fact_id));
        // The forward text is the bare fact id, not JSON; the refusal cases show that a quoted or
        // different id is rejected.
        std::string id = record_change(conn, change_summary::approved_remove_fact, change_kind::suggestion,
                                       {person_change_subject_by_id(conn, fact.person_id).value()},
                                       write_stored_fact_json(fact), fact_id)
                             .value();
        EXPECT_TRUE(tx.commit());
        return id;
    }

    std::string edit_fact(std::string_view fact_id, std::string_view date_text, std::string_view place,
                          std::string_view detail) {
        Connection conn = open();
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate).value();
        // before and after differ only in date_text, place and detail. The UPDATE leaves the
        // version column alone, and the undo keeps it as found.
        Fact before = read_fact(conn, fact_id);
        Fact after = before;
        after.date_text = date_text;
        after.place = place;
        after.detail = detail;
        EXPECT_TRUE(conn.execute("UPDATE facts SET date_text=?2,place=?3,detail=?4 WHERE id=?1", fact_id, date_text,
                                 place, detail));
        std::string id = record_change(conn, change_summary::approved_edit_fact, change_kind::suggestion,
                                       {person_change_subject_by_id(conn, before.person_id).value()},
                                       write_stored_fact_json(before), write_stored_fact_json(after))
                             .value();
        EXPECT_TRUE(tx.commit());
        return id;
    }

    // A successful undo: one revision more, its entry first in the history with the subjects of
    // the undone change, and neither entry undoable any more.
    void expect_undone(std::string_view change_id, std::string_view summary) {
        // The entry must exist and be undoable before the undo is tried.
        std::vector<ChangeEntry> before = history();
        int64_t revision_before = revision();
        auto undone_entry = std::ranges::find(before, change_id, &ChangeEntry::id);
        // ASSERT stops this helper here, so undone_entry is never dereferenced at end().
        ASSERT_NE(undone_entry, before.end());
        EXPECT_TRUE(undone_entry->can_undo);

        Status result = undo(change_id);
        ASSERT_TRUE(result) << result.error().message;
        // A successful undo raises the revision by exactly one.
        EXPECT_EQ(revision(), revision_before + 1);
        std::vector<ChangeEntry> after = history();
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.front().summary, summary);
        EXPECT_EQ(after.front().kind, "undo");
        EXPECT_FALSE(after.front().can_undo);
        // The undo entry copies the subjects of the change it undid, so it shows up under the same
        // people.
        EXPECT_EQ(after.front().subjects, undone_entry->subjects);
        EXPECT_FALSE(std::ranges::find(after, change_id, &ChangeEntry::id)->can_undo);
        // The undone column is set to 1 as well as can_undo being cleared in the listing.
        EXPECT_EQ(undone(change_id), 1);
    }

    // A refused or failed undo: the message, and nothing changed.
    void expect_refused(std::string_view change_id, std::string_view message) {
        std::string state_before = state();
        int64_t revision_before = revision();
        std::size_t entries = history().size();
        // This is an optional because some cases pass ids with no change row, such as
        // "no-such-change".
        auto undone_before = open().query_optional_value<int64_t>("SELECT undone FROM changes WHERE id=?1", change_id);

        // The whole tree, the revision, the entry count and the undone flag must all be exactly as
        // before, so a refusal or failure leaves no partial writes.
        EXPECT_EQ(error_of(undo(change_id)), message);
        EXPECT_EQ(state(), state_before);
        EXPECT_EQ(revision(), revision_before);
        EXPECT_EQ(history().size(), entries);
        EXPECT_EQ(open().query_optional_value<int64_t>("SELECT undone FROM changes WHERE id=?1", change_id),
                  undone_before);
    }

    std::filesystem::path data() const { return dir_.path(); }
    const TreeSummary& tree() const { return tree_; }

private:
    test_support::TempDir dir_;
    TreeSummary tree_;
};

using undo_merge = Undo;
using undo_birthplace = Undo;
using undo_fact = Undo;
using undo_refusals = Undo;

// reviewed_at is left out of tree_tables, so this separate person@time list checks whether the
// original review times come back.
std::string review_times(Connection& conn) {
    return conn.query_value<std::string>("SELECT group_concat(person_id||'@'||reviewed_at) FROM birthplace_resolutions")
        .value();
}

}  // namespace

TEST_F(undo_merge, RestoresEverythingTheSnapshotHolds) {
    Connection conn = open();
    std::string before = tree_state(conn);
    std::string times_before = review_times(conn);
    // merge() uses the Current snapshot form, with classifications, place decisions and home
    // person included.
    std::string id = merge();
    ASSERT_NE(tree_state(conn), before);

    expect_undone(id, "Undid approved merge");
    EXPECT_EQ(tree_state(conn), before);
    // Classifications are restored with their original review times, not stamped at the time of
    // the undo.
    EXPECT_EQ(review_times(conn), times_before);
    // Name rows are not kept in the snapshot and come back under new ids.
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM names WHERE id IN ('nA1','nB1','nB2')"), 0);
    // Originally nA1, nB1 and nB2; the merge and undo leave three rows under other ids.
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM names"), 3);
}

TEST_F(undo_merge, OlderSnapshotRestoresPeopleRelationshipsAndAttachments) {
    Connection conn = open();
    std::string before = people_state(conn);
    // The snapshot lacks the classification, place-decision and home-person members, so undo
    // restores only the five people tables.
    std::string id = merge(SnapshotForm::Older);
    expect_undone(id, "Undid approved merge");

    EXPECT_EQ(people_state(conn), before);
    // What such a snapshot does not hold: both classifications are gone, the home person stays
    // where the merge put it, and only the place decision of the fact the merge dropped is lost.
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM birthplace_resolutions"), 0);
    EXPECT_EQ(conn.query_value<std::string>("SELECT value FROM meta WHERE key='home_person_id'"), "pA");
    // fB1 was deleted as a repeat of fA1, and its place decision went with it; fA1's and fB2's
    // decisions survive because their facts still exist.
    EXPECT_EQ(conn.query_value<std::string>(
                  "SELECT group_concat(fact_id) FROM (SELECT fact_id FROM place_resolutions ORDER BY 1)"),
              "fA1,fB2");
}

TEST_F(undo_merge, PlaceDecisionsMadeSinceTheMergeAreKept) {
    std::string id = merge();
    // Place decisions are not logged changes: they neither raise the revision nor block the undo.
    int64_t after_merge = revision();
    {
        Connection conn = open();
        // Changes fB2's decision and adds one for fA2, which the merge moved to pA, without going
        // through the change log.
        ASSERT_TRUE(conn.execute_batch(
            "UPDATE place_resolutions SET status='approved',label='Ystad socken' WHERE fact_id='fB2';"
            "INSERT INTO place_resolutions(fact_id,status,label,created_at) VALUES('fA2','approved','Lund','2025-05-05');"));
    }
    ASSERT_EQ(revision(), after_merge);

    expect_undone(id, "Undid approved merge");
    Connection conn = open();
    // fB1's decision comes back from the snapshot, while the later edits to fB2 and fA2 are not
    // overwritten.
    EXPECT_EQ(
        conn.query_value<std::string>(
            "SELECT group_concat(fact_id||':'||status||':'||label) FROM (SELECT * FROM place_resolutions ORDER BY fact_id)"),
        "fA1:approved:Ystad,fA2:approved:Lund,fB1:approved:Ystad,fB2:approved:Ystad socken");
    // Facts the merge moved go back to their original person.
    EXPECT_EQ(conn.query_value<std::string>("SELECT person_id FROM facts WHERE id='fB2'"), "pB");
}

TEST_F(undo_merge, LaterLoggedChangeRefuses) {
    std::string blocked = merge();
    {
        Connection conn = open();
        // Any logged change after the merge blocks its undo, even a manual dismissal that touches
        // no rows.
        ASSERT_TRUE(record_change(conn, change_summary::dismissed_review_item, change_kind::manual,
                                  {make_person_change_subject("pA", "Ann Lind")}));
    }
    expect_refused(blocked, "A later tree change prevents this merge from being undone automatically.");
}

TEST_F(undo_merge, FailingStatementRollsBackTheWholeUndo) {
    std::string id = merge();
    // The child disappears without a logged change, so the snapshot's link to it cannot come back
    // after the survivor has already been deleted and re-inserted.
    ASSERT_TRUE(open().execute("DELETE FROM people WHERE id='pC'"));
    expect_refused(id, "FOREIGN KEY constraint failed");
    Connection conn = open();
    // Version 4 is the merge's; the undo's own writes were rolled back, so the survivor still
    // holds merged data and the duplicate stays deleted.
    EXPECT_EQ(conn.query_value<int64_t>("SELECT version FROM people WHERE id='pA'"), 4);
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM people WHERE id='pB'"), 0);
}

TEST_F(undo_birthplace, FirstReviewIsUndoneToNoClassification) {
    std::string before = state();
    // pC has no classification and no preferred fact beforehand, so the before state holds none of
    // either.
    std::string id = review_birthplace("pC", "fC1", {{"fC2", "same_historical_place"}}, "fp-C");
    ASSERT_NE(state(), before);
    expect_undone(id, "Undid birthplace review");
    EXPECT_EQ(state(), before);
    Connection conn = open();
    EXPECT_EQ(conn.query_value<std::optional<std::string>>("SELECT preferred_birth_fact_id FROM people WHERE id='pC'")
                  .value(),
              std::nullopt);
}

TEST_F(undo_birthplace, ReviewAgainIsUndoneToThePreviousClassification) {
    std::string before = state();
    // pB already has a classification (fp-B, preferred fB2), so the before state records it and
    // the undo writes it back.
    std::string id = review_birthplace("pB", "fB1", {{"fB2", "preferred_within_alternative"}}, "fp-B2");
    // Only the review time differs from what the review wrote: no reason to refuse.
    ASSERT_TRUE(open().execute(
        "UPDATE birthplace_resolutions SET reviewed_at='2025-06-06T00:00:00+00:00' WHERE person_id='pB'"));
    expect_undone(id, "Undid birthplace review");
    EXPECT_EQ(state(), before);
    // The classification written back is stamped with the time of the undo.
    Connection conn = open();
    // ISO timestamps in one format compare as strings in time order, so a larger value means a
    // later stamp.
    EXPECT_GT(
        conn.query_value<std::string>("SELECT reviewed_at FROM birthplace_resolutions WHERE person_id='pB'").value(),
        "2025-06-06T00:00:00+00:00");
}

TEST_F(undo_birthplace, LaterChangesRefuse) {
    // Every change to the preferred fact, the alternatives, the fingerprint or the row's existence
    // refuses the undo. Deleting the person fails earlier, where the undo reads the person and
    // finds no row.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"UPDATE people SET preferred_birth_fact_id='fC2' WHERE id='pC'",
         "This birthplace review was changed after approval. Review it manually."},
        {"UPDATE people SET preferred_birth_fact_id=NULL WHERE id='pC'",
         "This birthplace review was changed after approval. Review it manually."},
        {"UPDATE birthplace_resolutions SET alternatives_json='[]' WHERE person_id='pC'",
         "This birthplace review was changed after approval. Review it manually."},
        {"UPDATE birthplace_resolutions SET fingerprint='fp-later' WHERE person_id='pC'",
         "This birthplace review was changed after approval. Review it manually."},
        {"DELETE FROM birthplace_resolutions WHERE person_id='pC'",
         "This birthplace review was changed after approval. Review it manually."},
        {"DELETE FROM people WHERE id='pC'", "Query returned no rows"},
    };
    for (const auto& [later_change, message] : cases) {
        SCOPED_TRACE(later_change);
        // A fresh tree per case keeps one case's later change from leaking into the next.
        new_family_tree();
        std::string id = review_birthplace("pC", "fC1", {{"fC2", "unresolved_conflict"}}, "fp-C");
        ASSERT_TRUE(open().execute(later_change));
        expect_refused(id, message);
    }
}

TEST_F(undo_fact, RemovalIsUndoneByReinsertingTheFact) {
    std::string before = state();
    // fB3 has no source and a user provenance, which the re-inserted row must reproduce.
    std::string id = remove_fact("fB3");
    expect_undone(id, "Undid approved suggestion");
    EXPECT_EQ(state(), before);
}

TEST_F(undo_fact, EditIsUndoneWhileTheFactHoldsTheEditedValues) {
    // A version other than the default shows that undo keeps the fact's version rather than
    // resetting or raising it.
    ASSERT_TRUE(open().execute("UPDATE facts SET version=4 WHERE id='fB3'"));
    std::string before = state();
    // An empty place and a detail with quotes and a non-ASCII letter must survive the stored JSON
    // round trip.
    std::string id = edit_fact("fB3", "1931", "", "Farmer, \"Västergård\"");
    ASSERT_NE(state(), before);
    expect_undone(id, "Undid approved suggestion");
    // The fact keeps the version it had.
    EXPECT_EQ(state(), before);
}

TEST_F(undo_fact, LaterChangesRefuse) {
    constexpr std::string_view changed = "This fact was changed after approval. Review it manually.";
    struct Case {
        std::string_view name;
        std::function<std::string(Undo&)> approve;
        std::string_view later_change;
        std::string_view message;
    };
    // The lambdas take the fixture so each case can approve on the tree that new_family_tree just
    // created.
    auto removal = [](Undo& t) { return t.remove_fact("fB3"); };
    auto edit = [](Undo& t) { return t.edit_fact("fB3", "1931", "Lund", ""); };
    // A removed fact is refused if its id is back, even with other values. Re-inserting for a
    // deleted person fails on the foreign key. An edited fact is refused once any value or its
    // existence differs from the after state.
    const Case cases[] = {
        {"removed fact added again", removal,
         "INSERT INTO facts(id,person_id,kind,provenance) VALUES('fB3','pB','note','user')", changed},
        {"person of a removed fact deleted", removal, "DELETE FROM people WHERE id='pB'",
         "FOREIGN KEY constraint failed"},
        {"edited fact edited again", edit, "UPDATE facts SET place='Lunds stad' WHERE id='fB3'", changed},
        {"edited fact given a source", edit, "UPDATE facts SET source_id='s1' WHERE id='fB3'", changed},
        {"edited fact deleted", edit, "DELETE FROM facts WHERE id='fB3'", changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_family_tree();
        std::string id = c.approve(*this);
        ASSERT_TRUE(open().execute(c.later_change));
        expect_refused(id, c.message);
    }
}

TEST_F(undo_refusals, ChangesWithoutOrWithBrokenUndoData) {
    // Fields in order: id, person, kind, date, place, detail, provenance, source. fX does not
    // exist in the tree, and every case fails before that matters.
    const std::string fact =
        write_stored_fact_json(Fact{"fX", "pA", "birth", "1900", "Ystad", "", "user", std::nullopt});
    const std::string birthplace =
        write_birthplace_state_json({"birthplace_resolution", "pC", std::nullopt, std::nullopt});
    struct Case {
        std::string_view name;
        std::optional<std::string> inverse_json;
        std::optional<std::string> forward_json;
        std::string_view message;
    };
    // With change_with's suggestion kind, undo data with no id is read as a fact and fails with
    // the reader's missing-field message. That includes merge undo of kind split_people and a
    // birthplace state of kind birthplace_note. A birthplace_resolution state is taken as a
    // birthplace review instead.
    const Case cases[] = {
        {"no undo data", std::nullopt, std::nullopt, "This change cannot be undone"},
        {"no undo data but forward data", std::nullopt, "fX", "This change cannot be undone"},
        {"empty object", "{}", "fX", "missing field `id`"},
        {"merge undo of another kind, read as a fact", write_merge_undo_json(MergeUndo{"split_people", 1, {}}), "fX",
         "missing field `id`"},
        {"birthplace state of another kind, read as a fact",
         write_birthplace_state_json({"birthplace_note", "pC", std::nullopt, std::nullopt}), "fX",
         "missing field `id`"},
        {"fact removal without forward data", fact, std::nullopt, "Invalid undo data"},
        {"fact removal naming another fact", fact, "fY", "Invalid undo data"},
        {"fact removal with an id in quotes", fact, "\"fX\"", "Invalid undo data"},
        {"fact removal with an empty forward text", fact, "", "Invalid undo data"},
        {"fact edit with an unreadable after state", fact, "{\"id\":\"fX\"}", "Invalid undo data"},
        {"birthplace review without forward data", birthplace, std::nullopt, "Invalid undo data"},
        {"birthplace review with an unreadable after state", birthplace, fact, "Invalid undo data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // change_with logs each case on the same tree, and each refusal must leave it unchanged.
        expect_refused(change_with(c.inverse_json, c.forward_json), c.message);
    }
    // Text that is no JSON at all fails with the JSON reader's own description.
    std::string not_json = change_with("not json", "fX");
    // A reader failure does not mark the change as undone.
    EXPECT_THAT(error_of(undo(not_json)), HasSubstr("syntax error"));
    EXPECT_EQ(undone(not_json), 0);
}

TEST_F(undo_refusals, UndoneUndoAndUnknownChanges) {
    // The oldest entry is the tree's creation, which carries no undo data.
    std::string created = history().back().id;
    expect_refused(created, "This change cannot be undone");

    std::string id = remove_fact("fA2");
    expect_undone(id, "Undid approved suggestion");
    // A second undo of the same change is refused by the undone flag.
    expect_refused(id, "Already undone");
    // The undo entry itself carries no undo data.
    expect_refused(history().front().id, "This change cannot be undone");

    // An unknown change id fails at the row lookup.
    expect_refused("no-such-change", "Query returned no rows");
    // A malformed tree id is rejected before any lookup; a well-formed id that names no tree gives
    // a different message.
    EXPECT_EQ(error_of(undo_tree_change(data(), "not-a-tree", id)), "Invalid tree ID");
    EXPECT_EQ(error_of(undo_tree_change(data(), "6f1c2b7e-3d4a-4e5f-8a9b-0c1d2e3f4a5b", id)), "Tree not found");
}
