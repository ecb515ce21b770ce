// Benchmark of the review's issue detection on generated trees.
//
//     bench_issues                 generates the trees, stores each as a tree database and
//                                  runs detect_issues on it in a child process of its own
//     bench_issues --data-dir D    the same in data folder D, which is kept (for profiling)
//     bench_issues --detect D T    the child: detect_issues for tree T of data folder D
//
// Then, on the same trees, list_issues and the synchronous review commands (dismiss_issue on a
// finding of each kind, mark_issue_reviewed, approve_issue, the separate-branch decisions) through
// the dispatcher, as the window calls them, timed to their answer: the time the window waits.
//
// The trees are deterministic (fixed seed) and shaped like real ones: families over several
// generations with dates in the usual phrase forms, places, cited sources, name variants and a
// sprinkling of the faults the review looks for. One variant of each size gives a single
// surname to about 2,000 people, so common full names ("John Smith") form groups of hundreds.
// Each child's figures are its own: wall time of detect_issues and the peak resident memory of
// the process, which is what detect_issues needed on top of a bare process.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench_support.h"
#include "commands/dispatch.h"
#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "issues/issues.h"
#include "single_answer.h"

using namespace brevanty;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Deterministic random numbers (splitmix64), independent of the standard library's distributions.

class Random {
public:
    // The seed is the whole starting state, so the same seed always yields the same sequence of
    // numbers.
    explicit Random(uint64_t seed) : state_(seed) {}
    // Each call advances the state by a fixed step and mixes it. Every tree value comes from this
    // one stream in call order, so adding or moving any call changes everything generated after
    // it.
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Reduces the next number modulo n, giving 0 to n-1; n must not be zero.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
    // Inclusive at both ends: between(18, 42) calls below(25) and answers 18 to 42; high must not
    // be below low.
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<uint32_t>(high - low + 1))); }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), so p = 0 is never true and p = 1
    // always is.
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
    // Index into a list whose first entries are the most common (weights 1/1, 1/2, 1/3, ...).
    std::size_t zipf(std::size_t n) {
        // Sum of the weights 1/1 + 1/2 + ... + 1/n, rebuilt on every call, so each pick costs
        // O(n).
        double total = 0;
        for (std::size_t i = 1; i <= n; ++i) total += 1.0 / static_cast<double>(i);
        // A uniform point in [0, total).
        double pick = static_cast<double>(next() >> 11) * 0x1.0p-53 * total;
        // Walks the weights until the point is used up. Example with n = 3, total 1.833 and pick
        // 1.2: minus 1 leaves 0.2, minus 0.5 leaves -0.3, so index 1 is returned.
        for (std::size_t i = 1; i <= n; ++i) {
            pick -= 1.0 / static_cast<double>(i);
            if (pick <= 0) return i - 1;
        }
        // Reached only when rounding leaves a tiny positive remainder after the last weight.
        return n - 1;
    }
    std::string uuid() {
        const uint64_t a = next(), b = next();
        // Laid out as a version-4 UUID: the literal 4 is the version digit, and 0x8000 with the
        // 0x3fff mask sets the variant bits of the fourth group.
        return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xfff,
                           0x8000 | ((b >> 48) & 0x3fff), b & 0xffffffffffffull);
    }

private:
    uint64_t state_;
};

// Order matters: zipf picks from the front most often, so the first names here are the most common
// given names.
const std::vector<std::string> male_names = {
    "John",   "William", "James",  "Thomas", "George", "Charles", "Henry",  "Joseph", "Robert", "Edward",
    "Samuel", "Richard", "David",  "Daniel", "Peter",  "Michael", "Walter", "Arthur", "Albert", "Frederick",
    "Hugh",   "Patrick", "Owen",   "Isaac",  "Jacob",  "Francis", "Alfred", "Ernest", "Harold", "Stephen",
    "Martin", "Andrew",  "Philip", "Edwin",  "Lewis",  "Matthew", "Simon",  "Ralph",  "Luke",   "Abraham"};
