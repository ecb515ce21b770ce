// Reading a part no place bears as written.
// Takes: the place text, its reading and the answer the exact reading gave it, where that answer is
// not sure.
// Gives: the answer with each part that no place bears read as the country, region or county (or a
// form records abbreviate one by) of the nearest spelling that the other parts agree with, a part in
// a deed's words ("County of Goochland") as the area they name, and a first part that names no place
// of the area a later part names as that area's town or county of the nearest spelling; what each
// part so read was written as and read as.
// Keeps: it runs only where the exact answer is not sure (but for a sure answer whose text names a county
// in a deed's words, asked once more by the county's bare name), and then looks names up only for a part that
// names no place or a first part that names none of the area the answer is; a town is looked for only
// inside the area a later part names (in a text of one part only by its letters with other spaces); the
// names near a part are found by the gazetteer's spelling index, never by comparing it with every name of
// an area; the stages before it are asked again only for each reading so found, and decide what it means.
#include "places/place_match_spelling.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <ranges>
#include <utility>

#include "places/place_match_choice.h"
#include "places/place_match_spelling_limits.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading_internal.h"

namespace brevanty::place_match {

namespace {

using reading::words_of;

// The letters two names may differ by: one, and two where both names have eight letters or more
// beside their generic words ("Sth Africa"; not "Bute County" for Burke County).
std::size_t letters_allowed(const std::string& a, const std::string& b) {
    return std::min(name_letter_count(a), name_letter_count(b)) >= long_name_letters ? 2 : 1;
}

// The letters a part's spelling may differ by from any name.
std::size_t letters_allowed(const std::string& part) {
    return name_letter_count(part) >= long_name_letters ? 2 : 1;
}

// Whether the part names a compass point the name lacks: a land's part is no misspelling of another land
// ("West Midlands" is no Westmanland).
bool compass_words_differ(const std::string& part, const std::string& name) {
    static constexpr std::string_view points[]{"north", "south", "east", "west", "upper", "lower"};
    auto points_of = [](const std::string& text) {
        std::vector<std::string_view> found;
        for (auto word : words_of(text))
            if (std::ranges::find(points, word) != std::end(points)) found.push_back(word);
        return found;
    };
    auto of_part = points_of(part);
    return !of_part.empty() && of_part != points_of(name);
}

// Whether two letters begin words alike: one letter, or letters that old spellings write for one another
// ("Cronach" for Kronach, "Vriesland" for Friesland, "Ysselstein", "Elfdalen" for Älvdalen).
bool sound_alike(char a, char b) {
    auto sound = [](char letter) {
        switch (letter) {
            case 'k': return 'c';
            case 'v': return 'f';
            case 'j':
            case 'y': return 'i';
            case 'e': return 'a';
            default: return letter;
        }
    };
    return sound(a) == sound(b);
}

// Whether two names begin alike where they differ, past the words they share: records seldom get the
// first letter of a name wrong ("Wessex" is no Essex, "woj. siedleckie" no kieleckie, "South Yorkshire"
// no North Yorkshire).
bool begin_alike(const std::string& a, const std::string& b) {
    auto of_a = words_of(a), of_b = words_of(b);
    std::size_t shared = 0;
    while (shared < of_a.size() && shared < of_b.size() && of_a[shared] == of_b[shared]) ++shared;
    auto differing = [&](const std::vector<std::string_view>& words) {
        std::string rest;
        for (auto word : std::span(words).subspan(shared)) rest += word;
        return fold_place_text(rest);
    };
    auto rest_a = differing(of_a), rest_b = differing(of_b);
    return rest_a.empty() || rest_b.empty() || sound_alike(rest_a.front(), rest_b.front());
}

// A nearness with more names than this is no reading: the other parts are asked of at most these.
constexpr std::size_t most_names_tried = 12;

// A spelling of fewer letters than these is near too many names to be read as the one it is nearest:
// a town's, or a county's in the first part of a text (where records name a town), and one of a text
// of one part, which no other part agrees with ("Navy" is no Norway, "Living" no Livingston).
constexpr std::size_t fewest_town_letters = 6;
constexpr std::size_t fewest_first_letters = 5;
constexpr std::size_t fewest_letters_alone = 7, fewest_county_letters_alone = 5;

// A part of more letters than this is no name misspelt: the variants of a name are as many as its letters,
// so a long part would cost time with the square of its length ("Yorkshire St Mary Jackson ..." run on).
constexpr std::size_t most_letters_respelled = 64;

// The part as the record writes it: the piece between commas that reads as the part, trimmed; the
// part itself where none does (a text read in parts without commas).
std::string written_as(std::string_view text, const std::string& part) {
    for (auto piece : std::views::split(text, ',')) {
        std::string_view raw(piece.begin(), piece.end());
        if (normalize_place_text(raw) != part) continue;
        auto start = raw.find_first_not_of(" \t");
        auto end = raw.find_last_not_of(" \t");
        return std::string(raw.substr(start, end - start + 1));
    }
    return part;
}

// The names of one nearness that are no other's start followed by more words ("virginia", not also
// "virginia beach", for a text cut short as "Virgini").
std::vector<std::string> without_longer_forms(std::vector<std::string> names) {
    std::vector<std::string> kept;
    for (const auto& name : names)
        if (std::ranges::none_of(names, [&](const std::string& shorter) {
                return name.size() > shorter.size() && name.starts_with(shorter + " ");
            }))
            kept.push_back(name);
    return kept;
}

// The names a part written in a deed's words may stand for: "County of Goochland" and "Co. of
// Mecklenburg" the county of the name, "Parish of Caddo" the parish. Where the gazetteer knows the
// part whole ("County of Flintshire") it names a place already.
std::vector<std::string> deed_forms(const std::string& part) {
    static constexpr std::pair<std::string_view, std::string_view> words[]{
        {"county of ", "county"}, {"co of ", "county"}, {"parish of ", "parish"}};
    for (auto [before, kind] : words)
        if (part.starts_with(before) && part.size() > before.size()) {
            auto name = part.substr(before.size());
            return {name + " " + std::string(kind), std::string(kind) + " " + name};
        }
    return {};
}

// The name a part in a deed's words gives bare ("County of Kent": "kent"); only for a part deed_forms reads.
std::string deed_name(const std::string& part) {
    return part.substr(part.find(" of ") + 4);
}

// Whether a county's name says its kind: "Derbyshire", "County Fermanagh", "Co. Tipperary".
bool names_its_kind(const std::string& name) {
    if (name.ends_with("shire")) return true;
    for (auto word : std::views::split(name, ' '))
        if (auto kind = std::string_view(word.begin(), word.end()); kind == "county" || kind == "co") return true;
    return false;
}

// The county a first part names where records write "s" for "shire" ("Denbighs, Wales", "Bedfords"): a
// county of its letters with "shire" (the others, cut short, are read as a county's start at a text's
// end).
std::vector<std::string> shire_forms(const std::string& part) {
    if (!part.ends_with('s') || part.find(' ') != std::string::npos) return {};
    return {part + "hire"};
}

bool is_a_place_of(const Places& places, const std::string& id) {
    return std::ranges::find(places, id, &GazetteerPlace::id) != places.end();
}

}  // namespace

// Whether the gazetteer knows the part by any name it looks parts up by: as written or with its short
// words written out, in plain letters, as an abbreviation, a name of its time or a qualifier's name.
Result<bool> Respelling::bears_a_place(const std::string& text) {
    for (const auto& reading : readings_of(text)) {
        for (auto query : {counted_places_named, counted_only<query_places_by_abbreviation>,
                           counted_only<query_places_by_period_name>, counted_only<query_places_by_qualifier_name>})
            if (!BV_TRY(query(gazetteer_, reading)).empty()) return true;
        auto plain = fold_place_text(reading);
        if (!BV_TRY(counted_only<query_places_by_plain_name>(gazetteer_, plain)).empty()) return true;
        if (plain != reading && !BV_TRY(counted_places_named(gazetteer_, plain)).empty()) return true;
    }
    // an added town bears it too, but for a post office's: a village's name may misspell a larger
    // place's ("Three Rivers, Quebeck" is no Quebeck of Tennessee)
    auto added = BV_TRY(place_match::added_towns_named(gazetteer_, place_match::Part{readings_of(text)}));
    return std::ranges::any_of(added, [](const GazetteerPlace& town) { return !is_post_office_town(town.id); });
}

// The names of countries, regions and counties (and the forms records abbreviate them by) a part may
// be a spelling of, the nearest first, a list for each nearness: the part's letters with other spaces
// ("Newzealand"); the start of a name where the part is cut short, at the end of a text of several
// parts, where a field was cut ("Pennsylva"), or written short with its dot ("Hertfords."), and a
// county's name that records write with "s" for "shire" ("Bedfords"); then one letter set right, left
// out, added or two swapped ("Missisippi"), then two such in a name of eight letters or more ("Sth
// Africa") where `far` allows it; the names begin alike where they differ and name the same compass
// point. A text of one part (`alone`) has no other part to agree with the name: it names a country or
// region, or a county by the word of its kind ("Darbyshire", "Co. Fermanah") or one written with it
// ("Corke": County Cork), not one named like a village, and, set right, by seven letters or more, such a
// county by five; a first part of several (`first`) by five or more.
Result<std::vector<std::vector<std::string>>> Respelling::areas_spelled_like(const std::string& text,
                                                                             const Asked& asked) {
    auto letters = spelling_letters(text);
    if (letters.empty()) return std::vector<std::vector<std::string>>();
    bool set_right = letters.size() >= (asked.alone   ? fewest_county_letters_alone
                                        : asked.first ? fewest_first_letters
                                                      : std::size_t{0});
    auto most = most_letters_set_right(text);
    auto shire = letters.ends_with('s') ? letters + "hire" : std::string();
    // The names of the part's letters, of those with "hire" and of the letters going on where it is cut
    // short; those a letter or two from it where it may be set right.
    auto spellings = BV_TRY(query_area_spellings(gazetteer_, letters));
    auto add = [&](std::vector<AreaSpelling> more) { std::ranges::move(more, std::back_inserter(spellings)); };
    if (!shire.empty()) add(BV_TRY(query_area_spellings(gazetteer_, shire)));
    if (asked.cut_short) add(BV_TRY(query_area_spellings_going_on(gazetteer_, letters)));
    if (set_right)
        for (const auto& near :
             BV_TRY(query_spellings_near(gazetteer_, Spelled::Areas, letters, asked.far ? letters_allowed(text) : 1)))
            if (near.changed > 0) add(BV_TRY(query_area_spellings(gazetteer_, near.letters)));
    std::map<std::size_t, std::vector<std::string>> by_nearness;
    for (const auto& spelling : spellings) {
        auto name = spelling.name;
        bool county_alone = asked.alone && spelling.level == "county" && !names_its_kind(name);
        if (county_alone && !BV_TRY(county_written_with_its_word(gazetteer_, name))) continue;
        if (county_alone) name = "county " + name;
        else if (asked.alone && letters.size() < fewest_letters_alone && spelling.letters != letters &&
                 spelling.letters != shire)
            continue;
        std::size_t nearness = 0;
        if (spelling.letters == letters) {
            nearness = 0;
        } else if ((asked.cut_short && spelling.letters.size() > letters.size() &&
                    spelling.letters.starts_with(letters)) ||
                   spelling.letters == shire) {
            nearness = 1;
        } else if (set_right && spelling.letters.size() <= letters.size() + 2) {
            auto changed = spelling_distance(letters, spelling.letters, asked.far ? 2 : 1);
            if (changed > most) continue;
            if (changed > (asked.far ? 2 : 1) || (changed == 2 && letters_allowed(text, spelling.name) < 2) ||
                !begin_alike(text, spelling.name) || compass_words_differ(text, spelling.name))
                continue;
            nearness = 1 + changed;
        } else {
            continue;
        }
        auto& names = by_nearness[nearness];
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    }
    std::vector<std::vector<std::string>> groups;
    for (auto& [nearness, names] : by_nearness) {
        std::ranges::sort(names);
        groups.push_back(nearness == 1 ? without_longer_forms(std::move(names)) : std::move(names));
    }
    return groups;
}

// The readings with the part read as each name that the other parts agree with: the part names the
// answer or a place that holds it, every other part is understood beside it, and, where the first part
// names places, the answer is one of them (a state misspelt holds the town before it: "Jackson,
// Missisippi"; "Reims, Mane" is no Maine).
Result<std::vector<Respelling::Trial>> Respelling::agreed(const PlaceReading& reading, std::size_t part,
                                                          const std::vector<std::string>& names, bool first_named) {
    std::vector<Trial> trials;
    SpellingLimits limits(gazetteer_, whereabouts_, reading, part);
    for (const auto& name : names) {
        auto trial = reading;
        trial.parts[part] = name;
        auto tried = BV_TRY(TextMatch(gazetteer_).run(trial));
        if (tried.places.empty() || part >= tried.parts_read.size()) continue;
        if (!BV_TRY(limits.allow(trial, tried.places))) continue;
        auto as = tried.parts_read[part].read;
        if (as != PartRead::Answer && as != PartRead::Holds) continue;
        if (first_named && part > 0 && tried.parts_read.front().read != PartRead::Answer) continue;
        if (part_not_understood(tried)) continue;
        trials.push_back({name, std::move(tried)});
    }
    return trials;
}

// Of the readings the other parts agree with, the one they point to: the one answer all give, else
// the one where the part holds the answer (the state that holds the first part's town); none where
// equally near names stay apart.
std::optional<Respelling::Trial> Respelling::chosen(std::vector<Trial> trials, std::size_t part) {
    auto ids_of = [](const MatchSet& set) {
        std::vector<std::string> ids;
        for (const auto& place : set.places) ids.push_back(place.id);
        std::ranges::sort(ids);
        return ids;
    };
    auto alike = [&](const std::vector<Trial>& some) {
        return !some.empty() && std::ranges::all_of(some, [&](const Trial& trial) {
            return ids_of(trial.set) == ids_of(some.front().set);
        });
    };
    if (alike(trials)) return std::move(trials.front());
    std::erase_if(trials, [&](const Trial& trial) { return trial.set.parts_read[part].read != PartRead::Holds; });
    if (alike(trials)) return std::move(trials.front());
    return std::nullopt;
}

// The names a text's letters are without their spaces (0 letters changed), and with `with_changes`
// those it is one letter left out, two swapped, a space or a German ending from, that the gazetteer knows, in any
// letters, with their places: the other names of a town are found so ("Poonah": Pune, once Poona).
Result<std::vector<Respelling::Variant>> Respelling::spelled_variants(const std::string& text, bool with_changes) {
    auto letters = spelling_letters(text);
    auto squashed = text;
    std::erase(squashed, ' ');
    std::vector<std::pair<std::string, std::size_t>> names{{squashed, 0}, {letters, 0}};
    for (const auto& word : with_changes ? std::vector{text, letters} : std::vector<std::string>()) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            names.emplace_back(word.substr(0, i) + word.substr(i + 1), 1);
            if (i + 1 < word.size() && word[i] != word[i + 1]) {
                auto swapped = word;
                std::swap(swapped[i], swapped[i + 1]);
                names.emplace_back(std::move(swapped), 1);
            }
            if (i > 0 && word[i - 1] != ' ' && word[i] != ' ')
                names.emplace_back(word.substr(0, i) + " " + word.substr(i), 1);
        }
    }
    if (with_changes)
        for (auto& swapped : endings_swapped(text)) names.emplace_back(std::move(swapped), 1);
    std::ranges::sort(names);
    auto [first, last] = std::ranges::unique(names, {}, &std::pair<std::string, std::size_t>::first);
    names.erase(first, last);
    std::vector<Variant> variants;
    for (auto& [name, changed] : names) {
        name = normalize_place_text(name);
        if (name == text || name.empty()) continue;
        Places places;
        for (auto query : {counted_places_named, counted_only<query_places_by_plain_name>})
            for (auto& place : BV_TRY(query(gazetteer_, name))) places.push_back(std::move(place));
        if (!places.empty()) variants.push_back({name, changed, each_once(std::move(places))});
    }
    return variants;
}

