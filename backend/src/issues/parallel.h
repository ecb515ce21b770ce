// The review's share of the work spread over threads (core/parallel.h), and the large buffers a
// review run writes into memory that costs few page faults.
#pragma once

#include <cstddef>

#include "core/parallel.h"

namespace brevanty::issues::detail {

using brevanty::ChunkWork;
using brevanty::for_each_chunk;
using brevanty::machine_parallelism;
using brevanty::Parallelism;
using brevanty::reserve_advised;

// Asks the system to back the whole 2 MiB pages inside [data, data + size) with huge pages
// before they are first written. Only advice: where huge pages are off, nothing changes.
void advise_huge_pages(void* data, std::size_t size);

}  // namespace brevanty::issues::detail
