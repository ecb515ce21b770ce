// The reading of a text across the countries its qualifiers name places of.
// Takes: the parts of a text and the index of its first part that names anything.
// Gives: the likeliest reading: within each country the qualifiers name something in, weighed against
// the reading across them all; the countries the parts' places lie in or their lands of their time
// held; a part with only its places of one country.
// Keeps: a reading counts only where every qualifier names something in its country; where none holds
// a place of the first part, the reading across all countries stands unless it is spread over several.
#include "places/place_match_choice.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <tuple>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// The likeliest reading of a text whose qualifiers name places of several countries. With the
// qualifiers read within each of those countries in turn, the readings that hold a place of the
// first part beat those that do not ("Guadix, Granada": Guadix in the Spanish province, not the
// department of Nicaragua), whatever kind of place each qualifier names there, and of those the
// one far the largest stands alone ("Gateshead, Newcastle": the Gateshead of England, not the
// suburb in New South Wales); else all of them are offered. A reading counts only where every
// qualifier names something in its country ("Norfolk, England" is no Norfolk of Virginia near the
// town of England, Arkansas) and says something of the places. Where no reading holds the first
// part, the text is read across all the countries at once; but where that answer lies in several
// countries, or is a region the rule of kinds preferred to a place of its name not far smaller,
// the readings of the qualifiers are weighed ("Noja, Bari": the province of Italy beside the
// region of Somalia; "Lebanan, NH": New Hampshire, where the first part names towns, not North
// Holland).
Result<MatchSet> TextMatch::likeliest_reading(std::vector<Part> parts, std::size_t first, bool unknown_first) {
    auto whole = parts;
    auto across = BV_TRY(match_parts(whole, first, unknown_first));
    // A qualifier that names a country stands for it in every reading ("Denmark, Denmark").
    BV_TRY_STATUS(roles_.read_country_parts_as_countries(parts));
    auto countries = BV_TRY(countries_of_parts(std::span<const Part>(parts).subspan(first + 1)));
    if (countries.size() < 2) return across;
    std::vector<MatchSet> holding, others;
    std::vector<int64_t> people, others_people;
    std::tuple<std::size_t, bool, bool> others_rank{};
    auto outermost = parts.size() - 1;
    while (parts[outermost].places.empty()) --outermost;
    for (const auto& code : countries) {
        std::vector<Part> within;
        bool named_everywhere = true;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            within.push_back(i <= first ? parts[i] : BV_TRY(in_country(parts[i], code)));
            if (i > first && !parts[i].places.empty())
                named_everywhere = named_everywhere && !within[i].places.empty() &&
                                   (i != outermost || BV_TRY(names_country(parts[i], within[i])));
        }
        if (!named_everywhere) continue;
        narrowing_.clear_passed_over();
        auto set = BV_TRY(match_parts(within, first, unknown_first));
        // A qualifier that says nothing of the places there ("Richmond, Yorkshire": a hamlet of
        // Virginia beside the city) leaves the text unread in that country.
        if (narrowing_.passed_over()) continue;
        Places held;
        std::ranges::copy_if(set.places, std::back_inserter(held), [&](const GazetteerPlace& place) {
            return std::ranges::find(parts[first].places, place.id, &GazetteerPlace::id) != parts[first].places.end();
        });
        // An abbreviation there that held none of the towns is no reading of it ("Edmonton, N.W.T.":
        // no Edmonton of Kentucky by the Northwest Territory); its land answers across the countries.
        if (narrowing_.abbreviation_passed_over()) continue;
        if (held.empty()) {
            // Of the readings that hold no place of the first part, those whose answer is the
            // innermost qualifier go first ("Newtown, Louth, Ireland": the county, not the
            // country of a reading that placed nothing), then those that answer in a country
            // where the first part names places ("Warm Springs, Georgia": the state, not the
            // country).
            if (set.places.empty()) continue;
            auto answering = std::ranges::find_if(std::views::iota(first + 1, within.size()), [&](std::size_t i) {
                return std::ranges::any_of(set.places, [&](const GazetteerPlace& place) {
                    return std::ranges::find(within[i].places, place.id, &GazetteerPlace::id) != within[i].places.end();
                });
            });
            if (answering == std::ranges::end(std::views::iota(first + 1, within.size()))) continue;
            auto part = *answering;
            bool named_here =
                std::ranges::any_of(parts[first].places,
                                    [&](const GazetteerPlace& place) { return place.country_code == code; }) &&
                std::ranges::all_of(set.places,
                                    [&](const GazetteerPlace& place) { return place.country_code == code; });
            // and those named by a name the data gives them before our table's abbreviations
            // ("Lebanan, NH": New Hampshire, not North Holland).
            bool by_abbreviation = std::ranges::any_of(
                set.places, [&](const GazetteerPlace& place) { return within[part].abbreviated.contains(place.id); });
            std::tuple rank{part, !named_here, by_abbreviation};
            if (!others.empty() && rank > others_rank) continue;
            if (others.empty() || rank < others_rank) others.clear(), others_people.clear(), others_rank = rank;
            others_people.push_back(BV_TRY(whereabouts_.most_people(set.places)));
            others.push_back(std::move(set));
            continue;
        }
        people.push_back(BV_TRY(whereabouts_.most_people(held)));
        holding.push_back(std::move(set));
    }
    bool across_countries = std::ranges::any_of(across.places, [&](const GazetteerPlace& place) {
        return place.country_code != across.places.front().country_code;
    });
    // The lands a short form stands for, none holding a town of the first part, are each asked, whatever
    // their sizes ("Blumberg, S.A.": South Australia as much as South Africa).
    bool lands_of_a_short_form = false;
    if (holding.empty() && (across_countries || BV_TRY(settled_by_kind(across, parts)))) {
        lands_of_a_short_form = !others.empty() && std::get<2>(others_rank);
        holding = std::move(others), people = std::move(others_people);
    }
    if (holding.empty()) return across;
    for (std::size_t i = 0; i < holding.size() && !lands_of_a_short_form; ++i) {
        bool largest = true;
        for (std::size_t j = 0; j < holding.size(); ++j)
            largest = largest && (i == j || far_larger(people[i], people[j]));
        if (largest) return std::move(holding[i]);
    }
    MatchSet all{{}, false};
    for (auto& set : holding) {
        all.places.insert(all.places.end(), set.places.begin(), set.places.end());
        all.beside.insert(set.beside.begin(), set.beside.end());
    }
    all.places = each_once(std::move(all.places));
    if (all.places.size() == 1) all.certain = std::ranges::all_of(holding, &MatchSet::certain);
    return all;
}