const std::vector<std::string> female_names = {
    "Mary",    "Elizabeth", "Sarah",     "Ann",     "Margaret", "Jane",  "Catherine", "Ellen",   "Hannah", "Alice",
    "Martha",  "Emma",      "Susan",     "Harriet", "Eliza",    "Agnes", "Frances",   "Bridget", "Rose",   "Louisa",
    "Julia",   "Isabella",  "Charlotte", "Edith",   "Florence", "Annie", "Clara",     "Lucy",    "Grace",  "Esther",
    "Rebecca", "Dorothy",   "Helen",     "Ada",     "Amelia",   "Nora",  "Maud",      "Ruth",    "Violet", "Ida"};
// The constructor joins every head, tail and ending, giving 32 × 16 × 8 = 4,096 surnames such as
// "Ashford" or "Ashleys".
const std::vector<std::string> surname_heads = {"Ash",  "Black", "Brad",  "Brook", "Car",  "Chal", "Dal",  "Dun",
                                                "El",   "Fair",  "Fen",   "Gar",   "Hal",  "Hart", "Kel",  "Lang",
                                                "Lind", "Mar",   "Mor",   "North", "Pen",  "Rad",  "Red",  "Ros",
                                                "Stan", "Stock", "Thorn", "Wal",   "West", "Whit", "Wood", "Yar"};
const std::vector<std::string> surname_tails = {"ford", "ley",   "ton",   "wood",  "by",    "field", "well", "ham",
                                                "more", "ridge", "worth", "combe", "stead", "brook", "dale", "er"};
const std::vector<std::string> surname_endings = {"", "s", "e", "son", "ey", "ing", "ell", "an"};
// Towns are picked with zipf, so the first ones recur most; the region is picked uniformly and on
// its own, so a town and its region need not belong together.
const std::vector<std::string> towns = {"Cork",    "Dublin",  "Galway",    "Leeds",   "York",   "Bristol", "Bath",
                                        "Boston",  "Salem",   "Quebec",    "Derby",   "Kendal", "Ennis",   "Tralee",
                                        "Wexford", "Sligo",   "Exeter",    "Dover",   "Perth",  "Oban",    "Hull",
                                        "Chester", "Preston", "Lancaster", "Halifax", "Truro",  "Wells",   "Ripon"};
const std::vector<std::string> regions = {"County Cork", "Yorkshire", "Somerset", "Massachusetts", "Ontario",
                                          "Lancashire",  "Devon",     "Kent",     "Argyll",        "Clare"};
// Month abbreviations for the "day MON year" date phrases.
const std::vector<std::string> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// ---------------------------------------------------------------------------------------------
// The generated tree

struct GenPerson {
    // A generated UUID, used as the person's row id and in relationships and facts.
    std::string id;
    // Index into male_names or female_names, depending on male.
    std::size_t given = 0;
    // Index into GenTree::surnames; share_one_surname may repoint it at the appended "Smith".
    std::size_t surname = 0;
    bool male = false;
    // When set, full_name gives "Unknown person" instead of the built name.
    bool nameless = false;
    // Drives the children's years, the death year and the residence date.
    int birth_year = 0;
    // Extra name forms, each stored as one row of the names table.
    std::vector<std::string> variants;
    std::vector<Fact> facts;
    std::string notes;
};

struct GenTree {
    // The 4,096 built surnames, plus "Smith" at the end once share_one_surname has run.
    std::vector<std::string> surnames;
    std::vector<GenPerson> people;
    std::vector<Relationship> relationships;
    // Ids of the 40 sources that facts may cite.
    std::vector<std::string> sources;
};

// Builds a tree of roughly target_ people: founder couples are taken in turn from a queue, each
// gets up to six children, and married children join the queue as new couples.
class Generator {
public:
    // The surnames come first, then the source ids. Those uuid calls consume random numbers, so
    // they shape every value run draws afterwards.
    Generator(uint64_t seed, std::size_t target) : random_(seed), target_(target) {
        for (const auto& head : surname_heads)
            for (const auto& tail : surname_tails)
                for (const auto& ending : surname_endings) tree_.surnames.push_back(head + tail + ending);
        for (int i = 0; i < 40; ++i) tree_.sources.push_back(random_.uuid());
    }

