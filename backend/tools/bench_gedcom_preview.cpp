// Measures the GEDCOM preview (loading, decoding, reading, warnings) on generated files:
// throughput in MB/s and the peak resident memory of a process that does nothing else.
//
//   bench_gedcom_preview [PEOPLE...]          (default: 10000 100000)
//
// Each file is made by gedcom_generator (next to this program) in a temporary folder; each
// measurement runs in a fresh process of this program, so the peak memory (VmHWM) belongs to
// that preview alone. The baseline is the same process's peak before the preview starts (the
// program and its shared libraries); the last column leaves it out.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "gedcom/gedcom.h"

namespace {

namespace fs = std::filesystem;
using brevanty::bench::peak_resident_kib;

constexpr int timed_runs = 5;

// In the measuring process: one preview for the peak memory, then the best of a few for the time.
int measure(const char* path) {
    const long baseline = peak_resident_kib();
    const auto bytes = static_cast<double>(fs::file_size(path));
    double best = 1e300;
    std::uint64_t people = 0;
    long peak = 0;
    for (int run = 0; run < timed_runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto preview = brevanty::preview_gedcom_file(path);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!preview) {
            std::fprintf(stderr, "preview failed: %s\n", preview.error().message.c_str());
            return 1;
        }
        if (run == 0) peak = peak_resident_kib();
        people = preview->people_count;
        best = std::min(best, took.count());
    }
    std::printf("%llu %.0f %.6f %ld %ld\n", static_cast<unsigned long long>(people), bytes, best, peak, baseline);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--measure") return measure(argv[2]);

    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i) sizes.emplace_back(argv[i]);
    if (sizes.empty()) sizes = {"10000", "100000"};

    const fs::path self = brevanty::bench::own_program();
    const fs::path folder = fs::temp_directory_path() / ("bench-gedcom-" + std::to_string(getpid()));
    fs::create_directories(folder);

    std::printf("%10s %10s %10s %10s %10s %13s %10s %17s\n", "people", "file MB", "seconds", "MB/s", "peak MiB",
                "baseline MiB", "peak/file", "(peak-base)/file");
    int status = 0;
    for (const std::string& size : sizes) {
        const fs::path file = folder / ("people-" + size + ".ged");
        const auto report = brevanty::bench::generate_gedcom(size, file)
                                ? brevanty::bench::output_of({self.string(), "--measure", file.string()})
                                : std::nullopt;
        if (!report) {
            std::fprintf(stderr, "measuring %s people failed\n", size.c_str());
            status = 1;
            continue;
        }
        unsigned long long people = 0;
        double bytes = 0, seconds = 0;
        long peak = 0, baseline = 0;
        if (std::sscanf(report->c_str(), "%llu %lf %lf %ld %ld", &people, &bytes, &seconds, &peak, &baseline) != 5) {
            std::fprintf(stderr, "no report for %s people\n", size.c_str());
            status = 1;
            continue;
        }
        const double megabytes = bytes / 1e6;
        const double peak_bytes = static_cast<double>(peak) * 1024;
        const double baseline_bytes = static_cast<double>(baseline) * 1024;
        std::printf("%10llu %10.1f %10.3f %10.1f %10.1f %13.1f %10.2f %17.2f\n", people, megabytes, seconds,
                    megabytes / seconds, peak_bytes / 1048576, baseline_bytes / 1048576, peak_bytes / bytes,
                    (peak_bytes - baseline_bytes) / bytes);
    }
    fs::remove_all(folder);
    return status;
}
