#include "australian_localities.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "places/gazetteer.h"
#include "places/place_geometry.h"
#include "postal_places.h"

namespace gazetteer_builder {

namespace {

using brevanty::fail;
using nlohmann::json;

// Rows of one name this near each other are one locality that several postcodes share; a town of the
// data this near a locality of its name is that locality (the file rounds some points to a tenth of a
// degree: Young's).
constexpr double same_place_km = 25;

// GeoNames' codes of the states and territories.
const std::map<std::string, std::string, std::less<>> state_codes{{"ACT", "01"}, {"NSW", "02"}, {"NT", "03"},
                                                                  {"QLD", "04"}, {"SA", "05"},  {"TAS", "06"},
                                                                  {"VIC", "07"}, {"WA", "08"}};

// The kinds of rows that name a locality; the others are the post's own boxes and large receivers.
bool names_a_locality(std::string_view type) {
    return type.empty() || type == "Delivery Area";
}

// The post's mail, delivery and business centres ("GEELONG MC", "KINGSGROVE DC", "CANBERRA BC").
bool is_a_post_centre(std::string_view name) {
    for (std::string_view suffix : {" MC", " DC", " BC"})
        if (name.ends_with(suffix)) return true;
    return false;
}

// The file writes most names in capitals ("MOUNT KURING-GAI", "O'CONNOR", "MCLAREN VALE"), some as
// shown ("Coolalinga"), and the apostrophe at times curly.
std::string shown_name(std::string_view written) {
    std::string name;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written.substr(i).starts_with("\u2019")) {
            name += '\'';
            i += std::string_view("\u2019").size() - 1;
        } else {
            name += written[i];
        }
    }
    if (std::ranges::any_of(name, [](char c) { return std::islower(static_cast<unsigned char>(c)); })) return name;
    std::size_t word = 0;  // where the word the letter stands in begins
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c)) {
            if (c != '\'') word = i + 1;
            continue;
        }
        // the letters before are lowered already: "Mc" was "MC"
        bool capital =
            i == word || (i == word + 2 && name.substr(word, 2) == "Mc") || (i == word + 2 && name[word + 1] == '\'');
        name[i] = static_cast<char>(capital ? std::toupper(c) : std::tolower(c));
    }
    return name;
}

std::optional<double> degrees(const json& value) {
    if (!value.is_number()) return std::nullopt;
    auto number = value.get<double>();
    if (number == 0) return std::nullopt;  // the file's mark of a point it lacks
    return number;
}

brevanty::PlacePoint point_of(const LocalityRecord& town) {
    return {town.latitude, town.longitude};
}

// The area most of the three counted towns of the state nearest the point lie in, the nearest one's
// where they lie in three.
std::string area_by_point(brevanty::PlacePoint point, const std::vector<const LocalityRecord*>& towns) {
    constexpr std::size_t voters = 3;
    std::vector<std::pair<double, const std::string*>> by_distance;
    for (const auto* town : towns)
        by_distance.emplace_back(brevanty::km_between(point, point_of(*town)), &town->admin2);
    auto nearest = std::min(voters, by_distance.size());
    std::ranges::partial_sort(by_distance, by_distance.begin() + static_cast<std::ptrdiff_t>(nearest), {},
                              &std::pair<double, const std::string*>::first);
    std::string best;
    std::size_t best_votes = 0;
    for (std::size_t i = 0; i < nearest; ++i) {
        const auto& area = *by_distance[i].second;
        auto votes = static_cast<std::size_t>(std::count_if(by_distance.begin(),
                                                            by_distance.begin() + static_cast<std::ptrdiff_t>(nearest),
                                                            [&](const auto& voter) { return *voter.second == area; }));
        if (votes > best_votes) best = area, best_votes = votes;
    }
    return best;
}

// A town of the data or our tables by one of its names: where it lies, and its area where known.
struct KnownTown {
    brevanty::PlacePoint point;
    std::string area;
};

// One locality's rows that lie together, and the sum of their points.
struct Cluster {
    std::vector<const LocalityRecord*> rows;
    double latitude = 0, longitude = 0;
    brevanty::PlacePoint middle() const {
        auto count = static_cast<double>(rows.size());
        return {latitude / count, longitude / count};
    }
};

}  // namespace