    // Hands the tree over by move, so one Generator yields one tree.
    GenTree run() {
        // Many unrelated families from the start, as a tree gathered over years of research has.
        std::vector<std::pair<std::size_t, std::size_t>> couples;
        // One founder couple per 60 wanted people: 10,000 gives 166 couples, which is 332 people.
        for (std::size_t i = 0; i < target_ / 60; ++i) couples.push_back(founder_couple());
        std::size_t next_couple = 0;
        // The couples vector is read as a queue through next_couple. The total can overshoot
        // target_ a little, because duplicates, spouses, founders and strays are added without
        // checking the size.
        while (tree_.people.size() < target_) {
            // When every couple has been used, a new founder couple keeps the loop going even if
            // nobody married.
            if (next_couple == couples.size()) couples.push_back(founder_couple());
            const auto [father, mother] = couples[next_couple++];
            const int children = random_.between(0, 6);
            for (int c = 0; c < children && tree_.people.size() < target_; ++c) {
                // A child's year counts from the mother's birth year, 18 to 42 years later.
                const int year = tree_.people[mother].birth_year + random_.between(18, 42);
                // Stops the rest of this couple's children too, not only this one.
                if (year > 2005) break;
                // Children take the father's surname, which is why marry answers the husband
                // first.
                const std::size_t child = add_person(random_.chance(0.5), tree_.people[father].surname, year);
                link(father, child, "biological_parent");
                link(mother, child, "biological_parent");
                // About 0.4% of children get a second record under the same parents.
                if (random_.chance(0.004)) add_duplicate_record(child, father, mother);
                // The child is also recorded as its father's parent, closing a loop of parentage.
                if (random_.chance(0.0005)) link(child, father, "biological_parent");  // a reversed link
                // Only children born before 1985 may found a new couple.
                if (year < 1985 && random_.chance(0.72)) couples.push_back(marry(child));
            }
            if (random_.chance(0.01))
                add_person(random_.chance(0.5), random_.below(tree_.surnames.size()),
                           random_.between(1700, 1950));  // nobody links to this one
        }
        return std::move(tree_);
    }

private:
    // Returns the new person's index. Indices stay valid while the vector grows, but references
    // into people do not.
    std::size_t add_person(bool male, std::size_t surname, int birth_year) {
        GenPerson p;
        p.id = random_.uuid();
        p.male = male;
        p.surname = surname;
        // The given name is drawn zipf-wise from the list for the person's sex.
        p.given = random_.zipf(male ? male_names.size() : female_names.size());
        p.birth_year = birth_year;
        add_facts(p);
        // About 5% get an initial-form variant, for example "J. Ashford".
        if (random_.chance(0.05))
            p.variants.push_back((male ? male_names : female_names)[p.given].substr(0, 1) + ". " +
                                 tree_.surnames[surname]);
        if (random_.chance(0.1)) p.notes = "Mentioned in the parish register.";
        tree_.people.push_back(std::move(p));
        return tree_.people.size() - 1;
    }

    // The wife's birth year is 5 years before to 3 years after the husband's; the two get
    // independent random surnames.
    std::pair<std::size_t, std::size_t> founder_couple() {
        const int year = random_.between(1650, 1850);
        const std::size_t husband = add_person(true, random_.below(tree_.surnames.size()), year);
        const std::size_t wife = add_person(false, random_.below(tree_.surnames.size()), year + random_.between(-5, 3));
        link(husband, wife, "spouse");
        return {husband, wife};
    }

    // A spouse from outside the family, sometimes recorded without a name.
    std::pair<std::size_t, std::size_t> marry(std::size_t person) {
        // The spouse is always of the other sex, born within six years of the person.
        const bool male = !tree_.people[person].male;
        const std::size_t spouse = add_person(male, random_.below(tree_.surnames.size()),
                                              tree_.people[person].birth_year + random_.between(-6, 6));
        if (random_.chance(0.015)) tree_.people[spouse].nameless = true;
        // A wife (the spouse is female here) may get a variant with her husband's surname.
        if (!male && random_.chance(0.3))
            tree_.people[spouse].variants.push_back(female_names[tree_.people[spouse].given] + " " +
                                                    tree_.surnames[tree_.people[person].surname]);
        link(person, spouse, "spouse");
        // Answers (husband, wife) whichever of the two came from the family.
        return tree_.people[person].male ? std::pair{person, spouse} : std::pair{spouse, person};
    }

