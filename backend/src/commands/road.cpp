#include "commands/road.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

namespace brevanty::commands {
namespace {

// Enough blocking threads that a long import, backup or restore never holds up the short reads
// of other calls; the pool is sized for the calls a window can have open.
constexpr std::size_t kBlockingThreads = 64;

// The blocking pool starts a thread only when a job finds every started thread busy, so a
// process that runs one job at a time has one blocking thread, not 64 idle ones.
class BlockingPool {
public:
    asio::io_context::executor_type executor() { return jobs_.get_executor(); }

    // Called before a job is handed to the pool; `finished` after it has run.
    void starting() {
        std::lock_guard lock(mutex_);
        ++busy_;
        if (busy_ > started_ && started_ < kBlockingThreads) {
            ++started_;
            // Detached: the pool lives until the process ends, like its threads.
            std::thread([this] { jobs_.run(); }).detach();
        }
    }
    void finished() {
        std::lock_guard lock(mutex_);
        --busy_;
    }

private:
    asio::io_context jobs_;
    asio::executor_work_guard<asio::io_context::executor_type> keep_running_ = asio::make_work_guard(jobs_);
    std::mutex mutex_;
    std::size_t busy_ = 0;
    std::size_t started_ = 0;
};

struct Runtime {
    asio::thread_pool workers{std::max(2u, std::thread::hardware_concurrency())};
    BlockingPool blocking;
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
    struct Finished {
        ~Finished() { runtime().blocking.finished(); }
    } finished;
    try {
        co_return job();
    } catch (...) {
        co_return fail(task_panicked(task_id, std::current_exception()));
    }
}

asio::awaitable<Result<Written>> run_blocking(BlockingJob job) {
    uint64_t task_id = g_next_task_id++;
    // The worker is free while the job runs; the task resumes on a worker when it has ended.
    runtime().blocking.starting();
    co_return co_await asio::co_spawn(runtime().blocking.executor(), run_job(task_id, std::move(job)),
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
    runtime().blocking.starting();
    asio::post(runtime().blocking.executor(), [job = std::move(job)]() mutable {
        try {
            job();
        } catch (...) {
        }
        runtime().blocking.finished();
    });
}

void start_blocking_task(Invocation call, BlockingDecoder decode) {
    asio::co_spawn(runtime().workers, blocking_task(std::move(call), decode), asio::detached);
}

}  // namespace brevanty::commands
