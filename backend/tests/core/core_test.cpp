/*
 * Checks the core helpers table by table: new record ids and the id forms accepted as tree ids,
 * RFC 3339 timestamps, Unicode-aware trimming and lower-casing, ASCII-only case comparison, and
 * Base64. Each table pairs an input with its exact expected output, so each case stands for one
 * rule.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/base64.h"
#include "core/clock.h"
#include "core/ids.h"
#include "core/text.h"

using namespace brevanty;

TEST(RecordId, IsLowerCaseVersionFourUuid) {
    std::set<std::string> seen;
    // 200 draws, each checked for form and collected to show no id repeats.
    for (int i = 0; i < 200; ++i) {
        std::string id = new_record_id();
        ASSERT_EQ(id.size(), 36u);
        EXPECT_TRUE(is_hyphenated_uuid(id));
        // In the hyphenated form index 14 holds the version digit and index 19 the variant digit,
        // one of 8, 9, a or b for version 4 ids.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        for (char c : id) EXPECT_FALSE(c >= 'A' && c <= 'Z') << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(RecordId, TreeIdForms) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Hyphenated, unhyphenated, braced and urn:uuid forms pass in either case, but the urn prefix
    // needs the hyphenated form; a short id, a non-hex digit, a slash, an unclosed brace or a
    // trailing space refuses the text.
    const Case cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
        {"0f8fad5bd9cb469fa16570867728950e", true},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true},
        {"urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"", false},
        {"../0f8fad5b-d9cb-469f-a165-70867728950", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false},  // one digit missing
        {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
        {"0f8fad5b/d9cb-469f-a165-70867728950e", false},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e", false},
        {"urn:uuid:0f8fad5bd9cb469fa16570867728950e", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950e ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_uuid_text(c.text), c.accepted) << c.text;
}

TEST(Timestamp, ShortestExactFraction) {
    using namespace std::chrono;
    // A whole second, so the offsets alone make the fraction.
    const SystemTime base = sys_days{2025y / March / 4} + 5h + 6min + 7s;
    struct Case {
        nanoseconds offset;
        const char* expected;
    };
    // The fraction is written in groups of three digits, the fewest that keep it exact: 120ms
    // gives .120, not .12, and 123456700ns needs all nine.
    const Case cases[] = {
        {0ns, "2025-03-04T05:06:07+00:00"},
        {120ms, "2025-03-04T05:06:07.120+00:00"},
        {1ms, "2025-03-04T05:06:07.001+00:00"},
        {123456us, "2025-03-04T05:06:07.123456+00:00"},
        {123456700ns, "2025-03-04T05:06:07.123456700+00:00"},
        {1ns, "2025-03-04T05:06:07.000000001+00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_rfc3339(base + c.offset), c.expected);
    // The epoch, with no fraction, is written without a fractional part.
    EXPECT_EQ(format_rfc3339(SystemTime{}), "1970-01-01T00:00:00+00:00");
}

TEST(Timestamp, TextOrderIsTimeOrder) {
    using namespace std::chrono;
    const SystemTime base = sys_days{2025y / January / 1};
    std::string whole = format_rfc3339(base + 1s);
    std::string milli = format_rfc3339(base + 1s + 100ms);
    std::string nano = format_rfc3339(base + 1s + 100ms + 1ns);
    std::string next = format_rfc3339(base + 2s);
    // Byte order matches time order because '+' sorts below '.' and every digit: ":01+" before
    // ":01.100+", and ".100+" before ".100000001+".
    EXPECT_LT(whole, milli);
    EXPECT_LT(milli, nano);
    EXPECT_LT(nano, next);
    std::string now = now_rfc3339();
    // The current time is written with the +00:00 offset, as the fixed times are.
    EXPECT_TRUE(now.ends_with("+00:00"));
}

TEST(Trimming, UnicodeWhiteSpace) {
    struct Case {
        std::string input;
        std::string trimmed;
    };
    // Unicode white space, U+0085, no-break, ideographic, em space and line separator among it, is
    // trimmed from both ends only; zero width space and U+FEFF are kept, and inner runs stay.
    const Case cases[] = {
        {"  Smith  ", "Smith"},
        {"\t\n\r\v\fSmith\n", "Smith"},
        {"\u0085Smith\u0085", "Smith"},
        {"\u00A0Smith\u00A0", "Smith"},
        {"\u3000Smith\u3000", "Smith"},
        {"\u2003Smith\u2028", "Smith"},
        {"\u200BSmith\u200B", "\u200BSmith\u200B"},  // zero width space is not white space
        {"\uFEFFSmith", "\uFEFFSmith"},
        {"Anna  Maria", "Anna  Maria"},
        {"", ""},
        {" \u00A0\u3000 ", ""},
        {"\xC3 a", "\xC3 a"},  // an ill-formed sequence is kept, never cut into
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.input), c.trimmed) << c.input;
    // is_blank answers true for text made only of white space and for the empty text, but not for
    // a zero width space.
    EXPECT_TRUE(is_blank(" \u3000\u0085"));
    EXPECT_TRUE(is_blank(""));
    EXPECT_FALSE(is_blank("\u200B"));
}

TEST(Text, LowerCaseAndValidity) {
    // Lower-casing reaches beyond ASCII, to accented Latin and Greek capitals.
    EXPECT_EQ(to_lower("ÅSA Öberg"), "åsa öberg");
    EXPECT_EQ(to_lower("ΣΟΦΙΑ"), "σοφια");
    EXPECT_TRUE(is_valid_utf8("Löderup"));
    // The literal is split because a hex escape takes every hex digit after it; written whole,
    // \xF6de would read as one escape.
    EXPECT_FALSE(
        is_valid_utf8("L\xF6"
                      "derup"));
}

TEST(Text, AsciiCaseRules) {
    // Only A-Z fold: the bytes 0x20 away from them ("@" and "`", "[" and "{") and non-ASCII
    // letters stay apart.
    struct Case {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    // Texts of different length compare unequal (zip against zi), digits and punctuation must
    // match as they are, and order counts (ab against ba).
    const Case cases[] = {{"Married", "mARRIED", true},
                          {"", "", true},
                          {"zip", "zi", false},
                          {"@", "`", false},
                          {"[", "{", false},
                          {"\xC3\x89", "\xC3\xA9", false},
                          {"urn:", "URN:", true},
                          {"a1-", "A1-", true},
                          {"ab", "ba", false}};
    for (const auto& c : cases) EXPECT_EQ(equals_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_TRUE(starts_with_ignoring_ascii_case("ABT 1850", "abt "));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("AB", "abt"));
    // The match starts at index 4, the space before AND; a needle longer than the text gives npos.
    EXPECT_EQ(find_ignoring_ascii_case("1850 AND 1860", " and "), 4u);
    EXPECT_EQ(find_ignoring_ascii_case("1850", "1850 "), std::string_view::npos);
}

TEST(Base64, EncodesWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The embedded NUL needs the explicit length 3, or the string would end before it; one or two
    // leftover bytes give two or one '=' of padding, as "f" gives "Zg==".
    const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xFF\xFE", 3), "AP/+"}};
    for (const auto& c : cases) EXPECT_EQ(base64_encode(c.bytes), c.text);
}