    // The same child entered twice, as merged family records often leave it.
    void add_duplicate_record(std::size_t child, std::size_t father, std::size_t mother) {
        // `original` is read only while forming the add_person arguments; add_person's push_back
        // may reallocate people.
        const GenPerson& original = tree_.people[child];
        const std::size_t copy =
            add_person(original.male, original.surname, original.birth_year + random_.between(0, 1));
        // Reads through the index again rather than `original`, which may dangle after the
        // push_back. The copy keeps its own random facts and may be born a year later.
        tree_.people[copy].given = tree_.people[child].given;
        link(father, copy, "biological_parent");
        link(mother, copy, "biological_parent");
    }

    // For "biological_parent", from is the parent and to is the child; for "spouse", from is the
    // family member.
    void link(std::size_t from, std::size_t to, std::string kind) {
        Relationship r;
        r.id = random_.uuid();
        r.from_id = tree_.people[from].id;
        r.to_id = tree_.people[to].id;
        r.kind = std::move(kind);
        r.provenance = "gedcom";
        tree_.relationships.push_back(std::move(r));
    }

    std::string date_phrase(int year) {
        // Twenty equal cases: 10 give "day MON year", 4 a bare year, 3 "ABT", and one each give
        // "BEF", "BET ... AND ..." and a dashed numeric date.
        switch (random_.below(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            // Days stop at 28, so every month gives a real date.
            case 9: return fmt::format("{} {} {}", random_.between(1, 28), months[random_.below(12)], year);
            case 10:
            case 11:
            case 12:
            case 13: return fmt::format("{}", year);
            case 14:
            case 15:
            case 16: return fmt::format("ABT {}", year);
            // Written as "before the next year", so it still covers the true year.
            case 17: return fmt::format("BEF {}", year + 1);
            case 18: return fmt::format("BET {} AND {}", year - 1, year + 1);
            default: return fmt::format("{}-{:02}-{:02}", year, random_.between(1, 12), random_.between(1, 28));
        }
    }

    std::string place() {
        // About 15% of facts have no place.
        if (random_.chance(0.15)) return "";
        return fmt::format("{}, {}", towns[random_.zipf(towns.size())], regions[random_.below(regions.size())]);
    }

    // The detail field is left at its default; about 30% of facts cite a random source.
    void add_fact(GenPerson& p, std::string kind, std::string date, std::string where) {
        Fact f;
        f.id = random_.uuid();
        f.person_id = p.id;
        f.kind = std::move(kind);
        f.date_text = std::move(date);
        f.place = std::move(where);
        f.provenance = "gedcom";
        if (random_.chance(0.3)) f.source_id = tree_.sources[random_.below(tree_.sources.size())];
        p.facts.push_back(std::move(f));
    }

    void add_facts(GenPerson& p) {
        // About 8% have no birth fact, and about 1% have a second birth fact as well.
        if (random_.chance(0.92)) add_fact(p, "birth", date_phrase(p.birth_year), place());
        if (random_.chance(0.01)) add_fact(p, "birth", date_phrase(p.birth_year), place());  // a second record
        // Deaths are recorded only for people born before 1935. About 0.3% of these are dated
        // before the birth, which the review should flag.
        if (p.birth_year < 1935 && random_.chance(0.75)) {
            const int death = random_.chance(0.003) ? p.birth_year - random_.between(1, 30)  // a slip of the pen
                                                    : p.birth_year + random_.between(0, 95);
            add_fact(p, "death", date_phrase(death), place());
        }
        if (random_.chance(0.25))
            add_fact(p, "residence", date_phrase(p.birth_year + random_.between(20, 60)), place());
        // Occupation facts have no date and no place.
        if (random_.chance(0.1)) add_fact(p, "occupation", "", "");
    }

    // Declared before target_ and tree_, so it is built first; the constructor body draws from it.
    Random random_;
    std::size_t target_;
    GenTree tree_;
};

// Gives whole surname families one surname until about `count` people carry it.
std::size_t share_one_surname(GenTree& tree, std::size_t count) {
    std::vector<std::size_t> per_surname(tree.surnames.size());
    for (const auto& p : tree.people) ++per_surname[p.surname];
    std::vector<bool> merged(tree.surnames.size());
    std::size_t total = 0;
    for (std::size_t s = 0; s < per_surname.size() && total < count; ++s) {
        merged[s] = true;
        total += per_surname[s];
    }
    tree.surnames.push_back("Smith");
    for (auto& p : tree.people)
        if (merged[p.surname]) p.surname = tree.surnames.size() - 1;
    return total;
}

std::string full_name(const GenTree& tree, const GenPerson& p) {
    if (p.nameless) return "Unknown person";
    return (p.male ? male_names : female_names)[p.given] + " " + tree.surnames[p.surname];
}

// ---------------------------------------------------------------------------------------------
// Writing the tree through the tree database's own open step and connection

class Inserter {
public:
    Inserter(db::Connection& conn, std::string_view sql) : statement_(conn.prepare(sql).value()) {}

