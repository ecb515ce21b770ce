#include "commands/road.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace brevanty::commands {
namespace {

// Enough blocking threads that a long import, backup or restore never holds up the short reads
// of other calls; asio's pool does not grow, so it is sized for the calls a window can have open.
constexpr std::size_t kBlockingThreads = 64;

struct Runtime {
    asio::thread_pool workers{std::max(2u, std::thread::hardware_concurrency())};
    asio::thread_pool blocking{kBlockingThreads};
};

std::atomic<uint64_t> g_next_task_id{1};

Runtime& runtime() {
    // Made by the first asynchronous command and never torn down: it lives until the process
    // ends, so leaving the program never waits for a job that is still running.
    static Runtime* instance = new Runtime();
    return *instance;
}

// The job boundary: whatever the job throws ends the job, not the program, and becomes the
// task's failure text.
asio::awaitable<Result<Written>> run_job(uint64_t task_id, BlockingJob job) {
    try {
        co_return job();
    } catch (...) {
        co_return fail(task_panicked(task_id, std::current_exception()));
    }
}

asio::awaitable<Result<Written>> run_blocking(BlockingJob job) {
    uint64_t task_id = g_next_task_id++;
    // The worker is free while the job runs; the task resumes on a worker when it has ended.
    co_return co_await asio::co_spawn(runtime().blocking.get_executor(), run_job(task_id, std::move(job)),
                                      asio::use_awaitable);
}

asio::awaitable<void> blocking_task(Invocation call, BlockingDecoder decode) {
    auto job = decode(call);
    if (!job) {
        std::move(call).answer(fail(std::move(job.error())));
        co_return;
    }
    auto outcome = co_await run_blocking(std::move(*job));
    if (!outcome) {
        std::move(call).answer(fail(std::move(outcome.error())));
        co_return;
    }
    std::move(call).answer((*outcome)());
}

}  // namespace

std::string task_panicked(uint64_t task_id, std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return fmt::format("task {} panicked with message {}", task_id, json::quote_debug(e.what()));
    } catch (...) {
    }
    return fmt::format("task {} panicked", task_id);
}

void start_background_job(std::move_only_function<void()> job) {
    asio::post(runtime().blocking, [job = std::move(job)]() mutable {
        try {
            job();
        } catch (...) {
        }
    });
}

void start_blocking_task(Invocation call, BlockingDecoder decode) {
    asio::co_spawn(runtime().workers, blocking_task(std::move(call), decode), asio::detached);
}

}  // namespace brevanty::commands
