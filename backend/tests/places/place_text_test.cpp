#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "places/gazetteer.h"
#include "places/place_reading.h"

using namespace brevanty;

TEST(NormalizePlaceText, Table) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // case, spacing, punctuation
        {"  PARIS ,  France  ", "paris france"},
        {"Land's End", "land s end"},
        {"  St. Mary's,  Cork ", "st mary s cork"},
        {"Saint-Étienne (Loire)", "saint étienne loire"},
        {"a_b%c", "a b c"},
        {"!!!", ""},
        {"", ""},
        {"Tab\there\nnew\u00A0line\u3000end", "tab here new line end"},
        {"No. 10 Downing St.", "no 10 downing st"},
        // diacritics are kept, never stripped
        {"München", "münchen"},
        {"MÜNCHEN", "münchen"},
        {"Łódź", "łódź"},
        {"Straße", "straße"},
        {"STRAẞE", "straße"},
        // a decomposed accent is a mark without the Alphabetic property: it separates words
        {"Cafe\u0301", "cafe"},
        {"Cafe\u0301s", "cafe s"},
        // full lower-case mapping: dotted capital I becomes i and a combining dot above
        {"İstanbul", "i\u0307stanbul"},
        // Greek: capital sigma is always the ordinary small sigma, never the final form
        {"ΟΔΟΣ", "οδοσ"},
        {"ΘΕΣΣΑΛΟΝΊΚΗ", "θεσσαλονίκη"},
        {"Αθήνα, Ελλάδα", "αθήνα ελλάδα"},
        // Cyrillic
        {"МОСКВА", "москва"},
        {"Санкт-Петербург", "санкт петербург"},
        {"Київ", "київ"},
        // numbers of every kind are alphanumeric; other symbols separate
        {"Ⅻ Street", "ⅻ street"},
        {"½ Moon", "½ moon"},
        {"Price £5", "price 5"},
        {"東京都", "東京都"},
        // title case letters and ill-formed bytes
        {"ǅemal", "ǆemal"},
        {"bad\xFFtext", "bad text"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_place_text(c.text), c.expected) << c.text;
}

TEST(NormalizePlaceText, IsIdempotentSaveForMarksMadeByLowerCasing) {
    for (const char* text : {"Saint-Étienne (Loire)", "ΟΔΟΣ", "½ Moon", "Санкт-Петербург"}) {
        auto once = normalize_place_text(text);
        EXPECT_EQ(normalize_place_text(once), once) << text;
    }
    // The dot above that lower-casing adds is itself no letter, so a second pass splits there.
    EXPECT_EQ(normalize_place_text(normalize_place_text("İstanbul")), "i stanbul");
}

TEST(SplitPlaceTextParts, Table) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Springfield, Illinois, USA", {"springfield", "illinois", "usa"}},
        {",,,", {}},
        {"", {}},
        {"!!, ?", {}},
        {"Cork; Ireland", {"cork ireland"}},
        {"Paris,, France ,", {"paris", "france"}},
        {"Köln，Deutschland", {"köln deutschland"}},  // a full-width comma is no separator
        {"Bath/Somerset, England", {"bath somerset", "england"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_place_text_parts(c.text), c.expected) << c.text;
}

TEST(FoldPlaceText, PlainLettersForLatinAccents) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"rønne", "ronne"},
        {"löderup", "loderup"},
        {"straße", "strasse"},
        {"łódź", "lodz"},
        {"reno", "reno"},
        {"москва", "москва"},  // another script stays
        {"saint étienne", "saint etienne"},
    };
    for (const auto& c : cases) EXPECT_EQ(fold_place_text(c.text), c.expected) << c.text;
}

TEST(WithoutGenericWords, Table) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"sangamon county", "sangamon"},
        {"royal borough of windsor and maidenhead", "windsor and maidenhead"},
        {"county antrim", "antrim"},
        {"city of saint louis", "saint louis"},
        {"county", ""},  // a generic word alone is a name
        {"lancashire", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(without_generic_words(c.text), c.expected) << c.text;
}

TEST(ReadPlaceText, WordsAndNotesAroundThePlaces) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* text;
        Texts parts;
        bool unsure;
        Texts near;
        std::optional<std::string> now;
        std::vector<std::size_t> sites;
    };
    const Case cases[] = {
        {"Springfield, Illinois, USA", {"springfield", "illinois", "usa"}, false, {}, {}, {}},
        // words of doubt, before the place or as marks after it
        {"prob. Cork, Ireland", {"cork", "ireland"}, true, {}, {}, {}},
        {"Possibly Cork", {"cork"}, true, {}, {}, {}},
        {"abt. Cork", {"cork"}, true, {}, {}, {}},
        {"Cork?, Ireland", {"cork", "ireland"}, true, {}, {}, {}},
        {"Cork (?), Ireland", {"cork", "ireland"}, true, {}, {}, {}},
        {"Cork, Ireland [?]", {"cork", "ireland"}, true, {}, {}, {}},
        // a first part near a place: the record is unsure of it, there is no town to be near
        {"near Dublin, Ireland", {"dublin", "ireland"}, true, {}, {}, {}},
        {"nr. Dublin", {"dublin"}, true, {}, {}, {}},
        // the words alone cannot tell a village called Near Sawrey from a place near Sawrey
        {"Near Sawrey, Lancashire", {"sawrey", "lancashire"}, true, {}, {}, {}},
        // a lone word is a name, never a word before one
        {"Near", {"near"}, false, {}, {}, {}},
        {"Of", {"of"}, false, {}, {}, {}},
        {"Home", {"home"}, false, {}, {}, {}},
        // a person's tie to the place says nothing of it
        {"of Dublin, Ireland", {"dublin", "ireland"}, false, {}, {}, {}},
        {"at Dublin", {"dublin"}, false, {}, {}, {}},
        {"of near Dublin", {"dublin"}, true, {}, {}, {}},
        // a later part near a town: the town and the parts after it, which qualify the town
        {"Thornton, Nr. Bradford", {"thornton"}, false, {"bradford"}, {}, {}},
        {"Thornton, near Bradford, Yorkshire", {"thornton"}, false, {"bradford", "yorkshire"}, {}, {}},
        {"Mill Farm, near Paris, Kentucky", {"mill farm"}, false, {"paris", "kentucky"}, {}, {}},
        // a note of what the place is now, in brackets or after the word
        {"Liverpool, England (now Merseyside)", {"liverpool", "england"}, false, {}, "merseyside", {}},
        {"Danzig [now Poland]", {"danzig"}, false, {}, "poland", {}},
        {"Lancaster, Lancashire now Merseyside", {"lancaster", "lancashire"}, false, {}, "merseyside", {}},
        {"Cork (?), Ireland (now Republic of Ireland)", {"cork", "ireland"}, true, {}, "republic of ireland", {}},
        {"Stratum (thans Eindhoven)", {"stratum"}, false, {}, "eindhoven", {}},
        {"Kralingen (nu Rotterdam), Holland", {"kralingen", "holland"}, false, {}, "rotterdam", {}},
        {"Woensel thans Eindhoven", {"woensel"}, false, {}, "eindhoven", {}},
        // "nu" is a word of a name outside brackets
        {"Lang Nu Ha, Vietnam", {"lang nu ha", "vietnam"}, false, {}, {}, {}},
        // "now" that begins or ends a part stays in the name; a note in brackets of anything else is
        // read off, unless it is all the part holds
        {"Now Lake, Texas", {"now lake", "texas"}, false, {}, {}, {}},
        {"Saint-Étienne (Loire), France", {"saint étienne", "france"}, false, {}, {}, {}},
        {"Richmond (Independent City), Virginia", {"richmond", "virginia"}, false, {}, {}, {}},
        {"Bremen (historical) [Germany]", {"bremen"}, false, {}, {}, {}},
        {"[Liverpool], England", {"liverpool", "england"}, false, {}, {}, {}},
        // a site word alone says where in the town the part before it names; on its own, nothing
        {"Buckingham,Palace,London,England", {"buckingham", "london", "england"}, false, {}, {}, {0}},
        {"Windsor, Castle, Berkshire", {"windsor", "berkshire"}, false, {}, {}, {0}},
        {"Palace, London", {"london"}, false, {}, {}, {}},
        // where a person was without naming a place
        {"At sea", {}, false, {}, {}, {}},
        {"At Sea, Atlantic Ocean", {"atlantic ocean"}, false, {}, {}, {}},
        {"Lost at sea off Cape Horn", {}, false, {}, {}, {}},
        {"On board the SS Bremen, en route to New York", {}, false, {}, {}, {}},
        {"Aboard ship", {}, false, {}, {}, {}},
        {"At home, Liverpool", {"liverpool"}, false, {}, {}, {}},
        {"at the residence of his son, Boston", {"boston"}, false, {}, {}, {}},
        {"of this parish", {}, false, {}, {}, {}},
        // parts that are empty once read are no parts
        {"Dublin, , ?", {"dublin"}, true, {}, {}, {}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
        EXPECT_EQ(reading.near, c.near) << c.text;
        EXPECT_EQ(reading.now, c.now) << c.text;
        EXPECT_EQ(reading.sites, c.sites) << c.text;
    }
}