    template <typename... Args>
    Status insert(const Args&... args) {
        // A statement that has already run must be reset before it can be bound and run again.
        sqlite3_reset(statement_.handle());
        BV_TRY_STATUS(statement_.bind_all(args...));
        BV_TRY(statement_.run());
        return {};
    }

private:
    db::Statement statement_;
};

// Creates a tree database marked Ready and writes every record within one immediate transaction,
// so the tree is stored whole at the commit. It answers the new tree's id.
Result<std::string> store_tree(const fs::path& data_dir, const GenTree& tree, std::string_view name) {
    const auto summary = BV_TRY(db::create_tree_database(data_dir, name, db::TreeState::Ready));
    auto conn = BV_TRY(db::open_tree_db(data_dir, summary.id));
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    {
        Inserter sources(conn, "INSERT INTO sources(id,title) VALUES(?1,?2)");
        // Every person is stored with living_status 'unknown'.
        Inserter people(conn, "INSERT INTO people(id,name,notes,living_status,sex) VALUES(?1,?2,?3,'unknown',?4)");
        Inserter names(conn, "INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)");
        Inserter facts(conn,
                       "INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) "
                       "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)");
        Inserter links(conn, "INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES(?1,?2,?3,?4,?5)");
        for (std::size_t i = 0; i < tree.sources.size(); ++i)
            BV_TRY_STATUS(sources.insert(tree.sources[i], fmt::format("Parish register {}", i + 1)));
        // Variant rows get ids "name-1", "name-2", ... counted across the whole tree, so they
        // never collide.
        int name_number = 0;
        for (const auto& p : tree.people) {
            BV_TRY_STATUS(people.insert(p.id, full_name(tree, p), p.notes, std::string(p.male ? "M" : "F")));
            for (const auto& variant : p.variants)
                BV_TRY_STATUS(names.insert(fmt::format("name-{}", ++name_number), p.id, variant));
            for (const auto& f : p.facts)
                BV_TRY_STATUS(
                    facts.insert(f.id, f.person_id, f.kind, f.date_text, f.place, f.detail, f.provenance, f.source_id));
        }
        // Relationships are written only after every person is in.
        for (const auto& r : tree.relationships)
            BV_TRY_STATUS(links.insert(r.id, r.from_id, r.to_id, r.kind, r.provenance));
    }
    BV_TRY_STATUS(tx.commit());
    return summary.id;
}

// ---------------------------------------------------------------------------------------------
// Measuring

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The child: one detection, its figures on one line.
int detect_once(const fs::path& data_dir, const std::string& tree_id) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = bench::cpu_milliseconds();
    const auto issues = issues::detect_issues(data_dir, tree_id);
    const double elapsed = milliseconds_since(start);
    const double cpu = bench::cpu_milliseconds() - cpu_start;
    if (!issues) {
        std::fprintf(stderr, "%s\n", issues.error().message.c_str());
        return 1;
    }
    std::map<std::string, std::size_t> kinds;
    for (const auto& issue : *issues) ++kinds[issue.kind];
    std::string counts;
    for (const auto& [kind, n] : kinds) counts += fmt::format(" {}={}", kind, n);
    std::printf("%.1f %.1f %ld %zu%s\n", elapsed, cpu, bench::peak_resident_kib(), issues->size(), counts.c_str());
    return 0;
}

// What one child reports: "<wall ms> <cpu ms> <peak KiB> <count> kind=n ...".
struct DetectFigures {
    // Starts at 1e300, so the first keep_best takes the first run's times.
    double wall_ms = 1e300;
    double cpu_ms = 1e300;
    long peak_kib = 0;
    std::size_t count = 0;
    std::string kinds;

