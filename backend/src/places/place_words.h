// The words records write around a place, one table per kind.
// Takes: nothing; the reading of a text asks the tables.
// Gives: each kind's words, one row each: the word (or words) as the reading compares it, normalised
// (lower case, dots and hyphens as spaces: "P.L.U." is "p l u"); the languages that write it ("en de",
// lower case) or the countries whose records do ("SE FI", upper case; none where many do); and, where
// the words of one kind say different things, what this one says of the place.
// Keeps: a word of a known kind is one row of its table and nothing else; the order of the rows does
// not matter, the longest words that match being read first where a table holds words within words.
// The words of a sentence and those written short stand in place_words_written.h, which this includes.
#pragma once

#include <cstddef>
#include <string_view>

#include "places/place_word_rows.h"
#include "places/place_words_written.h"

namespace brevanty::place_words {

// --- Words before a place -------------------------------------------------------------------------

// Doubt: the record is unsure of the place ("prob. Cork", "London (probably)").
inline constexpr Word doubt_words[]{
    {"prob", "en"}, {"probably", "en"}, {"poss", "en"}, {"possibly", "en"}, {"abt", "en"}, {"about", "en"},
};

// Nearness: the place lies near the one named, not in it.
enum class Nearness {
    Before,         // before the town ("near Dublin", "nr. Bradford")
    Between,        // between the place and the town ("Deutz bei Köln")
    BetweenDotted,  // so only where the part has its dot ("Deutz b. Köln")
    InSentence,     // in a sentence before the town's name ("vicinity of Bowling Green", "Battle of Shiloh")
};
inline constexpr WordSaying<Nearness> nearness_words[]{
    {"near", "en", Nearness::Before},         {"nr", "en", Nearness::Before},
    {"bei", "de", Nearness::Between},         {"b", "de", Nearness::BetweenDotted},
    {"vicinity", "en", Nearness::InSentence}, {"battle", "en", Nearness::InSentence},
    {"siege", "en", Nearness::InSentence},    {"seige", "en", Nearness::InSentence},
};

// A person's tie to the place ("of Liverpool", "at Leeds", "in Ottumwa"), which says nothing of the
// place itself.
inline constexpr Word tie_words[]{{"of", "en"}, {"at", "en"}, {"in", "en"}};

// A note of what the place is now ("(now Merseyside)", "Stratum (thans Eindhoven)"): a further
// qualifier. Short words are read so only in brackets, where no name holds them ("Nu" is a name too).
enum class NowNote {
    Anywhere,    // in brackets, or between a name and what it is now ("Lancashire now Merseyside")
    InBrackets,  // only at the head of a note in brackets ("Stratum (nu Eindhoven)")
};
inline constexpr WordSaying<NowNote> now_words[]{
    {"now", "en", NowNote::Anywhere},
    {"thans", "nl", NowNote::Anywhere},
    {"nu", "nl", NowNote::InBrackets},
};

// --- Sites within a town --------------------------------------------------------------------------

enum class Site {
    Named,      // a part with the word names a building or ground ("Rose Hill Cem.", "Zion Chapel")
    AfterTown,  // so, and after a town's name it is a site within that town ("Windsor Castle")
    // so, and after a town's name, before no part but lands, it is the town's ground, which may lie
    // beyond the town ("Ballarat Goldfields", "Bendigo Cemetery, Victoria", "Rookwood Necropolis,
    // N.S.W."): the town, asked
    OfTown,
};
inline constexpr WordSaying<Site> site_words[]{
    {"abbey", "en", Site::AfterTown},     {"academy", "en", Site::Named},
    {"asylum", "en", Site::AfterTown},    {"lunatic asylum", "en", Site::AfterTown},
    {"barracks", "en", Site::AfterTown},  {"base", "en", Site::Named},
    {"burial ground", "en", Site::Named}, {"burying ground", "en", Site::Named},
    {"baptist", "en", Site::Named},       {"castle", "en", Site::AfterTown},
    {"cathedral", "en", Site::AfterTown}, {"catholic", "en", Site::Named},
    {"cem", "en", Site::Named},           {"cemetary", "en", Site::Named},
    {"cemetery", "en", Site::OfTown},     {"ch", "en", Site::Named},
    {"chap", "en", Site::Named},          {"chapel", "en", Site::AfterTown},
    {"chur", "en", Site::Named},          {"church", "en", Site::AfterTown},
    {"churchyard", "en", Site::Named},    {"college", "en", Site::Named},
    {"crematorium", "en", Site::Named},   {"episcopal", "en", Site::Named},
    {"farm", "en", Site::Named},          {"fort", "en", Site::Named},
    {"grave", "en", Site::Named},         {"graveyard", "en", Site::Named},
    {"hall", "en", Site::Named},          {"home", "en", Site::Named},
    {"hospital", "en", Site::OfTown},     {"hotel", "en", Site::Named},
    {"house", "en", Site::Named},         {"infirmary", "en", Site::Named},
    {"inn", "en", Site::Named},           {"jail", "en", Site::Named},
    {"kirk", "en", Site::Named},          {"library", "en", Site::Named},
    {"lutheran", "en", Site::Named},      {"manor", "en", Site::Named},
    {"mausoleum", "en", Site::Named},     {"meeting", "en", Site::Named},
    {"memorial", "en", Site::Named},      {"methodist", "en", Site::Named},
    {"minster", "en", Site::Named},       {"monument", "en", Site::Named},
    {"mosque", "en", Site::Named},        {"museum", "en", Site::Named},
    {"palace", "en", Site::AfterTown},    {"presbyterian", "en", Site::Named},
    {"priory", "en", Site::Named},        {"prison", "en", Site::OfTown},
    {"room", "en", Site::Named},          {"school", "en", Site::Named},
    {"seminary", "en", Site::Named},      {"synagogue", "en", Site::Named},
    {"temple", "en", Site::Named},        {"tomb", "en", Site::Named},
    {"tower", "en", Site::Named},         {"university", "en", Site::Named},
    {"workhouse", "en", Site::AfterTown}, {"union workhouse", "en", Site::AfterTown},
    {"necropolis", "en", Site::OfTown},   {"gaol", "en", Site::OfTown},
    {"goldfield", "en", Site::OfTown},    {"goldfields", "en", Site::OfTown},
    {"gold field", "en", Site::OfTown},   {"gold fields", "en", Site::OfTown},
    {"diggings", "en", Site::OfTown},     {"penal settlement", "en", Site::OfTown},
    {"abbaye", "fr", Site::Named},        {"basilique", "fr", Site::Named},
    {"cathédrale", "fr", Site::Named},    {"chapelle", "fr", Site::Named},
    {"château", "fr", Site::Named},       {"chateau", "fr", Site::Named},
    {"cimetière", "fr", Site::Named},     {"couvent", "fr", Site::Named},
    {"église", "fr", Site::Named},        {"eglise", "fr", Site::Named},
    {"monastère", "fr", Site::Named},     {"prieuré", "fr", Site::Named},
    {"paroisse", "fr", Site::Named},      {"dom", "de", Site::Named},
    {"friedhof", "de", Site::Named},      {"kirche", "de", Site::Named},
    {"kloster", "de", Site::Named},       {"schloss", "de", Site::Named},
    {"kerk", "nl", Site::Named},          {"kirke", "da no", Site::AfterTown},
    {"kirken", "da no", Site::AfterTown}, {"stavkirke", "no", Site::AfterTown},
    {"kyrkje", "nn", Site::AfterTown},    {"stavkyrkje", "nn", Site::AfterTown},
    {"kyrka", "sv", Site::AfterTown},     {"kyrkan", "sv", Site::AfterTown},
    {"kirkja", "is fo", Site::AfterTown}, {"kirkko", "fi", Site::AfterTown},
    {"catedral", "es pt", Site::Named},   {"convento", "es it pt", Site::Named},
    {"iglesia", "es", Site::Named},       {"parroquia", "es", Site::Named},
    {"castello", "it", Site::Named},      {"chiesa", "it", Site::Named},
    {"duomo", "it", Site::Named},         {"parrocchia", "it", Site::Named},
};

// The words of a site French records write before "de" and the town it stands in ("Cimetière de
// Saint-Jean-Port-Joli", "Église de Lévis"): the site of that town, as "Bendigo Cemetery" is Bendigo's.
inline constexpr Word site_words_before_town[]{
    {"cimetière", "fr"}, {"église", "fr"}, {"eglise", "fr"}, {"chapelle", "fr"}, {"couvent", "fr"},
};

// Words that name a town's ground only after its name, before no part but lands ("Burra Burra Mines,
// S.A.", "Moorundie Station"), as a site word of the town's ground does (`Site::OfTown`); a part they
// end is no site otherwise, the words being towns' own too ("Sydney Mines", "Fairfax Station").
inline constexpr Word ground_words_after_town[]{{"mines", "en"}, {"station", "en"}};

// Words of a site's own name between its town and its site word ("Geelong Eastern Cemetery", "Melbourne
// General Cemetery", "Ballarat Old Cemetery"): no part of the town's name.
inline constexpr Word site_name_words[]{
    {"eastern", "en"}, {"western", "en"}, {"northern", "en"}, {"southern", "en"},  {"general", "en"},
    {"old", "en"},     {"new", "en"},     {"public", "en"},   {"municipal", "en"},
};

// Words after a name whose records keep to a few countries (their codes), and what the name before
// them is: the churches of the Nordic languages name the parish they stand in, the place, written in
// the genitive or not ("Ringsaker kirke", "Rättviks kyrka"); a town of the British Isles written with its
// word is the town, not the county of its name ("Wexford Town"), where the gazetteer knows the name, as
// a city of French-speaking records with "Ville" is the city apart from its canton ("Luxembourg-Ville").
enum class SiteName { Genitive, KnownTown };
inline constexpr WordSaying<SiteName> site_words_of_countries[]{
    {"kirke", "NO DK", SiteName::Genitive},   {"kirken", "NO DK", SiteName::Genitive},
    {"stavkirke", "NO", SiteName::Genitive},  {"kyrkje", "NO", SiteName::Genitive},
    {"stavkyrkje", "NO", SiteName::Genitive}, {"kyrka", "SE FI", SiteName::Genitive},
    {"kyrkan", "SE FI", SiteName::Genitive},  {"kirkja", "IS FO", SiteName::Genitive},
    {"kirkko", "FI", SiteName::Genitive},     {"town", "IE GB", SiteName::KnownTown},
    {"ville", "LU BE", SiteName::KnownTown},
};

// The last word of an address ("17 Bruton St.", "Sussex Square"): a site, not a place.
inline constexpr Word street_words[]{
    {"street", "en"}, {"st", "en"},     {"road", "en"},   {"rd", "en"},
    {"lane", "en"},   {"square", "en"}, {"avenue", "en"}, {"ave", "en"},
};

// Words of land or water in a place's name.
enum class Feature : unsigned {
    EndsAName = 1,  // a name that ends in it is a place's, whatever it begins with ("Church Point", "Chapel Hill")
    BeforeOf = 2,   // before "of" it makes a name ("Isle of Wight", "Hill of Tara", "Port of Spain"), as the
                    // French words do before "de", "du", "des" ("Rivière-du-Sud", "Cap-de-la-Madeleine")
    Both = EndsAName | BeforeOf,
};
inline constexpr WordSaying<Feature> feature_words[]{
    {"point", "en", Feature::Both},         {"cove", "en", Feature::EndsAName},
    {"hill", "en", Feature::Both},          {"creek", "en", Feature::EndsAName},
    {"harbour", "en", Feature::EndsAName},  {"harbor", "en", Feature::EndsAName},
    {"bay", "en", Feature::Both},           {"island", "en", Feature::Both},
    {"mills", "en", Feature::EndsAName},    {"falls", "en", Feature::EndsAName},
    {"springs", "en", Feature::EndsAName},  {"landing", "en", Feature::EndsAName},
    {"corner", "en", Feature::EndsAName},   {"corners", "en", Feature::EndsAName},
    {"crossing", "en", Feature::EndsAName}, {"ford", "en", Feature::EndsAName},
    {"valley", "en", Feature::Both},        {"river", "en", Feature::Both},
    {"lake", "en", Feature::Both},          {"isle", "en", Feature::BeforeOf},
    {"islands", "en", Feature::BeforeOf},   {"hills", "en", Feature::BeforeOf},
    {"cape", "en", Feature::BeforeOf},      {"port", "en", Feature::BeforeOf},
    {"city", "en", Feature::BeforeOf},      {"town", "en", Feature::BeforeOf},
    {"county", "en", Feature::BeforeOf},    {"mount", "en", Feature::BeforeOf},
    {"vale", "en", Feature::BeforeOf},      {"forest", "en", Feature::BeforeOf},
    {"mouth", "en", Feature::BeforeOf},     {"head", "en", Feature::BeforeOf},
    {"sound", "en", Feature::BeforeOf},     {"strait", "en", Feature::BeforeOf},
    {"gulf", "en", Feature::BeforeOf},      {"coast", "en", Feature::BeforeOf},
    {"plain", "en", Feature::BeforeOf},     {"region", "en", Feature::BeforeOf},
    {"land", "en", Feature::BeforeOf},      {"district", "en", Feature::BeforeOf},
    {"province", "en", Feature::BeforeOf},  {"kingdom", "en", Feature::BeforeOf},
    {"duchy", "en", Feature::BeforeOf},     {"state", "en", Feature::BeforeOf},
    {"republic", "en", Feature::BeforeOf},  {"shire", "en", Feature::BeforeOf},
    {"moor", "en", Feature::BeforeOf},      {"field", "en", Feature::BeforeOf},
    {"fields", "en", Feature::BeforeOf},    {"barony", "en", Feature::BeforeOf},
    {"township", "en", Feature::BeforeOf},  {"sea", "en", Feature::BeforeOf},
    {"ocean", "en", Feature::BeforeOf},     {"bridge", "en", Feature::BeforeOf},
    {"parish", "en", Feature::BeforeOf},    {"borough", "en", Feature::BeforeOf},
    {"burgh", "en", Feature::BeforeOf},     {"rock", "en", Feature::BeforeOf},
    {"rivière", "fr", Feature::BeforeOf},   {"riviere", "fr", Feature::BeforeOf},
    {"lac", "fr", Feature::BeforeOf},       {"cap", "fr", Feature::BeforeOf},
    {"pointe", "fr", Feature::BeforeOf},    {"île", "fr", Feature::BeforeOf},
    {"ile", "fr", Feature::BeforeOf},       {"anse", "fr", Feature::BeforeOf},
    {"baie", "fr", Feature::BeforeOf},      {"mont", "fr", Feature::BeforeOf},
    {"côte", "fr", Feature::BeforeOf},      {"cote", "fr", Feature::BeforeOf},
    {"sault", "fr", Feature::BeforeOf},     {"champs", "fr", Feature::BeforeOf},
    {"prés", "fr", Feature::BeforeOf},      {"bois", "fr", Feature::BeforeOf},
};

// Words of a saint before a name: where each says the name is a saint's.
enum class Saint : unsigned {
    Church = 1,  // a church named by its dedication ("St Andrew", "Sankt Marien")
    Parish = 2,  // a church's parish named by its saint ("Parroquia de San José")
    Place = 4,   // a place named by its saint and more ("Saint-Antoine-de-Tilly", "San Cristóbal de Cea")
    ParishOrPlace = Parish | Place,
    Everywhere = Church | Parish | Place,
};
inline constexpr WordSaying<Saint> saint_words[]{
    {"st", "en fr de", Saint::Everywhere},
    {"saint", "en fr", Saint::Everywhere},
    {"ste", "fr", Saint::Everywhere},
    {"sainte", "fr", Saint::Everywhere},
    {"sts", "en", Saint::Church},
    {"ss", "en", Saint::Church},
    {"sankt", "de sv", Saint::Church},
    {"san", "es it", Saint::ParishOrPlace},
    {"santa", "es it pt", Saint::ParishOrPlace},
    {"santo", "es it pt", Saint::ParishOrPlace},
    {"são", "pt", Saint::ParishOrPlace},
    {"sao", "pt", Saint::ParishOrPlace},
    {"sant", "ca it", Saint::Parish},
};

// The other words a church is named by ("Holy Trinity", "All Saints", "Notre-Dame").
inline constexpr Word dedication_words[]{
    {"holy", "en"},          {"all saints", "en"}, {"all souls", "en"},         {"our lady", "en"},
    {"christ church", "en"}, {"notre dame", "fr"}, {"unsere liebe frau", "de"}, {"nuestra señora", "es"},
    {"nossa senhora", "pt"},
};

// The words a Spanish or Portuguese church is named by before "de" and the town it stands in ("Nuestra
// Señora de Guadalupe de Zuñi", "La Purísima Concepción de Tomé"), and how many words after them still
// name the dedication: "Nuestra Señora" is followed by her title ("de Guadalupe").
struct TownDedication {
    std::string_view word;
    std::string_view written_by;
    std::size_t title_words;
};
inline constexpr TownDedication dedications_before_a_town[]{
    {"nuestra señora", "es", 2},
    {"nossa senhora", "pt", 2},
    {"la purísima concepción", "es", 0},
    {"purísima concepción", "es", 0},
    {"la inmaculada concepción", "es", 0},
    {"inmaculada concepción", "es", 0},
    {"la santísima trinidad", "es", 0},
    {"santísima trinidad", "es", 0},
    {"el santo niño", "es", 0},
    {"el sagrado corazón", "es", 0},
    {"sagrado corazón", "es", 0},
};

// The countries whose records name a church by a Spanish or Portuguese saint and "de" its town ("Santa
// María de Melide"): Spain and Portugal and the lands they ruled, the American Southwest among them.
inline constexpr std::string_view dedication_countries =
    "ES PT MX US GT HN SV NI CR PA CU DO PR CO VE EC PE BO CL AR UY PY BR PH";
// The dedications French Canada's parishes are named by, joined by hyphens to the town they stand in
// ("St-Louis-de-Kamouraska", "Notre-Dame-des-Neiges-de-Trois-Pistoles", "Sts-Anges-de-Lachine"), and how
// many words after them still name the dedication: the saint's own name.
inline constexpr TownDedication dedications_joined_by_hyphens[]{
    {"st", "fr", 1},         {"ste", "fr", 1},        {"saint", "fr", 1},       {"sainte", "fr", 1},
    {"sts", "fr", 1},        {"stes", "fr", 1},       {"saints", "fr", 1},      {"saintes", "fr", 1},
    {"notre dame", "fr", 0}, {"sacré cœur", "fr", 0}, {"sacré coeur", "fr", 0}, {"sacre coeur", "fr", 0},
};

// The words that join such a dedication to its town, and the article they hold: "des Mines" names
// Les Mines, "du Détroit" Le Détroit or Détroit.
struct TownJoin {
    std::string_view word;
    std::string_view article;
};
inline constexpr TownJoin words_joining_a_town_by_hyphens[]{{"de", ""}, {"d", ""}, {"du", "le"}, {"des", "les"}};

// The towns in a saint's own name, not the town a church of the saint stands in ("San Antonio de
// Padua", "Santa Rosa de Lima", "San Francisco de Asís").
inline constexpr Word saints_own_towns[]{
    {"padua", "es"},   {"asís", "es"},     {"asis", "es"},    {"paula", "es"},     {"sales", "es"},  {"loyola", "es"},
    {"lima", "es"},    {"bari", "es"},     {"aquino", "es"},  {"alcántara", "es"}, {"alcalá", "es"}, {"sahagún", "es"},
    {"siena", "es"},   {"casia", "es"},    {"ávila", "es"},   {"avila", "es"},     {"tours", "es"},  {"porres", "es"},
    {"jesús", "es"},   {"dios", "es"},     {"la cruz", "es"}, {"borja", "es"},     {"guzmán", "es"}, {"paúl", "es"},
    {"paul", "es"},    {"calasanz", "es"}, {"hipona", "es"},  {"nazaret", "es"},   {"praga", "es"},  {"lisboa", "es"},
    {"francia", "es"},
};

// The same in French, with Our Lady's titles: no town of the parish ("St-Vincent-de-Paul",
// "Notre-Dame-de-Lourdes", "Sacré-Cœur-de-Jésus").
inline constexpr Word saints_own_towns_in_french[]{
    {"paul", "fr"},
    {"sales", "fr"},
    {"loyola", "fr"},
    {"lima", "fr"},
    {"bari", "fr"},
    {"avila", "fr"},
    {"alcantara", "fr"},
    {"padoue", "fr"},
    {"assise", "fr"},
    {"gonzague", "fr"},
    {"aquin", "fr"},
    {"sienne", "fr"},
    {"la croix", "fr"},
    {"dieu", "fr"},
    {"jésus", "fr"},
    {"jesus", "fr"},
    {"arc", "fr"},
    {"lisieux", "fr"},
    {"brébeuf", "fr"},
    {"lourdes", "fr"},
    {"fatima", "fr"},
    {"grâce", "fr"},
    {"grace", "fr"},
    {"bon secours", "fr"},
    {"bonsecours", "fr"},
    {"la victoire", "fr"},
    {"pitié", "fr"},
    {"mont carmel", "fr"},
    {"rosaire", "fr"},
    {"la salette", "fr"},
    {"la garde", "fr"},
    {"la merci", "fr"},
    {"la paix", "fr"},
    {"liesse", "fr"},
    {"bon conseil", "fr"},
    {"pontmain", "fr"},
    {"perpétuel secours", "fr"},
    {"toutes grâces", "fr"},
    {"la consolation", "fr"},
};

// The words of a church, a congregation or a register before its town's name, in the languages of the
// records that write them ("Ev. Marktkirche Hannover", "Ned. Herv. Gemeente Kampen", "Burgerlijke Stand
// Leeuwarden", "Grkokatolička župa Križevci"): set aside, the town is read as its own text would be.
enum class Congregation {
    Confession,    // its confession, before its word, or after it as the Romance and Slavic languages write it
    Church,        // the church's word, or the end of one word that ends in it ("Garnisonkirche")
    Register,      // a register's, a parish's or a congregation's words, whole ("Burgerlijke Stand", "župa")
    OfConfession,  // a church's or parish's word only beside its confession ("Geref. kerk", "Greek Catholic parish")
};
inline constexpr WordSaying<Congregation> congregation_words[]{
    {"ev", "de hu", Congregation::Confession},
    {"evang", "de nl", Congregation::Confession},
    {"evangelische", "de", Congregation::Confession},
    {"evangelisch", "de", Congregation::Confession},
    {"kath", "de", Congregation::Confession},
    {"katholische", "de", Congregation::Confession},
    {"katholisch", "de", Congregation::Confession},
    {"luth", "de nl", Congregation::Confession},
    {"ref", "de hu", Congregation::Confession},
    {"rk", "de nl hu", Congregation::Confession},
    {"r k", "nl", Congregation::Confession},
    {"röm kath", "de", Congregation::Confession},
    {"ev luth", "de", Congregation::Confession},
    {"kirche", "de", Congregation::Church},
    {"gemeinde", "de", Congregation::Church},
    {"kirchengemeinde", "de", Congregation::Church},
    {"pfarrei", "de", Congregation::Church},
    {"pfarre", "de", Congregation::Church},
    {"pfarramt", "de", Congregation::Church},
    // Dutch
    {"ned herv", "nl", Congregation::Confession},
    {"herv", "nl", Congregation::Confession},
    {"hervormde", "nl", Congregation::Confession},
    {"nederlands hervormde", "nl", Congregation::Confession},
    {"nederduits hervormde", "nl", Congregation::Confession},
    {"geref", "nl", Congregation::Confession},
    {"gereformeerde", "nl", Congregation::Confession},
    {"rooms katholieke", "nl", Congregation::Confession},
    {"doopsgezinde", "nl", Congregation::Confession},
    {"gemeente", "nl", Congregation::Register},
    {"dtb", "nl", Congregation::Register},
    {"burgerlijke stand", "nl", Congregation::Register},
    {"bevolkingsregister", "nl", Congregation::Register},
    {"kerspel", "nl", Congregation::Register},
    {"parochie", "nl", Congregation::Register},
    {"kerk", "nl", Congregation::OfConfession},
    // Croatian and Serbian
    {"grkokatolička", "hr sr", Congregation::Confession},
    {"grkokatolicka", "hr sr", Congregation::Confession},
    {"rimokatolička", "hr sr", Congregation::Confession},
    {"rimokatolicka", "hr sr", Congregation::Confession},
    {"pravoslavna", "hr sr", Congregation::Confession},
    {"srpska pravoslavna", "sr", Congregation::Confession},
    {"evangelička", "hr sr", Congregation::Confession},
    {"župa", "hr", Congregation::Register},
    {"zupa", "hr", Congregation::Register},
    {"župni ured", "hr", Congregation::Register},
    {"parohija", "sr", Congregation::Register},
    {"парохија", "sr", Congregation::Register},
    {"crkvena opština", "sr", Congregation::Register},
    {"crkvena općina", "hr", Congregation::Register},
    {"matični ured", "hr sr", Congregation::Register},
    {"crkva", "hr sr", Congregation::OfConfession},
    // Hungarian
    {"református", "hu", Congregation::Confession},
    {"római katolikus", "hu", Congregation::Confession},
    {"róm kat", "hu", Congregation::Confession},
    {"gör kat", "hu", Congregation::Confession},
    {"görög katolikus", "hu", Congregation::Confession},
    {"evangélikus", "hu", Congregation::Confession},
    {"egyházközség", "hu", Congregation::Register},
    {"plébánia", "hu", Congregation::Register},
    {"anyakönyvi kerület", "hu", Congregation::Register},
    {"egyház", "hu", Congregation::OfConfession},
    // Polish
    {"rzymskokatolicka", "pl", Congregation::Confession},
    {"greckokatolicka", "pl", Congregation::Confession},
    {"ewangelicka", "pl", Congregation::Confession},
    {"ewangelicko augsburska", "pl", Congregation::Confession},
    {"prawosławna", "pl", Congregation::Confession},
    {"usc", "pl", Congregation::Register},
    {"urząd stanu cywilnego", "pl", Congregation::Register},
    {"akta stanu cywilnego", "pl", Congregation::Register},
    {"kościół", "pl", Congregation::OfConfession},
    // the Scandinavian languages: the registers' books
    {"ministerialbok", "no", Congregation::Register},
    {"ministerialbok for", "no", Congregation::Register},
    {"klokkerbok", "no", Congregation::Register},
    {"klokkerbok for", "no", Congregation::Register},
    {"kirkebok", "no", Congregation::Register},
    {"kirkebog", "da", Congregation::Register},
    {"kirkebog for", "da", Congregation::Register},
    {"kyrkobok", "sv", Congregation::Register},
    {"husförhörslängd", "sv", Congregation::Register},
    // French
    {"réformée", "fr", Congregation::Confession},
    {"reformee", "fr", Congregation::Confession},
    {"catholique", "fr", Congregation::Confession},
    {"protestante", "fr", Congregation::Confession},
    {"état civil", "fr", Congregation::Register},
    {"etat civil", "fr", Congregation::Register},
    {"registres paroissiaux", "fr", Congregation::Register},
    {"église", "fr", Congregation::OfConfession},
    {"eglise", "fr", Congregation::OfConfession},
    // Spanish and Portuguese
    {"católica", "es pt", Congregation::Confession},
    {"catolica", "es pt", Congregation::Confession},
    {"evangélica", "es pt", Congregation::Confession},
    {"registro civil", "es pt", Congregation::Register},
    {"registo civil", "pt", Congregation::Register},
    {"iglesia", "es", Congregation::OfConfession},
    {"igreja", "pt", Congregation::OfConfession},
    // English, as records of the churches of central Europe are written in it ("Greek Catholic parish")
    {"greek catholic", "en", Congregation::Confession},
    {"roman catholic", "en", Congregation::Confession},
    {"parish", "en", Congregation::OfConfession},
};

// --- Kinds of settlement, parishes and districts --------------------------------------------------

// Words before a name that say what kind of place it is, the name being the place.
enum class Kind {
    Place,  // a parish, a church's parish, a municipality ("Parish of Kilkenny", "Freguesia de Sé")
    Area,   // an area of that kind, not a city of its name ("Provincia di Ragusa", "Département de l'Aisne")
};
inline constexpr WordSaying<Kind> kind_words_before[]{
    {"parish of", "en", Kind::Place},
    {"the parish of", "en", Kind::Place},
    {"pfarrei", "de", Kind::Place},
    {"pfarre", "de", Kind::Place},  // Austria's word ("Pfarre St. Johann in Tirol")
    {"kirchspiel", "de", Kind::Place},
    {"kirchdorf", "de", Kind::Place},
    {"freguesia de", "pt", Kind::Place},
    {"freguesia da", "pt", Kind::Place},
    {"freguesia do", "pt", Kind::Place},
    {"concelho de", "pt", Kind::Place},
    {"concelho da", "pt", Kind::Place},
    {"concelho do", "pt", Kind::Place},
    {"prov", "en nl it es", Kind::Area},
    {"province of", "en", Kind::Area},
    {"province de", "fr", Kind::Area},
    {"province du", "fr", Kind::Area},
    {"provincie", "nl", Kind::Area},
    {"provincia di", "it", Kind::Area},
    {"provincia de", "es", Kind::Area},
    {"département de l", "fr", Kind::Area},
    {"département de la", "fr", Kind::Area},
    {"département du", "fr", Kind::Area},
    {"département des", "fr", Kind::Area},
    {"département de", "fr", Kind::Area},
    {"departement de", "fr", Kind::Area},
    {"dept of", "en", Kind::Area},
    {"dept", "en fr", Kind::Area},
    {"kanton", "de", Kind::Area},
    {"kt", "de", Kind::Area},
    {"canton de", "fr", Kind::Area},
    {"canton du", "fr", Kind::Area},
    {"canton of", "en", Kind::Area},
    {"prov di", "it", Kind::Area},
    {"provinz", "de", Kind::Area},
    // a grand duchy, the land by its style ("Grand-Duché de Luxembourg", "Großherzogtum Luxemburg")
    {"grand duché de", "fr", Kind::Area},
    {"grand duche de", "fr", Kind::Area},
    {"großherzogtum", "de", Kind::Area},
    {"grossherzogtum", "de", Kind::Area},
    {"grand duchy of", "en", Kind::Area},
    // Russian records: the town, the market town, the village ("г. Житомир", "м. Бердичев")
    {"г", "ru", Kind::Place},
    {"гор", "ru", Kind::Place},
    {"город", "ru", Kind::Place},
    {"м", "ru", Kind::Place},
    {"мест", "ru", Kind::Place},
    {"местечко", "ru", Kind::Place},
    {"с", "ru", Kind::Place},
    {"село", "ru", Kind::Place},
    {"д", "ru", Kind::Place},
    {"дер", "ru", Kind::Place},
    {"деревня", "ru", Kind::Place},
};

// The word before an island's name in its full name ("Ilha do Pico", "Isla de La Palma"): an island named
// bare before the region that holds it is the island, whatever towns bear its name.
inline constexpr Word island_words[]{{"ilha", "pt"}, {"isla", "es"}, {"island", "en"}};

// The word of a land's kind before or after its name ("Kalmar län", "Kherson Gub.", "Kreis Hirschberg"):
// the land, never its seat, however the seat is named.
inline constexpr Word land_kind_words[]{
    {"län", "SE"},
    {"lan", "SE"},
    {"amt", "DK NO de"},
    {"gub", "ru pl de"},
    {"gubernia", "ru pl"},
    {"guberniya", "ru"},
    {"governorate", "en"},
    {"government", "en"},
    {"oblast", "ru uk"},
    {"okrug", "ru"},
    {"krai", "ru"},
    {"kray", "ru"},
    {"province", "en fr"},
    {"provinz", "de"},
    {"county", "en"},
    {"co", "en"},
    {"kreis", "de"},
    {"landkreis", "de"},
    {"regierungsbezirk", "de"},
    {"vm", "hu"},
    {"vármegye", "hu"},
    {"megye", "hu"},
    {"comitat", "ro fr"},
    {"lääni", "FI"},
    {"voivodeship", "en"},
    {"województwo", "pl"},
    {"gouv", "de fr"},
    {"gouvernement", "de fr"},
    {"губ", "ru"},
    {"губерния", "ru"},
};

// A country by its letters in brackets after a land named in several countries ("Luxemburg (B)": the
// Belgian province, not the Grand Duchy; "Limburg (NL)"), as the Low Countries' records tell their two
// Luxembourgs and Limburgs apart: the country's name, a part after the land. After a town the letters are
// a code of another kind ("Tanum (O)", a Swedish county's letter).
inline constexpr WordSaying<std::string_view> country_letters_after_land[]{
    {"b", "nl fr de", "belgium"},
    {"nl", "nl fr de", "netherlands"},
};

// A land's initials that hyphens join, as French writes them, after a town: the land they stand for in French
// records where the same initials written otherwise stand for another ("Charlesbourg, N.-F.": Nouvelle-France;
// "St. John's, N.F." is Newfoundland).
inline constexpr WordSaying<std::string_view> french_initials_of_lands[]{
    {"n f", "fr", "nouvelle france"},
};

// The word of an area's kind after its name ("Vitebsk Province", "Avellino Prov."): the area, not a
// city of its name.
inline constexpr Word kind_words_after[]{{"province", "en"}, {"prov", "en it"}};

// The word of a parish after its name ("Mora socken", "Vang prestegjeld").
inline constexpr Word parish_words_after[]{
    {"parish", ""},      {"prestegjeld", "NO"},   {"sogn", "DK NO"},
    {"socken", "SE FI"}, {"församling", "SE FI"}, {"forsamling", "SE FI"},
};

// The word of a parish before a name ("Paroisse Saint-Antoine-de-Tilly"): the parish of the place the
// name is, where it names one by its saint.
inline constexpr Word parish_words_before[]{
    {"paroisse", "fr"}, {"parroquia", "es"}, {"parrocchia", "it"},
    {"paróquia", "pt"}, {"paroquia", "pt"},  {"freguesia", "pt"},
};

// Words records write around a place's name for what the place was to them: a registration
// district, a poor law union, a burgh, a city ("City of Dublin"), a township, a cantonment, a parish of
// Scotland's, Sweden's or the Spanish and French records, a mission, presidio, villa or real of Spanish
// America. The name they wrap is the place, with the kind word where the gazetteer knows it so ("Wayne
// Township", "Castletown Union", the union of Castletownbere's workhouse); a name it does not know stays
// as written, and so does a whole it knows ("Villa de Leyva", "Real de Catorce").
struct RecordWords {
    std::string_view word;
    std::string_view kind = {};        // a word the gazetteer may know the place by beside its name
    std::string_view written_by = {};  // the countries whose records write the words, none for many
    bool church = false;               // a church's parish: a saint's name after the words is its church
    // A township's or town's words: the name alone is the place in Canada's records, Ontario's townships
    // being its towns; in the United States' a town written with its word is the town of its name where
    // later parts say where, while a township is seldom the town of its name.
    bool township = false;
    // A mission's word: a mission named by its saint alone may stand in any town of the saint's name.
    bool mission = false;
    // A parish's word that wraps a saint's name only, the place named after the saint ("paroisse
    // Saint-Joachim"); before another dedication the words stay a church's ("Paroisse Notre-Dame, Lévis").
    bool saints_only = false;
};

inline constexpr RecordWords record_words_before[]{
    {"registration district of", {}, "GB"},
    {"reg dist of", {}, "GB"},
    {"sub district of", {}, "GB"},
    {"royal burgh of", {}, "GB"},
    {"burgh of", {}, "GB"},
    {"quoad sacra parish of", {}, "GB"},
    {"poor law union of", {}, "GB IE"},
    {"township of", "township", "US CA", false, true},
    {"twp of", "township", "US CA", false, true},
    {"tp of", "township", "US CA", false, true},
    {"town of", {}, "US CA", false, true},
    {"in the town of", {}, "US CA", false, true},
    {"parafia rzymskokatolicka", {}, "PL UA BY LT", true},
    {"parafia", {}, "PL UA BY LT", true},
    {"par gr kat", {}, "PL UA", true},
    {"ev luth gemeinde", {}, {}, true},
    {"gmina", {}, "PL"},
    {"gm", {}, "PL"},
    {"par", {}, {}, true},
    {"mpio de"},
    {"municipio de"},
    {"parroquia de", {}, {}, true},
    {"paróquia de", {}, {}, true},
    {"paroquia de", {}, {}, true},
    {"parrocchia di", {}, {}, true},
    {"paroisse de", {}, {}, true},
    {"paroisse", {}, {}, true, false, false, true},
    {"borough of"},
    {"boro of"},
    {"city of"},
    {"comune di", {}, "IT"},
    {"standesamt", {}, "DE PL RU LT"},
    {"frazione di", {}, "IT"},
    {"frazione", {}, "IT"},
    // the kinds of settlement of Spanish America before a town's name ("Misión San Gabriel Arcángel",
    // "Villa de Reynosa", "Real de Minas de San José del Parral", "Congregación del Refugio")
    {"misión", {}, {}, false, false, true},
    {"mision", {}, {}, false, false, true},
    {"mission", {}, {}, false, false, true},
    {"presidio de"},
    {"presidio del"},
    {"presidio"},
    {"pueblo de"},
    {"pueblo del"},
    {"villa de"},
    {"villa del"},
    {"villa nueva de"},
    {"real de minas de"},
    {"real de minas del"},
    {"real de"},
    {"real del"},
    {"valle de"},
    {"valle del"},
    {"hacienda de"},
    {"hacienda del"},
    {"hacienda"},
    {"rancho de"},
    {"rancho del"},
    {"rancho"},
    {"congregación de"},
    {"congregación del"},
    {"congregacion de"},
    {"congregacion del"},
    {"ciudad de"},
    {"santuario de"},
    {"santuario del"},
};

// The missions of Alta California whose towns of today bear their names, the words after "Misión" or
// "Mission" as the registers write them, and the town's name: a mission is its town ("Misión San Diego de
// Alcalá": San Diego, California). Mission San José's town took its name and is part of Fremont since
// 1956, which the data names so: "Misión San José, Alta California" is Fremont, never the city of San
// Jose, and where later parts name another state, no town of it. `alone`: the whole name is California's
// mission's only, so a text of it alone is that town; the others are dedications churches elsewhere bear
// too ("San Francisco de Asís" of Ranchos de Taos), the town only where later parts say where.
struct CaliforniaMission {
    std::string_view name;
    std::string_view town;
    bool alone;
};
inline constexpr CaliforniaMission california_missions[]{
    {"san diego de alcalá", "san diego", true},           {"san carlos borromeo de carmelo", "carmel by the sea", true},
    {"san gabriel arcángel", "san gabriel", true},        {"san luis obispo de tolosa", "san luis obispo", true},
    {"san fernando rey de españa", "san fernando", true}, {"san rafael arcángel", "san rafael", true},
    {"san francisco de asís", "san francisco", false},    {"santa clara de asís", "santa clara", false},
    {"nuestra señora de la soledad", "soledad", false},   {"san josé", "mission san jose", false},
};

inline constexpr RecordWords record_words_after[]{
    {"registration district", {}, "GB"},
    {"reg district", {}, "GB"},
    {"reg dist", {}, "GB"},
    {"r d", {}, "GB"},
    {"sub district", {}, "GB"},
    {"poor law union", "union", "GB IE"},
    {"p l u", "union", "GB IE"},
    {"plu", "union", "GB IE"},
    {"union", "union", "GB IE"},
    {"quoad sacra parish", {}, "GB"},
    {"quoad sacra", {}, "GB"},
    {"burgh", {}, "GB"},
    {"township", "township", "US CA", false, true},
    {"twp", "township", "US CA", false, true},
    {"twsp", "township", "US CA", false, true},
    {"tp", "township", "US CA", false, true},
    // a town written with its word before the parts that say where, as New England's and Ireland's
    // records write one ("Sudbury Town, Middlesex Co."); alone it is a site's word ("Wexford Town")
    {"town", {}, "US IE GB", false, true},
    {"cantonment", {}, "IN PK"},
    {"sn", {}, "SE"},
    {"landsförsamling", {}, "SE"},
    {"stadsförsamling", {}, "SE"},
    {"stad", {}, "SE"},
    {"landsforsamling", {}, "SE"},
    {"stadsforsamling", {}, "SE"},
    {"domkyrkoförsamling", {}, "SE FI"},
    {"domkyrkoforsamling", {}, "SE FI"},
    // a superintendent registrar's district, named after its town
    {"superintendent registrar s district", {}, "IE GB"},
    {"srd", {}, "IE GB"},
    {"s r d", {}, "IE GB"},
    {"borough"},
    {"boro"},
};

// Words before a town's name that say the part names the district around it ("Kreis Hirschberg",
// "OA Marbach", "Powiat Łódź").
inline constexpr Word district_words[]{
    {"kreis", "de"}, {"landkreis", "de"},  {"kr", "de"}, {"amt", "de"}, {"oa", "de"},  {"oberamt", "de"},
    {"ba", "de"},    {"bezirksamt", "de"}, {"bh", "de"}, {"bez", "de"}, {"pow", "pl"}, {"powiat", "pl"},
};

// The words after a town's name that say the part names the district around it: the uyezd of the
// Russian Empire ("Pinsk uezd", "Пинский уезд").
inline constexpr Word district_words_after[]{{"uezd", "ru"}, {"uyezd", "ru"}, {"уезд", "ru"}};

// The endings of the Russian adjective an uyezd is named by after its town ("Letichevskii uezd": Letichev,
// "Lipovetskii uezd": Lipovets, "Pinskii uezd": Pinsk, "Skvirskii uezd": Skvira, the town's last "a"
// dropped), longest first.
inline constexpr Word district_adjective_endings[]{
    {"skogo", "ru"}, {"skago", "ru"}, {"skii", "ru"}, {"skiy", "ru"}, {"skij", "ru"},
    {"skoi", "ru"},  {"sky", "ru"},   {"kii", "ru"},  {"kiy", "ru"},  {"ii", "ru"},
    {"iy", "ru"},    {"ского", "ru"}, {"ский", "ru"}, {"кий", "ru"},  {"ий", "ru"},
};

// The word of a French city's arrondissement after its number ("Paris 1er arrondissement", "8e arr.").
inline constexpr Word arrondissement_words[]{{"arrondissement", "fr"}, {"arr", "fr"}, {"arrt", "fr"}};

// The word that numbers a lot or a concession of a township ("Lot 5", "Con. 3"), or a section or
// allotment of a hundred or town of Australia's land records ("Section 123", "Allotment 5"): no place
// of its own.
inline constexpr Word lot_words[]{
    {"lot", "en"}, {"con", "en"},     {"conc", "en"},      {"concession", "en"},
    {"sec", "en"}, {"section", "en"}, {"allotment", "en"}, {"allot", "en"},
};

// The words before the name of a unit of the land records named after its town, which reaches beyond
// the town ("Hundred of Kapunda", the hundreds of South Australia): the town, asked. The countries are
// those whose records name hundreds so (South Australia's land records, and England's, "Hundred of
// Hoo"); what it says is the land whose hundreds they are where no later part names one: the town of
// its name there first, else somewhere in that land, never a town abroad ("Hundred of Belvidere").
inline constexpr WordSaying<std::string_view> land_unit_words_before[]{
    {"hundred of", "AU GB", "south australia"},
    {"the hundred of", "AU GB", "south australia"},
};
// A parish of the land records is such a unit where a county's words follow it ("Parish of Bong Bong,
// County of Camden", as grants and parish maps write it): the town, asked, even where a parish of the
// whole name lies elsewhere (Jamaica's Portland).
inline constexpr Word land_parish_words_before[]{{"parish of", "en"}, {"the parish of", "en"}};
inline constexpr Word county_words_after_land_parish[]{{"county of", "en"}};

// Words after a town's name that begin what says where it lies, in the countries whose districts are
// named after towns that bear the name with them ("Rohrbach in Oberösterreich", "Aigen im Mühlkreis"):
// Austria's Bezirke (Germany's districts in the data are Regierungsbezirke, of too many towns to ask).
inline constexpr Word where_words_after_name[]{
    {"in", "AT"}, {"im", "AT"}, {"an", "AT"}, {"am", "AT"}, {"ob", "AT"}, {"bei", "AT"}, {"auf", "AT"},
};

// Words between a town and its district or island in Norwegian and Danish records ("Næs paa
// Romerike", "Rud i Sigdal").
inline constexpr Word district_after_words[]{{"paa", "no da"}, {"på", "no da"}, {"i", "no da"}};

}  // namespace brevanty::place_words
