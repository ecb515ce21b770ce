// The place texts of a real export, matched against the gazetteer the build makes, through the
// review queue and the map: each text gets the sound result that the shared data's places README
// lists beside it, and none of the places it lists as never.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/store_test.h"
#include "core/json.h"
#include "places/place_candidates.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

namespace fs = std::filesystem;

const fs::path real_gazetteer = fs::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";
const fs::path listed_texts = fs::path(BREVANTY_TEST_DATA_DIR) / "places/README.md";
const fs::path export_file = fs::path(BREVANTY_TEST_DATA_DIR) / "gedcom/gramps-data-export.ged";

enum class Sound {
    Town,         // one high-confidence candidate: the town whose label holds these names
    Country,      // one high-confidence candidate: the country of this label
    Area,         // one high-confidence candidate: the region or county whose label begins with these names
    EitherOf,     // one high-confidence candidate, named by one of these names
    AtMost,       // no town: every candidate's label ends the given label (the state, or its country)
    TownAmong,    // the town is among the candidates, and every candidate's label holds these names
    AreaAmong,    // the area named first is among the candidates, and none has high confidence
    TownAndArea,  // two candidates of medium confidence: the town named first and the area named second
    Unsure,       // one candidate of medium confidence, the record unsure of it: the town of this label
    Nothing,      // no candidate: the text names no place the gazetteer knows
    AreaBeside,   // two candidates of medium confidence: the area named first, then the town near its edge
    Alone,        // one high-confidence candidate labelled by this name alone
    First,        // the first candidate's label holds these names, the likeliest of several or alone
    ItsArea,      // one candidate of medium confidence, the place itself not in the gazetteer: the region or
                  // county whose label begins with these names, where the map still places it
    NotPlaced,    // one candidate of medium confidence, off the map, a part of the text not understood: the
                  // place whose label holds these names
    ReadAs,       // candidates of medium confidence, off the map, a part read as another spelling, which the
                  // rationale names: the first one's label holds these names
    FirstBeside,  // candidates of medium confidence: the first one's label holds these names but the last, and a
                  // later one is the town the last names
};

// A candidate that must never be offered: the first name of its label is `name` (any when empty),
// its label holds the name `in` (when given) and does not hold the name `outside` (when given).
struct Never {
    std::string name;
    std::string in;
    std::string outside;
};

struct Row {
    std::string text;
    Sound sound;
    std::vector<std::string> label;
    std::vector<Never> never;
};

const std::string united_states = "United States of America";
const Never outside_united_states{"", "", united_states};
const Never outside_california{"", "", "California"};
const Never denmark_in_australia{"Denmark", "Western Australia", ""};

// The villages are too small for the gazetteer; the län they lay in is in it now, shown with its
// word as records write it (bare, it would read as the town).
const std::vector<std::string> kristianstads_lan{"Kristianstads län", "Sweden"};

const std::vector<Row> rows{
    {"Ronne, Bornholm, Denmark", Sound::Town, {"Rønne", "Bornholm Kommune", "Denmark"}, {denmark_in_australia}},
    {"San Francisco, San Francisco Co., CA, USA",
     Sound::Town,
     {"San Francisco", "California", united_states},
     {outside_united_states}},
    {"Reno, Washoe Co., NV, USA",
     Sound::Town,
     {"Reno", "Washoe County", "Nevada"},
     {{"Concord", "North Carolina", ""}, {"Reno", "Ohio", ""}, {"Reno", "Texas", ""}}},
    {"Gladsax, Kristianstad Lan, Sweden", Sound::ItsArea, kristianstads_lan, {}},
    {"Sweden", Sound::Country, {"Sweden"}, {}},
    {"Sparks, Washoe Co., NV, USA", Sound::Town, {"Sparks", "Washoe County", "Nevada"}, {{"Sparks", "Georgia", ""}}},
    {"Simrishamn, Kristianstad Lan, Sweden", Sound::Town, {"Simrishamn", "Skåne"}, {}},
    {"San Jose, Santa Clara Co., CA, USA", Sound::Town, {"San Jose", "California"}, {{"", "Costa Rica", ""}}},
    {"Hayward, Alameda Co., CA, USA", Sound::Town, {"Hayward", "California"}, {{"Hayward", "Wisconsin", ""}}},
    {"Copenhagen, Denmark", Sound::Town, {"Copenhagen", "Denmark"}, {denmark_in_australia}},
    {"Community Presbyterian Church, Danville, CA, USA",
     Sound::Town,
     {"Danville", "California"},
     {{"Danville", "", "California"}}},
    {"Woodland, Yolo Co., CA, USA", Sound::Town, {"Woodland", "California"}, {{"Woodland", "North Carolina", ""}}},
    {"UC Berkeley, CA, USA", Sound::AtMost, {"California", united_states}, {outside_california}},
    {"Tommarp, Kristianstad Lan, Sweden", Sound::ItsArea, kristianstads_lan, {}},
    {"Smestorp, Kristianstad Lan, Sweden", Sound::ItsArea, kristianstads_lan, {}},
    {"Grostorp, Kristianstad Lan, Sweden", Sound::ItsArea, kristianstads_lan, {}},
    {"Santa Rosa, Sonoma Co., CA, USA", Sound::TownAmong, {"Santa Rosa", "California"}, {outside_california}},
    {"San Ramon, Conta Costa Co., CA, USA", Sound::Town, {"San Ramon", "California"}, {{"", "Uruguay", ""}}},
    {"Sacramento, Sacramento Co., CA, USA",
     Sound::Town,
     {"Sacramento", "California"},
     {{"", "Brazil", ""}, {"", "Mexico", ""}}},
    {"Ronne Bornholm, Denmark", Sound::ItsArea, {"Denmark"}, {denmark_in_australia}},
    {"Loderup, Malmous Lan, Sweden", Sound::Town, {"Löderup", "Skåne"}, {}},
    {"Hoya, Sweden", Sound::ItsArea, {"Sweden"}, {{"Hoya", "Germany", ""}, {"Hoya", "Spain", ""}}},
    {"Fremont, Alameda Co., CA, USA", Sound::Town, {"Fremont", "California"}, {{"Fremont", "North Carolina", ""}}},
    {"Denver, Denver Co., CO, USA", Sound::Town, {"Denver", "Colorado"}, {}},
};

const Never wales_village{"Wales", "England", ""};

// The texts of regions, nations, counties and historic names, each the only place of a person.
const std::vector<Row> area_rows{
    {"Wales", Sound::Area, {"Wales", "United Kingdom"}, {wales_village}},
    // The historic county is in the gazetteer now.
    {"Cardiganshire, Wales", Sound::Area, {"Cardiganshire", "Wales", "United Kingdom"}, {wales_village}},
    {"Flintshire, Wales", Sound::Area, {"Flintshire", "Wales"}, {wales_village}},
    {"Powys, Wales, United Kingdom", Sound::Area, {"Powys", "Wales"}, {wales_village}},
    {"Scotland", Sound::Area, {"Scotland", "United Kingdom"}, {{"Scotland", united_states, ""}}},
    {"Inverness-shire, Scotland",
     Sound::Area,
     {"Inverness-shire", "Scotland", "United Kingdom"},
     {{"Scotland", united_states, ""}}},
    {"England", Sound::Area, {"England", "United Kingdom"}, {}},
    {"Texas", Sound::Area, {"Texas", united_states}, {}},
    {"Ohio", Sound::Area, {"Ohio", united_states}, {}},
    {"Illinois, USA", Sound::Area, {"Illinois", united_states}, {{"Riverside", "", ""}}},
    {"New York, USA", Sound::Area, {"New York", united_states}, {{"York", "Nebraska", ""}, {"Clinton", "", ""}}},
    {"Virginia, USA", Sound::Area, {"Virginia", united_states}, {}},
    {"California, USA", Sound::Area, {"California", united_states}, {}},
    {"Madrid, Madrid, Madrid, Spain", Sound::Town, {"Madrid", "Spain"}, {{"", "Colombia", ""}}},
    {"Virginia, St. Louis, Minnesota, USA", Sound::Town, {"Virginia", "Minnesota"}, {}},
    {"Wales, Hampden, Massachusetts, USA", Sound::Town, {"Wales", "Massachusetts"}, {}},
    {"Georgia, USA", Sound::Area, {"Georgia", united_states}, {}},
    {"Tbilisi, Georgia", Sound::Town, {"Tbilisi", "Georgia"}, {}},
    {"Jefferson, Kentucky, USA", Sound::Area, {"Jefferson County", "Kentucky"}, {{"Jeffersontown", "", ""}}},
    {"Monmouth, New Jersey, USA", Sound::Area, {"Monmouth County", "New Jersey"}, {{"Freehold", "", ""}}},
    {"Louisville, Jefferson, Kentucky, USA", Sound::Town, {"Louisville", "Kentucky"}, {}},
    {"Cornwall", Sound::AreaAmong, {"Cornwall", "England"}, {}},
    {"Kent, England", Sound::Area, {"Kent", "England"}, {}},
    {"Plymouth, Devon, England", Sound::EitherOf, {"Plymouth", "Devon"}, {{"Plymouth", "", "England"}}},
    {"Perth, Perthshire, Scotland", Sound::Town, {"Perth", "Scotland"}, {}},
    {"Yorkshire, England", Sound::Area, {"Yorkshire", "England", "United Kingdom"}, {}},
    {"Munich, Bavaria, Germany", Sound::Town, {"Munich", "Germany"}, {}},
    {"Holstein, Germany", Sound::Area, {"Holstein", "Germany"}, {}},  // the land is in the gazetteer now
    {"London, Ontario, Canada", Sound::Town, {"London", "Ontario"}, {}},
    {"Paris, Lamar, Texas, USA", Sound::Town, {"Paris", "Texas"}, {}},
};

const Never republic_of_ireland{"Ireland", "", ""};

// Britain and Ireland as their records write them, and American counties beside towns of one name.
const std::vector<Row> british_rows{
    {"Bury, Lancashire, England", Sound::Town, {"Bury", "England"}, {}},
    {"St Helens, Lancashire, England", Sound::Town, {"St Helens", "England"}, {}},
    {"Blackpool, Lancashire, England", Sound::Town, {"Blackpool", "England"}, {}},
    {"Walsall, Staffordshire, England", Sound::Town, {"Walsall", "England"}, {}},
    {"Solihull, Warwickshire, England", Sound::Town, {"Solihull", "England"}, {}},
    {"South Shields, Durham, England", Sound::Town, {"South Shields", "South Tyneside"}, {}},
    {"Stockton-on-Tees, Durham, England", Sound::Town, {"Stockton-on-Tees", "England"}, {}},
    {"Tynemouth, Northumberland, England", Sound::Town, {"Tynemouth", "North Tyneside"}, {}},
    {"Wallasey, Cheshire, England", Sound::Town, {"Wallasey", "England"}, {}},
    {"Bournemouth, Hampshire, England", Sound::Town, {"Bournemouth", "England"}, {}},
    {"Poole, Dorset, England", Sound::Town, {"Poole", "England"}, {}},
    {"Milton Keynes, Buckinghamshire, England", Sound::Town, {"Milton Keynes", "England"}, {}},
    {"Telford, Shropshire, England", Sound::Town, {"Telford", "Telford and Wrekin"}, {}},
    {"Southend-on-Sea, Essex, England", Sound::Town, {"Southend-on-Sea", "England"}, {}},
    {"Chatham, Kent, England", Sound::Town, {"Chatham", "Kent"}, {}},
    {"Kensington, Middlesex, England", Sound::Town, {"Kensington", "Greater London"}, {}},
    {"Woolwich, Kent, England", Sound::Town, {"Woolwich", "Greater London"}, {}},
    {"Walthamstow, Essex, England", Sound::Town, {"Walthamstow", "Greater London"}, {}},
    {"London, England", Sound::Town, {"London", "Greater London", "England"}, {{"City of London", "", ""}}},
    {"Falkirk, Stirlingshire, Scotland", Sound::Town, {"Falkirk", "Scotland"}, {}},
    {"Motherwell, Lanarkshire, Scotland", Sound::Town, {"Motherwell", "North Lanarkshire"}, {}},
    {"Arbroath, Forfarshire, Scotland", Sound::Town, {"Arbroath", "Angus"}, {}},
    {"Linlithgow, Linlithgowshire, Scotland", Sound::Town, {"Linlithgow", "West Lothian"}, {}},
    {"Newport, Monmouthshire, Wales", Sound::Town, {"Newport", "Wales"}, {{"Newport", "", "Wales"}}},
    {"Neath, Glamorgan, Wales", Sound::Town, {"Neath", "Neath Port Talbot"}, {}},
    {"Llandudno, Caernarvonshire, Wales", Sound::Town, {"Llandudno", "Conwy"}, {}},
    {"Montgomeryshire, Wales", Sound::EitherOf, {"Montgomeryshire", "Powys"}, {}},
    {"Newry, Down, Ireland", Sound::Town, {"Newry", "Northern Ireland"}, {republic_of_ireland}},
    {"Portadown, Armagh, Ireland", Sound::Town, {"Portadown", "Northern Ireland"}, {republic_of_ireland}},
    {"Omagh, Tyrone, Ireland", Sound::Town, {"Omagh", "Northern Ireland"}, {republic_of_ireland}},
    {"Coleraine, Londonderry, Ireland", Sound::Town, {"Coleraine", "Northern Ireland"}, {republic_of_ireland}},
    {"Ballymena, County Antrim, Ireland", Sound::Town, {"Ballymena", "Northern Ireland"}, {republic_of_ireland}},
    {"County Fermanagh, Ireland", Sound::Area, {"County Fermanagh", "Northern Ireland"}, {republic_of_ireland}},
    {"Queen's County, Ireland", Sound::Area, {"County Laois", "Ireland"}, {}},
    {"Co. Cavan, Ireland", Sound::Area, {"County Cavan", "Ireland"}, {}},
    {"Tralee, Co. Kerry, Ireland", Sound::Town, {"Tralee", "County Kerry"}, {}},
    {"Ennis, County Clare, Ireland", Sound::Town, {"Ennis", "County Clare"}, {}},
    {"Wayne, Ohio, USA", Sound::Area, {"Wayne County", "Ohio"}, {}},
    {"Houston, Texas, USA", Sound::Town, {"Houston", "Texas"}, {}},
    {"St. Louis, Missouri, USA", Sound::Town, {"St. Louis", "Missouri"}, {}},
    {"New York, NY, USA", Sound::Town, {"New York City", "New York"}, {}},
    {"Washington, Ohio, USA", Sound::Area, {"Washington County", "Ohio"}, {}},
    {"Jackson, Ohio, USA", Sound::Town, {"Jackson", "Jackson County", "Ohio"}, {}},
    {"Fairfax, Fairfax, Virginia, USA", Sound::Town, {"Fairfax", "Virginia"}, {}},
    {"Kansas City, Clay, Missouri, USA", Sound::TownAndArea, {"Kansas City", "Clay County"}, {}},
    {"Columbus, Fairfield, Ohio, USA", Sound::TownAndArea, {"Columbus", "Fairfield County"}, {}},
    {"Ft. Wayne, Allen, Indiana, USA", Sound::Town, {"Fort Wayne", "Allen County"}, {}},
    {"Lancashire", Sound::Area, {"Lancashire", "England"}, {}},
    {"Cumberland", Sound::AreaAmong, {"Cumberland", "England"}, {}},
};

// Lands and countries of central Europe before 1918.
const std::vector<Row> central_european_rows{
    {"Moravia", Sound::Area, {"Moravia", "Czech Republic"}, {{"", "Costa Rica", ""}, {"Moravia", united_states, ""}}},
    {"Brünn, Moravia", Sound::EitherOf, {"Brno", "Moravia"}, {{"", "Costa Rica", ""}}},
    {"Pilsen, Bohemia, Austria", Sound::Town, {"Pilsen", "Plzeň Region"}, {}},
    {"Galicia, Austria", Sound::Area, {"Galicia", "Austria"}, {{"Galicia", "Spain", ""}, {"Galicia", "Ukraine", ""}}},
    {"Westphalia, Germany", Sound::Area, {"Westphalia", "Germany"}, {}},
    {"Mecklenburg", Sound::Area, {"Mecklenburg", "Germany"}, {{"", united_states, ""}}},
    {"Holstein", Sound::Area, {"Holstein", "Germany"}, {{"", "Switzerland", ""}, {"", united_states, ""}}},
    {"Prussia", Sound::Area, {"Prussia"}, {}},
    {"Danzig, West Prussia, Germany", Sound::Town, {"Gdańsk", "Poland"}, {}},
    {"Bavaria", Sound::Area, {"Bavaria", "Germany"}, {}},
    {"Saxony, Germany", Sound::Area, {"Saxony", "Germany"}, {}},
};

// Eastern and northern Europe as records before 1918 name it.
const std::vector<Row> eastern_rows{
    {"Berdichev, Kiev, Russia", Sound::Town, {"Berdychiv", "Zhytomyr Oblast", "Ukraine"}, {}},
    {"Pinsk, Minsk, Russia", Sound::Town, {"Pinsk", "Belarus"}, {{"Minsk", "", ""}}},
    {"Lida, Vilna, Russia", Sound::Town, {"Lida", "Belarus"}, {{"Vilnius", "", ""}}},
    {"Dvinsk, Vitebsk, Russia", Sound::Town, {"Daugavpils", "Latvia"}, {}},
    {"Bialystok, Grodno, Russia", Sound::Town, {"Białystok", "Poland"}, {}},
    {"Kamenets-Podolsk, Podolia, Russia", Sound::Town, {"Kamianets-Podilskyi", "Ukraine"}, {}},
    {"Kiev, Russia", Sound::Town, {"Kyiv", "Ukraine"}, {{"Kyiv Oblast", "", ""}}},
    {"Kyiv, Ukraine", Sound::Town, {"Kyiv", "Ukraine"}, {{"Kyiv Oblast", "", ""}}},
    {"Suwalki, Suwalki, Russia", Sound::Town, {"Suwałki", "Poland"}, {}},
    {"Viborg, Finland", Sound::Town, {"Vyborg", "Russian Federation"}, {}},
    {"Nagyvarad, Hungary", Sound::Town, {"Oradea", "Romania"}, {}},
    {"Marmaros Sziget, Hungary", Sound::EitherOf, {"Sighetu Marmației", "Máramaros"}, {}},
    {"Szepes, Hungary", Sound::Area, {"Szepes", "Slovakia"}, {}},
    {"Zips, Ungarn", Sound::Area, {"Szepes", "Slovakia"}, {}},
    {"Nordre Bergenhus, Norway", Sound::Area, {"Nordre Bergenhus amt", "Norway"}, {}},
    // Leikanger is too small for the gazetteer.
    // Leikanger, a municipality until 2020, is in the table of Norway's merged municipalities.
    {"Leikanger, Nordre Bergenhus, Norway", Sound::Town, {"Leikanger", "Sogndal kommune", "Norway"}, {}},
    {"Kristians Amt, Norway", Sound::Area, {"Kristians amt", "Norway"}, {}},
    {"Kopparbergs län, Sweden", Sound::Area, {"Dalarna", "Sweden"}, {}},
    {"Malmöhus län, Sweden", Sound::Area, {"Malmöhus län", "Sweden"}, {}},
    {"Hjørring Amt, Denmark", Sound::Area, {"Hjørring amt", "Denmark"}, {}},
    {"Åbo, Åbo och Björneborgs län, Finland", Sound::Town, {"Turku", "Finland"}, {}},
};

// Countries and names of their time, 1800-1990.
const std::vector<Row> then_rows{
    {"Wilno, Poland", Sound::Town, {"Vilnius", "Lithuania"}, {}},
    {"Lwow, Poland", Sound::Town, {"Lviv", "Ukraine"}, {}},
    {"Fiume, Italy", Sound::Town, {"Rijeka", "Croatia"}, {}},
    {"Kiev, USSR", Sound::Town, {"Kyiv", "Ukraine"}, {{"Kyiv Oblast", "", ""}}},
    {"Leningrad, USSR", Sound::Town, {"Saint Petersburg", "Russian Federation"}, {}},
    {"Moskva, Rossiya", Sound::Town, {"Moscow", "Russian Federation"}, {{"Moscow Oblast", "", ""}}},
    {"Zagreb, Yugoslavia", Sound::Town, {"Zagreb", "Croatia"}, {}},
    {"Jerusalem, Palestine", Sound::Town, {"Jerusalem"}, {}},
    {"Karachi, India", Sound::Town, {"Karachi", "Pakistan"}, {}},
    {"Accra, Gold Coast", Sound::Town, {"Accra", "Ghana"}, {{"", "Australia", ""}}},
    {"Persia", Sound::Country, {"Islamic Republic of Iran"}, {}},
    {"Ceylon", Sound::Country, {"Sri Lanka"}, {}},
    {"Colombo, Ceylon", Sound::Town, {"Colombo", "Sri Lanka"}, {}},
    {"Canada West", Sound::Area, {"Ontario", "Canada"}, {}},
    {"Van Diemen's Land", Sound::Area, {"Tasmania", "Australia"}, {}},
    {"Salisbury, Rhodesia", Sound::Town, {"Harare", "Zimbabwe"}, {}},
    {"Königsberg, Prussia", Sound::Town, {"Kaliningrad", "Russian Federation"}, {}},
    {"Georgetown, British Guiana", Sound::Town, {"Georgetown", "Guyana"}, {}},
};

// A county abbreviated, a town named like its county or region, names without their accents.
// ("Reno, Washoe Co., NV, USA" stands in the first table too.)
const std::vector<Row> named_alike_rows{
    {"Washington Co., PA", Sound::Area, {"Washington County", "Pennsylvania"}, {}},
    {"Lancaster Co., Pennsylvania, USA", Sound::Area, {"Lancaster County", "Pennsylvania"}, {}},
    {"Washington, Washington, Pennsylvania, USA", Sound::Town, {"Washington", "Washington County", "Pennsylvania"}, {}},
    {"Torino, Piemonte, Italia", Sound::Town, {"Turin", "Italy"}, {}},
    {"Napoli, Campania, Italia", Sound::Town, {"Naples", "Italy"}, {}},
    {"Geneva, Switzerland", Sound::Town, {"Geneva", "Switzerland"}, {}},
    {"Cádiz, Spain", Sound::Town, {"Cadiz", "Spain"}, {}},
    {"Lima, Peru", Sound::Town, {"Lima", "Peru"}, {}},
    {"Tromsø, Norge", Sound::Town, {"Tromsø", "Norway"}, {}},
    {"Santo Domingo, Dominican Republic", Sound::Town, {"Santo Domingo", "Dominican Republic"}, {}},
    {"Jyvaskyla, Finland", Sound::Town, {"Jyväskylä", "Finland"}, {}},
    {"San Sebastián, Spain", Sound::Town, {"Donostia / San Sebastián", "Spain"}, {}},
};

const Never in_australia{"", "Australia", ""};

// Abbreviations and codes as records write them; words of doubt and nearness.
const std::vector<Row> abbreviated_rows{
    {"Liverpool, LAN, ENG", Sound::Town, {"Liverpool", "England"}, {in_australia}},
    {"Cardiff, GLA, WLS", Sound::Town, {"Cardiff", "Wales"}, {in_australia}},
    {"Edinburgh, MLN, SCT", Sound::Town, {"Edinburgh", "Scotland"}, {}},
    {"Belfast, ANT, NIR", Sound::Town, {"Belfast", "Northern Ireland"}, {}},
    {"Winnipeg, Man.", Sound::Town, {"Winnipeg", "Manitoba"}, {{"", "Isle of Man", ""}}},
    {"Toronto, Ont.", Sound::Town, {"Toronto", "Ontario"}, {in_australia}},
    {"Montreal, Que.", Sound::Town, {"Montréal", "Quebec"}, {}},
    {"Sydney, N.S.W.", Sound::Town, {"Sydney", "New South Wales"}, {}},
    {"Adelaide, S.A.", Sound::Town, {"Adelaide", "South Australia"}, {}},
    {"Topeka, Kan.", Sound::Town, {"Topeka", "Kansas"}, {}},
    {"Columbus, O.", Sound::Town, {"Columbus", "Ohio"}, {}},
    {"Pittsburgh, Penna.", Sound::Town, {"Pittsburgh", "Pennsylvania"}, {}},
    {"Appleby, Westm.", Sound::Town, {"Appleby-in-Westmorland", "England"}, {}},
    {"London, Eng.", Sound::Town, {"London", "England"}, {}},
    {"Glasgow, Scot.", Sound::Town, {"Glasgow", "Scotland"}, {}},
    {"Cork, Ire.", Sound::Town, {"Cork", "Ireland"}, {}},
    {"near Dublin, Ireland", Sound::Unsure, {"Dublin", "Ireland"}, {}},
    {"prob. Cork, Ireland", Sound::Unsure, {"Cork", "Ireland"}, {}},
    {"of Liverpool, Lancashire, England", Sound::Town, {"Liverpool", "England"}, {}},
    // Buckingham Palace stands in the City of Westminster, in London.
    {"Buckingham,Palace,London,England", Sound::EitherOf, {"London", "City of Westminster"}, {{"Buckingham", "", ""}}},
    // The Thornton near Bradford, a village of the towns list the counted data lacks: no counted
    // town bears the name there.
    {"Thornton, Nr. Bradford", Sound::Town, {"Thornton", "England"}, {}},
    {"Liverpool, England (now Merseyside)", Sound::Town, {"Liverpool", "England"}, {in_australia}},
};

// Words that name no place, a church before its town, lands of their time in Africa and America,
// regions people name.
const std::vector<Row> unnamed_and_regional_rows{
    {"At sea", Sound::Nothing, {}, {}},
    {"At Sea, Atlantic Ocean", Sound::Nothing, {}, {}},
    {"At home", Sound::Nothing, {}, {}},
    {"Den", Sound::Nothing, {}, {}},  // Denver's airport code is no name of it
    {"St Mary's, London, England", Sound::Town, {"London", "England"}, {{"St Mary's", "", ""}}},
    {"Christ Church, Spitalfields, London", Sound::EitherOf, {"London", "Spitalfields"}, {{"", "Barbados", ""}}},
    {"St Giles, Cripplegate, London, England", Sound::Town, {"London", "England"}, {}},
    {"Durban, Natal", Sound::Town, {"Durban", "KwaZulu-Natal", "South Africa"}, {{"", "Brazil", ""}}},
    {"Cape Colony", Sound::Area, {"Cape Colony", "South Africa"}, {}},
    {"Washington Territory, USA", Sound::Area, {"Washington Territory", united_states}, {}},
    {"Oklahoma Territory", Sound::Area, {"Oklahoma Territory", united_states}, {}},
    {"Fairfield County, Connecticut", Sound::Area, {"Fairfield County", "Connecticut"}, {}},
    {"Richmond (Independent City), Virginia, United States", Sound::Town, {"Richmond", "Virginia"}, {}},
    {"New England", Sound::Area, {"New England", united_states}, {{"New England", "North Dakota", ""}}},
    {"North Wales", Sound::Area, {"North Wales", "United Kingdom"}, {{"", "Pennsylvania", ""}}},
    {"Pfalz, Germany", Sound::Area, {"Palatinate", "Germany"}, {{"Hirschhorn", "", ""}}},
    {"Hanoi, Vietnam", Sound::Town, {"Hanoi", "Vietnam"}, {{"", "Quang Tri", ""}}},
    {"Huế, Vietnam", Sound::Town, {"Huế", "Thừa Thiên Huế Province", "Vietnam"}, {{"", "Dak Lak", ""}}},
};

const Never south_carolina{"", "South Carolina", ""};

// Forms records write every day that an earlier change of the matching broke.
const std::vector<Row> everyday_rows{
    {"Tuchow, Tarnow, Krakow, Poland", Sound::Town, {"Tuchów", "Poland"}, {}},
    {"Tuchow, Krakow, Poland", Sound::Town, {"Tuchów", "Poland"}, {}},
    {"Gniezno, Poznan, Poland", Sound::Town, {"Gniezno", "Poland"}, {}},
    {"Przemysl, Lwow, Poland", Sound::Town, {"Przemyśl", "Poland"}, {{"", "Ukraine", ""}}},
    {"Allegheny, Pennsylvania, United States", Sound::Area, {"Allegheny County", "Pennsylvania"}, {}},
    {"Hudson, New Jersey, United States", Sound::Area, {"Hudson County", "New Jersey"}, {}},
    {"Amity, Berks, Pennsylvania", Sound::ItsArea, {"Berks County", "Pennsylvania"}, {{"", "England", ""}}},
    {"Mill Farm, near Paris, Kentucky", Sound::Unsure, {"Paris", "Kentucky"}, {{"", "France", ""}}},
    {"Harewood, Nr Charles Town, Virginia", Sound::ItsArea, {"Virginia", united_states}, {south_carolina}},
    {"Point Farm, Nr North Bend, Ohio", Sound::Unsure, {"North Bend", "Ohio"}, {{"", "Indiana", ""}}},
    {"Windsor, Castle, Berkshire, England", Sound::Town, {"Windsor", "England"}, {}},
    {"Wallingford, Castle, Berkshire, England", Sound::Town, {"Wallingford", "England"}, {}},
    {"Westminster, Abbey, London, England", Sound::Town, {"City of Westminster", "Greater London"}, {}},
    {"At Sea", Sound::Nothing, {}, {}},
    // "Pfalz, Germany" stands in the table above.
};

