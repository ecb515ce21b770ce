#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/process_url_opener.h"
#include "db/support.h"

using namespace brevanty;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (bounded) for a file the helper writes; the helper runs detached.
bool wait_for(const fs::path& file) {
    for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(file);
}

// A stand-in for xdg-open: writes its arguments one per line, then waits for the test to let it
// finish, so the test sees that the opener returned while the helper was still running.
fs::path write_helper(const fs::path& dir) {
    fs::path helper = dir / "fake-open";
    std::ofstream script(helper);
    script << "#!/bin/sh\n"
              "out='"
           << (dir / "args").string()
           << "'\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
              "mv \"$out.tmp\" \"$out\"\n"
              "while [ ! -e '"
           << (dir / "release").string()
           << "' ]; do sleep 0.05; done\n"
              "touch '"
           << (dir / "finished").string() << "'\n";
    script.close();
    fs::permissions(helper, fs::perms::owner_all);
    return helper;
}

TEST(process_url_opener, PassesTheAddressAsOneArgumentWithoutAShellAndDoesNotWait) {
    test_support::TempDir dir;
    fs::path helper = write_helper(dir.path());
    // Characters a shell would act on stay inside the one argument.
    std::string url =
        "https://www.example.org/a b?q=\"x\";touch${IFS}" + (dir.path() / "pwned").string() + "&r=$(id)`id`|id";
    app::ProcessUrlOpener opener(helper.string());

    ASSERT_TRUE(opener.open_url(url));
    ASSERT_TRUE(wait_for(dir.path() / "args"));
    EXPECT_EQ(read_file(dir.path() / "args"), url + "\n");
    // The opener returned while the helper was still waiting.
    EXPECT_FALSE(fs::exists(dir.path() / "finished"));
    std::ofstream(dir.path() / "release").close();
    EXPECT_TRUE(wait_for(dir.path() / "finished"));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST(process_url_opener, AProgramThatCannotStartIsTheSystemsMessage) {
    test_support::TempDir dir;
    app::ProcessUrlOpener opener((dir.path() / "no-such-program").string());
    auto result = opener.open_url("https://www.example.org/");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "No such file or directory (os error 2)");
}

}  // namespace
