// How well the offline matching settles "Town, ST, USA" texts, on texts made from every town of
// the United States that the gazetteer holds:
//
//     bench_place_matching [--gazetteer FILE]
//
// For each town it matches three texts, each distinct text once:
//   "Town, ST, USA"            its state by postal code;
//   "Town, County, ST, USA"    the same with its county, when it has one;
//   "Town, XX, USA"            the first state after its own (in code order) that holds no town
//                              the name finds: the gazetteer cannot know this town.
// and prints, per form, how many texts get exactly the town of that name in that state with high
// confidence (the share of those whose state holds such a town; a state holding two of that name
// can give none), and how many high-confidence answers lie outside the state the text names.
//
// FILE defaults to backend/resources/gazetteer.sqlite of the source tree.

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/sqlite.h"
#include "places/gazetteer.h"
#include "places/place_candidates.h"

using namespace brevanty;

namespace {

struct Town {
    std::string id;
    std::string name;
    std::string state;   // postal code, GeoNames' admin-1 code of the United States
    std::string county;  // the county's name, empty when the town's parent is no county
};

Result<std::vector<Town>> towns_of_the_united_states(const std::filesystem::path& file) {
    auto conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadOnly, 5000));
    auto rows = BV_TRY(
        conn.prepare("SELECT t.id,t.name,t.admin1_code,CASE WHEN c.level='county' THEN c.name ELSE '' END "
                     "FROM places t LEFT JOIN places c ON c.id=t.parent_id "
                     "WHERE t.level='locality' AND t.country_code='US' AND t.admin1_code IS NOT NULL ORDER BY t.id"));
    std::vector<Town> towns;
    BV_TRY_STATUS(rows.for_each_row([&](const db::Statement& row) -> Status {
        towns.push_back({BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)),
                         BV_TRY(row.get<std::string>(2)), BV_TRY(row.get<std::string>(3))});
        return {};
    }));
    return towns;
}

// What the texts of one form came to.
struct Tally {
    std::size_t texts = 0;
    std::size_t held = 0;          // the named state holds a town the name finds
    std::size_t exact = 0;         // exactly that town, with high confidence
    std::size_t ambiguous = 0;     // the state holds two or more towns the name finds
    std::size_t exact_of_one = 0;  // exact among the texts whose state holds one town the name finds
    std::size_t high = 0;          // texts answered with one high-confidence candidate
    std::size_t outside = 0;       // of those, answers outside the named state
    std::map<std::string, std::size_t> answer_levels;
    std::vector<std::string> outside_examples;
    std::vector<std::string> missed_examples;  // held, but not answered with that town
};

class Figures {
public:
    explicit Figures(const std::filesystem::path& file) : file_(file), matcher_(file) {}

    Status open() {
        gazetteer_ = BV_TRY(open_gazetteer_readonly(file_));
        return {};
    }

    // The states holding a town that this normalised name finds.
    Result<const std::multiset<std::string>*> states_of_name(const std::string& name) {
        auto known = states_.find(name);
        if (known == states_.end()) {
            std::multiset<std::string> states;
            for (const auto& place : BV_TRY(query_places_by_normalized_name(*gazetteer_, name)))
                if (place.level == "locality" && place.country_code == "US" && place.admin1_code)
                    states.insert(*place.admin1_code);
            known = states_.emplace(name, std::move(states)).first;
        }
        return &known->second;
    }

    Status count(Tally& tally, const std::string& text, const std::string& name, const std::string& state) {
        auto* states = BV_TRY(states_of_name(normalize_place_text(name)));
        auto in_state = states->count(state);
        auto candidates = BV_TRY(matcher_.candidates(text));
        ++tally.texts;
        if (in_state > 0) ++tally.held;
        if (in_state > 1) ++tally.ambiguous;
        bool exact = false;
        if (candidates->size() == 1 && candidates->front().confidence == "high") {
            const auto& answer = candidates->front();
            ++tally.high;
            auto place = BV_TRY(query_place_by_id(*gazetteer_, answer.id));
            ++tally.answer_levels[place ? place->level : "?"];
            bool inside =
                place && place->country_code == "US" && (place->level == "country" || place->admin1_code == state);
            if (!inside) {
                ++tally.outside;
                if (tally.outside_examples.size() < 5)
                    tally.outside_examples.push_back(text + " -> " + answer.address.label);
            }
            exact = inside && in_state > 0 && place->level == "locality" && BV_TRY(finds(name, place->id));
        }
        if (exact) {
            ++tally.exact;
            if (in_state == 1) ++tally.exact_of_one;
        } else if (in_state == 1 && tally.missed_examples.size() < 5) {
            tally.missed_examples.push_back(
                fmt::format("{} -> {} candidates{}", text, candidates->size(),
                            candidates->empty() ? "" : ", first " + candidates->front().address.label));
        }
        return {};
    }

private:
    // Whether the name finds the place.
    Result<bool> finds(const std::string& name, const std::string& id) {
        for (const auto& place : BV_TRY(query_places_by_normalized_name(*gazetteer_, normalize_place_text(name))))
            if (place.id == id) return true;
        return false;
    }

