/*
 * Table-driven checks of the date readers. parse_date_range and read_year_bounds both return
 * nothing for texts without a usable year. For texts with a year, parse_date_range gives a label
 * with start and end bounds, and read_year_bounds must give the same two bounds. first_birth_year
 * is checked on lists of facts built in the test itself.
 */
#include <gtest/gtest.h>

#include "db/records.h"
#include "issues/dates.h"

using namespace brevanty;
using namespace brevanty::issues;

namespace {

// An empty side of a range, such as the start of "BEF 1850", which has only an end.
constexpr std::optional<int32_t> open = std::nullopt;

// One reading: the text, the label parse_date_range must give, and the year bounds that both
// functions must return.
struct ReadCase {
    const char* text;
    const char* label;
    std::optional<int32_t> start;
    std::optional<int32_t> end;
};

}  // namespace

// The texts are blank ones (including a tab and an ideographic space), words for an unknown date,
// fewer than four digits, years outside 100 to 2200, and ranges where one side has no year.
TEST(DatePhrases, TextsWithoutUsableYear) {
    const char* texts[] = {
        "",
        "   ",
        "\t\u3000",
        "Unknown",
        "UNKNOWN",
        "unknown",
        "unknown date",
        "185",
        "c 85",
        "0099",
        "2201",
        "BET 1800 AND LATER",
        "BET LATER AND 1800",
        "FROM ABT TO 1810",
        "abcd",
        "12 MAR",
        "99/12",
    };
    // Both functions are checked on each text, so neither may accept what the other rejects.
    for (const char* text : texts) {
        EXPECT_EQ(parse_date_range(text), std::nullopt) << '"' << text << '"';
        EXPECT_EQ(read_year_bounds(text), std::nullopt) << '"' << text << '"';
    }
}

