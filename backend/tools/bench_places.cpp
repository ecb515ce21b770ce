// Benchmark of the place review and the map data on a generated, imported tree.
//
//     bench_places [--people N] [--gazetteer FILE] [--data-dir DIR]
//     bench_places --call DATA_DIR GAZETTEER TREE COMMAND      the child: one call, its figures
//
// Makes a GEDCOM file with gedcom_generator (next to this program; N people, default 100,000,
// seed 11), imports it into a new tree and then times list_place_review_items,
// get_place_resolution_summary and get_place_map through the dispatcher, each in a fresh child
// process, so the peak resident memory is that of the one call (on top of a bare process). The
// time runs from the call to its answer, the JSON text of the answer included; the best of a few
// runs is shown, with the processor time of the same run set (all threads). It runs once on the tree as imported (every
// place pending) and once after a fifth of the facts with a place got a decision (approved with their first candidate,
// skipped or marked unresolved), which takes the decided paths of the three operations.
//
// The gazetteer defaults to the real one, backend/resources/gazetteer.sqlite (made by
// scripts/build.sh).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench_support.h"
#include "commands/dispatch.h"
#include "core/json.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "gedcom/import.h"
#include "places/place_candidates.h"

using namespace brevanty;
namespace fs = std::filesystem;

namespace {

constexpr int timed_runs = 3;

class WaitingResponder : public commands::Responder {
public:
    void resolve(std::string result_json) override { finish(true, std::move(result_json)); }
    void reject(std::string message) override { finish(false, std::move(message)); }
    void send_channel(uint64_t, std::string) override {}

    std::pair<bool, std::string> wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return answered_; });
        return {ok_, std::move(text_)};
    }

private:
    void finish(bool ok, std::string text) {
        std::lock_guard lock(mutex_);
        ok_ = ok;
        text_ = std::move(text);
        answered_ = true;
        done_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable done_;
    bool answered_ = false;
    bool ok_ = false;
    std::string text_;
};

// How often a key stands in a JSON text; a key inside a string value would be escaped.
std::size_t count_key(const std::string& text, std::string_view key) {
    std::size_t count = 0;
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) ++count;
    return count;
}

// What the answer holds, in a few words. The queue's answer is counted rather than parsed.
std::string describe_answer(const std::string& command, const std::string& text) {
    if (command == "list_place_review_items")
        return fmt::format("items={} candidates={}", count_key(text, "\"factId\":"),
                           count_key(text, "\"requiresConfirmation\":"));
    auto value = json::parse(text);
    if (!value) return "unreadable answer";
    if (command == "get_place_map")
        return fmt::format("places={} countries={} unresolved={} mapped={} total={}",
                           value->find("places")->array.size(), value->find("countries")->array.size(),
                           value->find("unresolved")->array.size(), value->find("mappedPeopleCount")->unsigned_,
                           value->find("totalPeopleCount")->unsigned_);
    std::string counts;
    for (const auto& [key, count] : value->object)
        counts += fmt::format("{}{}={}", counts.empty() ? "" : " ", key, count.unsigned_);
    return counts;
}

// The child: one call through the dispatcher; prints "<ms> <cpu ms> <peak KiB> <answer bytes> <what>".
int call_once(const fs::path& data_dir, const fs::path& gazetteer, const std::string& tree,
              const std::string& command) {
    auto state = std::make_shared<const commands::AppState>(
        commands::AppState{commands::StoreState{data_dir}, commands::GazetteerState{gazetteer}});
    std::string args =
        fmt::format(R"({{"treeId":"{}"{}}})", tree, command == "get_place_resolution_summary" ? "" : R"(,"filter":{})");
    auto responder = std::make_shared<WaitingResponder>();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = bench::cpu_milliseconds();
    commands::dispatch_call(state, commands::Call{command, json::parse(args).value(), responder});
    auto [ok, text] = responder->wait();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpu = bench::cpu_milliseconds() - cpu_start;
    const long peak = bench::peak_resident_kib();
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", command.c_str(), text.c_str());
        return 1;
    }
    std::printf("%.1f %.1f %ld %zu %s\n", ms, cpu, peak, text.size(), describe_answer(command, text).c_str());
    return 0;
}

struct Figures {
    double ms = 1e300;
    double cpu_ms = 1e300;
    long peak_kib = 0;
    std::size_t bytes = 0;
    std::string what;
};

std::optional<Figures> run_child(const fs::path& data_dir, const fs::path& gazetteer, const std::string& tree,
                                 const std::string& command) {
    const auto output = bench::output_of(
        {bench::own_program().string(), "--call", data_dir.string(), gazetteer.string(), tree, command});
    if (!output) return std::nullopt;
    const std::string& line = *output;
    Figures figures;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%lf %lf %ld %zu %n", &figures.ms, &figures.cpu_ms, &figures.peak_kib, &figures.bytes,
                    &consumed) < 4)
        return std::nullopt;
    figures.what = line.substr(static_cast<std::size_t>(consumed));
    return figures;
}

