// What the stages of the offline place matching share: the lists of places they hand on, the answer
// they build, and questions of a place or a list of places that need no look-up.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "places/gazetteer.h"

namespace brevanty::place_match {

using Places = std::vector<GazetteerPlace>;

using CountryCodes = std::set<std::string, std::less<>>;

using Ids = std::set<std::string, std::less<>>;

// Whether a place lying in a country of its time counts: only where the country of today holds
// nothing of the name.
enum class Reach { Today, Then };

// What a part of a text was read as, for the answer the matching gave.
enum class PartRead {
    Answer,    // the answer, or the part that names it
    Holds,     // a place that holds the answer (its county, state, land of its time, country) or a town it lies by
    SetAside,  // words that name no place: a blank part, a note, a site, a district
    // a name the gazetteer does not know between the answer and a later part that holds it ("Kilkee,
    // Kilfearagh, Co. Clare")
    Between,
    // a name the gazetteer does not know, or an area that holds none of the answer, with no later part
    // that holds it ("Nicosia, Sicilia" read as Nicosia of Cyprus)
    NotUnderstood,
    // a site before an area that names the text's own place within it ("Fort Dearborn, Illinois")
    NamedWithin,
};

struct PartReading {
    std::string text;
    PartRead read = PartRead::SetAside;
    // Where no place bears the part as the record spells it and it was read as a place of a spelling
    // near it: the record's spelling and the name of that place ("Missisippi", "Mississippi").
    std::string written;
    std::string read_as;
};

struct MatchSet {
    Places places;
    // False when the answer is a town that only a later part named, after a first part that the
    // gazetteer does not know ("Lathom, Chester"): the text may name a place near that town.
    bool certain = true;
    // The record is unsure of the place or names a place near it ("near Dublin", "prob. Cork").
    bool unsure = false;
    // The places offered beside the answer, after it: a county the town lies near, a town named
    // after a district.
    Ids beside;
    // The answer is an area a later part names, where the gazetteer does not know the place the
    // text names first ("Govan, Lanarkshire"): the text lies somewhere in it.
    bool own_place_unknown = false;
    // What each part of the text was read as, in order; the confidence is decided from it.
    std::vector<PartReading> parts_read;
};

// The first part not understood, if any.
const PartReading* part_not_understood(const MatchSet& set);

bool is_region_or_country(const GazetteerPlace& place);
bool is_area(const GazetteerPlace& place);
Places areas_of(const Places& places);
Places of_level(const Places& places, std::string_view level);
Places in_countries(const Places& places, const CountryCodes& codes);
CountryCodes countries_of_level(const Places& part, std::string_view level);
Places each_once(Places places);
// The towns with the same town the data lists twice kept once, the first: two of one name and region
// within a kilometre or two are one town ("Villa Unión, Coahuila": its seat and a point of it).
Places one_town_each(Places places);
Places most_specific(Places places);
bool is_historic_place(const GazetteerPlace& place);
bool named_like_town(const GazetteerPlace& county, const GazetteerPlace& town);
bool names_a_land_and_its_capital(const Places& places);
// Whether a normalised part names a land with the word of its kind ("Kalmar län", "Kherson Gub.", "Kuban
// Oblast", "Regierungsbezirk Arnsberg", "Cork County"), and the name beside that word.
bool names_a_land_by_kind(std::string_view normalized);
// Whether the place is an island by its full name ("Ilha do Pico", "Cres Island").
bool is_island(const GazetteerPlace& place);
std::string_view name_beside_land_word(std::string_view normalized);

}  // namespace brevanty::place_match
