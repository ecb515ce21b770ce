#include <gtest/gtest.h>

#include "places/gazetteer.h"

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
