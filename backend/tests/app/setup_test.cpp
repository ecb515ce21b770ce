/*
 * Checks two start-up lookups: which data folder is chosen from XDG_DATA_HOME and HOME, and which
 * gazetteer file is picked from an ordered candidate list. ScopedEnv sets each variable for one
 * case and puts the earlier value back when it goes out of scope, so no case sees another's
 * environment. The gazetteer test builds files in a fresh temporary folder, removes that folder,
 * and then checks the fixed order of the candidate paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/setup.h"

using namespace brevanty;

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The earlier value is copied into a string at once, since setenv or unsetenv may change
        // the storage that getenv's pointer refers to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Folds success and failure into one string, so each case compares against a single expected text.
// For example, with neither variable set the result is "error: unknown path".
std::string resolved() {
    auto dir = app::resolve_data_dir();
    return dir ? dir->string() : "error: " + dir.error().message;
}

}  // namespace

TEST(DataFolder, XdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null pointer leaves that variable unset for the case.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/io.ardenvale.brevanty"},
        {nullptr, "/home/ann", "/home/ann/.local/share/io.ardenvale.brevanty"},
        // A relative or empty XDG_DATA_HOME is not used.
        {"relative/data", "/home/ann", "/home/ann/.local/share/io.ardenvale.brevanty"},
        {"", "/home/ann", "/home/ann/.local/share/io.ardenvale.brevanty"},
        {nullptr, nullptr, "error: unknown path"},
    };
    for (const auto& c : cases) {
        // Both guards are made inside the loop, so each case's variables are restored before the
        // next case starts. HOME is restored first, because the later-made object is destroyed
        // first.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(resolved(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(Gazetteer, FirstExistingCandidateWins) {
    // mkdtemp overwrites the trailing XXXXXX in the buffer itself, so afterwards the string names
    // the created folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "brevanty-setup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path first = root / "resources" / "gazetteer.sqlite";
    const std::filesystem::path second = root / "gazetteer.sqlite";
    const std::filesystem::path third = root / "source" / "gazetteer.sqlite";

    auto missing = app::locate_gazetteer({first, second, third});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message,
              "Brevanty's offline place index is missing. Prepare the gazetteer before starting this build.");

    // With the third and second candidates present, the second must win because it comes earlier
    // in the list.
    std::filesystem::create_directories(third.parent_path());
    std::ofstream(third) << "";
    std::ofstream(second) << "";
    EXPECT_EQ(app::locate_gazetteer({first, second, third}).value(), second);
    std::filesystem::create_directories(first.parent_path());
    std::ofstream(first) << "";
    EXPECT_EQ(app::locate_gazetteer({first, second, third}).value(), first);
    std::filesystem::remove_all(root);

    // The candidates are the given folder's resources subfolder, then the folder itself, then the
    // source tree's backend resources, in that order.
    const auto candidates = app::gazetteer_candidates("/opt/brevanty/bin");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], "/opt/brevanty/bin/resources/gazetteer.sqlite");
    EXPECT_EQ(candidates[1], "/opt/brevanty/bin/gazetteer.sqlite");
    EXPECT_EQ(candidates[2], std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite");
}
