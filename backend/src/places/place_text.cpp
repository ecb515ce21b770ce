// The normalisation of place texts, shared by every look-up and by the gazetteer builder, and the
// forms of a name the matching compares: without its generic word, and in plain letters.

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "places/gazetteer.h"

namespace brevanty {

namespace {

// ASCII never reaches here, because the normaliser handles it first. A character joins a word when
// ICU calls it alphabetic or a decimal, letter or other number; anything else only separates
// words.
bool is_alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The full lower-case mapping of one character on its own, so that no context rule applies
// (a capital sigma always becomes the ordinary small sigma) and the root locale adds no
// language rule.
void append_lower(std::string& out, UChar32 c) {
    // One code point takes at most two UTF-16 units, so the unchecked append cannot overrun
    // `source`.
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    // A full lower-case mapping can expand one character into several. If the mapping fails for
    // any reason, including too little room, the simple one-to-one `u_tolower` result is used
    // instead.
    int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status)) {
        length = 0;
        U16_APPEND_UNSAFE(lowered, length, u_tolower(c));
    }
    // Each lowered code point is re-encoded as UTF-8, which takes at most four bytes.
    for (int32_t i = 0; i < length;) {
        UChar32 l;
        U16_NEXT(lowered, i, length, l);
        char bytes[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, l);
        out.append(bytes, static_cast<std::size_t>(n));
    }
}

// Generic words of county and region names, normalised; the longest that fits is removed.
const std::vector<std::string> generic_prefixes{
    "county",
    "county of",
    "city and county of",
    "city and borough of",
    "metropolitan borough of",
    "sir",
    "city of",
    "borough of",
    "royal borough of",
    "london borough of",
    "district of",
    "municipio",
    "municipio de",
    "municipality of",
    "comuna",
    "comuna de",
    "provincia",
    "provincia de",
    "provincia di",
    "provincia del",
    "province of",
    "province de",
    "province du",
    "province de la",
    "departamento",
    "departamento de",
    "département de",
    "département du",
    "distrito de",
    "partido de",
    "préfecture de",
    "powiat",
    "okres",
    "gemeente",
    "landkreis",
    "kreis",
    "politischer bezirk",
    "amphoe",
    "kabupaten",
    "concelho de",
};
// Each suffix is matched only after a space at the end of the name. When several fit, the longest
// one is removed.
const std::vector<std::string> generic_suffixes{
    "county",
    "parish",
    "borough",
    "county borough",
    "census area",
    "city and borough",
    "municipality",
    "district",
    "rayon",
    "raion",
    "okrug",
    "department",
    "province",
    "prefecture",
    "kommune",
    "kommun",
    "district council",
    "council",
};

}  // namespace

// Runs of separators collapse to one space, and the result never starts or ends with a space. A
// space is written only when a word character follows and `out` already holds something. For
// example, "  St. John's, NL " becomes "st john s nl".
std::string normalize_place_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool separated = false;  // a separator stands between the last word and what comes next
    auto start_word_character = [&] {
        if (separated && !out.empty()) out.push_back(' ');
        separated = false;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
                start_word_character();
                out.push_back(static_cast<char>(b));
            } else if (b >= 'A' && b <= 'Z') {
                start_word_character();
                out.push_back(static_cast<char>(b - 'A' + 'a'));
            } else {
                separated = true;
            }
            continue;
        }
        UChar32 c;
        // `U8_NEXT` sets `c` negative for ill-formed bytes, so those bytes separate words.
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && is_alphanumeric(c)) {
            start_word_character();
            append_lower(out, c);
        } else {
            separated = true;  // white space, punctuation, symbols, non-alphabetic marks, bad bytes
        }
    }
    return out;
}

// Each comma-separated piece is normalised on its own, and pieces left empty are dropped. For
// example, "Paris, , France" gives {"paris", "france"}. A text without commas gives at most one
// part.
std::vector<std::string> split_place_text_parts(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        auto comma = text.find(',');
        auto part = normalize_place_text(text.substr(0, comma));
        if (!part.empty()) parts.push_back(std::move(part));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// The test `rest.size() > word.size()` keeps at least one letter after a prefix, so "county" alone
// is never stripped. For "county of cork", "county" sets `prefix` to 7 and then "county of" sets
// it to 10, leaving "cork". Suffixes are then matched on what remains. An empty result means
// nothing was removed, not an empty name.
std::string without_generic_words(const std::string& normalized) {
    std::string_view rest(normalized);
    std::size_t prefix = 0, suffix = 0;
    for (const auto& word : generic_prefixes)
        if (word.size() > prefix && rest.size() > word.size() && rest.starts_with(word + " ")) prefix = word.size() + 1;
    rest.remove_prefix(prefix);
    for (const auto& word : generic_suffixes)
        if (word.size() + 1 > suffix && rest.size() > word.size() + 1 && rest.ends_with(" " + word))
            suffix = word.size() + 1;
    rest.remove_suffix(suffix);
    if (rest.size() == normalized.size()) return {};
    return std::string(rest);
}

// Counts bytes that are not spaces, so a letter written with two UTF-8 bytes counts twice. For
// example, "county of cork" counts 4.
std::size_t name_letter_count(const std::string& normalized) {
    auto bare = without_generic_words(normalized);
    return static_cast<std::size_t>(
        std::ranges::count_if(bare.empty() ? normalized : bare, [](char c) { return c != ' '; }));
}

std::string fold_place_text(std::string_view normalized) {
    bool plain = true;
    for (char c : normalized) plain = plain && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII is already folded, which saves building the transliterator.
    if (plain) return std::string(normalized);
    // One transliterator a thread: it is costly to make and not to be shared between threads.
    thread_local std::unique_ptr<icu::Transliterator> to_ascii = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        // A null transliterator stays null for the thread, so every later call there returns its
        // input unchanged.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!to_ascii) return std::string(normalized);
    auto text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(normalized.data(), static_cast<int32_t>(normalized.size())));
    to_ascii->transliterate(text);
    std::string folded;
    text.toUTF8String(folded);
    // The text is normalised again so that the marks, capitals or spaces the transliteration may
    // write follow the same rules as every other normalised text.
    return normalize_place_text(folded);
}

std::string spelling_letters(std::string_view normalized) {
    constexpr std::size_t fewest_letters = 4;
    std::string letters;
    for (char c : fold_place_text(normalized)) {
        if (c == ' ') continue;
        // A byte that is still non-ASCII means Latin-ASCII left that script as it was, and such a
        // name gets no spelling form.
        if (static_cast<unsigned char>(c) >= 0x80) return {};
        letters += c;
    }
    // For example, "saint etienne" gives "saintetienne", while "ely" has only three letters and
    // gives an empty string.
    return letters.size() < fewest_letters ? std::string() : letters;
}

}  // namespace brevanty