// Whether the answer is a region or country that the rule of kinds preferred over a place of
// another kind and country of its name not far smaller ("Noja, Bari": the region of Somalia
// beside the province of Italy).
Result<bool> TextMatch::settled_by_kind(const MatchSet& answer, const std::vector<Part>& parts) {
    for (const auto& place : answer.places) {
        if (!is_region_or_country(place)) continue;
        auto people = BV_TRY(whereabouts_.people_of(place));
        for (const auto& part : parts) {
            if (std::ranges::find(part.places, place.id, &GazetteerPlace::id) == part.places.end()) continue;
            for (const auto& other : part.places)
                if (other.country_code != place.country_code && other.level != place.level &&
                    !far_larger(people, BV_TRY(whereabouts_.people_of(other))))
                    return true;
        }
    }
    return false;
}

// Whether the outermost qualifier names something in a country: a place there that is not far
// smaller than the largest area it names ("England" names no town of Arkansas, "Yorkshire" no
// hamlet of Virginia). The qualifiers within it are read inside what it names. An abbreviation our
// table reads as several lands names each of them, whatever their size ("Adelaide, S.A.": South
// Australia as much as South Africa).
Result<bool> TextMatch::names_country(const Part& part, const Part& within) {
    if (!part.abbreviated.empty()) return true;
    auto areas = areas_of(part.places);
    return !far_larger(BV_TRY(whereabouts_.most_people(areas.empty() ? part.places : areas)),
                       BV_TRY(whereabouts_.most_people(within.places)));
}

// The countries of today the parts' places lie in, and those the lands of their time among
// them held.
Result<CountryCodes> TextMatch::countries_of_parts(std::span<const Part> parts) {
    CountryCodes codes;
    for (const auto& part : parts)
        for (const auto& place : part.places) {
            codes.insert(place.country_code);
            if (is_area(place))
                for (const auto& code : BV_TRY(query_area_members(gazetteer_, place.id))->countries) codes.insert(code);
        }
    return codes;
}

// The part with only its places of this country of today, or that held places of it, and all it
// says of how they were found.
Result<Part> TextMatch::in_country(const Part& part, const std::string& code) {
    auto kept = part;
    kept.places.clear();
    for (const auto& place : part.places) {
        bool held = false;
        if (place.country_code != code && is_area(place)) {
            const auto& countries = BV_TRY(query_area_members(gazetteer_, place.id))->countries;
            held = std::ranges::find(countries, code) != countries.end();
        }
        if (place.country_code == code || held) kept.places.push_back(place);
    }
    return kept;
}

}  // namespace brevanty::place_match