// Whether the place is a town or county of one of the areas.
Result<bool> Respelling::lies_within(const GazetteerPlace& place, const Places& areas) {
    for (const auto& area : areas)
        if (BV_TRY(query_place_within(gazetteer_, place, area.id))) return true;
    return false;
}

// The names of the towns and counties of each area, in the order a walk down from the area meets them,
// of spellings near the part's, beginning alike, two letters from it only a long name and of a town one
// of many people; then those of the names the part is a letter from (see `spelled_variants`) that a place
// of the area bears; each with the letters changed.
Result<std::vector<std::pair<std::size_t, std::string>>> Respelling::spelled_within(const std::string& part,
                                                                                    const Places& areas) {
    auto letters = spelling_letters(part);
    struct Near {
        std::size_t changed;
        GazetteerPlace place;
        std::string name;
    };
    auto most = most_letters_set_right(part);
    std::vector<Near> found;
    for (const auto& [spelled, changed] :
         BV_TRY(query_spellings_near(gazetteer_, Spelled::Places, letters, letters_allowed(part)))) {
        if (!sound_alike(spelled.front(), letters.front()) || changed > most) continue;
        for (auto& place : BV_TRY(query_places_spelled(gazetteer_, spelled))) {
            if (place.level == "locality" && names_a_land_by_kind(part)) continue;
            auto name = normalize_place_text(place.name);
            if (!begin_alike(part, name) ||
                (changed == 2 &&
                 (letters_allowed(part, name) < 2 ||
                  (place.level == "locality" && BV_TRY(whereabouts_.people_of(place)) < people_of_a_town_far_spelled))))
                continue;
            found.push_back({changed, std::move(place), std::move(name)});
        }
    }
    std::vector<std::pair<std::size_t, std::string>> near;
    std::optional<std::vector<Variant>> variants;
    for (const auto& area : areas) {
        std::vector<std::pair<PlaceWithin, const Near*>> within;
        for (const auto& spelled : found)
            if (auto where = BV_TRY(query_place_within(gazetteer_, spelled.place, area.id)))
                within.emplace_back(std::move(*where), &spelled);
        std::ranges::sort(within, {}, &std::pair<PlaceWithin, const Near*>::first);
        for (const auto& [where, spelled] : within) near.emplace_back(spelled->changed, spelled->name);
        if (!variants) variants = BV_TRY(spelled_variants(part, true));
        for (const auto& variant : *variants) {
            if (!begin_alike(part, variant.name)) continue;
            bool borne = false;
            for (const auto& place : variant.places) borne = borne || BV_TRY(lies_within(place, {area}));
            if (borne) near.emplace_back(variant.changed, variant.name);
        }
    }
    return near;
}