    // Keeps the fastest wall and cpu times but the largest peak; the count and kinds are taken
    // from the latest run.
    void keep_best(const DetectFigures& other) {
        wall_ms = std::min(wall_ms, other.wall_ms);
        cpu_ms = std::min(cpu_ms, other.cpu_ms);
        peak_kib = std::max(peak_kib, other.peak_kib);
        count = other.count;
        kinds = other.kinds;
    }
};

constexpr int detection_runs = 3;

// Starts this program again with --detect and parses the single line that detect_once prints.
Result<DetectFigures> run_child(const fs::path& data_dir, const std::string& tree_id) {
    const auto output = bench::output_of({bench::own_program().string(), "--detect", data_dir.string(), tree_id});
    if (!output) return fail("detection failed in the child");
    const std::string& line = *output;
    DetectFigures figures;
    int consumed = 0;
    // %n stores how many characters were read through the count without adding to the return
    // value, so 4 means every figure was read.
    if (std::sscanf(line.c_str(), "%lf %lf %ld %zu%n", &figures.wall_ms, &figures.cpu_ms, &figures.peak_kib,
                    &figures.count, &consumed) < 4)
        return fail("unreadable figures from the child: " + line);
    // The + 1 skips the space before the first "kind=n".
    figures.kinds = line.substr(static_cast<std::size_t>(consumed) + 1);
    return figures;
}

// Channel messages are dropped; only the final answer is waited for.
class Answer : public tools::SingleAnswer {
public:
    void send_channel(uint64_t, std::string) override {}
};

constexpr int command_runs = 5;

// Wall and processor time of several calls: the best and the median of each. The processor time
// tells a busy machine's waiting apart from the command's own work.
struct CommandFigures {
    std::vector<double> wall, cpu;
    std::size_t answer_bytes = 0;

    // Needs at least one run, since it reads front(). The answer size is shown only above 1,000
    // bytes.
    void print(std::string_view what) {
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("  %-52s %d runs: wall best %6.0f ms, median %6.0f ms; cpu best %6.0f ms, median %6.0f ms%s\n",
                    std::string(what).c_str(), static_cast<int>(wall.size()), wall.front(), wall[wall.size() / 2],
                    cpu.front(), cpu[cpu.size() / 2],
                    answer_bytes > 1000
                        ? fmt::format("; answer {:.1f} MB", static_cast<double>(answer_bytes) / 1e6).c_str()
                        : "");
        std::fflush(stdout);
    }
};

// One call through the dispatcher, as the window makes it, added to the figures; answers the
// answer's text.
Result<std::string> time_call(const std::shared_ptr<const commands::AppState>& state, const std::string& command,
                              const std::string& args_json, CommandFigures& figures) {
    const json::Value args = BV_TRY(json::parse(args_json));
    auto answer = std::make_shared<Answer>();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = bench::cpu_milliseconds();
    commands::dispatch_call(state, commands::Call{command, args, answer});
    std::string text;
    const bool ok = answer->wait(text);
    figures.cpu.push_back(bench::cpu_milliseconds() - cpu_start);
    figures.wall.push_back(milliseconds_since(start));
    figures.answer_bytes = text.size();
    if (!ok) return fail(command + " failed: " + text);
    return text;
}

// {"treeId":…,"key":…,<more>}
std::string issue_args(const std::string& tree_id, const issues::Issue& issue, std::string_view more) {
    json::Writer args;
    args.begin_object();
    args.key("treeId");
    args.string(tree_id);
    args.key("key");
    args.string(issue.key);
    args.end_object();
    std::string text = std::move(args).take();
    text.pop_back();
    return text + std::string(more) + "}";
}

// The text as a quoted, escaped JSON string, ready to be spliced into hand-built arguments.
std::string json_string(std::string_view text) {
    json::Writer w;
    w.string(text);
    return std::move(w).take();
}

