// Reading a later part that names places as the start of an area's name, cut short as records and
// indexes cut a province's name ("Gioia del Colle, Bar": the province of Bari, not Bar of Montenegro).
// Takes: the reading of a text, its exact answer, and its last part, cut short where the text ends.
// Gives: the part read as the area holding a town of the first part's name whose name begins with the
// part's letters and goes on, where the other parts agree.
// Keeps: it asks nothing unless the part is one word of three to five letters, the part itself was read
// as the answer and the first part, which names places, as none of it (a part that holds the answer is
// read so: "Inverness, Mégantic, Qué." is no Queensland); it walks up only from the few towns of the first
// part's name, never through the names that begin with the part's letters; the answer is a town of the
// first part's name.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_spelling.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

namespace {

// A name of more towns than this is too common to say which area a short part cuts.
constexpr std::size_t most_towns_walked = 8;
// A part of fewer letters begins too many areas' names; an index that cuts a name keeps a word of a few
// letters ("Bar", "Calt"), and a longer part that names places is meant whole ("Ireland", "Sussex Co").
constexpr std::size_t fewest_letters_cut = 3;
constexpr std::size_t most_letters_cut = 5;

// A name's letters in plain letters without its spaces, as short as it is ("Bar").
std::string letters_of(const std::string& normalized) {
    auto letters = fold_place_text(normalized);
    std::erase(letters, ' ');
    return letters;
}

}  // namespace

Result<std::optional<Respelling::Trial>> Respelling::area_cut_short(const PlaceReading& reading, const MatchSet& exact,
                                                                    std::size_t part) {
    auto letters = letters_of(reading.parts[part]);
    if (part == 0 || letters.size() < fewest_letters_cut || letters.size() > most_letters_cut ||
        reading.parts[part].find(' ') != std::string::npos || exact.parts_read.size() <= part ||
        exact.parts_read.front().read == PartRead::Answer || exact.parts_read[part].read != PartRead::Answer)
        return std::optional<Trial>();
    Places towns;
    for (const auto& name : readings_of(reading.parts.front()))
        for (auto& place : BV_TRY(counted_places_named(gazetteer_, name)))
            if (place.level == "locality") towns.push_back(std::move(place));
    towns = each_once(std::move(towns));
    if (towns.empty() || towns.size() > most_towns_walked) return std::optional<Trial>();
    std::vector<std::string> names;
    for (const auto& town : towns)
        for (const auto& id : BV_TRY(gazetteer_place_ancestors(gazetteer_, town))) {
            auto area = BV_TRY(query_place_by_id(gazetteer_, id));
            if (!area) continue;
            auto name = normalize_place_text(area->name);
            auto of_area = letters_of(name);
            if (of_area.size() > letters.size() && of_area.starts_with(letters) &&
                std::ranges::find(names, name) == names.end())
                names.push_back(std::move(name));
        }
    if (names.empty()) return std::optional<Trial>();
    auto trials = BV_TRY(agreed(reading, part, names, true));
    std::erase_if(trials, [&](const Trial& trial) {
        return std::ranges::none_of(trial.set.places, [&](const GazetteerPlace& place) {
            return std::ranges::find(towns, place.id, &GazetteerPlace::id) != towns.end();
        });
    });
    return chosen(std::move(trials), part);
}

}  // namespace brevanty::place_match
