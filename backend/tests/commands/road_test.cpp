/*
 * Checks start_blocking_task. A decoder reads the call's arguments and answers a job, the job runs
 * on a blocking thread, and its value or failure reaches the call's responder, which the test
 * waits on. The tests cover jobs that throw, refusals that start no job, fifty jobs running side
 * by side, a later quick call answering first, and a small thread count. Decoders share global
 * atomic counters, so the checks compare values before and after rather than absolute values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "commands/road.h"
#include "responder.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

// Returns the responder as soon as the task starts, before the job ends, so a test can start
// several calls and wait on each one later. Every call is named test_command, which argument
// errors quote.
std::shared_ptr<TestResponder> start(BlockingDecoder decode, std::string_view args_json = "{}") {
    auto responder = std::make_shared<TestResponder>();
    Invocation call(std::make_shared<const AppState>(AppState{StoreState{"/data"}, std::nullopt}),
                    make_call("test_command", parse_args(args_json), responder));
    start_blocking_task(std::move(call), decode);
    return responder;
}

// The decoder succeeds and only the job throws. The message holds a quote, a newline, a tab and a
// backslash so the failure text's escaping can be checked.
Result<BlockingJob> throws_runtime_error(const Invocation&) {
    return blocking_job([]() -> Result<int64_t> { throw std::runtime_error("disk \"gone\"\n\tC:\\x"); });
}

// Throws a value with no message text, so the failure text ends at panicked.
Result<BlockingJob> throws_without_text(const Invocation&) {
    return blocking_job([]() -> Result<int64_t> { throw 42; });
}

// Decodes `n` and answers its double; the work's message for a negative n.
Result<BlockingJob> doubles(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto n = BV_TRY(call.arg<int64_t>("n"));
    // The store and n are copied into the job, which runs after the decoder has returned.
    return blocking_job([store, n]() -> Result<int64_t> {
        if (n < 0) return fail("Négative \"n\"");
        return n * 2;
    });
}

std::atomic<int> g_jobs_run{0};

Result<BlockingJob> counts_runs(const Invocation& call) {
    BV_TRY(call.arg<std::string>("treeId"));
    return blocking_job([]() -> Result<void> {
        ++g_jobs_run;
        return {};
    });
}

// Skips the five characters of "task " and reads the digits after them, so "task 12 panicked"
// gives 12.
uint64_t task_number(const std::string& text) {
    return std::stoull(text.substr(5));
}

}  // namespace

TEST(AsyncRoad, AJobThatThrowsAnswersTheTaskFailureAndTheNextCallWorks) {
    auto failed = start(throws_runtime_error)->wait();
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(std::regex_match(
        failed.text, std::regex(R"(task [1-9][0-9]* panicked with message "disk \\"gone\\"\\n\\tC:\\\\x")")))
        << failed.text;

    auto silent = start(throws_without_text)->wait();
    EXPECT_FALSE(silent.ok);
    EXPECT_TRUE(std::regex_match(silent.text, std::regex(R"(task [1-9][0-9]* panicked)"))) << silent.text;
    EXPECT_NE(task_number(failed.text), task_number(silent.text));

    auto next = start(doubles, R"({"n":21})")->wait();
    EXPECT_TRUE(next.ok) << next.text;
    EXPECT_EQ(next.text, "42");
}

TEST(AsyncRoad, TaskFailureTextEscapesControlCharacters) {
    auto failure =
        std::make_exception_ptr(std::runtime_error("a\x01"
                                                   "b\x7f"
                                                   "c\rd"));
    EXPECT_EQ(task_panicked(9, failure), R"(task 9 panicked with message "a\u{1}b\u{7f}c\rd")");
    EXPECT_EQ(task_panicked(3, std::make_exception_ptr(7)), "task 3 panicked");
}

TEST(AsyncRoad, MessagesPassUnchangedAndRefusalsStartNoJob) {
    auto message = start(doubles, R"({"n":-1})")->wait();
    EXPECT_FALSE(message.ok);
    EXPECT_EQ(message.text, "Négative \"n\"");

    // 3.0 is a floating point value, so the int64 argument is refused in the decoder and no job is
    // made.
    auto refused = start(doubles, R"({"n":3.0})")->wait();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text,
              "invalid args `n` for command `test_command`: invalid type: floating point `3.0`, expected i64");

    const int before = g_jobs_run;
    auto missing = start(counts_runs, R"({"tree":"x"})");
    EXPECT_EQ(missing->wait().text,
              "invalid args `treeId` for command `test_command`: command test_command missing required key treeId");
    auto ran = start(counts_runs, R"({"treeId":"x"})");
    EXPECT_EQ(ran->wait().text, "null");
    EXPECT_EQ(g_jobs_run, before + 1);
    // Each responder was answered exactly once, both for the refusal and for the job.
    EXPECT_EQ(missing->answers(), 1);
    EXPECT_EQ(ran->answers(), 1);
}

namespace {

// Every job waits until all fifty run at the same time, so the test also shows that no call
// waits for another's job.
std::atomic<int> g_running{0};

// Each job counts itself in, then polls every millisecond until all fifty are running or twenty
// seconds pass, and fails in the latter case. A string result reaches the responder JSON-quoted.
Result<BlockingJob> meets_the_others(const Invocation& call) {
    auto n = BV_TRY(call.arg<int64_t>("n"));
    return blocking_job([n]() -> Result<std::string> {
        ++g_running;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (g_running < 50 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (g_running < 50) return fail("the jobs did not run side by side");
        return "call " + std::to_string(n);
    });
}

}  // namespace

TEST(AsyncRoad, FiftyConcurrentCallsEachGetTheirOwnAnswer) {
    std::vector<std::shared_ptr<TestResponder>> responders;
    for (int n = 0; n < 50; ++n) responders.push_back(start(meets_the_others, "{\"n\":" + std::to_string(n) + "}"));
    for (int n = 0; n < 50; ++n) {
        auto answer = responders[n]->wait();
        EXPECT_TRUE(answer.ok) << answer.text;
        EXPECT_EQ(answer.text, "\"call " + std::to_string(n) + "\"");
        EXPECT_EQ(responders[n]->answers(), 1);
    }
}

namespace {

std::atomic<bool> g_quick_answered{false};

// Waits until the test has seen the quick answer, with a twenty-second limit so that a wrong order
// fails rather than hangs.
Result<BlockingJob> slow(const Invocation&) {
    return blocking_job([]() -> Result<std::string> {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!g_quick_answered && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::string("slow");
    });
}

Result<BlockingJob> quick(const Invocation&) {
    return blocking_job([]() -> Result<std::string> { return std::string("quick"); });
}

}  // namespace

TEST(AsyncRoad, AQuickCallIssuedLaterAnswersFirst) {
    auto slow_call = start(slow);
    auto quick_call = start(quick);
    EXPECT_EQ(quick_call->wait().text, "\"quick\"");
    EXPECT_EQ(slow_call->answers(), 0);
    g_quick_answered = true;
    EXPECT_EQ(slow_call->wait().text, "\"slow\"");
}

namespace {

// Counts the entries of /proc/self/task, which on Linux has one entry per thread of this process.
std::size_t thread_count() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

}  // namespace

TEST(AsyncRoad, CallsOneAfterAnotherStartOneBlockingThreadNotTheWholePool) {
    for (int n = 0; n < 5; ++n) {
        auto answer = start(doubles, "{\"n\":" + std::to_string(n) + "}")->wait();
        ASSERT_TRUE(answer.ok) << answer.text;
    }
    // This thread, the workers and one blocking thread, where a pool started whole would add 64.
    std::size_t workers = std::max(2u, std::thread::hardware_concurrency());
    // With eight hardware threads the limit is 1 + 8 + 1 + 2 = 12. hardware_concurrency may answer
    // 0, so at least two workers are assumed.
    EXPECT_LE(thread_count(), 1 + workers + 1 + 2);
}
