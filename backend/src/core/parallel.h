// Work spread over a few threads for the length of one call, and room for the large lists such
// work fills. A large tree's review judges its name pairs on every core instead of one, and the
// list of people reads its facts in a few stretches at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"

namespace brevanty {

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

// Room for `count` items, its whole 2 MiB pages advised as huge pages before any of it is
// written: filling tens of megabytes page by page costs far more in page faults than in copying.
// Below two huge pages the advice is not worth a system call.
inline constexpr std::size_t advised_room = 2 * files::huge_page_size;

template <typename T>
void reserve_advised(std::vector<T>& items, std::size_t count) {
    items.reserve(count);
    files::advise_huge_pages(items.data(), items.capacity() * sizeof(T), advised_room);
}

// The same for a large text about to be written once.
inline void reserve_advised(std::string& text, std::size_t bytes) {
    text.reserve(bytes);
    files::advise_huge_pages(text.data(), text.capacity(), advised_room);
}

}  // namespace brevanty
