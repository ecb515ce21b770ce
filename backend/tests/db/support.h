// Helpers shared by the tree database tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace brevanty::test_support {

// The message of a failed result, or "ok".
std::string error_of(const auto& result) {
    return result ? std::string("ok") : result.error().message;
}

// The names directly inside a folder (none when it is missing).
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// What the program says on standard error while the value lives: which entries a start kept.
class KeptLog {
public:
    KeptLog() { ::testing::internal::CaptureStderr(); }
    ~KeptLog() { (void)lines(); }
    KeptLog(const KeptLog&) = delete;
    KeptLog& operator=(const KeptLog&) = delete;

    // Whether a line tells that this entry was kept; the capture ends at the first question.
    bool tells_kept(const std::filesystem::path& entry) {
        const std::string start = "brevanty: Kept " + entry.string() + ": ";
        const auto& all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line.starts_with(start); });
    }
    std::size_t line_count() { return lines().size(); }

private:
    const std::vector<std::string>& lines() {
        if (!lines_) {
            lines_.emplace();
            std::istringstream text(::testing::internal::GetCapturedStderr());
            for (std::string line; std::getline(text, line);) lines_->push_back(line);
        }
        return *lines_;
    }

    std::optional<std::vector<std::string>> lines_;
};

// A fresh data folder per test, removed afterwards.

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("brevanty-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace brevanty::test_support
