// Benchmark of the tree reads: builds a tree of N people (facts, name variants, families across
// generations) through the save and link code paths, then times the tree core load, a search by
// a common surname prefix and the person detail, and prints the peak memory.
//
//     bench_tree [--people N] [--dir FOLDER] [--keep]
//
// The data is generated from a fixed seed, so every run builds the same tree. With --dir the
// data folder is kept; a folder that already holds a tree is measured again without building.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "bench_support.h"
#include "core/text.h"
#include "db/home_person.h"
#include "db/people.h"
#include "db/relationships.h"
#include "db/store.h"
#include "db/tree_db.h"

using namespace brevanty;

namespace {

// Surnames are drawn only for founders; everyone else inherits a father's surname. Three of these
// names contain the search text "smi".
constexpr std::array<std::string_view, 40> surnames{
    "Smith",    "Smithson", "Goldsmith", "Jones",   "Taylor", "Brown", "Williams", "Wilson", "Johnson",  "Davies",
    "Robinson", "Wright",   "Thompson",  "Evans",   "Walker", "White", "Roberts",  "Green",  "Hall",     "Wood",
    "Jackson",  "Clarke",   "Hughes",    "Edwards", "Turner", "Hill",  "Moore",    "Cooper", "Ward",     "Morris",
    "King",     "Watson",   "Baker",     "Harris",  "Lewis",  "Young", "Martin",   "Allen",  "Mitchell", "Carter"};

constexpr std::array<std::string_view, 24> given_names{"John",    "William",   "Thomas", "James",  "George", "Henry",
                                                       "Charles", "Joseph",    "Robert", "Edward", "Samuel", "Richard",
                                                       "Mary",    "Elizabeth", "Sarah",  "Ann",    "Jane",   "Margaret",
                                                       "Emma",    "Alice",     "Ellen",  "Hannah", "Martha", "Eliza"};

// Each fact gets one of these places at random.
constexpr std::array<std::string_view, 16> places{"London, England",
                                                  "York, Yorkshire, England",
                                                  "Leeds, Yorkshire, England",
                                                  "Bristol, England",
                                                  "Manchester, Lancashire, England",
                                                  "Liverpool, Lancashire, England",
                                                  "Norwich, Norfolk, England",
                                                  "Bath, Somerset, England",
                                                  "Cardiff, Wales",
                                                  "Edinburgh, Scotland",
                                                  "Glasgow, Scotland",
                                                  "Dublin, Ireland",
                                                  "Boston, Massachusetts, USA",
                                                  "New York, USA",
                                                  "Toronto, Ontario, Canada",
                                                  "Sydney, New South Wales, Australia"};

constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The text for the timed search.
constexpr std::string_view search_text = "smi";
// Both the people and the links are written in batches of this size, each batch in one immediate
// transaction.
constexpr std::size_t people_per_transaction = 2000;

struct Options {
    // Used only when a tree is built; a folder that already holds a tree is measured as it is.
    std::size_t people = 100'000;
    std::filesystem::path dir;
    bool keep = false;
};

// Exits with status 2 for any argument it does not know.
[[noreturn]] void usage() {
    std::fputs("usage: bench_tree [--people N] [--dir FOLDER] [--keep]\n", stderr);
    std::exit(2);
}

// A flag missing its value falls through to usage(). A value that is not a number parses as 0,
// which the count check then rejects.
Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--people" && i + 1 < argc) options.people = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--dir" && i + 1 < argc) options.dir = argv[++i];
        else if (arg == "--keep") options.keep = true;
        else usage();
    }
    // build_tree needs at least one founding couple, and its father pick reaches down to i - 2
    // only once i is at least 2.
    if (options.people < 2) usage();
    return options;
}

// Ends the program with status 1 on any failure, so every timing below is of a call that
// succeeded.
template <typename T>
T must(Result<T> result, std::string_view what) {
    if (!result) {
        fmt::print(stderr, "{} failed: {}\n", what, result.error().message);
        std::exit(1);
    }
    return std::move(*result);
}

void must(Status status, std::string_view what) {
    if (!status) {
        fmt::print(stderr, "{} failed: {}\n", what, status.error().message);
        std::exit(1);
    }
}

