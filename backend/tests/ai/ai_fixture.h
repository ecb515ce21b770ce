// A data folder with one tree whose only review issue is a death before a birth, a fake model
// server, and calls through the real dispatcher with the fake as the model server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/dispatch.h"
#include "commands/responder.h"
#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "fake_model_server.h"

namespace brevanty::ai::testing {

inline constexpr std::string_view kChronologyKey = "chronology:fact-birth:fact-death";

class AiCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db::init_store(dir.path()));
        tree_id = db::create_tree_database(dir.path(), "Smith", db::TreeState::Ready).value().id;
        auto conn = db::open_tree_db(dir.path(), tree_id).value();
        ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES('p1','Ann Lee')"));
        ASSERT_TRUE(
            conn.execute("INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance) VALUES"
                         "('fact-birth','p1','birth','1851','Cork','','manual'),"
                         "('fact-death','p1','death','1840','Dublin','fever','manual')"));
        commands::AppState app{commands::StoreState{dir.path()}, commands::GazetteerState{dir.path() / "none.sqlite"}};
        app.model_server = fake.url();
        state = std::make_shared<const commands::AppState>(std::move(app));
    }

    commands::testing::Answer run(const std::string& command, std::string_view args) {
        return commands::testing::call(state, command, args);
    }

    // A successful call's answer, parsed.
    json::Value value_of(const std::string& command, std::string_view args) {
        auto answer = run(command, args);
        EXPECT_TRUE(answer.ok) << command << " " << args << ": " << answer.text;
        auto value = json::parse(answer.text);
        return value ? *value : json::Value{};
    }

    // The message of a call that must fail.
    std::string message_of(const std::string& command, std::string_view args) {
        auto answer = run(command, args);
        EXPECT_FALSE(answer.ok) << command << " " << args << ": " << answer.text;
        return answer.text;
    }

    db::Connection open_tree() { return db::open_tree_db(dir.path(), tree_id).value(); }

    // {"treeId":…,"key":…,"model":…}
    std::string issue_args(std::string_view key = kChronologyKey, std::string_view model = "llama3") const {
        json::Writer w;
        w.begin_object();
        w.key("treeId");
        w.string(tree_id);
        w.key("key");
        w.string(key);
        w.key("model");
        w.string(model);
        w.end_object();
        return std::move(w).take();
    }

    test_support::TempDir dir;
    FakeModelServer fake;
    std::string tree_id;
    std::shared_ptr<const commands::AppState> state;
};

// A text of this many bytes.
inline std::string bytes(std::size_t count, char c = 'a') {
    return std::string(count, c);
}

// The content of a model answer: a JSON object of text members.
inline std::string answer_json(std::vector<std::pair<std::string, std::string>> members) {
    json::Writer w;
    w.begin_object();
    for (const auto& [key, value] : members) {
        w.key(key);
        w.string(value);
    }
    w.end_object();
    return std::move(w).take();
}

}  // namespace brevanty::ai::testing
