/*
 * Gives tests a gazetteer on disk: TempFolder makes a uniquely named directory and removes it
 * recursively when destroyed, and TestGazetteer writes its SQLite file inside one, failing the
 * test on any write or SQL error.
 */
#include "places/test_gazetteer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

namespace brevanty::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("brevanty-places-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

// folder_ is declared before file_, so the folder already exists when file_ is built from its
// path.
TestGazetteer::TestGazetteer(const std::vector<TestPlace>& places) : file_(folder_.path() / "gazetteer.sqlite") {
    auto written = write_test_gazetteer(file_, places);
    EXPECT_TRUE(written) << written.error().message;
}

void TestGazetteer::execute(const std::string& sql) const {
    auto done = execute_gazetteer_sql(file_, sql);
    EXPECT_TRUE(done) << done.error().message;
}

}  // namespace brevanty::testing