// Districts named after their seat, a county named after its town, labels in the user's words,
// candidates in order, and the forms an earlier change of the matching broke.
const std::vector<Row> districts_and_labels_rows{
    {"Lippstadt, Arnsberg, Westfalen", Sound::Town, {"Lippstadt", "Germany"}, {{"Arnsberg", "", ""}}},
    {"Fulda, Kassel, Hessen-Nassau", Sound::Town, {"Fulda", "Germany"}, {{"Kassel", "", ""}}},
    {"Bielefeld, Minden, Westfalen", Sound::Town, {"Bielefeld", "Germany"}, {{"Minden", "", ""}}},
    {"Celle, Lüneburg, Hannover", Sound::Town, {"Celle", "Germany"}, {{"Hannover", "", ""}}},
    {"Timahoe, Kildare, Ireland", Sound::AreaBeside, {"County Kildare", "Timahoe"}, {}},
    {"Clones, Cavan, Ireland", Sound::AreaBeside, {"County Cavan", "Clones"}, {}},
    {"St Andrew, Holborn, London", Sound::EitherOf, {"Holborn", "London"}, {{"", "Guernsey", ""}}},
    {"San Juan, PR, USA", Sound::Town, {"San Juan", "Puerto Rico"}, {{"", "Colorado", ""}}},
    {"West Indies", Sound::Alone, {"West Indies"}, {}},
    {"Killarney, Kerry, Ireland", Sound::Town, {"Killarney", "County Kerry", "Ireland"}, {{"Cill Airne", "", ""}}},
    {"Offaly, Ireland", Sound::Area, {"County Offaly", "Ireland"}, {{"Uíbh Fhailí", "", ""}}},
    {"Meiningen, Sachsen-Meiningen", Sound::First, {"Meiningen", "Thuringia"}, {{"", "Austria", ""}}},
    {"Gloucester, Cathedral", Sound::First, {"Gloucester", "England"}, {}},
    {"Beirut, Syria", Sound::Town, {"Beirut", "Lebanon"}, {}},
    {"Buckingham, Palace, Music Room, England",
     Sound::Town,
     {"City of Westminster", "Greater London"},
     {{"Buckingham", "", ""}}},
    {"Windsor Castle, Berkshire, England", Sound::Town, {"Windsor", "England"}, {}},
    {"Manchester", Sound::First, {"Manchester", "England"}, {}},
    {"Guadix, Granada", Sound::Town, {"Guadix", "Spain"}, {{"", "Nicaragua", ""}}},
    {"Yorkshire", Sound::First, {"Yorkshire", "England"}, {}},
    {"Curacao, D.W.I.", Sound::Country, {"Curaçao"}, {{"", "Virgin Islands, U.S.", ""}}},
    {"Fort William, Calcutta", Sound::First, {"Kolkata", "India"}, {{"", "Ohio", ""}}},
    {"Zaandam, N.H.", Sound::Town, {"Zaandam", "Netherlands"}, {{"", "New Hampshire", ""}}},
    {"Wheeling, Ohio Co., Va.", Sound::Town, {"Wheeling", "West Virginia"}, {}},
    {"Springfield, IL 62704", Sound::Town, {"Springfield", "Illinois"}, {{"", "Fife", ""}}},
    {"Jever, Oldenburg", Sound::Town, {"Jever", "Germany"}, {{"Oldenburg", "", ""}}},
    {"Leck, Kreis Südtondern", Sound::Town, {"Leck", "Schleswig-Holstein"}, {{"", "Belgium", ""}}},
};

// Texts of the forms German, Italian, American, British and other records write, beyond the
// README's tables: districts and states of their time, words around a town's name, abbreviations,
// lands of their time beyond Europe, palaces, labels in the user's words, and the counties and
// municipalities of today records name.
const std::vector<Row> record_form_rows{
    // no commas: the words that end the text name a land; a dash between parts
    {"Bergen Norway", Sound::Town, {"Bergen", "Norway"}, {{"", "Netherlands", ""}}},
    {"Chicago Ill", Sound::Town, {"Chicago", "Illinois"}, {}},
    {"Termini Imerese Sicily Italy", Sound::Town, {"Termini Imerese", "Sicily", "Italy"}, {}},
    {"West Virginia", Sound::Area, {"West Virginia"}, {}},
    {"Crown Hill Cem - Indianapolis IN", Sound::Town, {"Indianapolis", "Indiana"}, {}},
    // the seat the data marks before the region or county named after it, unless named by its kind
    {"Leiria", Sound::Town, {"Leiria", "Leiria District", "Portugal"}, {}},
    {"Namur, Sambre-et-Meuse", Sound::Town, {"Namur", "Belgium"}, {}},
    {"Ciudad Real, La Mancha", Sound::Town, {"Ciudad Real", "Spain"}, {}},
    {"Sta. Cruz de Tenerife, Canarias", Sound::Town, {"Santa Cruz de Tenerife", "Spain"}, {}},
    {"Provincia de Ciudad Real", Sound::Area, {"Provincia de Ciudad Real"}, {}},
    {"District of Columbia", Sound::Area, {"District of Columbia"}, {}},
    // a city by its name of its time, which its province still bears; the British Virgin Islands written short
    {"Huamanga, Perú", Sound::Town, {"Ayacucho", "Provincia de Huamanga", "Peru"}, {}},
    {"Capiz, Capiz, P.I.", Sound::Town, {"Roxas City", "Province of Capiz", "Philippines"}, {}},
    {"Road Town, Tortola, B.V.I.", Sound::Town, {"Road Town", "Virgin Islands"}, {}},
    {"Tortola, B.V.I.", Sound::ItsArea, {"Virgin Islands", "British"}, {{"", "Spain", ""}}},
    // the island's town, not a subdistrict the data put it in
    {"St. Croix, Danish West Indies", Sound::Town, {"Saint Croix", "Saint Croix Island"}, {{"", "Southcentral", ""}}},
    // one apostrophe in labels, the one records write
    {"St. John's, Antigua, B.W.I.", Sound::Town, {"Saint John's", "Antigua and Barbuda"}, {}},
    {"St. Ann's Bay, Jamaica, B.W.I.", Sound::Town, {"Saint Ann's Bay", "Jamaica"}, {}},
    {"Stryj, Galizien", Sound::Town, {"Stryi", "Stryys'ka Mis'krada", "Ukraine"}, {}},
    // the regions of Belarus in one form
    {"Gomel, Mogilev Gubernia", Sound::Town, {"Homyel'", "Homyel' Region", "Belarus"}, {}},
    {"Slutsk, Minsk, Russia", Sound::Town, {"Slutsk", "Minsk Region", "Belarus"}, {}},
    // Buenos Aires's autonomous city by its own name
    {"Capital Federal, Buenos Aires", Sound::Area, {"Ciudad Autónoma de Buenos Aires", "Argentina"}, {}},
    // a country named twice, once by its capital's name
    {"Tunis, Tunisie", Sound::Town, {"Tunis", "Tunisia"}, {}},
    {"Luxemburg, Luxemburg", Sound::Town, {"Luxembourg", "Ville de Luxembourg"}, {}},
    // German towns' short qualifiers, and a town's note in brackets that tells it from its namesakes
    {"Halle a/S", Sound::Town, {"Halle (Saale)", "Germany"}, {}},
    {"Frankfurt (Oder)", Sound::Town, {"Frankfurt (Oder)", "Germany"}, {{"Frankfurt am Main", "", ""}}},
    {"Rothenburg o. d. Tauber", Sound::Town, {"Rothenburg ob der Tauber", "Germany"}, {}},
    {"Mühlhausen i. Th.", Sound::Town, {"Mühlhausen", "Thuringia"}, {}},
    {"Lauenburg i. Pom.", Sound::Town, {"Lębork", "Poland"}, {}},
    {"Straszburg i. E.", Sound::Town, {"Strasbourg", "France"}, {}},
    // governorates, parishes and districts written short in Polish and Russian records
    {"Kolo, Kalisz gub., Russia", Sound::Town, {"Koło", "Poland"}, {{"Kola", "", ""}}},
    {"parafia Bobowa", Sound::Town, {"Bobowa", "Poland"}, {}},
    {"Ev.-luth. Gemeinde Lodz", Sound::Town, {"Łódź", "Poland"}, {}},
    {"Radymno, pow. Jarosław", Sound::Town, {"Radymno", "Poland"}, {}},
    // a town near the first part's town, not a larger namesake far away
    {"Radymno, Jarosław", Sound::Town, {"Radymno", "Poland"}, {{"Yaroslavl", "", ""}}},
    {"Pawłosiów, Jarosław", Sound::Town, {"Pawłosiów", "Poland"}, {{"Yaroslavl", "", ""}}},
    // Norway's "paa": the town unknown, the district that holds it
    {"Vang paa Hedemarken", Sound::Town, {"Vang", "Hamar kommune", "Innlandet"}, {}},
    {"Frankfurt a. M.", Sound::Town, {"Frankfurt am Main", "Germany"}, {}},
    {"Frankfurt a. d. O.", Sound::Town, {"Frankfurt (Oder)", "Germany"}, {}},
    {"Königsberg i. Pr.", Sound::Town, {"Kaliningrad", "Russian Federation"}, {}},
    {"Beuthen O.S.", Sound::Town, {"Bytom", "Poland"}, {}},
    {"Reichenbach i. V.", Sound::Town, {"Reichenbach/Vogtland", "Saxony"}, {}},
    {"Deutz bei Köln", Sound::Town, {"Deutz", "Germany"}, {}},
    {"Pfarrei Oberammergau, Oberbayern", Sound::Town, {"Oberammergau", "Bavaria"}, {}},
    {"Schmiedeberg, Kreis Hirschberg", Sound::Town, {"Kowary", "Poland"}, {{"", "Saxony", ""}}},
    {"Arys, Kreis Johannisburg", Sound::Town, {"Orzysz", "Poland"}, {{"", "Kazakhstan", ""}}},
    {"Steinheim, OA Marbach", Sound::Town, {"Steinheim an der Murr", "Baden-Württemberg"}, {}},
    // a place the gazetteer does not know lies in the district, not in its seat
    {"Oberkirchen, Kreis Meschede, Westfalen, Preußen",
     Sound::ItsArea,
     {"Regierungsbezirk Arnsberg"},
     {{"Meschede", "", ""}}},
    {"Norden, Ostfriesland", Sound::Town, {"Norden", "Lower Saxony"}, {{"", "Hong Kong", ""}}},
    {"Königshütte, Oberschlesien", Sound::Town, {"Chorzów", "Poland"}, {}},
    {"Grafenau, Niederbayern", Sound::Town, {"Grafenau", "Bavaria"}, {}},
    {"Coburg, Sachsen-Coburg", Sound::Town, {"Coburg", "Bavaria"}, {{"", "Australia", ""}}},
    {"Pyrmont, Waldeck", Sound::Town, {"Bad Pyrmont", "Lower Saxony"}, {}},
    {"Meppen, Hannover", Sound::Town, {"Meppen", "Lower Saxony"}, {}},
    {"Brilon, Westf., Pr.", Sound::Town, {"Brilon", "Germany"}, {}},
    {"Braunau am Inn, OÖ", Sound::Town, {"Braunau am Inn", "Austria"}, {}},
    {"Milan, Lombardy-Venetia", Sound::Town, {"Milan", "Italy"}, {{"", "Colombia", ""}}},
    {"Naples, Kingdom of the Two Sicilies", Sound::Town, {"Naples", "Italy"}, {}},
    {"Caserta, Terra di Lavoro", Sound::Town, {"Caserta", "Italy"}, {}},
    {"Bozen, Südtirol", Sound::Town, {"Bolzano", "Italy"}, {{"", "Switzerland", ""}}},
    {"Kassel, Germany", Sound::Town, {"Kassel", "Germany"}, {}},
    {"Arnsberg", Sound::Town, {"Arnsberg", "Germany"}, {}},
    {"Regina, Assiniboia, N.W.T.", Sound::Town, {"Regina", "Saskatchewan"}, {}},
    {"Iquique, Peru", Sound::Town, {"Iquique", "Chile"}, {}},
    {"Aspinwall, Colombia", Sound::Town, {"Colón", "Panama"}, {}},
    {"York, Upper Canada", Sound::Town, {"Toronto", "Ontario"}, {}},
    {"Czernowitz, Bukovina, Romania", Sound::Town, {"Chernivtsi", "Ukraine"}, {}},
    {"Blida, Alger, Algérie", Sound::Town, {"Blida", "Algeria"}, {}},
    {"Ekaterinburg, Perm, Russia", Sound::Town, {"Yekaterinburg", "Russian Federation"}, {}},
    {"Penna.", Sound::Area, {"Pennsylvania", united_states}, {}},
    {"P.E.I.", Sound::Area, {"Prince Edward Island", "Canada"}, {}},
    {"Columbia, SC 29201", Sound::Town, {"Columbia", "South Carolina"}, {}},
    {"Aurillac, 15", Sound::Town, {"Aurillac", "France"}, {}},
    {"Mechelen, prov. Antwerpen", Sound::Town, {"Mechelen", "Belgium"}, {{"", "Netherlands", ""}}},
    {"Parish of Kilbarchan, Co. of Renfrew", Sound::Town, {"Kilbarchan", "Scotland"}, {}},
    {"Skive sogn", Sound::TownAmong, {"Skive", "Denmark"}, {}},
    {"Agana, Guam, USA", Sound::Town, {"Hagåtña", "Guam"}, {}},
    {"Gerona, Cataluña", Sound::Town, {"Girona", "Spain"}, {{"", "Philippines", ""}}},
    {"Lagos, Algarve", Sound::Town, {"Lagos", "Portugal"}, {{"", "Nigeria", ""}}},
    {"Pau, Béarn", Sound::Town, {"Pau", "France"}, {}},
    {"Hamilton, Bermuda, B.W.I.", Sound::Town, {"Hamilton", "Bermuda"}, {}},
    {"Scandinavia", Sound::Alone, {"Scandinavia"}, {}},
    {"Stockholms län", Sound::Area, {"Stockholms län", "Sweden"}, {}},
    {"Holyrood Palace, Edinburgh", Sound::Town, {"Edinburgh", "Scotland"}, {}},
    {"Schloss Schönbrunn, Wien", Sound::Town, {"Vienna", "Austria"}, {}},
    {"Port Arthur, Manchuria", Sound::Town, {"Lüshun", "Liaoning"}, {{"", "Texas", ""}}},
    // a municipality of today in its amt of old
    {"Sigdal, Buskeruds Amt", Sound::Area, {"Sigdal", "Buskerud", "Norway"}, {}},
    // Canada as its records write it: Quebec's parishes before their counties of their time, Ontario's
    // townships and counties, the names of their time, the places the data lacks, and the abbreviations
    {"St-Hilaire, Rouville", Sound::Town, {"Mont-Saint-Hilaire", "Quebec"}, {{"Rouville", "", "Quebec"}}},
    {"Ste-Marie-de-Monnoir, Rouville", Sound::Town, {"Marieville", "Quebec"}, {}},
    {"St-Joseph, Beauce", Sound::Town, {"Saint-Joseph-de-Beauce", "Quebec"}, {}},
    {"St-Philippe, Laprairie", Sound::Town, {"Saint-Philippe", "Quebec"}, {{"La Prairie", "", ""}}},
    {"Frampton, Dorchester, P.Q.", Sound::Town, {"Frampton", "Quebec"}, {}},
    {"Rivière-du-Loup (en haut), Maskinongé", Sound::Town, {"Louiseville", "Quebec"}, {}},
    {"Sorel, Richelieu, Qué.", Sound::Town, {"Sorel-Tracy", "Quebec"}, {}},
    {"Ste-Luce, Rimouski, Qc", Sound::Town, {"Sainte-Luce", "Quebec"}, {{"Rimouski", "", ""}}},
    {"St-Jacques-de-l'Achigan, Montcalm", Sound::Town, {"Saint-Jacques", "Quebec"}, {}},
    {"Île-aux-Coudres, Charlevoix", Sound::Town, {"L'Isle-aux-Coudres", "Quebec"}, {}},
    {"Ville-Marie, Nouvelle-France", Sound::Town, {"Montréal", "Quebec"}, {}},
    {"St. Roch, Quebec", Sound::Town, {"Saint-Roch", "Québec", "Quebec"}, {}},
    {"Murray Bay", Sound::Town, {"La Malbaie", "Quebec"}, {}},
    {"Lachine", Sound::Town, {"Lachine", "Montréal", "Quebec"}, {}},
    {"St-Zotique, Nicolet", Sound::ItsArea, {"Comté de Nicolet", "Quebec"}, {{"Nicolet", "Centre-du-Québec", ""}}},
    // the parishes the data lacks, alone or before their counties of their time, by their names of their
    // time, and the towns merged into cities; the islands' parishes and the cities' quarters
    {"Cap St Ignace, Montmagny Co.", Sound::Town, {"Cap-Saint-Ignace", "Quebec"}, {}},
    {"Beaumont, Bellechasse",
     Sound::Town,
     {"Beaumont", "Chaudière-Appalaches", "Quebec"},
     {{"Beaumont", "Alberta", ""}}},
    {"Rivière-Ouelle", Sound::Town, {"Rivière-Ouelle", "Quebec"}, {}},
    {"Les Grondines", Sound::Town, {"Grondines", "Quebec"}, {}},
    {"St-Denis, comté de Kamouraska", Sound::Town, {"Saint-Denis-De La Bouteillerie", "Quebec"}, {}},
    {"Berthier-en-Bas", Sound::Town, {"Berthier-sur-Mer", "Quebec"}, {}},
    {"Machiche, St-Maurice", Sound::Town, {"Yamachiche", "Quebec"}, {}},
    {"St-Lin, L'Assomption", Sound::Town, {"Saint-Lin-Laurentides", "Quebec"}, {}},
    {"Grand'Mère", Sound::Town, {"Grand-Mère", "Shawinigan", "Quebec"}, {}},
    {"Arthabaska", Sound::Town, {"Arthabaska", "Victoriaville", "Quebec"}, {}},
    {"St-Jean, Île d'Orléans", Sound::Town, {"Saint-Jean-de-l'Île-d'Orléans", "Quebec"}, {{"", "", "Canada"}}},
    {"St-Martin, Île-Jésus", Sound::Town, {"Saint-Martin", "Laval", "Quebec"}, {{"", "Louisiana", ""}}},
    {"Sault-au-Récollet", Sound::Town, {"Sault-au-Récollet", "Montréal", "Quebec"}, {}},
    {"Limoilou", Sound::Town, {"Limoilou", "Québec", "Quebec"}, {}},
    {"L'Islet", Sound::Town, {"L'Islet", "Chaudière-Appalaches", "Quebec"}, {}},
    {"Saint-Jean-Port-Joly", Sound::Town, {"Saint-Jean-Port-Joli", "Quebec"}, {}},
    {"Honfleur, Bellechasse",
     Sound::Town,
     {"Honfleur", "Chaudière-Appalaches", "Quebec"},
     {{"Honfleur", "France", ""}}},
    {"Yamaska", Sound::Town, {"Yamaska", "Montérégie", "Quebec"}, {}},
    {"Louisbourg", Sound::Town, {"Louisbourg", "Nova Scotia"}, {{"Harrisburg", "", ""}}},
    {"Ste-Geneviève, Louisiane", Sound::Town, {"Sainte Genevieve", "Missouri"}, {}},
    {"Cimetière St-Charles, Québec", Sound::TownAndArea, {"Québec", "Quebec"}, {}},
    // the townships' villages and the parishes of the Eastern Townships, Mégantic and Argenteuil, the
    // names of their time of towns of today, and a woman saint written "St."
    {"Melbourne, Richmond Co., Que.", Sound::Town, {"Melbourne", "Estrie", "Quebec"}, {{"Melbourne", "Victoria", ""}}},
    {"Philipsburg, Missisquoi, L.C.", Sound::Town, {"Philipsburg", "Montérégie", "Quebec"}, {}},
    {"St. Andrews East, Argenteuil, Que.", Sound::Town, {"Saint-André-d'Argenteuil", "Quebec"}, {}},
    {"St. Ferdinand d'Halifax, Megantic, Que.", Sound::Town, {"Saint-Ferdinand", "Quebec"}, {}},
    {"Windsor Mills, Que.", Sound::Town, {"Windsor", "Estrie", "Quebec"}, {}},
    // Neuville's parish bore the name too, but bare it is Montreal's
    {"Pointe-aux-Trembles", Sound::Town, {"Pointe-aux-Trembles", "Montréal", "Quebec"}, {{"Neuville", "", ""}}},
    {"Saint Paul l'Ermite, Quebec", Sound::Town, {"Le Gardeur", "Repentigny", "Quebec"}, {}},
    {"St. Anne de la Perade, Champlain Co., Quebec", Sound::Town, {"Sainte-Anne-de-la-Pérade", "Quebec"}, {}},
    // a parish by its word and its saint's name, without "de"; another dedication stays the town's church
    {"paroisse Saint-Joachim, comté de Montmorency",
     Sound::Town,
     {"Saint-Joachim", "Capitale-Nationale", "Quebec"},
     {{"Saint-Joachim", "Loire-Atlantique", ""}}},
    {"Paroisse Saint-Roch, Québec", Sound::Town, {"Saint-Roch", "Québec", "Quebec"}, {}},
    {"Paroisse Notre-Dame, Lévis", Sound::Town, {"Lévis", "Quebec"}, {}},
    // a site before "de" and the town it stands in
    {"Cimetière de Saint-Jean-Port-Joli, L'Islet, Québec",
     Sound::Town,
     {"Saint-Jean-Port-Joli", "Quebec"},
     {{"Comté de L'Islet", "", ""}}},
    {"Église de Lévis", Sound::Town, {"Lévis", "Quebec"}, {}},
    // a saint's name before a county, the parish of our table bearing the county's name after the saint's
    {"St-Édouard, Lotbinière", Sound::Town, {"Saint-Édouard-de-Lotbinière", "Quebec"}, {{"Saint-Édouard", "", ""}}},
    {"St-Bruno, Kamouraska", Sound::Town, {"Saint-Bruno-de-Kamouraska", "Quebec"}, {}},
    // Acadia's districts and the posts of New France
    {"Grand-Pré, Acadie", Sound::Town, {"Grand-Pré", "Nova Scotia"}, {}},
    {"Grand-Pre, Minas", Sound::Town, {"Grand-Pré", "Nova Scotia"}, {{"", "Minas Gerais", ""}}},
    {"La Hève, Acadie", Sound::Area, {"La Hève", "Nova Scotia"}, {}},
    {"Pisiguit", Sound::Town, {"Windsor", "Nova Scotia"}, {}},
    {"Fort Frontenac", Sound::Town, {"Fort Frontenac", "Kingston", "Ontario"}, {}},
    {"Michillimakinac", Sound::Town, {"Michillimakinac", "Michigan"}, {}},
    {"Raleigh Twp., Kent Co., Ont.", Sound::Area, {"Raleigh", "Chatham-Kent", "Ontario"}, {}},
    {"Lot 12, Con. 4, Raleigh Twp., Kent Co.", Sound::Area, {"Raleigh", "Chatham-Kent", "Ontario"}, {}},
    {"Chinguacousy Twp., Peel Co., Canada West", Sound::Area, {"Chinguacousy", "Peel", "Ontario"}, {}},
    {"Toronto Twp., Peel Co., C.W.", Sound::Area, {"Toronto Township", "Peel", "Ontario"}, {}},
    {"Whitby Twp., Ontario Co.", Sound::Town, {"Whitby", "Ontario"}, {{"Ontario County", "New York", ""}}},
    {"Niagara, Lincoln Co., U.C.", Sound::Town, {"Niagara-on-the-Lake", "Ontario"}, {}},
    {"Grimsby Twp., Lincoln Co., U.C.", Sound::Town, {"Grimsby", "Ontario"}, {}},
    {"Wentworth Co., Ont.", Sound::Area, {"Wentworth County", "Ontario"}, {}},
    {"Trenton, Ontario", Sound::Town, {"Trenton", "Quinte West", "Ontario"}, {}},
    {"Brantford, Brant County, Ontario", Sound::Town, {"Brantford", "Ontario"}, {}},
    {"Hr. Grace, Nfld.", Sound::Town, {"Harbour Grace", "Newfoundland and Labrador"}, {}},
    {"Cartwright, Labrador", Sound::Town, {"Cartwright", "Newfoundland and Labrador"}, {}},
    {"St. Johns, N.F.", Sound::Town, {"St. John's", "Newfoundland and Labrador"}, {}},
    {"Sherbrooke, Guysborough Co., N.S.", Sound::Town, {"Sherbrooke", "Nova Scotia"}, {}},
    {"St. Boniface, Man.", Sound::Town, {"Saint-Boniface", "Winnipeg", "Manitoba"}, {}},
    {"Pile o' Bones", Sound::Town, {"Regina", "Saskatchewan"}, {}},
    {"Batoche, N.W.T.", Sound::Town, {"Batoche", "Saskatchewan"}, {}},
    {"Qu'Appelle, Assa., N.W.T.", Sound::Town, {"Qu'Appelle", "Saskatchewan"}, {}},
    {"Granville, B.C.", Sound::Town, {"Vancouver", "British Columbia"}, {}},
    {"Victoria, Vancouver Island", Sound::Town, {"Victoria", "British Columbia"}, {}},
    {"Rupert's Land", Sound::Area, {"Rupert's Land", "Canada"}, {}},
    {"Keewatin", Sound::Area, {"Keewatin", "Canada"}, {}},
    {"Govan, Lanarkshire", Sound::Town, {"Govan", "Glasgow", "Scotland"}, {}},
    // the places themselves are too small for the gazetteer: the area, asked
    {"Nassagaweya Twp., Halton Co., Canada West", Sound::ItsArea, {"Halton", "Ontario", "Canada"}, {}},
    {"Sainte-Brigitte-de-Laval, Montmorency, Québec", Sound::ItsArea, {"Comté de Montmorency", "Quebec", "Canada"}, {}},
    // the city before the area named after it, and the area named by its kind
    {"Stockholm", Sound::Town, {"Stockholm", "Sweden"}, {}},
    {"Kaunas", Sound::Town, {"Kaunas", "Lithuania"}, {}},
    {"Vilnius", Sound::Town, {"Vilnius", "Lithuania"}, {}},
    {"Lisbon", Sound::Town, {"Lisbon", "Portugal"}, {}},
    {"Jerusalem", Sound::Town, {"Jerusalem", "Israel"}, {}},
    {"Ljubljana", Sound::Town, {"Ljubljana", "Slovenia"}, {}},
    {"Tehran", Sound::Town, {"Tehran"}, {}},
    {"Baghdad", Sound::Town, {"Baghdad", "Iraq"}, {}},
    {"Algiers", Sound::Town, {"Algiers", "Algeria"}, {}},
    {"Cork", Sound::Town, {"Cork", "Ireland"}, {}},
    {"County Cork", Sound::Area, {"County Cork", "Ireland"}, {}},
    {"Matanzas, Isla de Cuba", Sound::Town, {"Matanzas", "Cuba"}, {}},
    {"Kalisz, Poznan, Poland", Sound::Town, {"Kalisz", "Poland"}, {}},
    {"Vitebsk, Russia", Sound::Town, {"Vitebsk", "Belarus"}, {}},
    {"Aden, Arabia", Sound::Town, {"Aden", "Yemen"}, {}},
    {"Rockhampton, Q.", Sound::Town, {"Rockhampton", "Queensland"}, {}},
    {"Sankt Nikolai, Stralsund, Pommern", Sound::Town, {"Stralsund", "Germany"}, {}},
    {"St Mary, Nottingham, England", Sound::Town, {"Nottingham", "England"}, {}},
    {"paroisse de Saint-Georges-de-Rex, Poitou", Sound::ItsArea, {"Poitou", "France"}, {}},
    // the seat known by a longer name than its area's
    {"Tarlac, Tarlac, Philippines", Sound::Town, {"Tarlac City", "Philippines"}, {}},
    {"Zwettl, Niederösterreich", Sound::Town, {"Zwettl Stadt", "Lower Austria"}, {}},
    // the seat holds few of the county's people: the county, as records of the state name it
    {"Gloucester, Virginia, USA", Sound::Area, {"Gloucester County", "Virginia"}, {}},
    // cities that are their own state or region
    {"Vienna", Sound::Town, {"Vienna", "Austria"}, {}},
    {"Hamburg", Sound::Town, {"Hamburg", "Germany"}, {}},
    {"Bremen", Sound::Town, {"Bremen", "Germany"}, {}},
    {"Moscow", Sound::Town, {"Moscow", "Russian Federation"}, {}},
    {"Prague", Sound::Town, {"Prague", "Czech Republic"}, {}},
    {"Tokyo", Sound::Town, {"Tokyo", "Japan"}, {}},
    {"Seoul", Sound::Town, {"Seoul", "South Korea"}, {}},
    {"Bucharest", Sound::Town, {"Bucharest", "Romania"}, {}},
    {"Budapest", Sound::Town, {"Budapest", "Hungary"}, {}},
    {"Riga", Sound::Town, {"Riga", "Latvia"}, {}},
    {"Zagreb", Sound::Town, {"Zagreb", "Croatia"}, {}},
    // towns without counted people, which the GeoNames towns leave out, beside counted namesakes
    {"Toxteth, Lancashire", Sound::Town, {"Toxteth", "England"}, {}},
    {"Wavertree, Liverpool, Lancashire", Sound::Town, {"Wavertree", "England"}, {}},
    {"Llandaff, Glamorgan, Wales", Sound::Town, {"Llandaff", "Wales"}, {}},
    {"Caraquet, N.B.", Sound::Town, {"Caraquet", "New Brunswick"}, {}},
    {"Alexandria, Ont.", Sound::Town, {"Alexandria", "Ontario"}, {{"Alexandria", "Egypt", ""}}},
    {"Liverpool, N.S.", Sound::Town, {"Liverpool", "Nova Scotia"}, {{"Liverpool", "England", ""}}},
    {"Liverpool, Lancashire", Sound::Town, {"Liverpool", "England"}, {{"Liverpool", "Canada", ""}}},
    {"Greenwich, Kent, England", Sound::Town, {"Greenwich", "England"}, {{"Greenwich", united_states, ""}}},
    {"Greenwich", Sound::First, {"Greenwich", united_states}, {{"Greenwich", "England", ""}}},
    {"Brick Church, NJ", Sound::AtMost, {"New Jersey", united_states}, {{"Brick", "", ""}}},
    // words of nearness before a number name no place
    {"Halifax, near 12, Yorkshire", Sound::Town, {"Halifax", "England"}, {{"", "Virginia", ""}, {"", "New York", ""}}},
    // provinces of their time: the province of today, then those later parted from it
    {"Pizzo, Catanzaro", Sound::Town, {"Pizzo", "Provincia di Vibo Valentia", "Italy"}, {}},
    {"Carloforte, Cagliari, Sardegna", Sound::Town, {"Carloforte", "Provincia del Sud Sardegna", "Italy"}, {}},
    {"Penne, Teramo", Sound::Town, {"Penne", "Provincia di Pescara", "Italy"}, {}},
    {"Laredo, Santander", Sound::Town, {"Laredo", "Cantabria", "Spain"}, {{"Santander", "Colombia", ""}}},
    {"Haro, Logroño", Sound::Town, {"Haro", "La Rioja", "Spain"}, {{"Logroño", "", ""}}},
    {"Guernica, Vizcaya", Sound::Town, {"Gernika-Lumo", "Spain"}, {{"", "Argentina", ""}}},
    // regions, islands, landskap and valleys in the records' words
    {"Sicilia", Sound::Area, {"Sicily", "Italy"}, {}},
    {"Sardegna", Sound::Area, {"Sardinia", "Italy"}, {}},
    {"Vlaanderen", Sound::Area, {"Flanders", "Belgium"}, {}},
    {"Nordeste, São Miguel", Sound::Area, {"Nordeste", "Azores", "Portugal"}, {{"", "Vietnam", ""}}},
    // Topo, a village the gazetteer knows only elsewhere: its town, asked
    {"Topo, Calheta, São Jorge", Sound::First, {"Calheta", "Azores"}, {}},
    {"Icod, Tenerife", Sound::Town, {"Icod de los Vinos", "Spain"}, {{"", "Colombia", ""}}},
    {"Bohuslän", Sound::Area, {"Bohuslän", "Sweden"}, {}},
    {"Gagnef, Dalarne", Sound::Town, {"Gagnef", "Sweden"}, {}},
    {"Valle, Sætersdalen, Nedenes Amt", Sound::Town, {"Valle", "Norway"}, {}},
    {"Stege, Møn", Sound::Town, {"Stege", "Denmark"}, {}},
    {"Eyrarbakki, Árnessýsla", Sound::Town, {"Eyrarbakki", "Iceland"}, {}},
    {"Freistadt, Mühlviertel", Sound::Town, {"Freistadt", "Austria"}, {}},
    // counties of Canada and municipalities of Norway named as records name them; the towns named
    // like them, or in them, stay the towns
    {"Digby County, Nova Scotia", Sound::Area, {"Digby County", "Nova Scotia", "Canada"}, {}},
    {"Antigonish County", Sound::Area, {"Antigonish County", "Nova Scotia"}, {}},
    {"Lunenburg Co., N.S.", Sound::Area, {"Lunenburg County", "Nova Scotia"}, {}},
    {"Pictou Co.", Sound::Area, {"Pictou County", "Nova Scotia"}, {}},
    {"Albert County, New Brunswick", Sound::Area, {"Albert County", "New Brunswick"}, {}},
    {"Perth County, Ontario", Sound::Area, {"Perth County", "Ontario"}, {}},
    {"Frontenac County", Sound::Area, {"Frontenac County", "Ontario"}, {}},
    {"Renfrew County", Sound::Area, {"Renfrew County", "Ontario"}, {}},
    {"Bærum, Akershus", Sound::Area, {"Bærum", "Akershus", "Norway"}, {}},
    {"Ullensaker", Sound::Area, {"Ullensaker", "Akershus", "Norway"}, {}},
    {"Tinn", Sound::Area, {"Tinn", "Telemark", "Norway"}, {}},
    {"Sigdal", Sound::Area, {"Sigdal", "Buskerud", "Norway"}, {}},
    {"Lunner", Sound::Area, {"Lunner", "Akershus", "Norway"}, {}},
    {"Krødsherad", Sound::Area, {"Krødsherad", "Buskerud", "Norway"}, {}},
    {"Perth, Ontario", Sound::Town, {"Perth", "Ontario"}, {{"Perth County", "", ""}}},
    {"Renfrew, Ontario", Sound::Town, {"Renfrew", "Renfrew County", "Ontario"}, {}},
    {"Jessheim, Akershus", Sound::Town, {"Jessheim", "Ullensaker", "Akershus", "Norway"}, {}},
    {"Santa Clara, Cuba", Sound::Town, {"Santa Clara", "Cuba"}, {{"Municipio de Santa Clara", "", ""}}},
    {"Cienfuegos, Santa Clara, Cuba", Sound::Town, {"Cienfuegos", "Cuba"}, {{"Municipio de Santa Clara", "", ""}}},
};

