// What the words of one part of a place text say of the place it names.
// Takes: the normalised words of one part, and whether the gazetteer knows a name.
// Gives: whether a word before a place says the record is unsure of it, that it lies near another or a
// person's tie to it; the sites, dedications, saints, kinds of settlement, parishes and districts its
// words name and the name they wrap; a town and the district or land after it; the place a sentence
// names.
// Keeps: the words are the tables of place_words.h; a new word of a known kind is a row there, not a
// change here.
#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

#include "core/text.h"
#include "places/gazetteer.h"
#include "places/place_reading_internal.h"

namespace brevanty {

namespace reading {

using namespace place_words;

namespace {

// The articles a Spanish name after "de" may begin with ("de los Dolores", "de la Isleta").
bool is_spanish_article(std::string_view word) {
    static constexpr std::string_view articles[]{"la", "las", "los", "lo", "el"};
    return std::ranges::find(articles, word) != std::end(articles);
}

// The articles a French name after "de" may begin with ("de-la-Prairie", "de-l'Islet").
bool is_french_article(std::string_view word) {
    static constexpr std::string_view articles[]{"la", "le", "les", "l"};
    return std::ranges::find(articles, word) != std::end(articles);
}

// Whether the word is a saint's that says so where it stands.
bool is_saint_word(std::string_view word, Saint where) {
    const auto* saint = row_of(saint_words, word);
    return saint && says_any(saint->says, where);
}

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

// A mission of Alta California is the town of today that bears its name, in California where no later
// part says where and the name is its alone ("Misión San Diego de Alcalá": San Diego, not the village of
// Guanajuato of that name).
std::optional<Wrapped> california_mission(const std::string& name, bool qualified) {
    auto plain = fold_place_text(name);
    for (const auto& mission : california_missions)
        if (plain == fold_place_text(mission.name) && (qualified || mission.alone))
            return Wrapped{std::string(mission.town), "US", false, qualified ? "" : "california"};
    return std::nullopt;
}

std::optional<Wrapped> wrapped_name(std::span<const std::string_view> name, const RecordWords& record,
                                    const KnownPlaceName& is_known, bool in_canada, bool qualified) {
    if (name.empty() || (record.saints_only && !is_saint_word(name.front(), Saint::Place))) return std::nullopt;
    auto plain = joined(name);
    if (record.mission)
        if (auto town = california_mission(plain, qualified)) return town;
    // A church's parish named by its saint is a church, unless the saint's name written as a
    // dedication names a place the gazetteer knows: the matching tells the place from the church by
    // the parts after it ("Paroisse de Saint-Augustin, Portneuf, Québec").
    if (record.church && names_a_saint(name))
        return names_a_dedication(plain) && is_known(plain) ? std::optional(Wrapped{plain, record.written_by})
                                                            : std::nullopt;
    if (!record.kind.empty() && is_known(plain + " " + std::string(record.kind)))
        return Wrapped{plain + " " + std::string(record.kind), record.written_by};
    // (a township of the United States seldom is the town of its name: "Manheim Twp." is no borough of
    // Manheim, and the name alone stays as written)
    bool us_township = record.kind == "township" && !in_canada;
    if (record.township && !in_canada && (!qualified || us_township)) return std::nullopt;
    if (!is_known(plain)) return std::nullopt;
    if (!record.township) return Wrapped{std::move(plain), record.written_by, record.mission && names_a_saint(name)};
    return Wrapped{std::move(plain), in_canada ? "CA" : record.written_by};
}

// No place's name runs longer than 32 words, so a name the gazetteer knows that ends a part begins
// among its last words, whatever the words before it: the reading of a sentence or district costs the
// same at any length. The first word after which such a name can begin (never the part's first).
std::size_t first_word_before_a_name(std::span<const std::string_view> words) {
    constexpr std::size_t most_words_of_a_name = 32;
    return words.size() > most_words_of_a_name + 1 ? words.size() - most_words_of_a_name - 1 : 1;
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

}  // namespace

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

// (word by word, with no list of the phrase's words: the tables are asked at every word of long texts)
bool starts_with_words(std::span<const std::string_view> words, std::string_view phrase) {
    std::size_t i = 0;
    for (auto word : std::views::split(phrase, ' ')) {
        if (i == words.size() || words[i] != std::string_view(word.begin(), word.end())) return false;
        ++i;
    }
    return true;
}

namespace {

std::size_t word_count(std::string_view phrase) {
    return static_cast<std::size_t>(std::ranges::distance(std::views::split(phrase, ' ')));
}

}  // namespace

bool ends_with_words(std::span<const std::string_view> words, std::string_view phrase) {
    auto count = word_count(phrase);
    return words.size() >= count && starts_with_words(words.last(count), phrase);
}

namespace {

// The number of words of the longest confession the words begin with ("Ev.", "Ned. Herv.", "Greek
// Catholic"), none where they begin with none.
std::size_t confession_words_at_start(std::span<const std::string_view> words) {
    std::size_t length = 0;
    for (const auto& row : congregation_words)
        if (row.says == Congregation::Confession && starts_with_words(words, row.word))
            length = std::max(length, word_count(row.word));
    return length;
}

// The longest church's, parish's or register's word the words begin with, a German church's also the end
// of one word ("Marktkirche"); none where they begin with none.
const WordSaying<Congregation>* church_word_at_start(std::span<const std::string_view> words) {
    const WordSaying<Congregation>* longest = nullptr;
    std::size_t length = 0;
    for (const auto& row : congregation_words) {
        bool found = row.says == Congregation::Church
                         ? !words.empty() && words.front().ends_with(row.word)
                         : row.says != Congregation::Confession && starts_with_words(words, row.word);
        if (found && (!longest || word_count(row.word) > length)) longest = &row, length = word_count(row.word);
    }
    return longest;
}

// Whether two rows' languages share one ("es pt" and "fr es pt").
bool share_a_language(std::string_view one, std::string_view other) {
    return std::ranges::any_of(std::views::split(one, ' '), [&](auto language) {
        auto languages = words_of(other);
        return std::ranges::find(languages, std::string_view(language.begin(), language.end())) != languages.end();
    });
}

}  // namespace

std::size_t register_words_before(std::span<const std::string_view> words) {
    auto at = confession_words_at_start(words);
    const auto* church = church_word_at_start(words.subspan(at));
    if (!church) return 0;
    bool confession = at > 0;
    at += church->says == Congregation::Church ? 1 : word_count(church->word);
    auto after = confession_words_at_start(words.subspan(at));
    if (church->says == Congregation::OfConfession && !confession && after == 0) return 0;
    at += after;
    // "Registro Civil de Guadalajara": the word of the register's language that joins it to its place
    if (at < words.size())
        if (const auto* joining = row_of(name_joining_words, words[at]);
            joining && joining->says == Joins::NamesAfterParish &&
            share_a_language(joining->written_by, church->written_by))
            ++at;
    // ("Kath. Kirche St. Marien, Bonn": the church of a saint, no place)
    return at < words.size() && names_a_saint(words.subspan(at)) ? 0 : at;
}

// A word of a record's event before its place ("born Leeds", "b. Adelaide"), as `event_words` says; one
// letter with its dot only in small letters, a capital being a name's initial ("M. Gladbach", "B. Aires").
bool is_event_word(std::string_view word, std::string_view written, std::string_view next) {
    const auto* event = row_of(event_words, word);
    if (!event || event->says == Event::Whole) return event != nullptr;
    if (written.empty() || word.size() > 1) return !written.empty();
    return written == word && character_count(next) > 1;
}

// A settlement's kind before a town's name, as `settlement_words_before` says: in small letters with its dot.
bool is_settlement_word(std::string_view word, std::string_view written) {
    return holds(settlement_words_before, word) && written == word;
}

// Words records write before a place: of doubt ("prob. Cork"), of nearness ("nr. Bradford"), or
// of a person's tie to it ("of Liverpool", "in Ottumwa"), which says nothing of the place itself.
Said said_by(std::string_view word) {
    if (const auto* near = row_of(nearness_words, word); near && near->says == Nearness::Before) return Said::Near;
    return holds(doubt_words, word) ? Said::Unsure : Said::Nothing;
}

bool is_word_before_a_place(std::string_view word) {
    return holds(tie_words, word) || said_by(word) != Said::Nothing;
}

// The number of words at the end of a part that name a site within a town ("Windsor Castle",
// "Fermoy Barracks", "Lambeth Union Workhouse", "Hol kirke"), or the town itself ("Wexford Town"),
// none where they do not.
std::size_t site_words_at_end(std::span<const std::string_view> words) {
    std::size_t longest = 0;
    for (const auto& site : site_words)
        if (site.says == Site::AfterTown && ends_with_words(words, site.word))
            longest = std::max(longest, words_of(site.word).size());
    if (longest == 0 && !words.empty() && holds(site_words_of_countries, words.back())) return 1;
    return longest;
}

std::optional<std::string> town_after_site_words(std::span<const std::string_view> words) {
    if (words.size() < 3 || !holds(site_words_before_town, words[0]) || (words[1] != "de" && words[1] != "d"))
        return std::nullopt;
    return joined(words.subspan(2));
}

// The number of words at the end of a part that name a town's ground ("Ballarat Goldfields", "Bendigo
// Cemetery", "Burra Burra Mines"), none where they do not.
std::size_t ground_words_at_end(std::span<const std::string_view> words) {
    std::size_t longest = 0;
    for (const auto& site : site_words)
        if (site.says == Site::OfTown && ends_with_words(words, site.word))
            longest = std::max(longest, words_of(site.word).size());
    for (const auto& ground : ground_words_after_town)
        if (ends_with_words(words, ground.word)) longest = std::max(longest, words_of(ground.word).size());
    return longest;
}

std::size_t land_unit_words_at_start(std::span<const std::string_view> words) {
    std::size_t longest = 0;
    for (const auto& unit : land_unit_words_before)
        if (starts_with_words(words, unit.word)) longest = std::max(longest, words_of(unit.word).size());
    return longest < words.size() ? longest : 0;
}

std::size_t land_parish_words_at_start(std::span<const std::string_view> words, std::string_view rest) {
    auto after = normalize_place_text(rest);
    auto county_after = words_of(after);
    if (std::ranges::none_of(county_words_after_land_parish,
                             [&](const Word& county) { return starts_with_words(county_after, county.word); }))
        return 0;
    std::size_t longest = 0;
    for (const auto& parish : land_parish_words_before)
        if (starts_with_words(words, parish.word)) longest = std::max(longest, words_of(parish.word).size());
    return longest < words.size() ? longest : 0;
}

bool is_site_name_word(std::string_view word) {
    return holds(site_name_words, word);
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

namespace {

// Where the first words that say where without a place end in the words, found once for every
// "in", "at" or "of" after them; past the end where none do.
std::size_t end_of_no_place_words(std::span<const std::string_view> words) {
    auto end = words.size() + 1;
    for (std::size_t j = 0; j < words.size(); ++j)
        for (const auto& phrase : no_place_words)
            if (starts_with_words(words.subspan(j), phrase.word)) end = std::min(end, j + word_count(phrase.word));
    return end;
}

}  // namespace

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

// "X bei Y" and "X b. Y" (normalised "x b y", so a "b" counts only where the part has its dot): X
// near Y; none where the whole is a name.
std::optional<std::pair<std::string, std::string>> split_near(const std::string& part, bool dotted,
                                                              const KnownPlaceName& is_known) {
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

// Words before a town's name that say the part names the district around it: the German and
// Austrian Kreis, Amt, Oberamt, Bezirksamt and Bezirkshauptmannschaft, the Polish powiat.
bool is_district_word(std::string_view word) {
    return holds(district_words, word);
}

// A word after a town's name that says the part names the district around it ("Pinsk uezd").
bool is_district_word_after(std::string_view word) {
    return holds(district_words_after, word);
}

// The stem of the adjective as the town's name, or with the "a" of a town like Skvira ("Skvirskii").
std::optional<std::string> town_of_district_adjective(std::string_view name, const KnownPlaceName& is_known) {
    for (const auto& ending : district_adjective_endings) {
        if (name.size() <= ending.word.size() + 2 || !name.ends_with(ending.word)) continue;
        std::string stem(name.substr(0, name.size() - ending.word.size()));
        if (is_known(stem)) return stem;
        if (is_known(stem + "a")) return stem + "a";
    }
    return std::nullopt;
}

// A word after a name that says the part names an area of that kind ("Vitebsk Province").
bool wraps_area_after(std::span<const std::string_view> words) {
    return words.size() > 1 && holds(kind_words_after, words.back());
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

std::optional<Wrapped> unwrapped(std::span<const std::string_view> words, const KnownPlaceName& is_known,
                                 bool in_canada, bool qualified) {
    for (const auto& record : record_words_before)
        if (starts_with_words(words, record.word))
            if (auto name =
                    wrapped_name(words.subspan(words_of(record.word).size()), record, is_known, in_canada, qualified))
                return name;
    for (const auto& record : record_words_after)
        if (ends_with_words(words, record.word))
            if (auto name = wrapped_name(words.first(words.size() - words_of(record.word).size()), record, is_known,
                                         in_canada, qualified))
                return name;
    return std::nullopt;
}

// The number of words a dedication takes before the "de" of its town, none where the words begin
// with none: a saint and his name ("San Gerónimo"), or the words of a dedication with the title
// that follows them ("Nuestra Señora de Guadalupe"); a French one only where hyphens join it to its
// town ("St-Louis-de-Kamouraska").
std::size_t dedication_words_before_town(std::span<const std::string_view> words, bool joined_by_hyphens) {
    if (joined_by_hyphens) {
        const TownDedication* longest = nullptr;
        for (const auto& dedication : dedications_joined_by_hyphens)
            if (starts_with_words(words, dedication.word) &&
                (!longest || dedication.word.size() > longest->word.size()))
                longest = &dedication;
        return longest ? words_of(longest->word).size() + longest->title_words : 0;
    }
    // the saints of Spanish and Portuguese names ("Sainte-Anne-de-Beaupré" written with spaces, "St Mary
    // de Lode" are names of their own)
    const auto* saint = words.size() > 1 ? row_of(saint_words, words.front()) : nullptr;
    if (saint && (saint->written_by.contains("es") || saint->written_by.contains("pt"))) return 2;
    for (const auto& dedication : dedications_before_a_town)
        if (starts_with_words(words, dedication.word)) return words_of(dedication.word).size() + dedication.title_words;
    return 0;
}

namespace {

// The names a town after a word that joins it to a dedication may bear: as written, with the article
// the word holds ("des Mines": Les Mines), and without its own ("de la Isleta", "de-la-Prairie").
std::vector<std::string> names_of_town_after(std::string_view joining, std::span<const std::string_view> town,
                                             bool joined_by_hyphens) {
    std::vector<std::string> names{joined(town)};
    if (!joined_by_hyphens) {
        if (town.size() > 1 && is_spanish_article(town.front())) names.push_back(joined(town.subspan(1)));
        return names;
    }
    const auto* join = std::ranges::find(words_joining_a_town_by_hyphens, joining, &TownJoin::word);
    if (join != std::end(words_joining_a_town_by_hyphens) && !join->article.empty())
        names.insert(names.begin(), std::string(join->article) + " " + names.front());
    if (town.size() > 1 && is_french_article(town.front())) names.push_back(joined(town.subspan(1)));
    return names;
}

}  // namespace

// Whether a part's words are joined by hyphens around the word that joins a dedication to its town, as
// French Canada writes its parishes ("St-Louis-de-Kamouraska", "St-Christophe-d'Arthabaska").
bool joins_dedication_by_hyphens(std::string_view raw) {
    std::string lower(raw);
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return std::ranges::any_of(words_joining_a_town_by_hyphens, [&](const TownJoin& join) {
        auto written = "-" + std::string(join.word);
        for (auto at = lower.find(written); at != std::string::npos; at = lower.find(written, at + 1)) {
            auto after = at + written.size();
            if (after < lower.size() &&
                (lower[after] == '-' ||
                 (join.word == "d" && (lower[after] == '\'' || lower.substr(after).starts_with("\u2019")))))
                return true;
        }
        return false;
    });
}

std::optional<std::string> town_after_dedication(std::span<const std::string_view> words,
                                                 const KnownPlaceName& is_known, bool joined_by_hyphens) {
    // a parish's or a settlement's word before the dedication ("Parroquia de San Gerónimo de Taos")
    for (const auto& record : record_words_before)
        if (starts_with_words(words, record.word) && words.size() > words_of(record.word).size()) {
            words = words.subspan(words_of(record.word).size());
            break;
        }
    auto first = dedication_words_before_town(words, joined_by_hyphens);
    if (first == 0) return std::nullopt;
    auto joins = [&](std::string_view word) {
        if (joined_by_hyphens)
            return std::ranges::find(words_joining_a_town_by_hyphens, word, &TownJoin::word) !=
                   std::end(words_joining_a_town_by_hyphens);
        return word == "de" || word == "del";
    };
    // the longest name first: "San Francisco de Asís de Ranchos de Taos" stands in Ranchos de Taos
    for (auto at = first; at + 1 < words.size(); ++at) {
        if (!joins(words[at])) continue;
        auto town = words.subspan(at + 1);
        // a word of land or water alone names no town ("St-Étienne-du-Mont", "St-Nicolas-des-Champs")
        auto bare = town.size() > 1 && is_french_article(town.front()) ? town.subspan(1) : town;
        if (joined_by_hyphens && bare.size() == 1 && names_a_feature(bare.front())) break;
        for (const auto& name : names_of_town_after(words[at], town, joined_by_hyphens)) {
            if (holds(saints_own_towns, name) || (joined_by_hyphens && holds(saints_own_towns_in_french, name))) break;
            if (is_known(name)) return name;
        }
        // the words after a word of land or water are its name's ("St-Pierre-de-la-Rivière-du-Sud": no Sud)
        if (joined_by_hyphens && names_a_feature(bare.front())) break;
    }
    return std::nullopt;
}

// "X paa Y", "X på Y", "X i Y" of Norwegian and Danish records: X in the district or island Y
// ("Næs paa Romerike", "Rud i Sigdal"), read as X qualified by Y where the gazetteer knows X or Y or
// later parts follow, unless it knows the whole name, as written, with "på" or without the word ("Nykøbing Falster").
// An "i" before a word of two letters or fewer or an article is no such word ("Vilanova i la Geltrú", "Freiburg i Br").
std::optional<std::pair<std::string, std::string>> split_nordic_qualifier(std::span<const std::string_view> words,
                                                                          bool parts_after,
                                                                          const KnownPlaceName& is_known) {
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
// and Y as a land; the whole is no name it knows (the caller asks first). "Sudbury in the County of
// Middlesex", as deeds and town records of the United States write it: the town X in the county Y.
std::optional<std::pair<std::string, std::string>> split_land_after_in(std::span<const std::string_view> words,
                                                                       const KnownPlaceName& is_known,
                                                                       const KnownPlaceName& land) {
    if (!land) return std::nullopt;
    for (std::size_t i = first_word_before_a_name(words); i + 1 < words.size(); ++i) {
        if (words[i] != "in") continue;
        auto town = joined(words.first(i));
        auto name = joined(words.subspan(i + 1));
        if (!is_known(town)) continue;
        if (land(name)) return std::pair{std::move(town), std::move(name)};
        for (std::string_view words_of_county : {"the county of ", "county of "})
            if (name.starts_with(words_of_county))
                if (auto county = name.substr(words_of_county.size()) + " county"; is_known(county))
                    return std::pair{std::move(town), std::move(county)};
    }
    return std::nullopt;
}

// A sentence that names its place after "in", "at" or "of" ("Died at the home of her daughter in
// Eau Claire", "4 miles north of Wichita", "3 mi. SW of Ames"): the place's name, the first after
// such a word that the gazetteer knows, where the words before it name no place and make a
// sentence (two words or more, a distance, or a word of the record's); whether it names a place
// near the one the record meant (a distance, "vicinity", a battle). None for a name with such a
// word in it ("Isle of Wight", "Port of Spain"), which the gazetteer knows whole.
std::optional<std::pair<std::string, bool>> named_in_sentence(std::span<const std::string_view> words,
                                                              const KnownPlaceName& is_known) {
    std::optional<std::size_t> no_place_end;
    for (std::size_t i = first_word_before_a_name(words); i + 1 < words.size(); ++i) {
        auto word = words[i];
        // ("Family cemetery on farm near Lexington": "near" within a part names a site near the
        // town, which the parts after it place)
        if (word != "in" && word != "at" && word != "of") continue;
        auto before = words.first(i);
        // ("aboard Star of Hope": a ship's name, no place)
        if (!no_place_end) no_place_end = end_of_no_place_words(words);
        if (*no_place_end <= i) return std::nullopt;
        auto name = joined(words.subspan(i + 1));
        if (before.size() == 1 && holds(harbour_words, before.front()) && is_known(name))
            return std::pair{std::move(name), false};
        bool distance = is_number(before.front());
        if (before.size() < 2 && !distance && !is_sentence_word(before.front())) continue;
        // ("died at home": no place; "the Hill of Tara", "Isle of Anglesey": a place named by its
        // land's kind, which a name the gazetteer knows whole would answer)
        if (is_everyday_word(words[i + 1]) || names_a_feature(before.back())) continue;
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

// The place named inside words the reading sets aside (see `Within`).
std::optional<Within> named_within(std::span<const std::string_view> words, const KnownPlaceName& is_known,
                                   bool in_south_carolina, bool first_part, std::size_t parts_after) {
    if (words.size() < 2) return std::nullopt;
    auto known_or_none = [&](std::span<const std::string_view> name) {
        auto text = joined(name);
        return is_known(text) ? std::optional<Within>(Within{std::move(text)}) : std::nullopt;
    };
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

}  // namespace reading

using namespace reading;

bool names_a_site_by_a_name(std::string_view normalized) {
    return names_a_site(normalized) && std::ranges::any_of(words_of(normalized), [](std::string_view word) {
               return !holds(site_words, word) && !holds(parish_words_before, word);
           });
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
    // a site word of two words ends it ("Loyalist Burial Ground")
    return std::ranges::any_of(words, [](std::string_view word) { return holds(site_words, word); }) ||
           std::ranges::any_of(site_words, [&](const auto& site) {
               return site.word.contains(' ') && ends_with_words(words, site.word);
           });
}

std::vector<std::string> names_in_title_of_dedication(std::string_view normalized) {
    // ("Ntra. Sra. de Guadalupe")
    auto whole = readings_of(std::string(normalized)).back();
    auto words = words_of(whole);
    for (const auto& dedication : dedications_before_a_town) {
        auto length = words_of(dedication.word).size();
        if (dedication.title_words == 0 || words.size() < length + 2 || !starts_with_words(words, dedication.word) ||
            (words[length] != "de" && words[length] != "del"))
            continue;
        auto title = std::span(words).subspan(length + 1);
        std::vector<std::string> names{joined(title)};
        if (title.size() > 1 && is_spanish_article(title.front())) names.push_back(joined(title.subspan(1)));
        return names;
    }
    return {};
}

bool names_a_dedication(std::string_view normalized) {
    auto dedication = [](std::span<const std::string_view> words) {
        return (words.size() > 1 && is_saint_word(words.front(), Saint::Church)) ||
               std::ranges::any_of(dedication_words,
                                   [&](const Word& phrase) { return starts_with_words(words, phrase.word); });
    };
    auto words = words_of(normalized);
    if (dedication(words)) return true;
    // with the words written short written out ("Ntra. Sra. de Guadalupe"), where the first is one
    if (words.empty() || !row_of(short_words, words.front())) return false;
    auto whole = readings_of(std::string(normalized)).back();
    return dedication(words_of(whole));
}

}  // namespace brevanty
