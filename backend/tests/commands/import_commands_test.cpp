#include <gtest/gtest.h>

#include <string>

#include "commands/dispatch.h"
#include "core/json.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

// A path as a JSON string.
std::string path_value(const std::string& path) {
    json::Writer w;
    w.string(path);
    return w.text();
}

std::string path_args(const std::string& path) {
    return "{\"path\":" + path_value(path) + "}";
}

using TreeArchives = StoreTest;

const std::string kGedcomDir = std::string(BREVANTY_TEST_DATA_DIR) + "/gedcom/";

}  // namespace

TEST(PreviewGedcom, NeedsNoStateAndAnswersThePreview) {
    // The command reads no state value, so it works even before any is registered.
    auto nothing = std::make_shared<const AppState>();
    auto answer = call(nothing, "preview_gedcom", path_args(kGedcomDir + "gramps-sample.ged"));
    ASSERT_TRUE(answer.ok) << answer.text;
    auto preview = json::parse(answer.text);
    ASSERT_TRUE(preview && preview->is_object()) << answer.text;
    EXPECT_EQ(preview->object.front().first, "peopleCount");
    EXPECT_GT(preview->find("peopleCount")->unsigned_, 0u);
}

TEST(PreviewGedcom, RefusalsAndMessages) {
    auto nothing = std::make_shared<const AppState>();
    EXPECT_EQ(call(nothing, "preview_gedcom", R"({"file":"a.ged"})").text,
              "invalid args `path` for command `preview_gedcom`: command preview_gedcom missing required key path");
    EXPECT_EQ(call(nothing, "preview_gedcom", path_args(kGedcomDir + "parse-gedcom-smallest.ged")).text,
              "GEDCOM contains no people");
}

TEST_F(TreeArchives, BackupAndRestoreAsANewTree) {
    const auto tree = create("Smith");
    const auto archive = (root / "smith.zip").string();
    EXPECT_EQ(run("backup_tree", tree_args(tree, R"(,"path":)" + path_value(archive))).text, "null");
    auto restored = run("restore_tree", "{\"path\":" + path_value(archive) + "}");
    ASSERT_TRUE(restored.ok) << restored.text;
    auto trees = value_of("list_trees", "{}");
    ASSERT_EQ(trees.array.size(), 2u);
    EXPECT_EQ(trees.array[0].find("id")->string, json::parse(restored.text)->string);
    EXPECT_EQ(trees.array[0].find("name")->string, "Smith (restored)");

    EXPECT_EQ(run("backup_tree", tree_args(tree)).text,
              "invalid args `path` for command `backup_tree`: command backup_tree missing required key path");
    EXPECT_EQ(run("restore_tree", "{\"path\":" + path_value((root / "none.zip").string()) + "}").ok, false);
}