// list_issues, and the synchronous review commands on findings of each kind, through the
// dispatcher. The decisions are written for real, so each approval takes another finding.
Status time_review_commands(const fs::path& data_dir, const std::string& tree_id) {
    const auto state =
        std::make_shared<const commands::AppState>(commands::AppState{commands::StoreState{data_dir}, std::nullopt});
    const std::string tree_args = fmt::format(R"({{"treeId":{}}})", json_string(tree_id));
    CommandFigures listing;
    for (int run = 0; run < command_runs; ++run) BV_TRY(time_call(state, "list_issues", tree_args, listing));
    listing.print("list_issues");

    // Detection is run again here, directly, to get each finding's key, fingerprint and members
    // for the command arguments.
    const auto found = BV_TRY(issues::detect_issues(data_dir, tree_id));
    // The first finding of each kind, and of each duplicate class: a pair's finding costs the most.
    std::map<std::string, const issues::Issue*> firsts;
    for (const auto& issue : found) {
        const std::string what = issue.kind == "duplicate" ? "duplicate, " + issue.confidence : issue.kind;
        // emplace keeps only the first finding under each label, so later findings of the same
        // kind are left alone.
        firsts.emplace(what, &issue);
    }
    for (const auto& [what, issue] : firsts) {
        CommandFigures dismiss;
        const std::string args = issue_args(tree_id, *issue, ",\"fingerprint\":" + json_string(issue->fingerprint));
        // The same finding is dismissed five times, so runs after the first act on an already
        // dismissed finding.
        for (int run = 0; run < command_runs; ++run) BV_TRY(time_call(state, "dismiss_issue", args, dismiss));
        dismiss.print(fmt::format("dismiss_issue ({})", what));
    }
    if (!firsts.empty()) {
        // The first entry in the map's name order, not the first one found.
        const issues::Issue* issue = firsts.begin()->second;
        CommandFigures mark;
        const std::string args = issue_args(tree_id, *issue, ",\"fingerprint\":" + json_string(issue->fingerprint));
        for (int run = 0; run < command_runs; ++run) BV_TRY(time_call(state, "mark_issue_reviewed", args, mark));
        mark.print(fmt::format("mark_issue_reviewed ({})", firsts.begin()->first));
    }

    CommandFigures approve;
    for (const auto& issue : found) {
        // Findings dismissed just above are skipped, as are those already dismissed when detected.
        const bool dismissed_above =
            std::ranges::any_of(firsts, [&](const auto& first) { return first.second == &issue; });
        // Only chronology findings are approved, at most command_runs of them, each a different
        // one.
        if (issue.kind != "chronology" || issue.dismissed || dismissed_above ||
            approve.wall.size() == static_cast<std::size_t>(command_runs))
            continue;
        auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
        // The revision is read fresh before each call, so every approval carries the tree's
        // revision as it stands after the one before.
        const int64_t revision = BV_TRY(db::read_tree_revision(conn));
        BV_TRY(time_call(state, "approve_issue",
                         issue_args(tree_id, issue, fmt::format(",\"expectedRevision\":{}", revision)), approve));
    }
    if (!approve.wall.empty()) approve.print("approve_issue (chronology, each on another finding)");

    // A separate branch of two linked people kept apart and reopened.
    std::vector<std::string> members;
    for (const auto& issue : found)
        if (issue.kind == "duplicate" && members.empty()) members = issue.person_ids;
    if (members.size() == 2) {
        const std::string args = fmt::format(R"({{"treeId":{},"memberIds":[{},{}]}})", json_string(tree_id),
                                             json_string(members[0]), json_string(members[1]));
        CommandFigures keep, reopen;
        // Keeping apart and reopening alternate, so each keep starts from the reopened state.
        for (int run = 0; run < command_runs; ++run) {
            BV_TRY(time_call(state, "mark_disconnected_group_intentional", args, keep));
            BV_TRY(time_call(state, "reopen_disconnected_group", args, reopen));
        }
        keep.print("mark_disconnected_group_intentional (2 people)");
        reopen.print("reopen_disconnected_group (2 people)");
    }
    return {};
}

struct Config {
    std::size_t people;
    bool shared_surname;
};

