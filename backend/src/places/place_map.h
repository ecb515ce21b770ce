// The data of the places map: the facts with a place that pass the user's filter, settled on the
// map through their stored decision or a unique offline match, and gathered into mapped places,
// countries and the place texts without a map place, each with the people it concerns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"
#include "places/gazetteer.h"

namespace brevanty {

// An empty list or text and an absent year set no condition; comparisons are exact.
struct PlaceMapFilter {
    std::vector<std::string> event_kinds;
    std::string location_query;
    std::optional<int32_t> year_start;
    std::optional<int32_t> year_end;
    std::vector<std::string> person_ids;
};

// One place on the map, or one country.
struct MapPlace {
    std::string id;
    std::string name;
    std::string level;
    std::string country_code;
    std::optional<std::string> region_code;
    double longitude = 0;
    double latitude = 0;
    uint64_t people_count = 0;
    std::vector<std::string> person_ids;   // distinct, ascending byte order
    std::vector<std::string> event_kinds;  // distinct, ascending byte order
};

// One place text that has no map place, with the people of its facts.
struct UnresolvedMapPlace {
    std::string place;
    uint64_t people_count = 0;
    std::vector<std::string> person_ids;
};

struct PlaceMap {
    std::vector<MapPlace> places;
    std::vector<MapPlace> countries;
    std::vector<UnresolvedMapPlace> unresolved;
    uint64_t mapped_people_count = 0;
    uint64_t total_people_count = 0;
};

// The body of `get_place_map`.
Result<PlaceMap> build_place_map(const std::filesystem::path& data_dir, const std::filesystem::path& gazetteer,
                                 std::string_view tree_id, const PlaceMapFilter& filter);

// The entry of a labelled place with its people and fact kinds, each distinct and in ascending
// byte order.
MapPlace build_map_place_entry(const GazetteerPlace& place, std::vector<std::string> person_ids,
                               std::vector<std::string> kinds);

// Every run of exactly four ASCII digits in a date text, as a year: "ABT 1850" and "1850s" give
// 1850, "1850-1860" gives both, "18500" and "12/3/85" none.
std::vector<int> years_of_date_text(std::string_view date_text);

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<PlaceMapFilter> {
    static constexpr std::string_view name = "PlaceMapFilter";
    // An object may leave any key out; the array form holds all five.
    static constexpr bool array_exact = true;
    static constexpr auto fields = std::tuple{
        field("eventKinds", &PlaceMapFilter::event_kinds, FieldRule::Default),
        field("locationQuery", &PlaceMapFilter::location_query, FieldRule::Default),
        field("yearStart", &PlaceMapFilter::year_start, FieldRule::Default),
        field("yearEnd", &PlaceMapFilter::year_end, FieldRule::Default),
        field("personIds", &PlaceMapFilter::person_ids, FieldRule::Default),
    };
};

template <>
struct Record<MapPlace> {
    static constexpr std::string_view name = "MapPlace";
    static constexpr auto fields = std::tuple{
        field("id", &MapPlace::id),
        field("name", &MapPlace::name),
        field("level", &MapPlace::level),
        field("countryCode", &MapPlace::country_code),
        field("regionCode", &MapPlace::region_code),
        field("longitude", &MapPlace::longitude),
        field("latitude", &MapPlace::latitude),
        field("peopleCount", &MapPlace::people_count),
        field("personIds", &MapPlace::person_ids),
        field("eventKinds", &MapPlace::event_kinds),
    };
};

template <>
struct Record<UnresolvedMapPlace> {
    static constexpr std::string_view name = "UnresolvedMapPlace";
    static constexpr auto fields = std::tuple{
        field("place", &UnresolvedMapPlace::place),
        field("peopleCount", &UnresolvedMapPlace::people_count),
        field("personIds", &UnresolvedMapPlace::person_ids),
    };
};

template <>
struct Record<PlaceMap> {
    static constexpr std::string_view name = "PlaceMap";
    static constexpr auto fields = std::tuple{
        field("places", &PlaceMap::places),
        field("countries", &PlaceMap::countries),
        field("unresolved", &PlaceMap::unresolved),
        field("mappedPeopleCount", &PlaceMap::mapped_people_count),
        field("totalPeopleCount", &PlaceMap::total_people_count),
    };
};

}  // namespace brevanty::json
