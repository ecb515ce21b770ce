// Speed of the gazetteer on the real file: the search as the user types (indexed, and the plain
// scan for comparison), the offline candidate look-up and, with --build, the builder itself.
//
//   bench_gazetteer [--gazetteer FILE] [--build NODE_MODULES]
//
// FILE defaults to backend/resources/gazetteer.sqlite of the source tree. With --build the
// builder (beside this program) first writes a fresh gazetteer into a temporary folder from the
// npm data under NODE_MODULES, and that file is measured.

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "places/gazetteer.h"
#include "places/place_candidates.h"

using namespace brevanty;
using Clock = std::chrono::steady_clock;

namespace {

struct Timing {
    double mean_ms = 0;
    double max_ms = 0;
};

// Runs `work` `repeats` times and answers the mean and the slowest call.
Timing time_calls(int repeats, const std::function<void()>& work) {
    Timing timing;
    double total = 0;
    for (int i = 0; i < repeats; ++i) {
        auto start = Clock::now();
        work();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        timing.max_ms = std::max(timing.max_ms, ms);
    }
    timing.mean_ms = total / repeats;
    return timing;
}

bool run_builder(const std::filesystem::path& node_modules, const std::filesystem::path& out) {
    auto command =
        fmt::format("'{}' --data '{}' --out '{}'", (bench::own_program().parent_path() / "gazetteer_builder").string(),
                    node_modules.string(), out.string());
    auto start = Clock::now();
    int status = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0) {
        fmt::print(stderr, "bench_gazetteer: the builder failed\n");
        return false;
    }
    fmt::print("builder: {:.1f} s (target under 60 s)\n", seconds);
    return true;
}

struct QueryGroup {
    const char* title;
    std::vector<std::string> queries;
};

// Mean and slowest search time over the queries of a group, 50 calls each.
Timing time_group(const QueryGroup& group, const std::function<void(const std::string&)>& search, int repeats) {
    Timing timing;
    for (const auto& query : group.queries) {
        auto t = time_calls(repeats, [&] { search(query); });
        timing.mean_ms += t.mean_ms / static_cast<double>(group.queries.size());
        timing.max_ms = std::max(timing.max_ms, t.max_ms);
    }
    return timing;
}

// Once a program has freed a large block, glibc stops giving the top of its heap back to the
// system after every connection closes (its trim threshold follows the largest block freed).
// A small fresh process gives it back each time, and on this virtual machine every such brk
// costs about a millisecond, so both states are shown.
void let_heap_settle() {
    std::vector<char> block(8 << 20, 1);
    block.clear();
    block.shrink_to_fit();
}

void bench_search(const std::filesystem::path& file) {
    const std::vector<QueryGroup> groups{
        {"1 letter, ASCII (answered at once)", {"a", "s", "m", "b"}},
        {"1 letter, two bytes", {"é", "ö", "ł", "ş"}},
        {"2 letters", {"sa", "ma", "be", "ko"}},
        {"3 letters", {"spr", "san", "lon", "ber", "mün", "par", "new"}},
        {"6 letters", {"spring", "london", "berlin", "manche", "newcas", "kirchb", "villan"}},
    };
    auto indexed = [&](const std::string& query) { (void)search_gazetteer_places(file, query); };
    auto scanned = [&](const std::string& query) { (void)detail::search_gazetteer_by_scan(file, query); };
    std::vector<Timing> fresh;
    for (const auto& group : groups) fresh.push_back(time_group(group, indexed, 50));
    let_heap_settle();
    fmt::print(
        "search_gazetteer, ms per call: fresh process heap (mean, max) | settled heap (mean, max) | scan of every name (mean)\n");
    int mismatches = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto settled = time_group(groups[i], indexed, 50);
        auto scan = time_group(groups[i], scanned, 3);
        for (const auto& query : groups[i].queries) {
            auto fast = search_gazetteer_places(file, query);
            auto slow = detail::search_gazetteer_by_scan(file, query);
            if (!fast || !slow || *fast != *slow) ++mismatches;
        }
        fmt::print("  {:<36} {:7.3f} {:7.3f} | {:7.3f} {:7.3f} | {:8.2f}\n", groups[i].title, fresh[i].mean_ms,
                   fresh[i].max_ms, settled.mean_ms, settled.max_ms, scan.mean_ms);
    }
    fmt::print("search_gazetteer: indexed and scanned answers differ for {} queries\n", mismatches);
}

void bench_candidates(const std::filesystem::path& file) {
    const std::vector<std::string> texts{
        "Paris, France",           "Springfield, Illinois, USA",   "Springfield",     "London, England",
        "Cork, Ireland",           "München, Bayern, Deutschland", "Санкт-Петербург", "Nowhere In Particular",
        "New York, New York, USA",
    };
    Timing all{};
    for (const auto& text : texts) {
        auto candidates = match_place_candidates(file, text);
        auto timing = time_calls(100, [&] { (void)match_place_candidates(file, text); });
        fmt::print("match_place_candidates {:<32} {:3} candidates {:7.3f} ms mean\n", "\"" + text + "\"",
                   candidates ? candidates->size() : 0, timing.mean_ms);
        all.mean_ms += timing.mean_ms / static_cast<double>(texts.size());
        all.max_ms = std::max(all.max_ms, timing.max_ms);
    }
    fmt::print("match_place_candidates: {:.3f} ms mean over these texts, {:.3f} ms slowest call (target under 1 ms)\n",
               all.mean_ms, all.max_ms);
    auto resolve = time_calls(200, [&] { (void)resolve_map_place(file, "Paris, France", std::nullopt); });
    fmt::print("resolve_map_place \"Paris, France\": {:.3f} ms mean\n", resolve.mean_ms);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path file = std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";
    std::filesystem::path build_from;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--gazetteer" && i + 1 < argc) file = argv[++i];
        else if (arg == "--build" && i + 1 < argc) build_from = argv[++i];
        else {
            fmt::print(stderr, "usage: bench_gazetteer [--gazetteer FILE] [--build NODE_MODULES]\n");
            return 2;
        }
    }
    std::filesystem::path scratch;
    if (!build_from.empty()) {
        scratch = std::filesystem::temp_directory_path() / fmt::format("bench-gazetteer-{}", getpid());
        std::filesystem::create_directories(scratch);
        file = scratch / "gazetteer.sqlite";
        if (!run_builder(build_from, file)) return 1;
    }
    if (!std::filesystem::is_regular_file(file)) {
        fmt::print(stderr, "bench_gazetteer: no gazetteer at {}\n", file.string());
        return 1;
    }
    fmt::print("gazetteer: {} ({:.1f} MB)\n", file.string(),
               static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    bench_search(file);
    bench_candidates(file);
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return 0;
}
