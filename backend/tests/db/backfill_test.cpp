#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/backfill.h"
#include "db/change_log.h"
#include "db/payloads.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;

namespace {

Person person(std::string id, std::string name) {
    return Person{std::move(id), std::move(name), {}, "", "unknown", "", 1, std::nullopt, {}};
}

std::string merge_undo_json(std::string_view kind) {
    MergeUndo undo;
    undo.kind = kind;
    undo.after_revision = 3;
    undo.snapshot.survivor = person("p1", "Ann Lind");
    undo.snapshot.duplicate = person("p9", "Anna Lindh");
    return write_merge_undo_json(undo);
}

std::string fact_json(std::string_view person_id) {
    return write_stored_fact_json(
        Fact{"f1", std::string(person_id), "birth", "1900", "Ystad", "", "gedcom", std::nullopt});
}

// Change rows as older versions of the program left them: written without subjects, on a
// connection that does not run the open step.
class Backfill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_store(data()));
        tree_ = create_tree_database(data(), "Lind", TreeState::Ready).value();
        ASSERT_TRUE(raw().execute("INSERT INTO people(id,name) VALUES('p1','Ann Lind')"));
    }

    Connection raw() {
        return open_sqlite_connection(data() / "trees" / tree_.id / "tree.sqlite", OpenMode::ExistingOnly).value();
    }

    // Logs an old change with the change-log writer and then gives it the stored subjects text.
    std::string old_change(std::string_view summary, std::optional<std::string> inverse_json,
                           std::string_view subjects_json = "[]") {
        Connection conn = raw();
        std::string id = record_change(conn, summary, "manual", {}, inverse_json).value();
        EXPECT_TRUE(conn.execute("UPDATE changes SET subjects_json=?1 WHERE id=?2", subjects_json, id));
        return id;
    }

    std::string subjects_of(std::string_view change_id) {
        return raw().query_value<std::string>("SELECT subjects_json FROM changes WHERE id=?1", change_id).value();
    }

    std::filesystem::path data() const { return dir_.path(); }
    const TreeSummary& tree() const { return tree_; }

private:
    test_support::TempDir dir_;
    TreeSummary tree_;
};

using backfill_change_subjects_on_open = Backfill;

}  // namespace

TEST_F(backfill_change_subjects_on_open, EachRule) {
    constexpr std::string_view kept_and_merged =
        R"([{"kind":"kept","id":"p1","label":"Ann Lind","role":"Kept"},{"kind":"merged","id":"p9","label":"Anna Lindh","role":"Merged"}])";
    struct Case {
        std::string_view summary;
        std::optional<std::string> inverse_json;
        std::string_view stored;
        std::string_view expected;
    };
    const Case cases[] = {
        // Undo data before the summary: a merge names both people even when its summary would match.
        {"Added person: Someone", merge_undo_json("merge_people"), "[]", kept_and_merged},
        {"Approved: merge likely duplicate people", merge_undo_json("merge_people"), "not json", kept_and_merged},
        // A merge record of another kind is no merge; nor is it a fact, so the summary decides.
        {"Added person: Someone", merge_undo_json("split_people"), "[]",
         R"([{"kind":"person","id":null,"label":"Someone"}])"},
        {"Approved: merge likely duplicate people", merge_undo_json("split_people"), "[]", "[]"},
        // A fact names its person under the name the person has now.
        {"Approved: remove conflicting fact", fact_json("p1"), "[]",
         R"([{"kind":"person","id":"p1","label":"Ann Lind"}])"},
        // ... and falls back to the summary when the person is gone.
        {"Edited person: Ann L.", fact_json("gone"), "[]", R"([{"kind":"person","id":null,"label":"Ann L."}])"},
        {"Approved: edit conflicting fact", fact_json("gone"), "[]", "[]"},
        // Undo data that is not JSON is no error.
        {"Set home person: Ann Lind", "{not json", "[]", R"([{"kind":"person","id":null,"label":"Ann Lind"}])"},
        {"Reviewed birthplace variation",
         write_birthplace_state_json({"birthplace_resolution", "p1", std::nullopt, std::nullopt}), "[]", "[]"},
        // Prefixes must match exactly and be followed by some text.
        {"Added person: ", std::nullopt, "[]", "[]"},
        {"added person: Ann", std::nullopt, "[]", "[]"},
        {"Added person:Ann", std::nullopt, "[]", "[]"},
        {"Added person:  Ann ", std::nullopt, "[]", R"([{"kind":"person","id":null,"label":" Ann "}])"},
        {"Added relationship: Ann Lind \u2014 spouse \u2014 Bo Lind", std::nullopt, "[]",
         R"([{"kind":"person","id":null,"label":"Ann Lind"},{"kind":"person","id":null,"label":"Bo Lind"}])"},
        {"Removed relationship: Ann \u2014 parent \u2014 Cia", std::nullopt, "[]",
         R"([{"kind":"person","id":null,"label":"Ann"},{"kind":"person","id":null,"label":"Cia"}])"},
        {"Added relationship: Ann \u2014 Bo", std::nullopt, "[]", "[]"},
        {"Added relationship: Ann \u2014 a \u2014 b \u2014 Bo", std::nullopt, "[]", "[]"},
        {"Added relationship:  \u2014 spouse \u2014 Bo", std::nullopt, "[]", "[]"},
        {"Added relationship: Ann \u2014 spouse \u2014 ", std::nullopt, "[]", "[]"},
        {"Added relationship: Ann - spouse - Bo", std::nullopt, "[]", "[]"},
        {"Attached media: letter to Bo.pdf to Ann Lind", std::nullopt, "[]",
         R"([{"kind":"person","id":null,"label":"Ann Lind"}])"},
        {"Attached media: photo.jpg", std::nullopt, "[]", "[]"},
        {"Attached media: photo.jpg to ", std::nullopt, "[]", "[]"},
        // Rows with subjects are left alone; unreadable subjects make a row a candidate, and stay
        // as they are when no rule yields anything.
        {"Added person: Ann", std::nullopt, R"([{"kind":"tree","label":"x"}])", R"([{"kind":"tree","label":"x"}])"},
        {"Added person: Ann", std::nullopt, R"({"kind":"tree","label":"x"})",
         R"([{"kind":"person","id":null,"label":"Ann"}])"},
        {"Renamed tree", std::nullopt, "not json", "not json"},
    };
    std::vector<std::string> ids;
    for (const auto& c : cases) ids.push_back(old_change(c.summary, c.inverse_json, c.stored));
    Connection before = raw();
    int64_t revision = read_tree_revision(before).value();

    ASSERT_TRUE(open_tree_db(data(), tree().id));
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(subjects_of(ids[i]), cases[i].expected) << cases[i].summary;
    // The back-fill logs nothing.
    Connection conn = raw();
    EXPECT_EQ(read_tree_revision(conn), revision);
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM changes"), static_cast<int64_t>(ids.size()) + 1);
}

