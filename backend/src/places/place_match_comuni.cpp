// The short names of Italy's comuni.
// Takes: the reading of a text and the answer the stages gave it.
// Gives: where the first part is the name a comune is written by without what follows it in its
// full name ("Monteleone" for Monteleone di Puglia, "Montemaggiore" for Montemaggiore Belsito) and a
// later part names a province of today or of the Kingdom of the Two Sicilies, a region or Italy, the
// comuni of that area whose names are the part or begin with it, the largest first: the one sure, several
// a guess among them ("Monteleone, Italy"). A quarter or hamlet of the part's name gives way to the
// comune ("Arpino, Terra di Lavoro" is the comune of Frosinone, not the quarter of Casoria).
// Keeps: an answer that is a comune's seat, or an area the first part names, stands; a saint's name alone is no short
// name (the names of churches and of many comuni begin so), and a text whose answer lies outside Italy is never asked
// about; the provinces of their time hold what they held (their members in our table), so a look-up beyond the answer's
// own costs only Italian texts not settled on a comune.
#include "places/place_match_comuni.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "places/place_words.h"

namespace brevanty::place_match {

namespace {

bool all_italian(const Places& places) {
    return !places.empty() &&
           std::ranges::all_of(places, [](const GazetteerPlace& place) { return place.country_code == "IT"; });
}

// Whether the data marks the town as the seat of an area: every comune's seat is one ("PPLA3"), its
// quarters and hamlets are not ("PPL").
Result<bool> is_seat(GazetteerConnection& gazetteer, const GazetteerPlace& town) {
    if (town.level != "locality") return false;
    auto code = BV_TRY(query_feature_code(gazetteer, town.id));
    return code.starts_with("PPLA") || code == "PPLC";
}

// Whether the part is a saint's name alone in Italian ("Santa Maria", "San Marco").
bool saint_alone(const std::string& part) {
    auto space = part.find(' ');
    if (space == std::string::npos || part.find(' ', space + 1) != std::string::npos) return false;
    auto first = std::string_view(part).substr(0, space);
    const auto* saint = place_words::row_of(place_words::saint_words, first);
    return saint && saint->written_by.find("it") != std::string_view::npos;
}

// The Italian areas the first later part that names any names.
Result<Places> italian_areas_after_first(GazetteerConnection& gazetteer, const PlaceReading& reading) {
    for (std::size_t i = 1; i < reading.parts.size(); ++i) {
        Places areas;
        for (const auto& name : readings_of(reading.parts[i]))
            for (auto query : {counted_places_named, counted_only<query_places_by_abbreviation>})
                for (auto& place : BV_TRY(query(gazetteer, name)))
                    if (is_area(place) && place.country_code == "IT") areas.push_back(std::move(place));
        if (!areas.empty()) return each_once(std::move(areas));
    }
    return Places();
}

// The comuni whose seats bear the name or a name that begins with it, in the areas.
Result<Places> comuni_named(GazetteerConnection& gazetteer, Whereabouts& whereabouts, const std::string& name,
                            const Places& areas) {
    auto found = BV_TRY(counted_places_named(gazetteer, name));
    for (auto& place : BV_TRY(query_places_by_name_going_on(gazetteer, name))) found.push_back(std::move(place));
    Places comuni;
    for (auto& town : each_once(std::move(found)))
        if (town.country_code == "IT" && BV_TRY(is_seat(gazetteer, town)) &&
            BV_TRY(whereabouts.lies_in(town, areas, Reach::Then)))
            comuni.push_back(std::move(town));
    std::vector<std::pair<int64_t, GazetteerPlace>> by_people;
    for (auto& town : comuni) by_people.emplace_back(BV_TRY(whereabouts.people_of(town)), std::move(town));
    std::ranges::stable_sort(by_people, std::ranges::greater{}, &std::pair<int64_t, GazetteerPlace>::first);
    Places largest_first;
    for (auto& [people, town] : by_people) largest_first.push_back(std::move(town));
    return largest_first;
}

}  // namespace

Result<MatchSet> comuni_of_short_name(GazetteerConnection& gazetteer, Whereabouts& whereabouts,
                                      const PlaceReading& reading, MatchSet set) {
    // (a saint's name alone begins the names of churches and of many comuni: "Santa Maria, Napoli" is asked)
    if (reading.parts.size() < 2 || reading.now || !all_italian(set.places) || saint_alone(reading.parts.front()))
        return set;
    if (set.places.size() == 1 && BV_TRY(is_seat(gazetteer, set.places.front()))) return set;
    // ("Province of Avellino, Italy": the first part names the area, by its kind's word or as the answer)
    bool first_names_area = std::ranges::find(reading.areas_by_kind, std::size_t{0}) != reading.areas_by_kind.end() ||
                            (!set.parts_read.empty() && set.parts_read.front().read == PartRead::Answer &&
                             std::ranges::any_of(set.places, is_area));
    if (first_names_area) return set;
    auto areas = BV_TRY(italian_areas_after_first(gazetteer, reading));
    if (areas.empty()) return set;
    auto comuni = BV_TRY(comuni_named(gazetteer, whereabouts, reading.parts.front(), areas));
    if (comuni.empty()) return set;
    set.certain = comuni.size() == 1;
    set.places = std::move(comuni);
    set.beside.clear();
    set.own_place_unknown = false;
    for (std::size_t i = 0; i < set.parts_read.size(); ++i)
        if (i == 0) set.parts_read[i].read = PartRead::Answer;
        else if (set.parts_read[i].read == PartRead::Answer) set.parts_read[i].read = PartRead::Holds;
    return set;
}

}  // namespace brevanty::place_match