    std::filesystem::path file_;
    PlaceMatcher matcher_;
    std::optional<GazetteerConnection> gazetteer_;
    std::map<std::string, std::multiset<std::string>> states_;
};

void print_tally(const char* form, const Tally& tally) {
    auto share = [](std::size_t part, std::size_t whole) {
        return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    fmt::print("{}\n", form);
    fmt::print("  texts {}, the named state holds a town of that name: {} ({} hold two or more)\n", tally.texts,
               tally.held, tally.ambiguous);
    fmt::print(
        "  exactly that town with high confidence: {} = {:.1f} % of those held ({:.1f} % of those whose state "
        "holds one)\n",
        tally.exact, share(tally.exact, tally.held), share(tally.exact_of_one, tally.held - tally.ambiguous));
    for (const auto& example : tally.missed_examples) fmt::print("    missed: {}\n", example);
    std::string levels;
    for (const auto& [level, count] : tally.answer_levels) levels += fmt::format(" {} {}", level, count);
    fmt::print("  one high-confidence candidate: {} (by level:{}); outside the named state: {}\n", tally.high, levels,
               tally.outside);
    for (const auto& example : tally.outside_examples) fmt::print("    outside: {}\n", example);
}

Status run(const std::filesystem::path& file) {
    auto towns = BV_TRY(towns_of_the_united_states(file));
    std::set<std::string> states;
    for (const auto& town : towns) states.insert(town.state);

    Figures figures(file);
    BV_TRY_STATUS(figures.open());
    Tally with_state, with_county, elsewhere;
    std::set<std::string> seen;
    auto started = std::chrono::steady_clock::now();
    for (const auto& town : towns) {
        auto text = fmt::format("{}, {}, USA", town.name, town.state);
        if (seen.insert(text).second) BV_TRY_STATUS(figures.count(with_state, text, town.name, town.state));
        if (!town.county.empty()) {
            text = fmt::format("{}, {}, {}, USA", town.name, town.county, town.state);
            if (seen.insert(text).second) BV_TRY_STATUS(figures.count(with_county, text, town.name, town.state));
        }
        // The first state after the town's own, round the list, that holds no town of the name.
        const auto* holding = BV_TRY(figures.states_of_name(normalize_place_text(town.name)));
        auto other = states.upper_bound(town.state);
        for (std::size_t step = 0; step < states.size(); ++step, ++other) {
            if (other == states.end()) other = states.begin();
            if (!holding->contains(*other)) break;
        }
        if (other == states.end() || holding->contains(*other)) continue;
        text = fmt::format("{}, {}, USA", town.name, *other);
        if (seen.insert(text).second) BV_TRY_STATUS(figures.count(elsewhere, text, town.name, *other));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    fmt::print("{} towns of the United States in {} states, {} distinct texts matched in {:.1f} s\n", towns.size(),
               states.size(), seen.size(), seconds);
    print_tally("\"Town, ST, USA\"", with_state);
    print_tally("\"Town, County, ST, USA\"", with_county);
    print_tally("\"Town, XX, USA\" where state XX holds no town of that name", elsewhere);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path file = std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--gazetteer" && i + 1 < argc) {
            file = argv[++i];
        } else {
            fmt::print(stderr, "usage: bench_place_matching [--gazetteer FILE]\n");
            return 2;
        }
    }
    if (auto done = run(file); !done) {
        fmt::print(stderr, "bench_place_matching: {}\n", done.error().message);
        return 1;
    }
    return 0;
}
