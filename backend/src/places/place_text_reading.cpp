// Reading a place text as records write it, before any look-up.
// Takes: a place text as written; whether the gazetteer knows a name, whether a name is a land's and
// whether a county holds a place.
// Gives: its parts that name places, in order, with what the words and marks around them say: the
// record's doubt, a town the place lies near, a note of what it is now, sites, districts,
// abbreviations, areas named by their kind and the countries whose records write a parish's word.
// Keeps: the first 32 parts only; a text without commas is read in parts only where its last words
// name a land or county; the parts keep the order they are written in.
#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "places/gazetteer.h"
#include "places/place_reading_internal.h"

namespace brevanty {

namespace {

using namespace reading;
using namespace place_words;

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

// Whether a text written with the short qualifiers of German towns names a town the gazetteer knows
// by its whole name once they are written out ("Rothenburg o. T.").
bool names_a_town_in_full(std::string_view raw, const KnownPlaceName& known) {
    if (!raw_text_has_dot(raw)) return false;
    auto normalized = normalize_place_text(raw);
    auto written = written_out(words_of(normalized));
    return written && std::ranges::any_of(written->names, known);
}

// A German town's name with its qualifiers short ("Halle a. S.", "Halle a/S"), else with its river or land
// after a slash ("Landsberg/Warthe"), where the gazetteer knows the whole name or the land is one of the
// short forms' ("Bordeaux/Berlin" is no town on a river).
std::optional<Written> written_with_qualifier(std::span<const std::string_view> words, bool shortened, bool slashed,
                                              const KnownPlaceName& known) {
    auto written = shortened ? written_out(words) : std::nullopt;
    if (written || !slashed) return written;
    written = written_out_after_slash(words);
    if (written && written->land.empty() && std::ranges::none_of(written->names, known)) return std::nullopt;
    return written;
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

// Whether a hyphen joins two of the raw words, a letter or an initial's dot before it and a letter after it
// ("Port-Royal", "N.-F."), as French writes a place's name; a dash between words is none ("Cem - Indianapolis").
bool words_joined_by_hyphens(std::string_view raw) {
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t at = 1; at + 1 < raw.size(); ++at)
        if (raw[at] == '-' && (letter(raw[at - 1]) || raw[at - 1] == '.') && letter(raw[at + 1])) return true;
    return false;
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

// Whether a text names South Carolina ("S.C.", "SC", "South Carolina").
bool names_south_carolina(std::string_view text) {
    static constexpr std::string_view names[]{"south carolina", "s c", "sc"};
    return names_any_of(text, names);
}

// A place text names a handful of places. The matching weighs each part against the parts after it,
// so a longer text (a note, a damaged field) is read only as far as its first parts.
constexpr std::size_t most_parts_read = 32;

// The text with its parts apart: "s/" and "&" written out ("Chalons s/ Marne", "Lennox & Addington");
// in a text without commas, a dash between words as a comma, and a comma before the words that end it
// where they name a land.
std::string text_in_parts(std::string_view written_text, const KnownPlaceName& known, const KnownPlaceName& land_named,
                          const CountyHolds& county) {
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
    return separated;
}

// One raw part as the reading sees it: the part written between its commas, whether a comma follows
// it, how many parts follow it in the whole text and whether it is the text's first.
struct RawText {
    std::string_view text;
    bool comma_after = false;
    std::size_t parts_after = 0;
    bool first = false;
    std::string_view rest = {};  // the parts after it, as written
};

// The words of one part, and what the words before its place say ("near Dublin", "of Liverpool").
struct PartWords {
    std::vector<std::string_view> words;  // all of them
    std::size_t first = 0;                // the first word of the place
    std::size_t skip = 0;                 // the words before the place read off
    Said said = Said::Nothing;
    bool whole = false;           // the part names a place the gazetteer knows whole, words before it and all
    bool tie_alone = false;       // a person's tie alone before the parts that name the place ("Of, London")
    bool register_alone = false;  // a register's words alone ("Greek Catholic parish")
    bool everyday = false;        // words of everyday speech, no place ("at home")

    std::span<const std::string_view> rest() const { return std::span(words).subspan(first); }
};

// The name one part gives the place, with what is written around it.
struct NamedPart {
    std::vector<std::string_view> kept;  // the words without postal codes and an arrondissement
    std::string name;
    std::vector<std::string> codes;  // the codes written after the name, each a part after it
    std::string land;                // a land or district the name was written with ("Rud i Sigdal")
    std::string_view countries;      // whose records write the words around it
    bool arrondissement = false, postal_town = false, district = false, by_kind = false;
    bool wide_district = false;
    bool dedication = false;        // the town after a church's dedication, in a text of several parts
    bool land_unit = false;         // the town a unit of the land records is named after ("Hundred of Kapunda")
    std::string_view land_of_unit;  // the land whose records name such units so, where its words say one
};

// The reading of one text, part after part.
class TextReader {
public:
    TextReader(std::string_view text, const KnownPlaceName& known, const KnownPlaceName& land_named)
        : known_(known),
          land_named_(land_named),
          in_canada_(names_canada(text)),
          in_south_carolina_(names_south_carolina(text)),
          codes_in_capitals_(capitals_are_codes(text)) {}

    void read(const RawText& raw_text);
    PlaceReading reading;

private:
    RawPart raw_part(std::string_view raw) const;
    PartWords words_before_the_place(const RawPart& raw, const RawText& raw_text) const;
    NamedPart marked_name(RawPart& raw, const PartWords& words) const;
    void unwrap(NamedPart& named, const RawPart& raw, const RawText& raw_text, PartWords& words) const;
    std::string written_in_full(const Written& written, std::string& land) const;
    std::optional<std::string> parish_town(const RawPart& raw, const NamedPart& named, const RawText& raw_text) const;
    std::optional<std::string> site_town(std::span<const std::string_view> words_of_part, std::size_t site_words) const;
    std::optional<std::string> ground_town(std::span<const std::string_view> words_of_part,
                                           const RawText& raw_text) const;
    bool only_lands_in(std::string_view parts) const;
    void place(NamedPart&& named, const PartWords& words, const RawText& raw_text);

    const KnownPlaceName& known_;
    const KnownPlaceName& land_named_;
    const KnownPlaceName is_known_ = [this](const std::string& name) { return known_ && known_(name); };
    const bool in_canada_, in_south_carolina_, codes_in_capitals_;
    bool after_near_ = false;  // the parts after "near Y" qualify Y
};

void TextReader::read(const RawText& raw_text) {
    auto raw = raw_part(raw_text.text);
    reading.unsure = reading.unsure || raw.unsure;
    if (!raw.now.empty() && !reading.now) reading.now = raw.now;
    auto words = words_before_the_place(raw, raw_text);
    auto named = marked_name(raw, words);
    if (auto unit = land_parish_words_at_start(named.kept, raw_text.rest); unit > 0 && !named.name.empty()) {
        named.land_unit = true;
        named.name = joined(std::span(named.kept).subspan(unit));
    } else if (!named.name.empty() && !is_known_(named.name)) {
        unwrap(named, raw, raw_text, words);
    }
    if (auto town = parish_town(raw, named, raw_text)) {
        named.name = std::move(*town);
        reading.unsure = true;
    }
    place(std::move(named), words, raw_text);
}

// The town in brackets after a parish the gazetteer does not know, a later part naming the area
// ("Kilconduff (Swinford), Co. Mayo"): the place lies at or near that town, which the later parts
// qualify. A letter or two is a code of another kind ("Västra Eneby (E)").
std::optional<std::string> TextReader::parish_town(const RawPart& raw, const NamedPart& named,
                                                   const RawText& raw_text) const {
    constexpr std::size_t most_words_of_a_parish = 3;
    if (!raw_text.comma_after || named.name.empty() || is_known_(named.name) ||
        words_of(named.name).size() > most_words_of_a_parish)
        return std::nullopt;
    for (const auto& note : raw.notes)
        if (fold_place_text(note).size() > 2 && !names_a_site(note) && is_known_(note)) return note;
    return std::nullopt;
}

// The part with its marks taken off; a part the gazetteer knows with its notes in brackets as words
// keeps them ("Frankfurt (Oder)").
RawPart TextReader::raw_part(std::string_view text) const {
    auto raw = read_raw_part(text);
    if (raw.now.empty() && !raw.with_notes.empty() && raw.with_notes != raw.text && known_ && known_(raw.with_notes)) {
        raw.text = std::move(raw.with_notes);
        raw.code.clear();
        raw.notes.clear();
    }
    return raw;
}

PartWords TextReader::words_before_the_place(const RawPart& raw, const RawText& raw_text) const {
    PartWords part{words_of(raw.text)};
    const auto& words = part.words;
    while (part.skip + 1 < words.size()) {
        auto word = words[part.skip], next = words[part.skip + 1];
        // ("in Ottumwa"; "In her home at Red Wing" is a sentence, read below)
        if (is_word_before_a_place(word) &&
            (word != "in" || (known_ && known_(joined(std::span(words).subspan(part.skip + 1)))))) {
            if (auto said = said_by(word); said != Said::Nothing) part.said = said;
            ++part.skip;
        } else if ((raw_text.first && raw_text.comma_after &&
                    is_event_word(word, word_written_with_dot(raw_text.text, part.skip), next) &&
                    !holds(tie_words, next)) ||
                   (!(raw_text.first && raw_text.parts_after == 0) &&
                    is_settlement_word(word, word_written_with_dot(raw_text.text, part.skip)) && known_ &&
                    known_(joined(std::span(words).subspan(part.skip + 1))))) {
            // a record's event stands before a place the later parts qualify ("b. Adelaide, S. Australia");
            // alone its words may be a note ("Died Young"), and in a later part "m." is a market town's
            // ("Kievskaya gub., Vasilkovskii uezd, m. Fastov"); "Died in Boston" is a sentence, read below.
            // A town's kind in a Russian record stands before a known town in any part of several ("g. Uman,
            // Kievskoi gubernii"); alone the letter may be an event's.
            ++part.skip;
        } else if (auto church = register_words_before(std::span(words).subspan(part.skip));
                   church > 0 && part.skip + church < words.size()) {
            part.skip += church;
        } else {
            break;
        }
    }
    part.whole = part.skip > 0 && known_ && known_(raw.text);
    if (part.whole) part.skip = 0, part.said = Said::Nothing;
    part.first = part.skip;
    auto rest = part.rest();
    // "Of, London, Middlesex": a person's tie to the place the parts after it name, no place of its own
    part.tie_alone = reading.parts.empty() && words.size() == 1 && raw_text.comma_after &&
                     is_word_before_a_place(words.front()) && said_by(words.front()) == Said::Nothing;
    // "Greek Catholic parish, Ruski Krstur": a register's words alone, no place of their own; one word
    // alone may be a place the gazetteer lacks ("Župa", a land of Serbia)
    part.register_alone = words.size() > 1 && register_words_before(words) == words.size() && !is_known_(raw.text);
    // "at home", "of this parish", "at the mill": words of everyday speech, no place; "at The Hague"
    // names one.
    part.everyday =
        part.skip > 0 && !rest.empty() &&
        (is_everyday_word(rest.front()) || (is_article(rest.front()) && !(known_ && known_(joined(rest))))) &&
        !(known_ && named_in_sentence(rest, known_));
    // "At home near Tupelo": the everyday words say where, "near" names the town
    if (part.everyday && known_)
        if (auto near = std::ranges::find(rest, std::string_view("near")); near != rest.end() && near + 1 != rest.end())
            if (known_(joined(std::span(near + 1, rest.end())))) {
                part.everyday = false, part.said = Said::Near;
                part.first += static_cast<std::size_t>(near + 1 - rest.begin());
            }
    return part;
}

// The part's name without the numbers and codes written around it, which it keeps apart.
NamedPart TextReader::marked_name(RawPart& raw, const PartWords& words) const {
    NamedPart named;
    auto rest = words.rest();
    auto& kept = named.kept;
    kept.assign(rest.begin(), rest.end());
    // A département's number after a town stays: it tells the town's namesakes apart. After words of
    // nearness or doubt a number names nothing ("Leeds, near 2").
    if (reading.parts.empty() || words.skip > 0 || kept.size() != 1 || !is_departement_number(kept.front()))
        kept = without_postal_codes(std::move(kept));
    // "Paris 8ème", "Lyon 3e", "Paris 1er arrondissement": the city; an arrondissement alone names no
    // place of its own ("8e arrondissement, Paris").
    if (auto count = arrondissement_words_at_end(kept); count > 0 && !is_known_(joined(kept))) {
        auto city = std::span(kept).first(kept.size() - count);
        named.arrondissement = city.empty() || is_known_(joined(city));
        if (named.arrondissement) kept.resize(city.size());
    }
    // A postal code before a town is set aside ("8000 Brugge"); a French one's first figures name the
    // town's département ("29200 Brest": Finistère), which tells it from its namesakes.
    std::string departement;
    named.postal_town =
        kept.size() > 1 && is_postal_code(kept.front()) && is_known_(joined(std::span(kept).subspan(1)));
    if (named.postal_town) {
        departement = departement_of_postal_code(kept.front());
        kept.erase(kept.begin());
    }
    named.name = joined(kept);
    // "Luxemburg (B)": the country its letters name, after a land of the name only (asked only where such
    // letters stand in brackets)
    bool country_letters =
        holds(country_letters_after_land, raw.code) ||
        std::ranges::any_of(raw.notes, [](const std::string& note) { return holds(country_letters_after_land, note); });
    if (country_letters && land_named_ && !named.name.empty() && land_named_(named.name)) {
        if (const auto* row = row_of(country_letters_after_land, raw.code)) {
            named.codes.emplace_back(row->says);
            raw.code.clear();
        }
        for (auto note = raw.notes.begin(); note != raw.notes.end();)
            if (const auto* row = row_of(country_letters_after_land, *note)) {
                named.codes.emplace_back(row->says);
                note = raw.notes.erase(note);
            } else {
                ++note;
            }
    }
    if (!raw.code.empty()) named.codes.push_back(raw.code);
    if (!departement.empty()) named.codes.push_back(std::move(departement));
    // the arrondissements of Paris, Lyon and Marseille are France's
    if (named.arrondissement && !kept.empty()) named.codes.emplace_back("france");
    // a note in brackets that names a place the gazetteer knows qualifies the part that names one
    // ("Orléans (Loiret)", "Vienne (Isère)"); a letter or two is a code of another kind ("Tanum (O)"); a
    // land named after its saint's town is no church ("Saint-Pierre (Saint-Pierre-et-Miquelon)")
    if (!raw.notes.empty() && is_known_(named.name))
        for (auto& note : raw.notes)
            if (fold_place_text(note).size() > 2 && (!names_a_site(note) || (land_named_ && land_named_(note))) &&
                is_known_(note))
                named.codes.push_back(std::move(note));
    return named;
}

// The name a part the gazetteer does not know gives the place, read off the words written around it:
// capitals after it, a district's word, the words of records, of a parish or an area's kind, a
// sentence, German and Nordic qualifiers, a land after "in".
void TextReader::unwrap(NamedPart& named, const RawPart& raw, const RawText& raw_text, PartWords& words) const {
    const auto& kept = named.kept;
    // "Halle a/S" shortens as "Halle a. S." does
    bool slashed = raw_text.text.find('/') != std::string_view::npos;
    bool shortened = raw_text_has_dot(raw_text.text) || slashed;
    std::size_t length = 0;
    // (a French parish so written alone; before later parts it may be a church of the town they name,
    // "Saint-Nicolas-des-Champs, Paris", or a parish near one, "Sainte-Anne-de-Beaupré, Québec")
    bool joined_by_hyphens = raw_text.parts_after == 0 && joins_dedication_by_hyphens(raw_text.text);
    auto before_capitals = kept.size() > 1 && !raw.capitals.empty() && kept.back() == raw.capitals
                               ? joined(std::span(kept).first(kept.size() - 1))
                               : std::string();
    if (!before_capitals.empty() && is_known_(before_capitals)) {
        named.name = std::move(before_capitals);
        named.codes.push_back(raw.capitals);
    } else if (auto unit = land_unit_words_at_start(kept); unit > 0) {
        named.land_unit = true;
        named.name = joined(std::span(kept).subspan(unit));
        if (const auto* words_of_unit = row_of(land_unit_words_before, joined(std::span(kept).first(unit)))) {
            named.countries = words_of_unit->written_by;
            named.land_of_unit = words_of_unit->says;
        }
    } else if (kept.size() > 1 && is_district_word(kept.front())) {
        named.district = true;
        named.name = joined(std::span(kept).subspan(1));
    } else if (kept.size() > 1 && is_district_word_after(kept.back())) {
        named.district = named.wide_district = true;
        named.name = joined(std::span(kept).first(kept.size() - 1));
        if (!is_known_(named.name))
            if (auto town = town_of_district_adjective(named.name, is_known_)) named.name = std::move(*town);
    } else if (auto wrapped = unwrapped(kept, is_known_, in_canada_, raw_text.parts_after > 0 || reading.lot_first)) {
        // (later parts say where a township or town named so lies, as a lot numbered before it says that it
        // is a surveyed town: "Allotment 5, Town of Gawler")
        named.name = std::move(wrapped->name);
        named.countries = wrapped->countries;
        named.land = std::move(wrapped->land);
        // a mission named by its saint alone is asked: many towns bear the saint's name, few a mission
        if (wrapped->saint_alone && raw_text.parts_after == 0 && words.said == Said::Nothing) words.said = Said::Unsure;
    } else if (auto town = town_after_dedication(kept, is_known_, joined_by_hyphens)) {
        // (in a text of several parts, the parts after it say whether the church stands in that town); a
        // French parish the data lacks lies in or about the town its name ends with, which is asked
        named.name = std::move(*town);
        named.dedication = raw_text.parts_after > 0;
        if (joined_by_hyphens) {
            if (words.said == Said::Nothing) words.said = Said::Unsure;
        } else {
            // ("Santa María de Melide": Melide of Galicia, not of Ticino)
            named.countries = dedication_countries;
        }
    } else if (wraps_before(kept, length, named.by_kind)) {
        named.name = joined(std::span(kept).subspan(length));
    } else if (wraps_area_after(kept)) {
        named.by_kind = true;
        named.name = joined(std::span(kept).first(kept.size() - 1));
    } else if (auto lands = kept.size() > 1 ? wraps_after(kept.back()) : std::nullopt) {
        named.name = joined(std::span(kept).first(kept.size() - 1));
        named.countries = *lands;
    } else if (auto within =
                   named_within(kept, is_known_, in_south_carolina_, reading.parts.empty(), raw_text.parts_after)) {
        named.name = std::move(within->name);
        if (within->near && words.said == Said::Nothing) words.said = Said::Near;
    } else if (auto written = written_with_qualifier(kept, shortened, slashed, is_known_)) {
        named.name = written_in_full(*written, named.land);
    } else if (auto nordic = shortened ? std::nullopt : split_nordic_qualifier(kept, raw_text.comma_after, is_known_)) {
        named.name = std::move(nordic->first);
        named.land = std::move(nordic->second);
        if (!named.land.empty()) named.countries = "NO DK";
    } else if (auto in_land = split_land_after_in(kept, is_known_, land_named_)) {
        named.name = std::move(in_land->first);
        named.land = std::move(in_land->second);
    }
}

// The name of a German town written with its qualifiers short, as the gazetteer knows it whole; else
// the town with the land apart.
std::string TextReader::written_in_full(const Written& written, std::string& land) const {
    auto name = std::ranges::find_if(written.names, is_known_);
    // a town's name in the spelling of its time, a C for today's K ("Cöln a. Rhein", "Carlstadt a. Main")
    auto with_k = [](const std::string& text) { return "k" + text.substr(1); };
    if (name == written.names.end())
        name = std::ranges::find_if(
            written.names, [&](const std::string& text) { return text.starts_with('c') && is_known_(with_k(text)); });
    if (name != written.names.end()) return is_known_(*name) ? *name : with_k(*name);
    land = written.land;
    if (written.base.starts_with('c') && !is_known_(written.base) && is_known_(with_k(written.base)))
        return with_k(written.base);
    return written.base;
}

// The town a site stands in, named before the site's word: a name in the genitive ("Rättviks kyrka") is
// the town without its "s" where the gazetteer knows that; a town written with its word ("Wexford
// Town") is one only where the gazetteer knows its name. None where the name is no such town.
std::optional<std::string> TextReader::site_town(std::span<const std::string_view> words_of_part,
                                                 std::size_t site_words) const {
    auto town = joined(words_of_part.first(words_of_part.size() - site_words));
    const auto* of_countries = row_of(site_words_of_countries, words_of_part.back());
    if (!of_countries) return town;
    if (of_countries->says == SiteName::KnownTown) return is_known_(town) ? std::optional(town) : std::nullopt;
    if (town.ends_with('s') && is_known_(town.substr(0, town.size() - 1))) town.pop_back();
    return town;
}

// Whether every part of the text that names anything names a land: a country, a state or a province,
// by name or abbreviation.
bool TextReader::only_lands_in(std::string_view parts) const {
    if (!land_named_) return false;
    for (auto rest = parts;;) {
        auto comma = rest.find(',');
        auto part = normalize_place_text(rest.substr(0, comma));
        if (!part.empty() && !land_named_(part)) return false;
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

// The town a ground named after it stands by, where the text's first part ends with a word of a town's
// ground and no part after it names anything but a land ("Bendigo Cemetery, Victoria"; in "Forest Hills
// Cemetery, Jamaica Plain" the record names the town itself, the ground's name being its own, and in
// "Cue, Murchison Goldfield" the goldfield is the district around the town): the words before
// the ground's word, words of the ground's own name aside where the gazetteer knows the town without
// them ("Geelong Eastern Cemetery": Geelong). None where the part names no such ground, or a church by
// its dedication ("St Mary's Cemetery"), or where the gazetteer knows no place of the name.
std::optional<std::string> TextReader::ground_town(std::span<const std::string_view> words_of_part,
                                                   const RawText& raw_text) const {
    auto ground = ground_words_at_end(words_of_part);
    if (!reading.parts.empty() || ground == 0 || ground >= words_of_part.size()) return std::nullopt;
    auto part = joined(words_of_part);
    if (is_known_(part) || names_a_dedication(part) || !only_lands_in(raw_text.rest)) return std::nullopt;
    auto town = words_of_part.first(words_of_part.size() - ground);
    auto named = town;
    while (named.size() > 1 && is_site_name_word(named.back())) named = named.first(named.size() - 1);
    if (named.size() < town.size() && !is_known_(joined(town)) && is_known_(joined(named))) return joined(named);
    // a name the gazetteer does not know is the ground's own ("Jewish Cemetery, Lviv, Ukraine")
    if (!is_known_(joined(town))) return std::nullopt;
    return joined(town);
}

// The part's name put in the reading: as a place, a site of the town before it, a town the place lies
// near, or nothing.
void TextReader::place(NamedPart&& named, const PartWords& words, const RawText& raw_text) {
    auto& part = named.name;
    auto words_of_part = words_of(part);
    // ("St Andrew's Church" is a church, not a town with its church)
    auto site_words = site_words_at_end(words_of_part);
    bool site_after =
        site_words > 0 && site_words < words_of_part.size() && !is_known_(part) && !names_a_dedication(part);
    auto town = site_after ? site_town(words_of_part, site_words) : std::nullopt;
    site_after = site_after && town;
    // ("Cimetière de Saint-Jean-Port-Joli": the town's cemetery, as "Bendigo Cemetery" is Bendigo's)
    if (!site_after && !is_known_(part))
        if (auto before = town_after_site_words(words_of_part); before && is_known_(*before)) {
            town = std::move(before);
            site_after = true;
        }
    auto ground = site_after ? std::nullopt : ground_town(words_of_part, raw_text);
    bool dotted = raw_text_has_dot(raw_text.text);
    const auto& all = words.words;
    if (part.empty() || words.tie_alone || words.register_alone ||
        (!words.whole && (says_where_without_a_place(all) || says_where_without_a_place(words.rest()) ||
                          words.everyday || (numbers_a_lot(all) && !is_known_(part))))) {
        // names no place; words of nearness or doubt before a number or a sign name none either
        // ("Halifax, near 12, Yorkshire"): the text reads as if they were absent
        reading.lot_first = reading.lot_first || (reading.parts.empty() && numbers_a_lot(all) && !words.whole);
    } else if (is_site_word(part)) {
        // a site within the town the part before it names ("Windsor, Castle"), unless the two are a
        // palace's name ("Buckingham, Palace"); or a word on its own
        if (!reading.parts.empty() && !after_near_) {
            auto& before = reading.parts.back();
            if (is_known_(before + " " + part)) before += " " + part;
            else reading.sites.push_back(reading.parts.size() - 1);
        }
    } else if (site_after && !after_near_ && words.said != Said::Near) {
        // a town and its site word in one part ("Windsor Castle"), as over two; a Nordic church names
        // its parish, the place itself, among the places of the Nordic lands ("Ringsaker kirke, Hedmark"
        // is Ringsaker; a parish unknown there leaves the county, unsure)
        const auto* of_countries = row_of(site_words_of_countries, words_of_part.back());
        if (of_countries) reading.countries.emplace_back(reading.parts.size(), of_countries->written_by);
        reading.parts.push_back(std::move(*town));
        if (of_countries && of_countries->says == SiteName::Genitive) return;
        reading.sites.push_back(reading.parts.size() - 1);
        reading.named_sites.push_back(reading.parts.size() - 1);
    } else if (ground && !after_near_ && words.said != Said::Near) {
        // a town and a word of its ground ("Ballarat Goldfields"): the ground's town, which it may reach
        // beyond
        reading.parts.push_back(std::move(*ground));
        reading.sites.push_back(reading.parts.size() - 1);
        reading.grounds.push_back(reading.parts.size() - 1);
    } else if (auto split = split_near(part, dotted, is_known_); split && !after_near_) {
        // "Deutz bei Köln": Deutz near Köln, the parts after it qualifying Köln
        reading.parts.push_back(std::move(split->first));
        reading.near.push_back(std::move(split->second));
        after_near_ = true;
    } else if (after_near_) {
        reading.near.push_back(std::move(part));
    } else if (words.said == Said::Near && !reading.parts.empty()) {
        reading.near.push_back(std::move(part));
        after_near_ = true;
    } else {
        reading.unsure = reading.unsure || words.said != Said::Nothing;
        auto at = reading.parts.size();
        if (named.district) reading.districts.push_back(at);
        if (named.wide_district) reading.wide_districts.push_back(at);
        // a postal code is a town's, as a site word after it says ("4000 Liège": the city, not its province)
        if (named.postal_town) reading.sites.push_back(at);
        // a hundred is a town's ground of the land records: the part names the town, asked
        if (named.land_unit) {
            reading.sites.push_back(at);
            reading.land_units.push_back(at);
            if (!named.land_of_unit.empty()) reading.land_of_units = named.land_of_unit;
        }
        if (named.by_kind) reading.areas_by_kind.push_back(at);
        if (named.dedication) {
            reading.named_sites.push_back(at);
            reading.dedications.push_back(at);
        }
        if ((dotted && is_abbreviation(named.kept)) || (codes_in_capitals_ && written_in_capitals(raw_text.text)))
            reading.abbreviated.push_back(at);
        if (words_joined_by_hyphens(raw_text.text)) reading.hyphenated.push_back(at);
        if (named.countries.empty())
            for (auto word : words_of_part)
                if (const auto* short_word = row_of(short_words_of_countries, word))
                    named.countries = short_word->written_by;
        if (!named.countries.empty()) reading.countries.emplace_back(at, named.countries);
        reading.parts.push_back(std::move(part));
        if (!named.land.empty()) reading.parts.push_back(std::move(named.land));
        for (auto& code : named.codes) reading.parts.push_back(std::move(code));
    }
}

}  // namespace

PlaceReading read_place_text(std::string_view written_text, const KnownPlaceName& known,
                             const KnownPlaceName& land_named, const CountyHolds& county) {
    auto separated = text_in_parts(written_text, known, land_named, county);
    std::string_view text = separated;
    TextReader reader(text, known, land_named);
    for (std::size_t read = 1;; ++read) {
        auto comma = text.find(',');
        reader.read({text.substr(0, comma), comma != std::string_view::npos,
                     static_cast<std::size_t>(std::ranges::count(text, ',')), read == 1,
                     comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1)});
        if (comma == std::string_view::npos || read == most_parts_read) break;
        text.remove_prefix(comma + 1);
    }
    return std::move(reader.reading);
}

}  // namespace brevanty
