// Stage 1 of the offline place matching: what each part of a text names. Its contract heads
// place_match_names.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"

namespace brevanty::place_match {

// One comma-separated part of a text: what it says and what the gazetteer finds for it.
struct Part {
    std::vector<std::string> texts;  // as written, then with its abbreviated words written out
    Places places;
    // The ids of the places found only through a name in plain letters ("Jyvaskyla"): a place
    // that bears the name as written goes before them.
    Ids plain;
    // The ids of the towns our table names by the text as a name of their time ("Pola": Pula).
    Ids period;
    // The part names the district around the town of its name ("Kreis Hirschberg").
    bool district = false;
    // The district is an uyezd, which reached farther from its town than a Kreis ("Lida uyezd").
    bool wide_district = false;
    // The part's words name the kind of area it is ("Provincia di Ragusa"): no city of its name.
    bool area_by_kind = false;
    // The part names a land with the word of its kind ("Kalmar län", "Kherson Gub."): its areas are
    // that land, never the town it is named after.
    bool land_by_kind = false;
    // The ids of the places found only as our table's abbreviations of the text ("N.H." for North
    // Holland), which the data does not name so.
    Ids abbreviated;
    // The countries whose places of the part's name it does not name ("Somerset", a county of
    // England named bare, names no county of the United States).
    CountryCodes ruled_out;
    // The ids of the places found only by turning a compass point written short after the name before
    // it ("Brunswick E": East Brunswick of New Jersey, beside Brunswick East of Victoria), which go after.
    Ids turned;
    // The part is written as an abbreviation, with its dots ("Kent.").
    bool written_short = false;
    // A county named bare read as the English one, though counties of the United States of its name hold
    // towns of the first part's name too: those towns.
    Places american_towns_too;
};

// What the reading says of the parts beside their texts.
struct Marks {
    std::vector<std::size_t> sites;        // the parts a site word followed: a town
    std::vector<std::size_t> districts;    // the parts that name a district by its town
    std::vector<std::size_t> abbreviated;  // the parts written as abbreviations
    std::vector<std::size_t> named_sites;  // the parts that carried their site word ("Windsor Castle")
    // the parts whose words say whose records write them, and the codes of those countries
    std::vector<std::pair<std::size_t, std::string_view>> countries;
    std::vector<std::size_t> areas_by_kind;   // the parts whose words name the kind of area they are
    std::vector<std::size_t> wide_districts;  // of the districts, those that reached farther ("Lida uyezd")
    std::vector<std::size_t> grounds;         // of the sites, the towns before their ground's word
    std::vector<std::size_t> land_units;      // of the sites, the towns a hundred is named after
};

bool own_name_of(const GazetteerPlace& place, const Part& part);
// The places the part names by a name of their own.
Places own_named(const Places& places, const Part& part);
bool named_in_full(const GazetteerPlace& place, const Part& part);
bool named_in_full_by_kind(const GazetteerPlace& area, const Part& part);
bool names_british_county_bare(const GazetteerPlace& place, const Part& part);
bool named_as_british_county(const GazetteerPlace& place, const Part& part);
bool in_british_isles(const GazetteerPlace& place);
Places written_first(Places places, const Part& part);

// Looks up what the parts of a text name, on one gazetteer connection.
class PartNames {
public:
    explicit PartNames(GazetteerConnection& gazetteer) : gazetteer_(gazetteer) {}

    Result<std::vector<Part>> parts_of(const std::vector<std::string>& texts, const Marks& marks);
    Result<Places> towns_left_out_by(const std::string& text);
    Result<CountryCodes> context_of(std::span<const Part> parts);

private:
    Result<Part> part_of(const std::string& text, const CountryCodes* later, bool written_short);
    Status read_codes(std::vector<Part>& parts);
    Status read_abbreviations_after_lands(std::vector<Part>& parts);
    // Whether the counties a part names hold a town of the first part's name: its bare British ones,
    // and those of the United States.
    struct Holding {
        bool british = false;
        bool american = false;
        Places american_towns;  // the towns of the first part's name the American counties hold
    };
    Status read_named_in_their_region(std::vector<Part>& parts);
    Status read_bare_british_counties(std::vector<Part>& parts);
    Result<Holding> counties_holding_first_town(const std::vector<Part>& parts, std::size_t i);

    GazetteerConnection& gazetteer_;
};

// The towns the builder adds that bear one of the part's names, whether the look-ups find them now or not:
// a state holding one of them is no state without a town of the name.
Result<Places> added_towns_named(GazetteerConnection& gazetteer, const Part& part);
// A look-up of the gazetteer's names with the places our lists add left out: the choosing reads a text
// by the counted places, and weighs the added places of its parts against the answer they give
// (place_match_standing.cpp).
template <auto query>
Result<std::vector<GazetteerPlace>> counted_only(GazetteerConnection& gazetteer, std::string_view text) {
    auto places = query(gazetteer, text);
    if (places) std::erase_if(*places, [](const GazetteerPlace& place) { return is_added_town(place.id); });
    return places;
}
inline constexpr auto counted_places_named = counted_only<query_places_by_normalized_name>;
// The places our lists add of any of the part's names, towns and areas, each once.
Result<Places> added_places_named(GazetteerConnection& gazetteer, const Part& part);

}  // namespace brevanty::place_match