// A first part that names no place of the areas the answer is, which a later part names ("Paramatta,
// N.S.W.", "Bogata, Colombia" where the Bogata of Texas lies abroad): the town or county of those areas
// of the nearest spelling, by the name the gazetteer shows it by or, a letter left out or two swapped,
// by another of its names, beginning alike; two letters from it only a town of many people ("Owensbow,
// KY": Owensboro); those of the nearest spelling, of most people first, the areas that hold them beside
// them.
// None where a place of the part's spelling lies in the areas, or elsewhere unless the places read have
// ten times its people (a village the gazetteer lacks is named like others: "Newton, York" is no Nawton,
// "Stanton, Stafford" no Standon, while "Bogata, Colombia" is Bogotá and "Figueras, Gerona" Figueres),
// or where no such place lies in the areas: never a place outside them.
Result<std::optional<MatchSet>> Respelling::town_within(const PlaceReading& reading, const MatchSet& set) {
    const auto& part = reading.parts.front();
    auto letters = spelling_letters(part);
    auto areas = areas_of(set.places);
    auto most = most_letters_set_right(part);
    if (letters.size() < fewest_town_letters || letters.size() > most_letters_respelled || areas.empty() || most == 0)
        return std::optional<MatchSet>();
    Places own;
    for (const auto& spelled : readings_of(part))
        for (auto query : {counted_places_named, counted_only<query_places_by_plain_name>,
                           counted_only<query_places_by_abbreviation>})
            for (auto& place : BV_TRY(query(gazetteer_, spelled))) own.push_back(std::move(place));
    // a place of the part's own spelling within the areas settles it before any spelling near it is asked
    for (const auto& place : own)
        if (BV_TRY(lies_within(place, areas))) return std::optional<MatchSet>();
    auto near = BV_TRY(spelled_within(part, areas));
    if (near.empty()) return std::optional<MatchSet>();
    auto nearest = std::ranges::min(near).first;
    std::vector<std::string> names;
    for (auto& [changed, name] : near)
        if (changed == nearest && std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    if (names.size() > most_names_tried) return std::optional<MatchSet>();
    std::optional<MatchSet> answer;
    Places places;
    for (const auto& name : names) {
        auto trial = reading;
        trial.parts.front() = name;
        auto tried = BV_TRY(TextMatch(gazetteer_).run(trial));
        if (tried.places.empty() || tried.parts_read.empty() || tried.parts_read.front().read != PartRead::Answer)
            continue;
        bool all_within = true;
        for (const auto& place : tried.places) all_within = all_within && BV_TRY(lies_within(place, areas));
        if (!all_within) continue;
        places.insert(places.end(), tried.places.begin(), tried.places.end());
        if (!answer) answer = std::move(tried);
    }
    places = each_once(std::move(places));
    if (!answer ||
        (!own.empty() && !far_larger(BV_TRY(whereabouts_.most_people(places)), BV_TRY(whereabouts_.most_people(own)))))
        return std::optional<MatchSet>();
    std::vector<int64_t> people;
    for (const auto& town : places) people.push_back(-BV_TRY(whereabouts_.people_of(town)));
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return people[i]; });
    Places towns;
    for (auto i : order) towns.push_back(places[i]);
    for (const auto& area : areas) {
        bool holds = false;
        for (const auto& town : places) holds = holds || BV_TRY(lies_within(town, {area}));
        if (holds) {
            answer->beside.insert(area.id);
            towns.push_back(area);
        }
    }
    answer->places = std::move(towns);
    return answer;
}

