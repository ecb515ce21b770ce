// The names places are shown by in labels, in the words of the people who read them: English names
// where the data gives an Irish or Welsh one, an area's own name where the data gives an English
// calque of it ("Haute-Garonne"), Romanian names in Romanian letters, the kind of an area named like
// a town it holds ("County Sligo", "Stockholms län", "São Paulo State"), each kind of area in one
// form in its country ("Provincia di Lucca", "Regierungsbezirk Köln"), names in their country's
// letters ("Vysočina", "Ukmergė"), and no town inside one of its own wards or named with one.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "sources.h"

namespace gazetteer_builder {

struct BuiltPlace;
struct Sources;

// One change of what a label shows.
struct LabelChange {
    enum class Why {
        EnglishName,  // the data's name is Irish or Welsh; the English one is shown
        Kind,         // the area is named like a town it holds: its kind is shown with its name
        OutOfWard,    // the town lay in one of its own wards or barrios: it lies in the area above
        OwnName,      // the table names the area as its records do ("Haute-Garonne", "County Mayo", "Vienna")
        Letters,      // the data writes Romanian with the letters of other languages ("ş" for "ș")
        SeatCountry,  // a land lies in the country its seat lies in today, not the one holding most of it
        OneForm,      // the one form its country's counties or regions are shown in ("Provincia di Lucca")
        Accents,      // the data writes the name without the letters its country writes it with
        TownName,     // the data names the town by a compound of it and its ward ("Teggiano-Macchiaroli")
        Saint,        // the data writes "Saint" or "St." where the place's country writes "St" ("St Ives")
        Island,       // an island of a bailiwick lies in the bailiwick, not in the island its country is named after
    };
    Why why = Why::EnglishName;
    std::string id;
    std::string from;  // the name before, the ward a town is taken out of, or a land's country before
    std::string to;    // the name shown, or the id or name of the place's new parent
    auto operator<=>(const LabelChange&) const = default;
};

// The historic table's places of their own, by the name of their row.
using HistoricIds = std::unordered_map<std::string, std::string>;

// A town that is the seat of its region and that the data puts in a county named as a ward or
// barrio ("Caguas" in "Cañabón Barrio") lies in the region instead.
std::vector<LabelChange> take_seats_out_of_wards(std::vector<BuiltPlace>& places);

// Shows the regions and counties the table of names shown names by the names it gives them, each as
// it is (no kind is added to "Vienna", a city that is its own state), and Romanian places in the
// letters Romanian writes; then the places by their English names where the data names them in Irish
// or Welsh (a county whose Natural Earth feature lists the data's name among its names in other
// languages, a town of the table of names shown), then the kind of every other county, region and
// division of the historic table that is named like a town it holds, or like its seat: a
// Scandinavian amt or län always, as its records write it. Before the kinds, the table's every rows
// show all of a country's counties or regions in one form, a region the data writes in plain letters
// by its Natural Earth name that has its letters ("Päijät-Häme"), a town and its county named alike
// in the letters of the one that has them ("Ukmergė"), and an Italian comune's seat the data names
// with its ward ("Teggiano-Macchiaroli") by the comune's name, and an island of a bailiwick that the
// table names (Alderney, Sark) in its bailiwick. Last, a saint's name in the name of a
// place of the British Isles is written "St", as its country writes it ("St Ives", "St Peter Port").
// The name shown (`shown_name`) is for
// labels; the place's names and its own name, which the matching reads, stay (but a town the table or
// its ward names otherwise, and a Romanian place, take the name shown as their own, which a search
// shows beside the label), and a name the table or the letters give is one more name of the place,
// so that a label is found again. A row of the
// table that names a town or area the data does not have, or an English name that is none of the
// town's names, fails.
brevanty::Result<std::vector<LabelChange>> show_names_in_users_words(std::vector<BuiltPlace>& places,
                                                                     const Sources& sources,
                                                                     const HistoricIds& historic_ids);

}  // namespace gazetteer_builder
