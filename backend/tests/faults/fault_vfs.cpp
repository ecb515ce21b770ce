/*
 * Puts a wrapper in front of the process's default SQLite file layer so that, for files under the
 * armed path prefixes, writes past a byte budget fail with SQLITE_FULL and syncs can fail with
 * SQLITE_IOERR_FSYNC, while every other call goes straight to the system's layer.
 * install_fault_vfs registers the wrapper once as the default, fault_open then places a FaultFile
 * in front of each real file, and the write and sync methods consult the shared Plan under its
 * mutex. arm_faults sets a plan and resets its counts, disarm_faults stops all matching, and
 * set_instant_busy_waits makes SQLite's sleeps return at once.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace brevanty::faults {

namespace {

// State shared by every connection on every thread; the mutex guards all of the other fields.
// `written` counts only the bytes accepted under the current plan, and `injected` counts both the
// refused writes and the refused syncs.
struct Plan {
    std::mutex mutex;
    FaultPlan plan;
    bool armed = false;
    std::int64_t written = 0;
    std::int64_t injected = 0;
};

// The function-local static is built on first use, so the layer's methods never see it
// unconstructed.
Plan& plan_state() {
    static Plan state;
    return state;
}

std::atomic<bool> instant_waits{false};
sqlite3_vfs* real_vfs = nullptr;
// Filled in by install_fault_vfs; it needs static storage because SQLite keeps the pointer for as
// long as the layer stays registered.
sqlite3_vfs fault_vfs{};

// A file of the layer: the system's file follows it in the same allocation.
struct FaultFile {
    // Must stay the first member, so that the sqlite3_file pointer SQLite hands in can be cast
    // straight to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
    // A heap copy owned by this file and freed in fault_close; it is null for files opened without
    // a name, and those never match any prefix.
    std::string* path;
};

// Callers already hold the plan's mutex. An empty prefix list matches nothing, while an empty
// prefix string matches every path.
bool path_matches(const std::string& path) {
    Plan& state = plan_state();
    if (!state.armed) return false;
    for (const auto& prefix : state.plan.path_prefixes)
        if (std::string_view(path).starts_with(prefix)) return true;
    return false;
}

// Whether this write of `amount` bytes runs past the budget; counts it when it does not.
bool write_refused(const FaultFile* file, int amount) {
    Plan& state = plan_state();
    std::lock_guard lock(state.mutex);
    if (file->path == nullptr || !path_matches(*file->path)) return false;
    if (state.plan.write_budget < 0) return false;
    // For example, with a budget of 4096 and 4000 bytes written, a 200-byte write reaches 4200 and
    // is refused without being counted, so a later 96-byte write still fits. A budget of 0 refuses
    // every non-empty write to a matching file.
    if (state.written + amount > state.plan.write_budget) {
        ++state.injected;
        return true;
    }
    state.written += amount;
    return false;
}

bool sync_refused(const FaultFile* file) {
    Plan& state = plan_state();
    std::lock_guard lock(state.mutex);
    // Syncs of non-matching files, or any sync while fail_syncs is off, go through to the real
    // layer.
    if (file->path == nullptr || !path_matches(*file->path) || !state.plan.fail_syncs) return false;
    ++state.injected;
    return true;
}

sqlite3_file* real_of(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

int fault_close(sqlite3_file* file) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // A null pMethods on the real file means its open failed, so there is nothing to close, but
    // the path copy is still freed.
    int rc = f->real->pMethods != nullptr ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    delete f->path;
    f->path = nullptr;
    return rc;
}
// Reads, truncates and all the following methods are passed through unchanged; only writes and
// syncs can fail here.
int fault_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real_of(file)->pMethods->xRead(real_of(file), buffer, amount, offset);
}
int fault_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (write_refused(reinterpret_cast<FaultFile*>(file), amount)) return SQLITE_FULL;
    return real_of(file)->pMethods->xWrite(real_of(file), buffer, amount, offset);
}
int fault_truncate(sqlite3_file* file, sqlite3_int64 size) {
    return real_of(file)->pMethods->xTruncate(real_of(file), size);
}
int fault_sync(sqlite3_file* file, int flags) {
    if (sync_refused(reinterpret_cast<FaultFile*>(file))) return SQLITE_IOERR_FSYNC;
    return real_of(file)->pMethods->xSync(real_of(file), flags);
}
int fault_file_size(sqlite3_file* file, sqlite3_int64* size) {
    return real_of(file)->pMethods->xFileSize(real_of(file), size);
}
int fault_lock(sqlite3_file* file, int level) {
    return real_of(file)->pMethods->xLock(real_of(file), level);
}
int fault_unlock(sqlite3_file* file, int level) {
    return real_of(file)->pMethods->xUnlock(real_of(file), level);
}
int fault_check_reserved_lock(sqlite3_file* file, int* out) {
    return real_of(file)->pMethods->xCheckReservedLock(real_of(file), out);
}
int fault_file_control(sqlite3_file* file, int op, void* arg) {
    return real_of(file)->pMethods->xFileControl(real_of(file), op, arg);
}
int fault_sector_size(sqlite3_file* file) {
    return real_of(file)->pMethods->xSectorSize(real_of(file));
}
int fault_device_characteristics(sqlite3_file* file) {
    return real_of(file)->pMethods->xDeviceCharacteristics(real_of(file));
}
int fault_shm_map(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real_of(file)->pMethods->xShmMap(real_of(file), page, size, extend, out);
}
int fault_shm_lock(sqlite3_file* file, int offset, int n, int flags) {
    return real_of(file)->pMethods->xShmLock(real_of(file), offset, n, flags);
}
void fault_shm_barrier(sqlite3_file* file) {
    real_of(file)->pMethods->xShmBarrier(real_of(file));
}
int fault_shm_unmap(sqlite3_file* file, int remove) {
    return real_of(file)->pMethods->xShmUnmap(real_of(file), remove);
}
int fault_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real_of(file)->pMethods->xFetch(real_of(file), offset, amount, out);
}
int fault_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real_of(file)->pMethods->xUnfetch(real_of(file), offset, page);
}

// The methods a file of the layer gets, for each version of the system file's methods: a
// version-1 file (no shared memory) must not seem to offer it.
sqlite3_io_methods methods_of_version(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = fault_close;
    m.xRead = fault_read;
    m.xWrite = fault_write;
    m.xTruncate = fault_truncate;
    m.xSync = fault_sync;
    m.xFileSize = fault_file_size;
    m.xLock = fault_lock;
    m.xUnlock = fault_unlock;
    m.xCheckReservedLock = fault_check_reserved_lock;
    m.xFileControl = fault_file_control;
    m.xSectorSize = fault_sector_size;
    m.xDeviceCharacteristics = fault_device_characteristics;
    // The shared-memory methods and the fetch methods stay null below versions 2 and 3, so that
    // SQLite never calls members the real file lacks.
    if (version >= 2) {
        m.xShmMap = fault_shm_map;
        m.xShmLock = fault_shm_lock;
        m.xShmBarrier = fault_shm_barrier;
        m.xShmUnmap = fault_shm_unmap;
    }
    if (version >= 3) {
        m.xFetch = fault_fetch;
        m.xUnfetch = fault_unfetch;
    }
    return m;
}

// Three tables are built once and shared by all files. A real file reporting a version above 3
// gets the version-3 table, whose iVersion tells SQLite to look for nothing newer.
const sqlite3_io_methods* wrapped_methods(int version) {
    static const sqlite3_io_methods v1 = methods_of_version(1);
    static const sqlite3_io_methods v2 = methods_of_version(2);
    static const sqlite3_io_methods v3 = methods_of_version(3);
    return version >= 3 ? &v3 : version == 2 ? &v2 : &v1;
}

int fault_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // f + 1 points just past the FaultFile, into the extra szOsFile bytes that install_fault_vfs
    // reserved for the real file.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->path = name != nullptr ? new std::string(name) : nullptr;
    int rc = real_vfs->xOpen(real_vfs, name, f->real, flags, out_flags);
    // If the real open failed, base.pMethods is cleared as well, so SQLite will not call
    // fault_close on this half-made file; its return code is passed back either way.
    if (f->real->pMethods == nullptr) {
        delete f->path;
        f->path = nullptr;
        f->base.pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = wrapped_methods(f->real->pMethods->iVersion);
    return rc;
}

int fault_sleep(sqlite3_vfs*, int microseconds) {
    // Returning the full requested time tells SQLite the wait has passed, so the busy time-out's
    // tally grows without any real delay.
    if (instant_waits.load()) return microseconds;
    return real_vfs->xSleep(real_vfs, microseconds);
}

int fault_delete(sqlite3_vfs*, const char* name, int sync_dir) {
    return real_vfs->xDelete(real_vfs, name, sync_dir);
}
int fault_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real_vfs->xAccess(real_vfs, name, flags, out);
}
int fault_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real_vfs->xFullPathname(real_vfs, name, size, out);
}
void* fault_dl_open(sqlite3_vfs*, const char* name) {
    return real_vfs->xDlOpen(real_vfs, name);
}
void fault_dl_error(sqlite3_vfs*, int size, char* out) {
    real_vfs->xDlError(real_vfs, size, out);
}
void (*fault_dl_sym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return real_vfs->xDlSym(real_vfs, handle, symbol);
}
void fault_dl_close(sqlite3_vfs*, void* handle) {
    real_vfs->xDlClose(real_vfs, handle);
}
int fault_randomness(sqlite3_vfs*, int size, char* out) {
    return real_vfs->xRandomness(real_vfs, size, out);
}
int fault_current_time(sqlite3_vfs*, double* out) {
    return real_vfs->xCurrentTime(real_vfs, out);
}
int fault_get_last_error(sqlite3_vfs*, int size, char* out) {
    // xGetLastError may be missing from the real layer; 0 is returned in that case.
    return real_vfs->xGetLastError != nullptr ? real_vfs->xGetLastError(real_vfs, size, out) : 0;
}
int fault_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
    return real_vfs->xCurrentTimeInt64(real_vfs, out);
}

}  // namespace

void install_fault_vfs() {
    static std::once_flag once;
    // call_once turns every later call into a no-op, even when the calls race.
    std::call_once(once, [] {
        // The real default is captured before registering, because afterwards the default lookup
        // would return this layer itself.
        real_vfs = sqlite3_vfs_find(nullptr);
        // Version 2 covers xCurrentTimeInt64; the version-3 system-call members stay unset.
        fault_vfs.iVersion = 2;
        fault_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_vfs->szOsFile;
        fault_vfs.mxPathname = real_vfs->mxPathname;
        fault_vfs.zName = "brevanty-faults";
        fault_vfs.xOpen = fault_open;
        fault_vfs.xDelete = fault_delete;
        fault_vfs.xAccess = fault_access;
        fault_vfs.xFullPathname = fault_full_pathname;
        fault_vfs.xDlOpen = fault_dl_open;
        fault_vfs.xDlError = fault_dl_error;
        fault_vfs.xDlSym = fault_dl_sym;
        fault_vfs.xDlClose = fault_dl_close;
        fault_vfs.xRandomness = fault_randomness;
        fault_vfs.xSleep = fault_sleep;
        fault_vfs.xCurrentTime = fault_current_time;
        fault_vfs.xGetLastError = fault_get_last_error;
        fault_vfs.xCurrentTimeInt64 = fault_current_time_int64;
        // The second argument, 1, makes this layer the default, so every connection opened after
        // this without naming a layer passes through it.
        sqlite3_vfs_register(&fault_vfs, 1);
    });
}

void arm_faults(FaultPlan plan) {
    Plan& state = plan_state();
    std::lock_guard lock(state.mutex);
    // Replacing the plan also restarts both counts from zero, so each armed plan spends its own
    // budget.
    state.plan = std::move(plan);
    state.armed = true;
    state.written = 0;
    state.injected = 0;
}

void disarm_faults() {
    Plan& state = plan_state();
    std::lock_guard lock(state.mutex);
    // The counts are left as they are, so injected_faults still reports them after disarming.
    state.armed = false;
}

std::int64_t injected_faults() {
    Plan& state = plan_state();
    std::lock_guard lock(state.mutex);
    return state.injected;
}

void set_instant_busy_waits(bool on) {
    // An atomic rather than the plan's mutex, because fault_sleep reads it on every busy wait
    // without taking any lock.
    instant_waits.store(on);
}

}  // namespace brevanty::faults