// A text of one part that names nothing, written with other spaces or hyphens than the town's name
// ("Nagy-Kanizsa", "Kiskun-Halas"): that town, its letters being the same. A church's dedication
// ("Christ Church") is no town's name run apart.
Result<std::optional<Respelling::Trial>> Respelling::name_run_together(const PlaceReading& reading) {
    const auto& part = reading.parts.front();
    if (names_a_site(part)) return std::optional<Trial>();
    std::vector<std::string> names;
    for (const auto& variant : BV_TRY(spelled_variants(part, false))) names.push_back(variant.name);
    auto trials = BV_TRY(agreed(reading, 0, names, false));
    return chosen(std::move(trials), 0);
}

// The name of the place a part was read as: of the places of that name, one of the answer, else one of
// the answer's country, else the first area.
Result<std::string> Respelling::name_read(const std::string& name, const MatchSet& set) {
    auto found = BV_TRY(counted_places_named(gazetteer_, name));
    for (auto& place : BV_TRY(counted_only<query_places_by_abbreviation>(gazetteer_, name)))
        found.push_back(std::move(place));
    for (const auto& place : set.places)
        if (is_a_place_of(found, place.id)) return place.name;
    for (const auto& place : found)
        if (!set.places.empty() && place.country_code == set.places.front().country_code) return place.name;
    for (const auto& place : found)
        if (is_area(place)) return place.name;
    return found.empty() ? name : found.front().name;
}

