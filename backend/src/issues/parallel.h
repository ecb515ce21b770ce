// Work of one review run spread over a few threads for the length of the run, and the large
// buffers such a run writes. A tree of many people judges its name pairs on every core instead
// of one, and writes its answer into memory that costs few page faults.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace brevanty::issues::detail {

struct Parallelism {
    std::size_t threads = 1;             // 0 counts as 1
    std::size_t items_per_chunk = 2048;  // 0 counts as 1
};

// The threads a large run uses on this machine: one per core, at most eight.
Parallelism machine_parallelism();

// Cuts [0, items) into consecutive chunks and calls work(thread, chunk, begin, end) once per
// chunk, on up to `threads` threads (the calling thread is thread 0). Chunks are handed out in
// increasing order, so one thread meets its chunks in order, and with one thread every chunk
// runs on the calling thread in order. Returns when every chunk has run. The first exception a
// call throws stops the handing out and is thrown again here once all threads have ended.
using ChunkWork = std::function<void(std::size_t thread, std::size_t chunk, std::size_t begin, std::size_t end)>;
void for_each_chunk(std::size_t items, const Parallelism& how, const ChunkWork& work);

// Asks the system to back the whole 2 MiB pages inside [data, data + size) with huge pages
// before they are first written: filling a few hundred megabytes page by page costs far more
// in page faults than in copying. Only advice: where huge pages are off, nothing changes.
void advise_huge_pages(void* data, std::size_t size);

// Room for `count` items, advised as above before any of it is written.
template <typename T>
void reserve_advised(std::vector<T>& items, std::size_t count) {
    items.reserve(count);
    advise_huge_pages(items.data(), items.capacity() * sizeof(T));
}

}  // namespace brevanty::issues::detail