// What records write around a place: postal codes and numbers, the words of a parish, municipality
// or province, the district around a town, a place near a town, the abbreviations inside German
// names (written out where the gazetteer knows the whole name, else the land apart), a town and its
// site word in one part, a palace named over two parts, and parts written as abbreviations.
TEST(ReadPlaceText, FormsOfRecords) {
    using Texts = std::vector<std::string>;
    using Indices = std::vector<std::size_t>;
    auto known = [](const std::string& name) {
        for (const char* whole : {"frankfurt am main", "frankfurt oder", "buckingham palace", "orleans parish",
                                  "amt neuhaus", "windsor", "lausanne", "bern", "new york"})
            if (name == whole) return true;
        return false;
    };
    struct Case {
        const char* text;
        Texts parts;
        Texts near = {};
        Indices districts = {};
        Indices sites = {};
        Indices abbreviated = {};
    };
    const Case cases[] = {
        {"Springfield, IL 62704", {"springfield", "il"}},
        {"Springfield, IL 62704-1234", {"springfield", "il"}},
        // a département's number after a town, and codes in brackets or in capitals after a space
        {"Aurillac, 15", {"aurillac", "15"}},
        {"15, Aurillac", {"aurillac"}},
        {"Brest (29)", {"brest", "29"}},
        {"Ajaccio (2A), Corse", {"ajaccio", "2a", "corse"}},
        {"Alba (CN)", {"alba", "cn"}},
        {"Paris (1850)", {"paris"}},
        {"Lausanne VD", {"lausanne", "vd"}},
        {"Bern BE, Schweiz", {"bern", "be", "schweiz"}},
        {"Lausanne vd", {"lausanne vd"}},  // capitals only
        {"lausanne VD", {"lausanne vd"}},  // after a name written with its capital
        {"Ecublens VD", {"ecublens vd"}},  // after a name the gazetteer knows
        {"New York NY 10001", {"new york", "ny"}},
        {", Vendôme, 41269, Loir-et-Cher", {"vendôme", "loir et cher"}},
        {"Plot 1, Grave 49", {"plot 1", "grave 49"}},  // short numbers are names' own
        {"Parish of Kilbarchan, Co. of Renfrew", {"kilbarchan", "co of renfrew"}},
        {"Mora socken", {"mora"}},
        {"Sogndal prestegjeld, Sogn", {"sogndal", "sogn"}},
        {"Freguesia de São Pedro, Concelho de Ponta Delgada", {"são pedro", "ponta delgada"}},
        {"Mechelen, prov. Antwerpen", {"mechelen", "antwerpen"}},
        {"Montréal, Province de Québec", {"montréal", "québec"}},
        {"Mons, Province du Hainaut", {"mons", "hainaut"}},
        {"Quierzy, Département de l'Aisne", {"quierzy", "aisne"}},
        {"Pfarrei Oberammergau, Oberbayern", {"oberammergau", "oberbayern"}},
        {"Pfarre Sarleinsbach, Oberösterreich", {"sarleinsbach", "oberösterreich"}},
        {"Orleans Parish, Louisiana", {"orleans parish", "louisiana"}},  // a name the gazetteer knows
        {"Leck, Kreis Südtondern", {"leck", "südtondern"}, {}, {1}},
        {"Steinheim, OA Marbach", {"steinheim", "marbach"}, {}, {1}},
        {"Hüsten, Kr. Arnsberg", {"hüsten", "arnsberg"}, {}, {1}},
        {"Amt Neuhaus, Hannover", {"amt neuhaus", "hannover"}},
        {"Deutz bei Köln, Rheinprovinz", {"deutz"}, {"köln", "rheinprovinz"}},
        {"Deutz b. Köln", {"deutz"}, {"köln"}},
        {"÷A÷B÷C", {"a b c"}},  // a "b" without its dot is no "bei"
        {"Frankfurt a. M.", {"frankfurt am main"}},
        {"Frankfurt a. d. O.", {"frankfurt oder"}},
        {"Königsberg i. Pr.", {"königsberg", "preußen"}},
        {"Beuthen O.S.", {"beuthen", "oberschlesien"}},
        {"Reichenbach i. V., Sachsen", {"reichenbach", "vogtland", "sachsen"}},
        {"Windsor Castle, Berkshire", {"windsor", "berkshire"}, {}, {}, {0}},
        // a French site before "de" and its town is the town's; before a name the gazetteer does not know, the
        // part stays as written
        {"Cimetière de Windsor, Berkshire", {"windsor", "berkshire"}, {}, {}, {0}},
        {"Cimetière de Dieppe, Berkshire", {"cimetière de dieppe", "berkshire"}},
        {"Buckingham, Palace, London", {"buckingham palace", "london"}},
        {"Penna.", {"penna"}, {}, {}, {}, {0}},
        {"Sydney, N.S.W.", {"sydney", "n s w"}, {}, {}, {}, {1}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.near, c.near) << c.text;
        EXPECT_EQ(reading.districts, c.districts) << c.text;
        EXPECT_EQ(reading.sites, c.sites) << c.text;
        EXPECT_EQ(reading.abbreviated, c.abbreviated) << c.text;
    }
}

