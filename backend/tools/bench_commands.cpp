// Benchmark of whole commands as the window runs them: each call goes through the real setup step
// and the command dispatcher, and is timed from the call to its answer text (written JSON
// included), the way the page waits for it. Prints the best and the median of several runs.
//
//     bench_commands [--people N] [--runs K] [--dir FOLDER] [--only FIGURE]
//
// The tree is made by gedcom_generator (next to this program) with seed 11 and imported with
// import_gedcom; the preview is timed on a second generated file of about 8.5 MB. The place
// review queue is timed with the real gazetteer that setup finds. With --only,
// one figure is timed (for a profiler); the others are skipped, and a tree imported by an earlier
// run into the same --dir is used again instead of importing one.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/setup.h"
#include "bench_support.h"
#include "commands/dispatch.h"
#include "core/json.h"
#include "single_answer.h"

using namespace brevanty;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// People of the preview's file: about 8.5 MB of GEDCOM from the generator.
constexpr std::size_t preview_people = 21'500;

struct Options {
    std::size_t people = 100'000;
    int runs = 5;
    fs::path dir;
    std::string only;

    bool wants(std::string_view figure) const { return only.empty() || only == figure; }
};

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        if (arg == "--people") options.people = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--runs") options.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--dir") options.dir = argv[++i];
        else if (arg == "--only") options.only = argv[++i];
        else return std::nullopt;
    }
    return options;
}

// Holds the one answer of a call; progress messages are only counted.
class Answer : public tools::SingleAnswer {
public:
    void send_channel(uint64_t, std::string) override {}
};

struct Timed {
    double ms = 0;
    double cpu_ms = 0;
    std::string text;
};

// The machine's load over the last minute, as /proc/loadavg gives it.
std::string machine_load() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) return "unknown";
    char text[64] = {};
    std::size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    std::string_view load(text, read);
    return std::string(load.substr(0, load.find(' ')));
}

// One call through the dispatcher, timed to its answer; a failed call ends the benchmark.
Timed call(const std::shared_ptr<const commands::AppState>& state, const std::string& command,
           const std::string& args_json) {
    auto args = json::parse(args_json);
    if (!args) {
        std::fprintf(stderr, "bad arguments for %s\n", command.c_str());
        std::exit(1);
    }
    auto answer = std::make_shared<Answer>();
    Timed timed;
    double cpu_start = bench::cpu_milliseconds();
    auto start = Clock::now();
    commands::dispatch_call(state, commands::Call{command, std::move(*args), answer});
    bool ok = answer->wait(timed.text);
    timed.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    timed.cpu_ms = bench::cpu_milliseconds() - cpu_start;
    if (!ok) {
        std::fprintf(stderr, "%s failed: %s\n", command.c_str(), timed.text.c_str());
        std::exit(1);
    }
    return timed;
}

struct Figure {
    std::vector<double> ms;
    std::vector<double> cpu_ms;
    std::size_t bytes = 0;
};

double median_of(std::vector<double>& values) {
    std::ranges::sort(values);
    double median = values[values.size() / 2];
    if (values.size() % 2 == 0) median = (median + values[values.size() / 2 - 1]) / 2;
    return median;
}

// The wall time is what the page waits; the processor time (all threads of the process) shows
// the work itself when the machine is busy with other programs.
void print_figure(std::string_view name, Figure figure) {
    double median = median_of(figure.ms);
    double cpu_median = median_of(figure.cpu_ms);
    std::printf("%-26s best %8.1f ms  median %8.1f ms  (processor %8.1f / %8.1f ms; %zu runs, answer %.1f MB)\n",
                std::string(name).c_str(), figure.ms.front(), median, figure.cpu_ms.front(), cpu_median,
                figure.ms.size(), static_cast<double>(figure.bytes) / 1e6);
    std::fflush(stdout);
}

template <typename Run>
Figure repeat(int runs, Run run) {
    Figure figure;
    for (int i = 0; i < runs; ++i) {
        Timed timed = run();
        figure.ms.push_back(timed.ms);
        figure.cpu_ms.push_back(timed.cpu_ms);
        figure.bytes = timed.text.size();
    }
    return figure;
}

fs::path generate(std::size_t people, const fs::path& file) {
    if (!fs::exists(file)) {
        if (!bench::generate_gedcom(std::to_string(people), file, "11")) {
            std::fprintf(stderr, "gedcom_generator failed\n");
            std::exit(1);
        }
    }
    return file;
}

std::string json_text(const std::string& text) {
    json::Writer w;
    w.string(text);
    return std::move(w).take();
}

// The first element of a JSON array, as its own text (none for an empty array): enough for one
// finding's key and fingerprint without reading a list of hundreds of megabytes into values.
std::string first_element(std::string_view array) {
    std::size_t depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 1; i < array.size(); ++i) {
        const char c = array[i];
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return {};
            if (--depth == 0) return std::string(array.substr(1, i));
        }
    }
    return {};
}