// Old spellings, English names and Yiddish names of towns the data holds under another name; a town
// that bears such a name as its own keeps it where the text names its land.
const std::vector<Row> other_name_rows{
    {"Merthyr Tydvil", Sound::Town, {"Merthyr Tydfil", "Wales"}, {}},
    {"Caernarvon, Wales", Sound::Town, {"Caernarfon", "Wales"}, {}},
    {"Towyn, Merionethshire", Sound::Town, {"Tywyn", "Wales"}, {}},
    {"Bettws y Coed", Sound::Town, {"Betws-y-Coed", "Wales"}, {}},
    {"Newtownlimavady", Sound::Town, {"Limavady", "Northern Ireland"}, {}},
    {"Frederikshald", Sound::Town, {"Halden", "Norway"}, {}},
    {"Laurvig", Sound::Town, {"Larvik", "Norway"}, {}},
    {"Christianssand", Sound::Town, {"Kristiansand", "Norway"}, {}},
    {"Wexiö", Sound::Town, {"Växjö", "Sweden"}, {}},
    {"Westerås, Sweden", Sound::Town, {"Västerås", "Sweden"}, {}},
    {"Veile, Denmark", Sound::Town, {"Vejle", "Denmark"}, {}},
    {"Cette", Sound::Town, {"Sète", "France"}, {}},
    {"Nijmwegen", Sound::Town, {"Nijmegen", "Netherlands"}, {}},
    {"Zutfen", Sound::Town, {"Zutphen", "Netherlands"}, {}},
    {"Gheel", Sound::Town, {"Geel", "Belgium"}, {}},
    {"Three Rivers, Quebec", Sound::Town, {"Trois-Rivières", "Quebec"}, {}},
    {"Port Arthur, Ontario", Sound::Town, {"Thunder Bay", "Ontario"}, {}},
    {"Port Arthur, Texas", Sound::Town, {"Port Arthur", "Texas"}, {{"Thunder Bay", "", ""}}},
    {"Hull, Quebec", Sound::Town, {"Gatineau", "Quebec"}, {}},
    {"Hull, Canada", Sound::Town, {"Gatineau", "Quebec"}, {}},
    {"Hull, Yorkshire, England", Sound::Town, {"Kingston upon Hull", "England"}, {{"Gatineau", "", ""}}},
    {"Umballa", Sound::Town, {"Ambāla", "India"}, {}},
    {"Trichinopoly, Madras", Sound::Town, {"Tiruchirappalli", "India"}, {}},
    {"Simonstown", Sound::Town, {"Simon's Town", "South Africa"}, {}},
    {"Telz, Kovno gub.", Sound::Town, {"Telšiai", "Lithuania"}, {}},
    {"Kovne, Lithuania", Sound::Town, {"Kaunas", "Lithuania"}, {{"Kaunas County", "", ""}}},
    {"Vilne, Lithuania", Sound::Town, {"Vilnius", "Lithuania"}, {}},
    {"Brisk, Grodno gub.", Sound::Town, {"Brest", "Belarus"}, {}},
    {"Bobroisk, Minsk gub.", Sound::Town, {"Babruysk", "Belarus"}, {}},
    {"Amdur", Sound::Town, {"Indura", "Belarus"}, {}},
    {"Seiny, Suwalki gub.", Sound::Town, {"Sejny", "Poland"}, {}},
    {"Vilkovishk", Sound::Town, {"Vilkaviskis", "Lithuania"}, {}},
    // Svislach of Grodno, not the village of Minsk region
    {"Sislevitch", Sound::Town, {"Svislach", "Hrodna Region", "Belarus"}, {}},
    {"Utian", Sound::Town, {"Utena", "Lithuania"}, {}},
    {"Keidan", Sound::Town, {"Kėdainiai", "Lithuania"}, {}},
    {"Ponevezh", Sound::Town, {"Panevėžys", "Lithuania"}, {}},
    {"Kalvarie", Sound::Town, {"Kalvarija", "Lithuania"}, {}},
    {"Shavel, Kovno gub.", Sound::Town, {"Šiauliai", "Lithuania"}, {}},
    {"Lodsch", Sound::Town, {"Łódź", "Poland"}, {}},
    {"Tsanz, Galicia", Sound::Town, {"Nowy Sącz", "Poland"}, {}},
    {"Butshatsh, Galicia", Sound::Town, {"Buchach", "Ukraine"}, {}},
    {"Berditchev, Kiev, Russia", Sound::Town, {"Berdychiv", "Ukraine"}, {}},
    // the Polish names of interwar Poland's eastern towns, before the Polish villages that bear them
    {"Rowne, Poland", Sound::Town, {"Rivne", "Ukraine"}, {{"Złoty Stok", "", ""}}},
    {"Luck, Poland", Sound::Town, {"Lutsk", "Ukraine"}, {{"Luck", united_states, ""}}},
    {"Stanislawow, Poland", Sound::Town, {"Ivano-Frankivsk", "Ukraine"}, {{"Stanisławów", "Mazovia", ""}}},
    // German names of the towns of Posen, West Prussia, Moravia and Transylvania
    {"Culm", Sound::Town, {"Chełmno", "Poland"}, {}},
    {"Kempen, Germany", Sound::Town, {"Kempen", "Germany"}, {{"Kępno", "", ""}}},
    {"Inowrazlaw, Bromberg, Posen", Sound::Town, {"Inowrocław", "Poland"}, {}},
    {"Klausenburg, Siebenbürgen", Sound::Town, {"Cluj-Napoca", "Romania"}, {}},
    {"Iglau", Sound::Town, {"Jihlava", "Czech Republic"}, {{"Vysocina", "", ""}}},
    {"Trebitsch, Mähren", Sound::Town, {"Třebíč", "Czech Republic"}, {}},
    {"Großkikinda, Banat", Sound::Town, {"Kikinda", "Serbia"}, {}},
    // old Dutch, Danish, Norwegian, German and Portuguese spellings
    {"Amsteldam", Sound::Town, {"Amsterdam", "Netherlands"}, {}},
    {"Audenaerde, Oost-Vlaanderen", Sound::Town, {"Oudenaarde", "Belgium"}, {}},
    {"Kiøbenhavn", Sound::Town, {"Copenhagen", "Denmark"}, {}},
    {"Christiana, Norway", Sound::Town, {"Oslo", "Norway"}, {}},
    {"Christiana, Delaware", Sound::AtMost, {"Delaware", united_states}, {{"Oslo", "", ""}}},
    {"Cöln", Sound::Town, {"Köln", "Germany"}, {}},
    {"Villa Nova de Gaya", Sound::Town, {"Vila Nova de Gaia", "Portugal"}, {}},
    {"Tempio, Sassari", Sound::Town, {"Tempio Pausania", "Italy"}, {}},
};

// Labels in the words records write: an area by its own name where the data gives an English calque
// (the data's name still finds it), a province by its country's word, Ireland's counties in one form,
// Welsh counties without "County of", Romanian letters, a city that is its own state or region by its
// name, an Australian city's council by the city's name, a town under the area it lies in and no
// municipality of Finland, a land in the country its seat lies in today, and Istria holding Koper;
// each kind of area in its country's one form, names in their country's letters, a town by its own
// name and not its ward's, and by the name of today records give it; Belarus's towns and regions in
// one romanisation, found by the names records write and by their old labels.
const std::vector<Row> record_label_rows{
    {"Toulouse, Haute-Garonne, France", Sound::Town, {"Toulouse", "Haute-Garonne", "France"}, {}},
    {"Haute-Garonne, France", Sound::Area, {"Haute-Garonne", "France"}, {}},
    {"Upper Garonne, France", Sound::Area, {"Haute-Garonne", "France"}, {}},
    {"The Marches, Italy", Sound::Area, {"Marche", "Italy"}, {}},
    {"Mayo County, Ireland", Sound::Area, {"County Mayo", "Ireland"}, {}},
    {"County of Ceredigion, Wales", Sound::Area, {"Ceredigion", "Wales"}, {}},
    {"State of Berlin", Sound::Area, {"Berlin", "Germany"}, {}},
    {"Municipiul Rãdãuţi", Sound::Area, {"Municipiul Rădăuți", "Romania"}, {}},
    {"Bastia, Haute-Corse", Sound::Town, {"Bastia", "Haute-Corse", "France"}, {{"", "Italy", ""}}},
    {"Ajaccio, Corse-du-Sud", Sound::Town, {"Ajaccio", "Corse-du-Sud", "France"}, {}},
    {"Bordeaux, Gironde, France", Sound::Town, {"Bordeaux", "Nouvelle-Aquitaine"}, {}},
    {"Matera, Basilicata, Italy", Sound::Town, {"Matera", "Basilicata", "Italy"}, {}},
    {"Ancona, Marche, Italy", Sound::Town, {"Ancona", "Marche", "Italy"}, {}},
    {"Vittoria, Ragusa, Sicily", Sound::Town, {"Vittoria", "Provincia di Ragusa", "Sicily"}, {}},
    {"Provincia di Ragusa", Sound::First, {"Provincia di Ragusa", "Sicily"}, {{"Ragusa (county)", "", ""}}},
    {"Castlebar, Co. Mayo, Ireland", Sound::Town, {"Castlebar", "County Mayo", "Ireland"}, {{"", "Mayo County", ""}}},
    {"Clare, Ireland", Sound::Area, {"County Clare", "Ireland"}, {}},
    {"Rathkeale, Co. Limerick", Sound::Town, {"Rathkeale", "County Limerick", "Ireland"}, {}},
    {"Aberystwyth, Cardiganshire, Wales", Sound::Town, {"Aberystwyth", "Ceredigion", "Wales"}, {}},
    {"Iasi, Romania", Sound::Town, {"Iași", "Municipiul Iași", "Romania"}, {}},
    {"Rădăuți, Suceava, Romania", Sound::Town, {"Rădăuți", "Municipiul Rădăuți", "Romania"}, {}},
    {"Vienna, Austria", Sound::Town, {"Vienna", "Austria"}, {{"", "Wien Stadt", ""}}},
    {"Vienna", Sound::First, {"Vienna", "Austria"}, {{"Vienna State", "", ""}}},
    {"Hamburg", Sound::First, {"Hamburg", "Germany"}, {{"Hamburg State", "", ""}}},
    {"Praha", Sound::First, {"Prague", "Czech Republic"}, {{"Prague Region", "", ""}}},
    {"Berlin, Germany", Sound::Town, {"Berlin", "Germany"}, {{"", "State of Berlin", ""}}},
    {"Bucharest, Romania", Sound::Town, {"Bucharest", "Romania"}, {{"", "Municipiul Bucureşti", ""}}},
    {"Riga, Latvia", Sound::Town, {"Riga", "Latvia"}, {{"", "Rīga", ""}}},
    {"St Mary's, Sydney, New South Wales", Sound::First, {"Sydney", "New South Wales"}, {{"Sydney Council", "", ""}}},
    {"Lapua, Finland", Sound::Town, {"Lapua", "South Ostrobothnia"}, {{"", "Seinäjoki Municipality", ""}}},
    {"Moson County", Sound::Area, {"Moson County", "Hungary"}, {}},
    {"Wilno Voivodeship", Sound::Area, {"Wilno Voivodeship", "Lithuania"}, {}},
    {"Suwałki Governorate", Sound::Area, {"Suwałki Governorate", "Poland"}, {}},
    {"Capodistria, Istria", Sound::Town, {"Koper", "Slovenia"}, {{"Istria", "", ""}}},
    {"Florence, Italy", Sound::Town, {"Florence", "Città metropolitana di Firenze", "Tuscany"}, {}},
    {"Lucca, Italy", Sound::Town, {"Lucca", "Provincia di Lucca", "Tuscany"}, {}},
    {"Cordoba, Spain", Sound::Town, {"Córdoba", "Provincia de Córdoba", "Andalusia"}, {}},
    {"Freiburg, Baden", Sound::Town, {"Freiburg", "Regierungsbezirk Freiburg", "Baden-Württemberg"}, {}},
    {"Günzburg, Bayern", Sound::Town, {"Günzburg", "Regierungsbezirk Schwaben", "Bavaria"}, {}},
    {"Iglau, Mähren", Sound::Town, {"Jihlava", "Vysočina", "Czech Republic"}, {}},
    {"Lahti, Finland", Sound::Town, {"Lahti", "Päijät-Häme", "Finland"}, {}},
    {"Teggiano, Salerno", Sound::Town, {"Teggiano", "Provincia di Salerno", "Italy"}, {}},
    {"Cava de' Tirreni, Salerno", Sound::Town, {"Cava de' Tirreni", "Provincia di Salerno", "Italy"}, {}},
    {"Ukmerge, Lithuania", Sound::Town, {"Ukmergė", "Vilnius County", "Lithuania"}, {{"", "Ukmergė Municipality", ""}}},
    {"Siauliai, Lithuania", Sound::Town, {"Šiauliai", "Šiauliai County", "Lithuania"}, {{"", "Siauliai", ""}}},
    {"Barrow, Alaska", Sound::Town, {"Utqiagvik", "Alaska"}, {}},
    {"Snåsa, Norway", Sound::Town, {"Snåsa", "Snåsa kommune", "Norway"}, {}},
    {"Molodechno, Belarus", Sound::Town, {"Maladzyechna", "Minsk Region", "Belarus"}, {{"Maladziečna", "", ""}}},
    {"Maladziečna", Sound::Town, {"Maladzyechna", "Belarus"}, {}},
    {"Smorgon", Sound::Town, {"Smarhon'", "Hrodna Region", "Belarus"}, {{"Smarhoń", "", ""}}},
    {"Vitebsk", Sound::Town, {"Vitebsk", "Vitebsk Region", "Belarus"}, {}},
    {"Baranovichi", Sound::Town, {"Baranavichy", "Brest Region", "Belarus"}, {{"Baranovichi", "", ""}}},
    {"Horad Zhodzina", Sound::Town, {"Zhodzina", "Minsk Region", "Belarus"}, {}},
    {"Grodno Region, Belarus", Sound::Area, {"Hrodna Region", "Belarus"}, {}},
};

// The codes Italian, Brazilian, Swiss and French records write after a town for its province, state,
// canton or département, and the US states of the same letters where they hold the town.
const std::vector<Row> division_code_rows{
    {"Matera, MT", Sound::Town, {"Matera", "Italy"}, {{"", "Montana", ""}}},
    {"Messina, ME", Sound::Town, {"Messina", "Italy"}, {{"", "Maine", ""}}},
    {"Modena, MO", Sound::Town, {"Modena", "Italy"}, {{"", "Missouri", ""}}},
    {"Sant'Antioco, CA", Sound::Town, {"Sant'Antioco", "Italy"}, {{"", "California", ""}}},
    {"Alba (CN)", Sound::Town, {"Alba", "Italy"}, {{"", "Romania", ""}}},
    {"Barga, LU", Sound::Town, {"Barga", "Italy"}, {{"", "China", ""}}},
    {"Pieve Fosciana, LU", Sound::Town, {"Pieve Fosciana", "Italy"}, {{"", "China", ""}}},
    {"Belém, PA", Sound::Town, {"Belém", "Brazil"}, {{"", "Pennsylvania", ""}}},
    {"Maceió, AL", Sound::Town, {"Maceió", "Brazil"}, {{"", "Alabama", ""}}},
    {"Blumenau, SC", Sound::Town, {"Blumenau", "Brazil"}, {{"", "South Carolina", ""}}},
    {"Lausanne VD", Sound::Town, {"Lausanne", "Switzerland"}, {}},
    {"Bern BE", Sound::Town, {"Bern", "Switzerland"}, {}},
    {"Brest (29)", Sound::Town, {"Brest", "France"}, {{"", "Belarus", ""}}},
    {"Gray (70)", Sound::Town, {"Gray", "France"}, {{"", "Texas", ""}}},
    {"Helena, MT", Sound::Town, {"Helena", "Montana"}, {{"", "Italy", ""}}},
    {"Erie, PA", Sound::Town, {"Erie", "Pennsylvania"}, {{"", "Brazil", ""}}},
    {"Columbia, SC", Sound::Town, {"Columbia", "South Carolina"}, {{"", "Brazil", ""}}},
    {"Sora (FR)", Sound::Town, {"Sora", "Italy"}, {{"", "France", ""}}},
    {"Solna (AB)", Sound::Town, {"Solna", "Stockholms län", "Sweden"}, {{"", "Alberta", ""}}},
    {"Norrtälje (AB)", Sound::Town, {"Norrtälje", "Stockholms län", "Sweden"}, {{"", "Alberta", ""}}},
    {"Luckau, N.-L.", Sound::Town, {"Luckau", "Brandenburg", "Germany"}, {{"", "Mexico", ""}}},
};

// The words records write around a place for what it was to them: the place they wrap answers; a
// district named after a hundred, a name the gazetteer does not know, lies in the county.
// The British Isles as parish registers, censuses and civil registration write them: the areas records
// name their places by, names of their time, and the parishes of the islands.
const std::vector<Row> british_isles_rows{
    // the registration districts named otherwise than a town, the hundreds and the island of Lewis
    {"Wharfedale", Sound::Area, {"Wharfedale", "England"}, {}},
    {"Thanet, Kent", Sound::Area, {"Isle of Thanet", "Kent", "England"}, {{"St Peters", "", ""}}},
    {"Blything R.D., Suffolk", Sound::Area, {"Blything", "Suffolk", "England"}, {}},
    {"Tendring R.D., Essex", Sound::Area, {"Tendring", "Essex", "England"}, {{"", "Ontario", ""}}},
    {"Mitford and Launditch, Norfolk", Sound::Area, {"Mitford and Launditch", "Norfolk", "England"}, {}},
    {"Loddon and Clavering", Sound::Area, {"Loddon and Clavering", "Norfolk", "England"}, {}},
    {"Hundred of Wirral", Sound::Area, {"Wirral Hundred", "England"}, {}},
    {"Hundred of Hoo", Sound::Area, {"Hoo Hundred", "England"}, {}},
    {"Ecclesall Bierlow", Sound::Town, {"Ecclesall Bierlow", "Sheffield", "England"}, {}},
    {"Brightside Bierlow", Sound::Town, {"Brightside Bierlow", "Sheffield", "England"}, {}},
    {"Sculcoates", Sound::Town, {"Sculcoates", "Kingston upon Hull", "England"}, {}},
    {"Wolstanton R.D.", Sound::Town, {"Wolstanton", "Staffordshire", "England"}, {}},
    {"Pancras R.D., London", Sound::Town, {"St Pancras", "London", "England"}, {}},
    {"Otley, Wharfedale", Sound::Town, {"Otley", "City and Borough of Leeds"}, {{"Otley", "Suffolk", ""}}},
    {"Southwold, Blything, Suffolk", Sound::Town, {"Southwold", "Suffolk"}, {}},
    {"Barvas, Lewis", Sound::Town, {"Barvas", "Scotland"}, {{"", united_states, ""}}},
    {"Stornoway, Lewis", Sound::Town, {"Stornoway", "Scotland"}, {{"", united_states, ""}}},
    // London's parishes by the city or town a later part names
    {"St Martin in the Fields, Westminster",
     Sound::Town,
     {"St Martin in the Fields", "London"},
     {{"Westminster", united_states, ""}}},
    {"St Clement Danes, Westminster", Sound::Town, {"St Clement Danes", "London"}, {{"", united_states, ""}}},
    {"Holloway, Islington, London", Sound::Town, {"Holloway", "England"}, {{"Islington", "", ""}}},
    // names of their time: the town of the British Isles among its namesakes abroad, by their people
    {"Kingstown", Sound::First, {"Dún Laoghaire", "Ireland"}, {}},
    {"Londonderry", Sound::First, {"Derry", "Northern Ireland"}, {}},
    {"Westminster", Sound::First, {"City of Westminster", "England"}, {}},
    {"Millbank Prison, Westminster", Sound::First, {"City of Westminster", "England"}, {}},
    {"Zetland", Sound::First, {"Shetland Islands", "Scotland"}, {}},
    {"Inveresk", Sound::Town, {"Inveresk", "Scotland"}, {{"Invermay", "", ""}}},
    // the parishes of the Isle of Man and the Channel Islands, and a site named after its parish
    {"Braddan Cemetery, Isle of Man", Sound::Area, {"Braddan", "Isle of Man"}, {}},
    {"Lancaster Moor Asylum, Lancashire", Sound::Town, {"Lancaster", "England"}, {}},
    {"Rushen, Isle of Man", Sound::Town, {"Rushen", "Isle of Man"}, {}},
    {"Kirk Andreas, Isle of Man", Sound::Town, {"Andreas", "Isle of Man"}, {}},
    {"St Ouen, Jersey", Sound::Town, {"St Ouen", "Jersey"}, {{"", "France", ""}}},
    {"St Saviour, Jersey", Sound::Town, {"St Saviour", "Jersey"}, {}},
    {"Gorey, Jersey", Sound::Town, {"Gorey", "Jersey"}, {{"Gorey", "Ireland", ""}}},
    {"Vale, Guernsey", Sound::Town, {"Vale", "Guernsey"}, {}},
    {"Forest, Guernsey", Sound::Town, {"Forest", "Guernsey"}, {{"Forest", "Belgium", ""}}},
    {"Sark, Channel Islands", Sound::Town, {"Sark", "Bailiwick of Guernsey"}, {}},
    {"Alderney, Channel Islands", Sound::Area, {"Alderney", "Bailiwick of Guernsey"}, {}},
    {"Mile End, Stepney, London", Sound::Town, {"Mile End", "London"}, {}},
    // "R.D." after a name without a comma is its registration district, not the Dominican Republic
    {"Dudley R.D.", Sound::Town, {"Dudley", "England"}, {{"", "Dominican Republic", ""}}},
};

// Ireland and the Nordic lands as their records write them: the Irish names of the counties, the states
// of Ireland of their time, the fylker of 1919-2019, Norway's merged municipalities, and the districts and
// landskap that hold a town.
const Never outside_ireland{"", "", "Ireland"};
const Never outside_norway{"", "", "Norway"};
const std::vector<Row> irish_nordic_rows{
    {"Contae Chorcaí", Sound::Area, {"County Cork", "Ireland"}, {}},
    {"Co. na Gaillimhe", Sound::Area, {"County Galway", "Ireland"}, {}},
    {"Tír Eoghain", Sound::Area, {"County Tyrone", "Northern Ireland"}, {}},
    {"An Mhí", Sound::Area, {"County Meath", "Ireland"}, {}},
    {"Co. Leix", Sound::Area, {"County Laois", "Ireland"}, {}},
    {"Tipperary N.R.", Sound::Area, {"County Tipperary", "Ireland"}, {}},
    {"Mala, Co. Chorcaí", Sound::Town, {"Mallow", "County Cork"}, {outside_ireland}},
    {"Caiseal Mumhan", Sound::Town, {"Cashel", "County Tipperary"}, {}},
    {"Cork, East Riding", Sound::Town, {"Cork", "County Cork"}, {{"", "England", ""}}},
    {"Tipperary, South Riding", Sound::Town, {"Tipperary", "County Tipperary"}, {outside_ireland}},
    {"Kilkenny, Ireland", Sound::Town, {"Kilkenny", "County Kilkenny", "Leinster"}, {}},
    {"Irish Free State", Sound::Country, {"Ireland"}, {}},
    {"Saorstát Éireann", Sound::Country, {"Ireland"}, {}},
    {"Ireland, UK", Sound::Country, {"Ireland"}, {}},
    {"County Clare, Ireland, UK", Sound::Area, {"County Clare", "Ireland"}, {}},
    {"N. Ireland", Sound::Area, {"Northern Ireland", "United Kingdom"}, {}},
    {"Lurgan", Sound::Town, {"Lurgan", "Northern Ireland"}, {}},
    {"Clontarf, Dublin", Sound::Town, {"Clontarf", "Dublin", "Ireland"}, {{"", "Australia", ""}}},
    {"Kilmainham", Sound::Town, {"Kilmainham", "Dublin", "Ireland"}, {}},
    {"Londonderry City", Sound::Town, {"Derry", "Northern Ireland"}, {}},
    {"South Dublin Union", Sound::Town, {"Dublin", "Ireland"}, {{"South Dublin", "", ""}}},
    {"North Dublin Union", Sound::Town, {"Dublin", "Ireland"}, {}},
    {"Corrofin Union", Sound::Town, {"Corofin", "County Clare"}, {{"", "County Galway", ""}}},
    {"Wexford Town", Sound::Town, {"Wexford", "County Wexford"}, {}},
    {"Donegal Town", Sound::Town, {"Donegal", "County Donegal"}, {}},
    {"Ennistymon SRD", Sound::Town, {"Ennistimon", "County Clare"}, {}},
    {"Kilconduff (Swinford), Co. Mayo", Sound::Unsure, {"Swinford", "County Mayo"}, {}},
    {"Templecrone Parish (Dungloe), Co. Donegal", Sound::Unsure, {"Dungloe", "County Donegal"}, {}},
    {"Hol kirke, Buskerud", Sound::Town, {"Hol", "Buskerud", "Norway"}, {}},
    {"Lom stavkyrkje", Sound::Town, {"Lom", "Norway"}, {{"", "Bulgaria", ""}}},
    {"Rättviks kyrka, Dalarna", Sound::Town, {"Rättvik", "Dalarna"}, {}},
    {"Nässjö kyrka, Jönköpings län", Sound::Town, {"Nässjö", "Sweden"}, {{"Jönköping", "", ""}}},
    {"Oppland, Norway", Sound::Area, {"Oppland", "Norway"}, {{"Kristians amt", "", ""}}},
    {"Fåberg, Oppland", Sound::Town, {"Fåberg", "Lillehammer kommune", "Norway"}, {}},
    {"Faaberg, Christians Amt", Sound::Town, {"Fåberg", "Lillehammer kommune", "Norway"}, {}},
    {"Tjølling", Sound::Town, {"Tjølling", "Larvik kommune", "Norway"}, {}},
    {"Gjerpen", Sound::Town, {"Gjerpen", "Skien kommune", "Norway"}, {}},
    {"Skjelbred, Tune, Smaalenene", Sound::First, {"Tune", "Sarpsborg kommune"}, {outside_norway}},
    {"Åmål, Dalsland", Sound::Town, {"Åmål", "Sweden"}, {}},
    {"Tierp, Uppland", Sound::Town, {"Tierp", "Sweden"}, {}},
    {"Haderslev, Sønderjylland", Sound::Town, {"Haderslev", "Denmark"}, {}},
    {"Eskifjörður, S-Múlasýsla", Sound::Town, {"Eskifjörður", "Iceland"}, {}},
    {"Os, Østerdalen", Sound::EitherOf, {"Os"}, {outside_norway}},
    {"Sande, Sunnmøre", Sound::EitherOf, {"Sande"}, {outside_norway}},
    {"Bø i Vesterålen", Sound::EitherOf, {"Bø"}, {{"", "Telemark", ""}}},
    {"Hå, Jæren", Sound::EitherOf, {"Hå"}, {outside_norway}},
    {"Læsø", Sound::Area, {"Læsø Kommune", "Denmark"}, {}},
    {"Aalborg, Denmark", Sound::Town, {"Aalborg", "Aalborg Kommune"}, {}},
    {"Göteborgs och Bohus län", Sound::Area, {"Göteborgs och Bohus län", "Sweden"}, {}},
    // a county misspelt alone, an old spelling of a town, a union named otherwise than its town
    {"Tipperery", Sound::ReadAs, {"County Tipperary", "Ireland"}, {}},
    {"Corke", Sound::ReadAs, {"County Cork", "Ireland"}, {}},
    {"Lymerick", Sound::ReadAs, {"County Limerick", "Ireland"}, {}},
    {"Youghall", Sound::Town, {"Youghal", "County Cork"}, {}},
    {"Clonmell", Sound::Town, {"Clonmel", "County Tipperary"}, {{"", "Slovenia", ""}}},
    {"Castletown P.L.U., Co. Cork", Sound::Town, {"Castletownbere", "County Cork"}, {}},
    {"Ballyvaghan Union, Co. Clare", Sound::Town, {"Ballyvaughan", "County Clare"}, {}},
    {"Glennamaddy Union", Sound::Town, {"Glenamaddy", "County Galway"}, {}},
    {"Roscommon Co., Ireland", Sound::Area, {"County Roscommon", "Ireland"}, {}},
    {"City of Dublin, Ireland", Sound::Town, {"Dublin", "Ireland"}, {}},
    // a church whose parish the county holds, or none of it; a name written in its own letters
    {"Ringsaker kirke, Hedmark", Sound::Area, {"Ringsaker", "Norway"}, {}},
    {"Fjellbyvik kirke, Hedmark", Sound::ItsArea, {"Hedmark", "Norway"}, {}},
    {"Ísland", Sound::Country, {"Iceland"}, {}},
    {"Keldby Sogn, Møn", Sound::ItsArea, {"Møn", "Denmark"}, {{"Isle of Man", "", ""}}},
    {"Tösse (P)", Sound::Town, {"Tösse", "Sweden"}, {{"", "France", ""}}},
    {"Vreta Kloster, Östergötland", Sound::Town, {"Vreta Kloster", "Sweden"}, {}},
    // a town found only outside the municipality that took in the parish named after it; municipalities of
    // their time whose names the data gives the village at their middle; a town the data lists twice
    {"Lunde, Solum, Bratsberg Amt", Sound::First, {"Solum", "Skien kommune", "Norway"}, {{"Lunde", "Nome", ""}}},
    {"Urskog, Akershus", Sound::Town, {"Aurskog", "Aurskog-Høland", "Norway"}, {{"Aursmoen", "", ""}}},
    {"Høland, Akershus", Sound::Town, {"Høland", "Aurskog-Høland", "Norway"}, {}},
    {"Borgarnes", Sound::Town, {"Borgarnes", "Iceland"}, {}},
    {"Hafslo, Nordre Bergenhus amt", Sound::Town, {"Hafslo", "Luster", "Norway"}, {}},
    {"Sauherad, Bratsberg amt", Sound::Town, {"Sauherad", "Midt-Telemark", "Norway"}, {}},
};