Result<std::optional<MatchSet>> Respelling::county_named_bare_too(const PlaceReading& reading, const MatchSet& exact) {
    const auto& parts = reading.parts;
    if (exact.places.size() != 1 || exact.parts_read.size() != parts.size()) return std::optional<MatchSet>();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!parts[i].starts_with("county of ") || deed_forms(parts[i]).empty() ||
            exact.parts_read[i].read != PartRead::Holds)
            continue;
        // the bare name must name areas that hold towns of the first part's name, the other parts
        // understood as before, so a later part that names the state or colony settles the county
        auto trial = reading;
        auto bare = deed_name(parts[i]);
        trial.parts[i] = bare;
        auto set = BV_TRY(TextMatch(gazetteer_).run(trial));
        if (set.parts_read.size() != parts.size() || set.parts_read.front().read != PartRead::Answer ||
            is_a_place_of(set.places, exact.places.front().id))
            continue;
        bool others_understood = true;
        for (std::size_t j = 1; j < parts.size(); ++j)
            others_understood = others_understood && (j == i || set.parts_read[j].read == exact.parts_read[j].read);
        if (!others_understood) continue;
        auto areas = areas_of(BV_TRY(counted_places_named(gazetteer_, bare)));
        Places towns;
        for (const auto& place : set.places)
            if (!is_area(place) && BV_TRY(whereabouts_.lies_in(place, areas, Reach::Then))) towns.push_back(place);
        if (towns.empty()) continue;
        set.places = std::move(towns);
        set.beside.clear();
        set.places.push_back(exact.places.front());
        set.parts_read = exact.parts_read;
        return std::optional<MatchSet>(std::move(set));
    }
    return std::optional<MatchSet>();
}