// Examples traced from the table: a qualifier such as ABT widens by five years on each side, so
// 1850 gives 1845..1855. BEF takes one off the year and AFT adds one. In a dual year the digits
// after the slash replace the year's last digits and roll over when smaller, so 1729/0 gives 1730
// and 1799/00 gives 1800. "30001850" slides a four-digit window one digit at a time: 3000, 0001
// and 0018 fail, and 0185 is the first in range.
TEST(DatePhrases, Readings) {
    const ReadCase cases[] = {
        {"1850", "recorded year 1850", 1850, 1850},
        {"  1850\n", "recorded year 1850", 1850, 1850},
        {"2200", "recorded year 2200", 2200, 2200},
        {"0100", "recorded year 100", 100, 100},
        {"12 MAR 1850", "recorded year 1850", 1850, 1850},
        {"1850-03-12", "recorded year 1850", 1850, 1850},
        {"03/12/1850", "recorded year 1850", 1850, 1850},
        // Overlapping windows: the first qualifying four digits of a long run.
        {"30001850", "recorded year 185", 185, 185},
        {"99991850", "recorded year 1850", 1850, 1850},
        // Double-dated years.
        {"1720/21", "historical dual year 1720/21", 1720, 1721},
        {"1799/00", "historical dual year 1799/00", 1799, 1800},
        {"1720/1", "historical dual year 1720/21", 1720, 1721},
        {"1729/0", "historical dual year 1729/30", 1729, 1730},
        {"1720/20", "historical dual year 1720/20", 1720, 1720},
        {"2001/02/03", "historical dual year 2001/02", 2001, 2002},
        {"9999/00", "historical dual year 9999/00", 9999, 10000},
        {"11 FEB 1720/21", "historical dual year 1720/21", 1720, 1721},
        // Qualifiers, in either letter case.
        {"abt 1850", "estimated around 1850", 1845, 1855},
        {"ABOUT 1850", "estimated around 1850", 1845, 1855},
        {"Circa 1850", "estimated around 1850", 1845, 1855},
        {"CAL 1850", "estimated around 1850", 1845, 1855},
        {"EST 1850", "estimated around 1850", 1845, 1855},
        {"ca 1850", "estimated around 1850", 1845, 1855},
        {"ca. 1850", "estimated around 1850", 1845, 1855},
        {"ABT 1720/21", "estimated around 1720", 1715, 1726},
        {"BEF 1850", "before 1850", open, 1849},
        {"before 1850", "before 1850", open, 1849},
        {"BEF 1720/21", "before 1720", open, 1719},
        {"AFT 1850", "after 1850", 1851, open},
        {"After 1850", "after 1850", 1851, open},
        // A qualifier must open the text; other leading words leave the plain reading.
        {"1850 ABT", "recorded year 1850", 1850, 1850},
        {"INT 1850", "recorded year 1850", 1850, 1850},
        {"TO 1850", "recorded year 1850", 1850, 1850},
        {"ABT1850", "recorded year 1850", 1850, 1850},
        // Ranges.
        {"BET 1800 AND 1810", "range interpreted as recorded year 1800\u2013recorded year 1810", 1800, 1810},
        {"between 1800 and 1810", "range interpreted as recorded year 1800\u2013recorded year 1810", 1800, 1810},
        {"FROM 1800 TO 1810", "range interpreted as recorded year 1800\u2013recorded year 1810", 1800, 1810},
        {"BET ABT 1800 AND 1810", "range interpreted as estimated around 1800\u2013recorded year 1810", 1795, 1810},
        {"BET BEF 1800 AND 1810", "range interpreted as before 1800\u2013recorded year 1810", open, 1810},
        {"BET 1800 AND AFT 1810", "range interpreted as recorded year 1800\u2013after 1810", 1800, open},
        {"BET BET 1800 AND 1810", "range interpreted as recorded year 1800\u2013recorded year 1810", 1800, 1810},
        {"FROM 1720/21 TO 1730", "range interpreted as historical dual year 1720/21\u2013recorded year 1730", 1720,
         1730},
        // Missing separator: the keyword is just text.
        {"BET 1800 AND", "recorded year 1800", 1800, 1800},
        {"BET 1800 TO 1810", "recorded year 1800", 1800, 1800},
        {"FROM 1800", "recorded year 1800", 1800, 1800},
        {"FROM 1800 AND 1810", "recorded year 1800", 1800, 1800},
    };
    for (const auto& c : cases) {
        // ASSERT stops at the first text with no reading, because the checks below dereference it.
        const auto reading = parse_date_range(c.text);
        ASSERT_TRUE(reading.has_value()) << c.text;
        EXPECT_EQ(reading->label, c.label) << c.text;
        EXPECT_EQ(reading->start, c.start) << c.text;
        EXPECT_EQ(reading->end, c.end) << c.text;
        // The bounds of read_year_bounds are compared as one YearBounds value with the reading's
        // start and end.
        EXPECT_EQ(read_year_bounds(c.text), (YearBounds{c.start, c.end})) << c.text;
    }
}

// From the cases, the answer is the start of the first fact whose kind is exactly "birth" and
// whose reading has a start. "BEF 1800" is passed over because it has no start. "ABT 1802" gives
// 1797. "Birth" in capitals, death and baptism facts are never used, and "AFT 1800" gives 1801
// ahead of a later "1790".
TEST(DatePhrases, FirstBirthYear) {
    auto fact = [](std::string kind, std::string date) {
        Fact f;
        f.kind = std::move(kind);
        f.date_text = std::move(date);
        return f;
    };
    struct Case {
        std::vector<Fact> facts;
        std::optional<int32_t> year;
    };
    const Case cases[] = {
        {{}, open},
        {{fact("birth", "BEF 1800")}, open},
        {{fact("birth", "BEF 1800"), fact("birth", "1802")}, 1802},
        {{fact("birth", "garbled"), fact("birth", "ABT 1802")}, 1797},
        {{fact("Birth", "1800"), fact("death", "1790")}, open},
        {{fact("baptism", "1799"), fact("birth", "AFT 1800"), fact("birth", "1790")}, 1801},
    };
    for (const auto& c : cases) EXPECT_EQ(first_birth_year(c.facts), c.year);
}
