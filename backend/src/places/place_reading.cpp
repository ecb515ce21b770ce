#include "places/place_reading.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "places/gazetteer.h"

namespace brevanty {

namespace {

using WordPair = std::pair<std::string_view, std::string_view>;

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
// of a person's tie to it ("of Liverpool"), which says nothing of the place itself.
Said said_by(std::string_view word) {
    static constexpr std::pair<std::string_view, Said> words[]{
        {"near", Said::Near},   {"nr", Said::Near},         {"prob", Said::Unsure}, {"probably", Said::Unsure},
        {"poss", Said::Unsure}, {"possibly", Said::Unsure}, {"abt", Said::Unsure},  {"about", Said::Unsure},
        {"of", Said::Nothing},  {"at", Said::Nothing},
    };
    auto found = std::ranges::find(words, word, &std::pair<std::string_view, Said>::first);
    return found == std::end(words) ? Said::Nothing : found->second;
}

bool is_word_before_a_place(std::string_view word) {
    return word == "of" || word == "at" || said_by(word) != Said::Nothing;
}

// A part that is only a site word: with the part before it, it names a site within a town.
bool is_site_word(std::string_view part) {
    static constexpr std::string_view words[]{"palace", "abbey", "castle", "cathedral", "chapel", "church"};
    return std::ranges::find(words, part) != std::end(words);
}

// One raw part with its marks of doubt ("Cork?", "Cork (?)") and its note of what the place is
// now ("England (now Merseyside)", "Lancashire now Merseyside") taken off.
struct RawPart {
    std::string text;  // normalised
    bool unsure = false;
    std::string now;  // normalised, empty when none
};

RawPart read_raw_part(std::string_view raw) {
    RawPart part;
    std::string text(raw);
    for (std::string_view mark : {"(?)", "[?]"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, mark.size());
            part.unsure = true;
        }
    for (auto [open, close] : {std::pair('(', ')'), std::pair('[', ']')}) {
        auto start = text.find(open);
        auto end = start == std::string::npos ? start : text.find(close, start);
        if (end == std::string::npos) continue;
        auto note = normalize_place_text(std::string_view(text).substr(start + 1, end - start - 1));
        if (!note.starts_with("now ")) continue;
        part.now = note.substr(4);
        text.erase(start, end - start + 1);
    }
    auto last = text.find_last_not_of(" \t");
    if (last != std::string::npos && text[last] == '?') {
        part.unsure = true;
        text.erase(last);
    }
    part.text = normalize_place_text(text);
    auto words = words_of(part.text);
    auto now = std::ranges::find(words, std::string_view("now"));
    if (now != words.begin() && now != words.end() && std::next(now) != words.end()) {
        part.now = joined(std::span(std::next(now), words.end()));
        part.text = joined(std::span(words.begin(), now));
    }
    return part;
}

}  // namespace

PlaceReading read_place_text(std::string_view text, const KnownPlaceName& known) {
    PlaceReading reading;
    while (true) {
        auto comma = text.find(',');
        auto raw = read_raw_part(text.substr(0, comma));
        reading.unsure = reading.unsure || raw.unsure;
        if (!raw.now.empty() && !reading.now) reading.now = raw.now;
        auto words = words_of(raw.text);
        Said said = Said::Nothing;
        std::size_t skip = 0;
        while (skip + 1 < words.size() && is_word_before_a_place(words[skip])) {
            if (auto word = said_by(words[skip]); word != Said::Nothing) said = word;
            ++skip;
        }
        if (skip > 0 && known && known(raw.text)) skip = 0, said = Said::Nothing;
        auto part = joined(std::span(words).subspan(skip));
        if (said == Said::Near && !reading.parts.empty() && !reading.near) reading.near = std::move(part);
        else if (!part.empty()) {
            reading.unsure = reading.unsure || said != Said::Nothing;
            if (is_site_word(part) && !reading.parts.empty()) reading.parts.back() += " " + part;
            else reading.parts.push_back(std::move(part));
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return reading;
}

std::vector<std::string> readings_of(const std::string& part) {
    // Words written short within a name, and a generic word written short after one.
    static constexpr WordPair within[]{{"mt", "mount"}, {"ft", "fort"}, {"st", "saint"}};
    static constexpr WordPair after[]{{"co", "county"}, {"cnty", "county"}, {"cty", "county"}, {"par", "parish"}};
    auto words = words_of(part);
    bool changed = false;
    for (auto& word : words) {
        auto full = std::ranges::find(within, word, &WordPair::first);
        if (full != std::end(within)) word = full->second, changed = true;
    }
    if (words.size() > 1) {
        auto full = std::ranges::find(after, words.back(), &WordPair::first);
        if (full != std::end(after)) words.back() = full->second, changed = true;
    }
    if (!changed) return {part};
    return {part, joined(words)};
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
    static constexpr std::string_view site_words[]{
        "abbey",  "academy",  "asylum",    "castle",     "cathedral",  "cemetary",    "cemetery", "ch",
        "chap",   "chapel",   "church",    "churchyard", "college",    "crematorium", "farm",     "graveyard",
        "hall",   "home",     "hospital",  "hotel",      "house",      "infirmary",   "inn",      "jail",
        "kirk",   "manor",    "meeting",   "minster",    "mosque",     "palace",      "priory",   "prison",
        "school", "seminary", "synagogue", "temple",     "university", "workhouse"};
    return std::ranges::any_of(words_of(normalized), [](std::string_view word) {
        return std::ranges::find(site_words, word) != std::end(site_words);
    });
}

}  // namespace brevanty