TEST_F(backfill_change_subjects_on_open, SecondOpenWritesNothing) {
    old_change("Added person: Ann", std::nullopt);
    old_change("Approved: remove conflicting fact", fact_json("p1"));
    old_change("Approved: remove conflicting fact", fact_json("gone"));  // stays a candidate without subjects
    old_change("Renamed tree", std::nullopt, "not json");
    ASSERT_TRUE(open_tree_db(data(), tree().id));

    Connection watcher = raw();
    int64_t data_version = watcher.query_value<int64_t>("PRAGMA data_version").value();
    ASSERT_TRUE(open_tree_db(data(), tree().id));
    EXPECT_EQ(watcher.query_value<int64_t>("PRAGMA data_version"), data_version);
}

TEST_F(backfill_change_subjects_on_open, UnreadableRowEndsTheOpen) {
    ASSERT_TRUE(raw().execute_batch(
        "INSERT INTO changes(id,created_at,summary,kind) VALUES('c','2000-01-01T00:00:00+00:00',X'00','manual');"));
    EXPECT_EQ(error_of(open_tree_db(data(), tree().id)), "Invalid column type Blob at index: 1, name: summary");
}

// The quick form check must never call a list "written with subjects" that the full reader would
// read as empty: such a row would then miss its back-fill.
TEST(backfill_subject_form, QuickFormCheckAgreesWithTheReader) {
    struct Case {
        std::string text;
        bool written_form;
    };
    const Case cases[] = {
        {write_change_subjects_json({make_plain_change_subject("tree", "Smith")}), true},
        {write_change_subjects_json({make_role_change_subject("p1", "Ann \"Nan\" Lind\n", "Kept"),
                                     make_role_change_subject("p2", "Åsa \x01", "Merged")}),
         true},
        {R"([{"kind":"person","id":"p1","label":"Ann"}])", true},
        {"[]", false},
        {"", false},
        {"not json", false},
        {R"([{"kind":"person","id":"p1","label":"Ann"},])", false},
        {R"([{"kind":"person","id":5,"label":"Ann"}])", false},
        {R"([{"kind":"person","label":"Ann","id":null}])", false},   // other key order: the reader decides
        {R"([{"kind":"person","id":null,"label":"Ann"}] )", false},  // trailing blank: the reader decides
        {R"([{"kind":"person","id":null,"label":"\ud800"}])", false},
        {"[{\"kind\":\"person\",\"id\":null,\"label\":\"L\xF6\"}]", false},  // ill-formed UTF-8
        {"[{\"kind\":\"person\",\"id\":null,\"label\":\"a\tb\"}]", false},   // raw control character
        {R"([{"kind":"person","id":null,"label":"a\qb"}])", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::is_written_subject_list(c.text), c.written_form) << c.text;
        if (c.written_form) {
            EXPECT_FALSE(read_change_subjects_json(c.text).empty()) << c.text;
        }
    }
}
