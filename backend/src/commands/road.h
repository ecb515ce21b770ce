// The asynchronous road: the runtime (a worker pool and a separate blocking pool, created on
// first use) and the task of an asynchronous command, which decodes its call on a worker, awaits
// one job on the blocking pool and answers the call itself, exactly once.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "commands/invocation.h"
#include "core/json.h"
#include "core/result.h"

namespace brevanty::commands {

// A job's value, written to JSON later, on the worker.
using Written = std::move_only_function<std::string()>;

// What a blocking command hands to the blocking pool: owned paths and decoded arguments in, the
// value (still to be written) or the work's message out.
using BlockingJob = std::move_only_function<Result<Written>()>;

// An answer the work has already written as JSON text; it is handed on as it is.
struct JsonText {
    std::string text;
};

// Turns work that gives back Result<T> (T may be void) into a job.
template <typename F>
BlockingJob blocking_job(F work) {
    return [work = std::move(work)]() mutable -> Result<Written> {
        auto result = work();
        using T = typename decltype(result)::value_type;
        if (!result) return fail(std::move(result.error()));
        if constexpr (std::is_void_v<T>) {
            return Written([] { return std::string("null"); });
        } else if constexpr (std::is_same_v<T, JsonText>) {
            return Written([value = std::move(*result)]() mutable { return std::move(value.text); });
        } else {
            return Written([value = std::move(*result)] { return json::to_json(value); });
        }
    };
}

// The decoding step of a blocking command, run on a worker: state values and arguments in their
// order, then the job. The first refusal answers the call and no job starts.
using BlockingDecoder = Result<BlockingJob> (*)(const Invocation&);

// Starts the task of one asynchronous command and returns at once; the task answers the call.
void start_blocking_task(Invocation call, BlockingDecoder decode);

// Starts work that nobody waits for (no call to answer) on the blocking pool and returns at
// once. Whatever the work throws ends that work only.
void start_background_job(std::move_only_function<void()> job);

// The description of a job that did not run to its end:
// "task 7 panicked with message \"text\"", or "task 7 panicked" when the failure carries no text.
std::string task_panicked(uint64_t task_id, std::exception_ptr failure);

}  // namespace brevanty::commands
