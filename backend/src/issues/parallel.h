// The review's share of the work spread over threads and of the room for large lists (core/parallel.h).
#pragma once

#include "core/parallel.h"

namespace brevanty::issues::detail {

using brevanty::ChunkWork;
using brevanty::for_each_chunk;
using brevanty::machine_parallelism;
using brevanty::Parallelism;
using brevanty::reserve_advised;

}  // namespace brevanty::issues::detail
