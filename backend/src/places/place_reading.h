// Reading a place text as records write it, before any look-up: its comma-separated parts, the
// words of doubt and nearness and the notes that stand around the places it names, and the other
// readings of a part's abbreviated words.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevanty {

struct PlaceReading {
    // The normalised parts that name places, in order: notes, words of doubt and nearness read
    // off; a part that is only a site word ("Windsor, Castle") and a part that names no place
    // ("At sea", "on board") left out.
    std::vector<std::string> parts;
    // The indices of the parts a site word followed ("Buckingham, Palace"): a site within a town.
    std::vector<std::size_t> sites;
    // Of those, the parts that carried the site word themselves ("Windsor Castle"): where the later
    // parts hold no town of the name, the site bears another's name ("Beaumont Palace, Oxford").
    std::vector<std::size_t> named_sites;
    // Of the sites, the parts read as the town before a word of its ground, which may lie beyond the
    // town ("Ballarat Goldfields", "Bendigo Cemetery, Victoria"): the town is asked; a ground may bear an
    // area's name too ("Waverley Cemetery": the municipality of Waverley).
    std::vector<std::size_t> grounds;
    // Of the sites, the parts read as the town a unit of the land records is named after, which reaches
    // beyond the town ("Hundred of Kapunda"): the town is asked.
    std::vector<std::size_t> land_units;
    // The land whose records name such a unit so ("Hundred of Belvidere": South Australia's), where
    // the unit's words say one: a text that names no land after the unit means a town of that land,
    // else a place somewhere in it.
    std::string land_of_units;
    // The parts read as the town after a church's dedication ("San Felipe de Jesús de Chihuahua,
    // Chihuahua": Chihuahua), of those: where the answer is no town of that name, the church stands
    // somewhere in what the later parts name, which the record is asked of.
    std::vector<std::size_t> dedications;
    // The record is unsure of the place or names a place near it ("near Dublin", "prob. Cork",
    // "Cork?").
    bool unsure = false;
    // The text numbers a lot or a concession before any part that names a place ("Lot 16, P.E.I."): a
    // place within what the later parts name that the gazetteer does not know.
    bool lot_first = false;
    // A later part names a town the place lies near ("Mill Farm, near Paris, Kentucky"): that town
    // and the parts after it, which qualify the town.
    std::vector<std::string> near;
    // A note of what the place is now ("(now Merseyside)", "[now Poland]"): a further qualifier.
    std::optional<std::string> now;
    // The indices of the parts that name the district around a town by the town ("Kreis Hirschberg",
    // "OA Marbach"): the part holds the town's name.
    std::vector<std::size_t> districts;
    // Of those, the parts that name an uyezd of the Russian Empire ("Lida uyezd"), a district that
    // reached farther from its town than a German Kreis.
    std::vector<std::size_t> wide_districts;
    // The indices of the parts written as abbreviations, with their dots ("Penna.", "P.E.I.").
    std::vector<std::size_t> abbreviated;
    // The indices of the parts whose words hyphens join, as French records write a name ("Port-Royal",
    // "St-Jean-Baptiste").
    std::vector<std::size_t> hyphenated;
    // The indices of the parts whose words name the kind of area they are ("Provincia di Ragusa",
    // "Département de l'Aisne"): the area, not a city of its name.
    std::vector<std::size_t> areas_by_kind;
    // The parts whose words of a parish say whose records write them ("Mora socken": Sweden's), with
    // the codes of those countries.
    std::vector<std::pair<std::size_t, std::string_view>> countries;
};

// A text is read as far as its first 32 comma-separated parts (the rest is left out), and a part's
// notes in brackets as far as its first 8 (later ones stay words of the part).
// A part whose first words read as words of doubt or nearness is kept whole where `known` says the
// whole part names a place ("Near North Side", a neighbourhood of Chicago); `known` also keeps a
// name after "at" or "of" that begins with an article ("at The Hague").
// `land` says whether a normalised name is a country's, a state's or a province's, or their
// abbreviation: a text without commas that names no place whole is read in parts where its words
// end with one ("Bergen Norway", "Chicago Ill"). A dash between words separates parts as a comma
// does ("Crown Hill Cem - Indianapolis IN").
// `county` says whether the last words (the second text) name a county that holds a place the words
// before them (the first) name: such a text is read in parts there too ("Stockport Cheshire England",
// "Mullingar Westmeath"; "Boreham Wood" names no Boreham in a Wood County).
using KnownPlaceName = std::function<bool(const std::string& normalized)>;
using CountyHolds = std::function<bool(const std::string& places, const std::string& county)>;
PlaceReading read_place_text(std::string_view text, const KnownPlaceName& known = {}, const KnownPlaceName& land = {},
                             const CountyHolds& county = {});

// The readings of a normalised part: as written, then with the abbreviated words of place names
// written out ("mt kisco" is also "mount kisco", "washington co" "washington county").
std::vector<std::string> readings_of(const std::string& part);

// Of the readings of a part whose compass point is written short after the name ("brunswick e"), the one
// that turns the point before the name ("east brunswick"): the suburbs of Australia's indexes are named
// with the point after ("Brunswick East"), so that reading is a guess; none for other parts.
std::optional<std::string> compass_turned_before(const std::string& part);

// The part with its generic word written short for two words read as the word `readings_of` does not
// give ("quebec cty": "quebec city"); none where it ends with no such word.
std::optional<std::string> read_the_other_way(const std::string& part);

// A code or abbreviation: one to three plain letters, spaces aside ("usa", "u s", "nv").
bool is_code(std::string_view normalized);

// A part the gazetteer does not know that names a building or ground within a town ("Community
// Church", "Rose Hill Cem.", "St Giles"), rather than a village too small for the gazetteer.
bool names_a_site(std::string_view normalized);

// A site named by words of its own beside its site words ("Karrakatta Cemetery", "St John's Church"),
// not by them alone ("Cemetery", "Parish Church").
bool names_a_site_by_a_name(std::string_view normalized);

// A church named by its dedication ("St Andrew", "Holy Trinity", "Christ Church", "All Saints").
bool names_a_dedication(std::string_view normalized);

// The names in the title of Our Lady's church named by it alone ("Nuestra Señora de Guadalupe":
// "guadalupe"; "de los Dolores": "los dolores", then "dolores"), none for other words.
std::vector<std::string> names_in_title_of_dedication(std::string_view normalized);

}  // namespace brevanty
