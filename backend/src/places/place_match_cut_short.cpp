// Reading a part as an area's name cut short, as records and indexes cut a province's name ("Gioia del
// Colle, Bar": the province of Bari, not Bar of Montenegro) and American records a county's before its
// word ("Lanc. Co., Pa.": Lancaster County).
// Takes: the reading of a text, its exact answer, and the part.
// Gives: a later part read as the area holding a town of the first part's name whose name begins with the
// part's letters and goes on, where the other parts agree; a part of a county's word read as the one
// county of the state a later part names whose words begin with its words.
// Keeps: an area is asked of only where the part is one word of three to five letters, the part itself was
// read as the answer and the first part, which names places, as none of it (a part that holds the answer
// is read so: "Inverness, Mégantic, Qué." is no Queensland); it walks up only from the few towns of the
// first part's name, never through the names that begin with the part's letters; the answer is a town of
// the first part's name. A county is read only within a state the text names, where one county alone
// begins so.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_spelling.h"
#include "places/place_reading.h"
#include "places/place_reading_internal.h"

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

namespace {

// A county's word after its name, as American records write it.
constexpr std::string_view county_words[]{"co", "county", "cty", "cnty"};
// The longest word of a county's name that records cut short ("Shen.", "Meck."); a longer one is the
// name whole, or misspelt.
constexpr std::size_t most_letters_of_a_cut_word = 6;
// A county's name records misspell within its state: a letter or two, in a name long enough to keep
// apart from its neighbours' ("Greenbriar", "Schuykill").
constexpr std::size_t fewest_letters_misspelt = 6;
constexpr std::size_t most_letters_misspelt = 2;

// A normalised name's words in plain letters.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    for (auto word : reading::words_of(text)) words.push_back(fold_place_text(std::string(word)));
    return words;
}

// Whether each of the cut words begins the word of the name in its place ("pr geo": "prince george s").
bool begins_words(const std::vector<std::string>& cut, const std::vector<std::string>& name) {
    if (cut.empty() || cut.size() > name.size()) return false;
    for (std::size_t i = 0; i < cut.size(); ++i)
        if (!name[i].starts_with(cut[i])) return false;
    return true;
}

}  // namespace

// A county's name cut short before its word, as American records write it ("Lanc. Co., Pa.", "Pr. Geo.
// Co., Md.", "A. A. Co."): the one county of the state a later part names whose words begin with the
// part's words, each with its own; a city's short form of our table stands for the city's name ("Balto.
// Co.": Baltimore County). A name misspelt by a letter or two is the one county of the state so near it
// ("Culpepper Co., Va.": Culpeper County), never one of another state. None where no state is named, or
// where the letters fit several of its counties: which was meant is the user's to say.
Result<std::optional<Respelling::Trial>> Respelling::county_cut_short(const PlaceReading& reading, std::size_t part,
                                                                      bool first_named) {
    auto words = words_of(reading.parts[part]);
    if (words.size() < 2 || std::ranges::find(county_words, words.back()) == std::end(county_words))
        return std::optional<Trial>();
    words.pop_back();
    auto cut = words;
    std::string joined;
    for (const auto& word : words) joined += (joined.empty() ? "" : " ") + word;
    bool short_form = false;
    for (const auto& place : BV_TRY(counted_only<query_places_by_abbreviation>(gazetteer_, joined)))
        if (place.level == "locality") {
            cut = words_of(normalize_place_text(place.name));
            short_form = true;
        }
    bool cut_short = short_form || std::ranges::all_of(cut, [](const std::string& word) {
                         return word.size() <= most_letters_of_a_cut_word;
                     });
    auto letters = [](const std::vector<std::string>& name) {
        std::string all;
        for (const auto& word : name) all += word;
        return all;
    };
    auto written = letters(words);
    bool spelt_out = written.size() >= fewest_letters_misspelt;
    if (!cut_short && !spelt_out) return std::optional<Trial>();
    Places states;
    for (auto j = part + 1; j < reading.parts.size(); ++j)
        for (const auto& name : readings_of(reading.parts[j]))
            for (auto query : {counted_places_named, counted_only<query_places_by_abbreviation>})
                for (auto& place : BV_TRY(query(gazetteer_, name)))
                    if (place.level == "region" && place.country_code == "US") states.push_back(std::move(place));
    Places begun;
    Places misspelt;
    for (const auto& state : each_once(std::move(states)))
        for (const auto& county : BV_TRY(query_counties_in(gazetteer_, state.id))) {
            auto name = words_of(normalize_place_text(county.name));
            if (!name.empty() && std::ranges::find(county_words, name.back()) != std::end(county_words))
                name.pop_back();
            if (cut_short && begins_words(cut, name)) begun.push_back(county);
            else if (spelt_out &&
                     spelling_distance(written, letters(name), most_letters_misspelt) <= most_letters_misspelt)
                misspelt.push_back(county);
        }
    auto& counties = begun.empty() ? misspelt : begun;
    if (counties.size() != 1) return std::optional<Trial>();
    return chosen(BV_TRY(agreed(reading, part, {normalize_place_text(counties.front().name)}, first_named)), part);
}

}  // namespace brevanty::place_match
