// A tree of people made through the commands, and readers of the review's answers, for the
// tests of the review commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "store_test.h"

namespace brevanty::commands::testing {

class ReviewTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        tree = create("Review");
    }

    // {"kind":"birth","dateText":"1900","place":"Boston","detail":""}
    static std::string fact(std::string_view kind, std::string_view date, std::string_view place = "") {
        return R"({"kind":")" + std::string(kind) + R"(","dateText":")" + std::string(date) + R"(","place":")" +
               std::string(place) + R"(","detail":""})";
    }

    // Saves a new person with facts (JSON objects joined by commas) and answers the person.
    json::Value add_person(std::string_view name, std::string_view facts = "", std::string_view notes = "") {
        return value_of("save_person",
                        tree_args(tree, R"(,"input":{"name":")" + std::string(name) + R"(","variants":[],"notes":")" +
                                            std::string(notes) + R"(","livingStatus":"unknown","facts":[)" +
                                            std::string(facts) + "]}"));
    }
    std::string add_person_id(std::string_view name, std::string_view facts = "") {
        return add_person(name, facts).find("id")->string;
    }

    // Saves a person again as it is stored, with one fact's date text changed (facts keep their ids).
    void redate_fact(const std::string& person_id, const std::string& fact_id, std::string_view date) {
        const json::Value person = person_detail(person_id);
        json::Writer w;
        w.begin_object();
        w.key("treeId");
        w.string(tree);
        w.key("input");
        w.begin_object();
        for (const char* key : {"id", "name", "variants", "notes", "livingStatus"}) {
            w.key(key);
            w.value(*person.find(key));
        }
        w.key("facts");
        w.begin_array();
        for (const auto& f : person.find("facts")->array) {
            w.begin_object();
            for (const char* key : {"id", "kind", "dateText", "place", "detail"}) {
                w.key(key);
                if (std::string_view(key) == "dateText" && f.find("id")->string == fact_id) w.string(date);
                else w.value(*f.find(key));
            }
            w.end_object();
        }
        w.end_array();
        w.end_object();
        w.end_object();
        value_of("save_person", w.text());
    }

    json::Value person_detail(const std::string& id) {
        return value_of("get_person", tree_args(tree, R"(,"personId":")" + id + "\""));
    }
    std::string person_detail_text(const std::string& id) {
        return run("get_person", tree_args(tree, R"(,"personId":")" + id + "\"")).text;
    }

    std::vector<json::Value> issues() { return value_of("list_issues", tree_args(tree)).array; }

    // The listed issue whose key begins with the prefix; a null value when there is none.
    json::Value issue(std::string_view key_prefix) {
        for (auto& found : issues())
            if (found.find("key")->string.starts_with(key_prefix)) return found;
        return {};
    }

    static std::string text_of(const json::Value& value, std::string_view key) {
        const json::Value* member = value.find(key);
        return member && member->is_string() ? member->string : std::string();
    }
    static bool flag_of(const json::Value& value, std::string_view key) {
        const json::Value* member = value.find(key);
        return member && member->boolean;
    }
    static int64_t revision_of(const json::Value& issue) {
        const json::Value* member = issue.find("revision");
        if (!member) return -1;
        return member->kind == json::Value::Kind::Unsigned ? static_cast<int64_t>(member->unsigned_) : member->integer;
    }

    // {"treeId":..,"key":..,"fingerprint":..}
    std::string decision_args(std::string_view key, std::string_view fingerprint) {
        return tree_args(tree,
                         R"(,"key":")" + std::string(key) + R"(","fingerprint":")" + std::string(fingerprint) + "\"");
    }

    // The change history, newest first.
    std::vector<json::Value> changes() { return value_of("list_changes", tree_args(tree)).array; }
    // The newest change entry as its JSON text without id and time: summary, kind, canUndo, subjects.
    std::string newest_change() {
        auto history = changes();
        if (history.empty()) return "";
        json::Writer w;
        w.begin_object();
        for (const auto& [key, value] : history.front().object) {
            if (key == "id" || key == "createdAt") continue;
            w.key(key);
            w.value(value);
        }
        w.end_object();
        return w.text();
    }

    std::string tree;
};

}  // namespace brevanty::commands::testing
