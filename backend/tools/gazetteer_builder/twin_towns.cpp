// Takes: the towns of cities500 in their order.
// Gives: the same towns, each twin (one name, country, region and county, a few kilometres apart)
// folded into the row the data ranks higher.
// Keeps: the ids and the order of the rows kept; a kept row's own names come first.
#include "twin_towns.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "places/gazetteer.h"
#include "places/place_geometry.h"

namespace gazetteer_builder {

namespace {

// A capital, then the seats from the highest division down, then other towns.
int seat_rank(const std::string& feature_code) {
    static constexpr std::array<std::string_view, 6> seats{"PPLC", "PPLA", "PPLA2", "PPLA3", "PPLA4", "PPLA5"};
    auto found = std::ranges::find(seats, feature_code);
    return static_cast<int>(found - seats.begin());
}

bool ranks_before(const LocalityRecord& one, const LocalityRecord& other) {
    auto rank = [](const LocalityRecord& town) {
        return std::tuple(seat_rank(town.feature_code), -town.population, town.geoname_id);
    };
    return rank(one) < rank(other);
}

std::string key_of(const LocalityRecord& town) {
    return town.country_code + '\t' + town.admin1 + '\t' + town.admin2 + '\t' +
           brevanty::normalize_place_text(town.name);
}

void take_names(LocalityRecord& kept, const LocalityRecord& twin) {
    auto add = [&](const std::string& name) {
        if (name != kept.name && name != kept.ascii_name &&
            std::ranges::find(kept.alternate_names, name) == kept.alternate_names.end())
            kept.alternate_names.push_back(name);
    };
    add(twin.name);
    add(twin.ascii_name);
    for (const auto& name : twin.alternate_names) add(name);
}

}  // namespace

std::vector<LocalityRecord> each_town_once(std::vector<LocalityRecord> towns) {
    std::vector<std::size_t> by_rank(towns.size());
    for (std::size_t at = 0; at < towns.size(); ++at) by_rank[at] = at;
    std::ranges::stable_sort(
        by_rank, [&](std::size_t one, std::size_t other) { return ranks_before(towns[one], towns[other]); });
    std::unordered_map<std::string, std::vector<std::size_t>> kept_by_key;
    std::unordered_set<std::size_t> folded;
    for (auto at : by_rank) {
        auto& kept = kept_by_key[key_of(towns[at])];
        brevanty::PlacePoint point{towns[at].latitude, towns[at].longitude};
        auto twin = std::ranges::find_if(kept, [&](std::size_t other) {
            return brevanty::km_between(point, {towns[other].latitude, towns[other].longitude}) <= same_town_km;
        });
        if (twin == kept.end()) {
            kept.push_back(at);
            continue;
        }
        take_names(towns[*twin], towns[at]);
        folded.insert(at);
    }
    std::vector<LocalityRecord> once;
    once.reserve(towns.size() - folded.size());
    for (std::size_t at = 0; at < towns.size(); ++at)
        if (!folded.contains(at)) once.push_back(std::move(towns[at]));
    return once;
}

}  // namespace gazetteer_builder