// Gives every fifth fact with a place a decision: approved with its text's first offline
// candidate (or a point placed by hand when it has none), skipped, or marked unresolved, in turn.
Result<std::size_t> decide_a_fifth(const fs::path& data_dir, const fs::path& gazetteer, const std::string& tree) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree));
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    auto facts = BV_TRY(conn.prepare("SELECT id,place FROM facts WHERE trim(place)<>'' ORDER BY id"));
    auto insert = BV_TRY(conn.prepare(
        "INSERT INTO place_resolutions(fact_id,status,gazetteer_id,label,country_code,latitude,longitude,source,"
        "confidence,rationale,created_at) VALUES(?1,?2,?3,?4,?5,?6,?7,'offline','high','','2026-01-01T00:00:00Z')"));
    PlaceMatcher matcher(gazetteer);
    std::size_t row = 0, decided = 0;
    while (BV_TRY(facts.step())) {
        if (row++ % 5 != 0) continue;
        auto id = BV_TRY(facts.get<std::string>(0));
        auto place = BV_TRY(facts.get<std::string>(1));
        auto candidates = BV_TRY(matcher.candidates(place));
        switch (decided++ % 3) {
            case 0:
                if (candidates->empty()) BV_TRY(insert.run_with(id, "approved", std::nullopt, place, "", 1.0, 2.0));
                else {
                    const auto& c = candidates->front();
                    BV_TRY(insert.run_with(id, "approved", c.id, c.address.label, c.address.country_code, c.latitude,
                                           c.longitude));
                }
                break;
            case 1: BV_TRY(insert.run_with(id, "skipped", std::nullopt, "", "", std::nullopt, std::nullopt)); break;
            default:
                BV_TRY(insert.run_with(id, "permanently_unresolved", std::nullopt, "", "", std::nullopt, std::nullopt));
        }
    }
    BV_TRY_STATUS(tx.commit());
    return decided;
}

int run_benchmark(std::size_t people, const fs::path& gazetteer, std::optional<fs::path> kept_dir) {
    const fs::path folder = kept_dir.value_or(fs::temp_directory_path() / fmt::format("bench-places-{}", getpid()));
    const fs::path data_dir = folder / "data";
    const fs::path gedcom = folder / fmt::format("people-{}.ged", people);
    fs::create_directories(folder);
    if (!fs::is_regular_file(gazetteer)) {
        std::fprintf(stderr, "no gazetteer at %s (scripts/build.sh makes it)\n", gazetteer.c_str());
        return 1;
    }
    if (!bench::generate_gedcom(std::to_string(people), gedcom, "11")) {
        std::fprintf(stderr, "gedcom_generator failed\n");
        return 1;
    }
    if (!db::init_store(data_dir)) return 1;
    const auto tree =
        import_gedcom_into_new_tree(data_dir, gedcom.string(), "Places benchmark", [](const ImportProgress&) {});
    if (!tree) {
        std::fprintf(stderr, "import failed: %s\n", tree.error().message.c_str());
        return 1;
    }
    std::size_t facts = 0, texts = 0;
    {
        auto conn = db::open_tree_db(data_dir, *tree);
        facts = static_cast<std::size_t>(
            conn->query_value<int64_t>("SELECT count(*) FROM facts WHERE trim(place)<>''").value());
        texts = static_cast<std::size_t>(
            conn->query_value<int64_t>("SELECT count(DISTINCT place) FROM facts WHERE trim(place)<>''").value());
    }
    std::printf("tree of %zu people: %zu facts with a place, %zu distinct place texts; gazetteer %s (%.0f MB)\n",
                people, facts, texts, gazetteer.c_str(), static_cast<double>(fs::file_size(gazetteer)) / 1e6);
    std::printf("%-10s %-30s %9s %9s %9s %10s  %s\n", "decisions", "command", "best ms", "cpu ms", "peak MiB",
                "answer MB", "answer");

    const std::vector<std::string> commands = {"list_place_review_items", "get_place_resolution_summary",
                                               "get_place_map"};
    int status = 0;
    for (const char* stage : {"none", "a fifth"}) {
        if (std::string_view(stage) == "a fifth") {
            auto decided = decide_a_fifth(data_dir, gazetteer, *tree);
            if (!decided) {
                std::fprintf(stderr, "deciding failed: %s\n", decided.error().message.c_str());
                return 1;
            }
        }
        for (const auto& command : commands) {
            Figures best;
            bool ok = true;
            for (int run = 0; run < timed_runs && ok; ++run) {
                auto figures = run_child(data_dir, gazetteer, *tree, command);
                if (!figures) {
                    ok = false;
                    break;
                }
                best.ms = std::min(best.ms, figures->ms);
                best.cpu_ms = std::min(best.cpu_ms, figures->cpu_ms);
                best.peak_kib = std::max(best.peak_kib, figures->peak_kib);
                best.bytes = figures->bytes;
                best.what = figures->what;
            }
            if (!ok) {
                std::fprintf(stderr, "%s failed\n", command.c_str());
                status = 1;
                continue;
            }
            std::printf("%-10s %-30s %9.0f %9.0f %9.1f %10.1f  %s\n", stage, command.c_str(), best.ms, best.cpu_ms,
                        static_cast<double>(best.peak_kib) / 1024.0, static_cast<double>(best.bytes) / 1e6,
                        best.what.c_str());
            std::fflush(stdout);
        }
    }
    if (!kept_dir) fs::remove_all(folder);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string_view(argv[1]) == "--call") return call_once(argv[2], argv[3], argv[4], argv[5]);
    std::size_t people = 100'000;
    fs::path gazetteer = fs::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";
    std::optional<fs::path> kept_dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i];
        if (option == "--people") people = std::stoul(argv[i + 1]);
        else if (option == "--gazetteer") gazetteer = argv[i + 1];
        else if (option == "--data-dir") kept_dir = argv[i + 1];
        else argc = -1;
    }
    if (argc < 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: bench_places [--people N] [--gazetteer FILE] [--data-dir DIR]\n");
        return 2;
    }
    return run_benchmark(people, gazetteer, kept_dir);
}
