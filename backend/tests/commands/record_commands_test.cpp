#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/json.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

class RecordCommands : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        tree = create("Smith");
    }

    // Saves a new person and answers its id.
    std::string add_person(const std::string& name) {
        auto person = value_of(
            "save_person", tree_args(tree, R"(,"input":{"name":")" + name +
                                               R"(","variants":[],"notes":"","livingStatus":"unknown","facts":[]})"));
        return person.find("id") ? person.find("id")->string : std::string();
    }

    std::string people_args(const std::string& ids_json) { return tree_args(tree, R"(,"personIds":)" + ids_json); }

    std::string tree;
};

}  // namespace

TEST_F(RecordCommands, SavePersonAnswersTheStoredPersonAndGetPersonReadsItBack) {
    auto saved = run("save_person",
                     tree_args(tree, R"(,"input":{"name":"  Anna Lind ","variants":["Anna Lindh"],"notes":"n",)"
                                     R"("livingStatus":"deceased","sex":"female","facts":[)"
                                     R"({"kind":"birth","dateText":"1 JAN 1900","place":"Löderup","detail":""}]})"));
    ASSERT_TRUE(saved.ok) << saved.text;
    auto person = json::parse(saved.text);
    ASSERT_TRUE(person && person->is_object());
    EXPECT_EQ(person->object.front().first, "id");
    EXPECT_EQ(person->find("name")->string, "Anna Lind");
    EXPECT_EQ(person->find("variants")->array.at(0).string, "Anna Lindh");
    ASSERT_EQ(person->find("facts")->array.size(), 1u);
    EXPECT_EQ(person->find("facts")->array[0].find("place")->string, "Löderup");
    const std::string id = person->find("id")->string;

    auto read = run("get_person", tree_args(tree, R"(,"personId":")" + id + "\""));
    ASSERT_TRUE(read.ok) << read.text;
    EXPECT_EQ(read.text, saved.text);

    // Saving again without changes answers the next version.
    json::Writer input;
    input.begin_object();
    input.key("treeId");
    input.string(tree);
    input.key("input");
    input.value(*person);
    input.end_object();
    auto again = json::parse(run("save_person", input.text()).text);
    ASSERT_TRUE(again && again->find("version"));
    EXPECT_EQ(again->find("version")->unsigned_, person->find("version")->unsigned_ + 1);
}

TEST_F(RecordCommands, SavePersonRefusalsAndMessages) {
    EXPECT_EQ(run("save_person",
                  tree_args(tree, R"(,"input":{"variants":[],"notes":"","livingStatus":"unknown","facts":[]})"))
                  .text,
              "invalid args `input` for command `save_person`: missing field `name`");
    // The name is checked before the tree id.
    EXPECT_EQ(run("save_person",
                  R"({"treeId":"x","input":{"name":" ","variants":[],"notes":"","livingStatus":"unknown","facts":[]}})")
                  .text,
              "Enter a person's name");
    EXPECT_EQ(run("get_person", "{}").text,
              "invalid args `treeId` for command `get_person`: command get_person missing required key treeId");
    EXPECT_EQ(run("get_person", R"({"treeId":"x","personId":"p"})").text, "Invalid tree ID");
    EXPECT_EQ(run("get_person", tree_args(tree, R"(,"personId":"nobody")")).text, "Query returned no rows");
}

TEST_F(RecordCommands, ListPeopleWithAndWithoutASearch) {
    add_person("Anna");
    add_person("Bertil");
    auto names = [&](const std::string& args) {
        std::string out;
        for (const auto& person : value_of("list_people", args).array) out += person.find("name")->string + ";";
        return out;
    };
    EXPECT_EQ(names(tree_args(tree)), "Anna;Bertil;");
    EXPECT_EQ(names(tree_args(tree, R"(,"search":null)")), "Anna;Bertil;");
    EXPECT_EQ(names(tree_args(tree, R"(,"search":"bert")")), "Bertil;");
    EXPECT_EQ(run("list_people", tree_args(tree, R"(,"search":5)")).text,
              "invalid args `search` for command `list_people`: invalid type: integer `5`, expected a string");
    auto core = value_of("load_tree_core", tree_args(tree));
    EXPECT_EQ(core.find("people")->array.size(), 2u);
    EXPECT_TRUE(core.find("homePersonId")->is_null());
}

TEST_F(RecordCommands, RelationshipsWithAndWithoutASource) {
    const auto anna = add_person("Anna");
    const auto bertil = add_person("Bertil");
    const std::string ends = R"(,"fromId":")" + anna + R"(","toId":")" + bertil + R"(","kind":"spouse")";

    EXPECT_EQ(run("add_relationship", tree_args(tree, ends + R"(,"sourceId":7)")).text,
              "invalid args `sourceId` for command `add_relationship`: invalid type: integer `7`, expected a string");
    EXPECT_EQ(run("list_relationships", tree_args(tree)).text, "[]");

    auto added = value_of("add_relationship", tree_args(tree, ends));
    EXPECT_TRUE(added.find("sourceId")->is_null());
    auto listed = value_of("list_relationships", tree_args(tree));
    ASSERT_EQ(listed.array.size(), 1u);
    const std::string id = listed.array[0].find("id")->string;

    auto source =
        value_of("add_source", tree_args(tree, R"(,"title":" Parish book ","url":"","citation":"p. 4","notes":"")"));
    EXPECT_EQ(source.find("title")->string, "Parish book");
    auto updated = value_of(
        "update_relationship",
        tree_args(tree, ends + R"(,"relationshipId":")" + id + R"(","sourceId":")" + source.find("id")->string + "\""));
    EXPECT_EQ(updated.find("sourceId")->string, source.find("id")->string);
    EXPECT_EQ(value_of("list_sources", tree_args(tree, R"(,"unused":[1,2])")).array.size(), 1u);

    EXPECT_EQ(run("remove_relationship", tree_args(tree, R"(,"relationshipId":")" + id + "\"")).text, "null");
    EXPECT_EQ(run("remove_relationship", tree_args(tree, R"(,"relationshipId":")" + id + "\"")).text,
              "Relationship not found");
}

