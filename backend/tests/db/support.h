// Helpers shared by the tree database tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/log.h"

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

// The lines the program logs while the value lives, taken instead of written.
class LogLines {
public:
    LogLines() {
        std::lock_guard hold(mutex());
        lines().clear();
        log::set_sink(&take);
    }
    ~LogLines() { log::set_sink(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> taken() const {
        std::lock_guard hold(mutex());
        return lines();
    }

private:
    static std::mutex& mutex() {
        static std::mutex shared;
        return shared;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> kept;
        return kept;
    }
    static void take(std::string_view line) {
        std::lock_guard hold(mutex());
        lines().emplace_back(line);
    }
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