const std::vector<Row> record_words_rows{
    {"Dudley R.D., Worcestershire", Sound::Town, {"Dudley", "England"}, {}},
    {"Stepney R.D., Middlesex", Sound::Town, {"Stepney", "England"}, {}},
    {"Reg. Dist. of Prescot, Lancashire", Sound::Town, {"Prescot", "England"}, {}},
    {"Registration District of Tynemouth, Northumberland",
     Sound::Town,
     {"Tynemouth", "England"},
     {{"", "Pennsylvania", ""}}},
    {"Ecclesall Bierlow R.D., Yorkshire", Sound::Town, {"Ecclesall Bierlow", "Sheffield", "England"}, {}},
    {"Royal Burgh of Lanark, Lanarkshire", Sound::Town, {"Lanark", "Scotland"}, {{"", "Canada", ""}}},
    {"Burgh of Paisley, Renfrewshire", Sound::Town, {"Paisley", "Scotland"}, {}},
    {"Kirkwall Quoad Sacra Parish, Orkney", Sound::Town, {"Kirkwall", "Scotland"}, {}},
    {"The parish of Kilbarchan, Renfrewshire", Sound::Town, {"Kilbarchan", "Scotland"}, {}},
    {"Ballina Poor Law Union, Co. Mayo", Sound::Town, {"Ballina", "Ireland"}, {{"", "Australia", ""}}},
    {"Ballina P.L.U., Co. Mayo", Sound::Town, {"Ballina", "Ireland"}, {}},
    {"Ballina Union, Co. Mayo", Sound::Town, {"Ballina", "Ireland"}, {}},
    {"Skibbereen Workhouse, Co. Cork", Sound::Town, {"Skibbereen", "Ireland"}, {}},
    {"Lambeth Union Workhouse, Surrey", Sound::Town, {"Lambeth", "England"}, {}},
    {"Fermoy Barracks, Co. Cork", Sound::Town, {"Fermoy", "Ireland"}, {}},
    {"Lancaster Asylum, Lancashire", Sound::Town, {"Lancaster", "England"}, {}},
    {"Pickering Township, Ontario County, Canada West", Sound::Town, {"Pickering", "Ontario"}, {}},
    {"Lot 5, Con. 3, Markham Twp., York County, Ontario", Sound::Town, {"Markham", "Ontario"}, {}},
    {"Meerut Cantonment, N.W.P.", Sound::Town, {"Meerut", "India"}, {}},
    {"Mpio. de Zapopan, Jalisco", Sound::Town, {"Zapopan", "Mexico"}, {}},
    {"Parroquia de Guadalupe, Zacatecas", Sound::Town, {"Guadalupe", "Mexico"}, {}},
    {"Paroisse de Plouha, Bretagne", Sound::Town, {"Plouha", "Brittany"}, {}},
    {"Parroquia de Santiago, Bilbao", Sound::Town, {"Bilbao", "Spain"}, {{"Santiago", "", ""}}},
    {"Parroquia de Santiago, Betanzos, La Coruña", Sound::Town, {"Betanzos", "Spain"}, {{"Santiago", "", ""}}},
    {"Leksand sn, Kopparbergs län", Sound::Town, {"Leksand", "Dalarna"}, {}},
    {"Mora landsförsamling, Kopparbergs län", Sound::Town, {"Mora", "Dalarna"}, {}},
    {"Katarina församling, Stockholms stad", Sound::ItsArea, {"Stockholms Kommun", "Sweden"}, {{"", "Serbia", ""}}},
    {"Uppsala stadsförsamling, Uppsala län", Sound::Town, {"Uppsala", "Sweden"}, {}},
    // a place named inside words records write around it
    {"Ste. Genevieve, Mo.", Sound::Town, {"Sainte Genevieve", "Missouri"}, {}},
    {"Chicago Hts.", Sound::Town, {"Chicago Heights", "Illinois"}, {}},
    {"Pt. Huron, Mich.", Sound::Town, {"Port Huron", "Michigan"}, {{"", "Mexico", ""}}},
    {"Ev. Kirche Gütersloh", Sound::Town, {"Gütersloh", "Germany"}, {}},
    {"Marktkirche Hannover", Sound::Town, {"Hannover", "Germany"}, {}},
    {"Domgemeinde Bremen", Sound::Town, {"Bremen", "Germany"}, {}},
    {"Åbo domkyrkoförsamling", Sound::Town, {"Turku", "Finland"}, {}},
    {"Frazione Pioppi, Comune di Pollica", Sound::Town, {"Pollica", "Italy"}, {}},
    {"Died at the home of her daughter in Eau Claire, Wis.", Sound::Town, {"Eau Claire", "Wisconsin"}, {}},
    {"In her home at Red Wing, Minnesota", Sound::Town, {"Red Wing", "Minnesota"}, {}},
    {"Services at the First Methodist Church of Hutchinson, Kansas", Sound::Town, {"Hutchinson", "Kansas"}, {}},
    {"4 miles north of Wichita, Sedgwick Co., Kans.", Sound::Unsure, {"Wichita", "Kansas"}, {}},
    {"Port of Spain, Trinidad", Sound::Town, {"Port of Spain", "Trinidad and Tobago"}, {}},
    {"Boston Ward 12, Suffolk, Massachusetts, USA", Sound::Town, {"Boston", "Massachusetts"}, {}},
    {"New York City Ward 17, New York, New York, USA", Sound::Town, {"New York City", "New York"}, {}},
    {"Baltimore Ward 11, Baltimore (Independent City), Maryland, USA",
     Sound::Town,
     {"Baltimore", "City of Baltimore", "Maryland"},
     {}},
    {"Borough of Sellersville, Bucks, Pennsylvania", Sound::Town, {"Sellersville", "Pennsylvania"}, {}},
    {"Wilkes-Barre Boro, Luzerne Co., Pa.", Sound::Town, {"Wilkes-Barre", "Pennsylvania"}, {}},
    {"Boro. of Naugatuck, Conn.", Sound::Town, {"Naugatuck", "Connecticut"}, {}},
    {"Edgefield District, S.C.", Sound::Area, {"Edgefield County", "South Carolina"}, {}},
    {"Dist. of Columbia", Sound::Area, {"District of Columbia"}, {}},
    {"Winchester, Frederick, Virginia, USA", Sound::Town, {"Winchester", "Virginia"}, {{"Frederick County", "", ""}}},
    {"Emporia, Greensville Co., Va.", Sound::Town, {"Emporia", "Virginia"}, {{"Greensville County", "", ""}}},
};

// Qualifiers read within the town's own country: a state with its country, an abbreviation after a
// land of its country, a land's abbreviation after a town it lacks, a district or province of the
// town's own country or of its time, a name of its time after the places that bear the name, a
// town's English name, a state's two letters.
const Never puerto_rico_florida{"Florida", "Puerto Rico", ""};
const std::vector<Row> qualifier_reading_rows{
    {"Florida, USA", Sound::Area, {"Florida", united_states}, {puerto_rico_florida}},
    {"Florida, United States", Sound::Area, {"Florida", united_states}, {puerto_rico_florida}},
    {"Florida, U.S.A.", Sound::Area, {"Florida", united_states}, {puerto_rico_florida}},
    {"Jalisco, Méx.", Sound::Area, {"Jalisco", "Mexico"}, {{"México", "", ""}}},
    {"Sonora, Méx.", Sound::Area, {"Sonora", "Mexico"}, {{"México", "", ""}}},
    {"Michoacán, Méx.", Sound::Area, {"Michoacán", "Mexico"}, {{"México", "", ""}}},
    {"Placentia, Nfld.", Sound::Town, {"Placentia", "Newfoundland and Labrador"}, {{"Placentia", "California", ""}}},
    {"Georgetown, P.E.I.", Sound::ItsArea, {"Prince Edward Island"}, {{"Georgetown", "Guyana", ""}}},
    {"Belfast, Vic.", Sound::Town, {"Port Fairy", "Victoria", "Australia"}, {{"Belfast", "Northern Ireland", ""}}},
    {"Bothwell, Tas.", Sound::Town, {"Bothwell", "Tasmania", "Australia"}, {{"Bothwell", "Scotland", ""}}},
    {"Zaandam, N.H.", Sound::Town, {"Zaandam", "North Holland"}, {}},
    {"Kevelaer, Kreis Geldern", Sound::Town, {"Kevelaer", "Germany"}, {{"Gelderland", "", ""}}},
    {"Kierspe, Amt Kierspe, Kreis Altena", Sound::Town, {"Kierspe", "Germany"}, {{"Altena", "North Brabant", ""}}},
    {"Ilshofen, OA Hall", Sound::Town, {"Ilshofen", "Germany"}, {{"Hall County", "", ""}}},
    {"Tongeren, prov. Limburg", Sound::Town, {"Tongeren", "Belgium"}, {{"Limburg", "Netherlands", ""}}},
    {"Sint-Truiden, Limburg", Sound::Town, {"Sint-Truiden", "Belgium"}, {{"Limburg", "Netherlands", ""}}},
    {"Bilzen, Limburg", Sound::Town, {"Bilzen", "Belgium"}, {{"Limburg", "Netherlands", ""}}},
    {"Turnhout, prov. Antwerpen", Sound::Town, {"Turnhout", "Belgium"}, {{"Antwerpen", "", ""}}},
    {"Montréal, Province de Québec", Sound::Town, {"Montréal", "Quebec", "Canada"}, {{"Montréal", "France", ""}}},
    {"Falmouth, Cumberland, Maine", Sound::First, {"Falmouth", "Maine"}, {}},
    {"Nola", Sound::First, {"Nola"}, {}},
    {"Arrecife, Lanzarote, Canarias", Sound::First, {"Arrecife", "Spain"}, {}},
    {"Highbridge, Burnham, Somerset", Sound::First, {"Highbridge", "Somerset", "England"}, {}},
    {"Calicut, Malabar", Sound::Town, {"Kozhikode", "India"}, {{"Malabar", "Indonesia", ""}}},
    {"Tellicherry, Malabar", Sound::Town, {"Tellicherry", "India"}, {}},
    {"Sala, Westmanland", Sound::Town, {"Sala", "Sweden"}, {{"Šaľa", "", ""}}},
    {"Simla, Punjab", Sound::Town, {"Shimla", "India"}, {{"Punjab", "", ""}}},
    {"Cawnpore, Bengal", Sound::Town, {"Kanpur", "India"}, {}},
    {"Meerut, Bengal, India", Sound::Town, {"Meerut", "India"}, {}},
    {"York Minster, York", Sound::First, {"York", "England"}, {}},
    {"Galway", Sound::Town, {"Galway", "County Galway", "Ireland"}, {}},
    {"Gaillimh, Éire", Sound::Town, {"Galway", "Ireland"}, {}},
    {"LA, USA", Sound::Area, {"Louisiana", united_states}, {{"Los Angeles", "", ""}}},
    {"Windsor, Essex County, Ontario", Sound::Town, {"Windsor", "Ontario"}, {{"Essex County", "", ""}}},
    {"St. Stephen, Charlotte County, New Brunswick",
     Sound::Town,
     {"St. Stephen", "New Brunswick"},
     {{"Charlotte County", "", ""}}},
};

// Lands that several lands' names and short forms stand for, read by the town; the forms of French,
// Belgian, Swiss and German records; parts that name a land holding the answer; the parts that still
// leave an answer asked.
const std::vector<Row> land_reading_rows{
    // towns by their official names where the data writes them otherwise
    {"Neustadt a. d. Haardt, Pfalz", Sound::Town, {"Neustadt an der Weinstraße", "Germany"}, {}},
    {"Oelsnitz i. V.", Sound::Town, {"Oelsnitz/Vogtl.", "Saxony"}, {}},
    {"Husavik, S-Thingeyjarsysla, Iceland", Sound::Town, {"Húsavík", "Norðurþing", "Iceland"}, {}},
    {"Mount Abu, Rajputana", Sound::Town, {"Mount Abu", "Rajasthan", "India"}, {}},
    {"Murten, Kanton Freiburg", Sound::Town, {"Murten", "Switzerland"}, {}},
    {"Vinnitsa, Podolia, Russia", Sound::Town, {"Vinnytsia", "Ukraine"}, {}},
    {"Edinburgh, N.B.", Sound::Town, {"Edinburgh", "Scotland"}, {}},
    {"Pretoria, S.A.", Sound::Town, {"Pretoria", "South Africa"}, {}},
    {"Mhow, C.I.", Sound::Town, {"Mhow", "Madhya Pradesh", "India"}, {}},
    {"Worcester, C.C.", Sound::Town, {"Worcester", "Western Cape", "South Africa"}, {}},
    {"Santafé de Bogotá, D.C.", Sound::Town, {"Bogotá", "Colombia"}, {}},
    {"Envigado, Ant.", Sound::Town, {"Envigado", "Antioquia", "Colombia"}, {}},
    {"Gualeguaychú, E.R.", Sound::Town, {"Gualeguaychú", "Entre Ríos", "Argentina"}, {}},
    {"Le Mans, Maine", Sound::Town, {"Le Mans", "France"}, {}},
    {"Tongres, Limbourg", Sound::Town, {"Tongeren", "Provincie Limburg", "Belgium"}, {}},
    {"Lons-le-Saulnier, Jura", Sound::Town, {"Lons-le-Saunier", "Jura", "France"}, {}},
    {"Lille, Flandre", Sound::Town, {"Lille", "Département du Nord", "France"}, {}},
    {"Compostela, Nueva Galicia", Sound::Town, {"Compostela", "Nayarit", "Mexico"}, {}},
    {"Valladolid, Nueva España", Sound::Town, {"Morelia", "Mexico"}, {}},
    {"Nueva Cáceres, Camarines", Sound::Town, {"Naga", "Province of Camarines Sur", "Philippines"}, {}},
    {"Malolos, Bulakan", Sound::Town, {"Malolos", "Province of Bulacan", "Philippines"}, {}},
    {"Shediak, N.B.", Sound::ReadAs, {"Shediac", "New Brunswick"}, {}},
    {"29200 Brest", Sound::Town, {"Brest", "Finistère", "France"}, {}},
    {"8000 Brugge", Sound::Town, {"Brugge", "Belgium"}, {}},
    {"4000 Liège", Sound::Town, {"Liège", "Belgium"}, {}},
    {"Paris 8ème", Sound::Town, {"Paris", "France"}, {}},
    {"Lyon 3e", Sound::Town, {"Lyon", "France"}, {}},
    {"Chalons s/ Marne", Sound::Town, {"Châlons-en-Champagne", "France"}, {}},
    {"Clermont-Fd", Sound::Town, {"Clermont-Ferrand", "France"}, {}},
    {"Orléans (Loiret)", Sound::Town, {"Orléans", "Loiret", "France"}, {}},
    {"Bayonne, B.-Pyr.", Sound::Town, {"Bayonne", "Pyrénées-Atlantiques", "France"}, {}},
    {"Saint-Maclou, Rouen", Sound::Town, {"Rouen", "France"}, {}},
    {"Genève, Saint-Pierre", Sound::Town, {"Genève", "Switzerland"}, {}},
    {"Liège, Ourthe", Sound::Town, {"Liège", "Belgium"}, {}},
    {"Bern, Kt. Bern", Sound::Town, {"Bern", "Switzerland"}, {}},
    {"Delsberg, Kanton Bern", Sound::Town, {"Delémont", "Switzerland"}, {}},
    {"St Helier, Jersey, Channel Islands", Sound::Town, {"St Helier", "Jersey"}, {}},
    {"Norwich, Norfolk, Britain", Sound::Town, {"Norwich", "Norfolk", "England"}, {}},
    {"Szombathely, Vas m.", Sound::Town, {"Szombathely", "Hungary"}, {}},
    {"Moûtiers, Tarentaise", Sound::Town, {"Moûtiers", "Savoie", "France"}, {}},
    {"Penang, S.S.", Sound::Area, {"Penang", "Malaysia"}, {}},
    {"Lagos, West Africa", Sound::Town, {"Lagos", "Nigeria"}, {}},
    {"La Vega, R.D.", Sound::Area, {"La Vega", "Dominican Republic"}, {}},
    {"Ronse, Oost-Vlaanderen", Sound::Town, {"Ronse", "Belgium"}, {}},
    {"Malcó, Sáros vm.", Sound::ItsArea, {"Sáros", "Slovakia"}, {}},
    {"Addington, Christchurch", Sound::Town, {"Addington", "Christchurch City", "New Zealand"}, {}},
    {"Sancti Spíritus, Santa Clara", Sound::Town, {"Sancti Spíritus", "Cuba"}, {}},
    {"San Pablo, La Laguna", Sound::Town, {"San Pablo", "Province of Laguna", "Philippines"}, {}},
    {"Freguesia do Sacramento, Corte", Sound::NotPlaced, {"Sacramento"}, {}},
    {"Nueva España", Sound::Area, {"Nueva España", "Mexico"}, {}},
    {"Krems, Niederösterreich", Sound::Town, {"Krems an der Donau", "Austria"}, {}},
    {"Province of Cosenza, Italy", Sound::Area, {"Provincia di Cosenza", "Italy"}, {}},
    {"At her residence in Ottumwa, Iowa", Sound::Town, {"Ottumwa", "Iowa"}, {}},
    {"in Ottumwa, Iowa", Sound::Town, {"Ottumwa", "Iowa"}, {}},
    {"Freiburg i/B", Sound::Town, {"Freiburg", "Germany"}, {}},
    {"Reichenberg i. B.", Sound::Town, {"Liberec", "Czech Republic"}, {}},
    {"Braunau in Böhmen", Sound::Town, {"Broumov", "Czech Republic"}, {}},
    {"Freiberg in Mähren", Sound::Town, {"Příbor", "Czech Republic"}, {}},
    // the valley, which the gazetteer lacks, asked
    {"Hol i Hallingdal", Sound::First, {"Hol", "Norway"}, {}},
    {"Rothenburg o. T.", Sound::Town, {"Rothenburg ob der Tauber", "Germany"}, {}},
    // the Low Countries: villages merged into cities and towns, a municipality the data holds as an area
    // only, a note of today's municipality, old spellings of provinces (Vriesland asked beside the Michigan
    // village of the name), the French départements and the colonies of their time
    {"Rosmalen", Sound::Town, {"Rosmalen", "North Brabant", "Netherlands"}, {{"", "Norway", ""}}},
    {"Etten-Leur", Sound::Town, {"Etten-Leur", "North Brabant", "Netherlands"}, {}},
    {"Kralingen, Z-H", Sound::Town, {"Kralingen", "Rotterdam", "South Holland"}, {}},
    {"Woensel, N-Br.", Sound::Town, {"Woensel", "Eindhoven", "North Brabant"}, {}},
    {"Sommelsdijk, Z.H.", Sound::Town, {"Sommelsdijk", "South Holland"}, {}},
    {"Stratum (thans Eindhoven)", Sound::Town, {"Stratum", "Eindhoven"}, {}},
    {"Vriesland", Sound::TownAndArea, {"Vriesland", "Friesland"}, {}},
    {"Drente", Sound::Area, {"Drenthe", "Netherlands"}, {{"", "Michigan", ""}}},
    {"Fourons", Sound::Town, {"Voeren", "Belgium"}, {}},
    {"Bruges, département de la Lys", Sound::Town, {"Brugge", "Belgium"}, {{"", "France", ""}}},
    {"Maastricht, Meuse-Inférieure", Sound::Town, {"Maastricht", "Netherlands"}, {}},
    {"Aachen, Roer", Sound::Town, {"Aachen", "Germany"}, {}},
    {"Hollandia, Nieuw-Guinea", Sound::Town, {"Jayapura", "Indonesia"}, {}},
    {"Elmina, Guinea", Sound::Town, {"Elmina", "Ghana"}, {}},
    {"St. George d'Elmina", Sound::Town, {"Elmina", "Ghana"}, {}},
    // villages a namesake in another province hides, read by the province written short; the Belgian
    // provinces of the Flemish records' short forms; Belgian Luxembourg by its Dutch name and by the letter
    // of Belgium; Voeren, which only Belgian Limburg holds
    {"Zevenhuizen, Gr.", Sound::Town, {"Zevenhuizen", "Groningen Province"}, {{"", "Gelderland", ""}}},
    {"Zevenhuizen, Z.H.", Sound::Town, {"Zevenhuizen", "South Holland"}, {{"", "Gelderland", ""}}},
    {"Velp, N-Br.", Sound::Town, {"Velp", "North Brabant"}, {{"", "Gelderland", ""}}},
    {"Elst, Utr.", Sound::Town, {"Elst", "Utrecht Province"}, {{"", "Gelderland", ""}}},
    {"Elst, O-Vl.", Sound::Town, {"Elst", "Provincie Oost-Vlaanderen"}, {{"", "Gelderland", ""}}},
    {"Kortrijk, W.-Vl.", Sound::Town, {"Kortrijk", "Provincie West-Vlaanderen"}, {}},
    {"Aarlen, Belgisch Luxemburg", Sound::Town, {"Arlon", "Belgium"}, {}},
    {"Aarlen, Luxemburg (B)", Sound::Town, {"Arlon", "Belgium"}, {}},
    {"Voeren, Limburg", Sound::Town, {"Voeren", "Belgium"}, {{"", "Netherlands", ""}}},
    // the Dutch East Indies: residencies and the great islands
    {"Medan, Oostkust van Sumatra", Sound::Town, {"Medan", "North Sumatra"}, {}},
    {"Medan, Sumatra", Sound::Town, {"Medan", "North Sumatra"}, {{"", "France", ""}}},
    {"Tjimahi, Preanger-Regentschappen", Sound::Town, {"Cimahi", "West Java"}, {}},
    {"Purworejo, Bagelen", Sound::Town, {"Purworejo", "Central Java"}, {}},
    {"Tondano, Menado", Sound::Town, {"Tondano", "North Sulawesi"}, {}},
    {"Makassar, Celebes", Sound::Town, {"Makassar", "South Sulawesi"}, {}},
    {"Bandjermasin, Borneo", Sound::Town, {"Banjarmasin", "South Kalimantan"}, {}},
    {"Soerabaja, Java", Sound::Town, {"Surabaya", "East Java"}, {{"", "Lampung", ""}}},
    {"Java", Sound::Area, {"Java", "Indonesia"}, {{"", "Georgia", ""}}},
    // a land the text names holds the answer, where it holds no town of the name too
    {"Newcastle, W.A.", Sound::First, {"Western Australia"}, {{"Newcastle", "New South Wales", ""}}},
    {"Hamilton, Tas.", Sound::First, {"Tasmania"}, {{"Hamilton", "Victoria", ""}}},
    {"Urk, N.-H.", Sound::First, {"North Holland", "Netherlands"}, {{"New Hampshire", "", ""}}},
    {"Trieste, Litorale", Sound::Town, {"Trieste", "Italy"}, {{"Littoral", "Cameroon", ""}}},
};

const Never in_campeche{"", "Campeche", ""};

