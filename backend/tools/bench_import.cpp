// Measures the GEDCOM import into a new tree on generated files: people per second and the peak
// resident memory of a process that does nothing else, then the time of a backup of the imported
// tree and of the restore of that backup.
//
//   bench_import [PEOPLE...]          (default: 10000 100000)
//
// Each file is made by gedcom_generator (next to this program) in a temporary folder; each size
// is measured in a fresh process of this program, so the peak memory (VmHWM) is that of the
// imports alone (the backup and the restore run after the peak is taken). The import time is the
// best of a few runs, each into a new tree. The baseline is the same process's peak before the
// first import (the program and its shared libraries).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench_support.h"
#include "db/store.h"
#include "gedcom/import.h"

namespace {

namespace fs = std::filesystem;
using brevanty::bench::peak_resident_kib;

constexpr int timed_runs = 3;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename T>
bool failed(const T& result, const char* what) {
    if (result) return false;
    std::fprintf(stderr, "%s failed: %s\n", what, result.error().message.c_str());
    return true;
}

// In the measuring process: the best of a few imports, then a backup of the last imported tree
// and the restore of that backup.
int measure(const fs::path& gedcom, const fs::path& work) {
    const fs::path data_dir = work / "data";
    if (failed(brevanty::db::init_store(data_dir), "init_store")) return 1;
    const long baseline = peak_resident_kib();

    std::uint64_t people = 0;
    const auto count_people = [&](const brevanty::ImportProgress& progress) {
        if (progress.phase == brevanty::import_phase::people) people = progress.total;
    };
    double import_seconds = 1e300;
    std::string tree;
    for (int run = 0; run < timed_runs; ++run) {
        if (!tree.empty()) (void)brevanty::db::remove_tree_from_store(data_dir, tree);
        const auto start = std::chrono::steady_clock::now();
        const auto imported =
            brevanty::import_gedcom_into_new_tree(data_dir, gedcom.string(), "Benchmark", count_people);
        import_seconds = std::min(import_seconds, seconds_since(start));
        if (failed(imported, "import")) return 1;
        tree = *imported;
    }
    const long peak = peak_resident_kib();

    const fs::path archive = work / "backup.zip";
    auto start = std::chrono::steady_clock::now();
    if (failed(brevanty::archive::backup_tree_blocking(data_dir, tree, archive), "backup")) return 1;
    const double backup_seconds = seconds_since(start);
    start = std::chrono::steady_clock::now();
    if (failed(brevanty::archive::restore_tree_blocking(data_dir, archive), "restore")) return 1;
    const double restore_seconds = seconds_since(start);

    std::printf("%llu %.0f %.6f %ld %ld %.6f %.6f %.0f\n", static_cast<unsigned long long>(people),
                static_cast<double>(fs::file_size(gedcom)), import_seconds, peak, baseline, backup_seconds,
                restore_seconds, static_cast<double>(fs::file_size(archive)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--measure") return measure(argv[2], argv[3]);

    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i) sizes.emplace_back(argv[i]);
    if (sizes.empty()) sizes = {"10000", "100000"};

    const fs::path self = brevanty::bench::own_program();
    const fs::path folder = fs::temp_directory_path() / ("bench-import-" + std::to_string(getpid()));
    fs::create_directories(folder);

    std::printf("%10s %9s %9s %12s %9s %9s %9s %10s %10s\n", "people", "file MB", "import s", "people/s", "peak MiB",
                "base MiB", "backup s", "restore s", "archive MB");
    int status = 0;
    for (const std::string& size : sizes) {
        const fs::path file = folder / ("people-" + size + ".ged");
        const fs::path work = folder / ("work-" + size);
        fs::create_directories(work);
        const auto report = brevanty::bench::generate_gedcom(size, file)
                                ? brevanty::bench::output_of({self.string(), "--measure", file.string(), work.string()})
                                : std::nullopt;
        if (!report) {
            std::fprintf(stderr, "measuring %s people failed\n", size.c_str());
            status = 1;
            continue;
        }
        unsigned long long people = 0;
        double bytes = 0, seconds = 0, backup = 0, restore = 0, archive = 0;
        long peak = 0, baseline = 0;
        if (std::sscanf(report->c_str(), "%llu %lf %lf %ld %ld %lf %lf %lf", &people, &bytes, &seconds, &peak,
                        &baseline, &backup, &restore, &archive) != 8) {
            std::fprintf(stderr, "no report for %s people\n", size.c_str());
            status = 1;
            continue;
        }
        std::printf("%10llu %9.1f %9.3f %12.0f %9.1f %9.1f %9.3f %10.3f %10.1f\n", people, bytes / 1e6, seconds,
                    static_cast<double>(people) / seconds, static_cast<double>(peak) / 1024,
                    static_cast<double>(baseline) / 1024, backup, restore, archive / 1e6);
        fs::remove_all(work);
    }
    fs::remove_all(folder);
    return status;
}
