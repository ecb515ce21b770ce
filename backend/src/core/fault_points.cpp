/*
 * Keeps one process-wide handler in an atomic pointer; reach calls it when one is set and
 * otherwise does nothing.
 */
#include "core/fault_points.h"

#include <atomic>

namespace brevanty::fault_points {

namespace {

std::atomic<Handler> installed{nullptr};

}  // namespace

void set_handler(Handler handler) {
    installed.store(handler);
}

void reach(std::string_view point) {
    if (Handler handler = installed.load(std::memory_order_relaxed)) handler(point);
}

}  // namespace brevanty::fault_points