Result<std::vector<LocalityRecord>> read_postcode_localities(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(fmt::format("cannot read {}", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    auto rows = json::parse(std::move(text).str(), nullptr, false);
    auto name = file.filename().string();
    if (!rows.is_array()) return fail(fmt::format("{}: no list of rows", name));
    std::vector<LocalityRecord> localities;
    for (std::size_t number = 1; number <= rows.size(); ++number) {
        const auto& row = rows[number - 1];
        auto bad = [&](std::string_view what) {
            auto id = row.is_object() && row.contains("id") ? fmt::format(" (id {})", row["id"].dump()) : "";
            return fail(fmt::format("{} row {}{}: {}", name, number, id, what));
        };
        if (!row.is_object()) return bad("no row");
        auto text_of = [&](const char* key) {
            auto value = row.find(key);
            return value != row.end() && value->is_string() ? value->get<std::string>() : std::string();
        };
        if (!names_a_locality(text_of("type"))) continue;
        auto locality = text_of("locality");
        if (locality.empty()) return bad("no locality");
        if (is_a_post_centre(locality)) continue;
        auto state = state_codes.find(text_of("state"));
        if (state == state_codes.end()) return bad("no state of Australia");
        auto value = [&](const char* key) { return row.contains(key) ? degrees(row[key]) : std::nullopt; };
        auto latitude = value("Lat_precise"), longitude = value("Long_precise");
        if (!latitude || !longitude) latitude = value("lat"), longitude = value("long");
        if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
            return bad("bad coordinates");
        localities.push_back({.name = shown_name(locality),
                              .latitude = *latitude,
                              .longitude = *longitude,
                              .feature_code = "PPL",
                              .country_code = "AU",
                              .admin1 = state->second});
    }
    return localities;
}

PostcodeLocalities postcode_localities(const std::vector<LocalityRecord>& rows,
                                       const std::vector<LocalityRecord>& counted,
                                       const std::vector<LocalityRecord>& listed, const std::vector<AddedPlace>& tabled,
                                       const std::vector<AdminName>& areas) {
    PostcodeLocalities result{.rows = rows.size()};
    std::unordered_map<std::string, std::string> area_keys;  // "AU.02.18050" -> "waverley"
    for (const auto& area : areas)
        if (area.code.starts_with("AU.")) area_keys[area.code] = town_name_key(area.name);
    std::unordered_map<std::string, std::vector<const LocalityRecord*>> voters;  // by state, with an area
    for (const auto& town : counted)
        if (town.country_code == "AU" && !town.admin2.empty()) voters[town.admin1].push_back(&town);
    // "state \t key" -> the towns of the data of that name
    std::unordered_map<std::string, std::vector<KnownTown>> known;
    for (const auto* list : {&counted, &listed})
        for (const auto& town : *list) {
            if (town.country_code != "AU") continue;
            std::set<std::string> keys{town_name_key(town.name), town_name_key(town.ascii_name)};
            for (const auto& alternate : town.alternate_names) keys.insert(town_name_key(alternate));
            for (const auto& key : keys) known[town.admin1 + '\t' + key].push_back({point_of(town), town.admin2});
        }
    // "key" -> the towns of our tables of that name, in whatever state
    std::unordered_map<std::string, std::vector<brevanty::PlacePoint>> of_tables;
    for (const auto& row : tabled) {
        if (row.area) continue;
        of_tables[town_name_key(row.name)].push_back({row.latitude, row.longitude});
        for (const auto& other : row.names) of_tables[town_name_key(other)].push_back({row.latitude, row.longitude});
    }
    // "state \t key" -> its rows that lie together, in the order of the file
    std::map<std::string, std::vector<Cluster>> names;
    std::vector<std::pair<std::string, std::size_t>> order;
    for (const auto& row : rows) {
        auto key = row.admin1 + '\t' + town_name_key(row.name);
        auto& clusters = names[key];
        auto near = std::ranges::find_if(clusters, [&](const Cluster& cluster) {
            return brevanty::km_between(cluster.middle(), point_of(row)) <= same_place_km;
        });
        if (near == clusters.end()) {
            order.emplace_back(key, clusters.size());
            near = clusters.insert(clusters.end(), Cluster{});
        }
        near->rows.push_back(&row);
        near->latitude += row.latitude;
        near->longitude += row.longitude;
    }
    std::set<std::string> ids;
    for (const auto& [key, index] : order) {
        const auto& cluster = names.at(key)[index];
        auto town = *cluster.rows.front();
        auto middle = cluster.middle();
        town.latitude = middle.latitude;
        town.longitude = middle.longitude;
        auto state_voters = voters.find(town.admin1);
        if (state_voters != voters.end()) town.admin2 = area_by_point(middle, state_voters->second);
        auto name_key = key.substr(key.find('\t') + 1);
        // the council named after the suburb it holds is that place ("Waverley")
        if (auto area = area_keys.find("AU." + town.admin1 + "." + town.admin2);
            area != area_keys.end() && area->second == name_key)
            continue;
        auto same = known.find(key);
        if (same != known.end() && std::ranges::any_of(same->second, [&](const KnownTown& other) {
                return (!town.admin2.empty() && other.area == town.admin2) ||
                       brevanty::km_between(other.point, middle) <= same_place_km;
            }))
            continue;
        auto table = of_tables.find(name_key);
        if (table != of_tables.end() && std::ranges::any_of(table->second, [&](const brevanty::PlacePoint& point) {
                return brevanty::km_between(point, middle) <= same_place_km;
            }))
            continue;
        // The point to four places, so that the id stays the same from build to build. A locality on a
        // border that the file gives both states at one point is one place, in the state of its first row.
        town.other_id = fmt::format("{}AU:{}:{:.4f}:{:.4f}:{}", brevanty::added_town_prefix, brevanty::post_office_kind,
                                    town.latitude, town.longitude, town.name);
        if (!ids.insert(town.other_id).second) continue;
        result.towns.push_back(std::move(town));
    }
    return result;
}

}  // namespace gazetteer_builder
