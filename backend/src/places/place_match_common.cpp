#include "places/place_match_common.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <span>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_words.h"

namespace brevanty::place_match {

const PartReading* part_not_understood(const MatchSet& set) {
    auto found = std::ranges::find(set.parts_read, PartRead::NotUnderstood, &PartReading::read);
    return found == set.parts_read.end() ? nullptr : &*found;
}

bool is_region_or_country(const GazetteerPlace& place) {
    return place.level == "region" || place.level == "country";
}

// Regions, counties and countries: the places that give a text its context.
bool is_area(const GazetteerPlace& place) {
    return is_region_or_country(place) || place.level == "county";
}

Places areas_of(const Places& places) {
    Places areas;
    std::ranges::copy_if(places, std::back_inserter(areas), is_area);
    return areas;
}

Places of_level(const Places& places, std::string_view level) {
    Places kept;
    std::ranges::copy_if(places, std::back_inserter(kept),
                         [&](const GazetteerPlace& place) { return place.level == level; });
    return kept;
}

Places in_countries(const Places& places, const CountryCodes& codes) {
    Places kept;
    std::ranges::copy_if(places, std::back_inserter(kept),
                         [&](const GazetteerPlace& place) { return codes.contains(place.country_code); });
    return kept;
}

// The countries of the places of this level in the part.
CountryCodes countries_of_level(const Places& part, std::string_view level) {
    CountryCodes codes;
    for (const auto& place : part)
        if (place.level == level) codes.insert(place.country_code);
    return codes;
}

// The places sorted by id, each once.
Places each_once(Places places) {
    std::ranges::stable_sort(places, {}, &GazetteerPlace::id);
    auto [first, last] = std::ranges::unique(places, {}, &GazetteerPlace::id);
    places.erase(first, last);
    return places;
}

Places one_town_each(Places places) {
    constexpr double same_town_km = 2;
    auto listed_before = [&](std::size_t at) {
        const auto& town = places[at];
        return std::ranges::any_of(std::span(places).first(at), [&](const GazetteerPlace& other) {
            return other.level == "locality" && other.name == town.name && other.admin1_code == town.admin1_code &&
                   other.country_code == town.country_code && km_between(other, town) <= same_town_km;
        });
    };
    Places kept;
    for (std::size_t at = 0; at < places.size(); ++at)
        if (places[at].level != "locality" || !listed_before(at)) kept.push_back(places[at]);
    return kept;
}

// The places of the best rank among these, sorted by id, each once.
Places most_specific(Places places) {
    int best = place_level(places);
    std::erase_if(places, [&](const GazetteerPlace& place) { return level_rank(place.level) != best; });
    return each_once(std::move(places));
}

// A historic county, land or country of its time that is a place of its own (the builder gives it
// an id of this form), not a place of today it widens.
bool is_historic_place(const GazetteerPlace& place) {
    return place.id.starts_with("historic:");
}

// Whether the county bears the town's name, with or without its generic word ("Tarnów", "Derby").
bool named_like_town(const GazetteerPlace& county, const GazetteerPlace& town) {
    auto name = normalize_place_text(county.name);
    auto town_name = normalize_place_text(town.name);
    return town_name == name || town_name == without_generic_words(name);
}

// Whether the places are a province or state and the town of its name that it holds, its capital
// ("Quebec": the province and Québec City, the data writing one name without its accent; "Panamá"):
// the name alone does not say which is meant.
bool names_a_land_and_its_capital(const Places& places) {
    auto plain = [](const GazetteerPlace& place) { return fold_place_text(normalize_place_text(place.name)); };
    return std::ranges::any_of(of_level(places, "region"), [&](const GazetteerPlace& land) {
        return std::ranges::any_of(of_level(places, "locality"), [&](const GazetteerPlace& town) {
            return town.country_code == land.country_code && town.admin1_code == land.admin1_code &&
                   plain(town) == plain(land);
        });
    });
}

// A word records write before or after a land's name for its kind.
bool is_land_word(std::string_view word) {
    return place_words::holds(place_words::land_kind_words, word);
}

bool is_island(const GazetteerPlace& place) {
    auto name = normalize_place_text(place.name);
    std::string_view words(name);
    if (place_words::holds(place_words::island_words, words.substr(0, words.find(' ')))) return true;
    // an island of our historic table named in English with the word after ("Cres Island"); a state or
    // province of today so named ("Rhode Island") is no island of ours
    auto last = words.rfind(' ');
    return is_historic_place(place) && last != std::string_view::npos &&
           place_words::holds(place_words::island_words, words.substr(last + 1));
}

bool names_a_land_by_kind(std::string_view normalized) {
    auto first = normalized.find(' ');
    if (first == std::string_view::npos) return false;
    return is_land_word(normalized.substr(0, first)) || is_land_word(normalized.substr(normalized.rfind(' ') + 1));
}

std::string_view name_beside_land_word(std::string_view normalized) {
    if (!names_a_land_by_kind(normalized)) return normalized;
    auto last = normalized.rfind(' ');
    if (is_land_word(normalized.substr(last + 1))) return normalized.substr(0, last);
    return normalized.substr(normalized.find(' ') + 1);
}

}  // namespace brevanty::place_match
