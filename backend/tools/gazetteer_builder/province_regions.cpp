/*
 * Collects, for each region of the data, names that Natural Earth gives only to the features lying
 * within it. Features that no region joins by code are grouped by country and region name. A
 * feature lies in the region of its country's town nearest its label point, and only a group lying
 * wholly in one region, the only such group there, gives names. It gives its region name and the
 * alternates all its features share, less those a feature outside the group bears and those
 * another country's town bears.
 */
#include "province_regions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

#include "places/gazetteer.h"

namespace gazetteer_builder {

namespace {

using brevanty::normalize_place_text;

// The region code ("IT.15") of the town of the feature's country nearest its label point, empty where
// the country has no town.
std::string region_of(const RegionFeature& feature, const std::vector<const LocalityRecord*>& towns) {
    const LocalityRecord* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    // A degree of longitude shrinks by the cosine of the latitude. The squared flat distance is
    // only compared, so no root is taken.
    double shrink = std::cos(feature.latitude * std::numbers::pi / 180);
    for (const auto* town : towns) {
        double dy = town->latitude - feature.latitude;
        // remainder wraps the difference into [-180, 180]: a town at 179 and a label at -179 lie 2
        // degrees apart, not 358.
        double dx = std::remainder(town->longitude - feature.longitude, 360.0) * shrink;
        if (double distance = dx * dx + dy * dy; distance < best) best = distance, nearest = town;
    }
    // A nearest town with no admin1 gives the same empty code as no town, and the group holding it
    // then gives no names.
    return nearest && !nearest->admin1.empty() ? nearest->country_code + "." + nearest->admin1 : std::string();
}

struct Group {
    std::vector<const RegionFeature*> features;
    std::set<std::string> regions;  // the data's regions its features lie in
};

}  // namespace

std::unordered_map<std::string, std::vector<std::string>> region_names_from_provinces(
    const std::vector<RegionFeature>& features, const std::vector<LocalityRecord>& localities,
    const std::vector<AdminName>& regions) {
    std::unordered_set<std::string> joined;
    // Features whose admin1 code a region already carries are left to that join.
    for (const auto& region : regions) joined.insert(region.code);
    std::map<std::pair<std::string, std::string>, Group> groups;  // (country, region name) -> group
    for (const auto& feature : features)
        if (!feature.region.empty() && !joined.contains(feature.admin1_code))
            groups[{feature.country_code, feature.region}].features.push_back(&feature);
    if (groups.empty()) return {};

    std::unordered_map<std::string, std::vector<const LocalityRecord*>> towns_of;
    std::unordered_map<std::string, std::set<std::string>> countries_of_town;  // name -> countries
    for (const auto& town : localities) {
        towns_of[town.country_code].push_back(&town);
        // Both the name and its ASCII form count, so a town is found by either.
        for (const auto& name : {town.name, town.ascii_name})
            countries_of_town[normalize_place_text(name)].insert(town.country_code);
    }
    std::map<std::string, int> groups_in;  // the data's region -> the groups lying in it
    for (auto& [key, group] : groups) {
        // A country with no towns gets an empty list here, and each of its features an empty
        // region.
        for (const auto* feature : group.features) group.regions.insert(region_of(*feature, towns_of[key.first]));
        // Only a group lying in one known region is counted, so a region two groups lie in gets
        // names from neither.
        if (group.regions.size() == 1 && !group.regions.begin()->empty()) ++groups_in[*group.regions.begin()];
    }
    // Each feature's names, to tell a group's own names from those of a feature outside it.
    std::unordered_map<std::string, std::set<const RegionFeature*>> bearers;
    for (const auto& feature : features) {
        for (const auto& name : feature.names) bearers[normalize_place_text(name)].insert(&feature);
        for (const auto& name : feature.alternates) bearers[normalize_place_text(name)].insert(&feature);
    }

    std::unordered_map<std::string, std::vector<std::string>> names;
    for (const auto& [key, group] : groups) {
        if (group.regions.size() != 1 || groups_in[*group.regions.begin()] != 1) continue;
        const auto& [country, region_name] = key;
        std::set<std::string> common;
        // The shared names start as the first feature's alternates and shrink to those every
        // feature also gives.
        for (const auto& name : group.features.front()->alternates) common.insert(normalize_place_text(name));
        for (const auto* feature : group.features) {
            std::set<std::string> own;
            for (const auto& name : feature->alternates) own.insert(normalize_place_text(name));
            std::erase_if(common, [&](const std::string& name) { return !own.contains(name); });
        }
        std::set<const RegionFeature*> members(group.features.begin(), group.features.end());
        auto borne_outside = [&](const std::string& name) {
            auto found = bearers.find(name);
            return found != bearers.end() &&
                   std::ranges::any_of(found->second, [&](const auto* feature) { return !members.contains(feature); });
        };
        auto town_elsewhere = [&](const std::string& name) {
            auto found = countries_of_town.find(name);
            return found != countries_of_town.end() &&
                   std::ranges::any_of(found->second, [&](const std::string& code) { return code != country; });
        };
        auto& kept = names[*group.regions.begin()];
        // The region name is checked only against features outside the group, not against towns of
        // other countries.
        if (auto own = normalize_place_text(region_name); !own.empty() && !borne_outside(own)) kept.push_back(own);
        for (const auto& name : common)
            if (!borne_outside(name) && !town_elsewhere(name) && std::ranges::find(kept, name) == kept.end())
                kept.push_back(name);
    }
    return names;
}

}  // namespace gazetteer_builder
