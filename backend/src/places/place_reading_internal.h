// The reading of a place text, within the reading: what the files of its marks, of its words and of
// the whole text ask of one another.
// Takes: the raw and the normalised words of one part.
// Gives: the marks of one part (place_part_marks.cpp), what its words say (place_part_words.cpp), for
// the reading of the whole text (place_text_reading.cpp).
// Keeps: nothing outside the reading includes it; the words themselves are the tables of
// place_words.h.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "places/place_reading.h"
#include "places/place_words.h"

namespace brevanty::reading {

// --- Words ----------------------------------------------------------------------------------------

std::vector<std::string_view> words_of(std::string_view text);
std::string joined(std::span<const std::string_view> words);
bool starts_with_words(std::span<const std::string_view> words, std::string_view phrase);
bool ends_with_words(std::span<const std::string_view> words, std::string_view phrase);

// --- The marks of one part (place_part_marks.cpp) ---------------------------------------------------

// One raw part with its marks of doubt ("Cork?", "Cork (?)") and its notes in brackets taken off:
// a note of what the place is now ("England (now Merseyside)", "Lancashire now Merseyside") is kept
// apart, a code after the name ("Alba (CN)") too, any other ("Richmond (Independent City)",
// "(historical)") read off.
struct RawPart {
    std::string text;  // normalised
    bool unsure = false;
    std::string now;   // normalised, empty when none
    std::string code;  // a code in brackets, normalised; empty when none
    // the other notes in brackets, normalised: a département or county where the gazetteer knows it
    // ("Orléans (Loiret)")
    std::vector<std::string> notes;
    std::string capitals;  // the two capitals that end it after a space, in lower case
    // normalised with its notes in brackets as words, where it has any: a name of its own where the
    // gazetteer knows it so ("Frankfurt (Oder)", "Winsen (Luhe)")
    std::string with_notes;
};

RawPart read_raw_part(std::string_view raw);
bool is_number(std::string_view word);
bool is_departement_number(std::string_view word);
bool raw_text_has_dot(std::string_view raw);
std::string_view word_written_with_dot(std::string_view raw, std::size_t index);
bool written_in_capitals(std::string_view raw);
bool capitals_are_codes(std::string_view text);
bool is_abbreviation(std::span<const std::string_view> words);
std::vector<std::string_view> without_postal_codes(std::vector<std::string_view> words);
bool is_postal_code(std::string_view word);
std::string departement_of_postal_code(std::string_view code);
std::size_t arrondissement_words_at_end(std::span<const std::string_view> words);
std::string sur_written_out(std::string_view text);

// The readings of a name written with the abbreviations of German records inside it ("Frankfurt a.
// M.", "Halle a/S", "Rothenburg o. d. Tauber", "Königsberg i. Pr.", "Beuthen O.S."): the name
// written out, then without its preposition, and the land it names apart, where one does; none for a
// name without them.
struct Written {
    std::vector<std::string> names;
    std::string base;  // the part where the gazetteer knows none of the names
    std::string land;
};
std::optional<Written> written_out(std::span<const std::string_view> words);
std::optional<Written> written_out_after_slash(std::span<const std::string_view> words);

// --- What the words of one part say (place_part_words.cpp) ----------------------------------------

// What a word before a place says of it.
enum class Said { Nothing, Unsure, Near };
Said said_by(std::string_view word);
bool is_word_before_a_place(std::string_view word);
// `written`: the word as the raw part writes it with its dot, empty where it has none; `next`: the word
// after it.
bool is_event_word(std::string_view word, std::string_view written, std::string_view next);
// A settlement's kind the Russian records write short before a town ("g. Uman"); `written` as above.
bool is_settlement_word(std::string_view word, std::string_view written);
// The number of words a church's, a parish's or a register's words and their confession take at the start
// ("Ned. Herv. Gemeente Kampen": three), none where the words begin with none or a saint's church follows.
std::size_t register_words_before(std::span<const std::string_view> words);
std::size_t site_words_at_end(std::span<const std::string_view> words);
// The town a French site's words and "de" stand before ("Cimetière de Lévis": Lévis), none where the
// words do not begin so.
std::optional<std::string> town_after_site_words(std::span<const std::string_view> words);
bool is_site_word(std::string_view part);
std::size_t ground_words_at_end(std::span<const std::string_view> words);
bool is_site_name_word(std::string_view word);
// The number of words before the name of a unit of the land records named after its town ("Hundred of
// Kapunda": two), none where the words begin with none or are all of them.
std::size_t land_unit_words_at_start(std::span<const std::string_view> words);
// The same for a parish of the land records, whose county the text after it names ("Parish of Portland",
// before "County of Normanby": two).
std::size_t land_parish_words_at_start(std::span<const std::string_view> words, std::string_view rest);
bool numbers_a_lot(std::span<const std::string_view> words);
bool says_where_without_a_place(std::span<const std::string_view> words);
bool is_everyday_word(std::string_view word);
bool is_article(std::string_view word);
std::optional<std::pair<std::string, std::string>> split_near(const std::string& part, bool dotted,
                                                              const KnownPlaceName& is_known);
bool is_district_word(std::string_view word);
bool is_district_word_after(std::string_view word);
// The town an uyezd's Russian adjective names ("Vasilkovskii": Vasilkov), where the gazetteer knows it.
std::optional<std::string> town_of_district_adjective(std::string_view name, const KnownPlaceName& is_known);
bool wraps_area_after(std::span<const std::string_view> words);
bool wraps_before(std::span<const std::string_view> words, std::size_t& length, bool& area);
std::optional<std::string_view> wraps_after(std::string_view word);

// A name the words records write around it wrap, and the countries whose records write them so.
struct Wrapped {
    std::string name;
    std::string_view countries;
    bool saint_alone = false;  // a mission named by its saint alone ("Misión San José")
    std::string land = {};     // the land the name lies in, which the words say ("california")
};
// `qualified`: later parts follow the words, which say where a township or town named so lies.
std::optional<Wrapped> unwrapped(std::span<const std::string_view> words, const KnownPlaceName& is_known,
                                 bool in_canada, bool qualified);
// The town a church or mission named by its dedication stands in, the longest name after a "de" the
// gazetteer knows ("San Gerónimo de Taos": Taos), a parish or settlement word before it aside; a
// saint's name of Spanish or Portuguese only, or a French dedication its words join by hyphens
// ("St-Germain-de-Rimouski": Rimouski; "St-Charles-des-Mines": Les Mines).
std::optional<std::string> town_after_dedication(std::span<const std::string_view> words,
                                                 const KnownPlaceName& is_known, bool joined_by_hyphens = false);
bool joins_dedication_by_hyphens(std::string_view raw);
std::optional<std::pair<std::string, std::string>> split_nordic_qualifier(std::span<const std::string_view> words,
                                                                          bool parts_after,
                                                                          const KnownPlaceName& is_known);
std::optional<std::pair<std::string, std::string>> split_land_after_in(std::span<const std::string_view> words,
                                                                       const KnownPlaceName& is_known,
                                                                       const KnownPlaceName& land);
std::optional<std::pair<std::string, bool>> named_in_sentence(std::span<const std::string_view> words,
                                                              const KnownPlaceName& is_known);

// A place named inside words the reading sets aside: a German church's town, a city's census ward,
// a district of South Carolina (its county: "Edgefield District"), a sentence's place. `name` is
// empty for a frazione the gazetteer does not know before the part that names its comune.
struct Within {
    std::string name;
    bool near = false;
};
std::optional<Within> named_within(std::span<const std::string_view> words, const KnownPlaceName& is_known,
                                   bool in_south_carolina, bool first_part, std::size_t parts_after);

}  // namespace brevanty::reading