Result<std::optional<MatchSet>> Respelling::read(std::string_view text, const PlaceReading& reading,
                                                 const MatchSet& exact) {
    const auto& parts = reading.parts;
    if (parts.empty()) return std::optional<MatchSet>();
    std::vector<bool> placed;
    for (const auto& part : parts) placed.push_back(BV_TRY(bears_a_place(part)));
    auto too_long = [](const std::string& part) { return spelling_letters(part).size() > most_letters_respelled; };
    auto respelled = reading;
    auto set = exact;
    bool reworded = false;
    std::vector<std::size_t> read_anew;
    auto whole = normalize_place_text(text);
    bool alone = parts.size() == 1;
    auto others = [&](std::size_t i, auto test) {
        return std::ranges::any_of(std::views::iota(std::size_t{0}, parts.size()),
                                   [&](std::size_t j) { return j != i && test(j); });
    };
    auto take = [&](Trial trial, std::size_t i) {
        respelled.parts[i] = std::move(trial.name);
        set = std::move(trial.set);
        read_anew.push_back(i);
    };
    // The first part, where it names no place of the answer a later part names and the other parts
    // are understood: a town or county of that area by its spelling ("Poonah, India": Pune, not the
    // district of Poonch in Pakistan).
    auto town_named_within = [&]() -> Result<bool> {
        if (alone || std::ranges::find(reading.sites, std::size_t{0}) != reading.sites.end() ||
            written_as(text, parts.front()).ends_with('.') || set.parts_read.empty() ||
            (set.parts_read.front().read != PartRead::NamedWithin && set.parts_read.front().read != PartRead::Between))
            return false;
        bool later_understood = std::ranges::all_of(set.parts_read | std::views::drop(1), [](const PartReading& part) {
            return part.read == PartRead::Answer || part.read == PartRead::Holds || part.read == PartRead::SetAside;
        });
        auto town = later_understood ? BV_TRY(town_within(respelled, set)) : std::nullopt;
        if (!town) return false;
        set = std::move(*town);
        set.parts_read.front().written = written_as(text, parts.front());
        set.parts_read.front().read_as = set.places.front().name;
        return true;
    };
    // The parts no place bears, the last first: a qualifier read so holds what the parts before it
    // name; then the first part, as a town of the area the text names, else as a land of its own. In a
    // text of several parts another part must name a place for the name to agree with ("Vermandois,
    // Austrasia" is no Australia), or, for one letter set right, be a site ("1 Lower Baggot St, Dublin 2").
    for (auto i = parts.size(); i-- > 0;) {
        if (i == 0 && !placed[0] && !alone) {
            auto shire = chosen(BV_TRY(agreed(respelled, 0, shire_forms(parts[0]), false)), 0);
            if (shire) {
                take(std::move(*shire), 0);
                break;
            }
        }
        if (i == 0 && BV_TRY(town_named_within())) break;
        bool named_beside = others(i, [&](std::size_t j) { return placed[j]; });
        bool sites_beside = !others(i, [&](std::size_t j) { return !names_a_site(parts[j]); });
        Asked asked{.cut_short = (!alone && i + 1 == parts.size() && whole.ends_with(parts[i])) ||
                                 written_as(text, parts[i]).ends_with('.'),
                    .alone = alone,
                    .first = i == 0 && !alone,
                    .far = alone || named_beside};
        // a part that names places may yet be an area's name cut short ("Gioia del Colle, Bar": Bari)
        if (auto cut =
                placed[i] && placed[0] && asked.cut_short ? BV_TRY(area_cut_short(respelled, set, i)) : std::nullopt) {
            take(std::move(*cut), i);
            continue;
        }
        // a county's name cut short before its word ("Lanc. Co., Pa.")
        if (auto county =
                !placed[i] && !alone ? BV_TRY(county_cut_short(respelled, i, placed.front())) : std::nullopt) {
            take(std::move(*county), i);
            if (i == 0) break;
            continue;
        }
        // a county in a deed's words that the gazetteer knows whole but that does not hold the town before
        // it (Tasmania's County of Somerset after "Bath"), or that the land after it does not hold (New
        // South Wales's County of Cumberland before "Pennsylvania"): the county of that name elsewhere
        // that does, named by the deed's words, or after a town bare
        auto read_first = set.parts_read.empty() ? PartRead::NotUnderstood : set.parts_read.front().read;
        bool deed_set_aside =
            placed[i] && (i > 0 ? placed[0] && read_first != PartRead::Answer
                                : !alone && read_first != PartRead::Answer && read_first != PartRead::Holds);
        if (auto forms = deed_set_aside ? deed_forms(parts[i]) : std::vector<std::string>(); !forms.empty()) {
            if (i > 0) forms.push_back(deed_name(parts[i]));
            if (auto deed = chosen(BV_TRY(agreed(respelled, i, forms, i > 0)), i)) {
                respelled.parts[i] = deed->name;
                set = std::move(deed->set);
                reworded = true;
                continue;
            }
        }
        if (placed[i] || too_long(parts[i]) || !(alone || named_beside || sites_beside)) continue;
        if (auto deed = chosen(BV_TRY(agreed(respelled, i, deed_forms(parts[i]), placed.front())), i)) {
            respelled.parts[i] = deed->name;
            set = std::move(deed->set);
            reworded = true;
            continue;
        }
        for (const auto& names : BV_TRY(areas_spelled_like(parts[i], asked))) {
            if (names.size() > most_names_tried) break;
            auto trials = BV_TRY(agreed(respelled, i, names, placed.front()));
            // after a later part read by its spelling, a first part read so agrees with it: it answers
            // a land, or towns within the area that part names, never towns elsewhere ("Charwelton,
            // Northamps": no Charlton of London)
            if (auto areas = areas_of(set.places); asked.first && !read_anew.empty() && !areas.empty()) {
                std::vector<Trial> within;
                for (auto& trial : trials) {
                    bool held = true;
                    for (const auto& place : trial.set.places)
                        held = held && (is_area(place) || BV_TRY(whereabouts_.lies_in(place, areas, Reach::Then)));
                    if (held) within.push_back(std::move(trial));
                }
                trials = std::move(within);
            }
            if (trials.empty()) continue;
            if (auto trial = chosen(std::move(trials), i)) take(std::move(*trial), i);
            break;
        }
    }
    // Nothing read of a text of one part: a town's name with other spaces.
    if (alone && set.places.empty() && read_anew.empty() && reading.sites.empty() && !too_long(parts.front()))
        if (auto trial = BV_TRY(name_run_together(respelled))) take(std::move(*trial), 0);
    // A first part read as a place of the area the exact reading answered ("Tipperrary, Ireland"): that area
    // beside it, as beside a town read so.
    if (std::ranges::find(read_anew, std::size_t{0}) != read_anew.end() && !alone && !exact.places.empty() &&
        std::ranges::all_of(exact.places, is_area)) {
        for (const auto& area : exact.places)
            if (!is_a_place_of(set.places, area.id) && !set.places.empty() &&
                BV_TRY(whereabouts_.lies_in(set.places.front(), {area}, Reach::Then))) {
                set.beside.insert(area.id);
                set.places.push_back(area);
            }
    }
    for (auto i : read_anew) {
        set.parts_read[i].written = written_as(text, parts[i]);
        set.parts_read[i].read_as = BV_TRY(name_read(respelled.parts[i], set));
    }
    bool respelled_any =
        std::ranges::any_of(set.parts_read, [](const PartReading& part) { return !part.written.empty(); });
    if (!respelled_any && !reworded) return std::optional<MatchSet>();
    return std::optional<MatchSet>(std::move(set));
}

}  // namespace brevanty::place_match