// The id of a tree an earlier run imported into the data folder, or none.
std::string earlier_tree(const std::shared_ptr<const commands::AppState>& state) {
    auto trees = json::parse(call(state, "list_trees", "{}").text);
    if (!trees || !trees->is_array()) return {};
    for (const json::Value& summary : trees->array) {
        const json::Value* name = summary.find("name");
        if (name != nullptr && name->is_string() && name->string == "Bench") return summary.find("id")->string;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_options(argc, argv);
    if (!options) {
        std::fputs("usage: bench_commands [--people N] [--runs K] [--dir FOLDER] [--only FIGURE]\n", stderr);
        return 2;
    }
    fs::path dir =
        options->dir.empty() ? fs::temp_directory_path() / fmt::format("bench_commands_{}", getpid()) : options->dir;
    fs::create_directories(dir / "data");
    fs::path tree_file = generate(options->people, dir / fmt::format("tree_{}.ged", options->people));
    fs::path preview_file = generate(preview_people, dir / "preview.ged");

    app::SetupOptions setup;
    setup.data_dir = dir / "data";
    auto made = app::setup_hook(setup);
    if (!made) {
        std::fprintf(stderr, "setup failed: %s\n", made.error().message.c_str());
        return 1;
    }
    auto state = std::make_shared<const commands::AppState>(std::move(*made));
    const std::string start_load = machine_load();

    std::printf("%zu people, %d runs each; tree file %.1f MB, preview file %.1f MB\n", options->people, options->runs,
                static_cast<double>(fs::file_size(tree_file)) / 1e6,
                static_cast<double>(fs::file_size(preview_file)) / 1e6);

    if (options->wants("preview_gedcom"))
        print_figure("preview_gedcom", repeat(options->runs, [&] {
                         return call(state, "preview_gedcom",
                                     fmt::format(R"({{"path":{}}})", json_text(preview_file.string())));
                     }));

    // Each import makes a new tree; the first one is measured by the other commands.
    std::string import_args =
        fmt::format(R"({{"path":{},"name":"Bench","onProgress":"__CHANNEL__:1"}})", json_text(tree_file.string()));
    std::string tree_id;
    if (options->wants("import_gedcom")) {
        print_figure("import_gedcom", repeat(std::min(options->runs, 3), [&] {
                         Timed timed = call(state, "import_gedcom", import_args);
                         if (tree_id.empty()) tree_id = json::parse(timed.text)->string;
                         return timed;
                     }));
    } else {
        tree_id = earlier_tree(state);
        if (tree_id.empty()) tree_id = json::parse(call(state, "import_gedcom", import_args).text)->string;
    }
    std::string tree = fmt::format(R"("treeId":{})", json_text(tree_id));

    if (options->wants("load_tree_core"))
        print_figure("load_tree_core",
                     repeat(options->runs, [&] { return call(state, "load_tree_core", fmt::format("{{{}}}", tree)); }));
    if (options->wants("list_people")) {
        print_figure("list_people", repeat(options->runs, [&] {
                         return call(state, "list_people", fmt::format(R"({{{},"search":null}})", tree));
                     }));
        print_figure("list_people search \"smi\"", repeat(options->runs, [&] {
                         return call(state, "list_people", fmt::format(R"({{{},"search":"smi"}})", tree));
                     }));
    }

    std::string first_issue;
    if (options->wants("list_issues") || options->wants("dismiss_issue")) {
        auto list = repeat(options->runs, [&] {
            Timed timed = call(state, "list_issues", fmt::format("{{{}}}", tree));
            first_issue = first_element(timed.text);
            return timed;
        });
        if (options->wants("list_issues")) print_figure("list_issues", std::move(list));
    }
    auto issue = json::parse(first_issue);
    if (options->wants("dismiss_issue") && issue && issue->is_object()) {
        // Dismissing the same finding again only rewrites its row, so every run does the same work.
        const json::Value& first = *issue;
        const json::Value* key = first.find("key");
        const json::Value* fingerprint = first.find("fingerprint");
        if (key != nullptr && fingerprint != nullptr && key->is_string() && fingerprint->is_string())
            print_figure("dismiss_issue", repeat(options->runs, [&] {
                             return call(state, "dismiss_issue",
                                         fmt::format(R"({{{},"key":{},"fingerprint":{}}})", tree,
                                                     json_text(key->string), json_text(fingerprint->string)));
                         }));
    }
    if (options->wants("list_place_review_items"))
        print_figure("list_place_review_items", repeat(options->runs, [&] {
                         return call(state, "list_place_review_items", fmt::format(R"({{{},"filter":{{}}}})", tree));
                     }));
    std::printf("peak memory %.1f MB; machine load %s at the start, %s at the end\n",
                static_cast<double>(bench::peak_resident_kib()) / 1024, start_load.c_str(), machine_load().c_str());
    if (options->dir.empty()) fs::remove_all(dir);
    return 0;
}