// Hispanic America and the Spanish Southwest as parish books and civil records write them: the
// kingdoms and provinces of New Spain and Mexico, the towns by the names of their time, the pueblos
// the place data lacks, and the territories and states written short.
const std::vector<Row> hispanic_rows{
    // the kingdoms and provinces, alone and after a town, on both sides of the border
    {"Nuevo Reino de León", Sound::Area, {"Nuevo León", "Mexico"}, {{"León", "Spain", ""}}},
    {"Nuevo Santander", Sound::Area, {"Nuevo Santander", "Mexico"}, {{"", "Colombia", ""}, {"", "Spain", ""}}},
    {"Alta California", Sound::Area, {"Alta California"}, {{"Alta", "California", ""}}},
    {"Provincia de Tejas", Sound::Area, {"Texas", united_states}, {}},
    {"Coahuila y Tejas", Sound::Area, {"Coahuila y Tejas", "Mexico"}, {}},
    {"Provincias Internas", Sound::Area, {"Provincias Internas", "Mexico"}, {}},
    {"Nueva Vizcaya", Sound::AreaAmong, {"Reino de Nueva Vizcaya", "Mexico"}, {}},
    {"Nuevo México", Sound::Area, {"New Mexico", united_states}, {{"", "Mexico", ""}}},
    {"Victoria, Coahuila y Tejas", Sound::Town, {"Victoria", "Texas"}, {{"", "Australia", ""}, {"", "Malta", ""}}},
    {"Gonzales, Coahuila y Tejas", Sound::Town, {"Gonzales", "Texas"}, {{"", "Louisiana", ""}}},
    {"Monterey, Alta California", Sound::Town, {"Monterey", "Monterey County", "California"}, {}},
    {"Villa de Reynosa, Nuevo Santander", Sound::Town, {"Reynosa", "Tamaulipas"}, {}},
    // the towns by the names of their time
    {"San Fernando de Béxar", Sound::Town, {"San Antonio", "Texas"}, {}},
    {"San Antonio de Béxar, Coahuila y Tejas", Sound::Town, {"San Antonio", "Texas"}, {}},
    {"La Bahía", Sound::Town, {"Goliad", "Texas"}, {{"", "Brazil", ""}}},
    {"La Bahía del Espíritu Santo", Sound::Town, {"Goliad", "Texas"}, {}},
    {"El Paso del Norte", Sound::Town, {"Ciudad Juárez", "Chihuahua"}, {}},
    {"Guadiana", Sound::First, {"Victoria de Durango", "Durango"}, {}},
    {"Villa de San Felipe el Real de Chihuahua", Sound::Town, {"Chihuahua", "Chihuahua"}, {}},
    {"Real de San José del Parral", Sound::Town, {"Parral", "Chihuahua"}, {}},
    {"Villa de Santiago del Saltillo", Sound::Town, {"Saltillo", "Coahuila"}, {}},
    {"Santa María de las Parras", Sound::Town, {"Parras de la Fuente", "Coahuila"}, {}},
    {"San Miguel el Grande, Guanajuato", Sound::Town, {"San Miguel de Allende", "Guanajuato"}, {}},
    {"Pueblo de Dolores", Sound::Town, {"Dolores Hidalgo", "Guanajuato"}, {}},
    {"Antequera, Oaxaca", Sound::Town, {"Oaxaca", "Oaxaca"}, {{"", "Spain", ""}}},
    // a name of its time that a town of today bears too: both, the larger first
    {"Antequera", Sound::First, {"Oaxaca", "Oaxaca", "Mexico"}, {}},
    {"Santa María de los Lagos", Sound::Town, {"Lagos de Moreno", "Jalisco"}, {}},
    {"Real de los Álamos", Sound::Town, {"Álamos", "Sonora"}, {}},
    {"Oposura", Sound::Town, {"Moctezuma", "Sonora"}, {}},
    {"San Miguel de Culiacán", Sound::Town, {"Culiacán", "Sinaloa"}, {}},
    {"Aguas Calientes, Mexico", Sound::Town, {"Aguascalientes", "Aguascalientes"}, {}},
    {"Real de Santiago de las Sabinas", Sound::Town, {"Ciudad Sabinas Hidalgo", "Nuevo León"}, {}},
    {"Valle del Pilón", Sound::Town, {"Montemorelos", "Nuevo León"}, {}},
    {"Valle de San Bartolomé, Chihuahua", Sound::Town, {"Valle de Allende", "Chihuahua"}, {}},
    {"Hacienda de Patos, Coahuila", Sound::Town, {"General Cepeda", "Coahuila"}, {}},
    {"Congregación del Refugio, Tamaulipas", Sound::Town, {"Heroica Matamoros", "Tamaulipas"}, {}},
    {"Villa de San Agustín de Laredo", Sound::Town, {"Laredo", "Texas"}, {}},
    {"Presidio de San Agustín del Tucson", Sound::Town, {"Tucson", "Arizona"}, {}},
    {"Presidio de San Elizario", Sound::Town, {"San Elizario", "Texas"}, {}},
    {"Misión San Gabriel Arcángel", Sound::Town, {"San Gabriel", "California"}, {}},
    // the missions of Alta California, the towns of their names
    {"Misión San Diego de Alcalá", Sound::Town, {"San Diego", "California"}, {{"", "Guanajuato", ""}}},
    {"Misión San Francisco de Asís, Alta California", Sound::Town, {"San Francisco", "California"}, {}},
    {"Misión San Luis Obispo de Tolosa", Sound::Town, {"San Luis Obispo", "California"}, {{"", "Spain", ""}}},
    {"Misión San Fernando Rey de España", Sound::Town, {"San Fernando", "California"}, {}},
    // the pueblos and plazas of New Mexico by their missions' names, and a city by its whole name
    {"San Buenaventura de Cochití", Sound::Town, {"Cochiti", "New Mexico"}, {}},
    {"La Inmaculada Concepción de Tomé", Sound::Town, {"Tome", "New Mexico"}, {{"", "Chile", ""}}},
    {"Nuestra Señora de Guadalupe de Zuñi", Sound::Town, {"Zuni Pueblo", "New Mexico"}, {}},
    {"Nuestra Señora de la Asunción de Arizpe", Sound::Town, {"Arizpe", "Sonora"}, {}},
    {"Santa Gertrudis de lo de Mora", Sound::Town, {"Mora", "Mora County", "New Mexico"}, {}},
    {"Nuestra Señora de los Ángeles de Porciúncula de los Pecos", Sound::Town, {"Pecos", "New Mexico"}, {}},
    {"Ciudad de Nuestra Señora de Monterrey, Nuevo Reino de León", Sound::Town, {"Monterrey", "Nuevo León"}, {}},
    {"San Agustín de la Isleta", Sound::Town, {"Isleta Pueblo", "New Mexico"}, {}},
    {"San Lorenzo de Picurís", Sound::Town, {"Picuris Pueblo", "Taos County", "New Mexico"}, {}},
    {"San José de Gracia de Las Trampas", Sound::Town, {"Las Trampas", "Taos County", "New Mexico"}, {}},
    // a church by its dedication before "de" and its town
    {"San Francisco de Asís de Ranchos de Taos", Sound::Town, {"Ranchos de Taos", "New Mexico"}, {}},
    {"Parroquia de San Gerónimo de Taos", Sound::TownAmong, {"Taos", "New Mexico"}, {}},
    // and before the parts that say where it stands: the town there, else the area, asked
    {"San Francisco de Asís de Ranchos de Taos, Taos, New Mexico", Sound::Town, {"Ranchos de Taos", "New Mexico"}, {}},
    {"San Felipe de Jesús de Chihuahua, Chihuahua", Sound::Town, {"Chihuahua", "Chihuahua", "Mexico"}, {}},
    {"La Purísima Concepción de Álamos, Sonora", Sound::Town, {"Álamos", "Sonora"}, {}},
    {"Nuestra Señora de Guadalupe de Monterrey, Sonora", Sound::ItsArea, {"Sonora", "Mexico"}, {}},
    {"Nuestra Señora de los Dolores, Arroyo Hondo, Taos", Sound::Town, {"Arroyo Hondo", "Taos County"}, {}},
    // Our Lady by her title alone before a state: the town of the title's name there, likely
    {"Ntra. Sra. de Guadalupe, Zac.", Sound::First, {"Guadalupe", "Zacatecas", "Mexico"}, {}},
    // a mission by its saint alone is asked
    {"Misión San José", Sound::Unsure, {"San José"}, {}},
    // a mission, presidio, pueblo or sanctuary before its town's name
    {"Mision San Juan Capistrano, Alta California", Sound::Town, {"San Juan Capistrano", "California"}, {}},
    {"Misión Santa Bárbara, Alta California", Sound::Town, {"Santa Barbara", "California"}, {}},
    {"Misión San Carlos Borromeo de Carmelo", Sound::Town, {"Carmel-by-the-Sea", "California"}, {{"", "Uruguay", ""}}},
    {"Pueblo de San José, Alta California", Sound::Town, {"San Jose", "California"}, {{"", "Costa Rica", ""}}},
    {"Santuario de Chimayó, Río Arriba", Sound::Town, {"Chimayo", "Rio Arriba County", "New Mexico"}, {}},
    // the words Mexico's records write short within a name, and its states' abbreviations
    {"Hgo. del Parral, Chih., Méx.", Sound::Town, {"Parral", "Chihuahua", "Mexico"}, {{"", "México", ""}}},
    {"Cd. Juárez, Chih.", Sound::Town, {"Ciudad Juárez", "Chihuahua"}, {}},
    {"Sabinas Hgo., N.L.", Sound::Town, {"Ciudad Sabinas Hidalgo", "Nuevo León"}, {{"", "Germany", ""}}},
    {"Gral. Terán, N.L.", Sound::Town, {"Ciudad General Terán", "Nuevo León"}, {{"", "Germany", ""}}},
    {"Gral. Bravo, N.L.", Sound::Town, {"General Bravo", "Nuevo León"}, {{"", "Germany", ""}}},
    {"Sgo. Papasquiaro, Dgo.", Sound::Town, {"Santiago Papasquiaro", "Durango"}, {}},
    // territories and states written short, and spellings of the 1800s
    {"Florence, A.T.", Sound::Town, {"Florence", "Arizona"}, {{"", "Italy", ""}}},
    {"Tomé, Terr. of N. Mex.", Sound::Town, {"Tome", "New Mexico"}, {{"", "Chile", ""}}},
    {"Matamoras, Tamps.", Sound::Town, {"Heroica Matamoros", "Tamaulipas"}, {in_campeche}},
    // a state cut short at a field's length, in the country the town lies in
    {"Sabinas Hidalgo, Nuevo Le", Sound::ReadAs, {"Ciudad Sabinas Hidalgo", "Nuevo León"}, {{"", "France", ""}}},
    // Cuba's province of its time by its kind's word, shown by the name it bore longest
    {"Provincia de Santa Clara, Cuba", Sound::Area, {"Santa Clara Province", "Cuba"}, {}},
    {"Las Villas, Cuba", Sound::Area, {"Santa Clara Province", "Cuba"}, {}},
    // a town by its name, not the data's short one
    {"San Francisco del Oro, Chihuahua", Sound::Town, {"San Francisco del Oro", "Chihuahua"}, {{"El Oro", "", ""}}},
    // one town the data lists twice, a kilometre apart; a city and its state of one name, as Mexico writes them
    {"Villa Unión, Coahuila", Sound::Town, {"Villa Unión", "Coahuila", "Mexico"}, {}},
    {"Chihuahua, Chih.", Sound::Town, {"Chihuahua", "Chihuahua", "Mexico"}, {}},
    {"Durango, Nueva Vizcaya", Sound::Area, {"Durango", "Durango", "Mexico"}, {}},
    // a presidio and a pueblo's mission by their whole names
    {"Valle de Santa Rosa, Coahuila", Sound::Town, {"Ciudad Melchor Múzquiz", "Coahuila"}, {}},
    {"Presidio de Santa Rosa del Sacramento, Coahuila", Sound::Town, {"Ciudad Melchor Múzquiz", "Coahuila"}, {}},
    {"Nuestra Señora de los Dolores de Sandía", Sound::Town, {"Sandia Pueblo", "New Mexico"}, {}},
    {"Misión San José, Alta California", Sound::Town, {"Fremont", "California"}, {{"San Jose", "", ""}}},
};

// The British Commonwealth and the Caribbean as their records write them: lands and counties of their
// time the data holds as places of their own, towns by their names of their time, suburbs and their
// cemeteries, and sites whose place is not found, asked.
const std::vector<Row> commonwealth_rows{
    {"Nevis, B.W.I.", Sound::Area, {"Nevis", "Saint Kitts and Nevis"}, {}},
    {"Demerara, British Guiana", Sound::Area, {"Demerara", "Guyana"}, {{"Georgetown", "", ""}}},
    {"Berbice, British Guiana", Sound::Area, {"Berbice", "Guyana"}, {}},
    {"Belize, British Honduras", Sound::Town, {"Belize City", "Belize"}, {}},
    {"St. George's, Bermuda", Sound::Town, {"Saint George's", "Bermuda"}, {}},
    {"Cariboo, B.C.", Sound::Area, {"Cariboo Regional District", "British Columbia"}, {{"", "Metro Vancouver", ""}}},
    {"Barkerville, Cariboo, B.C.", Sound::Town, {"Barkerville", "Cariboo Regional District"}, {}},
    {"York Co., Upper Canada", Sound::Area, {"Regional Municipality of York", "Ontario"}, {}},
    {"Pointe-Lévy, Lévis, P.Q.", Sound::Town, {"Lévis", "Quebec"}, {{"Comté de Lévis", "", ""}}},
    {"St-Nicolas, Lévis, Qué", Sound::Town, {"Saint-Nicolas", "Lévis", "Quebec"}, {}},
    {"Hawke's Bay, New Zealand", Sound::Area, {"Hawke's Bay", "New Zealand"}, {}},
    {"St Albans, Christchurch", Sound::Town, {"St Albans", "Christchurch"}, {}},
    {"St Albans, Christchurch, N.Z.", Sound::Town, {"St Albans", "Christchurch"}, {}},
    {"Rookwood Cemetery, New South Wales", Sound::First, {"Rookwood", "New South Wales"}, {}},
    {"Karrakatta Cemetery, Western Australia", Sound::First, {"Karrakatta", "Western Australia"}, {}},
    {"Waverley Cemetery, New South Wales", Sound::First, {"Waverley", "New South Wales"}, {}},
    {"Gore Hill Cemetery, New South Wales", Sound::First, {"Gore Hill", "New South Wales"}, {}},
    {"St John's Parish Church, Barbados", Sound::ItsArea, {"Barbados"}, {}},
    // Canada, Australia and India: a county by its province's abbreviation, a quarter of a city, a lot the
    // data lacks, "Cty" read both ways, an island far off its state, a province of its time
    {"Madawaska, N.B.", Sound::Area, {"Madawaska County", "New Brunswick"}, {{"Madawaska", "Maine", ""}}},
    {"St. Roch, Quebec City, P.Q.", Sound::Town, {"Saint-Roch", "Québec", "Quebec"}, {}},
    {"Lot 16, P.E.I.", Sound::ItsArea, {"Prince Edward Island", "Canada"}, {}},
    {"Quebec Cty, Canada", Sound::TownAndArea, {"Québec", "Comté de Québec"}, {}},
    {"Lord Howe Island, New South Wales", Sound::Area, {"Lord Howe Island", "New South Wales"}, {}},
    {"Oudh, India", Sound::Area, {"Oudh", "India"}, {{"Ajodhya", "", ""}}},
    {"Lucknow, Oudh, India", Sound::Town, {"Lucknow", "Uttar Pradesh"}, {}},
    // Australia and New Zealand: the localities of the postcodes the data lacks, in the state the text
    // names, its abbreviation too; the towns of our table; the towns by their names of their time
    {"Ophir, N.S.W.", Sound::Town, {"Ophir", "New South Wales"}, {{"Ophir", united_states, ""}}},
    {"Croydon, Queensland", Sound::Town, {"Croydon", "Queensland"}, {{"Croydon", "England", ""}}},
    {"Hamilton, Tas.", Sound::Town, {"Hamilton", "Tasmania"}, {{"Hamilton", "Victoria", ""}}},
    {"Waratah, Tas.", Sound::Town, {"Waratah", "Tasmania"}, {{"Waratah", "New South Wales", ""}}},
    {"Moonta Mines, S.A.", Sound::Town, {"Moonta Mines", "South Australia"}, {{"", "South Africa", ""}}},
    {"Sofala, N.S.W.", Sound::Town, {"Sofala", "New South Wales"}, {{"", "Mozambique", ""}}},
    {"Walhalla, Victoria", Sound::Town, {"Walhalla", "Victoria", "Australia"}, {{"Walhalla", "", "Australia"}}},
    {"Hill End, New South Wales", Sound::Town, {"Hill End", "New South Wales"}, {}},
    {"Sofala", Sound::Area, {"Sofala", "Mozambique"}, {}},
    {"Croydon, Surrey", Sound::Town, {"Croydon", "England"}, {{"", "Australia", ""}}},
    {"Lawrence, Otago", Sound::Town, {"Lawrence", "Otago", "New Zealand"}, {}},
    {"Devonport, Auckland, New Zealand", Sound::Town, {"Devonport", "Auckland", "New Zealand"}, {}},
    {"Devonport, Tasmania", Sound::Town, {"Devonport", "Tasmania"}, {{"", "New Zealand", ""}}},
    {"Feilding", Sound::Town, {"Feilding", "Manawatu-Wanganui", "New Zealand"}, {}},
    {"Naseby, Otago", Sound::Town, {"Naseby", "Otago", "New Zealand"}, {{"Naseby", "England", ""}}},
    {"Naseby, Northamptonshire", Sound::Town, {"Naseby", "England"}, {{"", "New Zealand", ""}}},
    {"Lambing Flat, N.S.W.", Sound::Town, {"Young", "New South Wales"}, {}},
    {"Hannan's Find", Sound::Town, {"Kalgoorlie", "Western Australia"}, {}},
    {"Pleasant Creek, Victoria", Sound::Town, {"Stawell", "Victoria", "Australia"}, {}},
    {"Emerald Hill, Victoria", Sound::Town, {"South Melbourne", "Victoria", "Australia"}, {}},
    {"Belfast, Victoria", Sound::Town, {"Port Fairy", "Victoria", "Australia"}, {}},
    {"Belfast, Antrim", Sound::Town, {"Belfast", "Northern Ireland"}, {{"", "Australia", ""}}},
    {"Hochkirch, Victoria", Sound::Town, {"Tarrington", "Victoria", "Australia"}, {}},
    {"Hochkirch, Sachsen", Sound::Town, {"Hochkirch", "Germany"}, {{"", "Australia", ""}}},
    {"Germanton, N.S.W.", Sound::Town, {"Holbrook", "New South Wales"}, {}},
    {"Hergott Springs, S.A.", Sound::Town, {"Marree", "South Australia"}, {}},
    {"Blumberg, S.A.", Sound::Town, {"Birdwood", "South Australia"}, {}},
    {"Petersburg, S.A.", Sound::Town, {"Peterborough", "South Australia"}, {}},
    {"Emu Bay, Tasmania", Sound::Town, {"Burnie", "Tasmania"}, {}},
    {"Schnapper Point", Sound::Town, {"Mornington", "Victoria", "Australia"}, {}},
    {"Port Denison, Q.", Sound::Town, {"Bowen", "Queensland"}, {}},
    {"Cleveland Bay, Queensland", Sound::Town, {"Townsville", "Queensland"}, {}},
    {"Port Curtis", Sound::Town, {"Gladstone", "Queensland"}, {}},
    {"Rose Hill, N.S.W.", Sound::Town, {"Parramatta", "New South Wales"}, {}},
    {"Coal River", Sound::Town, {"Newcastle", "New South Wales"}, {}},
    {"Newcastle, N.S.W.", Sound::Town, {"Newcastle", "New South Wales"}, {}},
    {"Wallis Plains", Sound::Town, {"Maitland", "New South Wales"}, {}},
    {"Sydney Cove", Sound::Town, {"Sydney", "New South Wales"}, {}},
    {"Port Jackson", Sound::Town, {"Sydney", "New South Wales"}, {}},
    {"King George's Sound", Sound::Town, {"Albany", "Western Australia"}, {}},
    {"Port Nicholson", Sound::Town, {"Wellington", "New Zealand"}, {}},
    {"Britannia, Port Nicholson", Sound::Town, {"Petone", "New Zealand"}, {}},
    {"Port Cooper", Sound::Town, {"Lyttelton", "New Zealand"}, {}},
    // the colonies, districts and territories of their time
    {"Colony of Victoria", Sound::Area, {"Victoria", "Australia"}, {}},
    {"Colony of New Zealand", Sound::Country, {"New Zealand"}, {}},
    {"Swan River Colony", Sound::Area, {"Western Australia", "Australia"}, {}},
    {"Northern Territory of South Australia", Sound::Area, {"Northern Territory", "Australia"}, {}},
    {"Central Australia", Sound::Area, {"Central Australia", "Australia"}, {}},
    {"Stuart, Central Australia", Sound::Town, {"Alice Springs", "Northern Territory"}, {}},
    {"Darwin, South Australia", Sound::Town, {"Darwin", "Northern Territory"}, {{"", "South Africa", ""}}},
    {"Brisbane, Moreton Bay, N.S.W.", Sound::Town, {"Brisbane", "Queensland"}, {}},
    // New South Wales of its time held the Port Phillip and Moreton Bay Districts, but not where it holds a
    // place of the name itself, nor a shire of Victoria named like a town of its own
    {"Port Phillip, N.S.W.", Sound::Area, {"Port Phillip", "Victoria"}, {}},
    {"Moreton Bay, New South Wales", Sound::Area, {"Moreton Bay", "Queensland"}, {}},
    {"Melbourne, N.S.W.", Sound::Town, {"Melbourne", "Victoria", "Australia"}, {}},
    {"Hill End, New South Wales", Sound::Town, {"Hill End", "New South Wales"}, {{"Hill End", "Victoria", ""}}},
    {"Mudgee, Wellington, N.S.W.", Sound::Town, {"Mudgee", "New South Wales"}, {{"Wellington", "Victoria", ""}}},
    {"Richmond, N.S.W.", Sound::Town, {"Richmond", "New South Wales"}, {{"Richmond", "Victoria", ""}}},
    // a region records name a town by
    {"Walhalla, Gippsland", Sound::Town, {"Walhalla", "Victoria", "Australia"}, {{"Walhalla", united_states, ""}}},
    {"Greytown, Wairarapa", Sound::Town, {"Greytown", "New Zealand"}, {{"Greytown", "South Africa", ""}}},
    {"Darling Downs, Q.", Sound::Area, {"Darling Downs"}, {{"", "Western Australia", ""}}},
    {"Toowoomba, Darling Downs, Qld", Sound::Town, {"Toowoomba", "Queensland"}, {}},
    // names of their time: a mining town, the English names of 1918-1935, a harbour, districts of New Zealand
    {"Kooringa, South Australia", Sound::Town, {"Burra", "South Australia"}, {}},
    {"Burra Burra Mines, S.A.", Sound::First, {"Burra", "South Australia"}, {{"", "South Africa", ""}}},
    {"Ambleside, South Australia", Sound::Town, {"Hahndorf", "South Australia"}, {}},
    {"Tweedvale, S.A.", Sound::Town, {"Lobethal", "South Australia"}, {}},
    {"Botany Bay, New South Wales", Sound::Town, {"Sydney", "New South Wales"}, {}},
    {"Poverty Bay, New Zealand", Sound::Town, {"Gisborne", "New Zealand"}, {}},
    {"Hutt, Wellington, New Zealand", Sound::Town, {"Lower Hutt", "New Zealand"}, {}},
    {"Greymouth, Westland, New Zealand", Sound::Town, {"Greymouth", "New Zealand"}, {}},
    {"Hill End, Tambaroora", Sound::Town, {"Hill End", "New South Wales"}, {{"Hill End", "Victoria", ""}}},
    {"Canberra, F.C.T.", Sound::Town, {"Canberra", "Australian Capital Territory"}, {{"", "Pakistan", ""}}},
    {"Islamabad, F.C.T.", Sound::Town, {"Islamabad", "Pakistan"}, {}},
    {"Abuja, Federal Capital Territory", Sound::Town, {"Abuja", "Nigeria"}, {}},
    // Australia and New Zealand: a town before its ground, a goldfield by its name of its time, a site of a
    // name of its own, the units of the land records, the states' and regions' short forms, a suburb's
    // compass point written short, a suburb the data lacks before its city
    {"Ballarat Goldfields", Sound::First, {"Ballarat", "Victoria"}, {}},
    {"Bendigo Diggings", Sound::First, {"Bendigo", "Victoria"}, {}},
    {"Geelong Eastern Cemetery", Sound::First, {"Geelong", "Victoria"}, {}},
    {"Bendigo Cemetery, Victoria", Sound::First, {"Bendigo", "Victoria", "Australia"}, {{"", "Malta", ""}}},
    {"Gympie Goldfield, Qld", Sound::First, {"Gympie", "Queensland"}, {}},
    {"Fremantle Prison, W.A.", Sound::First, {"Fremantle", "Western Australia"}, {}},
    {"Rookwood Necropolis, N.S.W.", Sound::First, {"Rookwood", "New South Wales"}, {}},
    {"Seacliff Lunatic Asylum, Otago", Sound::ItsArea, {"Otago", "New Zealand"}, {}},
    {"Tarrangower Diggings", Sound::First, {"Maldon", "Victoria"}, {}},
    {"McIvor Diggings", Sound::First, {"Heathcote", "Victoria"}, {}},
    // a locality of the postcodes that bears the goldfield's name lies on it, and goes first
    {"Ovens Diggings", Sound::First, {"Ovens", "Victoria"}, {}},
    {"Burrangong Goldfield", Sound::First, {"Burrangong", "New South Wales"}, {}},
    {"Forest Creek, Mount Alexander", Sound::First, {"Chewton", "Victoria"}, {}},
    {"The Dunstan", Sound::First, {"Clyde", "Otago"}, {}},
    {"Arrow River Diggings", Sound::First, {"Arrowtown", "Otago"}, {}},
    {"Thames Goldfield", Sound::First, {"Thames", "New Zealand"}, {}},
    {"Hundred of Kapunda, County of Light", Sound::First, {"Kapunda", "South Australia"}, {}},
    {"Section 123, Hundred of Kapunda", Sound::First, {"Kapunda", "South Australia"}, {}},
    {"Hundred of Clare, S.A.", Sound::First, {"Clare", "South Australia"}, {{"", "Ireland", ""}}},
    {"Allotment 5, Section 12, Town of Gawler", Sound::First, {"Gawler", "South Australia"}, {}},
    // a hundred named alone: a town of South Australia first, of Australia and Britain beside, else somewhere in
    // South Australia, never the town abroad
    {"Hundred of Kingston", Sound::First, {"Kingston", "South Australia"}, {{"", "Jamaica", ""}, {"", "Ontario", ""}}},
    {"Hundred of Belvidere", Sound::First, {"Belvidere", "South Australia"}, {{"", "Illinois", ""}}},
    {"Hundred of Gilbert", Sound::ItsArea, {"South Australia", "Australia"}, {}},
    {"Hundred of Macclesfield", Sound::First, {"Macclesfield", "South Australia"}, {}},
    {"Hergott Springs, S.A.", Sound::First, {"South Australia"}, {}},
    {"Adelaide, S. Australia", Sound::Town, {"Adelaide", "South Australia"}, {}},
    {"Napier, H.B.", Sound::Town, {"Napier", "Hawke's Bay"}, {}},
    {"Hastings, H.B.", Sound::Town, {"Hastings", "Hawke's Bay"}, {}},
    {"Nth Fitzroy", Sound::Town, {"Fitzroy North", "Victoria"}, {}},
    {"Fitzroy Nth", Sound::Town, {"Fitzroy North", "Victoria"}, {}},
    {"Sth Yarra", Sound::Town, {"South Yarra", "Victoria"}, {}},
    {"S. Australia", Sound::Area, {"South Australia", "Australia"}, {}},
    {"S. Africa", Sound::Country, {"South Africa"}, {}},
    // "Melb" is Melbourne as Victoria's registers write it; a compass letter after a suburb is the Australian
    // index's, where the text names no land the suburb of the United States stays beside it
    {"Melb W", Sound::Town, {"West Melbourne", "Victoria", "Australia"}, {}},
    {"Melb E", Sound::Town, {"East Melbourne", "Victoria", "Australia"}, {}},
    {"Brunswick E", Sound::FirstBeside, {"Brunswick East", "Victoria", "East Brunswick"}, {}},
    // a name of its time of a colony's town, beside the town of today that bears it in another land
    {"Newcastle, W.A.", Sound::Town, {"Toodyay", "Western Australia"}, {}},
    {"Newcastle, Western Australia", Sound::Town, {"Toodyay", "Western Australia"}, {}},
    {"Stuart, N.T.", Sound::Town, {"Alice Springs", "Northern Territory"}, {}},
    {"Green Hills, N.S.W.", Sound::TownAmong, {"Windsor", "New South Wales"}, {}},
    {"Germanton", Sound::FirstBeside, {"Germanton", "North Carolina", "Holbrook"}, {}},
    {"Blumberg", Sound::FirstBeside, {"Blumberg", "Germany", "Birdwood"}, {}},
    {"Hochkirch", Sound::FirstBeside, {"Hochkirch", "Germany", "Tarrington"}, {}},
    {"Port Denison", Sound::FirstBeside, {"Port Denison", "Western Australia", "Bowen"}, {}},
    {"Rose Hill", Sound::FirstBeside, {"Rose Hill", united_states, "Parramatta"}, {}},
    {"Stuart", Sound::FirstBeside, {"Stuart", united_states, "Alice Springs"}, {}},
    {"Kensington, Adelaide", Sound::First, {"Adelaide", "South Australia"}, {{"", "Saskatchewan", ""}}},
    // a council named after the suburb it holds, before its city
    {"Waverley, Sydney, N.S.W.", Sound::FirstBeside, {"Waverley", "New South Wales", "Sydney"}, {}},
    // Auckland by its Māori name
    {"Tāmaki Makaurau", Sound::Town, {"Auckland", "New Zealand"}, {}},
    {"Tāmaki Makaurau, Aotearoa", Sound::First, {"Auckland", "New Zealand"}, {}},
    // the counties of the land records: a parish named after a town of the county is that town, else the
    // county; never a county of the name abroad, nor where a county of the name elsewhere holds the town
    {"Parish of Bong Bong, County of Camden", Sound::First, {"Bong Bong", "New South Wales"}, {}},
    {"Parish of Ballaarat, County of Grenville", Sound::First, {"Ballarat", "Victoria"}, {{"", "Ontario", ""}}},
    {"Parish of St James, County of Cumberland, N.S.W.", Sound::First, {"County of Cumberland", "New South Wales"}, {}},
    {"County of Grenville", Sound::Area, {"County of Grenville", "Victoria"}, {}},
    {"Portland, County of Normanby", Sound::Town, {"Portland", "Victoria"}, {}},
    {"Parish of Portland, County of Normanby", Sound::First, {"Portland", "Victoria"}, {{"", "Jamaica", ""}}},
    {"Ross, County of Somerset, Tasmania", Sound::Town, {"Ross", "Tasmania"}, {}},
    {"Bath, County of Somerset", Sound::Town, {"Bath", "England"}, {}},
    {"Maidstone, County of Kent", Sound::Town, {"Maidstone", "England"}, {}},
    {"Chicago, County of Cook", Sound::Town, {"Chicago", "Illinois"}, {}},
    // English records write "County of Kent" far more often: where the bare name's county holds a town
    // of the name too, both are asked, England's first; the colony named, or none there, settles it
    {"Dover, County of Kent", Sound::First, {"Dover", "Kent", "England"}, {}},
    {"Exeter, County of Devon", Sound::First, {"Exeter", "Devon", "England"}, {}},
    {"Launceston, County of Cornwall", Sound::First, {"Launceston", "Cornwall", "England"}, {}},
    {"Launceston, County of Cornwall, Tasmania", Sound::Town, {"Launceston", "Tasmania"}, {}},
    {"Hobart, County of Buckingham, V.D.L.", Sound::Town, {"Hobart", "Tasmania"}, {}},
    {"Ross, County of Somerset", Sound::Town, {"Ross", "Tasmania"}, {}},
    {"Truro, County of Cornwall", Sound::Town, {"Truro", "England"}, {}},
    // a county of the land records named bare after a town, beside its colony: the town it holds, not the
    // council of today of the county's name; without the colony the bare name stays England's county
    {"Windsor, Cumberland, New South Wales", Sound::Town, {"Windsor", "New South Wales"}, {}},
    {"Campbelltown, Cumberland, N.S.W.", Sound::Town, {"Campbelltown", "New South Wales"}, {}},
    {"Picton, Camden, New South Wales", Sound::Town, {"Picton", "New South Wales"}, {}},
    {"Wollongong, Camden, NSW", Sound::Town, {"Wollongong", "New South Wales"}, {}},
    {"St James, Sydney, Cumberland, New South Wales", Sound::First, {"Sydney", "New South Wales"}, {}},
    {"Singleton, Northumberland, NSW", Sound::Town, {"Singleton", "New South Wales"}, {}},
    {"Penrith, Cumberland", Sound::First, {"Penrith", "England"}, {}},
    // counties of one name in two colonies, each in its own; alone, both are asked
    {"County of Cumberland, Tasmania", Sound::Area, {"County of Cumberland", "Tasmania"}, {}},
    {"County of Cumberland", Sound::AreaAmong, {"County of Cumberland", "Tasmania"}, {}},
    {"County of Buckingham, South Australia", Sound::Area, {"County of Buckingham", "South Australia"}, {}},
    {"Hamilton, Cumberland, Tasmania", Sound::Town, {"Hamilton", "Tasmania"}, {}},
    {"Burnie, County of Wellington, Tasmania", Sound::Town, {"Burnie", "Tasmania"}, {}},
    {"Bordertown, County of Buckingham", Sound::Town, {"Bordertown", "South Australia"}, {}},
    {"Eudunda, County of Eyre, S.A.", Sound::Town, {"Eudunda", "South Australia"}, {}},
    // more counties of New South Wales, by their councils; bare after a town only where no town elsewhere bears
    // the name
    {"Moree, County of Courallie, N.S.W.", Sound::Town, {"Moree", "New South Wales"}, {}},
    {"Hay, Waradgery, New South Wales", Sound::Town, {"Hay", "New South Wales"}, {}},
    {"Coonamble, County of Leichhardt", Sound::Town, {"Coonamble", "New South Wales"}, {}},
    {"County of Monteagle", Sound::Area, {"County of Monteagle", "New South Wales"}, {}},
    {"Annandale, Leichhardt, NSW", Sound::Town, {"Annandale", "New South Wales"}, {}},
    {"County of Cumberland, Pennsylvania", Sound::Area, {"Cumberland County", "Pennsylvania"}, {}},
    {"County of Grey, Ontario", Sound::Area, {"Grey County", "Ontario"}, {}},
    // a county drawn by its middle holds the towns around it; one of its name abroad keeps its own
    {"County of Rous", Sound::Area, {"County of Rous", "New South Wales"}, {}},
    {"County of Yancowinna", Sound::Area, {"County of Yancowinna", "New South Wales"}, {}},
    {"Lismore, County of Rous", Sound::Town, {"Lismore", "New South Wales"}, {}},
    {"Broken Hill, County of Yancowinna, N.S.W.", Sound::Town, {"Broken Hill", "New South Wales"}, {}},
    {"Cooma, County of Beresford", Sound::Town, {"Cooma", "New South Wales"}, {}},
    {"Grafton, County of Clarence", Sound::Town, {"Grafton", "New South Wales"}, {}},
    {"County of Victoria", Sound::Area, {"Victoria County", "Ontario"}, {}},
    // the hundreds of South Australia that no town near them names, and the towns they hold
    {"Hundred of Yatala", Sound::Area, {"Hundred of Yatala", "South Australia"}, {{"", "Queensland", ""}}},
    {"Hundred of Onkaparinga", Sound::Area, {"Hundred of Onkaparinga", "Adelaide Hills"}, {}},
    {"Hundred of Grace", Sound::Area, {"Hundred of Grace", "South Australia"}, {{"", "Idaho", ""}}},
    {"Hundred of Dublin", Sound::Area, {"Hundred of Dublin", "South Australia"}, {{"", "Ireland", ""}}},
    {"Murray Bridge, Hundred of Mobilong", Sound::First, {"Murray Bridge", "South Australia"}, {}},
    {"Hundred of Melville", Sound::Area, {"Hundred of Melville", "South Australia"}, {{"", "Western Australia", ""}}},
    {"Hundred of Dalrymple", Sound::Area, {"Hundred of Dalrymple", "South Australia"}, {{"", "Scotland", ""}}},
    {"Hundred of MacDonnell",
     Sound::Area,
     {"Hundred of MacDonnell", "South Australia"},
     {{"", "Northern Territory", ""}}},
    {"Hundred of Blanche", Sound::Area, {"Hundred of Blanche", "Mount Gambier"}, {}},
    {"Hundred of Pirie", Sound::Area, {"Hundred of Pirie", "Port Pirie"}, {}},
    {"Yorketown, Hundred of Melville", Sound::Town, {"Yorketown", "South Australia"}, {}},
    {"Port Pirie, Hundred of Pirie, S.A.", Sound::Town, {"Port Pirie", "South Australia"}, {}},
    {"Salisbury, Hundred of Yatala", Sound::Town, {"Salisbury", "South Australia"}, {}},
    {"Williamstown, Hundred of Para Wirra", Sound::Town, {"Williamstown", "South Australia"}, {}},
    {"Auburn, Hundred of Upper Wakefield", Sound::Town, {"Auburn", "South Australia"}, {}},
    {"Birdwood, Hundred of Talunga", Sound::First, {"Birdwood", "South Australia"}, {}},
    {"Jamestown, Hundred of Belalie, S.A.", Sound::Town, {"Jamestown", "South Australia"}, {{"", "", "Australia"}}},
    {"Moama, County of Cadell", Sound::Town, {"Moama", "New South Wales"}, {}},
    // goldfields by their own names, each holding the town of its warden or rush
    {"Turon Goldfields", Sound::Area, {"Turon Goldfield", "New South Wales"}, {}},
    {"Palmer River Goldfield", Sound::Area, {"Palmer River Goldfield", "Queensland"}, {}},
    {"Croydon Goldfield", Sound::Area, {"Croydon Goldfield", "Queensland"}, {{"", "England", ""}}},
    {"Cue, Murchison Goldfield", Sound::Town, {"Cue", "Western Australia"}, {}},
    // a town of the goldfield before it, though a counted town of the name lies abroad
    {"Sofala, Turon Goldfields", Sound::Town, {"Sofala", "New South Wales"}, {{"", "Mozambique", ""}}},
    {"Sofala, Turon River", Sound::Town, {"Sofala", "New South Wales"}, {{"", "Mozambique", ""}}},
    {"Gabriel's Gully", Sound::Area, {"Gabriel's Gully", "Otago"}, {}},
    {"Tuapeka", Sound::Area, {"Tuapeka Goldfield", "Otago"}, {}},
    {"Lawrence, Tuapeka", Sound::Town, {"Lawrence", "Otago"}, {{"", united_states, ""}}},
};

