// The marks of one part of a place text, before its words are read.
// Takes: one raw comma-separated part, or its normalised words.
// Gives: the part with its marks of doubt and its notes in brackets taken off (a note of what the place
// is now, a code in brackets, the other notes kept apart), the two capitals after it; whether its
// words are numbers, postal codes, a département's number, an arrondissement, an abbreviation or a
// code in capitals; "s/" written out; the readings of a part's abbreviated words, those of German
// towns' qualifiers among them.
// Keeps: no look-up: what the gazetteer knows is the caller's to ask.
#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "places/gazetteer.h"
#include "places/place_reading_internal.h"

namespace brevanty {

namespace reading {

using namespace place_words;

namespace {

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

// What a note in brackets says the place is now ("now Merseyside", "thans Eindhoven"); empty for
// another note.
std::string now_of_note(std::string_view note) {
    auto words = words_of(note);
    if (words.size() < 2 || !holds(now_words, words.front())) return {};
    return joined(std::span(std::next(words.begin()), words.end()));
}

// A part holds a note or two; each note read costs a pass over the whole part, so the notes after
// these many stay in the text as words (nested or repeated brackets, hundreds of them, are no record's).
constexpr std::size_t most_notes_read = 8;

}  // namespace

// A number: the postal code after a name ("Springfield, IL 62704"), four or more digits, or a
// département's number ("Aurillac, 15").
bool is_number(std::string_view word) {
    return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a French département as records write it after a town ("29", "01", "2A").
bool is_departement_number(std::string_view word) {
    return (word.size() <= 2 && is_number(word)) || word == "2a" || word == "2b";
}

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
            auto now = now_of_note(note);
            bool rest = !normalize_place_text(text.substr(0, start) + text.substr(end + 1)).empty();
            // A part that is only a note in brackets ("[Liverpool]") is the editor's place.
            if (!rest && now.empty()) {
                text[start] = text[end] = ' ';
                continue;
            }
            if (!now.empty() && part.now.empty()) part.now = now;
            if (is_code_note(note) && part.code.empty()) part.code = note;
            // "London (probably)": a note of doubt
            auto words = words_of(note);
            part.unsure = part.unsure || (words.size() == 1 && said_by(words.front()) == Said::Unsure);
            if (!note.empty() && now.empty() && !is_code_note(note) && !part.unsure) part.notes.push_back(note);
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
    auto now = std::ranges::find_if(words, [](std::string_view word) {
        const auto* row = row_of(now_words, word);
        return row != nullptr && row->says == NowNote::Anywhere;
    });
    if (now != words.begin() && now != words.end() && std::next(now) != words.end()) {
        part.now = joined(std::span(std::next(now), words.end()));
        part.text = joined(std::span(words.begin(), now));
    }
    return part;
}

// Whether the raw part is written with a dot ("Penna.", "Frankfurt a. M.").
bool raw_text_has_dot(std::string_view raw) {
    return raw.find('.') != std::string_view::npos;
}

// The word at the index (as the normalised part counts its words) as the raw part writes it, where it
// writes it with a dot and a space after it ("b. Adelaide"); empty where not ("D.C.", "M.-Gladbach").
std::string_view word_written_with_dot(std::string_view raw, std::size_t index) {
    auto in_word = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
    };
    std::size_t word = 0;
    for (std::size_t i = 0; i < raw.size();) {
        if (!in_word(raw[i])) {
            ++i;
            continue;
        }
        auto end = i;
        while (end < raw.size() && in_word(raw[end])) ++end;
        if (word++ == index) {
            bool dotted = raw.substr(end).starts_with(". ") || raw.substr(end).starts_with(".\t");
            return dotted ? raw.substr(i, end - i) : std::string_view();
        }
        i = end;
    }
    return {};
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

namespace {

// A Roman numeral of an arrondissement, the first to the twentieth: "Ville" and "Le" are none.
bool is_arrondissement_numeral(std::string_view number) {
    static constexpr std::string_view numerals[]{"i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
                                                 "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
    return std::ranges::find(numerals, number) != std::end(numerals);
}

}  // namespace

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
            if (is_number(number) || is_arrondissement_numeral(number)) return true;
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
    // a land of the table written whole ("Königsberg i. d. Neumark")
    if (short_name == std::end(short_names)) short_name = std::ranges::find(short_names, name, &ShortName::name);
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

// "Landsberg/Warthe", "Rothenburg/Tauber", "Königsberg/Neumark": a town with its river or land after a slash,
// read as "a.", "o. d." and "i." write them ("Landsberg a. d. Warthe"); a land of the short forms is read
// apart, as after "i. d." ("Königsberg i. d. Neumark": Königsberg in the Neumark).
std::optional<Written> written_out_after_slash(std::span<const std::string_view> words) {
    using Between = std::vector<std::string_view>;
    if (words.size() < 2) return std::nullopt;
    std::optional<Written> all;
    for (const auto& between : {Between{"a"}, Between{"o", "d"}, Between{"i"}}) {
        std::vector<std::string_view> with(words.begin(), words.end() - 1);
        with.insert(with.end(), between.begin(), between.end());
        with.push_back(words.back());
        auto written = written_out(with);
        if (!written) continue;
        if (!all) all = Written{{}, written->base, {}};
        all->names.insert(all->names.end(), written->names.begin(), written->names.end());
        if (!written->land.empty()) all->land = written->land;
    }
    if (all && !all->land.empty()) all->names.clear();
    return all;
}

// A compass point written short at either end of a name of several words, a letter alone only at its
// end ("Nth Fitzroy", "Brunswick E"): the point written out, the name without it, and whether it
// stood after the name.
struct CompassShort {
    std::string whole;
    std::string name;
    bool after;
};
std::optional<CompassShort> compass_written_short(std::span<const std::string_view> words) {
    if (words.size() < 2) return std::nullopt;
    auto compass = [](std::string_view word) {
        const auto* short_word = row_of(short_words, word);
        return short_word && short_word->where == Short::Compass ? short_word : nullptr;
    };
    const auto* before = compass(words.front());
    const auto* after = compass(words.back());
    if (before && before->word.size() == 1) before = nullptr;
    if (!before && !after) return std::nullopt;
    auto name = joined(before ? words.subspan(1) : words.first(words.size() - 1));
    return CompassShort{std::string(before ? before->whole : after->whole), std::move(name), !before};
}

}  // namespace reading

using namespace reading;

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
        if (!full && words.size() > 1) full = written_out(word, Short::InName);
        if (!full && words.size() > 1 && &word == &words.front()) full = written_out(word, Short::Leading);
        if (full) word = full->whole, changed = true, point = point || full->word == "pt";
    }
    if (words.size() > 1) {
        const auto* full = written_out(words.back(), Short::AfterName);
        if (full) words.back() = full->whole, changed = true;
        // "Co. Monaghan", as Ireland's and Durham's records write their counties
        if (words.front() == "co") words.front() = "county", changed = true;
    }
    std::vector<std::string> readings{part};
    if (changed) readings.push_back(joined(words));
    // "Pt." is Point or Port: "Pt. Pleasant", "Pt. Huron"
    if (point) {
        std::ranges::replace(words, std::string_view("point"), std::string_view("port"));
        readings.push_back(joined(words));
    }
    // "St. Anne de Beaupré": Sainte-Anne-de-Beaupré too
    if (words.size() > 1 && words.front() == "saint" && holds(women_saints_after_st, fold_place_text(words[1]))) {
        auto women = words;
        women.front() = "sainte";
        readings.push_back(joined(women));
    }
    // "Nth Fitzroy": North Fitzroy and Fitzroy North
    if (auto compass = compass_written_short(words)) {
        readings.push_back(compass->whole + " " + compass->name);
        readings.push_back(compass->name + " " + compass->whole);
    }
    return readings;
}

std::optional<std::string> compass_turned_before(const std::string& part) {
    // as the last readings above turn it, the words written short within the name written out
    auto words = words_of(part);
    for (auto& word : words)
        if (const auto* full = row_of(short_words, word); full && full->where == Short::Within) word = full->whole;
    auto compass = compass_written_short(words);
    if (!compass || !compass->after) return std::nullopt;
    return compass->whole + " " + compass->name;
}

std::optional<std::string> read_the_other_way(const std::string& part) {
    auto words = words_of(part);
    if (words.size() < 2) return std::nullopt;
    const auto* other = row_of(short_words_read_two_ways, words.back());
    if (!other) return std::nullopt;
    words.back() = other->whole;
    return joined(words);
}

bool is_code(std::string_view normalized) {
    std::size_t letters = 0;
    for (char c : normalized) {
        if (c >= 'a' && c <= 'z') ++letters;
        else if (c != ' ') return false;
    }
    return letters >= 1 && letters <= 3;
}

}  // namespace brevanty
