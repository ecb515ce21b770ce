// The words of a sentence around a place, the articles and everyday words, and the words records write
// short, one table per kind, in the form of the other tables of words (place_words.h).
// Takes: nothing; the reading of a text asks the tables.
// Gives: each kind's words, one row each, as place_words.h describes its rows.
// Keeps: a word of a known kind is one row of its table and nothing else.
#pragma once

#include <cstddef>
#include <string_view>

#include "places/place_word_rows.h"

namespace brevanty::place_words {

// --- Words of a sentence, articles and everyday words ---------------------------------------------

// Words that make a sentence of what comes before "in", "at" or "of" even alone ("Died in Boston",
// "vicinity of Bowling Green").
inline constexpr Word sentence_words[]{
    {"died", "en"},    {"born", "en"},      {"buried", "en"},   {"married", "en"},  {"lived", "en"},
    {"living", "en"},  {"resided", "en"},   {"residing", "en"}, {"vicinity", "en"}, {"services", "en"},
    {"funeral", "en"}, {"interment", "en"}, {"interred", "en"},
};

// The words of a record's event before its place and the parts that qualify it ("b. Adelaide, S.
// Australia", "died Melbourne, Victoria"), which say nothing of the place. One written short counts only with its dot
// ("Bur, Senegal" is Bur), and one of a single letter only in small letters before a word of a name's length ("D.C.",
// "B. C." are lands).
enum class Event { Whole, Short };
inline constexpr WordSaying<Event> event_words[]{
    {"born", "en", Event::Whole},     {"died", "en", Event::Whole},     {"buried", "en", Event::Whole},
    {"baptised", "en", Event::Whole}, {"baptized", "en", Event::Whole}, {"christened", "en", Event::Whole},
    {"married", "en", Event::Whole},  {"resided", "en", Event::Whole},  {"residence", "en", Event::Whole},
    {"b", "en", Event::Short},        {"bp", "en", Event::Short},       {"bapt", "en", Event::Short},
    {"chr", "en", Event::Short},      {"d", "en", Event::Short},        {"bur", "en", Event::Short},
    {"m", "en", Event::Short},        {"res", "en", Event::Short},
};

// The kinds of settlement the Russian metrical books write short before a town's name, in small letters
// with the dot: "g." gorod, "m." mestechko, "s." selo, "d." derevnya ("g. Uman", "m. Fastov"). They say
// nothing of which place it is; a capital is a name's initial ("S. Paulo", "M. Gladbach").
inline constexpr Word settlement_words_before[]{{"g", "ru"}, {"m", "ru"}, {"s", "ru"}, {"d", "ru"}};

// Words that say where a person was without naming a place: lost at sea, on board, on the way.
inline constexpr Word no_place_words[]{
    {"lost at sea", "en"}, {"died at sea", "en"}, {"buried at sea", "en"}, {"drowned at sea", "en"},
    {"on board", "en"},    {"onboard", "en"},     {"aboard", "en"},        {"en route", "en"},
    {"enroute", "en"},     {"in route", "en"},    {"on route", "en"},      {"in transit", "en"},
    {"on the way", "en"},  {"on way", "en"},      {"on voyage", "en"},     {"on the voyage", "en"},
    {"on ship", "en"},     {"on the ship", "en"}, {"on a ship", "en"},
};

// Words for a town's harbour before "of", which stand in the town where no place bears the whole name
// ("port of Liverpool").
inline constexpr Word harbour_words[]{{"port", "en"}, {"harbour", "en"}, {"harbor", "en"}};

// Words that join a sentence's words or two places, never a name and a land ("Wales or Normandy",
// "on trip from Cal", "killed by Conn").
inline constexpr Word joining_words[]{
    {"or", "en"}, {"and", "en"}, {"from", "en"}, {"to", "en"},  {"by", "en"},
    {"in", "en"}, {"of", "en"},  {"at", "en"},   {"for", "en"}, {"near", "en"},
};

// Words that join a saint's name and another in a place's name ("Saint-Antoine-de-Tilly").
enum class Joins {
    Names,             // within the name only
    NamesAfterParish,  // and after a parish word before it ("Paroisse de Saint-Pierre-les-Becquets")
};
inline constexpr WordSaying<Joins> name_joining_words[]{
    {"de", "fr es pt", Joins::NamesAfterParish},
    {"des", "fr", Joins::Names},
    {"du", "fr", Joins::NamesAfterParish},
    {"la", "fr", Joins::Names},
    {"les", "fr", Joins::Names},
    {"lès", "fr", Joins::Names},
    {"sur", "fr", Joins::Names},
    {"en", "fr", Joins::Names},
    {"del", "es it", Joins::Names},
    {"da", "pt it", Joins::NamesAfterParish},
    {"do", "pt", Joins::NamesAfterParish},
    {"dos", "pt", Joins::Names},
    {"das", "pt", Joins::Names},
    {"d", "fr", Joins::Names},
    {"di", "it", Joins::NamesAfterParish},
};

// Articles, which a name may begin with ("The Hague") as everyday speech does ("at the mill"), and
// words of everyday speech that follow "at" or "of" where a record says where a person was without
// naming a place ("at home", "of this parish"), never the name of a place.
enum class Everyday { Article, Speech };
inline constexpr WordSaying<Everyday> everyday_words[]{
    {"the", "en", Everyday::Article},    {"a", "en", Everyday::Article},         {"an", "en", Everyday::Article},
    {"home", "en", Everyday::Speech},    {"sea", "en", Everyday::Speech},        {"church", "en", Everyday::Speech},
    {"school", "en", Everyday::Speech},  {"work", "en", Everyday::Speech},       {"hospital", "en", Everyday::Speech},
    {"house", "en", Everyday::Speech},   {"residence", "en", Everyday::Speech},  {"farm", "en", Everyday::Speech},
    {"war", "en", Everyday::Speech},     {"front", "en", Everyday::Speech},      {"rest", "en", Everyday::Speech},
    {"birth", "en", Everyday::Speech},   {"night", "en", Everyday::Speech},      {"day", "en", Everyday::Speech},
    {"college", "en", Everyday::Speech}, {"camp", "en", Everyday::Speech},       {"prison", "en", Everyday::Speech},
    {"jail", "en", Everyday::Speech},    {"asylum", "en", Everyday::Speech},     {"office", "en", Everyday::Speech},
    {"present", "en", Everyday::Speech}, {"unknown", "en", Everyday::Speech},    {"same", "en", Everyday::Speech},
    {"place", "en", Everyday::Speech},   {"there", "en", Everyday::Speech},      {"here", "en", Everyday::Speech},
    {"this", "en", Everyday::Speech},    {"that", "en", Everyday::Speech},       {"his", "en", Everyday::Speech},
    {"her", "en", Everyday::Speech},     {"their", "en", Everyday::Speech},      {"my", "en", Everyday::Speech},
    {"our", "en", Everyday::Speech},     {"its", "en", Everyday::Speech},        {"your", "en", Everyday::Speech},
    {"large", "en", Everyday::Speech},   {"sanatorium", "en", Everyday::Speech},
};

// A word of a compass point, which names a land's part ("Deep South", "West Midlands") rather than
// the land.
inline constexpr Word compass_words[]{
    {"north", "en"},     {"south", "en"},     {"east", "en"},      {"west", "en"},
    {"northeast", "en"}, {"northwest", "en"}, {"southeast", "en"}, {"southwest", "en"},
};

// --- Words written short --------------------------------------------------------------------------

// The words records write short in a place's name, and the whole word ("Mt. Kisco", "Washington Co.",
// and Mexico's "Cd. Juárez", "Gral. Terán", "Sabinas Hgo.", "Ntra. Sra."; Melbourne as Victoria's registers
// and directories shorten it, "Melb E").
enum class Short {
    Within,     // anywhere in the name ("Hr. Grace": Harbour Grace)
    InName,     // so in a name of several words only: alone it is a code ("Hgo. del Parral", but "Hgo.")
    AfterName,  // a generic word after the name ("Washington Co.", "Kalisz g.")
    // a compass point at either end of a suburb's name, a letter alone only at its end ("Nth Fitzroy",
    // "Brunswick E"): written out on either side of the name, as Australia's suburbs are named after
    // their town ("Fitzroy North", "East Melbourne")
    Compass,
    Leading,  // a saint's word before the rest of a name only ("S. Roque"; not the "s" of "St. Paul's")
};
struct ShortWord {
    std::string_view word;
    std::string_view written_by;
    std::string_view whole;
    Short where;
};
inline constexpr ShortWord short_words[]{
    {"mt", "en", "mount", Short::Within},         {"ft", "en", "fort", Short::Within},
    {"st", "en", "saint", Short::Within},         {"ste", "fr", "sainte", Short::Within},
    {"sta", "es it pt", "santa", Short::Within},  {"s", "pt", "são", Short::Leading},
    {"pt", "en", "point", Short::Within},         {"hts", "en", "heights", Short::Within},
    {"dist", "en", "district", Short::Within},    {"gub", "pl ru", "gubernia", Short::Within},
    {"woj", "pl", "województwo", Short::Within},  {"hr", "en", "harbour", Short::Within},
    {"hbr", "en", "harbour", Short::Within},      {"fd", "fr", "ferrand", Short::Within},
    {"co", "en", "county", Short::AfterName},     {"cnty", "en", "county", Short::AfterName},
    {"cty", "en", "county", Short::AfterName},    {"par", "en", "parish", Short::AfterName},
    {"twp", "en", "township", Short::AfterName},  {"g", "pl ru", "gubernia", Short::AfterName},
    {"cd", "es", "ciudad", Short::InName},        {"gral", "es", "general", Short::InName},
    {"hgo", "es", "hidalgo", Short::InName},      {"sgo", "es", "santiago", Short::InName},
    {"sn", "es", "san", Short::InName},           {"ntra", "es", "nuestra", Short::InName},
    {"sra", "es", "señora", Short::InName},       {"g", "pl ru", "gubernia", Short::AfterName},
    {"gr", "de", "groß", Short::Within},          {"dt", "de", "deutsch", Short::Within},
    {"frankf", "de", "frankfurt", Short::Within}, {"nth", "en", "north", Short::Compass},
    {"sth", "en", "south", Short::Compass},       {"est", "en", "east", Short::Compass},
    {"wst", "en", "west", Short::Compass},        {"e", "en", "east", Short::Compass},
    {"w", "en", "west", Short::Compass},          {"cté", "fr", "comté", Short::Within},
    {"melb", "en", "melbourne", Short::Within},
};

// The women saints French Canada's places are named after, whom English records write after "St."
// as after a man's name ("St. Anne de la Perade": Sainte-Anne-de-la-Pérade), in plain letters.
inline constexpr Word women_saints_after_st[]{
    {"anne", "en"},      {"marie", "en"},      {"genevieve", "en"}, {"famille", "en"},   {"rose", "en"},
    {"foy", "en"},       {"therese", "en"},    {"claire", "en"},    {"julie", "en"},     {"agathe", "en"},
    {"brigitte", "en"},  {"cecile", "en"},     {"justine", "en"},   {"monique", "en"},   {"helene", "en"},
    {"madeleine", "en"}, {"petronille", "en"}, {"sophie", "en"},    {"ursule", "en"},    {"victoire", "en"},
    {"elisabeth", "en"}, {"angele", "en"},     {"perpetue", "en"},  {"melanie", "en"},   {"scholastique", "en"},
    {"emelie", "en"},    {"marthe", "en"},     {"flavie", "en"},    {"luce", "en"},      {"dorothee", "en"},
    {"thecle", "en"},    {"marguerite", "en"}, {"jeanne", "en"},    {"philomene", "en"}, {"clotilde", "en"},
    {"beatrix", "en"},   {"sabine", "en"},
};

// The short forms of a name only one country's records write: a part that holds one keeps to that
// country's places, where it has one of the name ("Melb W": West Melbourne of Victoria, not of Florida).
inline constexpr Word short_words_of_countries[]{{"melb", "AU"}};

// The generic words written short after a name that records write for two words, with the other one:
// "Cty" is County ("Hart Cty, Ky") as the table above reads it, and City ("Quebec Cty").
struct OtherWhole {
    std::string_view word;
    std::string_view whole;
};
inline constexpr OtherWhole short_words_read_two_ways[]{{"cty", "city"}};

// The river, region or land records shorten after a German town's preposition ("Frankfurt a. M.",
// "Königsberg i. Pr."), and what stands for the town where the gazetteer knows no whole name: a land
// qualifies the town, a river leaves the town alone, and a short form that may stand for two names
// ("i. B.": Bayern, Baden, Böhmen) leaves the part as written.
enum class Shortened { Land, River, Unsure };
struct ShortName {
    std::string_view word;
    std::string_view written_by;
    std::string_view name;
    Shortened kind;
};
inline constexpr ShortName short_names[]{
    {"m", "de", "main", Shortened::River},        {"o", "de", "oder", Shortened::River},
    {"s", "de", "saale", Shortened::River},       {"h", "de", "havel", Shortened::Unsure},
    {"br", "de", "breisgau", Shortened::Unsure},  {"b", "de", "bayern", Shortened::Unsure},
    {"bay", "de", "bayern", Shortened::Land},     {"th", "de", "thüringen", Shortened::Land},
    {"thür", "de", "thüringen", Shortened::Land}, {"thur", "de", "thüringen", Shortened::Land},
    {"v", "de", "vogtland", Shortened::Land},     {"vogtl", "de", "vogtland", Shortened::Land},
    {"pom", "de", "pommern", Shortened::Land},    {"pomm", "de", "pommern", Shortened::Land},
    {"e", "de", "elsass", Shortened::Land},       {"els", "de", "elsass", Shortened::Land},
    {"pr", "de", "preußen", Shortened::Land},     {"schl", "de", "schlesien", Shortened::Land},
    {"w", "de", "westfalen", Shortened::Land},    {"westf", "de", "westfalen", Shortened::Land},
    {"opf", "de", "oberpfalz", Shortened::Land},  {"rsgb", "de", "riesengebirge", Shortened::Unsure},
    {"t", "de", "tauber", Shortened::River},      {"p", "de", "posen", Shortened::Land},
    {"nm", "de", "neumark", Shortened::Land},
};

// "i. B." after a town: im Breisgau, in Böhmen, in Bayern or in Baden. The whole names are tried;
// else the town is read with the short form apart, which the table of abbreviations reads as each
// of those lands, the one that holds the town answering ("Reichenberg i. B.": Liberec in Bohemia).
inline constexpr std::string_view lands_of_b[]{"breisgau", "böhmen", "bayern", "baden"};

}  // namespace brevanty::place_words