// Texts understood whole, or not: a part the gazetteer does not place, a site that names a place.
const std::vector<Row> understood_whole_rows{
    // a region named in the records' words holds the town the first part names
    {"Heiligenstadt, Eichsfeld", Sound::Town, {"Heilbad Heiligenstadt", "Thuringia", "Germany"}, {}},
    {"Nicosia, Sicilia", Sound::Town, {"Nicosia", "Sicily", "Italy"}, {{"", "Cyprus", ""}}},
    {"Guernica, Vizcaya", Sound::Town, {"Gernika-Lumo", "Basque Country", "Spain"}, {{"", "Argentina", ""}}},
    {"Hof, Vopnafirði, N-Múlasýslu", Sound::NotPlaced, {"Hof"}, {}},
    {"Fort Dearborn, Illinois", Sound::ItsArea, {"Illinois", united_states}, {}},
    {"Ev. Kirche Walldorf, Hessen", Sound::ItsArea, {"Hesse", "Germany"}, {}},
    {"Kilkee, Kilfearagh, Moyarta, Co. Clare", Sound::Town, {"Kilkee", "County Clare", "Ireland"}, {}},
    {"Cefalù, Palermo, Sicilia", Sound::Town, {"Cefalù", "Sicily", "Italy"}, {}},
    {"Hempstead, Long Island, NY", Sound::Town, {"Hempstead", "New York", united_states}, {}},
    {"Berks, Co., Penn.", Sound::Area, {"Berks County", "Pennsylvania"}, {}},
    {"Rose Hill Cem., Ohio", Sound::ItsArea, {"Ohio", united_states}, {}},
    // a saint's name before an area names a parish or church in it; before a town, the town's church
    {"St Pancras, Middlesex, England", Sound::Town, {"St Pancras", "London", "England"}, {}},
    {"St Clement, Middlesex, England", Sound::ItsArea, {"Middlesex", "England"}, {}},
    {"St. Clement's Hundred, St. Mary's Co., Md.", Sound::ItsArea, {"Saint Mary's County", "Maryland"}, {}},
    {"St Mary, Nottingham, England", Sound::Town, {"Nottingham", "England"}, {}},
    // a town named like the county after it, where the gazetteer knows no town of that name in its state
    {"Cavite, Cavite, P.I.", Sound::ItsArea, {"Province of Cavite", "Philippines"}, {}},
    {"Bristol, Bristol Co., Mass.", Sound::ItsArea, {"Bristol County", "Massachusetts"}, {}},
    // (in New England the post office's town of the name is the town)
    {"York, York Co., Me.", Sound::Town, {"York", "York County", "Maine"}, {}},
    {"Anglesey, Anglesey, Wales, United Kingdom", Sound::Area, {"Anglesey", "Wales"}, {}},
    {"Bronx, Bronx Co., NY", Sound::Area, {"Bronx County", "New York"}, {}},
    {"Arlington Cem., Arlington Co., Virginia", Sound::ItsArea, {"Arlington County", "Virginia"}, {}},
};

// Texts that records misspell, cut short or write largest first, and the old forms of deeds.
// Lands written with the word of their kind, spellings set right only where the text points, and the
// namesakes the account of every part offers.
const std::vector<Row> general_rule_rows{
    {"Kalmar län", Sound::Area, {"Kalmar län", "Sweden"}, {{"Kalmar", "Kalmar Kommun", ""}}},
    {"Örebro län", Sound::Area, {"Örebro län", "Sweden"}, {{"Örebro", "Örebro Kommun", ""}}},
    {"Kherson Gub., Russia", Sound::Area, {"Kherson Oblast", "Ukraine"}, {{"Kherson", "Khersonskyi Raion", ""}}},
    {"Poltava Gub.", Sound::Area, {"Poltava Oblast", "Ukraine"}, {{"Poltava", "Poltava Raion", ""}}},
    {"Oklahoma", Sound::Area, {"Oklahoma", united_states}, {{"Oklahoma City", "", ""}}},
    {", , , OK, USA", Sound::Area, {"Oklahoma", united_states}, {{"Oklahoma City", "", ""}}},
    {"Kuban Oblast", Sound::Area, {"Krasnodar Krai", "Russian Federation"}, {{"Kurgan Oblast", "", ""}}},
    {"Kars Oblast, Russia", Sound::Area, {"Kars Oblast"}, {{"Kursk Oblast", "", ""}}},
    {"Kinten, Kr. Heydekrug", Sound::First, {"Šilutė Municipality", "Lithuania"}, {{"", "Taiwan", ""}}},
    {"Sabinas Hidalgo, Nuevo Le", Sound::First, {"Ciudad Sabinas Hidalgo", "Nuevo León"}, {{"", "France", ""}}},
    {"England, Devon, Exeter", Sound::Town, {"Exeter", "Devon", "England"}, {{"Exeter", "Ontario", ""}}},
    {"Sion VS", Sound::Town, {"Sitten", "Valais", "Switzerland"}, {{"Jerusalem", "", ""}}},
    {"At sea aboard Star of Hope, port of Liverpool", Sound::First, {"Liverpool", "England"}, {{"Hope", "", ""}}},
    {"Zborov, Slovakia", Sound::TownAmong, {"Zborov", "Slovakia"}, {}},
    {"Gibralter", Sound::First, {"Gibraltar"}, {}},
    // a district named by its town's name is the town; a grand duchy's style its land; a parish its town
    {"Rohrbach, Oberösterreich",
     Sound::Town,
     {"Rohrbach in Oberösterreich", "Upper Austria", "Austria"},
     {{"Politischer Bezirk Rohrbach", "", ""}}},
    {"Diekirch, Grand-Duché de Luxembourg", Sound::Town, {"Diekirch", "Diekirch Canton", "Luxembourg"}, {}},
    {"Luxembourg-Ville, Grand-Duché de Luxembourg",
     Sound::Town,
     {"Luxembourg", "Ville de Luxembourg", "Luxembourg"},
     {{"", "France", ""}}},
    {"Falu stadsförsamling, Kopparbergs län", Sound::Town, {"Falun", "Dalarna", "Sweden"}, {{"Falu kommun", "", ""}}},
    {"Saxe-Coburg, Germany", Sound::Area, {"Saxe-Coburg", "Germany"}, {{"Saxe-Coburg and Gotha", "", ""}}},
    {"Schaumburg-Lippe, Germany", Sound::Area, {"Schaumburg-Lippe", "Germany"}, {}},
    // a site in a whole region or country, and a word only a village bears among its names: asked
    {"St John's Parish Church, Barbados", Sound::ItsArea, {"Barbados"}, {}},
    {"Lowlands", Sound::NotPlaced, {"Baxter"}, {}},
};

const std::vector<Row> spelling_rows{
    {"Jackson, Missisippi", Sound::ReadAs, {"Jackson", "Mississippi", united_states}, {{"", "Missouri", ""}}},
    {"Peoria, Illinios", Sound::ReadAs, {"Peoria", "Illinois", united_states}, {{"", "Arizona", ""}}},
    {"Ontairo, Canada", Sound::ReadAs, {"Ontario", "Canada"}, {}},
    {"Nova Scocia", Sound::ReadAs, {"Nova Scotia", "Canada"}, {}},
    {"Sth Africa", Sound::Country, {"South Africa"}, {}},  // "Sth" is South written short
    {"Glocestershire", Sound::ReadAs, {"Gloucestershire", "England"}, {}},
    {"Co. Fermanah", Sound::ReadAs, {"County Fermanagh"}, {}},
    {"Tipperrary, Ireland", Sound::ReadAs, {"Tipperary", "Ireland"}, {}},
    {"Corke, Ireland", Sound::ReadAs, {"Cork", "Ireland"}, {}},
    // a first part near a town's name elsewhere stays unread where a later part names the county
    {"Charwelton, Northamps, Eng", Sound::ReadAs, {"Northamptonshire", "England"}, {{"Charlton", "", ""}}},
    {"West Pike Run, Washington Co., Pennsylva", Sound::ReadAs, {"Washington County", "Pennsylvania"}, {}},
    {"Paramatta, N.S.W.", Sound::ReadAs, {"Parramatta", "New South Wales"}, {}},
    {"Melborne, Victoria", Sound::ReadAs, {"Melbourne", "Victoria", "Australia"}, {{"", "Malta", ""}}},
    {"Bogata, Colombia", Sound::ReadAs, {"Bogotá", "Colombia"}, {{"Bogata", "", ""}}},
    {"Poonah, India", Sound::ReadAs, {"Pune", "India"}, {}},
    {"Rio de Janiero, Brazil", Sound::ReadAs, {"Rio de Janeiro", "Brazil"}, {}},
    {"Nagy-Kanizsa", Sound::ReadAs, {"Nagykanizsa", "Hungary"}, {}},
    {"USA, Georgia, Wilkes Co., Washington", Sound::Town, {"Washington", "Wilkes County", "Georgia"}, {}},
    {"Texas, Bexar Co., San Antonio", Sound::Town, {"San Antonio", "Texas"}, {outside_united_states}},
    {"Co. Cork, Youghal", Sound::Town, {"Youghal", "County Cork"}, {}},
    {"Lancashire, Accrington", Sound::Town, {"Accrington", "Lancashire"}, {}},
    {"Stockport Cheshire England", Sound::Town, {"Stockport", "England"}, {}},
    {"Mullingar Westmeath", Sound::Town, {"Mullingar", "County Westmeath"}, {}},
    {"Frankfort, Ken.", Sound::Town, {"Frankfort", "Kentucky"}, {{"", "England", ""}}},
    {"Danville, Kent.", Sound::Town, {"Danville", "Kentucky"}, {}},
    {"Camden, So. Ca.", Sound::Town, {"Camden", "South Carolina"}, {}},
    {"Greenville, S. Carolina", Sound::Town, {"Greenville", "South Carolina"}, {}},
    {"Shelby Co., Rep. of Texas", Sound::Area, {"Shelby County", "Texas"}, {}},
    {"Salem, Mass. Bay", Sound::Town, {"Salem", "Massachusetts"}, {}},
    {"County of Goochland", Sound::Area, {"Goochland County", "Virginia"}, {}},
};

const Never in_brazil{"", "Brazil", ""};

// The United States as its records write them: the territories, colonies and counties of their time,
// a state's abbreviation read as the state that holds the town, a county named bare read as the one
// that holds it, townships and towns with their words, and notes of the state of today.
const std::vector<Row> united_states_rows{
    {"Territory of Hawaii", Sound::Area, {"Hawaii", united_states}, {}},
    {"Boise City, Ada Co., I.T.", Sound::Town, {"Boise", "Ada County", "Idaho"}, {{"", "Oklahoma", ""}}},
    {"Burlington, Des Moines Co., Wis. Terr.", Sound::Town, {"Burlington", "Des Moines County", "Iowa"}, {}},
    {"Birmingham, Allegheny Co., Pa.", Sound::Town, {"Pittsburgh", "Allegheny County", "Pennsylvania"}, {}},
    {"Boston, Suffolk", Sound::Town, {"Boston", "Suffolk County", "Massachusetts"}, {{"", "England", ""}}},
    {"Salem, Essex", Sound::Town, {"Salem", "Essex County", "Massachusetts"}, {{"", "England", ""}}},
    {"Sudbury, Suffolk", Sound::Town, {"Sudbury", "Suffolk", "England"}, {{"", united_states, ""}}},
    {"Windsor, Berkshire", Sound::First, {"Windsor", "England"}, {}},
    {"Bedminster, Somerset", Sound::Town, {"Bedminster", "England"}, {{"", united_states, ""}}},
    {"Deptford, Kent", Sound::Town, {"Deptford", "England"}, {{"", united_states, ""}}},
    {"Bethlehem, Pa.", Sound::Town, {"Bethlehem", "Pennsylvania"}, {in_brazil}},
    {"Bethlehem, PA", Sound::Town, {"Bethlehem", "Pennsylvania"}, {in_brazil}},
    {"Moravian Cemetery (God's Acre), Bethlehem, Pa.", Sound::Town, {"Bethlehem", "Pennsylvania"}, {in_brazil}},
    {"Chester, Chester Co., Pa.", Sound::First, {"Chester", "Delaware County", "Pennsylvania"}, {}},
    {"York, Me.", Sound::Town, {"York", "York County", "Maine"}, {}},
    {"Piscataway Twp., Middlesex Co., N.J.", Sound::First, {"Middlesex County", "New Jersey"}, {}},
    {"Town of Sudbury, Middlesex Co., Mass.", Sound::Town, {"Sudbury", "Middlesex County", "Massachusetts"}, {}},
    {"Sudbury Town, Middlesex Co., Mass.", Sound::Town, {"Sudbury", "Middlesex County", "Massachusetts"}, {}},
    {"Sudbury in the County of Middlesex", Sound::Town, {"Sudbury", "Middlesex County", "Massachusetts"}, {}},
    // a county of its time that holds the town no more stands beside it
    {"Town of Hempstead, Queens Co., L.I.", Sound::TownAndArea, {"Hempstead", "Queens County"}, {}},
    {"Deerfield, Hampshire Co., Mass.", Sound::TownAndArea, {"Deerfield", "Hampshire County"}, {}},
    {"Springfield, Hampshire Co., Mass.", Sound::TownAndArea, {"Springfield", "Hampshire County"}, {}},
    {"Braintree, Suffolk Co., Mass.", Sound::TownAndArea, {"Braintree", "Suffolk County"}, {}},
    {"Oley, Philadelphia Co., Pa.", Sound::TownAndArea, {"Oley", "Philadelphia County"}, {}},
    {"Deerfield, Hampshire Co.", Sound::TownAndArea, {"Deerfield", "Hampshire County"}, {}},
    {"Woodstock, Suffolk Co., Mass. (now Conn.)", Sound::First, {"Woodstock", "Connecticut"}, {}},
    {"Tiverton, Bristol Co., Mass. (now R.I.)", Sound::First, {"Tiverton", "Rhode Island"}, {}},
    {"Jamaica, L.I.", Sound::Town, {"Jamaica", "Queens County", "New York"}, {}},
    {"Southampton, L.I.", Sound::Town, {"Southampton", "Suffolk County", "New York"}, {}},
    {"Bridgehampton, Southampton, L.I.", Sound::Town, {"Bridgehampton", "New York"}, {}},
    {"Cold Spring Harbor, Huntington, L.I.", Sound::Town, {"Cold Spring Harbor", "New York"}, {}},
    {"Oyster Bay, Queens Co.", Sound::TownAndArea, {"Oyster Bay", "Queens County"}, {}},
    // no state named, and counties of several states bear the name: the town near one of them first
    {"Princeton, Middlesex Co.", Sound::First, {"Princeton", "Mercer County", "New Jersey"}, {}},
    // Connecticut's towns of the post offices in the counties that hold them, though their points lie
    // nearer the next county's towns
    {"Lebanon, New London Co., Conn.", Sound::Town, {"Lebanon", "New London County", "Connecticut"}, {}},
    {"Old Lyme, New London Co., Conn.", Sound::Town, {"Old Lyme", "New London County", "Connecticut"}, {}},
    {"Voluntown, New London County, CT", Sound::Town, {"Voluntown", "New London County", "Connecticut"}, {}},
    {"Bridgewater, Litchfield Co., Conn.", Sound::Town, {"Bridgewater", "Litchfield County", "Connecticut"}, {}},
    {"Burlington, Hartford Co., Conn.", Sound::Town, {"Burlington", "Hartford County", "Connecticut"}, {}},
    {"Simsbury, Hartford Co., Ct.", Sound::Town, {"Simsbury", "Hartford County", "Connecticut"}, {}},
    // a place the data lacks, or has only elsewhere, in a city named like its county: the city first
    {"The Hill, St. Louis",
     Sound::First,
     {"St. Louis", "City of Saint Louis", "Missouri"},
     {outside_united_states, {"The Hill", "", ""}}},
    {"The Hill, St. Louis, Missouri", Sound::First, {"St. Louis", "City of Saint Louis", "Missouri"}, {}},
    {"Little Italy, Baltimore", Sound::First, {"Baltimore", "City of Baltimore", "Maryland"}, {{"", "Ohio", ""}}},
    {"Federal Hill, Providence", Sound::First, {"Providence", "Providence County", "Rhode Island"}, {}},
    {"Clayton, St. Louis", Sound::Town, {"Clayton", "Saint Louis County", "Missouri"}, {}},
    {"Florissant, St. Louis Co., Mo.", Sound::Town, {"Florissant", "Saint Louis County", "Missouri"}, {}},
    // the Dutch emigrants' villages; the counties of Virginia of their time, now in West Virginia or
    // Kentucky, or ended in a city; the State of Franklin; Westport, which the data names after its village
    {"Vriesland, Ottawa Co., Mich.", Sound::Town, {"Vriesland", "Ottawa County", "Michigan"}, {}},
    {"Overisel, Allegan Co., Mich.", Sound::Town, {"Overisel", "Allegan County", "Michigan"}, {}},
    {"Roseland, Cook Co., Ill.", Sound::Town, {"Roseland", "Chicago", "Illinois"}, {}},
    {"Berkeley Co., Va.", Sound::Area, {"Berkeley County", "West Virginia"}, {}},
    {"Woodford Co., Va.", Sound::Area, {"Woodford County", "Kentucky"}, {}},
    {"Ohio Co., Va.", Sound::First, {"Ohio County", "West Virginia"}, {}},
    {"Washington Co., Va.", Sound::Area, {"Washington County", "Virginia"}, {{"", "Kentucky", ""}}},
    {"Dunmore Co., Va.", Sound::Area, {"Shenandoah County", "Virginia"}, {}},
    {"Nansemond Co., Va.", Sound::Town, {"Suffolk", "Virginia"}, {}},
    {"Washington Co., State of Franklin", Sound::Area, {"Washington County", "Tennessee"}, {}},
    {"Westport, Mass", Sound::Town, {"Westport", "Bristol County", "Massachusetts"}, {}},
    // the Moravians' Salem, Winston-Salem since 1913, yet Salem of the state an abbreviation names
    {"Home Moravian Church, Salem, N.C.", Sound::Town, {"Winston-Salem", "Forsyth County"}, {{"Salem", "", ""}}},
    {"Salem, Forsyth Co., N.C.", Sound::Town, {"Winston-Salem", "Forsyth County"}, {}},
    {"Salem, Oreg.", Sound::Town, {"Salem", "Oregon"}, {{"Winston-Salem", "", ""}}},
    // the Dutch emigrants' settlements the postal places lack
    {"Graafschap, Allegan Co., Mich.", Sound::Town, {"Graafschap", "Allegan County", "Michigan"}, {}},
    {"Zutphen, Ottawa Co., Mich.", Sound::Town, {"Zutphen", "Ottawa County", "Michigan"}, {}},
    {"Hollandtown, Wis.", Sound::Town, {"Hollandtown", "Brown County", "Wisconsin"}, {}},
    {"Groningen, Pine Co., Minn.", Sound::Town, {"Groningen", "Pine County", "Minnesota"}, {}},
    {"Neerlandia, Alberta", Sound::Town, {"Neerlandia", "Alberta", "Canada"}, {}},
    // Boone's fort, chartered by Virginia, in Kentucky; with Virginia, which held Kentucky's Madison County
    {"Boonesborough, Ky.", Sound::Town, {"Boonesborough", "Madison County", "Kentucky"}, {}},
    {"Boonesborough, Madison Co., Va.", Sound::Town, {"Boonesborough", "Madison County", "Kentucky"}, {}},
};

// French Canada and the islands of Saint-Pierre and Miquelon as their records write them: a parish whose
// dedication hyphens join to its town, alone, is asked of that town; the English name of Saint-Jean and
// the French word of a county before its name; the islands by their French name and the colony's.
const std::vector<Row> french_canada_rows{
    {"Notre-Dame-de-Québec", Sound::Unsure, {"Québec", "Quebec"}, {}},
    {"St-Germain-de-Rimouski", Sound::Unsure, {"Rimouski", "Quebec"}, {}},
    {"Notre-Dame-des-Neiges-de-Trois-Pistoles", Sound::Unsure, {"Trois Pistoles", "Quebec"}, {}},
    // the parish's whole name is a name of its town
    {"St-Louis-de-Kamouraska", Sound::Town, {"Kamouraska", "Quebec"}, {}},
    {"Ste-Anne-du-Détroit", Sound::Unsure, {"Detroit", "Michigan"}, {}},
    {"Saint-Antoine-de-Tilly", Sound::Town, {"Saint-Antoine-de-Tilly", "Quebec"}, {}},
    {"St. Johns, P.Q.", Sound::Town, {"Saint-Jean-sur-Richelieu", "Quebec"}, {{"St. John's", "", ""}}},
    {"St. Johns, L.C.", Sound::Town, {"Saint-Jean-sur-Richelieu", "Quebec"}, {{"St. John's", "", ""}}},
    {"St. Johns, Nfld.",
     Sound::Town,
     {"St. John's", "Newfoundland and Labrador"},
     {{"Saint-Jean-sur-Richelieu", "", ""}}},
    {"St-Joseph, Cté Beauce", Sound::Town, {"Saint-Joseph-de-Beauce", "Quebec"}, {{"", "Indiana", ""}}},
    {"St-Joseph, comté de Beauce", Sound::Town, {"Saint-Joseph-de-Beauce", "Quebec"}, {{"", "Indiana", ""}}},
    {"St. Pierre, Miquelon", Sound::Town, {"Saint-Pierre", "Saint Pierre and Miquelon"}, {}},
    {"St-Pierre, Îles Saint-Pierre et Miquelon",
     Sound::Town,
     {"Saint-Pierre", "Saint Pierre and Miquelon"},
     {{"", "Réunion", ""}}},
    {"Îles Saint-Pierre et Miquelon", Sound::Country, {"Saint Pierre and Miquelon"}, {}},
    // Canada West by its French name, written alone
    {"Canada-Ouest", Sound::Area, {"Ontario", "Canada"}, {}},
    // the city, then its quarter, as the registers' index writes it; the quarter before the city
    {"Québec, St-Jean-Baptiste",
     Sound::Town,
     {"Saint-Jean-Baptiste", "Québec", "Capitale-Nationale"},
     {{"", "Montérégie", ""}}},
    {"Montréal, Sault-au-Récollet", Sound::Town, {"Sault-au-Récollet", "Montréal", "Quebec"}, {{"", "Aude", ""}}},
    {"St-Jean-Baptiste, Québec", Sound::First, {"Saint-Jean-Baptiste", "Québec", "Capitale-Nationale"}, {}},
    // a parish of our tables on an island of our tables, no other part naming a counted place
    {"Ste-Famille, Île d'Orléans", Sound::Town, {"Sainte-Famille-de-l'Île-d'Orléans", "Quebec"}, {}},
    // New Brunswick's county as its registers spell it
    {"Memramcook, Westmoreland Co., New Brunswick",
     Sound::Town,
     {"Memramcook", "Westmorland County", "New Brunswick"},
     {{"", "New Jersey", ""}}},
    // Acadian villages of Nova Scotia the data lacks, in their counties
    {"Arichat, Richmond, N.S.",
     Sound::Town,
     {"Arichat", "Richmond County", "Nova Scotia"},
     {{"", "British Columbia", ""}}},
    {"Wedgeport, Yarmouth", Sound::Town, {"Wedgeport", "Yarmouth County", "Nova Scotia"}, {{"", "Massachusetts", ""}}},
    // New Brunswick's Acadian towns by their spellings of their time and their French names, after "N.B."
    // and "N.-B.", which name North Brabant too
    {"Caraquette, N.B.", Sound::Town, {"Caraquet", "New Brunswick"}, {{"", "North Brabant", ""}}},
    {"Memramcouk, N.B.", Sound::Town, {"Memramcook", "New Brunswick"}, {{"", "North Brabant", ""}}},
    {"St-Louis-de-Kent, N.-B.", Sound::Town, {"Saint-Louis de Kent", "Kent County", "New Brunswick"}, {}},
    {"Grand-Sault, N.-B.", Sound::Town, {"Grand Falls", "Victoria County", "New Brunswick"}, {}},
    // the Maritimes' counties by the bare names of towns and counties elsewhere, where the first part
    // lies in them
    {"Beresford, Gloucester", Sound::Town, {"Beresford", "Gloucester County", "New Brunswick"}, {{"", "Vermont", ""}}},
    {"Arichat, Richmond", Sound::Town, {"Arichat", "Richmond County", "Nova Scotia"}, {{"", "Virginia", ""}}},
    {"Grand Falls, Victoria", Sound::Town, {"Grand Falls", "Victoria County", "New Brunswick"}, {}},
    // Clare, the Acadian township of Digby County, no county of Ireland
    {"Pointe-de-l'Église, Clare", Sound::Town, {"Church Point", "Digby County", "Nova Scotia"}, {{"", "Ireland", ""}}},
    {"Clare, N.S.", Sound::Area, {"Clare Township", "Digby County", "Nova Scotia"}, {}},
    // the town of Maine the data lists twice, offered once
    {"Madawaska, Me.", Sound::Town, {"Madawaska", "Aroostook County", "Maine"}, {}},
    // Port-Royal of Acadia where the text is French, the town of today's namesakes beside it; Carolina's
    // where an English text names it
    {"St-Jean-Baptiste, Port-Royal", Sound::First, {"Annapolis Royal", "Nova Scotia"}, {}},
    {"Port Royal, Carolina", Sound::Town, {"Port Royal", "South Carolina"}, {{"Annapolis Royal", "", ""}}},
    // Nouvelle-France after a town of New France, Newfoundland after one of its own
    {"Charlesbourg, N.-F.", Sound::Town, {"Charlesbourg", "Quebec"}, {{"", "Newfoundland and Labrador", ""}}},
    {"Harbour Grace, N.-F.", Sound::Town, {"Harbour Grace", "Newfoundland and Labrador"}, {}},
    // the islands in brackets, by their French name; their short name alone
    {"Saint-Pierre (Saint-Pierre-et-Miquelon)",
     Sound::Town,
     {"Saint-Pierre", "Saint Pierre and Miquelon"},
     {{"", "Réunion", ""}}},
    {"SPM", Sound::Country, {"Saint Pierre and Miquelon"}, {}},
    // the Maritimes' villages the data lacks, in their counties, and the counties by their bare names
    {"Arichat, Richmond Co., C.B.", Sound::Town, {"Arichat", "Richmond County", "Nova Scotia"}, {}},
    {"Baddeck, Victoria Co., N.S.", Sound::Town, {"Baddeck", "Victoria County", "Nova Scotia"}, {}},
    {"Margaree, Inverness Co., Cape Breton", Sound::Town, {"Margaree Forks", "Inverness County"}, {}},
    {"Chéticamp, Cap-Breton, N.-É.", Sound::Town, {"Chéticamp", "Inverness County", "Nova Scotia"}, {}},
    {"Musquodoboit, Halifax Co.",
     Sound::Town,
     {"Middle Musquodoboit", "Nova Scotia"},
     {{"", "North Carolina", ""}, {"", "Virginia", ""}}},
    {"Dorchester, Westmorland Co., N.B.", Sound::Town, {"Dorchester", "Westmorland County"}, {{"", "Ontario", ""}}},
    {"Campobello, Charlotte Co.", Sound::Town, {"Campobello", "Charlotte County", "New Brunswick"}, {}},
    {"Tracadie, Gloucester Co., N.B.", Sound::Town, {"Tracadie-Sheila", "New Brunswick"}, {}},
    {"Tracadie, Queens Co., P.E.I.", Sound::Town, {"Tracadie", "Queens County", "Prince Edward Island"}, {}},
    {"Portland, St. John Co., N.B.", Sound::Town, {"Portland", "Saint John", "New Brunswick"}, {}},
    {"Loyalist Burial Ground, Saint John, N.B.", Sound::Town, {"Saint John", "New Brunswick"}, {}},
    {"Guysboro, N.S.", Sound::Town, {"Guysborough", "Nova Scotia"}, {}},
    {"Victoria, New Brunswick", Sound::Area, {"Victoria County", "New Brunswick"}, {{"", "British Columbia", ""}}},
    // Newfoundland's bays as their outports' districts, and the outports merged into towns of today
    {"Conception Bay, Nfld.", Sound::Area, {"Conception Bay", "Newfoundland and Labrador"}, {}},
    {"Topsail, Conception Bay, Nfld.", Sound::Town, {"Topsail", "Conception Bay South"}, {}},
    {"Harbour Main, Conception Bay", Sound::Town, {"Harbour Main", "Newfoundland and Labrador"}, {}},
    {"Trinity, Trinity Bay, Newfoundland", Sound::Town, {"Trinity", "Newfoundland and Labrador"}, {}},
    {"Channel, Nfld.", Sound::Town, {"Channel-Port aux Basques", "Newfoundland and Labrador"}, {}},
    {"Grand Falls, Nfld.", Sound::Town, {"Grand Falls-Windsor", "Newfoundland and Labrador"}, {}},
};

