#include "places/place_reading.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "places/gazetteer.h"
#include "places/place_words.h"

namespace brevanty {

namespace {

using namespace place_words;

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    for (auto word : std::views::split(text, ' ')) words.emplace_back(word.begin(), word.end());
    return words;
}

std::string joined(std::span<const std::string_view> words) {
    std::string text;
    for (auto word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// What a word before a place says of it.
enum class Said { Nothing, Unsure, Near };

// Words records write before a place: of doubt ("prob. Cork"), of nearness ("nr. Bradford"), or
// of a person's tie to it ("of Liverpool", "in Ottumwa"), which says nothing of the place itself.
Said said_by(std::string_view word) {
    if (const auto* near = row_of(nearness_words, word); near && near->says == Nearness::Before) return Said::Near;
    return holds(doubt_words, word) ? Said::Unsure : Said::Nothing;
}

bool is_word_before_a_place(std::string_view word) {
    return holds(tie_words, word) || said_by(word) != Said::Nothing;
}

// A number: the postal code after a name ("Springfield, IL 62704"), four or more digits, or a
// département's number ("Aurillac, 15").
bool is_number(std::string_view word) {
    return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a French département as records write it after a town ("29", "01", "2A").
bool is_departement_number(std::string_view word) {
    return (word.size() <= 2 && is_number(word)) || word == "2a" || word == "2b";
}

// A code in brackets after a name: the two letters of a province, state or canton, or a
// département's number ("Alba (CN)", "Brest (29)").
bool is_code_note(std::string_view note) {
    bool letters = note.size() == 2 && std::ranges::all_of(note, [](char c) { return c >= 'a' && c <= 'z'; });
    return letters || is_departement_number(note);
}

// The two capitals that end a raw part after a space and a name written with its capital, a postal
// code after them aside, as Swiss records write a canton after its town ("Lausanne VD", "New York NY
// 10001"), in lower case; empty when there are none.
std::string capitals_after(std::string_view raw) {
    auto last = raw.find_last_not_of(" \t0123456789-");
    if (last == std::string_view::npos || last < 2) return {};
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (!upper(raw[last]) || !upper(raw[last - 1]) || raw[last - 2] != ' ') return {};
    auto before = raw.substr(0, last - 2);
    auto start = before.find_last_of(" \t");
    auto word = before.substr(start == std::string_view::npos ? 0 : start + 1);
    // a letter beyond ASCII ("Échallens") may be a capital too
    if (word.empty() || (!upper(word.front()) && static_cast<unsigned char>(word.front()) < 0x80)) return {};
    return {static_cast<char>(raw[last - 1] - 'A' + 'a'), static_cast<char>(raw[last] - 'A' + 'a')};
}

// One raw part with its marks of doubt ("Cork?", "Cork (?)") and its notes in brackets taken off:
// a note of what the place is now ("England (now Merseyside)", "Lancashire now Merseyside") is kept
// apart, a code after the name ("Alba (CN)") too, any other ("Richmond (Independent City)",
// "(historical)") read off.
struct RawPart {
    std::string text;  // normalised
    bool unsure = false;
    std::string now;   // normalised, empty when none
    std::string code;  // a code in brackets, normalised; empty when none
    // the other notes in brackets, normalised: a département or county where the gazetteer knows it
    // ("Orléans (Loiret)")
    std::vector<std::string> notes;
    std::string capitals;  // the two capitals that end it after a space, in lower case
    // normalised with its notes in brackets as words, where it has any: a name of its own where the
    // gazetteer knows it so ("Frankfurt (Oder)", "Winsen (Luhe)")
    std::string with_notes;
};

// A part holds a note or two; each note read costs a pass over the whole part, so the notes after
// these many stay in the text as words (nested or repeated brackets, hundreds of them, are no record's).
constexpr std::size_t most_notes_read = 8;

RawPart read_raw_part(std::string_view raw) {
    RawPart part;
    std::string text(raw);
    for (std::string_view mark : {"(?)", "[?]"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, mark.size());
            part.unsure = true;
        }
    if (text.find_first_of("([") != std::string::npos) part.with_notes = normalize_place_text(text);
    std::size_t notes = 0;
    for (auto [open, close] : {std::pair('(', ')'), std::pair('[', ']')}) {
        for (auto start = text.find(open); start != std::string::npos && notes < most_notes_read;
             start = text.find(open, start), ++notes) {
            auto end = text.find(close, start);
            if (end == std::string::npos) break;
            auto note = normalize_place_text(std::string_view(text).substr(start + 1, end - start - 1));
            bool rest = !normalize_place_text(text.substr(0, start) + text.substr(end + 1)).empty();
            // A part that is only a note in brackets ("[Liverpool]") is the editor's place.
            if (!rest && !note.starts_with("now ")) {
                text[start] = text[end] = ' ';
                continue;
            }
            if (note.starts_with("now ") && part.now.empty()) part.now = note.substr(4);
            if (is_code_note(note) && part.code.empty()) part.code = note;
            // "London (probably)": a note of doubt
            auto words = words_of(note);
            part.unsure = part.unsure || (words.size() == 1 && said_by(words.front()) == Said::Unsure);
            if (!note.empty() && !note.starts_with("now ") && !is_code_note(note) && !part.unsure)
                part.notes.push_back(note);
            text.erase(start, end - start + 1);
        }
    }
    auto last = text.find_last_not_of(" \t");
    if (last != std::string::npos && text[last] == '?') {
        part.unsure = true;
        text.erase(last);
    }
    part.text = normalize_place_text(text);
    part.capitals = capitals_after(text);
    auto words = words_of(part.text);
    auto now = std::ranges::find(words, std::string_view("now"));
    if (now != words.begin() && now != words.end() && std::next(now) != words.end()) {
        part.now = joined(std::span(std::next(now), words.end()));
        part.text = joined(std::span(words.begin(), now));
    }
    return part;
}

bool starts_with_words(std::span<const std::string_view> words, std::string_view phrase) {
    auto wanted = words_of(phrase);
    return words.size() >= wanted.size() && std::ranges::equal(words.first(wanted.size()), wanted);
}

bool ends_with_words(std::span<const std::string_view> words, std::string_view phrase) {
    auto wanted = words_of(phrase);
    return words.size() >= wanted.size() && std::ranges::equal(words.last(wanted.size()), wanted);
}

// The number of words at the end of a part that name a site within a town ("Windsor Castle",
// "Fermoy Barracks", "Lambeth Union Workhouse"), none where they do not.
std::size_t site_words_at_end(std::span<const std::string_view> words) {
    std::size_t longest = 0;
    for (const auto& site : site_words)
        if (site.says == Site::AfterTown && ends_with_words(words, site.word))
            longest = std::max(longest, words_of(site.word).size());
    return longest;
}

// A part that is only a site word: with the part before it, it names a site within a town.
bool is_site_word(std::string_view part) {
    auto words = words_of(part);
    return !part.empty() && site_words_at_end(words) == words.size();
}

// A part that numbers a lot or a concession of a township ("Lot 5", "Con. 3"): no place of its own.
bool numbers_a_lot(std::span<const std::string_view> words) {
    return words.size() == 2 && holds(lot_words, words.front()) &&
           std::ranges::all_of(words.back(), [](char c) { return c >= '0' && c <= '9'; });
}

// A part that says where a person was without naming a place: lost at sea, on board, on the way.
// ("at home", "at sea" are "at" before a word of everyday speech, below.)
bool says_where_without_a_place(std::span<const std::string_view> words) {
    return std::ranges::any_of(no_place_words,
                               [&](const Word& phrase) { return starts_with_words(words, phrase.word); });
}

// Words of everyday speech that follow "at" or "of" where a record says where a person was
// without naming a place ("at home", "of this parish"), never the name of a place.
bool is_everyday_word(std::string_view word) {
    const auto* row = row_of(everyday_words, word);
    return row && row->says == Everyday::Speech;
}

// An article, which a name may begin with ("The Hague") as everyday speech does ("at the mill").
bool is_article(std::string_view word) {
    const auto* row = row_of(everyday_words, word);
    return row && row->says == Everyday::Article;
}

// Whether the word is a saint's that says so where it stands.
bool is_saint_word(std::string_view word, Saint where) {
    const auto* saint = row_of(saint_words, word);
    return saint && says_any(saint->says, where);
}

// Whether the raw part is written with a dot ("Penna.", "Frankfurt a. M.").
bool raw_text_has_dot(std::string_view raw) {
    return raw.find('.') != std::string_view::npos;
}

// Whether the raw part is a code of three capitals, as the Chapman codes of the British Isles are
// written ("LAN", "YKS", "MDX").
bool written_in_capitals(std::string_view raw) {
    auto first = raw.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    raw = raw.substr(first, raw.find_last_not_of(' ') - first + 1);
    return raw.size() == 3 && std::ranges::all_of(raw, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether a text's parts written in three capitals are codes, written short as "Penna." is: the
// text writes its names in small letters beside them, or holds nothing but codes ("MDX, ENG"). A
// text all in capitals writes its names so ("AYR, SCOTLAND" names the town of Ayr).
bool capitals_are_codes(std::string_view text) {
    if (std::ranges::any_of(text, [](char c) { return c >= 'a' && c <= 'z'; })) return true;
    return std::ranges::all_of(std::views::split(text, ','), [](auto part) {
        return normalize_place_text(std::string_view(part.begin(), part.end())).size() <= 3;
    });
}

// A part written as an abbreviation: one or a few short words ("Penna.", "P.E.I.", "N.W. Terr.").
bool is_abbreviation(std::span<const std::string_view> words) {
    return !words.empty() && words.size() <= 3 &&
           std::ranges::all_of(words, [](std::string_view word) { return word.size() <= 5; });
}

// "X bei Y" and "X b. Y" (normalised "x b y", so a "b" counts only where the part has its dot): X
// near Y; none where the whole is a name.
template <typename Known>
std::optional<std::pair<std::string, std::string>> split_near(const std::string& part, bool dotted, Known is_known) {
    auto words = words_of(part);
    auto says_near = [&](std::string_view word) {
        const auto* near = row_of(nearness_words, word);
        return near && (near->says == Nearness::Between || (near->says == Nearness::BetweenDotted && dotted));
    };
    for (std::size_t i = 1; i + 1 < words.size(); ++i)
        if (says_near(words[i]) && !is_known(part))
            return std::pair{joined(std::span(words).first(i)), joined(std::span(words).subspan(i + 1))};
    return std::nullopt;
}

// The words without the postal codes after a name, and none for a part that is only numbers.
std::vector<std::string_view> without_postal_codes(std::vector<std::string_view> words) {
    if (std::ranges::all_of(words, is_number)) return {};
    while (words.size() > 1 && is_number(words.back()) && words.back().size() >= 4) words.pop_back();
    return words;
}

// A postal code of four or five figures, as French, Belgian, Swiss and Luxembourg records write it
// before a town ("29200 Brest", "8000 Brugge") and French ones after it.
bool is_postal_code(std::string_view word) {
    return (word.size() == 4 || word.size() == 5) && is_number(word);
}

// The département whose number a French postal code begins with ("29200": Finistère's 29), which
// tells the town apart from its namesakes where it holds one; none for a code of four figures.
std::string departement_of_postal_code(std::string_view code) {
    return code.size() == 5 ? std::string(code.substr(0, 2)) : std::string();
}

// An arrondissement of a French city written after it or alone ("Paris XVIIe", "Paris 8ème", "Lyon 3e",
// "Paris 1er arrondissement", "8e arr."): the number of words at the end that say so, none where
// they do not.
std::size_t arrondissement_words_at_end(std::span<const std::string_view> words) {
    static constexpr std::string_view endings[]{"ème", "eme", "er", "re", "e"};
    auto ordinal = [](std::string_view word) {
        for (auto ending : endings) {
            if (!word.ends_with(ending) || word.size() == ending.size()) continue;
            auto number = word.substr(0, word.size() - ending.size());
            // "1er", "1re", "Ier": the first only
            if ((ending == "er" || ending == "re") && number != "1" && number != "i") continue;
            if (is_number(number) ||
                std::ranges::all_of(number, [](char c) { return std::string_view("ivxl").contains(c); }))
                return true;
        }
        return false;
    };
    std::size_t count = 0;
    if (!words.empty() && holds(arrondissement_words, words.back())) count = 1;
    // an ordinal alone is an arrondissement only with its word ("Ire", "XVIe" name other things)
    if (words.size() > count && (count > 0 || words.size() > 1) && ordinal(words[words.size() - count - 1]))
        return count + 1;
    return 0;
}

// "s/" for "sur" in French names ("Chalons s/ Marne", "Boulogne s/Mer").
std::string sur_written_out(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        bool word_start = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-';
        if (word_start && (text[i] == 's' || text[i] == 'S') && i + 1 < text.size() && text[i + 1] == '/') {
            out += "sur ";
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Words before a town's name that say the part names the district around it: the German and
// Austrian Kreis, Amt, Oberamt, Bezirksamt and Bezirkshauptmannschaft, the Polish powiat.
bool is_district_word(std::string_view word) {
    return holds(district_words, word);
}

// Words around a name that say what kind of place it is, the name being the place: a parish, a
// church's parish, a municipality, a province.
bool wraps_before(std::span<const std::string_view> words, std::size_t& length, bool& area) {
    const WordSaying<Kind>* longest = nullptr;
    for (const auto& kind : kind_words_before)
        if (starts_with_words(words, kind.word) && (!longest || kind.word.size() > longest->word.size()))
            longest = &kind;
    if (!longest) return false;
    length = words_of(longest->word).size();
    area = longest->says == Kind::Area;
    return words.size() > length;
}

// The word of a parish after its name, and the countries whose records write it so (none for words
// of many).
std::optional<std::string_view> wraps_after(std::string_view word) {
    const auto* parish = row_of(parish_words_after, word);
    if (!parish) return std::nullopt;
    return parish->written_by;
}

struct Wrapped {
    std::string name;
    std::string_view countries;
};

// Whether the words name a place by its saint and more ("Saint-Pierre-les-Becquets", "Saint-Antoine-de-
// Tilly", "San Cristóbal de Cea"), a parish word before them aside: the saint's name, another name and a
// word that joins them, as French, Spanish and Portuguese places are named. A parish word before such a
// name is the parish of that place ("Paroisse Saint-Antoine-de-Tilly"), not a church's; without one the
// name may be a church's too ("Saint-Nicolas-des-Champs, Paris").
bool names_a_place_by_its_saint(std::span<const std::string_view> words) {
    auto parish_word = [](std::string_view word) {
        const auto* joining = row_of(name_joining_words, word);
        return holds(parish_words_before, word) || (joining && joining->says == Joins::NamesAfterParish);
    };
    while (!words.empty() && parish_word(words.front())) words = words.subspan(1);
    if (words.size() < 4 || !is_saint_word(words.front(), Saint::Place)) return false;
    // ("St Mary de Lode", "St Mary de Crypt": English churches of Norman names)
    if (words[1] == "mary") return false;
    for (std::size_t i = 2; i + 1 < words.size(); ++i)
        if (holds(name_joining_words, words[i])) return true;
    return false;
}

// A church's parish named by its dedication ("Parroquia de San José", "Paroisse Notre-Dame") is a
// church, not a town.
bool names_a_saint(std::span<const std::string_view> words) {
    // "Santiago" is Saint James, but "Santiago de ..." a town's name ("Santiago de Compostela").
    if (!words.empty() && words.front() == "santiago") return words.size() == 1 || words[1] != "de";
    if (names_a_place_by_its_saint(words)) return false;
    return !words.empty() && (is_saint_word(words.front(), Saint::Parish) || names_a_dedication(joined(words)));
}

// Whether the words of a text hold one of the phrases, each a run of whole words.
bool names_any_of(std::string_view text, std::span<const std::string_view> phrases) {
    auto normalized = normalize_place_text(text);
    auto words = words_of(normalized);
    for (std::size_t i = 0; i < words.size(); ++i)
        if (std::ranges::any_of(phrases,
                                [&](auto phrase) { return starts_with_words(std::span(words).subspan(i), phrase); }))
            return true;
    return false;
}

// Whether a text names Canada or its province of Ontario ("Ont.", "Canada West", "C.W.", "U.C.").
bool names_canada(std::string_view text) {
    static constexpr std::string_view names[]{"canada", "ontario", "ont", "c w", "u c"};
    return names_any_of(text, names);
}

template <typename Known>
std::optional<Wrapped> wrapped_name(std::span<const std::string_view> name, const RecordWords& record, Known is_known,
                                    bool in_canada) {
    if (name.empty()) return std::nullopt;
    auto plain = joined(name);
    // A church's parish named by its saint is a church, unless the saint's name written as a
    // dedication names a place the gazetteer knows: the matching tells the place from the church by
    // the parts after it ("Paroisse de Saint-Augustin, Portneuf, Québec").
    if (record.church && names_a_saint(name))
        return names_a_dedication(plain) && is_known(plain) ? std::optional(Wrapped{plain, record.written_by})
                                                            : std::nullopt;
    if (!record.kind.empty() && is_known(plain + " " + std::string(record.kind)))
        return Wrapped{plain + " " + std::string(record.kind), record.written_by};
    if (record.canadian && !in_canada) return std::nullopt;
    if (is_known(plain)) return Wrapped{std::move(plain), record.canadian ? "CA" : record.written_by};
    return std::nullopt;
}

template <typename Known>
std::optional<Wrapped> unwrapped(std::span<const std::string_view> words, Known is_known, bool in_canada) {
    for (const auto& record : record_words_before)
        if (starts_with_words(words, record.word))
            if (auto name = wrapped_name(words.subspan(words_of(record.word).size()), record, is_known, in_canada))
                return name;
    for (const auto& record : record_words_after)
        if (ends_with_words(words, record.word))
            if (auto name =
                    wrapped_name(words.first(words.size() - words_of(record.word).size()), record, is_known, in_canada))
                return name;
    return std::nullopt;
}

// The readings of a name written with the abbreviations of German records inside it ("Frankfurt a.
// M.", "Halle a/S", "Rothenburg o. d. Tauber", "Königsberg i. Pr.", "Beuthen O.S."): the name
// written out, then without its preposition, and the land it names apart, where one does; none for a
// name without them.
struct Written {
    std::vector<std::string> names;
    std::string base;  // the part where the gazetteer knows none of the names
    std::string land;
};

std::optional<Written> written_out(std::span<const std::string_view> words) {
    auto at = std::ranges::find_if(words.begin() + (words.empty() ? 0 : 1), words.end(),
                                   [](std::string_view word) { return word == "a" || word == "i" || word == "o"; });
    if (at == words.end() || std::next(at) == words.end()) return std::nullopt;
    auto base = joined(std::span(words.begin(), at));
    if (is_code(base)) return std::nullopt;  // "O.A. Marbach": a district's short word, no town
    auto rest = std::span(std::next(at), words.end());
    // "Beuthen O.S.": Oberschlesien, a land written as one word
    if (*at == "o" && rest.size() == 1 && rest.front() == "s")
        return Written{{base + " oberschlesien", base + " o s"}, base, "oberschlesien"};
    if (*at == "i" && rest.size() == 1 && rest.front() == "b") {
        Written written{{}, base, "i b"};
        for (auto land : lands_of_b)
            for (std::string_view in : {"im ", "in ", ""})
                written.names.push_back(base + " " + std::string(in) + std::string(land));
        return written;
    }
    bool der = rest.front() == "d" && rest.size() > 1;  // "a. d.", "i. d.", "o. d.": an der, in der, ob der
    if (der) rest = rest.subspan(1);
    // "o. T.": ob der Tauber, the river written alone after "o."
    if (*at == "o" && !der && !(rest.size() == 1 && rest.front() == "t")) return std::nullopt;
    static constexpr std::string_view an[]{"an der", "am", "an"}, in[]{"in", "im", "in der"};
    static constexpr std::string_view an_der[]{"an der"}, in_der[]{"in der"}, ob_der[]{"ob der"};
    std::span<const std::string_view> prepositions = ob_der;
    if (*at == "a") prepositions = der ? std::span<const std::string_view>(an_der) : an;
    if (*at == "i") prepositions = der ? std::span<const std::string_view>(in_der) : in;
    auto name = joined(rest);
    auto kind = Shortened::River;
    auto short_name =
        rest.size() == 1 ? std::ranges::find(short_names, rest.front(), &ShortName::word) : std::end(short_names);
    if (short_name != std::end(short_names)) {
        name = short_name->name;
        kind = short_name->kind;
    } else if (std::ranges::any_of(rest, [](std::string_view word) { return word.size() < 3; })) {
        // an abbreviation it cannot tell ("Stetten a.H."): the part as it is, where the gazetteer
        // knows no whole name of it
        kind = Shortened::Unsure;
    }
    Written written;
    for (auto preposition : prepositions) written.names.push_back(base + " " + std::string(preposition) + " " + name);
    written.names.push_back(base + " " + name);
    written.base = kind == Shortened::Unsure ? joined(words) : base;
    if (kind == Shortened::Land) written.land = name;
    return written;
}

// No place's name runs longer than 32 words, so a name the gazetteer knows that ends a part begins
// among its last words, whatever the words before it: the reading of a sentence or district costs the
// same at any length. The first word after which such a name can begin (never the part's first).
std::size_t first_word_before_a_name(std::span<const std::string_view> words) {
    constexpr std::size_t most_words_of_a_name = 32;
    return words.size() > most_words_of_a_name + 1 ? words.size() - most_words_of_a_name - 1 : 1;
}

// "X paa Y", "X på Y", "X i Y" of Norwegian and Danish records: X in the district or island Y
// ("Næs paa Romerike", "Rud i Sigdal"), read as X qualified by Y where the gazetteer knows X or Y or
// later parts follow, unless it knows the whole name, as written, with "på" or without the word ("Nykøbing Falster").
// An "i" before a word of two letters or fewer or an article is no such word ("Vilanova i la Geltrú", "Freiburg i Br").
template <typename Known>
std::optional<std::pair<std::string, std::string>> split_nordic_qualifier(std::span<const std::string_view> words,
                                                                          bool parts_after, Known is_known) {
    // Without later parts the district must be a name the gazetteer knows.
    auto first = parts_after ? 1 : first_word_before_a_name(words);
    for (std::size_t i = first; i + 1 < words.size(); ++i) {
        auto word = words[i];
        if (!holds(district_after_words, word)) continue;
        auto rest = words.subspan(i + 1);
        if (word == "i" && (rest.front().size() <= 2 || is_article(rest.front()))) continue;
        auto town = joined(words.first(i));
        auto qualifier = joined(rest);
        if (is_known(town + " på " + qualifier)) return std::pair{town + " på " + qualifier, std::string()};
        if (is_known(town + " " + qualifier)) return std::pair{town + " " + qualifier, std::string()};
        // a district the gazetteer does not know after a town it does not know either leaves a text of
        // one part as written, so that no namesake abroad answers for it; later parts say where to
        // look ("Hol i Hallingdal": Hol in Norway, Hallingdal a valley the gazetteer lacks)
        if (is_known(qualifier) || parts_after || is_known(town))
            return std::pair{std::move(town), std::move(qualifier)};
    }
    return std::nullopt;
}

// "Braunau in Böhmen", "Freiberg in Mähren": the town X in the land Y, where the gazetteer knows X,
// and Y as a land; the whole is no name it knows (the caller asks first).
template <typename Known>
std::optional<std::pair<std::string, std::string>> split_land_after_in(std::span<const std::string_view> words,
                                                                       Known is_known, const KnownPlaceName& land) {
    if (!land) return std::nullopt;
    for (std::size_t i = first_word_before_a_name(words); i + 1 < words.size(); ++i) {
        if (words[i] != "in") continue;
        auto town = joined(words.first(i));
        auto name = joined(words.subspan(i + 1));
        if (land(name) && is_known(town)) return std::pair{std::move(town), std::move(name)};
    }
    return std::nullopt;
}

// Whether a text written with the short qualifiers of German towns names a town the gazetteer knows
// by its whole name once they are written out ("Rothenburg o. T.").
bool names_a_town_in_full(std::string_view raw, const KnownPlaceName& known) {
    if (!raw_text_has_dot(raw)) return false;
    auto normalized = normalize_place_text(raw);
    auto written = written_out(words_of(normalized));
    return written && std::ranges::any_of(written->names, known);
}

// A dash with a space on each side separates parts as a comma does ("Crown Hill Cem - Indianapolis
// IN"); a dash within a name ("Stratford-upon-Avon") does not.
std::string dashes_as_commas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t dash = 0;
        for (std::string_view form : {"-", "\u2013", "\u2014"})
            if (text.substr(i).starts_with(form)) dash = form.size();
        bool spaced = dash > 0 && i > 0 && text[i - 1] == ' ' && i + dash < text.size() && text[i + dash] == ' ';
        if (spaced) {
            out += ',';
            i += dash;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Whether the raw words are written short, in capitals or with a dot ("NY", "Ill.").
bool written_short(std::string_view raw) {
    bool letters = false;
    for (char c : raw) {
        if (c == '.') return true;
        if (c >= 'a' && c <= 'z') return false;
        letters = letters || (c >= 'A' && c <= 'Z');
    }
    return letters;
}

// A word of a compass point, which names a land's part ("Deep South", "West Midlands") rather
// than the land.
bool is_compass_word(std::string_view word) {
    return holds(compass_words, word);
}

// Words that join a sentence's words or two places, never a name and a land ("Wales or Normandy",
// "on trip from Cal", "killed by Conn").
bool is_joining_word(std::string_view word) {
    return holds(joining_words, word);
}

// A text without commas that names no place whole, with a comma put before the words that end it
// where they name a country, state or province and the words before them a place the gazetteer
// knows ("Termini Imerese Sicily Italy" is read as "Termini Imerese, Sicily, Italy"), the longest
// such words first ("Wheeling West Virginia"), as far as three lands, or where they name a county
// that holds a place the words before them name ("Mullingar Westmeath"); none where it reads so
// nowhere. Two letters name one only written short ("Indianapolis IN"), so that a name's own last
// word is no code; a note in brackets is no land ("Gainsborough (buried in Denmark)").
std::optional<std::string> lands_apart(std::string_view raw, const KnownPlaceName& known, const KnownPlaceName& land,
                                       const CountyHolds& county, std::size_t lands_left = 3) {
    auto whole = normalize_place_text(raw);
    auto words = words_of(whole);
    if (whole.empty() || std::ranges::any_of(words, is_joining_word) || is_compass_word(whole)) return std::nullopt;
    if (known(whole)) return std::string(raw);
    if (lands_left == 0) return std::nullopt;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] != ' ' && raw[i] != '\t' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) starts.push_back(i);
    constexpr std::size_t most_words_of_a_land = 3;
    for (std::size_t count = std::min(most_words_of_a_land, starts.size()); count > 0; --count) {
        if (count == starts.size()) continue;
        auto at = starts[starts.size() - count];
        auto tail = normalize_place_text(raw.substr(at));
        if (tail.empty() || is_compass_word(tail) || raw.substr(at).find_first_of("()[]") != std::string_view::npos)
            continue;
        if (tail.size() <= 2 && !written_short(raw.substr(at))) continue;
        // "Dudley R.D.": words records write after a place's name say what it was, no land
        if (holds(record_words_after, tail)) continue;
        if (!land(tail) && !(county && county(normalize_place_text(raw.substr(0, at)), tail))) continue;
        // "Isle Man": the Isle of Man written without its "of"
        if (known(normalize_place_text(raw.substr(0, at)) + " of " + tail)) return std::nullopt;
        if (auto head = lands_apart(raw.substr(0, at), known, land, county, lands_left - 1))
            return *head + "," + std::string(raw.substr(at));
    }
    return std::nullopt;
}

// The words of a German church or congregation before its town's name: a word of the confession
// ("Ev.", "Kath.") and the church's word, or one word that ends in it ("Marktkirche Hannover",
// "Domgemeinde Bremen", "Garnisonkirche Potsdam"). The number of those words, none where there are
// none.
std::size_t church_words_before(std::span<const std::string_view> words) {
    std::size_t at = 0;
    for (const auto& confession : congregation_words)
        if (confession.says == Congregation::Confession && starts_with_words(words, confession.word))
            at = std::max(at, words_of(confession.word).size());
    if (at >= words.size()) return 0;
    bool church = std::ranges::any_of(congregation_words, [&](const WordSaying<Congregation>& word) {
        return word.says == Congregation::Church && words[at].ends_with(word.word);
    });
    return church && words.size() > at + 1 ? at + 1 : 0;
}

// A census ward after its city ("Boston Ward 12"): the number of words of the ward, none where
// there is none.
std::size_t ward_words_after(std::span<const std::string_view> words) {
    return words.size() > 2 && words[words.size() - 2] == "ward" && is_number(words.back()) ? 2 : 0;
}

// Words that make a sentence of what comes before "in", "at" or "of" even alone ("Died in Boston",
// "vicinity of Bowling Green").
bool is_sentence_word(std::string_view word) {
    return holds(sentence_words, word);
}

// A word for a kind of land or water before "of" that makes a name of it ("Isle of Wight", "Hill of
// Tara", "Port of Spain").
bool names_a_feature(std::string_view word) {
    const auto* feature = row_of(feature_words, word);
    return feature && says_any(feature->says, Feature::BeforeOf);
}

// A sentence that names its place after "in", "at" or "of" ("Died at the home of her daughter in
// Eau Claire", "4 miles north of Wichita", "3 mi. SW of Ames"): the place's name, the first after
// such a word that the gazetteer knows, where the words before it name no place and make a
// sentence (two words or more, a distance, or a word of the record's); whether it names a place
// near the one the record meant (a distance, "vicinity", a battle). None for a name with such a
// word in it ("Isle of Wight", "Port of Spain"), which the gazetteer knows whole.
template <typename Known>
std::optional<std::pair<std::string, bool>> named_in_sentence(std::span<const std::string_view> words, Known is_known) {
    for (std::size_t i = first_word_before_a_name(words); i + 1 < words.size(); ++i) {
        auto word = words[i];
        // ("Family cemetery on farm near Lexington": "near" within a part names a site near the
        // town, which the parts after it place)
        if (word != "in" && word != "at" && word != "of") continue;
        auto before = words.first(i);
        bool distance = is_number(before.front());
        if (before.size() < 2 && !distance && !is_sentence_word(before.front())) continue;
        // ("died at home": no place; "the Hill of Tara", "Isle of Anglesey": a place named by its
        // land's kind, which a name the gazetteer knows whole would answer)
        if (is_everyday_word(words[i + 1]) || names_a_feature(before.back())) continue;
        auto name = joined(words.subspan(i + 1));
        if (!is_known(name) || is_known(joined(before))) continue;
        // a battle or siege was fought at or near the town it is named after
        auto near_word = [](std::string_view w) {
            const auto* near = row_of(nearness_words, w);
            return near && near->says == Nearness::InSentence;
        };
        bool near = distance || std::ranges::any_of(before, near_word);
        return std::pair{std::move(name), near};
    }
    return std::nullopt;
}

// Whether a text names South Carolina ("S.C.", "SC", "South Carolina").
bool names_south_carolina(std::string_view text) {
    static constexpr std::string_view names[]{"south carolina", "s c", "sc"};
    return names_any_of(text, names);
}

// A place named inside words the reading sets aside: a German church's town, a city's census ward,
// a district of South Carolina (its county: "Edgefield District"), a sentence's place. `name` is
// empty for a frazione the gazetteer does not know before the part that names its comune.
struct Within {
    std::string name;
    bool near = false;
};
template <typename Known>
std::optional<Within> named_within(std::span<const std::string_view> words, Known is_known, bool in_south_carolina,
                                   bool first_part, std::size_t parts_after) {
    if (words.size() < 2) return std::nullopt;
    auto known_or_none = [&](std::span<const std::string_view> name) {
        auto text = joined(name);
        return is_known(text) ? std::optional<Within>(Within{std::move(text)}) : std::nullopt;
    };
    // ("Kath. Kirche St. Marien, Bonn": the church of a saint, no place)
    if (auto church = church_words_before(words); church > 0 && !names_a_saint(words.subspan(church)))
        if (auto name = known_or_none(words.subspan(church))) return name;
    if (auto ward = ward_words_after(words))
        if (auto name = known_or_none(words.first(words.size() - ward))) return name;
    if (in_south_carolina && (words.back() == "district" || words.back() == "dist")) {
        auto county = joined(words.first(words.size() - 1)) + " county";
        if (is_known(county)) return Within{std::move(county)};
    }
    if (words.front() == "frazione" && parts_after > 0) return Within{};
    // A fort the gazetteer does not know, named alone, stands at or near the town named after it
    // ("Ft. Leavenworth"). With a part after it, that part holds it: a fort is as often named after
    // a person as after a town ("Fort Jackson, South Carolina" is no Jackson of that state).
    // ("Fort St. George, Madras": a fort of its own, named for its saint)
    if ((words.front() == "fort" || words.front() == "ft") && first_part && parts_after == 0 &&
        !names_a_saint(words.subspan(1)))
        if (auto name = known_or_none(words.subspan(1))) return Within{std::move(name->name), true};
    if (auto sentence = named_in_sentence(words, is_known)) return Within{std::move(sentence->first), sentence->second};
    return std::nullopt;
}

// A place text names a handful of places. The matching weighs each part against the parts after it,
// so a longer text (a note, a damaged field) is read only as far as its first parts.
constexpr std::size_t most_parts_read = 32;

}  // namespace

PlaceReading read_place_text(std::string_view written_text, const KnownPlaceName& known,
                             const KnownPlaceName& land_named, const CountyHolds& county) {
    PlaceReading reading;
    // "Chalons s/ Marne"; "Lennox & Addington"
    std::string words_written_out;
    if (written_text.find('/') != std::string_view::npos || written_text.find('&') != std::string_view::npos) {
        words_written_out = sur_written_out(written_text);
        for (auto at = words_written_out.find('&'); at != std::string::npos; at = words_written_out.find('&', at + 5))
            words_written_out.replace(at, 1, " and ");
    }
    std::string_view whole_text = words_written_out.empty() ? written_text : std::string_view(words_written_out);
    std::string separated(whole_text);
    if (whole_text.find(',') == std::string_view::npos) {
        separated = dashes_as_commas(whole_text);
        // ("Rothenburg o. T." is Rothenburg ob der Tauber, not a Rothenburg of Oklahoma Territory)
        if (known && land_named && separated.find(',') == std::string::npos && !names_a_town_in_full(separated, known))
            separated = lands_apart(separated, known, land_named, county).value_or(separated);
    }
    std::string_view text = separated;
    bool after_near = false;  // the parts after "near Y" qualify Y
    const bool in_canada = names_canada(text);
    const bool in_south_carolina = names_south_carolina(text);
    const bool codes_in_capitals = capitals_are_codes(text);
    for (std::size_t read = 1;; ++read) {
        auto comma = text.find(',');
        auto raw = read_raw_part(text.substr(0, comma));
        if (raw.now.empty() && !raw.with_notes.empty() && raw.with_notes != raw.text && known &&
            known(raw.with_notes)) {
            raw.text = std::move(raw.with_notes);
            raw.code.clear();
            raw.notes.clear();
        }
        reading.unsure = reading.unsure || raw.unsure;
        if (!raw.now.empty() && !reading.now) reading.now = raw.now;
        auto words = words_of(raw.text);
        Said said = Said::Nothing;
        std::size_t skip = 0;
        // ("in Ottumwa"; "In her home at Red Wing" is a sentence, read below)
        while (skip + 1 < words.size() && is_word_before_a_place(words[skip]) &&
               (words[skip] != "in" || (known && known(joined(std::span(words).subspan(skip + 1)))))) {
            if (auto word = said_by(words[skip]); word != Said::Nothing) said = word;
            ++skip;
        }
        bool whole = skip > 0 && known && known(raw.text);
        if (whole) skip = 0, said = Said::Nothing;
        auto rest = std::span<const std::string_view>(words).subspan(skip);
        // "Of, London, Middlesex": a person's tie to the place the parts after it name, no place
        // of its own
        bool tie_alone = reading.parts.empty() && words.size() == 1 && comma != std::string_view::npos &&
                         is_word_before_a_place(words.front()) && said_by(words.front()) == Said::Nothing;
        // "at home", "of this parish", "at the mill": words of everyday speech, no place; "at The
        // Hague" names one.
        bool everyday =
            skip > 0 && !rest.empty() &&
            (is_everyday_word(rest.front()) || (is_article(rest.front()) && !(known && known(joined(rest))))) &&
            !(known && named_in_sentence(rest, known));
        // "At home near Tupelo": the everyday words say where, "near" names the town
        if (everyday && known)
            if (auto near = std::ranges::find(rest, std::string_view("near"));
                near != rest.end() && near + 1 != rest.end())
                if (known(joined(std::span(near + 1, rest.end())))) {
                    everyday = false, said = Said::Near;
                    rest = std::span(near + 1, rest.end());
                }
        // A département's number after a town stays: it tells the town's namesakes apart. After
        // words of nearness or doubt a number names nothing ("Leeds, near 2").
        std::vector<std::string_view> kept(rest.begin(), rest.end());
        if (reading.parts.empty() || skip > 0 || kept.size() != 1 || !is_departement_number(kept.front()))
            kept = without_postal_codes(std::move(kept));
        auto is_known = [&](const std::string& name) { return known && known(name); };
        // "Paris 8ème", "Lyon 3e", "Paris 1er arrondissement": the city; an arrondissement alone
        // names no place of its own ("8e arrondissement, Paris").
        bool arrondissement = false;
        if (auto count = arrondissement_words_at_end(kept); count > 0 && !is_known(joined(kept))) {
            auto city = std::span(kept).first(kept.size() - count);
            arrondissement = city.empty() || is_known(joined(city));
            if (arrondissement) kept.resize(city.size());
        }
        // A postal code before a town is set aside ("8000 Brugge"); a French one's first figures
        // name the town's département ("29200 Brest": Finistère), which tells it from its namesakes.
        std::string departement;
        bool postal_town =
            kept.size() > 1 && is_postal_code(kept.front()) && is_known(joined(std::span(kept).subspan(1)));
        if (postal_town) {
            departement = departement_of_postal_code(kept.front());
            kept.erase(kept.begin());
        }
        auto part = joined(kept);
        bool district = false, by_kind = false, dotted = raw_text_has_dot(text.substr(0, comma));
        // "Halle a/S" shortens as "Halle a. S." does
        bool shortened = dotted || text.substr(0, comma).find('/') != std::string_view::npos;
        std::string land;
        // The codes written after the name, each a part after it ("Alba (CN)", "Lausanne VD").
        std::vector<std::string> codes;
        if (!raw.code.empty()) codes.push_back(raw.code);
        if (!departement.empty()) codes.push_back(std::move(departement));
        // the arrondissements of Paris, Lyon and Marseille are France's
        if (arrondissement && !kept.empty()) codes.emplace_back("france");
        // a note in brackets that names a place the gazetteer knows qualifies the part that names one
        // ("Orléans (Loiret)", "Vienne (Isère)"); a letter or two is a code of another kind ("Tanum (O)")
        if (!raw.notes.empty() && is_known(part))
            for (auto& note : raw.notes)
                if (fold_place_text(note).size() > 2 && !names_a_site(note) && is_known(note))
                    codes.push_back(std::move(note));
        std::string_view countries;
        if (!part.empty() && !is_known(part)) {
            std::size_t length = 0;
            auto before_capitals = kept.size() > 1 && !raw.capitals.empty() && kept.back() == raw.capitals
                                       ? joined(std::span(kept).first(kept.size() - 1))
                                       : std::string();
            if (!before_capitals.empty() && is_known(before_capitals)) {
                part = std::move(before_capitals);
                codes.push_back(raw.capitals);
            } else if (kept.size() > 1 && is_district_word(kept.front())) {
                district = true;
                part = joined(std::span(kept).subspan(1));
            } else if (auto wrapped = unwrapped(kept, is_known, in_canada)) {
                part = std::move(wrapped->name);
                countries = wrapped->countries;
            } else if (wraps_before(kept, length, by_kind)) {
                part = joined(std::span(kept).subspan(length));
            } else if (auto lands = kept.size() > 1 ? wraps_after(kept.back()) : std::nullopt) {
                part = joined(std::span(kept).first(kept.size() - 1));
                countries = *lands;
            } else if (auto within = named_within(kept, is_known, in_south_carolina, reading.parts.empty(),
                                                  static_cast<std::size_t>(std::ranges::count(text, ',')))) {
                part = std::move(within->name);
                if (within->near && said == Said::Nothing) said = Said::Near;
            } else if (auto written = shortened ? written_out(kept) : std::nullopt) {
                auto name = std::ranges::find_if(written->names, is_known);
                // a town's name in the spelling of its time, a C for today's K ("Cöln a. Rhein",
                // "Carlstadt a. Main")
                auto with_k = [](const std::string& text) { return "k" + text.substr(1); };
                if (name == written->names.end())
                    name = std::ranges::find_if(written->names, [&](const std::string& text) {
                        return text.starts_with('c') && is_known(with_k(text));
                    });
                part = name == written->names.end() ? written->base : is_known(*name) ? *name : with_k(*name);
                if (name == written->names.end()) land = written->land;
                if (name == written->names.end() && part.starts_with('c') && !is_known(part) && is_known(with_k(part)))
                    part = with_k(part);
            } else if (auto nordic = shortened
                                         ? std::nullopt
                                         : split_nordic_qualifier(kept, comma != std::string_view::npos, is_known)) {
                part = std::move(nordic->first);
                land = std::move(nordic->second);
                if (!land.empty()) countries = "NO DK";
            } else if (auto in_land = split_land_after_in(kept, is_known, land_named)) {
                part = std::move(in_land->first);
                land = std::move(in_land->second);
            }
        }
        auto words_of_part = words_of(part);
        // ("St Andrew's Church" is a church, not a town with its church)
        auto site_words = site_words_at_end(words_of_part);
        bool site_after =
            site_words > 0 && site_words < words_of_part.size() && !is_known(part) && !names_a_dedication(part);
        if (part.empty() || tie_alone ||
            (!whole && (says_where_without_a_place(words) || everyday || (numbers_a_lot(words) && !is_known(part))))) {
            // names no place; words of nearness or doubt before a number or a sign name none either
            // ("Halifax, near 12, Yorkshire"): the text reads as if they were absent
        } else if (is_site_word(part)) {
            // a site within the town the part before it names ("Windsor, Castle"), unless the two
            // are a palace's name ("Buckingham, Palace"); or a word on its own
            if (!reading.parts.empty() && !after_near) {
                auto& before = reading.parts.back();
                if (is_known(before + " " + part)) before += " " + part;
                else reading.sites.push_back(reading.parts.size() - 1);
            }
        } else if (site_after && !after_near && said != Said::Near) {
            // a town and its site word in one part ("Windsor Castle"), as over two
            reading.parts.push_back(joined(std::span(words_of_part).first(words_of_part.size() - site_words)));
            reading.sites.push_back(reading.parts.size() - 1);
            reading.named_sites.push_back(reading.parts.size() - 1);
        } else if (auto split = split_near(part, dotted, is_known); split && !after_near) {
            // "Deutz bei Köln": Deutz near Köln, the parts after it qualifying Köln
            reading.parts.push_back(std::move(split->first));
            reading.near.push_back(std::move(split->second));
            after_near = true;
        } else if (after_near) {
            reading.near.push_back(std::move(part));
        } else if (said == Said::Near && !reading.parts.empty()) {
            reading.near.push_back(std::move(part));
            after_near = true;
        } else {
            reading.unsure = reading.unsure || said != Said::Nothing;
            if (district) reading.districts.push_back(reading.parts.size());
            // a postal code is a town's, as a site word after it says ("4000 Liège": the city, not
            // its province)
            if (postal_town) reading.sites.push_back(reading.parts.size());
            if (by_kind) reading.areas_by_kind.push_back(reading.parts.size());
            if ((dotted && is_abbreviation(kept)) || (codes_in_capitals && written_in_capitals(text.substr(0, comma))))
                reading.abbreviated.push_back(reading.parts.size());
            if (!countries.empty()) reading.countries.emplace_back(reading.parts.size(), countries);
            reading.parts.push_back(std::move(part));
            if (!land.empty()) reading.parts.push_back(std::move(land));
            for (auto& code : codes) reading.parts.push_back(std::move(code));
        }
        if (comma == std::string_view::npos || read == most_parts_read) break;
        text.remove_prefix(comma + 1);
    }
    return reading;
}

std::vector<std::string> readings_of(const std::string& part) {
    // Words written short within a name ("Hr. Grace": Harbour Grace), and a generic word written short
    // after one.
    auto written_out = [](std::string_view word, Short where) {
        const auto* short_word = row_of(short_words, word);
        return short_word && short_word->where == where ? short_word : nullptr;
    };
    auto words = words_of(part);
    bool changed = false, point = false;
    for (auto& word : words) {
        const auto* full = written_out(word, Short::Within);
        if (full) word = full->whole, changed = true, point = point || full->word == "pt";
    }
    if (words.size() > 1) {
        const auto* full = written_out(words.back(), Short::AfterName);
        if (full) words.back() = full->whole, changed = true;
        // "Co. Monaghan", as Ireland's and Durham's records write their counties
        if (words.front() == "co") words.front() = "county", changed = true;
    }
    if (!changed) return {part};
    std::vector<std::string> readings{part, joined(words)};
    // "Pt." is Point or Port: "Pt. Pleasant", "Pt. Huron"
    if (point) {
        std::ranges::replace(words, std::string_view("point"), std::string_view("port"));
        readings.push_back(joined(words));
    }
    return readings;
}

bool is_code(std::string_view normalized) {
    std::size_t letters = 0;
    for (char c : normalized) {
        if (c >= 'a' && c <= 'z') ++letters;
        else if (c != ' ') return false;
    }
    return letters >= 1 && letters <= 3;
}

bool names_a_site(std::string_view normalized) {
    auto words = words_of(normalized);
    // An address: a house number, or a street ("17 Bruton St.", "Sussex Square").
    if (words.empty()) return false;
    if (std::ranges::all_of(words.front(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    if (words.size() > 1 && holds(street_words, words.back())) return true;
    // A name that ends in a word of land or water is a place's, whatever it begins with ("Church
    // Point", "Chapel Hill").
    if (const auto* feature = words.size() > 1 ? row_of(feature_words, words.back()) : nullptr;
        feature && says_any(feature->says, Feature::EndsAName))
        return false;
    // ("Paroisse Saint-Antoine-de-Tilly": the parish of a place, which the text names)
    if (holds(parish_words_before, words.front()) && names_a_place_by_its_saint(words)) return false;
    // A church by its dedication ("St Giles", "Holy Trinity", "All Saints"): a place the gazetteer
    // knows by such a name is a town, so only one it does not know is read so.
    if (names_a_dedication(normalized)) return true;
    return std::ranges::any_of(words, [](std::string_view word) { return holds(site_words, word); });
}

bool names_a_dedication(std::string_view normalized) {
    auto words = words_of(normalized);
    if (words.size() > 1 && is_saint_word(words.front(), Saint::Church)) return true;
    return std::ranges::any_of(dedication_words,
                               [&](const Word& phrase) { return starts_with_words(words, phrase.word); });
}

}  // namespace brevanty