// The words of Russian, Polish, German and Italian records around a place: a district's word after
// its town ("Pinsk uezd"), an area's kind after its name ("Vitebsk Province") or before it ("Prov. di
// Avellino", "Provinz Brandenburg"), the Cyrillic words of a town, market town or village before its
// name, a registry office before its town, and "i. P." for Posen and "i. d. Neumark" after a town.
TEST(ReadPlaceText, WordsOfTheRussianEmpireTheGermanEastAndItaly) {
    using Texts = std::vector<std::string>;
    using Indices = std::vector<std::size_t>;
    const Texts names{"lissa in posen", "lyck", "letichev", "lipovets", "skvira", "vasilkov", "пинск"};
    auto known = [&](const std::string& name) { return std::ranges::find(names, name) != names.end(); };
    struct Case {
        const char* text;
        Texts parts;
        Indices districts = {};
        Indices areas = {};
        Indices wide = {};  // of the districts, the uyezds
    };
    const Case cases[] = {
        {"Karlin, Pinsk uezd", {"karlin", "pinsk"}, {1}, {}, {1}},
        {"Karlin, Pinsk uyezd, Minsk gub.", {"karlin", "pinsk", "minsk gub"}, {1}, {}, {1}},
        {"Карлин, Пинск уезд", {"карлин", "пинск"}, {1}, {}, {1}},
        // the uyezd by its Russian adjective: its town, the ending off (and a town's last "a" back)
        {"m. Medzhibozh, Letichevskii uezd", {"medzhibozh", "letichev"}, {1}, {}, {1}},
        {"Tetiev, Lipovetskii uezd", {"tetiev", "lipovets"}, {1}, {}, {1}},
        {"Pavoloch, Skvirskii uezd", {"pavoloch", "skvira"}, {1}, {}, {1}},
        {"Fastov, Vasilkovskiy uezd", {"fastov", "vasilkov"}, {1}, {}, {1}},
        {"Карлин, Пинский уезд", {"карлин", "пинск"}, {1}, {}, {1}},
        {"Fastov, Ivanovskii uezd", {"fastov", "ivanovskii"}, {1}, {}, {1}},  // no known town: as written
        {"Hüsten, Kr. Arnsberg", {"hüsten", "arnsberg"}, {1}},
        {"Uezd", {"uezd"}},  // the word alone is a name
        {"Vitebsk Province, Russia", {"vitebsk", "russia"}, {}, {0}},
        {"Avellino Prov.", {"avellino"}, {}, {0}},
        {"Prov. di Avellino", {"avellino"}, {}, {0}},
        {"Provinz Brandenburg", {"brandenburg"}, {}, {0}},
        {"Province", {"province"}},
        {"г. Житомир, Волынская губ.", {"житомир", "волынская губ"}},
        {"м. Бердичев", {"бердичев"}},
        {"с. Кошелевка, Киевская губерния", {"кошелевка", "киевская губерния"}},
        {"Standesamt Lyck", {"lyck"}},
        {"Lissa i. P.", {"lissa in posen"}},
        // a land of the short forms' table written whole qualifies the town as its short form does
        {"Königsberg i. d. Neumark", {"königsberg", "neumark"}},
        {"Königsberg i. Nm.", {"königsberg", "neumark"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.districts, c.districts) << c.text;
        EXPECT_EQ(reading.areas_by_kind, c.areas) << c.text;
        EXPECT_EQ(reading.wide_districts, c.wide) << c.text;
    }
}

// The words records write around a place for what it was to them (a registration district, a poor
// law union, a burgh, a township, a barracks, a Swedish parish) are set aside where the gazetteer
// knows the name they wrap, with its kind word where it knows the place so; a name it does not know
// stays as written, as does a township's name outside Canada, a lot of a township names no place, a
// church's parish named for its saint stays a church, and a mission, presidio, villa or real of Spanish
// America is the town it names.
TEST(ReadPlaceText, WordsRecordsWriteAroundAPlace) {
    using Texts = std::vector<std::string>;
    using Countries = std::vector<std::pair<std::size_t, std::string_view>>;
    auto known = [](const std::string& name) {
        for (const char* whole :
             {"dudley",    "toxteth park",      "tynemouth",      "lanark",           "ballina",  "fermoy",
              "pickering", "markham",           "grimsby",        "meerut",           "plouha",   "leksand",
              "lambeth",   "hopewell township", "wayne township", "san josé",         "kirkwall", "mora",
              "union",     "mount union",       "castletown",     "castletown union", "dublin",   "city of london"})
            if (name == whole) return true;
        for (const char* whole : {"santiago", "santiago de compostela", "guarulhos", "ragusa", "sant pere"})
            if (name == whole) return true;
        for (const char* whole : {"san gabriel arcángel", "san josé", "reynosa", "villa de leyva", "real de catorce",
                                  "parral", "refugio", "chimayó", "patos", "mission", "pilón"})
            if (name == whole) return true;
        for (const char* whole : {"taos", "ranchos de taos", "zuñi", "guadalupe", "tomé", "padua", "tepic", "isleta",
                                  "san miguel de allende", "allende", "cruz"})
            if (name == whole) return true;
        return false;
    };
    struct Case {
        const char* text;
        Texts parts;
        Countries countries = {};
        std::vector<std::size_t> sites = {};
    };
    const std::string_view spanish_world = "ES PT MX US GT HN SV NI CR PA CU DO PR CO VE EC PE BO CL AR UY PY BR PH";
    const Case cases[] = {
        {"Dudley R.D., Worcestershire", {"dudley", "worcestershire"}, {{0, "GB"}}},
        {"Toxteth Park Reg. Dist., Lancashire", {"toxteth park", "lancashire"}, {{0, "GB"}}},
        {"Registration District of Tynemouth", {"tynemouth"}, {{0, "GB"}}},
        {"Sub-district of Lambeth, Surrey", {"lambeth", "surrey"}, {{0, "GB"}}},
        {"Burgh of Lanark", {"lanark"}, {{0, "GB"}}},
        {"Royal Burgh of Lanark, Lanarkshire", {"lanark", "lanarkshire"}, {{0, "GB"}}},
        {"Kirkwall Quoad Sacra Parish, Orkney", {"kirkwall", "orkney"}, {{0, "GB"}}},
        {"Ballina Poor Law Union, Co. Mayo", {"ballina", "co mayo"}, {{0, "GB IE"}}},
        {"Ballina P.L.U.", {"ballina"}, {{0, "GB IE"}}},
        {"Ballina Union", {"ballina"}, {{0, "GB IE"}}},
        // a union named otherwise than its workhouse's town is known whole
        {"Castletown P.L.U., Co. Cork", {"castletown union", "co cork"}, {{0, "GB IE"}}},
        {"City of Dublin, Ireland", {"dublin", "ireland"}},
        {"City of London", {"city of london"}},
        {"Pickering Township, Ontario County, Canada West",
         {"pickering", "ontario county", "canada west"},
         {{0, "CA"}}},
        {"Lot 5, Con. 3, Markham Twp., York County, Ont.", {"markham", "york county", "ont"}, {{0, "CA"}}},
        {"Township of Pickering, C.W.", {"pickering", "c w"}, {{0, "CA"}}},
        {"Grimsby Twp., Lincoln Co., U.C.", {"grimsby", "lincoln co", "u c"}, {{0, "CA"}}},
        // a township of the United States is seldom the town of its name
        {"Markham Twp., Lake County, Illinois", {"markham twp", "lake county", "illinois"}},
        {"Markham Tp., Lake Co.", {"markham tp", "lake co"}},
        // a town with its word is the town, where later parts say where
        {"Town of Markham, Lake Co.", {"markham", "lake co"}, {{0, "US CA"}}},
        {"in the Town of Markham, Lake Co.", {"markham", "lake co"}, {{0, "US CA"}}},
        {"Markham Town, Lake Co.", {"markham", "lake co"}, {{0, "US IE GB"}}},
        {"Township of Hopewell, Mercer Co.", {"hopewell township", "mercer co"}, {{0, "US CA"}}},
        {"Wayne Twp., Wayne Co., Ind.", {"wayne township", "wayne co", "ind"}, {{0, "US CA"}}},
        {"Meerut Cantonment, N.W.P.", {"meerut", "n w p"}, {{0, "IN PK"}}},
        {"Paroisse de Plouha, Bretagne", {"plouha", "bretagne"}},
        {"Leksand sn, Kopparbergs län", {"leksand", "kopparbergs län"}, {{0, "SE"}}},
        {"Mora landsförsamling", {"mora"}, {{0, "SE"}}},
        {"Mora stadsförsamling", {"mora"}, {{0, "SE"}}},
        {"The Parish of Kirkwall", {"kirkwall"}},
        // a barracks, a workhouse or an asylum is a site within the town it is named after
        {"Fermoy Barracks, Co. Cork", {"fermoy", "co cork"}, {}, {0}},
        {"Lambeth Union Workhouse, Surrey", {"lambeth", "surrey"}, {}, {0}},
        {"Union Workhouse, Lambeth", {"lambeth"}},
        {"Lunatic Asylum, Lambeth", {"lambeth"}},
        // a name the gazetteer does not know stays as written; a name of its own stays whole
        {"Stepney R.D., Middlesex", {"stepney r d", "middlesex"}},
        {"Ciudad Trujillo, R.D.", {"ciudad trujillo", "r d"}},
        {"Mount Union, Pennsylvania", {"mount union", "pennsylvania"}},
        {"Union, Lambeth", {"union", "lambeth"}},
        // a church's parish named for its saint stays a church
        {"Parroquia de San José, Puebla", {"parroquia de san josé", "puebla"}},
        {"Parroquia de Santiago, Bilbao", {"parroquia de santiago", "bilbao"}},
        {"Parroquia de Sant Pere, Terrassa", {"parroquia de sant pere", "terrassa"}},
        // but "Santiago de ..." is a town's name, and the words of Portuguese and Italian records are read too
        {"Parroquia de Santiago de Compostela", {"santiago de compostela"}},
        {"Paróquia de Guarulhos, SP", {"guarulhos", "sp"}},
        {"Parrocchia di Ragusa", {"ragusa"}},
        // the kinds of settlement of Spanish America before a town's name, unless the whole is a name
        {"Misión San Gabriel Arcángel", {"san gabriel", "california"}, {{0, "US"}}},
        // (Mission San José's town is the Mission San Jose of Fremont, in the United States)
        {"Mission San José, Alta California", {"mission san jose", "alta california"}, {{0, "US"}}},
        {"Presidio San José", {"san josé"}},
        {"Villa de Reynosa, Nuevo Santander", {"reynosa", "nuevo santander"}},
        {"Real de Minas de Parral", {"parral"}},
        {"Valle del Pilón", {"pilón"}},
        {"Hacienda de Patos, Coahuila", {"patos", "coahuila"}},
        {"Congregación del Refugio", {"refugio"}},
        {"Santuario de Chimayó, Río Arriba", {"chimayó", "río arriba"}},
        {"Villa de Leyva, Boyacá", {"villa de leyva", "boyacá"}},
        {"Real de Catorce", {"real de catorce"}},
        {"Mission", {"mission"}},
        {"Villa de Xochimilco", {"villa de xochimilco"}},
        // a church or mission named by its dedication is the town after its "de", the longest known, in the
        // lands whose records name churches so
        {"San Gerónimo de Taos", {"taos"}, {{0, spanish_world}}},
        {"Parroquia de San Gerónimo de Taos", {"taos"}, {{0, spanish_world}}},
        {"San Francisco de Asís de Ranchos de Taos", {"ranchos de taos"}, {{0, spanish_world}}},
        {"Nuestra Señora de Guadalupe de Zuñi", {"zuñi"}, {{0, spanish_world}}},
        {"La Purísima Concepción de Tomé", {"tomé"}, {{0, spanish_world}}},
        {"San Agustín de la Isleta", {"isleta"}, {{0, spanish_world}}},
        // but not her title, nor the saint's own town, nor a town's whole name
        {"Nuestra Señora de Guadalupe", {"nuestra señora de guadalupe"}},
        {"San Antonio de Padua", {"san antonio de padua"}},
        {"Sainte Anne de Taos", {"sainte anne de taos"}},
        {"San Juan de la Cruz", {"san juan de la cruz"}},
        {"San Miguel de Allende", {"san miguel de allende"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.countries, c.countries) << c.text;
        EXPECT_EQ(reading.sites, c.sites) << c.text;
    }
}

namespace {

// A look-up that knows the listed names only.
KnownPlaceName listed(std::vector<std::string_view> names) {
    return
        [names = std::move(names)](const std::string& name) { return std::ranges::find(names, name) != names.end(); };
}

}  // namespace

// Forms that find nothing read as written: a text without commas that ends with a land, a dash
// between parts, the short qualifiers of German towns, a name with its note in brackets, the
// "paa" and "i" of Norwegian and Danish records and the parish and municipality words of Polish and
// Baltic ones. A name the gazetteer knows whole stays whole.
TEST(ReadPlaceText, FormsWrittenWithoutCommasOrShort) {
    using Texts = std::vector<std::string>;
    using Countries = std::vector<std::pair<std::size_t, std::string_view>>;
    auto known = listed({"bergen",
                         "stockholm",
                         "chicago",
                         "messina",
                         "termini imerese",
                         "wheeling",
                         "new mexico",
                         "west virginia",
                         "indianapolis",
                         "halle saale",
                         "frankfurt oder",
                         "freiburg im breisgau",
                         "rothenburg ob der tauber",
                         "weißenburg in bayern",
                         "frankfurt",
                         "nes på romerike",
                         "vilanova i la geltrú",
                         "tarnów",
                         "bobowa",
                         "kolbuszowa",
                         "komańcza",
                         "lodz",
                         "richmond",
                         "mühlhausen thüringen",
                         "gainsborough",
                         "wales",
                         "deep",
                         "isle",
                         "isle of man",
                         "romerike",
                         "hedemarken",
                         "mors",
                         "sigdal",
                         "köln"});
    auto land = listed({"norway", "sweden", "ill", "sicily", "italy", "west virginia", "virginia", "in", "co",
                        "new mexico", "mexico", "normandy", "conn", "south", "man"});
    struct Case {
        const char* text;
        Texts parts;
        Countries countries = {};
        std::vector<std::size_t> districts = {};
    };
    const Case cases[] = {
        {"Bergen Norway", {"bergen", "norway"}},
        {"Stockholm Sweden", {"stockholm", "sweden"}},
        {"Chicago Ill", {"chicago", "ill"}},
        {"Messina Sicily", {"messina", "sicily"}},
        {"Termini Imerese Sicily Italy", {"termini imerese", "sicily", "italy"}},
        // words that join a sentence's words or two places, a note in brackets, a compass point
        {"Wales or Normandy", {"wales or normandy"}},
        {"slain by Conn", {"slain by conn"}},
        {"Gainsborough (buried in Norway)", {"gainsborough"}},
        {"Deep South", {"deep south"}},
        // the words before the land name no place the gazetteer knows, or name one with the land
        {"Saxen Norway", {"saxen norway"}},
        {"Isle Man", {"isle man"}},
        // the longest land first; a land's name the gazetteer knows whole stays a name
        {"Wheeling West Virginia", {"wheeling", "west virginia"}},
        {"New Mexico", {"new mexico"}},
        {"West Virginia", {"west virginia"}},
        // two letters are a code only written short
        {"Indianapolis IN", {"indianapolis", "in"}},
        {"Smith Co", {"smith co"}},
        {"Bergen, Norway Sweden", {"bergen", "norway sweden"}},  // a text with commas stays as written
        {"Crown Hill Cem - Indianapolis IN", {"crown hill cem", "indianapolis", "in"}},
        {"Stratford-upon-Avon", {"stratford upon avon"}},
        // German towns' short qualifiers: the whole name, else the land qualifies the town, else a
        // river written out leaves the town alone; a short form of two names stays as written, but
        // "i. B." of several lands stands apart for the table of abbreviations to read by the town
        {"Halle a/S", {"halle saale"}},
        {"Frankfurt a/O", {"frankfurt oder"}},
        {"Freiburg i. Br.", {"freiburg im breisgau"}},
        {"Rothenburg o. d. Tauber", {"rothenburg ob der tauber"}},
        {"Weißenburg i. Bay.", {"weißenburg in bayern"}},
        {"Weißenburg i. B.", {"weißenburg in bayern"}},
        {"Mühlhausen i. Th.", {"mühlhausen thüringen"}},
        {"Adorf i. Vogtl.", {"adorf", "vogtland"}},
        {"Lauenburg i. Pom.", {"lauenburg", "pommern"}},
        {"Straszburg i. E.", {"straszburg", "elsass"}},
        {"Culm a. d. Weichsel", {"culm"}},
        {"Cöln a. Rhein", {"köln"}},  // the C of its time for today's K
        {"Lahr i. B.", {"lahr", "i b"}},
        {"Stetten a.H.", {"stetten a h"}},
        {"Frankfurt (Oder)", {"frankfurt oder"}},
        {"Richmond (Independent City)", {"richmond"}},
        // "paa", "på" and "i" of Norway and Denmark
        {"Næs paa Romerike", {"næs", "romerike"}, {{0, "NO DK"}}},
        {"Vang paa Hedemarken, Norge", {"vang", "hedemarken", "norge"}, {{0, "NO DK"}}},
        {"Nykjøbing paa Mors", {"nykjøbing", "mors"}, {{0, "NO DK"}}},
        {"Rud i Sigdal", {"rud", "sigdal"}, {{0, "NO DK"}}},
        {"Rud i Tinn", {"rud i tinn"}},  // a district the gazetteer does not know
        {"Rud i Tinn, Telemark", {"rud", "tinn", "telemark"}, {{0, "NO DK"}}},
        {"Nes paa Romerike", {"nes på romerike"}},
        {"Vilanova i la Geltrú", {"vilanova i la geltrú"}},
        // parishes and municipalities of Polish records, and a Lutheran congregation
        {"par. Tarnów", {"tarnów"}},
        {"parafia Bobowa", {"bobowa"}, {{0, "PL UA BY LT"}}},
        {"Parafia rzymskokatolicka Kolbuszowa", {"kolbuszowa"}, {{0, "PL UA BY LT"}}},
        {"par. gr.-kat. Komańcza", {"komańcza"}, {{0, "PL UA"}}},
        {"Ev.-luth. Gemeinde Lodz", {"lodz"}},
        {"gm. Bobowa, pow. Gorlice", {"bobowa", "gorlice"}, {{0, "PL"}}, {1}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known, land);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.countries, c.countries) << c.text;
        EXPECT_EQ(reading.districts, c.districts) << c.text;
    }
}

// A place named inside words the reading sets aside: a German church's or congregation's town, an
// Italian comune and frazione, a census ward's or borough's town, a district of South Carolina's
// county, and the place a sentence names after "in", "at", "near" or "of" (near it after a
// distance). Words that name no place around a name the gazetteer knows whole stay a name, and a
// frazione the gazetteer does not know gives way to its comune.
TEST(ReadPlaceText, APlaceNamedInsideWordsSetAside) {
    using Texts = std::vector<std::string>;
    auto known = [](const std::string& name) {
        for (const char* whole : {"gütersloh",
                                  "hannover",
                                  "bremen",
                                  "potsdam",
                                  "bonn",
                                  "åbo",
                                  "pollica",
                                  "minturno",
                                  "tufo",
                                  "boston",
                                  "new york city",
                                  "pittsburgh",
                                  "sellersville",
                                  "wilkes barre",
                                  "edgefield county",
                                  "jackson",
                                  "colleton county",
                                  "eau claire",
                                  "red wing",
                                  "wichita",
                                  "ames",
                                  "hutchinson",
                                  "isle of wight",
                                  "city of london",
                                  "port of spain",
                                  "spain",
                                  "london",
                                  "carlisle",
                                  "st marien",
                                  "bowling green",
                                  "edgefield",
                                  "tara",
                                  "home",
                                  "edmonton",
                                  "leavenworth",
                                  "crawford",
                                  "prairie du chien",
                                  "st george",
                                  "madras"})
            if (name == whole) return true;
        return false;
    };
    struct Case {
        const char* text;
        Texts parts;
        bool unsure = false;
        Texts near = {};
    };
    const Case cases[] = {
        {"Ev. Kirche Gütersloh", {"gütersloh"}},
        {"Marktkirche Hannover", {"hannover"}},
        {"Domgemeinde Bremen", {"bremen"}},
        {"Garnisonkirche Potsdam", {"potsdam"}},
        {"Ev.-luth. Kirchengemeinde Hannover", {"hannover"}},
        {"Åbo domkyrkoförsamling", {"åbo"}},
        {"Comune di Pollica", {"pollica"}},
        {"Frazione Tufo, Comune di Minturno", {"tufo", "minturno"}},
        {"Frazione Pioppi, Comune di Pollica", {"pollica"}},
        {"Boston Ward 12, Suffolk, Massachusetts", {"boston", "suffolk", "massachusetts"}},
        {"New York City Ward 17, New York", {"new york city", "new york"}},
        {"Borough of Sellersville, Bucks", {"sellersville", "bucks"}},
        {"Boro. of Sellersville", {"sellersville"}},
        {"Sellersville Borough, Pa.", {"sellersville", "pa"}},
        {"Wilkes-Barre Boro", {"wilkes barre"}},
        {"Edgefield District, S.C.", {"edgefield county", "s c"}},
        {"Colleton Dist., South Carolina", {"colleton county", "south carolina"}},
        {"Died at the home of her daughter in Eau Claire, Wis.", {"eau claire", "wis"}},
        {"In her home at Red Wing, Minnesota", {"red wing", "minnesota"}},
        {"Services at the First Methodist Church of Hutchinson, Kansas", {"hutchinson", "kansas"}},
        {"4 miles north of Wichita, Sedgwick Co., Kans.", {"wichita", "sedgwick co", "kans"}, true},
        {"3 mi. SW of Ames", {"ames"}, true},
        {"vicinity of Bowling Green, Warren Co.", {"bowling green", "warren co"}, true},
        {"Smith farm, 5 miles west of Carlisle, Pa.", {"smith farm"}, false, {"carlisle", "pa"}},
        // names the gazetteer knows whole, and words that name no sentence, stay as written
        {"Isle of Wight", {"isle of wight"}},
        {"City of London", {"city of london"}},
        {"Port of Spain, Trinidad", {"port of spain", "trinidad"}},
        {"Tower of London", {"tower of london"}},
        {"Kath. Kirche St. Marien, Bonn", {"kath kirche st marien", "bonn"}},
        // a district outside South Carolina, a ward without its number, a frazione alone
        {"Edgefield District, Virginia", {"edgefield district", "virginia"}},
        {"Boston Ward, Suffolk", {"boston ward", "suffolk"}},
        {"Frazione Pioppi", {"frazione pioppi"}},
        {"in the Hill of Tara", {"in the hill of tara"}},
        {"Died at home, Boston", {"died at home", "boston"}},
        // a fort the gazetteer lacks, named alone, stands near the town named after it; a part after it
        // holds it
        {"Fort Edmonton", {"edmonton"}, true},
        {"Fort Edmonton, North-West Territories", {"fort edmonton", "north west territories"}},
        {"Ft. Leavenworth", {"leavenworth"}, true},
        {"Fort Crawford, Prairie du Chien, Wisconsin", {"fort crawford", "prairie du chien", "wisconsin"}},
        // a fort named after a person, with a state after it: the state holds it, not a town of the name
        {"Fort Jackson, South Carolina", {"fort jackson", "south carolina"}},
        {"Fort St. George, Madras", {"fort st george", "madras"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
        EXPECT_EQ(reading.near, c.near) << c.text;
    }
}

// After "at" or "of", a name that begins with an article is a place where the gazetteer knows it.
TEST(ReadPlaceText, AnArticleBeginsANameTheGazetteerKnows) {
    auto known = [](const std::string& name) { return name == "the hague"; };
    EXPECT_EQ(read_place_text("at The Hague, Netherlands", known).parts,
              (std::vector<std::string>{"the hague", "netherlands"}));
    EXPECT_TRUE(read_place_text("at the mill, Holland", known).parts == std::vector<std::string>{"holland"});
}

// Words of nearness before a number, a mark or a sign name no place: the text reads as if they were
// absent, and no part or part of nearness is left empty.
TEST(ReadPlaceText, NearnessBeforeNoPlaceIsNoPart) {
    struct Case {
        const char* text;
        const char* as_if;
    };
    const Case cases[] = {
        {"Leeds, near 2", "Leeds"},
        {"Leeds, nr 2", "Leeds"},
        {"Leeds, nr. 2", "Leeds"},
        {"Leeds, nr -2", "Leeds"},
        {"i,nr ?2", "i"},
        {"i,nr €2", "i"},
        {"i,nr\xff"
         "2",
         "i"},
        {"Halifax, near 12, Yorkshire", "Halifax, Yorkshire"},
        {"near 12, Halifax, Yorkshire", "Halifax, Yorkshire"},
        {"Thornton, near 12, near Bradford, Yorkshire", "Thornton, near Bradford, Yorkshire"},
        {"Thornton, near Bradford, near 12", "Thornton, near Bradford"},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text);
        auto expected = read_place_text(c.as_if);
        EXPECT_EQ(reading.parts, expected.parts) << c.text;
        EXPECT_EQ(reading.near, expected.near) << c.text;
        EXPECT_EQ(reading.unsure, expected.unsure) << c.text;
        for (const auto& texts : {reading.parts, reading.near})
            EXPECT_TRUE(std::ranges::none_of(texts, &std::string::empty)) << c.text;
    }
}

// Every part is weighed against the parts after it and every note read costs a pass over its part,
// so a text of thousands of parts or brackets is read only as far as its first 32 parts and a
// part's first 8 notes; the notes after those stay in the part as words.
TEST(ReadPlaceText, ALongTextIsReadAsFarAsItsFirstPartsAndNotes) {
    auto numbered = [](int from, int to) {
        std::vector<std::string> parts;
        for (int i = from; i <= to; ++i) parts.push_back("p" + std::to_string(i));
        return parts;
    };
    auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
        return text;
    };
    EXPECT_EQ(read_place_text(joined(numbered(1, 32))).parts, numbered(1, 32));
    EXPECT_EQ(read_place_text(joined(numbered(1, 20000))).parts, numbered(1, 32));
    // The parts counted are those written, empty or not.
    EXPECT_EQ(read_place_text(std::string(31, ',') + "Cork, Ireland").parts, std::vector<std::string>{"cork"});
    // A place near a town far down the text is out of reach.
    auto far_near = read_place_text(joined(numbered(1, 40)) + ", near Dublin");
    EXPECT_EQ(far_near.parts, numbered(1, 32));
    EXPECT_TRUE(far_near.near.empty());

    std::string nested = std::string(20000, '(') + "Cork" + std::string(20000, ')') + ", Ireland";
    EXPECT_EQ(read_place_text(nested).parts, (std::vector<std::string>{"cork", "ireland"}));
    std::string notes = "Cork", kept = "cork";
    for (int i = 0; i < 20000; ++i) {
        notes += " [n" + std::to_string(i) + "]";
        if (i >= 8) kept += " n" + std::to_string(i);
    }
    EXPECT_EQ(read_place_text(notes).parts, std::vector<std::string>{kept});
    // A note of doubt among the first 8 is read; the 9th is a word of the part.
    auto eighth = read_place_text("Cork (a) (b) (c) (d) (e) (f) (g) (probably)");
    EXPECT_EQ(eighth.parts, std::vector<std::string>{"cork"});
    EXPECT_TRUE(eighth.unsure);
    auto ninth = read_place_text("Cork (a) (b) (c) (d) (e) (f) (g) (h) (probably)");
    EXPECT_EQ(ninth.parts, std::vector<std::string>{"cork probably"});
    EXPECT_FALSE(ninth.unsure);
}

// A hostile text of thousands of the reading's own words before a place: the names the reading asks
// the gazetteer of, and their length, grow with the text, not with its square: twice the words, at
// most twice the work.
TEST(ReadPlaceText, TheWorkOfAReadingGrowsWithTheTextNotItsSquare) {
    struct Asked {
        std::size_t names = 0;
        std::size_t bytes = 0;
    };
    const std::set<std::string, std::less<>> places{"ottumwa", "iowa"};
    auto work = [&](const std::string& words, int repeats, const std::string& place) {
        std::string text;
        for (int i = 0; i < repeats; ++i) text += words;
        Asked asked;
        auto ask = [&](const std::string& name) {
            ++asked.names;
            asked.bytes += name.size();
            return places.contains(name);
        };
        read_place_text(text + place, ask, ask);
        return asked;
    };
    for (const char* place : {"Ottumwa, Iowa", "Ottumwa Iowa", "Ottumwa"}) {
        for (const char* words : {"in ", "At her residence in ", "Died at ", "near the home of ", "3 mi. SW of ",
                                  "4 miles north of ", "i ", "paa "}) {
            auto once = work(words, 2000, place), twice = work(words, 4000, place);
            EXPECT_LE(twice.bytes, 2 * once.bytes + 1000) << words << place;
            EXPECT_LE(twice.names, 2 * once.names + 10) << words << place;
        }
    }
}

TEST(ReadingsOf, AbbreviatedWordsWrittenOut) {
    struct Case {
        const char* part;
        std::vector<std::string> readings;
    };
    const Case cases[] = {
        {"mt kisco", {"mt kisco", "mount kisco"}},
        {"mt st helens", {"mt st helens", "mount saint helens"}},
        {"washington co", {"washington co", "washington county"}},
        {"washington cnty", {"washington cnty", "washington county"}},
        {"washington cty", {"washington cty", "washington county"}},
        {"orleans par", {"orleans par", "orleans parish"}},
        {"kalisz gub", {"kalisz gub", "kalisz gubernia"}},
        {"kalisz g", {"kalisz g", "kalisz gubernia"}},
        {"gub kijowska", {"gub kijowska", "gubernia kijowska"}},
        {"woj krakowskie", {"woj krakowskie", "województwo krakowskie"}},
        {"dt krone", {"dt krone", "deutsch krone"}},  // German records' Deutsch and Groß
        {"gr glogau", {"gr glogau", "groß glogau"}},
        {"g", {"g"}},
        {"ste genevieve", {"ste genevieve", "sainte genevieve"}},
        // a woman saint after "St.", as English records write French Canada's parishes: Sainte too; a man
        // stays Saint
        {"st anne de la perade", {"st anne de la perade", "saint anne de la perade", "sainte anne de la perade"}},
        {"saint geneviève", {"saint geneviève", "sainte geneviève"}},
        {"st andrews east", {"st andrews east", "saint andrews east"}},
        {"anne st", {"anne st", "anne saint"}},
        {"sta cruz", {"sta cruz", "santa cruz"}},
        {"chicago hts", {"chicago hts", "chicago heights"}},
        {"pt pleasant", {"pt pleasant", "point pleasant", "port pleasant"}},
        {"hr grace", {"hr grace", "harbour grace"}},
        {"hbr breton", {"hbr breton", "harbour breton"}},
        {"dist of columbia", {"dist of columbia", "district of columbia"}},
        {"co down", {"co down", "county down"}},  // "Co." before a name, as Ireland's records write it
        {"co", {"co"}},                           // a generic word alone is a name
        {"paris", {"paris"}},
        // Mexico's records, within a name of several words only: alone the word is a state's code
        {"cd juárez", {"cd juárez", "ciudad juárez"}},
        {"gral terán", {"gral terán", "general terán"}},
        {"hgo del parral", {"hgo del parral", "hidalgo del parral"}},
        {"sabinas hgo", {"sabinas hgo", "sabinas hidalgo"}},
        {"sgo papasquiaro", {"sgo papasquiaro", "santiago papasquiaro"}},
        {"sn luis", {"sn luis", "san luis"}},
        {"ntra sra de guadalupe", {"ntra sra de guadalupe", "nuestra señora de guadalupe"}},
        {"hgo", {"hgo"}},
        // a compass point written short at either end of a suburb's name, on either side of it written out;
        // a letter alone only at its end
        {"nth fitzroy", {"nth fitzroy", "north fitzroy", "fitzroy north"}},
        {"sth yarra", {"sth yarra", "south yarra", "yarra south"}},
        {"brunswick e", {"brunswick e", "east brunswick", "brunswick east"}},
        {"melbourne wst", {"melbourne wst", "west melbourne", "melbourne west"}},
        {"e brunswick", {"e brunswick"}},
        {"nth", {"nth"}},
        // Melbourne written short, alone or with its suburb's compass point
        {"melb", {"melb", "melbourne"}},
        {"melb e", {"melb e", "melbourne e", "east melbourne", "melbourne east"}},
        {"nth melb", {"nth melb", "nth melbourne", "north melbourne", "melbourne north"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readings_of(c.part), c.readings) << c.part;
}

// The forms of French, Belgian, Swiss and German records and the words around a place: a postal code
// before a town is set aside, a French one naming its département; an arrondissement is its city, in
// France; "s/" is "sur", "Fd" "Ferrand"; a note in brackets that names a place qualifies the part;
// "in", and "of" as a part of its own, say nothing of the place; "Kanton", "Kt." name an area by its
// kind; "in Böhmen" is a land after its town, "i. B." lands the table of abbreviations reads, "o. T."
// ob der Tauber; "X i Y" of Norway is X in Y where the gazetteer knows X; a country's letters in
// brackets after a land name that country ("Luxemburg (B)"), after a town they stay a code.
TEST(ReadPlaceText, FrenchAndGermanFormsAndWordsBeforeAPlace) {
    using Texts = std::vector<std::string>;
    auto known = listed({"brest",
                         "brugge",
                         "paris",
                         "lyon",
                         "chalons sur marne",
                         "boulogne sur mer",
                         "orléans",
                         "loiret",
                         "tanum",
                         "ottumwa",
                         "red wing",
                         "tupelo",
                         "london",
                         "bern",
                         "braunau",
                         "reichenberg",
                         "rothenburg ob der tauber",
                         "hol",
                         "lennox and addington",
                         "napanee",
                         "nuevo",
                         "aarlen",
                         "luxemburg",
                         "limburg",
                         "maastricht"});
    auto land = listed({"böhmen", "iowa", "minnesota", "luxemburg", "limburg"});
    struct Case {
        const char* text;
        Texts parts;
        std::vector<std::size_t> sites = {};
        std::vector<std::size_t> areas_by_kind = {};
        bool unsure = false;
    };
    const Case cases[] = {
        {"29200 Brest", {"brest", "29"}, {0}},
        {"8000 Brugge", {"brugge"}, {0}},
        {"1234 Main St.", {"1234 main st"}},  // a house number before a street
        {"Paris 8ème", {"paris", "france"}},
        {"Paris XVIIe", {"paris", "france"}},
        {"Paris 1er arrondissement", {"paris", "france"}},
        {"Lyon 3e", {"lyon", "france"}},
        {"8e arrondissement, Paris", {"paris"}},
        {"Ire", {"ire"}},                            // an ordinal alone is no arrondissement
        {"Paris, Nuevo Le", {"paris", "nuevo le"}},  // a field cut short, no fiftieth arrondissement
        {"Chalons s/ Marne", {"chalons sur marne"}},
        {"Boulogne s/Mer", {"boulogne sur mer"}},
        {"Orléans (Loiret)", {"orléans", "loiret"}},
        {"Tanum (O)", {"tanum"}},  // a letter of a län, not Ohio
        {"Tanum (B)", {"tanum"}},  // nor Belgium
        {"Aarlen, Luxemburg (B)", {"aarlen", "luxemburg", "belgium"}},
        {"Luxemburg (B)", {"luxemburg", "belgium"}},
        {"Limburg (NL)", {"limburg", "netherlands"}},
        {"Maastricht (NL)", {"maastricht", "nl"}},
        {"in Ottumwa, Iowa", {"ottumwa", "iowa"}},
        {"At her residence in Ottumwa, Iowa", {"ottumwa", "iowa"}},
        {"In her home at Red Wing, Minnesota", {"red wing", "minnesota"}},
        {"At home near Tupelo", {"tupelo"}, {}, {}, true},
        {"Of, London", {"london"}},
        {"Kt. Bern", {"bern"}, {}, {0}},
        {"Kanton Bern", {"bern"}, {}, {0}},
        {"Braunau in Böhmen", {"braunau", "böhmen"}},
        {"Reichenberg i. B.", {"reichenberg", "i b"}},
        {"Rothenburg o. T.", {"rothenburg ob der tauber"}},
        {"Hol i Hallingdal", {"hol", "hallingdal"}},
        {"Napanee, Lennox & Addington", {"napanee", "lennox and addington"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known, land);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.sites, c.sites) << c.text;
        EXPECT_EQ(reading.areas_by_kind, c.areas_by_kind) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
    }
    EXPECT_EQ(readings_of("clermont fd"), (Texts{"clermont fd", "clermont ferrand"}));
}

// A name that ends in a word of land or water is a place's, not a site's; a parish word before a
// saint's name with more words joined to it is the parish of a place, not of a church, but for the
// English churches of Norman names.
TEST(ReadPlaceText, PlacesNamedLikeSitesAndSaints) {
    EXPECT_FALSE(names_a_site("church point"));
    EXPECT_TRUE(names_a_site("church"));
    EXPECT_TRUE(names_a_site("zion chapel"));
    EXPECT_FALSE(names_a_site("paroisse saint antoine de tilly"));
    EXPECT_TRUE(names_a_site("paroisse saint pierre"));
    EXPECT_TRUE(names_a_site("paroisse st mary de lode"));
    // a church or a place alike without the parish word ("Saint-Nicolas-des-Champs, Paris")
    EXPECT_TRUE(names_a_dedication("saint pierre les becquets"));
}

// A word of a town's ground after its name, before no part but lands, leaves the town, marked so that
// it is asked; the words of the ground's own name between them aside where the town is known without
// them. A part after it that names no land names the site's town itself, and a name known whole, a
// church's dedication or the word alone are no town and its ground.
TEST(ReadPlaceText, ATownBeforeTheWordOfItsGround) {
    using Texts = std::vector<std::string>;
    using Indices = std::vector<std::size_t>;
    auto known = listed({"ballarat", "bendigo", "geelong", "gympie", "port arthur", "sydney mines", "st marys",
                         "cape breton", "melbourne", "jamaica plain", "qld", "otago", "victoria"});
    auto land = listed({"qld", "s a", "otago", "victoria", "australia"});
    struct Case {
        const char* text;
        Texts parts;
        Indices grounds;
    };
    const Case cases[] = {
        {"Ballarat Goldfields", {"ballarat"}, {0}},
        {"Bendigo Diggings", {"bendigo"}, {0}},
        {"Gympie Gold Field, Qld", {"gympie", "qld"}, {0}},
        {"Geelong Eastern Cemetery", {"geelong"}, {0}},
        {"Melbourne General Cemetery, Victoria, Australia", {"melbourne", "victoria", "australia"}, {0}},
        {"Geelong Mines, S.A.", {"geelong", "s a"}, {0}},
        {"Port Arthur Penal Settlement", {"port arthur"}, {0}},
        // a name the gazetteer does not know, with the words of a ground's name or without, is the ground's own
        {"Old Eastern Cemetery", {"old eastern cemetery"}, {}},
        {"Burra Burra Mines, S.A.", {"burra burra mines", "s a"}, {}},
        // a later part names the town: the ground's name is its own
        {"Forest Hills Cemetery, Jamaica Plain", {"forest hills cemetery", "jamaica plain"}, {}},
        {"Sydney Mines, Cape Breton", {"sydney mines", "cape breton"}, {}},
        {"St Marys Cemetery, Otago", {"st marys cemetery", "otago"}, {}},
        {"Cemetery, Victoria", {"cemetery", "victoria"}, {}},
        // a goldfield after the town is the district around it, no town of its name
        {"Cue, Murchison Goldfield", {"cue", "murchison goldfield"}, {}},
        // a site word of a site within the town is no ground
        {"Seacliff Lunatic Asylum, Otago", {"seacliff", "otago"}, {}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known, land);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.grounds, c.grounds) << c.text;
        for (auto ground : c.grounds)
            EXPECT_NE(std::ranges::find(reading.sites, ground), reading.sites.end()) << c.text;
    }
}

// The land records of Australia name a hundred, and a parish before its county, after its town and number
// their sections and allotments: the town, marked to be asked; the numbers name no place of their own.
TEST(ReadPlaceText, AHundredIsItsTownAndASectionNoPlace) {
    struct Case {
        const char* text;
        std::string first;
        std::vector<std::size_t> land_units;
        bool lot_first;
    };
    const Case cases[] = {
        {"Hundred of Kapunda, County of Light", "kapunda", {0}, false},
        {"Section 123, Hundred of Kapunda", "kapunda", {0}, true},
        {"Sec. 12, Hundred of Clare, S.A.", "clare", {0}, true},
        {"Allotment 5, Section 12, Town of Gawler", "gawler", {}, true},
        {"Town of Gawler", "town of gawler", {}, false},
        {"Lot 16, P.E.I.", "p e i", {}, true},
        // a number alone, or a word alone, is no section of a hundred
        {"Section, Kapunda", "section", {}, false},
        {"Hundred of, Kapunda", "hundred of", {}, false},
        // a parish before its county's words is such a unit, though the gazetteer knows the parish's
        // whole name (Jamaica's Portland); before anything else it stays the parish
        {"Parish of Portland, County of Normanby", "portland", {0}, false},
        {"The Parish of Bong Bong, County of Camden", "bong bong", {0}, false},
        {"Parish of Kilbarchan, Co. of Renfrew", "kilbarchan", {}, false},
        {"Parish of Portland, Jamaica", "parish of portland", {}, false},
        {"Parish of Portland", "parish of portland", {}, false},
        {"Parish of, County of Normanby", "parish of", {}, false},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, listed({"gawler", "parish of portland"}));
        ASSERT_FALSE(reading.parts.empty()) << c.text;
        EXPECT_EQ(reading.parts.front(), c.first) << c.text;
        EXPECT_EQ(reading.land_units, c.land_units) << c.text;
        EXPECT_EQ(reading.lot_first, c.lot_first) << c.text;
    }
}

// Our Lady's church by her title alone, written whole or short: the names in the title, with and
// without its article; none where the words name no title.
TEST(ReadPlaceText, NamesInTheTitleOfOurLadysChurch) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"nuestra señora de guadalupe", {"guadalupe"}},
        {"ntra sra de guadalupe", {"guadalupe"}},
        {"nuestra señora de los dolores", {"los dolores", "dolores"}},
        {"nossa senhora do carmo", {}},
        {"nuestra señora", {}},
        {"san juan de los lagos", {}},
        {"la purísima concepción de tomé", {}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(names_in_title_of_dedication(text), names) << text;
    EXPECT_TRUE(names_a_dedication("ntra sra de guadalupe"));
    EXPECT_FALSE(names_a_dedication("ntra"));
}

