// The words records write around a place, one table per kind.
// Takes: nothing; the reading of a text asks the tables.
// Gives: each kind's words, one row each: the word (or words) as the reading compares it, normalised
// (lower case, dots and hyphens as spaces: "P.L.U." is "p l u"); the languages that write it ("en de",
// lower case) or the countries whose records do ("SE FI", upper case; none where many do); and, where
// the words of one kind say different things, what this one says of the place.
// Keeps: a word of a known kind is one row of its table and nothing else; the order of the rows does
// not matter, the longest words that match being read first where a table holds words within words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace brevanty::place_words {

// A word of a kind whose words all say the same.
struct Word {
    std::string_view word;
    std::string_view written_by;
};

// A word of a kind whose words say different things.
template <typename Says>
struct WordSaying {
    std::string_view word;
    std::string_view written_by;
    Says says;
};

// The row of the table that holds the word, none where it holds none.
template <typename Row, std::size_t N>
constexpr const Row* row_of(const Row (&table)[N], std::string_view word) {
    const auto* found = std::ranges::find(table, word, &Row::word);
    return found == std::end(table) ? nullptr : found;
}

// Whether a row's flags say any of the wanted things.
template <typename Flags>
constexpr bool says_any(Flags row, Flags wanted) {
    return (static_cast<unsigned>(row) & static_cast<unsigned>(wanted)) != 0;
}

template <typename Row, std::size_t N>
constexpr bool holds(const Row (&table)[N], std::string_view word) {
    return row_of(table, word) != nullptr;
}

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

// --- Sites within a town --------------------------------------------------------------------------