// Southern Italy, the Russian Empire and the German east as their records write them: comuni by their
// names of their time, the governorates in Polish, German and Russian words and letters, the cities
// by their old spellings, the colonies by their German names, the German names of towns now in
// Poland, and the lands of their time and the oblasts labelled by their names and kinds.
const std::vector<Row> eastern_record_rows{
    // quarters and cemeteries of a city named like its metropolitan city: the city first
    {"Kalsa, Palermo", Sound::TownAndArea, {"Palermo", "Città metropolitana di Palermo"}, {}},
    {"Cimitero Monumentale, Messina", Sound::TownAndArea, {"Messina", "Città metropolitana di Messina"}, {}},
    {"Terranova di Sicilia, Caltanissetta", Sound::Town, {"Gela", "Sicily", "Italy"}, {}},
    {"Castrogiovanni", Sound::Town, {"Enna", "Italy"}, {}},
    {"Alicata", Sound::Town, {"Licata", "Italy"}, {}},
    {"Sambuca Zabut, Girgenti", Sound::Town, {"Sambuca di Sicilia", "Italy"}, {}},
    {"Mola di Gaeta", Sound::Town, {"Formia", "Lazio", "Italy"}, {}},
    {"Saponara di Grumento", Sound::Town, {"Grumento Nova", "Basilicata", "Italy"}, {}},
    {"San Germano, Terra di Lavoro", Sound::Town, {"Cassino", "Italy"}, {}},
    {"Bagaria", Sound::Town, {"Bagheria", "Sicily", "Italy"}, {}},
    {"Noja, Bari", Sound::Town, {"Noicattaro", "Apulia", "Italy"}, {}},
    {"Noja", Sound::First, {"Noicattaro", "Apulia", "Italy"}, {}},
    {"Piazza", Sound::First, {"Piazza Armerina", "Sicily", "Italy"}, {}},
    {"Gioia del Colle, Bar", Sound::ReadAs, {"Gioia del Colle", "Apulia", "Italy"}, {{"", "Montenegro", ""}}},
    {"Montemaggiore, Palermo", Sound::Town, {"Montemaggiore Belsito", "Italy"}, {}},
    {"Bagnoli, Principato Ulteriore", Sound::Town, {"Bagnoli Irpino", "Provincia di Avellino"}, {}},
    {"Humań, gub. kijowska", Sound::Town, {"Uman", "Ukraine"}, {}},
    {"Zgierz, Gouv. Petrikau", Sound::Town, {"Zgierz", "Poland"}, {}},
    {"Бердичев, Киевская губерния", Sound::Town, {"Berdychiv", "Ukraine"}, {}},
    {"Тифлис", Sound::Town, {"Tbilisi", "Georgia"}, {}},
    {"Эривань", Sound::Town, {"Yerevan", "Armenia"}, {}},
    {"Kieff, Russia", Sound::Town, {"Kyiv", "Ukraine"}, {}},
    {"Tchernigov, Russie", Sound::Town, {"Chernihiv", "Chernihiv Oblast"}, {}},
    {"Czernigow", Sound::Town, {"Chernihiv", "Ukraine"}, {}},
    {"Karkov, Russia", Sound::Town, {"Kharkiv", "Kharkiv Oblast"}, {}},
    {"Ekaterinoslaw", Sound::Town, {"Dnipro", "Dnipropetrovsk Oblast"}, {}},
    {"Chortitza, Jekaterinoslaw", Sound::Town, {"Zaporizhzhia", "Ukraine"}, {}},
    {"Balzer, Saratow", Sound::Town, {"Krasnoarmeysk", "Saratov Oblast"}, {}},
    {"Katharinenstadt, Samara, Russland", Sound::Town, {"Marks", "Saratov Oblast"}, {}},
    {"Unterwalden, Samara", Sound::Town, {"Podlesnoye", "Saratov Oblast"}, {}},
    // the town's kind written short alone names no place, though the data writes a letter beside a slash
    {"m.", Sound::Nothing, {}, {}},
    {"Beauregard, Samara, Russia", Sound::Town, {"Privolzhskoye", "Saratov Oblast"}, {{"", "France", ""}}},
    {"Selz, Kutschurgan", Sound::Town, {"Lymanske", "Odesa Oblast"}, {}},
    // the colonies by their German names on the villages of today, the land after them or not
    {"Grossliebental, Odessa", Sound::Town, {"Velykodolynske", "Odesa Oblast"}, {}},
    {"Großliebental", Sound::Town, {"Velykodolynske", "Odesa Oblast"}, {}},
    {"Lustdorf, Odessa", Sound::Town, {"Odesa", "Odesa Oblast"}, {{"", "Texas", ""}}},
    {"Hussenbach, Saratov", Sound::Town, {"Linëvo", "Volgograd Oblast"}, {}},
    {"Beresina, Bessarabia", Sound::Town, {"Berezyne", "Odesa Oblast"}, {}},
    {"Gnadental, Akkerman, Bessarabia", Sound::Town, {"Dolynivka", "Bolhrad Raion"}, {}},
    // two colonies of the name: the governorate settles it, alone both are asked
    {"Hoffnungstal, Bessarabia", Sound::Town, {"Nadrichne", "Bolhrad Raion"}, {}},
    {"Hoffnungsthal, Kherson Gub.", Sound::Town, {"Tsebrykove", "Rozdilna Raion"}, {}},
    {"Hoffnungstal", Sound::TownAmong, {"Nadrichne", "Odesa Oblast"}, {}},
    // the colony the city took in, before the city's German name of its time
    {"Schoenwiese, Alexandrowsk", Sound::First, {"Zaporizhzhia", "Ukraine"}, {}},
    {"Lubavitch, Russia", Sound::Town, {"Lyubavichi", "Smolensk Oblast"}, {{"", "Ohio", ""}}},
    {"Lubavitch, Mogilev, Russia", Sound::Town, {"Lyubavichi", "Smolensk Oblast"}, {}},
    {"Lubavitch, Mogilev Gubernia", Sound::Town, {"Lyubavichi", "Smolensk Oblast"}, {}},
    {"Lubavitch", Sound::Town, {"Lyubavichi", "Russian Federation"}, {}},
    {"Rosenthal, Chortitza", Sound::ItsArea, {"Chortitza Colony", "Ukraine"}, {{"Rosenthal", "Germany", ""}}},
    {"Neuendorf, Chortitza", Sound::Town, {"Shyroke", "Zaporizhzhya Raion"}, {{"Neuendorf", "Germany", ""}}},
    {"Neuendorf", Sound::First, {"Neuendorf", "Germany"}, {{"Shyroke", "", ""}}},
    {"Neudorf, Glückstal", Sound::ItsArea, {"Glückstal Colonies", "Moldova"}, {{"Neudorf", "", ""}}},
    {"Neudorf, Glueckstal, Cherson", Sound::ItsArea, {"Glückstal Colonies", "Moldova"}, {{"Neudorf", "", ""}}},
    {"Kassel, Glückstal, Kherson Gub.", Sound::Town, {"Velykokomarivka", "Odesa Oblast"}, {{"Kassel", "Germany", ""}}},
    {"Neudorf", Sound::First, {"Neudorf"}, {{"Glückstal Colonies", "", ""}}},
    {"Norka, Saratov", Sound::ItsArea, {"Saratov Oblast", "Russian Federation"}, {}},
    {"Frank, Saratov", Sound::ItsArea, {"Saratov Oblast", "Russian Federation"}, {}},
    // a colony's bare name that towns abroad bear stays theirs, never the colony's land
    {"Frank", Sound::NotPlaced, {"Industry", "Pennsylvania"}, {{"", "Russian Federation", ""}}},
    {"Dnipropetrovsk, Ukraine", Sound::Town, {"Dnipro", "Dnipropetrovsk Oblast"}, {}},
    {"Dnipropetrovsk Oblast", Sound::Area, {"Dnipropetrovsk Oblast", "Ukraine"}, {}},
    // towns by their names of the governorates' time: the governorate tells the town from its namesake, and the
    // bare name stays the namesake's
    {"Kamenetz, Grodno Gub.", Sound::Town, {"Kamyanyets", "Brest Region"}, {}},
    {"Kosovo, Grodno Gub.", Sound::Town, {"Kosava", "Belarus"}, {{"", "Kosovo", ""}}},
    {"Kosovo", Sound::Country, {"Kosovo"}, {{"Kosava", "", ""}}},
    {"Shaki, Suwalki Gub.", Sound::Town, {"Šakiai", "Lithuania"}, {{"", "Azerbaijan", ""}}},
    {"Alexandria, Kherson Gub.", Sound::Town, {"Oleksandriya", "Kirovohrad Oblast"}, {{"", "Egypt", ""}}},
    {"Alexandria", Sound::First, {"Alexandria", "Egypt"}, {{"Oleksandriya", "", ""}}},
    {"Kuba, Baku Gub.", Sound::Town, {"Quba", "Azerbaijan"}, {{"", "Cuba", ""}}},
    {"Kuba", Sound::Country, {"Cuba"}, {{"Quba", "", ""}}},
    {"Stavropol, Samara Gub.", Sound::Town, {"Tolyatti", "Samara Oblast"}, {{"", "Stavropol Kray", ""}}},
    {"Stavropol", Sound::First, {"Stavropol'", "Stavropol Kray"}, {}},
    {"Nakhichevan-on-Don", Sound::Town, {"Rostov-na-Donu", "Russian Federation"}, {}},
    {"Elisabethpol", Sound::Town, {"Ganja", "Azerbaijan"}, {}},
    {"Novograd-Volynsk, Volhynia gub.", Sound::Town, {"Novohrad-Volynskyi", "Zhytomyr Oblast"}, {}},
    {"Novograd-Vol., Volhynia", Sound::Town, {"Novohrad-Volynskyi", "Zhytomyr Oblast"}, {}},
    {"Nowo-Radomsk, Piotrkow gub.", Sound::Town, {"Radomsko", "Łódź Voivodeship"}, {}},
    // the governorates of Yaroslavl and Tomsk, Tara of Tobolsk and Maikop of the Kuban, in regions of their own
    // today
    {"Rostov, Yaroslavl Gub.", Sound::Town, {"Rostov", "Yaroslavl Oblast"}, {{"Rostov-na-Donu", "", ""}}},
    {"Tomsk Gub.", Sound::Area, {"Tomsk Oblast", "Russian Federation"}, {}},
    {"Tara, Tobolsk Gub.", Sound::Town, {"Tara", "Omsk Oblast"}, {}},
    {"Maikop, Kuban Oblast", Sound::Town, {"Maykop", "Adygeya Republic"}, {}},
    {"Dagestan Oblast, Russia", Sound::Area, {"Dagestan", "Russian Federation"}, {{"Russia", "Ohio", ""}}},
    {"Rozwadow, Galicia", Sound::First, {"Stalowa Wola", "Poland"}, {}},
    {"Ostrow, Russia", Sound::First, {"Ostrów Mazowiecka", "Poland"}, {{"", "Russian Federation", ""}}},
    {"Ziegenhain, Kurhessen", Sound::Town, {"Schwalmstadt", "Hesse"}, {{"Ziegenhain", "Rheinland-Pfalz", ""}}},
    {"Schwenningen, OA Rottweil", Sound::Town, {"Villingen-Schwenningen", "Baden-Württemberg"}, {}},
    {"Insterberg, Prussia", Sound::ReadAs, {"Chernyakhovsk", "Kaliningrad Oblast"}, {}},
    {"Marienburgh, W. Prussia", Sound::ReadAs, {"Malbork", "Poland"}, {}},
    {"Pommern, Preussen", Sound::Alone, {"Pomerania (Prussian province)"}, {{"Pommern", "Rheinland-Pfalz", ""}}},
    {"Mecklenburg, Germany", Sound::Area, {"Mecklenburg", "Germany"}, {{"Mecklenburg", "Mecklenburg-Vorpommern", ""}}},
    {"Lippa, Temes vm.", Sound::Town, {"Lipova", "Arad County", "Romania"}, {}},
    {"Medgyes, Kis-Küküllő vm.", Sound::Town, {"Mediaș", "Sibiu County", "Romania"}, {}},
    {"Pölitz, Kr. Randow", Sound::Town, {"Police", "Poland"}, {{"Pölitz", "Schleswig-Holstein", ""}}},
    {"Barditchev, Russia", Sound::Town, {"Berdychiv", "Ukraine"}, {}},
    {"Tultchin, Russia", Sound::Town, {"Tulchyn", "Ukraine"}, {}},
    {"Ponevez, Russia", Sound::Town, {"Panevėžys", "Lithuania"}, {}},
    {"Odessa, Khers. gub.", Sound::Town, {"Odesa", "Ukraine"}, {{"", "Texas", ""}}},
    {"Frankf. a. O.", Sound::Town, {"Frankfurt (Oder)", "Brandenburg"}, {}},
    {"Königsberg i. d. Neumark", Sound::Town, {"Chojna", "Poland"}, {}},
    {"Frankenstein, Schlesien", Sound::Town, {"Ząbkowice Śląskie", "Poland"}, {{"Frankenstein", "Saxony", ""}}},
    {"Waldenburg, Schlesien", Sound::Town, {"Wałbrzych", "Poland"}, {{"Waldenburg", "Saxony", ""}}},
    {"Reichenbach, Eulengebirge", Sound::Town, {"Dzierżoniów", "Poland"}, {}},
    {"Volyn", Sound::Area, {"Volyn Oblast", "Ukraine"}, {}},
    {"Gəncə", Sound::Town, {"Ganja", "Gəncə", "Azerbaijan"}, {}},
    {"Lübben, Spreewald", Sound::Town, {"Lübben (Spreewald)", "Brandenburg"}, {}},
    {"Mewe, Kr. Marienwerder", Sound::Town, {"Gniew", "Poland"}, {}},
    {"Culmsee, Kr. Thorn", Sound::Town, {"Chełmża", "Poland"}, {}},
    {"Küstrin, Neumark", Sound::Town, {"Kostrzyn nad Odrą", "Poland"}, {}},
    {"Kolmar i. Posen", Sound::Town, {"Chodzież", "Poland"}, {}},
    {"Schwerin a. d. Warthe", Sound::Town, {"Skwierzyna", "Poland"}, {}},
    {"Danzig-Langfuhr", Sound::Town, {"Gdańsk", "Poland"}, {}},
    {"Groß Glogau", Sound::Town, {"Głogów", "Poland"}, {}},
    {"Freie Stadt Danzig", Sound::Alone, {"Free City of Danzig"}, {}},
    {"Ostpreußen", Sound::Alone, {"East Prussia"}, {}},
    {"Provinz Pommern", Sound::Alone, {"Pomerania (Prussian province)"}, {}},
    {"Stettin, Pommern", Sound::Town, {"Szczecin", "Poland"}, {}},
    {"Diano, Salerno", Sound::Town, {"Teggiano", "Italy"}, {}},
    {"Reggio Cal.", Sound::Town, {"Reggio Calabria", "Calabria", "Italy"}, {}},
    {"Prov. di Avellino", Sound::Area, {"Provincia di Avellino", "Campania"}, {}},
    {"Avellino Province", Sound::Area, {"Provincia di Avellino", "Campania"}, {}},
    {"г. Житомир, Волынская губ.", Sound::Town, {"Zhytomyr", "Ukraine"}, {}},
    {"г. Баку", Sound::Town, {"Baku", "Azerbaijan"}, {}},
    {"Vitebsk Province, Russia", Sound::Area, {"Vitebsk Region", "Belarus"}, {}},
    {"Sevastopol, Krim", Sound::Town, {"Sevastopol", "Ukraine"}, {}},
    {"Sorau, Niederlausitz", Sound::Town, {"Żary", "Poland"}, {}},
    {"Dantzig, Prusse", Sound::Town, {"Gdańsk", "Poland"}, {}},
    {"Dt. Krone", Sound::Town, {"Wałcz", "Poland"}, {}},
    {"Gr. Glogau", Sound::Town, {"Głogów", "Poland"}, {}},
    {"Lissa i. P.", Sound::Town, {"Leszno", "Poland"}, {}},
    {"Standesamt Lyck", Sound::Town, {"Ełk", "Poland"}, {}},
    {"Grafschaft Glatz", Sound::Area, {"County of Glatz", "Poland"}, {}},
    {"Wollin, Kreis Usedom-Wollin", Sound::Town, {"Wolin", "Poland"}, {}},
    {"Provinz Brandenburg", Sound::Area, {"Brandenburg", "Germany"}, {}},
    {"Arpino, Terra di Lavoro", Sound::Town, {"Arpino", "Provincia di Frosinone"}, {{"Arpino", "Napoli", ""}}},
    {"Monteleone, Italy", Sound::First, {"Vibo Valentia", "Italy"}, {{"Monteleone", "Lombardy", ""}}},
    {"Odessa", Sound::First, {"Odesa", "Ukraine"}, {}},
    {"Königsberg/Neumark", Sound::Town, {"Chojna", "Poland"}, {}},
    {"Landsberg/Warthe", Sound::Town, {"Gorzów Wielkopolski", "Poland"}, {}},
    {"Landsburg/Warthe, Brandenburg", Sound::ReadAs, {"Gorzów Wielkopolski", "Poland"}, {}},
    {"Nowa Marchia", Sound::Alone, {"Neumark"}, {}},
    {"Bessarabia", Sound::Alone, {"Bessarabia"}, {}},
};

// Spain and Portugal with the Azores, Madeira and the Canaries as parish books, civil registers and
// passenger lists write them: the provinces by their names in each language after a town, the islands
// by the English names of the whalers' and emigrants' records, the Castilian names and old spellings of
// towns, and the parishes the data lacks.
const Never in_switzerland{"", "Switzerland", ""};
const Never in_united_states{"", united_states, ""};
const std::vector<Row> iberian_rows{
    {"Laxe, A Coruña", Sound::Town, {"Laxe", "Galicia", "Spain"}, {}},
    {"Santa Baia de Boiro, A Coruña", Sound::Town, {"Boiro", "Galicia", "Spain"}, {}},
    {"Palmeira, A Coruña", Sound::Town, {"Palmeira", "Galicia", "Spain"}, {}},
    {"Santa María de Melide", Sound::Town, {"Melide", "Galicia", "Spain"}, {in_switzerland}},
    {"Lérida", Sound::First, {"Lleida", "Catalonia", "Spain"}, {}},
    {"Graciosa", Sound::Area, {"Ilha Graciosa", "Azores", "Portugal"}, {}},
    {"Fayal", Sound::Area, {"Ilha do Faial", "Azores", "Portugal"}, {}},
    {"Corvo", Sound::Town, {"Vila do Corvo", "Azores", "Portugal"}, {}},
    {"Pico, Azores", Sound::Area, {"Ilha do Pico", "Azores", "Portugal"}, {in_united_states}},
    {"Flores, Azores", Sound::Area, {"Ilha das Flores", "Azores", "Portugal"}, {}},
    {"Santa Maria, Azores", Sound::Area, {"Ilha de Santa Maria", "Azores", "Portugal"}, {}},
    {"S. Roque, Pico", Sound::Town, {"São Roque do Pico", "Azores", "Portugal"}, {in_united_states}},
    {"S. Paulo, Brazil", Sound::Town, {"São Paulo", "Brazil"}, {}},
    {"Flamengos, Faial", Sound::Town, {"Flamengos", "Azores", "Portugal"}, {{"Faial", "Madeira", ""}}},
    {"Horta, Fyal", Sound::Town, {"Horta", "Azores", "Portugal"}, {{"Horta", "Spain", ""}}},
    {"Velas, St. George", Sound::Town, {"Velas", "Azores", "Portugal"}, {in_united_states}},
    {"Ponta Delgada, St. Michaels", Sound::Town, {"Ponta Delgada", "Azores", "Portugal"}, {in_united_states}},
    {"Flamengos, Horta", Sound::Town, {"Flamengos", "Azores", "Portugal"}, {{"Horta", "Spain", ""}}},
    {"Tenerife, Islas Canarias", Sound::Area, {"Tenerife", "Canary Islands", "Spain"}, {}},
    {"Noya", Sound::Town, {"Noia", "Galicia", "Spain"}, {}},
    {"Puentedeume", Sound::Town, {"Pontedeume", "Galicia", "Spain"}, {}},
    {"Puente Caldelas", Sound::Town, {"Ponte Caldelas", "Galicia", "Spain"}, {}},
    {"Guecho", Sound::Town, {"Getxo", "Basque Country", "Spain"}, {}},
    {"Vich", Sound::Town, {"Vic", "Catalonia", "Spain"}, {}},
    {"Villanueva y Geltrú", Sound::Town, {"Vilanova i la Geltrú", "Catalonia", "Spain"}, {}},
    {"El Ferrol del Caudillo", Sound::Town, {"Ferrol", "Galicia", "Spain"}, {}},
    {"Praia da Victoria", Sound::Town, {"Praia da Vitória", "Azores", "Portugal"}, {}},
    {"St. Ubes", Sound::Town, {"Setúbal", "Portugal"}, {}},
    {"Thomar", Sound::Town, {"Tomar", "Portugal"}, {}},
    {"Freguesia de Outeiro Seco, Chaves", Sound::Town, {"Outeiro Seco", "Portugal"}, {in_united_states}},
    {"Gaula, Santa Cruz", Sound::Town, {"Gaula", "Madeira", "Portugal"}, {{"", "Bolivia", ""}}},
    {"Xuño, A Coruña", Sound::Town, {"Xuño", "Galicia", "Spain"}, {}},
    {"Goiáns, A Coruña", Sound::ItsArea, {"Provincia de A Coruña", "Galicia", "Spain"}, {}},
    {"Bastavales, Brión", Sound::Town, {"Bastavales", "Galicia", "Spain"}, {{"", "Venezuela", ""}}},
    {"San Xulián de Bastavales, Brión", Sound::Town, {"Bastavales", "Galicia", "Spain"}, {{"", "Venezuela", ""}}},
    {"Santa Maria, Lagos", Sound::Town, {"Santa Maria", "Lagos Municipality", "Portugal"}, {{"", "Nigeria", ""}}},
    {"Garachico, Tenerife", Sound::First, {"Garachico", "near Icod de los Vinos", "Spain"}, {}},
    {"Santa Maria, Tavira", Sound::Town, {"Santa Maria", "Tavira Municipality", "Portugal"}, {}},
    {"Azores Islands", Sound::Area, {"Azores", "Portugal"}, {{"Islands", "", ""}}},
    {"Flores, Azores Islands", Sound::Area, {"Ilha das Flores", "Azores", "Portugal"}, {}},
    {"Flores", Sound::AreaAmong, {"Ilha das Flores", "Azores", "Portugal"}, {}},
    {"Santa Maria", Sound::AreaAmong, {"Ilha de Santa Maria", "Azores", "Portugal"}, {}},
    {"Pico", Sound::AreaAmong, {"Ilha do Pico", "Azores", "Portugal"}, {}},
    {"Faial", Sound::AreaAmong, {"Ilha do Faial", "Azores", "Portugal"}, {}},
    {"St. Michaels", Sound::AreaAmong, {"São Miguel", "Azores", "Portugal"}, {}},
    {"St. George", Sound::AreaAmong, {"Ilha de São Jorge", "Azores", "Portugal"}, {}},
    {"St. Michaels, Azores", Sound::Area, {"São Miguel", "Azores", "Portugal"}, {in_united_states}},
    {"St. George, Azores", Sound::Area, {"Ilha de São Jorge", "Azores", "Portugal"}, {in_united_states}},
    // an island by another of its names gives way to the county of its land that bears it
    {"Cape Breton", Sound::Area, {"Cape Breton County", "Nova Scotia", "Canada"}, {{"Cape Breton Island", "", ""}}},
    {"São Jorge",
     Sound::First,
     {"Ilha de São Jorge", "Azores", "Portugal"},
     {{"", "Saint Vincent and the Grenadines", ""}}},
    {"La Gomera", Sound::First, {"Isla de La Gomera", "Canary Islands", "Spain"}, {}},
    {"El Hierro", Sound::Area, {"Isla de El Hierro", "Canary Islands", "Spain"}, {}},
    {"Valverde, El Hierro", Sound::Town, {"Valverde", "Canary Islands", "Spain"}, {}},
    {"Brión", Sound::TownAndArea, {"Brión", "Municipio Brión"}, {}},
    {"Gafanha da Nazaré, Ílhavo", Sound::Town, {"Gafanha da Nazaré", "Ílhavo Municipality", "Portugal"}, {}},
    {"Villalba, Lugo", Sound::Town, {"Vilalba", "Galicia", "Spain"}, {}},
    {"Rivadeo", Sound::Town, {"Ribadeo", "Galicia", "Spain"}, {}},
    {"Caldas de Reyes", Sound::Town, {"Caldas de Reis", "Galicia", "Spain"}, {}},
    {"Guernica", Sound::First, {"Gernika-Lumo", "Basque Country", "Spain"}, {}},
    {"Vergara", Sound::First, {"Bergara", "Basque Country", "Spain"}, {}},
    {"Finisterre", Sound::First, {"Fisterra", "Galicia", "Spain"}, {}},
    {"Cintra", Sound::First, {"Sintra", "Portugal"}, {}},
};

// The Ottoman lands in Europe before 1913 and their towns by the names of that time, the lands of their
// time of the Jewish records, and the short names of those records.
const std::vector<Row> ottoman_rows{
    {"Salonika, Macedonia", Sound::Town, {"Thessaloníki", "Greece"}, {{"", "The Republic of North Macedonia", ""}}},
    {"Thessaloniki, Macedonia", Sound::Town, {"Thessaloníki", "Greece"}, {{"", "The Republic of North Macedonia", ""}}},
    {"Kostur, Macedonia", Sound::Town, {"Kastoria", "Greece"}, {}},
    {"Lerin, Macedonia", Sound::Town, {"Flórina", "Greece"}, {{"Lerín", "", ""}}},
    {"Voden, Macedonia", Sound::Town, {"Édessa", "Greece"}, {}},
    {"Seres, Macedonia", Sound::Town, {"Sérres", "Greece"}, {}},
    {"Karaferia, Macedonia", Sound::Town, {"Véroia", "Greece"}, {}},
    {"Gorna Djumaya, Macedonia", Sound::Town, {"Blagoevgrad", "Bulgaria"}, {}},
    {"Argyrokastro, Epirus", Sound::Town, {"Gjirokastër", "Albania"}, {}},
    {"Perlepe, Monastir", Sound::Town, {"Prilep", "The Republic of North Macedonia"}, {{"", "Tunisia", ""}}},
    {"Monastir, Turkey", Sound::Town, {"Bitola", "The Republic of North Macedonia"}, {{"", "Türkiye", ""}}},
    {"Mostar, Herzegovina, Turkey", Sound::Town, {"Mostar", "Bosnia and Herzegovina"}, {{"", "Türkiye", ""}}},
    {"Prisren, Kossovo vilayet", Sound::Town, {"Prizren", "Kosovo"}, {}},
    {"Ipek, Kosovo vilayet", Sound::Town, {"Peć", "Kosovo"}, {}},
    {"Gumuldjina, Thrace", Sound::Town, {"Komotiní", "Greece"}, {}},
    {"Bosna-Saray", Sound::Town, {"Sarajevo"}, {}},
    {"Mihailovgrad, Bulgaria", Sound::Town, {"Montana", "Bulgaria"}, {}},
    {"Eretz Israel", Sound::Alone, {"Eretz Israel"}, {{"State of Palestine", "", ""}}},
    {"Austria-Hungary", Sound::Alone, {"Austria-Hungary"}, {}},
    {"Budapest, Austria-Hungary", Sound::Town, {"Budapest", "Hungary"}, {}},
    {"Galizien, Österreich", Sound::Area, {"Galicia", "Austria"}, {{"Galicia", "Ukraine", ""}}},
    {"Galicia", Sound::AreaAmong, {"Galicia", "Austria"}, {}},
    {"Siget", Sound::First, {"Sighetu Marmației", "Romania"}, {}},
    {"Cholm", Sound::First, {"Chełm", "Poland"}, {}},
    {"Cholm, Russia", Sound::Town, {"Chełm", "Poland"}, {}},
    {"Thrace", Sound::Alone, {"Thrace"}, {{"", "Türkiye", ""}}},
    {"Turkey in Europe", Sound::Alone, {"Turkey in Europe"}, {{"", "Türkiye", ""}}},
};