TEST_F(RecordCommands, DeletionPreviewAndDeletion) {
    const auto anna = add_person("Anna");
    EXPECT_EQ(run("delete_people", people_args("[]")).text, "Select at least one person to delete");
    EXPECT_EQ(run("delete_people", people_args("[7]")).text,
              "invalid args `personIds` for command `delete_people`: invalid type: integer `7`, expected a string");
    auto preview = value_of("preview_people_deletion", people_args("[\"" + anna + "\",\"" + anna + "\"]"));
    ASSERT_EQ(preview.array.size(), 2u);
    json::Writer first, second;
    first.value(preview.array[0]);
    second.value(preview.array[1]);
    EXPECT_EQ(first.text(), second.text());
    EXPECT_EQ(run("preview_people_deletion", people_args(R"(["nobody"])")).text, "A selected person was not found");

    EXPECT_EQ(run("delete_people", people_args("[\"" + anna + "\"]")).text, "null");
    EXPECT_EQ(value_of("list_changes", tree_args(tree)).array[0].find("summary")->string, "Deleted 1 cleanup record");
}

TEST_F(RecordCommands, HomePerson) {
    const auto anna = add_person("Anna");
    EXPECT_EQ(run("get_home_person", tree_args(tree)).text, "null");
    const auto changes_before = value_of("list_changes", tree_args(tree)).array.size();
    EXPECT_EQ(run("clear_home_person", tree_args(tree)).text, "null");
    EXPECT_EQ(value_of("list_changes", tree_args(tree)).array.size(), changes_before);

    EXPECT_EQ(run("set_home_person", tree_args(tree, R"(,"personId":")" + anna + "\"")).text, "null");
    EXPECT_EQ(run("get_home_person", tree_args(tree)).text, "\"" + anna + "\"");
    EXPECT_EQ(run("set_home_person", tree_args(tree, R"(,"personId":"nobody")")).text,
              "Home person not found in this tree");
    EXPECT_EQ(run("delete_people", people_args("[\"" + anna + "\"]")).text, "null");
    EXPECT_EQ(run("get_home_person", tree_args(tree)).text, "null");
    EXPECT_EQ(run("get_home_person", R"({"treeId":"d5a1c3a0-0000-4000-8000-000000000000"})").text, "Tree not found");
}

TEST_F(RecordCommands, UndoOfAChangeWithoutUndoData) {
    const auto created = value_of("list_changes", tree_args(tree)).array.at(0).find("id")->string;
    EXPECT_EQ(run("undo_change", tree_args(tree, R"(,"changeId":")" + created + "\"")).text,
              "This change cannot be undone");
    EXPECT_EQ(run("undo_change", tree_args(tree, R"(,"changeId":"nothing")")).text, "Query returned no rows");
}

TEST_F(RecordCommands, AttachmentsAndPortraits) {
    const auto anna = add_person("Anna");
    const std::string person = R"(,"personId":")" + anna + "\"";
    EXPECT_EQ(run("list_attachments", tree_args(tree, R"(,"personId":"nobody")")).text, "[]");
    EXPECT_EQ(run("add_attachment", tree_args(tree, person)).text,
              "invalid args `path` for command `add_attachment`: command add_attachment missing required key path");
    EXPECT_EQ(run("add_attachment", tree_args(tree, person + R"(,"path":")" + root.string() + "\"")).text,
              "Select a local file");

    std::ofstream(root / "letter.pdf") << "%PDF-1.4";
    auto attached =
        value_of("add_attachment", tree_args(tree, person + R"(,"path":")" + (root / "letter.pdf").string() + "\""));
    EXPECT_EQ(attached.find("name")->string, "letter.pdf");
    EXPECT_EQ(value_of("list_attachments", tree_args(tree, person)).array.size(), 1u);

    EXPECT_EQ(run("list_portraits", people_args("[]")).text, "[]");
    EXPECT_EQ(run("list_portraits", R"({"treeId":"d5a1c3a0-0000-4000-8000-000000000000","personIds":[]})").text,
              "Tree not found");
    EXPECT_EQ(run("list_portraits", people_args("7")).text,
              "invalid args `personIds` for command `list_portraits`: invalid type: integer `7`, expected a sequence");
}

TEST_F(RecordCommands, ListIssuesOfATree) {
    // Two people of the same name with the same birth are a likely duplicate pair.
    for (int i = 0; i < 2; ++i)
        value_of("save_person",
                 tree_args(tree, R"(,"input":{"name":"Anna Lind","variants":[],"notes":"","livingStatus":"deceased",)"
                                 R"("facts":[{"kind":"birth","dateText":"1 JAN 1900","place":"Ystad","detail":""}]})"));
    auto issues = value_of("list_issues", tree_args(tree));
    ASSERT_TRUE(issues.is_array());
    ASSERT_FALSE(issues.array.empty());
    EXPECT_EQ(issues.array[0].object.front().first, "key");
    EXPECT_EQ(run("list_issues", R"({"treeId":"x"})").text, "Invalid tree ID");
}
