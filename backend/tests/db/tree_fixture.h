// A fixture with one fresh tree, and helpers for the tests of the tree's records: adding people,
// reading the revision and the newest change entry, and checking that a write was logged.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ids.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/records.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "support.h"

namespace brevanty::test_support {

// The newest row of the change log as stored.
struct StoredChange {
    std::string summary;
    std::string kind;
    std::vector<ChangeSubject> subjects;
    std::optional<std::string> inverse_json;
    std::optional<std::string> forward_json;
};

inline ChangeSubject person_subject(const std::string& id, const std::string& name) {
    return ChangeSubject{"person", id, name, std::nullopt};
}

inline FactInput fact_input(std::string kind, std::string date_text, std::string place = "",
                            std::optional<std::string> id = std::nullopt) {
    return FactInput{std::move(id), std::move(kind), std::move(date_text), std::move(place), "", std::nullopt};
}

inline PersonInput person_input(std::string name, std::vector<FactInput> facts = {},
                                std::vector<std::string> variants = {}) {
    return PersonInput{std::nullopt, std::move(name), std::move(variants), "", "unknown", "", std::move(facts)};
}

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db::init_store(dir_.path()));
        auto tree = db::create_tree_database(dir_.path(), "Family", db::TreeState::Ready);
        ASSERT_TRUE(tree) << error_of(tree);
        tree_ = *tree;
    }

    const std::filesystem::path& data() const { return dir_.path(); }
    const std::string& tree_id() const { return tree_.id; }
    std::filesystem::path tree_folder() const { return db::trees_folder(dir_.path()) / tree_.id; }

    db::Connection open() {
        auto conn = db::open_tree_db(dir_.path(), tree_.id);
        EXPECT_TRUE(conn) << error_of(conn);
        return std::move(conn).value();
    }

    int64_t revision() {
        auto conn = open();
        return db::read_tree_revision(conn).value();
    }

    int64_t change_count() { return open().query_value<int64_t>("SELECT count(*) FROM changes").value(); }

    StoredChange last_change() {
        auto conn = open();
        auto stmt = conn.prepare(
                            "SELECT summary,kind,subjects_json,inverse_json,forward_json FROM changes "
                            "ORDER BY rowid DESC LIMIT 1")
                        .value();
        EXPECT_TRUE(stmt.step().value_or(false));
        return StoredChange{stmt.get<std::string>(0).value(), stmt.get<std::string>(1).value(),
                            db::read_change_subjects_json(stmt.get<std::string>(2).value()),
                            stmt.get<std::optional<std::string>>(3).value(),
                            stmt.get<std::optional<std::string>>(4).value()};
    }

    // Runs a write that must succeed and checks that it added exactly one change entry with this
    // summary and kind, no undo data, and (when given) these subjects, and raised the revision by
    // exactly one. Answers the write's result.
    template <typename Write>
    auto expect_logged(Write&& write, std::string_view summary, std::string_view kind,
                       std::optional<std::vector<ChangeSubject>> subjects = std::nullopt) {
        int64_t before = revision();
        int64_t entries = change_count();
        auto result = write();
        EXPECT_TRUE(result) << error_of(result);
        if (!result) return result;
        EXPECT_EQ(revision(), before + 1);
        EXPECT_EQ(change_count(), entries + 1);
        StoredChange change = last_change();
        EXPECT_EQ(change.summary, summary);
        EXPECT_EQ(change.kind, kind);
        if (subjects) {
            EXPECT_EQ(change.subjects, *subjects);
        }
        EXPECT_EQ(change.inverse_json, std::nullopt);
        EXPECT_EQ(change.forward_json, std::nullopt);
        return result;
    }

    // Runs a write and checks that it failed with the message and left revision and log as they were.
    template <typename Write>
    void expect_refused(Write&& write, std::string_view message) {
        int64_t before = revision();
        int64_t entries = change_count();
        EXPECT_EQ(error_of(write()), message);
        EXPECT_EQ(revision(), before);
        EXPECT_EQ(change_count(), entries);
    }

    // Runs a write that must succeed without logging anything or raising the revision.
    template <typename Write>
    void expect_not_logged(Write&& write) {
        expect_refused(std::forward<Write>(write), "ok");
    }

    Person save(const PersonInput& input) {
        auto person = db::save_person_record(dir_.path(), tree_.id, input);
        EXPECT_TRUE(person) << error_of(person);
        return person.value_or(Person{});
    }

    Person add_person(std::string name, std::vector<FactInput> facts = {}, std::vector<std::string> variants = {}) {
        return save(person_input(std::move(name), std::move(facts), std::move(variants)));
    }

    // A well-formed tree id that the catalog does not hold.
    static std::string unknown_tree_id() { return new_record_id(); }

private:
    TempDir dir_;
    TreeSummary tree_;
};

}  // namespace brevanty::test_support