// A kept folder is used as it is; a temporary one is wiped first and removed again at the end.
int run_benchmark(std::optional<fs::path> kept_dir) {
    const fs::path data_dir = kept_dir.value_or(fs::temp_directory_path() / fmt::format("bench-issues-{}", getpid()));
    if (!kept_dir) fs::remove_all(data_dir);
    if (!db::init_store(data_dir)) {
        std::fprintf(stderr, "cannot prepare %s\n", data_dir.c_str());
        return 1;
    }
    // Each size appears twice, once with varied surnames and once with about 2,000 people called
    // Smith.
    const Config configs[] = {{10'000, false}, {10'000, true}, {100'000, false}, {100'000, true}};
    std::printf("%-8s %-11s %-22s %7s %7s %9s %9s %9s %9s %8s %s\n", "people", "surnames", "largest name group",
                "facts", "links", "findings", "pure ms", "wall ms", "cpu ms", "peak MiB", "findings by kind");
    for (const auto& config : configs) {
        // The seed depends only on the size, so both variants of a size start from the same tree
        // before the surnames are merged.
        GenTree tree = Generator(20250704 + config.people, config.people).run();
        std::string surnames = "varied";
        if (config.shared_surname) surnames = fmt::format("{} Smith", share_one_surname(tree, 2000));

        // The pure detection on the same records, without the database.
        std::vector<Person> people;
        std::size_t facts = 0;
        std::map<std::string, std::size_t> name_counts;
        for (const auto& p : tree.people) {
            Person person;
            person.id = p.id;
            person.name = full_name(tree, p);
            person.sex = p.male ? "M" : "F";
            person.notes = p.notes;
            person.variants = p.variants;
            person.facts = p.facts;
            facts += p.facts.size();
            ++name_counts[person.name];
            people.push_back(std::move(person));
        }
        // stable_sort keeps generation order among people who share a name.
        std::stable_sort(people.begin(), people.end(),
                         [](const Person& a, const Person& b) { return a.name < b.name; });
        const auto snapshot = issues::TreeSnapshot::from_records(1, people, tree.relationships);
        const auto start = std::chrono::steady_clock::now();
        const auto found = issues::find_issues(snapshot);
        const double in_memory = milliseconds_since(start);

        const auto tree_id = store_tree(data_dir, tree, fmt::format("Bench {}", config.people));
        if (!tree_id) {
            std::fprintf(stderr, "storing the tree failed: %s\n", tree_id.error().message.c_str());
            return 1;
        }
        // The best of a few runs: the machine's other work only ever adds time.
        DetectFigures best;
        for (int run = 0; run < detection_runs; ++run) {
            const auto figures = run_child(data_dir, *tree_id);
            if (!figures) {
                std::fprintf(stderr, "%s\n", figures.error().message.c_str());
                return 1;
            }
            best.keep_best(*figures);
        }
        // With a kept folder, the tree id is printed so that --detect can be run on it by hand.
        if (kept_dir) std::printf("tree %s\n", tree_id->c_str());
        std::string largest;
        std::size_t largest_count = 0;
        // The most common full name, leaving out the nameless; on a tie the name first in
        // alphabetical order stays.
        for (const auto& [name, n] : name_counts)
            if (name != "Unknown person" && n > largest_count)
                largest = fmt::format("{} x {}", name, largest_count = n);
        std::printf("%-8zu %-11s %-22s %7zu %7zu %9zu %9.0f %9.0f %9.0f %8.1f %s\n", tree.people.size(),
                    surnames.c_str(), largest.c_str(), facts, tree.relationships.size(), best.count, in_memory,
                    best.wall_ms, best.cpu_ms, static_cast<double>(best.peak_kib) / 1024.0, best.kinds.c_str());
        const std::size_t count = best.count;
        // Notes when the in-memory detection and the database detection disagree on the number of
        // findings.
        if (found.size() != count) std::printf("  (the in-memory run found %zu)\n", found.size());
        // Runs after the detection figures have been taken, because it writes dismissals and
        // approvals into the stored tree.
        if (const auto timed = time_review_commands(data_dir, *tree_id); !timed) {
            std::fprintf(stderr, "%s\n", timed.error().message.c_str());
            return 1;
        }
        std::fflush(stdout);
    }
    if (!kept_dir) fs::remove_all(data_dir);
    return 0;
}

}  // namespace

// Three forms: --detect DATA_DIR TREE_ID is the child, --data-dir DIR keeps its folder, and no
// arguments uses a temporary folder.
int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--detect") return detect_once(argv[2], argv[3]);
    if (argc == 3 && std::string_view(argv[1]) == "--data-dir") return run_benchmark(fs::path(argv[2]));
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_issues [--data-dir DIR] | bench_issues --detect DATA_DIR TREE_ID\n");
        return 2;
    }
    return run_benchmark(std::nullopt);
}