enum class Site {
    Named,      // a part with the word names a building or ground ("Rose Hill Cem.", "Zion Chapel")
    AfterTown,  // so, and after a town's name it is a site within that town ("Windsor Castle")
};
inline constexpr WordSaying<Site> site_words[]{
    {"abbey", "en", Site::AfterTown},     {"academy", "en", Site::Named},
    {"asylum", "en", Site::AfterTown},    {"lunatic asylum", "en", Site::AfterTown},
    {"barracks", "en", Site::AfterTown},  {"base", "en", Site::Named},
    {"baptist", "en", Site::Named},       {"castle", "en", Site::AfterTown},
    {"cathedral", "en", Site::AfterTown}, {"catholic", "en", Site::Named},
    {"cem", "en", Site::Named},           {"cemetary", "en", Site::Named},
    {"cemetery", "en", Site::Named},      {"ch", "en", Site::Named},
    {"chap", "en", Site::Named},          {"chapel", "en", Site::AfterTown},
    {"chur", "en", Site::Named},          {"church", "en", Site::AfterTown},
    {"churchyard", "en", Site::Named},    {"college", "en", Site::Named},
    {"crematorium", "en", Site::Named},   {"episcopal", "en", Site::Named},
    {"farm", "en", Site::Named},          {"fort", "en", Site::Named},
    {"grave", "en", Site::Named},         {"graveyard", "en", Site::Named},
    {"hall", "en", Site::Named},          {"home", "en", Site::Named},
    {"hospital", "en", Site::Named},      {"hotel", "en", Site::Named},
    {"house", "en", Site::Named},         {"infirmary", "en", Site::Named},
    {"inn", "en", Site::Named},           {"jail", "en", Site::Named},
    {"kirk", "en", Site::Named},          {"library", "en", Site::Named},
    {"lutheran", "en", Site::Named},      {"manor", "en", Site::Named},
    {"mausoleum", "en", Site::Named},     {"meeting", "en", Site::Named},
    {"memorial", "en", Site::Named},      {"methodist", "en", Site::Named},
    {"minster", "en", Site::Named},       {"monument", "en", Site::Named},
    {"mosque", "en", Site::Named},        {"museum", "en", Site::Named},
    {"palace", "en", Site::AfterTown},    {"presbyterian", "en", Site::Named},
    {"priory", "en", Site::Named},        {"prison", "en", Site::Named},
    {"room", "en", Site::Named},          {"school", "en", Site::Named},
    {"seminary", "en", Site::Named},      {"synagogue", "en", Site::Named},
    {"temple", "en", Site::Named},        {"tomb", "en", Site::Named},
    {"tower", "en", Site::Named},         {"university", "en", Site::Named},
    {"workhouse", "en", Site::AfterTown}, {"union workhouse", "en", Site::AfterTown},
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

// Words after a name whose records keep to a few countries (their codes), and what the name before
// them is: the churches of the Nordic languages stand in the parish of their name, written in the
// genitive or not ("Ringsaker kirke", "Rättviks kyrka"); a town of the British Isles written with its
// word is the town, not the county of its name ("Wexford Town"), where the gazetteer knows the name.
enum class SiteName { Genitive, KnownTown };
inline constexpr WordSaying<SiteName> site_words_of_countries[]{
    {"kirke", "NO DK", SiteName::Genitive},   {"kirken", "NO DK", SiteName::Genitive},
    {"stavkirke", "NO", SiteName::Genitive},  {"kyrkje", "NO", SiteName::Genitive},
    {"stavkyrkje", "NO", SiteName::Genitive}, {"kyrka", "SE FI", SiteName::Genitive},
    {"kyrkan", "SE FI", SiteName::Genitive},  {"kirkja", "IS FO", SiteName::Genitive},
    {"kirkko", "FI", SiteName::Genitive},     {"town", "IE GB", SiteName::KnownTown},
};

// The last word of an address ("17 Bruton St.", "Sussex Square"): a site, not a place.
inline constexpr Word street_words[]{
    {"street", "en"}, {"st", "en"},     {"road", "en"},   {"rd", "en"},
    {"lane", "en"},   {"square", "en"}, {"avenue", "en"}, {"ave", "en"},
};

// Words of land or water in a place's name.
enum class Feature : unsigned {
    EndsAName = 1,  // a name that ends in it is a place's, whatever it begins with ("Church Point", "Chapel Hill")
    BeforeOf = 2,   // before "of" it makes a name ("Isle of Wight", "Hill of Tara", "Port of Spain")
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
    {"christ church", "en"}, {"notre dame", "fr"}, {"unsere liebe frau", "de"},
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

// The towns in a saint's own name, not the town a church of the saint stands in ("San Antonio de
// Padua", "Santa Rosa de Lima", "San Francisco de Asís").
inline constexpr Word saints_own_towns[]{
    {"padua", "es"}, {"asís", "es"},     {"asis", "es"},    {"paula", "es"},     {"sales", "es"},  {"loyola", "es"},
    {"lima", "es"},  {"bari", "es"},     {"aquino", "es"},  {"alcántara", "es"}, {"alcalá", "es"}, {"sahagún", "es"},
    {"siena", "es"}, {"casia", "es"},    {"ávila", "es"},   {"avila", "es"},     {"tours", "es"},  {"porres", "es"},
    {"jesús", "es"}, {"dios", "es"},     {"la cruz", "es"}, {"borja", "es"},     {"guzmán", "es"}, {"paúl", "es"},
    {"paul", "es"},  {"calasanz", "es"}, {"hipona", "es"},  {"nazaret", "es"},   {"praga", "es"},  {"lisboa", "es"},
};

// The words of a German church or congregation before its town's name ("Ev. Marktkirche Hannover").
enum class Congregation {
    Confession,  // its confession, before its word
    Church,      // the church's word, or the end of one word that ends in it ("Garnisonkirche")
};
inline constexpr WordSaying<Congregation> congregation_words[]{
    {"ev", "de", Congregation::Confession},           {"evang", "de", Congregation::Confession},
    {"evangelische", "de", Congregation::Confession}, {"evangelisch", "de", Congregation::Confession},
    {"kath", "de", Congregation::Confession},         {"katholische", "de", Congregation::Confession},
    {"katholisch", "de", Congregation::Confession},   {"luth", "de", Congregation::Confession},
    {"ref", "de", Congregation::Confession},          {"rk", "de", Congregation::Confession},
    {"röm kath", "de", Congregation::Confession},     {"ev luth", "de", Congregation::Confession},
    {"kirche", "de", Congregation::Church},           {"gemeinde", "de", Congregation::Church},
    {"kirchengemeinde", "de", Congregation::Church},  {"pfarrei", "de", Congregation::Church},
    {"pfarramt", "de", Congregation::Church},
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
// district, a poor law union, a burgh, a township, a cantonment, a parish of Scotland's, Sweden's or
// the Spanish and French records, a mission, presidio, villa or real of Spanish America. The name they
// wrap is the place, with the kind word where the gazetteer knows it so ("Wayne Township"); a name it
// does not know stays as written, and so does a whole it knows ("Villa de Leyva", "Real de Catorce").
struct RecordWords {
    std::string_view word;
    std::string_view kind = {};        // a word the gazetteer may know the place by beside its name
    std::string_view written_by = {};  // the countries whose records write the words, none for many
    bool church = false;               // a church's parish: a saint's name after the words is its church
    // The name alone is the place only in Canada's records: Ontario's townships are its towns, while
    // a township of the United States is seldom the town of its name.
    bool canadian = false;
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
    {"borough of"},
    {"boro of"},
    {"comune di", {}, "IT"},
    {"standesamt", {}, "DE PL RU LT"},
    {"frazione di", {}, "IT"},
    {"frazione", {}, "IT"},
    // the kinds of settlement of Spanish America before a town's name ("Misión San Gabriel Arcángel",
    // "Villa de Reynosa", "Real de Minas de San José del Parral", "Congregación del Refugio")
    {"misión"},
    {"mision"},
    {"mission"},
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

inline constexpr RecordWords record_words_after[]{
    {"registration district", {}, "GB"},
    {"reg district", {}, "GB"},
    {"reg dist", {}, "GB"},
    {"r d", {}, "GB"},
    {"sub district", {}, "GB"},
    {"poor law union", {}, "GB IE"},
    {"p l u", {}, "GB IE"},
    {"plu", {}, "GB IE"},
    {"union", {}, "GB IE"},
    {"quoad sacra parish", {}, "GB"},
    {"quoad sacra", {}, "GB"},
    {"burgh", {}, "GB"},
    {"township", "township", "US CA", false, true},
    {"twp", "township", "US CA", false, true},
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

// The word of a French city's arrondissement after its number ("Paris 1er arrondissement", "8e arr.").
inline constexpr Word arrondissement_words[]{{"arrondissement", "fr"}, {"arr", "fr"}, {"arrt", "fr"}};

// The word that numbers a lot or a concession of a township ("Lot 5", "Con. 3"): no place of its own.
inline constexpr Word lot_words[]{{"lot", "en"}, {"con", "en"}, {"conc", "en"}, {"concession", "en"}};

// Words between a town and its district or island in Norwegian and Danish records ("Næs paa
// Romerike", "Rud i Sigdal").
inline constexpr Word district_after_words[]{{"paa", "no da"}, {"på", "no da"}, {"i", "no da"}};

// --- Words of a sentence, articles and everyday words ---------------------------------------------

// Words that make a sentence of what comes before "in", "at" or "of" even alone ("Died in Boston",
// "vicinity of Bowling Green").
inline constexpr Word sentence_words[]{
    {"died", "en"},    {"born", "en"},      {"buried", "en"},   {"married", "en"},  {"lived", "en"},
    {"living", "en"},  {"resided", "en"},   {"residing", "en"}, {"vicinity", "en"}, {"services", "en"},
    {"funeral", "en"}, {"interment", "en"}, {"interred", "en"},
};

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
// and Mexico's "Cd. Juárez", "Gral. Terán", "Sabinas Hgo.", "Ntra. Sra.").
enum class Short {
    Within,     // anywhere in the name ("Hr. Grace": Harbour Grace)
    InName,     // so in a name of several words only: alone it is a code ("Hgo. del Parral", but "Hgo.")
    AfterName,  // a generic word after the name ("Washington Co.", "Kalisz g.")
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
    {"sta", "es it pt", "santa", Short::Within},  {"pt", "en", "point", Short::Within},
    {"hts", "en", "heights", Short::Within},      {"dist", "en", "district", Short::Within},
    {"gub", "pl ru", "gubernia", Short::Within},  {"woj", "pl", "województwo", Short::Within},
    {"hr", "en", "harbour", Short::Within},       {"hbr", "en", "harbour", Short::Within},
    {"fd", "fr", "ferrand", Short::Within},       {"co", "en", "county", Short::AfterName},
    {"cnty", "en", "county", Short::AfterName},   {"cty", "en", "county", Short::AfterName},
    {"par", "en", "parish", Short::AfterName},    {"twp", "en", "township", Short::AfterName},
    {"g", "pl ru", "gubernia", Short::AfterName}, {"cd", "es", "ciudad", Short::InName},
    {"gral", "es", "general", Short::InName},     {"hgo", "es", "hidalgo", Short::InName},
    {"sgo", "es", "santiago", Short::InName},     {"sn", "es", "san", Short::InName},
    {"ntra", "es", "nuestra", Short::InName},     {"sra", "es", "señora", Short::InName},
    {"g", "pl ru", "gubernia", Short::AfterName}, {"gr", "de", "groß", Short::Within},
    {"dt", "de", "deutsch", Short::Within},
};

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
};

// "i. B." after a town: im Breisgau, in Böhmen, in Bayern or in Baden. The whole names are tried;
// else the town is read with the short form apart, which the table of abbreviations reads as each
// of those lands, the one that holds the town answering ("Reichenberg i. B.": Liberec in Bohemia).
inline constexpr std::string_view lands_of_b[]{"breisgau", "böhmen", "bayern", "baden"};

}  // namespace brevanty::place_words
