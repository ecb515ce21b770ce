/*
 * Spreads chunked work over a few threads that share one atomic counter: each thread, the caller
 * among them, takes the next unclaimed chunk index until the count is passed. The first exception
 * on any thread is kept under a lock and pushes the counter past the end, so no new chunk starts.
 * It is thrown again only after every helper has been joined.
 */
#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace brevanty {

namespace {

constexpr std::size_t most_threads = 8;

}  // namespace

Parallelism machine_parallelism() {
    return {.threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, most_threads)};
}

void for_each_chunk(std::size_t items, const Parallelism& how, const ChunkWork& work) {
    const std::size_t per_chunk = std::max<std::size_t>(how.items_per_chunk, 1);
    // Rounds up: 5000 items at 2048 per chunk give 3 chunks, the last covering [4096, 5000).
    const std::size_t chunks = (items + per_chunk - 1) / per_chunk;
    // No more threads than chunks, so 3 chunks and 8 threads start only 2 helpers; 0 items leave
    // the caller alone with nothing to do.
    const std::size_t threads = std::clamp<std::size_t>(how.threads, 1, std::max<std::size_t>(chunks, 1));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto take_chunks = [&](std::size_t thread) {
        try {
            for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
                const std::size_t begin = chunk * per_chunk;
                work(thread, chunk, begin, std::min(items, begin + per_chunk));
            }
        } catch (...) {
            next = chunks;
            std::lock_guard lock(failure_lock);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        // The jthreads join when this block ends, before failure is read.
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        for (std::size_t thread = 1; thread < threads; ++thread) {
            // A thread the system refuses leaves its share to the others.
            try {
                helpers.emplace_back(take_chunks, thread);
            } catch (const std::system_error&) {
                break;
            }
        }
        take_chunks(0);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace brevanty
