// The words of a record's event and of a register before a place are set aside, the place after them
// read as its own text would be; a place named like such a word is still found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "places/place_candidates.h"
#include "places/place_reading.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using brevanty::testing::TestGazetteer;

namespace {

KnownPlaceName listed(std::vector<std::string_view> names) {
    return
        [names = std::move(names)](const std::string& name) { return std::ranges::find(names, name) != names.end(); };
}

std::vector<std::string> ids_of(const std::vector<PlaceCandidate>& candidates) {
    std::vector<std::string> ids;
    for (const auto& candidate : candidates) ids.push_back(candidate.id);
    return ids;
}

}  // namespace

TEST(ReadPlaceText, WordsOfARecordAndOfARegisterBeforeAPlace) {
    using Texts = std::vector<std::string>;
    auto known = listed({"adelaide", "leeds", "kampen", "urk", "leeuwarden", "born", "born am darß", "bur", "hannover",
                         "st marien", "bonn", "župa dubrovačka", "guadalajara"});
    struct Case {
        const char* text;
        Texts parts;
        bool unsure = false;
    };
    const Case cases[] = {
        // the words of a record's event, whole and short
        {"b. Adelaide, S. Australia", {"adelaide", "s australia"}},
        {"born Leeds, Yorkshire", {"leeds", "yorkshire"}},
        {"bapt. Leeds, England", {"leeds", "england"}},
        {"m. Leeds, England", {"leeds", "england"}},
        {"Res. Brisbane, Qld", {"brisbane", "qld"}},  // a place the gazetteer lacks is read as written
        {"d. prob. Leeds, England", {"leeds", "england"}, true},
        {"d. on board, Liverpool", {"liverpool"}},  // words that name no place, as they would alone
        // a register's words in its language, with or without their confession, and the word joining them
        {"Ned. Herv. Gemeente Kampen", {"kampen"}},
        {"Geref. kerk Urk", {"urk"}},
        {"Burgerlijke Stand Leeuwarden", {"leeuwarden"}},
        {"Röm.-kath. Pfarre Werschetz", {"werschetz"}},
        {"Grkokatolička župa Križevci", {"križevci"}},
        {"Église réformée Nîmes", {"nîmes"}},
        {"Registro Civil de Guadalajara", {"guadalajara"}},
        {"Ev. Marktkirche Hannover", {"hannover"}},
        {"Greek Catholic parish, Ruski Krstur", {"ruski krstur"}},
        // a short form without its dot, one letter before a letter or glued to the next word, a church's
        // word without its confession: no record's words; an article of the place's language stays its own
        {"b Adelaide, S. Australia", {"b adelaide", "s australia"}},
        {"Bur Oak, Michigan", {"bur oak", "michigan"}},
        {"d. c., USA", {"d c", "usa"}},
        {"Washington, D.C.", {"washington", "d c"}},
        {"St. M., Bonn", {"st m", "bonn"}},
        {"M.-Gladbach, Germany", {"m gladbach", "germany"}},
        {"M. Gladbach, Germany", {"m gladbach", "germany"}},  // a capital with its dot is a name's initial
        {"kerk Leeuwarden", {"kerk leeuwarden"}},
        {"Gemeente De Bilt", {"de bilt"}},
        // places named like the words (a register's word alone may be one the gazetteer lacks), and a
        // saint's church after a register's words
        {"Born, Germany", {"born", "germany"}},
        {"Born am Darß, Germany", {"born am darß", "germany"}},
        {"Bur, Senegal", {"bur", "senegal"}},
        {"Župa dubrovačka", {"župa dubrovačka"}},
        {"Župa, Serbia", {"župa", "serbia"}},
        {"Kath. Kirche St. Marien, Bonn", {"kath kirche st marien", "bonn"}},
        // an event before a sentence stays one; alone, its words may be a note; after the first part "m."
        // is a market town's word, which the words of the Russian Empire read
        {"Died at home, Bonn", {"died at home", "bonn"}},
        {"Died Young", {"died young"}},
        {"d. Leeds", {"d leeds"}},
        {"Kievskaya gub., m. Fastov", {"kievskaya gub", "m fastov"}},
    };
    for (const auto& c : cases) {
        auto reading = read_place_text(c.text, known);
        EXPECT_EQ(reading.parts, c.parts) << c.text;
        EXPECT_EQ(reading.unsure, c.unsure) << c.text;
    }
}

