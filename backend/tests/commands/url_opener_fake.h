// A URL opener that records what the command layer asked to open, and can be made to fail.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commands/url_opener.h"

namespace brevanty::commands::testing {

class RecordingUrlOpener : public UrlOpener {
public:
    Status open_url(const std::string& url) override {
        std::lock_guard lock(mutex_);
        if (failure_) return fail(*failure_);
        opened_.push_back(url);
        return {};
    }

    void fail_with(std::string message) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(message);
    }

    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::optional<std::string> failure_;
};

}  // namespace brevanty::commands::testing