// One run's wall-clock time, the processor time of this process in user and system mode, and
// its page faults (first touches of new memory). On a busy virtual machine a page fault can cost
// several microseconds, so the split shows how much of a figure is the machine's.
struct Timing {
    double wall_ms = 0;
    // Equals wall_ms for a single run; only median_run sets it to the fastest of its runs.
    double best_wall_ms = 0;
    double user_ms = 0;
    double system_ms = 0;
    // Minor and major page faults added together.
    double faults = 0;
};

// Leaves both wall figures at zero; it is only a snapshot of processor time and faults to subtract
// from a later one.
Timing usage_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {0, 0, ms(usage.ru_utime), ms(usage.ru_stime), static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

// Processor time and faults are the difference between snapshots taken around the run.
template <typename F>
Timing time_run(F&& run) {
    Timing before = usage_now();
    auto start = std::chrono::steady_clock::now();
    run();
    Timing after = usage_now();
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {wall, wall, after.user_ms - before.user_ms, after.system_ms - before.system_ms,
            after.faults - before.faults};
}

// The medians of several runs, each figure on its own, so one disturbed run does not decide it,
// and the best wall-clock time, the run least disturbed by the rest of the machine.
template <typename F>
Timing median_run(int runs, F&& run) {
    std::vector<Timing> timings;
    for (int i = 0; i < runs; ++i) timings.push_back(time_run(run));
    auto median = [&](double Timing::*figure) {
        std::vector<double> values;
        for (const auto& t : timings) values.push_back(t.*figure);
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    double best = std::ranges::min(timings, {}, &Timing::wall_ms).wall_ms;
    return {median(&Timing::wall_ms), best, median(&Timing::user_ms), median(&Timing::system_ms),
            median(&Timing::faults)};
}

// "123.4 ms, best 110.2 (user 80.1, system 40.2, 9000 page faults)", each figure divided by `per`.
std::string describe(const Timing& t, double per = 1) {
    return fmt::format("{:.3f} ms, best {:.3f} (user {:.3f}, system {:.3f}, {:.0f} page faults)", t.wall_ms / per,
                       t.best_wall_ms / per, t.user_ms / per, t.system_ms / per, t.faults / per);
}

// Generates people in generations: each person after the first generation is the child of an
// earlier couple, whose surname it takes.
class TreeGenerator {
public:
    // The fixed seed and the fixed order of pick() calls make every run build the same tree.
    // Adding or moving a pick anywhere changes every person after it.
    TreeGenerator() : random_(20240601) {}

    // Days are capped at 28 so the day is valid in every month.
    std::string date(int year) { return fmt::format("{} {} {}", pick(1, 28), months[pick(0, 11)], year); }

    // People born after 1930 are living and get no death fact. Every seventh index gets a note.
    // The "Surname, Given" variant comes in two of three cases, the initial variant in one of
    // four, a residence in half and an occupation in a third.
    PersonInput person(std::size_t index, std::string_view surname, int birth_year) {
        PersonInput input;
        std::string_view given = given_names[pick(0, given_names.size() - 1)];
        input.name = fmt::format("{} {}", given, surname);
        input.living_status = birth_year > 1930 ? "living" : "deceased";
        input.sex = pick(0, 1) == 0 ? "M" : "F";
        input.notes = index % 7 == 0 ? "Mentioned in the parish register." : "";
        if (pick(0, 2) > 0) input.variants.push_back(fmt::format("{}, {}", surname, given));
        if (pick(0, 3) == 0) input.variants.push_back(fmt::format("{}. {}", given.substr(0, 1), surname));
        input.facts.push_back(fact("birth", date(birth_year)));
        if (birth_year <= 1930) input.facts.push_back(fact("death", date(birth_year + static_cast<int>(pick(1, 90)))));
        if (pick(0, 1) == 0)
            input.facts.push_back(fact("residence", std::to_string(birth_year + static_cast<int>(pick(15, 40)))));
        if (pick(0, 2) == 0) input.facts.push_back(fact("occupation", ""));
        return input;
    }

    // Both bounds are inclusive, as with std::uniform_int_distribution.
    std::size_t pick(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random_);
    }

    std::string_view surname() { return surnames[pick(0, surnames.size() - 1)]; }

private:
    // Only an occupation gets a detail; the other kinds leave it empty.
    FactInput fact(std::string_view kind, std::string date_text) {
        FactInput input;
        input.kind = std::string(kind);
        input.date_text = std::move(date_text);
        input.place = std::string(places[pick(0, places.size() - 1)]);
        input.detail = kind == "occupation" ? "Labourer" : "";
        return input;
    }

    std::mt19937_64 random_;
};

// ids[i] is the id of the i-th person generated, so link indexes can be turned into ids.
struct Built {
    std::vector<std::string> ids;
    std::size_t links = 0;
};

// Writes the people and their links through the save and add paths, many per transaction.
Built build_tree(const std::filesystem::path& data_dir, const std::string& tree_id, std::size_t count) {
    TreeGenerator generator;
    Built built;
    built.ids.reserve(count);
    std::vector<std::string> surname_of;
    std::vector<int> birth_year;
    struct Link {
        std::size_t from;
        std::size_t to;
        std::string_view kind;
    };
    std::vector<Link> links;

    // The first tenth are founders; everyone after is a child of an earlier couple (i, i+1),
    // married when the first child is written.
    std::size_t founders = std::max<std::size_t>(2, count / 10);
    // Indexed by the father; the spouse link is written only with a couple's first child.
    std::vector<bool> married(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < founders) {
            surname_of.emplace_back(generator.surname());
            birth_year.push_back(1700 + static_cast<int>(generator.pick(0, 40)));
            continue;
        }
        // Clearing the lowest bit makes couples the pairs (even, even + 1). Because the pick is at
        // most i - 2, both parents come before i. For example, at i = 5000 the range is 1000 to
        // 4998; a pick of 2345 gives father 2344 and mother 2345.
        std::size_t father = generator.pick(i > 4000 ? i - 4000 : 0, i - 2) & ~std::size_t{1};
        std::size_t mother = father + 1;
        surname_of.push_back(surname_of[father]);
        // A child is born 18 to 40 years after the later-born of its parents.
        birth_year.push_back(std::max(birth_year[father], birth_year[mother]) +
                             static_cast<int>(generator.pick(18, 40)));
        if (!married[father]) {
            links.push_back({father, mother, db::relationship_kind::spouse});
            married[father] = true;
        }
        links.push_back({father, i, db::relationship_kind::biological_parent});
        links.push_back({mother, i, db::relationship_kind::biological_parent});
    }

    auto conn = must(db::open_tree_db(data_dir, tree_id), "open");
    // People are written before links because every link names two ids that must already exist.
    for (std::size_t start = 0; start < count; start += people_per_transaction) {
        auto tx = must(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate), "begin");
        for (std::size_t i = start; i < std::min(count, start + people_per_transaction); ++i) {
            PersonInput input = generator.person(i, surname_of[i], birth_year[i]);
            // The stored name is trimmed; write_person answers the new id, kept in generation
            // order.
            built.ids.push_back(must(db::detail::write_person(conn, input, trim(input.name)), "save person"));
        }
        must(tx.commit(), "commit");
    }
    // Links go in the order they were generated, a spouse link only ever ahead of that couple's
    // parent links.
    for (std::size_t start = 0; start < links.size(); start += people_per_transaction) {
        auto tx = must(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate), "begin");
        for (std::size_t i = start; i < std::min(links.size(), start + people_per_transaction); ++i)
            must(db::detail::write_new_relationship(conn, built.ids[links[i].from], built.ids[links[i].to],
                                                    links[i].kind, std::nullopt),
                 "add link");
        must(tx.commit(), "commit");
    }
    built.links = links.size();
    // The middle person is stored as the home person.
    must(db::store_home_person(data_dir, tree_id, built.ids[count / 2]), "home person");
    return built;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse_options(argc, argv);
    bool temporary = options.dir.empty();
    // mkdtemp replaces the X's in place, so the string itself becomes the folder's name.
    if (temporary) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-tree-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        options.dir = pattern;
    }
    auto data_dir = must(db::init_store(options.dir), "init store");
    auto trees = must(db::list_catalog_trees(data_dir), "list trees");
    Built built;
    TreeSummary tree;
    // A fresh store is built and timed. Otherwise the first tree in the catalog is measured and
    // --people plays no part.
    if (trees.empty()) {
        tree = must(db::create_tree_database(data_dir, "Benchmark", db::TreeState::Ready), "create tree");
        Timing build = time_run([&] { built = build_tree(data_dir, tree.id, options.people); });
        // For example, 100,000 people in 20,000 ms prints 5000 people/s.
        fmt::print("built {} people and {} relationships in {:.0f} ms ({:.0f} people/s)\n", options.people, built.links,
                   build.wall_ms, static_cast<double>(options.people) / (build.wall_ms / 1000.0));
    } else {
        tree = trees.front();
        // The ids of the existing tree are gathered so the detail reads below can pick people from
        // it.
        for (const auto& person : must(db::read_tree_core(data_dir, tree.id), "tree core").people)
            built.ids.push_back(person.id);
        fmt::print("measuring the {} people of the tree already in {}\n", built.ids.size(), options.dir.string());
    }
    fmt::print("(median and best wall clock of several runs, median processor time of this process and page faults)\n");

    std::size_t core_people = 0;
    Timing core_time =
        median_run(5, [&] { core_people = must(db::read_tree_core(data_dir, tree.id), "tree core").people.size(); });
    fmt::print("load_tree_core: {} for {} people\n", describe(core_time), core_people);
    // A separate load, so that only the writing of the JSON is timed. It is cleared afterwards so
    // the searches run without it held.
    auto core = must(db::read_tree_core(data_dir, tree.id), "tree core");
    std::size_t json_bytes = 0;
    Timing json_time = median_run(5, [&] { json_bytes = db::write_tree_core_json(core).size(); });
    fmt::print("  its JSON text: {}, {} bytes\n", describe(json_time), json_bytes);
    core = {};

    std::size_t found = 0;
    Timing search_time =
        median_run(5, [&] { found = must(db::search_people(data_dir, tree.id, search_text), "search").size(); });
    fmt::print("search_people \"{}\": {}, {} people found\n", search_text, describe(search_time), found);
    // No text means every person; three runs, not five.
    Timing all_time =
        median_run(3, [&] { found = must(db::search_people(data_dir, tree.id, std::nullopt), "search").size(); });
    fmt::print("search_people without text: {}, {} people\n", describe(all_time), found);

    constexpr int detail_reads = 1000;
    constexpr int open_reads = 100;
    // The detail reads share one connection. read_person_in_tree opens the tree for each read, and
    // the gap between the two figures is that cost.
    auto conn = must(db::open_tree_db(data_dir, tree.id), "open");
    // A fixed seed, so each run reads the same people; both loops draw from this one engine in
    // turn.
    std::mt19937_64 random(7);
    Timing detail_time = time_run([&] {
        for (int i = 0; i < detail_reads; ++i)
            must(db::read_person_detail(conn, built.ids[random() % built.ids.size()]), "person detail");
    });
    Timing in_tree_time = time_run([&] {
        for (int i = 0; i < open_reads; ++i)
            must(db::read_person_in_tree(data_dir, tree.id, built.ids[random() % built.ids.size()]), "person");
    });
    // Totals divided by the number of reads give per-person figures.
    fmt::print("read_person_detail: {} per person\n", describe(detail_time, detail_reads));
    fmt::print("  with opening the tree (read_person_in_tree): {} per person\n", describe(in_tree_time, open_reads));
    // Measured at the end, so this is the highest point reached by building, loading, searching or
    // reading.
    fmt::print("peak memory: {:.1f} MiB\n", static_cast<double>(bench::peak_resident_kib()) / 1024.0);

    // Only a folder made here without --keep is removed; a folder given with --dir is always kept.
    if (temporary && !options.keep) std::filesystem::remove_all(options.dir);
    else fmt::print("data folder kept in {}\n", options.dir.string());
    return 0;
}