// The Russian records' kinds of settlement written short before a town ("g." gorod, "m." mestechko,
// "s." selo, "d." derevnya) are set aside in a text of several parts where the town after them is a
// known name; a capital is an initial, a letter without its dot or before an unknown name stays.
TEST(ReadPlaceText, KindOfSettlementBeforeATownOfTheRussianRecords) {
    using Texts = std::vector<std::string>;
    auto known = listed({"uman", "fastov", "kievskoi gubernii", "kievskaya gub", "kiev", "ivanovka"});
    struct Case {
        const char* text;
        Texts parts;
    };
    const Case cases[] = {
        {"g. Uman, Kievskoi gubernii", {"uman", "kievskoi gubernii"}},
        {"Kievskaya gub., m. Fastov", {"kievskaya gub", "fastov"}},
        {"Kievskaya gub., Vasilkovskii uezd, m. Fastov", {"kievskaya gub", "vasilkovskii", "fastov"}},
        {"s. Ivanovka, Kiev", {"ivanovka", "kiev"}},
        {"Kiev, d. Ivanovka", {"kiev", "ivanovka"}},
        {"G. Uman, Kiev", {"g uman", "kiev"}},
        {"g Uman, Kiev", {"g uman", "kiev"}},
        {"g. Umanka, Kiev", {"g umanka", "kiev"}},
        {"g. Uman", {"g uman"}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_place_text(c.text, known).parts, c.parts) << c.text;
}

// Set aside, the words leave the answer of the place after them, whatever that is.
TEST(PlaceRecordWords, TheTextAnswersAsThePlaceAfterTheWords) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.05", "region", "South Australia", "AU", "country:AU", {"south australia", "s australia"}},
        {"g:adelaide", "locality", "Adelaide", "AU", "admin1:AU.05", {"adelaide"}},
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        {"g:leeuwarden", "locality", "Leeuwarden", "NL", "country:NL", {"leeuwarden"}},
        {"g:kampen-nl", "locality", "Kampen", "NL", "country:NL", {"kampen"}},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"g:kampen-de", "locality", "Kampen", "DE", "country:DE", {"kampen"}},
        {"g:born", "locality", "Born", "DE", "country:DE", {"born"}},
        {"country:RS", "country", "Serbia", "RS", std::nullopt, {"serbia"}},
        {"g:krstur", "locality", "Ruski Krstur", "RS", "country:RS", {"ruski krstur"}},
        {"country:SN", "country", "Senegal", "SN", std::nullopt, {"senegal"}},
        {"g:bur", "locality", "Bur", "SN", "country:SN", {"bur"}},
    }};
    struct Case {
        const char* text;
        const char* as_text;
    };
    const Case cases[] = {
        {"b. Adelaide, S. Australia", "Adelaide, S. Australia"},
        {"died Adelaide, South Australia", "Adelaide, South Australia"},
        {"Burgerlijke Stand Leeuwarden", "Leeuwarden"},
        {"Ned. Herv. Gemeente Kampen", "Kampen"},
        {"DTB Kampen, Netherlands", "Kampen, Netherlands"},
        {"Greek Catholic parish, Ruski Krstur", "Ruski Krstur"},
        {"bur. Born, Germany", "Born, Germany"},
    };
    for (const auto& c : cases) {
        auto with_words = match_place_candidates(fixture.file(), c.text);
        auto place_alone = match_place_candidates(fixture.file(), c.as_text);
        ASSERT_TRUE(with_words && place_alone) << c.text;
        ASSERT_FALSE(place_alone->empty()) << c.as_text;
        EXPECT_EQ(ids_of(*with_words), ids_of(*place_alone)) << c.text;
        EXPECT_EQ(with_words->front().confidence, place_alone->front().confidence) << c.text;
    }
    // names that are such words are places of their own
    for (auto [text, id] : {std::pair{"Born, Germany", "g:born"}, std::pair{"Bur, Senegal", "g:bur"}}) {
        auto candidates = match_place_candidates(fixture.file(), text);
        ASSERT_TRUE(candidates) << text;
        EXPECT_EQ(ids_of(*candidates), std::vector<std::string>{id}) << text;
    }
}
