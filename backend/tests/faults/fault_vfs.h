// A SQLite file layer for tests that stands between every connection of the process and the
// system's own: it can run the disk full after a number of bytes, fail every sync, and make the
// busy time-out pass at once. Only files whose path begins with one of the armed prefixes are
// touched; every other file goes straight through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevanty::faults {

struct FaultPlan {
    std::vector<std::string> path_prefixes;
    // Writes beyond this many bytes (counted over all matching files) fail with SQLITE_FULL.
    std::int64_t write_budget = -1;  // -1: no limit
    bool fail_syncs = false;         // every sync fails with SQLITE_IOERR_FSYNC
};

// Registers the layer as the process's default once; later calls do nothing.
void install_fault_vfs();

// Arms a plan; the byte count starts again from zero.
void arm_faults(FaultPlan plan);
void disarm_faults();
// How many writes or syncs the armed plan has failed so far.
std::int64_t injected_faults();

// While on, SQLite's waits for a lock return at once, so the 8 second busy time-out runs out in
// a few milliseconds of real time (the time-out counts the waits it asked for, not the clock).
void set_instant_busy_waits(bool on);

}  // namespace brevanty::faults
