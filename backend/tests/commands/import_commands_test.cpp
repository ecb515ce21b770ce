#include <gtest/gtest.h>

#include <string>

#include "commands/dispatch.h"
#include "core/json.h"
#include "responder.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

std::string path_args(const std::string& path) {
    json::Writer w;
    w.begin_object();
    w.key("path");
    w.string(path);
    w.end_object();
    return w.text();
}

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
