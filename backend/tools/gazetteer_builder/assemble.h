// Turning the source records into gazetteer places: countries, regions (admin1), counties
// (admin2) and localities, each with coordinates, a parent and its normalised names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sources.h"

namespace gazetteer_builder {

struct Sources {
    std::vector<LocalityRecord> localities;
    std::vector<AdminName> admin1;
    std::vector<AdminName> admin2;
    std::vector<RegionFeature> region_features;
    std::vector<CountryNames> countries;
};

struct BuiltPlace {
    std::string id;
    std::string level;
    std::string name;
    std::string country_code;
    std::optional<std::string> admin1_code;
    double latitude = 0;
    double longitude = 0;
    std::optional<std::string> parent_id;
    std::optional<std::string> feature_code;
    std::optional<int64_t> population;
    std::vector<std::string> names;  // normalised, each once
};

// Why an alternate name was left out.
enum class LeftOut : std::size_t {
    OwnCountryOrRegion,  // it names the place's own country or region
    AreaElsewhere,       // it names a region or country that is not the town's own
    OwnCounty,           // it names the town's own county
};
inline constexpr std::size_t left_out_rules = 3;
using LeftOutCounts = std::array<std::size_t, left_out_rules>;

struct Assembly {
    std::vector<BuiltPlace> places;
    // Alternate names left out, by rule.
    LeftOutCounts names_left_out{};
    // Names without their generic word ("jefferson" for "Jefferson County") that were added.
    std::size_t county_short_names = 0;
    std::size_t region_short_names = 0;

    std::size_t left_out(LeftOut rule) const { return names_left_out[static_cast<std::size_t>(rule)]; }
};

// Every place with coordinates; a region or county that no source places is left out, and
// every country that any place lies in has its own row. An alternate name of a place that is
// also a name of its own country or region is left out ("USA" among the names of a town stays a
// name of the United States only), unless the place's primary name is one too: a town named like
// its region or country (Moscow, Luxembourg) keeps its names in other languages. A town also
// loses an alternate name that names a region or country elsewhere ("Illinois" for a town in
// Missouri) or its own county ("Jefferson" for Jeffersontown). Counties and regions are also
// found by their names without a generic word ("Jefferson", "Flintshire", "Powys").
Assembly assemble_places(const Sources& sources);

// A county's normalised name without its generic word ("sangamon county" -> "sangamon",
// "royal borough of windsor and maidenhead" -> "windsor and maidenhead"); empty when it has none.
std::string without_generic_words(const std::string& normalized);

}  // namespace gazetteer_builder
