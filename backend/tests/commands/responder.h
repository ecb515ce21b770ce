// A Responder for tests: keeps the one answer and the progress messages of a call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/dispatch.h"
#include "core/json.h"

namespace brevanty::commands::testing {

// Outcome of one call: ok is true for resolve, false for reject, and also false when wait gives up
// with no answer.
struct Answer {
    bool ok = false;
    std::string text;  // the result JSON, or the message
};

// Every member takes mutex_, so resolve, reject and send_channel may run on another thread while
// the test blocks in wait.
class TestResponder : public Responder {
public:
    // Both outcomes go through finish, so a resolve after a reject (or the reverse) is counted but
    // cannot replace the first answer.
    void resolve(std::string result_json) override { finish({true, std::move(result_json)}); }
    void reject(std::string message) override { finish({false, std::move(message)}); }
    void send_channel(uint64_t channel_id, std::string message_json) override {
        std::lock_guard lock(mutex_);
        // Progress messages are kept in arrival order with their channel id; they do not count as
        // an answer.
        progress_.emplace_back(channel_id, std::move(message_json));
    }

    // The answer, waiting for it when a task gives it later.
    Answer wait(std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        // The predicate also covers an answer given before wait starts, and spurious wakeups; on
        // timeout the result is a failed Answer, not an exception.
        if (!done_.wait_for(lock, limit, [&] { return answer_.has_value(); })) return {false, "<no answer>"};
        return *answer_;
    }
    int answers() {
        std::lock_guard lock(mutex_);
        return answers_;
    }
    std::vector<std::pair<uint64_t, std::string>> progress() {
        std::lock_guard lock(mutex_);
        return progress_;
    }

private:
    // Counts every answer but keeps only the first, so answers() above 1 shows a call answered
    // twice.
    void finish(Answer answer) {
        std::lock_guard lock(mutex_);
        ++answers_;
        if (!answer_) answer_ = std::move(answer);
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<Answer> answer_;
    int answers_ = 0;
    std::vector<std::pair<uint64_t, std::string>> progress_;
};

// Unparsable text becomes a default json::Value, so a malformed argument string is still
// dispatched rather than failing here.
inline json::Value parse_args(std::string_view text) {
    auto parsed = json::parse(text);
    return parsed ? *parsed : json::Value{};
}

inline Call make_call(std::string command, std::optional<json::Value> args, std::shared_ptr<Responder> responder) {
    return Call{std::move(command), std::move(args), std::move(responder)};
}

// Dispatches one call and waits for its answer.
inline Answer call(const std::shared_ptr<const AppState>& state, std::string command, std::string_view args_json) {
    // The same shared responder goes into the Call and stays here for wait.
    auto responder = std::make_shared<TestResponder>();
    dispatch_call(state, make_call(std::move(command), parse_args(args_json), responder));
    return responder->wait();
}

}  // namespace brevanty::commands::testing