// The Habsburg Adriatic and the Military Frontier in the words of Austrian and Italian records, the
// Yiddish names of Jewish records, and Israel's towns and kibbutzim as settlers' papers write them.
const std::vector<Row> adriatic_and_jewish_rows{
    // the Littoral and Dalmatia in Italian, Görz and Gorizia holding the upper Soča, Lower Styria in Slovenia
    {"Trieste, Litorale", Sound::Town, {"Trieste", "Italy"}, {{"", "Cameroon", ""}}},
    {"Sesana, Litorale", Sound::Town, {"Sežana", "Slovenia"}, {{"", "Cameroon", ""}}},
    {"Tolmino, Gorizia", Sound::Town, {"Tolmin", "Slovenia"}, {}},
    {"Caporetto, Gorizia, Italia", Sound::Town, {"Kobarid", "Slovenia"}, {}},
    {"Tolmein, Görz", Sound::Town, {"Tolmin", "Slovenia"}, {}},
    {"Görz, Küstenland", Sound::Town, {"Gorizia", "Italy"}, {}},
    {"Sign, Dalmazia", Sound::Town, {"Sinj", "Croatia"}, {}},
    {"Metcovich, Dalmazia", Sound::Town, {"Metković", "Croatia"}, {{"", "Serbia", ""}}},
    {"Rann, Untersteiermark", Sound::Town, {"Brežice", "Slovenia"}, {{"", "Nigeria", ""}}},
    {"Risano, Bocche di Cattaro", Sound::Town, {"Risan", "Montenegro"}, {{"Risano", "", ""}}},
    // the islands, alone, before their country and after their towns; a town named like its island stays the town
    {"Brazza, Dalmazia", Sound::Area, {"Brač", "Croatia"}, {}},
    {"Meleda, Dalmazia", Sound::Area, {"Mljet", "Croatia"}, {}},
    {"Brač, Croatia", Sound::Area, {"Brač", "Croatia"}, {}},
    {"Bol, Brač", Sound::Town, {"Bol", "Croatia"}, {{"", "Chad", ""}}},
    {"Sali, Dugi Otok", Sound::Town, {"Sali", "Croatia"}, {{"", "Morocco", ""}}},
    {"Jelsa, Hvar", Sound::Town, {"Jelsa", "Croatia"}, {}},
    {"Hvar", Sound::Town, {"Hvar", "Croatia"}, {}},
    {"Ossero", Sound::Town, {"Osor", "Croatia"}, {}},
    {"Ossero, Cherso", Sound::Town, {"Osor", "Croatia"}, {{"", "Greece", ""}}},
    {"Osor, Cres", Sound::Town, {"Osor", "Croatia"}, {}},
    {"Kostajnica", Sound::Town, {"Kostajnica", "Bosnia and Herzegovina"}, {}},
    // the Military Frontier's regiments, and the Banat's towns by their Romanian and German names
    {"Glina, I. Banal-Regiment", Sound::Town, {"Glina", "Croatia"}, {{"", "Romania", ""}}},
    {"Kostajnica, Banal Grenze", Sound::Town, {"Hrvatska Kostajnica", "Croatia"}, {{"Kostajnica", "", ""}}},
    {"Weißkirchen, Illyrisch-Banater Regiment", Sound::Town, {"Bela Crkva", "Serbia"}, {{"Alba Iulia", "", ""}}},
    {"Pancova, Banat", Sound::Town, {"Pančevo", "Serbia"}, {}},
    {"Werschez, Banat", Sound::Town, {"Vršac", "Serbia"}, {}},
    {"Schowe, Bács-Bodrog, Serbia", Sound::Town, {"Ravno Selo", "Serbia"}, {}},
    // Yiddish names, alone, before the land of their time, and with today's name in brackets
    {"Lemberik", Sound::Town, {"Lviv", "Ukraine"}, {}},
    {"Brisk d'Lita", Sound::Town, {"Brest", "Belarus"}, {}},
    {"Munkatsh", Sound::Town, {"Mukachevo", "Ukraine"}, {}},
    {"Tshernovits", Sound::Town, {"Chernivtsi", "Ukraine"}, {}},
    {"Kolomeya", Sound::Town, {"Kolomyia", "Ukraine"}, {{"", "Colombia", ""}}},
    {"Soroke", Sound::Town, {"Soroca", "Moldova"}, {}},
    {"Kerestir", Sound::Town, {"Bodrogkeresztúr", "Hungary"}, {}},
    {"Pshiskhe", Sound::Town, {"Przysucha", "Poland"}, {}},
    {"Tsoyzmir (Sandomierz)", Sound::Town, {"Sandomierz", "Poland"}, {}},
    {"Brod, Galitsye", Sound::Town, {"Brody", "Ukraine"}, {{"", "India", ""}}},
    {"Ostre, Volin", Sound::Town, {"Ostroh", "Ukraine"}, {{"Wolin", "", ""}}},
    {"Belz, Galitsye", Sound::Town, {"Belz", "Ukraine"}, {{"", "France", ""}}},
    {"Barlad, Tutova", Sound::Town, {"Bârlad", "Romania"}, {}},
    // Israel's towns by the spellings of their time, shown by their English names; a kibbutz the data lacks
    {"Zichron Yaakov", Sound::Town, {"Zikhron Ya'akov", "Israel"}, {}},
    {"Petach Tikwa", Sound::Town, {"Petah Tikva", "Israel"}, {}},
    {"Tzfas", Sound::Town, {"Safed", "Israel"}, {}},
    {"Ein Harod", Sound::Town, {"Ein Harod", "Israel"}, {}},
    // the governorate's adjective in the genitive of the metrical books, in Latin and Cyrillic letters
    {"Uman, Kievskoi gubernii", Sound::Town, {"Uman", "Ukraine"}, {{"", "Mexico", ""}}},
    {"Bar, Podolskoi gubernii", Sound::Town, {"Bar", "Vinnytsia Oblast"}, {}},
    {"Uman, Киевской губернии", Sound::Town, {"Uman", "Ukraine"}, {}},
    // the uyezd between a town and its governorate, by its town or its Russian adjective; the governorate
    // first; the town's kind written short before it
    {"Tetiev, Lipovets uezd, Kiev Gub.", Sound::Town, {"Tetiiv", "Kyiv Oblast"}, {}},
    {"Shargorod, Mogilev uezd, Podolia Gub.", Sound::Town, {"Sharhorod", "Vinnytsia Oblast"}, {}},
    {"Khmelnik, Litin uezd, Podolsk Gub.", Sound::Town, {"Khmilnyk", "Vinnytsia Oblast"}, {}},
    {"m. Medzhibozh, Letichevskii uezd, Podolskaya guberniya", Sound::Town, {"Medzhybizh", "Ukraine"}, {}},
    {"Kievskaya gub., Vasilkovskii uezd, m. Fastov", Sound::Town, {"Fastiv", "Kyiv Oblast"}, {}},
    {"g. Uman, Kievskoi gubernii", Sound::Town, {"Uman", "Ukraine"}, {}},
    {"Mogilev, Podolia", Sound::Town, {"Mohyliv-Podilskyi", "Ukraine"}, {{"", "Belarus", ""}}},
    {"Bershad, Olgopol Uezd, Podolia Gubernia", Sound::Town, {"Bershad", "Vinnytsia Oblast"}, {}},
    {"Beltsy", Sound::Town, {"Bălți", "Moldova"}, {}},
    // towns by their German and Italian names in the crown lands of their time, which held them across
    // today's borders; a name a larger town elsewhere bears stays beside it alone
    {"Marburg, Steiermark, Österreich", Sound::Town, {"Maribor", "Slovenia"}, {{"", "Austria", ""}}},
    {"Marburg, Untersteiermark", Sound::Town, {"Maribor", "Slovenia"}, {{"", "Germany", ""}}},
    {"Arbe, Dalmatien", Sound::Town, {"Rab", "Croatia"}, {}},
    {"Cherso, Istria", Sound::Town, {"Cres", "Croatia"}, {{"", "Greece", ""}}},
    {"Lesina, Dalmazia", Sound::Town, {"Hvar", "Croatia"}, {{"", "Italy", ""}}},
    {"Brod an der Save, Slawonien", Sound::Town, {"Slavonski Brod", "Croatia"}, {}},
    {"Brod na Savi, Hrvatska", Sound::Town, {"Slavonski Brod", "Croatia"}, {}},
    {"Bjelina, Bosnien", Sound::Town, {"Bijeljina", "Bosnia and Herzegovina"}, {}},
    {"Gorlitz, Galizien", Sound::Town, {"Gorlice", "Poland"}, {{"", "Germany", ""}}},
    {"Gorlitz", Sound::First, {"Görlitz", "Germany"}, {}},
    {"Neumarkt, Galizien", Sound::Town, {"Nowy Targ", "Poland"}, {}},
    {"Zmigrod, Galicia", Sound::Town, {"Nowy Żmigród", "Poland"}, {}},
    {"Podgórze, Galicja", Sound::Town, {"Kraków", "Poland"}, {}},
    {"Kamionka Strumilowa, Galicia", Sound::Town, {"Kamyanka-Buzka", "Ukraine"}, {}},
    // the Ottoman lands of their time and the names of their towns
    {"Eastern Rumelia", Sound::Area, {"Eastern Rumelia", "Bulgaria"}, {{"Turkey in Europe", "", ""}}},
    {"Philippopolis, Eastern Rumelia", Sound::Town, {"Plovdiv", "Bulgaria"}, {}},
    {"Kustendje, Dobrudja", Sound::Town, {"Constanța", "Romania"}, {}},
    {"Dobrudja", Sound::Alone, {"Dobruja"}, {}},
    {"Tirnova, Bulgaria", Sound::Town, {"Veliko Tarnovo", "Bulgaria"}, {}},
    // the Pale and the shtetls of the records, by their Yiddish and Russian names, in their uyezd and governorate
    {"Pale of Settlement", Sound::Alone, {"Pale of Settlement"}, {}},
    {"Kovno, Pale of Settlement", Sound::Town, {"Kaunas", "Lithuania"}, {}},
    {"Sadagora, Bukovina", Sound::Town, {"Sadhora", "Chernivtsi", "Ukraine"}, {}},
    {"Sadagura, Bukovina", Sound::Town, {"Sadhora", "Chernivtsi", "Ukraine"}, {}},
    {"Rassein", Sound::Town, {"Raseiniai", "Lithuania"}, {}},
    {"Aniksht, Lithuania", Sound::Town, {"Anykščiai", "Lithuania"}, {}},
    {"Yanova, Kovno, Lithuania", Sound::Town, {"Jonava", "Lithuania"}, {}},
    {"David-Horodok", Sound::Town, {"Davyd-Haradok", "Belarus"}, {}},
    {"Shedlitz, Poland", Sound::Town, {"Siedlce", "Poland"}, {}},
    {"Mezritch, Siedlce gub.", Sound::Town, {"Międzyrzec Podlaski", "Poland"}, {}},
    {"Semiatitch, Grodno gub.", Sound::Town, {"Siemiatycze", "Poland"}, {}},
    {"Pilvishok, Suwalki gub.", Sound::Town, {"Pilviškiai", "Lithuania"}, {}},
    {"Kalvarye, Suwalk Gub.", Sound::Town, {"Kalvarija", "Lithuania"}, {}},
    {"Brzezan, Galicia", Sound::Town, {"Berezhany", "Ukraine"}, {}},
    {"Chernobyl, Kiev Gub.", Sound::Town, {"Chornobyl", "Ukraine"}, {}},
    {"Rizhin, Kiev Gub.", Sound::Town, {"Ruzhyn", "Ukraine"}, {}},
    {"Motele, Pinsk uezd", Sound::Town, {"Brest Region", "Belarus"}, {}},
    {"Shereshevo, Grodno Gub.", Sound::Town, {"Sharashova", "Belarus"}, {}},
    {"Kurenets, Vileika uyezd, Vilna gub.", Sound::Town, {"Kuranets", "Belarus"}, {{"", "Lithuania", ""}}},
    {"Dolginovo, Vileika, Vilna", Sound::Town, {"Dawhinava", "Belarus"}, {{"", "Lithuania", ""}}},
    {"Lipkany, Khotin, Bessarabia", Sound::Town, {"Lipcani", "Moldova"}, {}},
    {"Rashkov, Podolia", Sound::Town, {"Rașcov", "Moldova"}, {{"", "Ukraine", ""}}},
    // Lithuania of the Empire's records, its three governorates, where today's Lithuania holds no town of the name
    {"Brisk, Lithuania, Russia", Sound::Town, {"Brest", "Belarus"}, {{"", "Lithuania", ""}}},
    {"Vilna, Lithuania", Sound::Town, {"Vilnius", "Lithuania"}, {}},
    // the cities by the German spellings of emigrants' papers
    {"Nikolajew, Cherson", Sound::Town, {"Mykolaiv", "Ukraine"}, {}},
    {"Elisabethgrad, Kherson", Sound::Town, {"Kropyvnytskyy", "Ukraine"}, {}},
    {"Winnitza, Podolien", Sound::Town, {"Vinnytsia", "Ukraine"}, {}},
    {"Starokonstantinow, Wolhynien", Sound::Town, {"Starokostyantyniv", "Ukraine"}, {}},
    {"Rovna, Volhynia", Sound::Town, {"Rivne", "Ukraine"}, {}},
    {"Dniepropetrovsk", Sound::Town, {"Dnipro", "Ukraine"}, {}},
    // the short forms of the records' lists, of the town and of its governorate
    {"Kamenets-Pod., Podol. gub.", Sound::Town, {"Kamianets-Podilskyi", "Ukraine"}, {}},
    {"Mogilev-Pod., Podolia", Sound::Town, {"Mohyliv-Podilskyi", "Ukraine"}, {{"", "Belarus", ""}}},
    {"Novograd-Vol., Volhynia", Sound::Town, {"Novohrad-Volynskyi", "Ukraine"}, {}},
    {"Belgorod-Dnestrovsky", Sound::Town, {"Bilhorod-Dnistrovskyi", "Ukraine"}, {}},
    {"Podolsk, Russia", Sound::Town, {"Podolsk", "Russian Federation"}, {}},
    // a governorate of Siberia holding the towns of the regions of today it held
    {"Novonikolaevsk, Tomsk, Russia", Sound::Town, {"Novosibirsk", "Russian Federation"}, {}},
    {"Tomsk, Russia", Sound::Town, {"Tomsk", "Tomsk Oblast"}, {}},
    // the Venetian and Italian names of Greek islands' towns
    {"Santa Maura, Ionian Islands", Sound::Town, {"Lefkáda", "Greece"}, {}},
    {"Castellorizo, Dodecanese", Sound::Town, {"Megísti", "Greece"}, {}},
};

const std::vector<const std::vector<Row>*> later_tables{
    &area_rows,        &british_rows,     &central_european_rows,     &eastern_rows,  &then_rows,
    &named_alike_rows, &abbreviated_rows, &unnamed_and_regional_rows, &everyday_rows, &districts_and_labels_rows};

// The texts of the README's tables: the first cell of each row but the headings, without the
// number of facts the first table writes beside it ("| Sweden (7) | ...").
std::set<std::string> readme_texts() {
    std::ifstream in(listed_texts);
    EXPECT_TRUE(in) << listed_texts;
    std::set<std::string> texts;
    const std::regex row(R"(^\| (.+?)( \(\d+\))? \|.*)");
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_match(line, match, row) && !match[1].str().starts_with("place text")) texts.insert(match[1]);
    return texts;
}

std::vector<std::string> label_names(const std::string& label) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        auto comma = label.find(", ", start);
        names.push_back(label.substr(start, comma - start));
        if (comma == std::string::npos) return names;
        start = comma + 2;
    }
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// Whether the wanted names stand in the label in this order (others may stand between them).
bool holds_in_order(const std::string& label, const std::vector<std::string>& wanted) {
    auto names = label_names(label);
    auto at = names.begin();
    for (const auto& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) return false;
        ++at;
    }
    return true;
}

bool ends_label(const std::string& label, const std::vector<std::string>& outer) {
    auto names = label_names(label);
    return names.size() <= outer.size() && std::equal(names.rbegin(), names.rend(), outer.rbegin());
}

bool is_never(const json::Value& candidate, const Never& never) {
    auto names = label_names(candidate.find("label")->string);
    return (never.name.empty() || names.front() == never.name) && (never.in.empty() || holds(names, never.in)) &&
           (never.outside.empty() || !holds(names, never.outside));
}

void expect_sound(const Row& row, const json::Value& candidates) {
    const auto& list = candidates.array;
    auto label = [](const json::Value& candidate) { return candidate.find("label")->string; };
    auto is_town = [](const json::Value& candidate) { return !candidate.find("locality")->string.empty(); };
    auto high = [](const json::Value& candidate) { return candidate.find("confidence")->string == "high"; };
    switch (row.sound) {
        case Sound::Town:
        case Sound::Country:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_EQ(list[0].find("confidence")->string, "high");
            if (row.sound == Sound::Town) {
                EXPECT_TRUE(is_town(list[0]) && holds_in_order(label(list[0]), row.label)) << label(list[0]);
            } else {
                EXPECT_TRUE(list[0].find("id")->string.starts_with("country:"));
                EXPECT_EQ(label(list[0]), row.label.front());
            }
            break;
        case Sound::Area:
        case Sound::ItsArea:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_EQ(high(list[0]), row.sound == Sound::Area);
            EXPECT_EQ(list[0].find("rationale")->string == unknown_place_rationale, row.sound == Sound::ItsArea);
            EXPECT_TRUE(!is_town(list[0]) && label_names(label(list[0])).front() == row.label.front() &&
                        holds_in_order(label(list[0]), row.label))
                << label(list[0]);
            break;
        case Sound::EitherOf:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_TRUE(high(list[0]));
            EXPECT_TRUE(holds(row.label, label_names(label(list[0])).front())) << label(list[0]);
            break;
        case Sound::AreaAmong:
            EXPECT_TRUE(std::ranges::any_of(list, [&](const json::Value& c) {
                return !is_town(c) && holds_in_order(label(c), row.label) &&
                       label_names(label(c)).front() == row.label.front();
            })) << json::to_json(candidates);
            EXPECT_TRUE(std::ranges::none_of(list, high)) << json::to_json(candidates);
            break;
        case Sound::AtMost:
            for (const auto& candidate : list)
                EXPECT_TRUE(!is_town(candidate) && ends_label(label(candidate), row.label)) << label(candidate);
            break;
        case Sound::TownAndArea:
            ASSERT_EQ(list.size(), 2u) << json::to_json(candidates);
            EXPECT_TRUE(std::ranges::none_of(list, high)) << json::to_json(candidates);
            for (const auto& candidate : list) {
                const auto& wanted = is_town(candidate) ? row.label[0] : row.label[1];
                EXPECT_EQ(label_names(label(candidate)).front(), wanted) << label(candidate);
            }
            EXPECT_EQ(std::ranges::count_if(list, is_town), 1) << json::to_json(candidates);
            break;
        case Sound::Unsure:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_FALSE(high(list[0]));
            EXPECT_EQ(list[0].find("rationale")->string, unsure_record_rationale);
            EXPECT_TRUE(is_town(list[0]) && holds_in_order(label(list[0]), row.label)) << label(list[0]);
            break;
        case Sound::NotPlaced:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_FALSE(high(list[0]));
            EXPECT_TRUE(list[0].find("rationale")->string.starts_with(part_not_placed_rationale));
            EXPECT_TRUE(holds_in_order(label(list[0]), row.label)) << label(list[0]);
            break;
        case Sound::ReadAs:
            ASSERT_FALSE(list.empty());
            EXPECT_TRUE(std::ranges::none_of(list, high)) << json::to_json(candidates);
            EXPECT_TRUE(list[0].find("rationale")->string.starts_with(respelled_rationale))
                << json::to_json(candidates);
            EXPECT_TRUE(holds_in_order(label(list[0]), row.label)) << label(list[0]);
            break;
        case Sound::Nothing: EXPECT_TRUE(list.empty()) << json::to_json(candidates); break;
        case Sound::AreaBeside:
            ASSERT_EQ(list.size(), 2u) << json::to_json(candidates);
            EXPECT_TRUE(std::ranges::none_of(list, high)) << json::to_json(candidates);
            EXPECT_TRUE(!is_town(list[0]) && label_names(label(list[0])).front() == row.label[0]) << label(list[0]);
            EXPECT_TRUE(is_town(list[1]) && label_names(label(list[1])).front() == row.label[1]) << label(list[1]);
            break;
        case Sound::Alone:
            ASSERT_EQ(list.size(), 1u) << json::to_json(candidates);
            EXPECT_TRUE(high(list[0]));
            EXPECT_EQ(label(list[0]), row.label.front());
            break;
        case Sound::First:
            ASSERT_FALSE(list.empty());
            EXPECT_TRUE(list.size() == 1 || std::ranges::none_of(list, high)) << json::to_json(candidates);
            EXPECT_TRUE(holds_in_order(label(list[0]), row.label)) << label(list[0]);
            break;
        case Sound::FirstBeside: {
            ASSERT_GT(list.size(), 1u) << json::to_json(candidates);
            EXPECT_TRUE(std::ranges::none_of(list, high)) << json::to_json(candidates);
            auto first = row.label;
            first.pop_back();
            EXPECT_TRUE(holds_in_order(label(list[0]), first)) << label(list[0]);
            EXPECT_TRUE(std::any_of(std::next(list.begin()), list.end(), [&](const json::Value& c) {
                return is_town(c) && label_names(label(c)).front() == row.label.back();
            })) << json::to_json(candidates);
            break;
        }
        case Sound::TownAmong:
            EXPECT_TRUE(std::ranges::any_of(list, [&](const json::Value& c) {
                return is_town(c) && label_names(label(c)).front() == row.label.front();
            })) << json::to_json(candidates);
            for (const auto& candidate : list)
                EXPECT_TRUE(holds(label_names(label(candidate)), row.label.back())) << label(candidate);
            break;
    }
    for (const auto& candidate : list)
        for (const auto& never : row.never) EXPECT_FALSE(is_never(candidate, never)) << label(candidate);
}

class RealPlaceTexts : public StoreTest {
protected:
    void SetUp() override {
        if (!fs::is_regular_file(real_gazetteer))
            GTEST_SKIP() << "the gazetteer has not been built (scripts/build.sh builds it): " << real_gazetteer;
        StoreTest::SetUp();
        state = std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{real_gazetteer}});
        json::Writer path;
        path.string(export_file.string());
        auto imported =
            run("import_gedcom", R"({"path":)" + path.text() + R"(,"name":"Export","onProgress":"__CHANNEL__:1"})");
        ASSERT_TRUE(imported.ok) << imported.text;
        tree = json::parse(imported.text)->string;
        // The export gives "UC Berkeley, CA, USA" to an education, an event the import does not
        // keep: one more person carries it as a residence.
        add_residence("Student", "UC Berkeley, CA, USA");
        for (const auto* table : later_tables)
            for (const auto& row : *table) add_residence("Resident of " + row.text, row.text);
        for (const auto* table :
             {&record_form_rows, &other_name_rows, &record_label_rows, &division_code_rows, &record_words_rows,
              &british_isles_rows, &irish_nordic_rows, &qualifier_reading_rows, &understood_whole_rows,
              &land_reading_rows, &spelling_rows, &general_rule_rows, &hispanic_rows, &united_states_rows,
              &commonwealth_rows, &ottoman_rows, &french_canada_rows})
            for (const auto& row : *table) add_residence("Resident of " + row.text, row.text);
    }

    // Each row's text gets its sound match in the queue; a single high-confidence candidate, or the
    // single area of a place the gazetteer does not know, puts every fact of it on the map at that
    // place, any other answer leaves it among the unresolved.
    void expect_rows(const std::vector<Row>& rows) {
        auto queue = value_of("list_place_review_items", tree_args(tree, R"(,"filter":{})"));
        std::map<std::string, std::vector<const json::Value*>> items;
        for (const auto& item : queue.array) items[item.find("rawPlace")->string].push_back(&item);
        auto map = value_of("get_place_map", tree_args(tree, R"(,"filter":{})"));
        std::map<std::string, std::set<std::string>> mapped, unresolved;
        for (const auto& place : map.find("places")->array)
            for (const auto& person : place.find("personIds")->array)
                mapped[place.find("id")->string].insert(person.string);
        for (const auto& place : map.find("unresolved")->array)
            for (const auto& person : place.find("personIds")->array)
                unresolved[place.find("place")->string].insert(person.string);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.text);
            const auto& facts = items[row.text];
            ASSERT_FALSE(facts.empty());
            const auto& candidates = *facts.front()->find("candidates");
            expect_sound(row, candidates);
            std::set<std::string> people;
            for (const auto* item : facts) people.insert(item->find("personId")->string);
            bool single = candidates.array.size() == 1 &&
                          (candidates.array[0].find("confidence")->string == "high" ||
                           candidates.array[0].find("rationale")->string == unknown_place_rationale);
            EXPECT_EQ(unresolved.contains(row.text), !single);
            const auto& settled = single ? mapped[candidates.array[0].find("id")->string] : unresolved[row.text];
            EXPECT_TRUE(std::ranges::includes(settled, people));
        }
    }

    // The ids and confidences of the queue's candidates for each text, by the text.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> queue_answers() {
        auto queue = value_of("list_place_review_items", tree_args(tree, R"(,"filter":{})"));
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> answers;
        for (const auto& item : queue.array) {
            auto& answer = answers[item.find("rawPlace")->string];
            answer.clear();
            for (const auto& candidate : item.find("candidates")->array)
                answer.emplace_back(candidate.find("id")->string, candidate.find("confidence")->string);
        }
        return answers;
    }

    void add_residence(const std::string& name, const std::string& place) {
        json::Writer input;
        input.begin_object();
        input.key("name");
        input.string(name);
        input.key("variants");
        input.begin_array();
        input.end_array();
        input.key("notes");
        input.string("");
        input.key("livingStatus");
        input.string("unknown");
        input.key("facts");
        input.begin_array();
        input.begin_object();
        for (auto [key, value] : {std::pair{"kind", "residence"}, {"dateText", "1984"}, {"detail", ""}}) {
            input.key(key);
            input.string(value);
        }
        input.key("place");
        input.string(place);
        input.end_object();
        input.end_array();
        input.end_object();
        value_of("save_person", tree_args(tree, R"(,"input":)" + input.text()));
    }

    std::string tree;
};

}  // namespace

TEST_F(RealPlaceTexts, EveryListedTextGetsItsSoundMatchInTheQueueAndOnTheMap) {
    auto all_rows = rows;
    for (const auto* table : later_tables) all_rows.insert(all_rows.end(), table->begin(), table->end());
    std::set<std::string> covered;
    for (const auto& row : all_rows) covered.insert(row.text);
    ASSERT_EQ(covered, readme_texts()) << "every text of the README needs its row here";

    expect_rows(all_rows);
}

TEST_F(RealPlaceTexts, FormsOfRecordsGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(record_form_rows);
}

TEST_F(RealPlaceTexts, OtherNamesOfTownsGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(other_name_rows);
}

TEST_F(RealPlaceTexts, LabelsNamePlacesInTheirRecordsWords) {
    expect_rows(record_label_rows);
}

TEST_F(RealPlaceTexts, DivisionCodesGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(division_code_rows);
}

TEST_F(RealPlaceTexts, WordsRecordsWriteAroundAPlaceGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(record_words_rows);
}

TEST_F(RealPlaceTexts, TheBritishIslesAsTheirRegistersWriteThemGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(british_isles_rows);
}

TEST_F(RealPlaceTexts, IrelandAndTheNordicLandsAsTheirRecordsWriteThemGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(irish_nordic_rows);
}

// Words of nearness before a number or a sign name no place: the queue answers the text as if they
// were absent.
TEST_F(RealPlaceTexts, NearnessBeforeNoPlaceAnswersAsIfAbsent) {
    // each text, and the text it answers as
    const std::pair<std::string, std::string> cases[] = {
        {"Leeds, near 2", "Leeds"},
        {"Leeds, nr 2", "Leeds"},
        {"Leeds, nr -2", "Leeds"},
        {"i,nr ?2", "i"},
        {"i,nr €2", "i"},
        {"Halifax, near 12, Yorkshire", "Halifax, Yorkshire"},
        {"Leeds, near 2, Yorkshire, England", "Leeds, Yorkshire, England"},
    };
    for (const auto& [text, as_if] : cases) {
        add_residence("Resident of " + text, text);
        add_residence("Resident of " + as_if, as_if);
    }
    auto answers = queue_answers();
    for (const auto& [text, as_if] : cases) {
        ASSERT_TRUE(answers.contains(text) && answers.contains(as_if)) << text;
        EXPECT_EQ(answers[text], answers[as_if]) << text;
    }
}

TEST_F(RealPlaceTexts, QualifiersAreReadInTheTownsOwnCountryInTheQueueAndOnTheMap) {
    expect_rows(qualifier_reading_rows);
}

TEST_F(RealPlaceTexts, TextsNotUnderstoodWholeAreAskedInTheQueueAndOffTheMap) {
    expect_rows(understood_whole_rows);
}

TEST_F(RealPlaceTexts, LandsOfSeveralNamesAndTheFormsOfFrenchAndGermanRecordsInTheQueueAndOnTheMap) {
    expect_rows(land_reading_rows);
}

TEST_F(RealPlaceTexts, HispanicAmericaAsItsParishBooksWriteItInTheQueueAndOnTheMap) {
    expect_rows(hispanic_rows);
}

TEST_F(RealPlaceTexts, TheCommonwealthAndTheCaribbeanAsTheirRecordsWriteThemInTheQueueAndOnTheMap) {
    expect_rows(commonwealth_rows);
}

TEST_F(RealPlaceTexts, MisspeltCutShortAndLargestFirstTextsAreReadInTheQueueAndOnTheMap) {
    expect_rows(spelling_rows);
}

TEST_F(RealPlaceTexts, LandsByTheirWordSpellingsWhereTheTextPointsAndNamesakesInTheQueueAndOnTheMap) {
    expect_rows(general_rule_rows);
}

TEST_F(RealPlaceTexts, FrenchCanadaAndSaintPierreGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(french_canada_rows);
}

TEST_F(RealPlaceTexts, SouthernItalyTheRussianEmpireAndTheGermanEastGetTheirSoundMatchInTheQueueAndOnTheMap) {
    for (const auto& row : eastern_record_rows) add_residence("Resident of " + row.text, row.text);
    expect_rows(eastern_record_rows);
}

TEST_F(RealPlaceTexts, IberiaWithItsIslandsAsItsRecordsWriteItGetsItsSoundMatchInTheQueueAndOnTheMap) {
    for (const auto& row : iberian_rows) add_residence("Resident of " + row.text, row.text);
    expect_rows(iberian_rows);
}

TEST_F(RealPlaceTexts, TheOttomanBalkansAndTheLandsOfJewishRecordsGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(ottoman_rows);
}

TEST_F(RealPlaceTexts, TheAdriaticTheMilitaryFrontierYiddishNamesAndIsraelGetTheirSoundMatchInTheQueueAndOnTheMap) {
    for (const auto& row : adriatic_and_jewish_rows) add_residence("Resident of " + row.text, row.text);
    expect_rows(adriatic_and_jewish_rows);
}

TEST_F(RealPlaceTexts, TheUnitedStatesAsTheirRecordsWriteThemGetTheirSoundMatchInTheQueueAndOnTheMap) {
    expect_rows(united_states_rows);
}
