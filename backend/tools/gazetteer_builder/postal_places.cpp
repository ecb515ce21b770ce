#include "postal_places.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "places/gazetteer.h"
#include "places/place_geometry.h"

namespace gazetteer_builder {

namespace {

using brevanty::fail;
using brevanty::normalize_place_text;

// A town of the data this near an office of its name is the office's town: a city's offices lie in the
// counties around it too (Kansas City's in Clay and Platte).
constexpr double same_town_km = 25;

bool parse_degrees(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> columns_of(std::string_view line) {
    std::vector<std::string_view> columns;
    for (auto at = line.find('\t'); at != std::string_view::npos; at = line.find('\t')) {
        columns.push_back(line.substr(0, at));
        line.remove_prefix(at + 1);
    }
    columns.push_back(line);
    return columns;
}

// The postal data writes the Scottish and Irish prefix apart ("Mc Grath", "Mc Kenzie"); towns and
// records write it joined.
std::string joined_prefixes(std::string_view name) {
    std::string joined;
    for (std::size_t i = 0; i < name.size(); ++i) {
        bool word_start = i == 0 || name[i - 1] == ' ';
        if (word_start && name.substr(i).starts_with("Mc ") && i + 3 < name.size() &&
            std::isupper(static_cast<unsigned char>(name[i + 3]))) {
            joined += "Mc";
            i += 2;  // the space is skipped
            continue;
        }
        joined += name[i];
    }
    return joined;
}

// A name as both lists may write it: "St. Paul" and "Saint Paul", "Mt. Vernon" and "Mount Vernon".
std::string name_key(std::string_view name) {
    auto key = normalize_place_text(name);
    static constexpr std::pair<std::string_view, std::string_view> short_words[] = {
        {"st ", "saint "}, {"mt ", "mount "}, {"ft ", "fort "}};
    for (auto [short_word, word] : short_words)
        if (key.starts_with(short_word)) return std::string(word) + key.substr(short_word.size());
    return key;
}

brevanty::PlacePoint point_of(const LocalityRecord& town) {
    return {town.latitude, town.longitude};
}

// The columns of GeoNames' postal code table: country, code, place, state's name and code, county's
// name and code, two finer areas' names and codes, latitude, longitude, accuracy.
Result<std::optional<LocalityRecord>> parse_post_office(std::string_view line, std::size_t number,
                                                        const std::string& file) {
    auto bad = [&](std::string_view what) { return fail(fmt::format("{} line {}: {}", file, number, what)); };
    auto column = columns_of(line);
    if (column.size() < 11) return bad("too few columns");
    if (column[2].empty()) return bad("no place name");
    LocalityRecord office{.name = joined_prefixes(column[2]),
                          .feature_code = "PPL",
                          .country_code = std::string(column[0]),
                          .admin1 = std::string(column[4]),
                          .admin2 = std::string(column[6])};
    if (!parse_degrees(column[9], office.latitude) || !parse_degrees(column[10], office.longitude))
        return bad("bad coordinates");
    if (office.country_code.empty()) return bad("no country");
    if (office.admin1.empty()) return std::optional<LocalityRecord>();  // an office of the forces abroad
    // The point as the file writes it, so that the id stays the same from build to build.
    office.other_id = fmt::format("{}{}:{}:{}:{}:{}", brevanty::added_town_prefix, office.country_code,
                                  brevanty::post_office_kind, column[9], column[10], office.name);
    return std::optional<LocalityRecord>(std::move(office));
}

std::string state_of(const LocalityRecord& town) {
    return town.country_code + '.' + town.admin1;
}

// The counted towns of each state, and the states whose counties the towns and the offices name by
// different codes: a counted town carries a code no office carries.
struct States {
    std::unordered_map<std::string, std::vector<const LocalityRecord*>> towns;
    std::unordered_map<std::string, std::set<std::string>> codes;  // carried by counted towns
    std::set<std::string> redrawn;
    // The code of the office nearest each counted town of a redrawn state: the area of the offices'
    // division that the town lies in.
    std::unordered_map<const LocalityRecord*, std::string> office_area;
};

States states_of(const std::vector<LocalityRecord>& offices, const std::vector<LocalityRecord>& counted) {
    States states;
    for (const auto& town : counted) {
        if (town.admin1.empty()) continue;
        states.towns[state_of(town)].push_back(&town);
        if (!town.admin2.empty()) states.codes[state_of(town)].insert(town.admin2);
    }
    std::unordered_map<std::string, std::set<std::string>> office_codes;
    for (const auto& office : offices) office_codes[state_of(office)].insert(office.admin2);
    for (const auto& [state, codes] : states.codes)
        if (auto of_offices = office_codes.find(state); of_offices != office_codes.end())
            if (std::ranges::any_of(codes, [&](const std::string& code) { return !of_offices->second.contains(code); }))
                states.redrawn.insert(state);
    std::unordered_map<std::string, std::vector<const LocalityRecord*>> offices_of;
    for (const auto& office : offices)
        if (states.redrawn.contains(state_of(office))) offices_of[state_of(office)].push_back(&office);
    for (const auto& [state, theirs] : offices_of)
        for (const auto* town : states.towns[state])
            states.office_area[town] = (*std::ranges::min_element(theirs, {}, [&](const LocalityRecord* office) {
                                           return brevanty::km_between(point_of(*town), point_of(*office));
                                       }))->admin2;
    return states;
}

// The county most of the three counted towns nearest the office lie in, of those in the area of the
// office's code where any are (Lebanon's office lies nearest Windham County's towns, but in the planning
// region of New London County's), the nearest one's where they lie in three: one nearest town alone puts
// a town at a county's edge in the next county.
std::string county_by_point(const LocalityRecord& office, const std::vector<const LocalityRecord*>& towns,
                            const States& states) {
    constexpr std::size_t voters = 3;
    auto in_area = [&](const LocalityRecord* town) {
        auto area = states.office_area.find(town);
        return area != states.office_area.end() && area->second == office.admin2;
    };
    bool any_in_area = std::ranges::any_of(towns, in_area);
    std::vector<std::pair<double, const LocalityRecord*>> by_distance;
    for (const auto* town : towns)
        if (!town->admin2.empty() && (!any_in_area || in_area(town)))
            by_distance.emplace_back(brevanty::km_between(point_of(office), point_of(*town)), town);
    if (by_distance.empty()) return office.admin2;
    auto nearest = std::min(voters, by_distance.size());
    std::ranges::partial_sort(by_distance, by_distance.begin() + static_cast<std::ptrdiff_t>(nearest), {},
                              &std::pair<double, const LocalityRecord*>::first);
    std::string best = by_distance.front().second->admin2;
    std::size_t best_votes = 0;
    for (std::size_t i = 0; i < nearest; ++i) {
        const auto& county = by_distance[i].second->admin2;
        auto votes = static_cast<std::size_t>(
            std::count_if(by_distance.begin(), by_distance.begin() + static_cast<std::ptrdiff_t>(nearest),
                          [&](const auto& voter) { return voter.second->admin2 == county; }));
        if (votes > best_votes) best = county, best_votes = votes;
    }
    return best;
}

// "US.CT.011" as its state's key ("US.CT") and the county's code ("011").
std::pair<std::string, std::string> state_and_county(const std::string& code) {
    auto dot = code.rfind('.');
    return {code.substr(0, dot), code.substr(dot + 1)};
}

// "US.CT\tlebanon" (a state and the key of a town's name) -> its county's code ("011").
using TownCounties = std::unordered_map<std::string, std::string>;

TownCounties town_counties(const std::vector<CountyTowns>& rows) {
    TownCounties counties;
    for (const auto& row : rows) {
        auto [state, county] = state_and_county(row.county.code);
        for (const auto& town : row.towns) counties.try_emplace(state + '\t' + name_key(town), county);
    }
    return counties;
}

// The office of a name nearest the middle of them all.
const LocalityRecord* middle_office(const std::vector<const LocalityRecord*>& offices) {
    double latitude = 0, longitude = 0;
    for (const auto* office : offices) latitude += office->latitude, longitude += office->longitude;
    auto count = static_cast<double>(offices.size());
    brevanty::PlacePoint middle{latitude / count, longitude / count};
    return *std::ranges::min_element(
        offices, {}, [&](const LocalityRecord* office) { return brevanty::km_between(middle, point_of(*office)); });
}

// A town of the data: the county it lies in and its point.
struct KnownTown {
    std::string county;
    brevanty::PlacePoint point;
};

// The data's towns by state and the key of each of their names.
std::unordered_map<std::string, std::vector<KnownTown>> known_towns(
    std::initializer_list<const std::vector<LocalityRecord>*> lists) {
    std::unordered_map<std::string, std::vector<KnownTown>> known;
    for (const auto* list : lists)
        for (const auto& town : *list) {
            std::set<std::string> keys{name_key(town.name), name_key(town.ascii_name)};
            for (const auto& alternate : town.alternate_names) keys.insert(name_key(alternate));
            for (const auto& key : keys) known[state_of(town) + '\t' + key].push_back({town.admin2, point_of(town)});
        }
    return known;
}

// One name's offices in one county, and the codes they carry.
struct NameInCounty {
    std::vector<const LocalityRecord*> offices;
    std::set<std::string> codes;
    bool by_table = false;  // placed by the table of its state's towns
};

}  // namespace

std::string town_name_key(std::string_view name) {
    return name_key(name);
}

Result<std::vector<LocalityRecord>> read_post_offices(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(fmt::format("cannot read {}", file.string()));
    std::vector<LocalityRecord> offices;
    std::string line;
    auto name = file.filename().string();
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (auto office = BV_TRY(parse_post_office(line, number, name))) offices.push_back(std::move(*office));
    }
    return offices;
}

PostalTowns postal_towns(const std::vector<LocalityRecord>& offices, const std::vector<LocalityRecord>& counted,
                         const std::vector<LocalityRecord>& listed, const std::vector<CountyTowns>& county_towns) {
    auto states = states_of(offices, counted);
    auto tabled = town_counties(county_towns);
    // "state \t county \t key" -> the offices, in the order of the file
    std::map<std::string, NameInCounty> names;
    std::vector<std::string> order;
    for (const auto& office : offices) {
        auto state = state_of(office);
        auto towns = states.towns.find(state);
        if (towns == states.towns.end()) continue;
        auto county = office.admin2;
        bool by_table = false;
        if (states.redrawn.contains(state) && !states.codes[state].contains(county)) {
            auto in_table = tabled.find(state + '\t' + name_key(office.name));
            by_table = in_table != tabled.end();
            county = by_table ? in_table->second : county_by_point(office, towns->second, states);
        }
        auto key = state + '\t' + county + '\t' + name_key(office.name);
        auto [entry, added] = names.try_emplace(key);
        if (added) order.push_back(key);
        entry->second.by_table = entry->second.by_table || by_table;
        entry->second.offices.push_back(&office);
        entry->second.codes.insert(office.admin2);
    }
    auto known = known_towns({&counted, &listed});
    PostalTowns result{.offices = offices.size()};
    for (const auto& key : order) {
        const auto& name = names.at(key);
        auto town = *middle_office(name.offices);
        auto county = key.substr(key.find('\t') + 1);
        county = county.substr(0, county.find('\t'));
        auto same = known.find(state_of(town) + '\t' + name_key(town.name));
        if (same != known.end() && std::ranges::any_of(same->second, [&](const KnownTown& other) {
                return other.county == county || name.codes.contains(other.county) ||
                       brevanty::km_between(other.point, point_of(town)) <= same_town_km;
            }))
            continue;
        if (county != town.admin2) ++(name.by_table ? result.placed_by_table : result.placed_by_point);
        town.admin2 = county;
        result.towns.push_back(std::move(town));
    }
    return result;
}

brevanty::Status check_county_towns(const std::vector<CountyTowns>& county_towns,
                                    const std::vector<LocalityRecord>& counted) {
    std::unordered_map<std::string, std::set<std::string>> codes;  // "US.CT" -> the counties its towns carry
    std::unordered_map<std::string, std::vector<const LocalityRecord*>> by_name;  // "US.CT\tlebanon"
    for (const auto& town : counted) {
        codes[state_of(town)].insert(town.admin2);
        by_name[state_of(town) + '\t' + name_key(town.name)].push_back(&town);
    }
    std::set<std::string> seen;
    for (const auto& row : county_towns) {
        auto bad = [&](std::string_view what) {
            return fail(fmt::format("county-towns.tsv line {}: {}", row.line, what));
        };
        auto [state, county] = state_and_county(row.county.code);
        if (!codes[state].contains(county))
            return bad(fmt::format("no counted town of the data lies in {}", row.county.code));
        for (const auto& town : row.towns) {
            auto key = state + '\t' + name_key(town);
            if (!seen.insert(key).second) return bad(fmt::format("{} is listed twice", town));
            for (const auto* other : by_name[key])
                if (other->admin2 != county)
                    return bad(fmt::format("the data puts {} in {}.{}", town, state, other->admin2));
        }
    }
    return {};
}

}  // namespace gazetteer_builder