// A church's dedication before "de" and its town, before later parts: the town, marked so that the
// later parts say whether the church stands in it; a mission named by its saint alone is asked.
TEST(ReadPlaceText, DedicationsBeforeLaterPartsAndMissionsBySaintAlone) {
    auto known = listed({"taos", "ranchos de taos", "padua", "nuevo méxico", "san josé", "texas",
                         "san carlos borromeo de carmelo", "san francisco de asís"});
    struct Case {
        const char* text;
        std::vector<std::string> parts;
        std::vector<std::size_t> dedications = {};
        bool unsure = false;
    };
    const Case cases[] = {
        {"San Gerónimo de Taos, Nuevo México", {"taos", "nuevo méxico"}, {0}},
        {"Parroquia de San Francisco de Asís de Ranchos de Taos, Nuevo México",
         {"ranchos de taos", "nuevo méxico"},
         {0}},
        {"San Gerónimo de Taos", {"taos"}},
        // the saint's own town is no town of the church
        {"San Antonio de Padua, Nuevo México", {"san antonio de padua", "nuevo méxico"}},
        {"Misión San José", {"san josé"}, {}, true},
        {"Misión San José, Texas", {"mission san jose", "texas"}},
        // a mission of Alta California is the town of its name, in California where no part says where
        {"Misión San Carlos Borromeo de Carmelo", {"carmel by the sea", "california"}},
        {"Misión San Francisco de Asís, Alta California", {"san francisco", "alta california"}},
        {"Misión San Francisco de Asís", {"san francisco de asís"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.dedications, c.dedications) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
    }
}

// A French parish whose dedication hyphens join to its town, written alone: the parish itself where the
// gazetteer knows its whole name, else the town after the words that join them, the longest known first
// and with the article "du" and "des" hold, asked; not Our Lady's title or a saint's own town, and not
// the same words written with spaces.
TEST(ReadPlaceText, FrenchDedicationsJoinedByHyphens) {
    auto known = listed({"québec", "kamouraska", "trois pistoles", "arthabaska", "les mines", "mines", "détroit",
                         "la prairie", "lachine", "montréal", "jésus", "lourdes", "saint antoine de tilly", "sud",
                         "beaupré", "paul", "le mont", "champs"});
    struct Case {
        const char* text;
        std::vector<std::string> parts;
        bool unsure;
    };
    const Case cases[] = {
        {"Notre-Dame-de-Québec", {"québec"}, true},
        {"St-Louis-de-Kamouraska", {"kamouraska"}, true},
        {"Notre-Dame-des-Neiges-de-Trois-Pistoles", {"trois pistoles"}, true},
        {"St-Christophe-d'Arthabaska", {"arthabaska"}, true},
        {"St-Christophe-d\u2019Arthabaska", {"arthabaska"}, true},
        {"St-Charles-des-Mines", {"les mines"}, true},
        {"Ste-Anne-du-Détroit", {"détroit"}, true},
        {"St-Philippe-de-la-Prairie", {"la prairie"}, true},
        {"Sts-Anges-de-Lachine", {"lachine"}, true},
        {"Sacré-Cœur-de-Jésus-de-Montréal", {"montréal"}, true},
        {"Saint-Jean-Baptiste-de-Québec", {"québec"}, true},
        // before later parts, which may name the town of a church, the part stays as written
        {"St-Louis-de-Kamouraska, Kamouraska, Québec", {"st louis de kamouraska", "kamouraska", "québec"}, false},
        // the whole name where the gazetteer knows it
        {"Saint-Antoine-de-Tilly", {"saint antoine de tilly"}, false},
        // Our Lady's title and a saint's own town are no town of the parish
        {"Notre-Dame-de-Lourdes", {"notre dame de lourdes"}, false},
        {"Sacré-Cœur-de-Jésus", {"sacré cœur de jésus"}, false},
        {"St-Vincent-de-Paul", {"st vincent de paul"}, false},
        // a river's name is no town, nor a compass word in it, nor a word of land or water alone
        {"St-Pierre-de-la-Rivière-du-Sud", {"st pierre de la rivière du sud"}, false},
        {"St-Étienne-du-Mont", {"st étienne du mont"}, false},
        {"St-Nicolas-des-Champs", {"st nicolas des champs"}, false},
        // without hyphens a French saint's name is a name of its own
        {"Sainte Anne de Beaupré", {"sainte anne de beaupré"}, false},
        {"St Louis de Kamouraska", {"st louis de kamouraska"}, false},
        // hyphens within a name that no dedication begins
        {"Rivière-du-Loup-de-Kamouraska", {"rivière du loup de kamouraska"}, false},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
    }
}
