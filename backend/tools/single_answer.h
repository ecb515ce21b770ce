// The one answer of a command call, for the tools that run calls through the dispatcher and wait
// for them: the answer text is moved out to the waiting thread, never copied (it can be tens of
// megabytes). What to do with progress messages is each tool's own business.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "commands/dispatch.h"

namespace brevanty::tools {

class SingleAnswer : public commands::Responder {
public:
    void resolve(std::string result_json) override { finish(true, std::move(result_json)); }
    void reject(std::string message) override { finish(false, std::move(message)); }

    // Waits for the answer; true for a success.
    bool wait(std::string& text) {
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [&] { return answer_.has_value(); });
        text = std::move(answer_->second);
        return answer_->first;
    }

private:
    void finish(bool ok, std::string text) {
        std::lock_guard lock(mutex_);
        answer_.emplace(ok, std::move(text));
        answered_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<std::pair<bool, std::string>> answer_;
};

}  // namespace brevanty::tools
