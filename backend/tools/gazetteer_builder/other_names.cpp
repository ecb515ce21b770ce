#include "other_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "places/gazetteer.h"
#include "places/place_geometry.h"

namespace gazetteer_builder {

namespace {

using brevanty::normalize_place_text;
using Towns = std::vector<const LocalityRecord*>;

// A row's point stands for its town where the town lies this near it.
constexpr double near_km = 10;

bool in_region(const LocalityRecord& town, const std::string& region) {
    if (region.find('.') == std::string::npos) return town.country_code == region;
    return town.country_code + "." + town.admin1 == region;
}

double km_from_point(const LocalityRecord& town, const OtherName& row) {
    return brevanty::km_between(brevanty::PlacePoint{town.latitude, town.longitude},
                                brevanty::PlacePoint{row.near->first, row.near->second});
}

// The towns of the row's name in its region; where the row gives a point, the one nearest it, if
// near enough (the data may hold a town twice, as a town and as its centre).
Towns towns_of(const OtherName& row, const std::unordered_map<std::string, Towns>& named) {
    Towns found;
    auto of_name = named.find(normalize_place_text(row.town));
    if (of_name == named.end()) return found;
    std::ranges::copy_if(of_name->second, std::back_inserter(found),
                         [&](const LocalityRecord* town) { return in_region(*town, row.region); });
    if (!row.near) return found;
    std::erase_if(found, [&](const LocalityRecord* town) { return km_from_point(*town, row) > near_km; });
    if (found.empty()) return found;
    auto nearest = std::ranges::min(found, {}, [&](const LocalityRecord* town) { return km_from_point(*town, row); });
    return {nearest};
}

std::unordered_map<std::string, Towns> towns_by_name(const std::vector<LocalityRecord>& localities) {
    std::unordered_map<std::string, Towns> towns;
    for (const auto& town : localities) {
        auto name = normalize_place_text(town.name);
        towns[name].push_back(&town);
        if (auto ascii = normalize_place_text(town.ascii_name); !ascii.empty() && ascii != name)
            towns[ascii].push_back(&town);
    }
    return towns;
}

}  // namespace

brevanty::Result<std::vector<HistoricArea>> town_rows_of(const std::vector<OtherName>& rows,
                                                         const std::vector<LocalityRecord>& localities,
                                                         const std::vector<LocalityRecord>& other_towns) {
    auto named = towns_by_name(localities);
    auto other_named = towns_by_name(other_towns);
    std::vector<HistoricArea> towns;
    for (const auto& row : rows) {
        auto bad = [&](std::string_view what) {
            return brevanty::fail(fmt::format("other-names.tsv line {}: {}", row.line, what));
        };
        // A town of the other list only where the counted data holds none of the name there: the
        // Acadian villages records spell otherwise (Caraquet) have no counted people.
        auto found = towns_of(row, named);
        if (found.empty()) found = towns_of(row, other_named);
        if (found.empty())
            return bad(fmt::format("no town {} in {}{}", row.town, row.region, row.near ? " near its point" : ""));
        if (found.size() > 1)
            return bad(
                fmt::format("{} towns {} in {}: give the point it lies near", found.size(), row.town, row.region));
        const auto& town = *found.front();
        towns.push_back(HistoricArea{
            .kind = HistoricArea::Kind::Town,
            .name = town.name,
            .is = AreaRef{town.other_id.empty() ? std::to_string(town.geoname_id) : town.other_id, town.name},
            .names = row.names,
            .town_id = town.geoname_id,
            .line = row.line,
            .table = "other-names.tsv"});
    }
    return towns;
}

}  // namespace gazetteer_builder
