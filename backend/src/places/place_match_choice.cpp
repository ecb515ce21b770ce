// Choosing the answer.
// Takes: the reading of a text.
// Gives: the places it stands for, the likeliest first, whether the answer is certain, whether the
// record is unsure of it, and the places offered beside it.
// Keeps: the first part that names anything is the town and the parts after it qualify it; where the
// qualifiers name places of several countries, the reading within each country is weighed against the
// reading across them all; ordering by likelihood comes last and leaves out no place.
#include "places/place_match_choice.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <tuple>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_match_comuni.h"
#include "places/place_reading.h"
#include "places/place_words.h"

namespace brevanty::place_match {

namespace {

const Ids no_ids;

// Whether the qualifiers that name anything name only places our table abbreviates so.
bool only_abbreviations(std::span<const Part> qualifiers) {
    return std::ranges::all_of(qualifiers, [](const Part& part) {
        return std::ranges::all_of(part.places,
                                   [&](const GazetteerPlace& place) { return part.abbreviated.contains(place.id); });
    });
}

// Whether a part that names nothing the gazetteer knows, and is no site or district, stands between
// the first part and the parts that qualify it.
template <typename IsSite>
bool unknown_between(const std::vector<std::string>& texts, const std::vector<Part>& parts, std::size_t first,
                     IsSite is_site) {
    auto later = std::find_if(parts.begin() + static_cast<std::ptrdiff_t>(first) + 1, parts.end(),
                              [](const Part& part) { return !part.places.empty(); });
    for (auto i = first + 1; i < static_cast<std::size_t>(later - parts.begin()); ++i)
        if (!texts[i].empty() && !parts[i].district && !is_site(i)) return later != parts.end();
    return false;
}

// Whether the answer is a single area that none of the places of the text's own first part is: a
// later part named it, and the place itself lies somewhere in it.
bool names_only_its_area(const Places& answer, const Places& own) {
    return answer.size() == 1 && is_area(answer.front()) &&
           std::ranges::find(own, answer.front().id, &GazetteerPlace::id) == own.end();
}

// A county of Canada of its time (a Quebec county of 1855-1980, an Ontario county of 1849-1974).
bool is_canadian_county_of_its_time(const GazetteerPlace& place) {
    return place.level == "county" && place.id.starts_with("historic:CA.");
}

// The names a part that names a county of Canada of its time gives the county, as written and as the
// county's own name without its kind's words ("Cté Beauce", "comté de Beauce": Beauce), by which a parish
// of it bears the county's name after its saint's.
std::vector<std::string> county_names_of(const std::string& text, const Part& county) {
    static constexpr std::string_view before[]{"comté de ", "comté d ", "comté du ", "county of "};
    static constexpr std::string_view after[]{" county"};
    std::vector<std::string> names{text};
    for (const auto& place : county.places) {
        if (!is_canadian_county_of_its_time(place)) continue;
        auto name = normalize_place_text(place.name);
        for (auto word : before)
            if (name.starts_with(word)) name.erase(0, word.size());
        for (auto word : after)
            if (name.ends_with(word)) name.erase(name.size() - word.size());
        if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

// Whether a part is a saint's name, a parish's by it or a church's, no other dedication's.
bool names_a_saint(const std::string& text) {
    static constexpr std::string_view saints[]{"saint ", "sainte ", "st ", "ste "};
    return std::ranges::any_of(saints, [&](std::string_view saint) { return text.starts_with(saint); }) &&
           names_a_saint_alone(text);
}

// Whether a part is a saint's name just before a county of Canada of its time: in Quebec's records a
// parish, not a church ("St-Philippe, Laprairie" is a parish of the county, not La Prairie's church);
// a parish named by another dedication stays the church of a town ("Paroisse Notre-Dame, Lévis").
bool names_a_canadian_parish(const std::vector<std::string>& texts, const std::vector<Part>& parts, std::size_t i) {
    return i + 1 < parts.size() && names_a_saint(texts[i]) &&
           std::ranges::any_of(parts[i + 1].places, is_canadian_county_of_its_time);
}

// Whether a saint's name the gazetteer does not know stands just before a province named like its
// capital that no later part names again: a parish somewhere in the province, which the data lacks,
// not a church of the capital, whose name the text does not put first ("St. Roch des Aulnaies, Quebec,
// Canada": the province, asked; "Quebec, Canada" and "St-Xyz, Québec, Québec" stay the city).
bool names_a_parish_of_province(const std::vector<std::string>& texts, const std::vector<Part>& parts, std::size_t i) {
    if (i + 1 >= parts.size() || !parts[i].places.empty() || !names_a_saint(texts[i]) ||
        !names_a_land_and_its_capital(parts[i + 1].places))
        return false;
    auto named_again = [&](const GazetteerPlace& land) {
        return std::ranges::any_of(std::span(parts).subspan(i + 2), [&](const Part& later) {
            return std::ranges::find(later.places, land.id, &GazetteerPlace::id) != later.places.end();
        });
    };
    return std::ranges::none_of(of_level(parts[i + 1].places, "region"), named_again);
}

// "Beaumont Palace, Oxford": a site named like no town the later parts hold is a site of the town they
// name. So is one whose name names no town at all ("Down Cathedral, Downpatrick": no County Down); a
// ground may bear an area's name ("Braddan Cemetery, Isle of Man": the parish).
bool site_named_elsewhere(const Marks& marks, const std::vector<Part>& parts, std::size_t first, const MatchSet& set) {
    auto marked = [&](const std::vector<std::size_t>& indices) {
        return std::ranges::find(indices, first) != indices.end();
    };
    bool none_answers = std::ranges::none_of(set.places, [&](const GazetteerPlace& place) {
        return std::ranges::find(parts[first].places, place.id, &GazetteerPlace::id) != parts[first].places.end();
    });
    return (marked(marks.named_sites) && (of_level(parts[first].places, "locality").empty() || none_answers)) ||
           (marked(marks.grounds) && none_answers);
}

// Whether a church's dedication named its town ("San Juan Bautista de Xyz, Sonora") and the answer is
// no town of that own name: the church stands somewhere in the answer, the area of a place the gazetteer
// lacks, or in a town that bears the name only among others ("Santa María de Ortigueira": Santa Marta
// de Ortigueira is another parish of Ortigueira).
bool answers_beside_dedication(const PlaceReading& reading, const MatchSet& set) {
    return std::ranges::any_of(reading.dedications, [&](std::size_t part) {
        auto town = fold_place_text(reading.parts[part]);
        return part < set.parts_read.size() && (set.parts_read[part].read != PartRead::Answer ||
                                                std::ranges::any_of(set.places, [&](const GazetteerPlace& place) {
                                                    return fold_place_text(normalize_place_text(place.name)) != town;
                                                }));
    });
}

// Whether the answer is the town a ground or a hundred was named after ("Ballarat Goldfields", "Hundred
// of Kapunda"): the ground may lie beyond the town, so the record is asked. The registers of the British Isles name a
// parish's churchyard or cemetery after the parish it lies in ("Braddan Cemetery, Isle of Man").
bool answers_by_its_ground(const PlaceReading& reading, const MatchSet& set) {
    auto answers = [&](std::size_t part) {
        return part < set.parts_read.size() && set.parts_read[part].read == PartRead::Answer;
    };
    return std::ranges::none_of(set.places, in_british_isles) &&
           (std::ranges::any_of(reading.grounds, answers) || std::ranges::any_of(reading.land_units, answers));
}

// Whether a lot numbered before the answer lies in a county, region or country of the data, of many lots
// ("Lot 16, P.E.I."), not in a town or in a township or seigneury of our tables, whose lot it is ("Lot 12,
// Con. 4, Raleigh Twp., Kent Co.").
bool lot_of_no_place_of_its_own(const MatchSet& set) {
    return std::ranges::none_of(
        set.places, [](const GazetteerPlace& place) { return place.level == "locality" || is_added_town(place.id); });
}

}  // namespace

// The reading looks names up with the places our lists add among them: it only says where a text's parts
// begin and end, and a name they know whole is one part ("Somers Town").
Result<TextAnswer> answer_as_spelled(GazetteerConnection& gazetteer, std::string_view place_text) {
    std::optional<Error> failed;
    // A name the gazetteer knows, as written or with its abbreviated words written out ("St James
    // Parish" is the Saint James Parish of Louisiana).
    auto known = [&](const std::string& part) {
        for (const auto& name : readings_of(part)) {
            auto found = query_places_by_normalized_name(gazetteer, name);
            if (!found) failed = found.error();
            if (!found || !found->empty()) return found.has_value();
        }
        return false;
    };
    // A country, state or province by its name or as records abbreviate it ("Norway", "Ill.").
    auto land = [&](const std::string& name) {
        for (auto query : {query_places_by_normalized_name, query_places_by_abbreviation}) {
            auto found = query(gazetteer, name);
            if (!found) failed = found.error();
            if (!found || std::ranges::any_of(*found, is_region_or_country)) return found.has_value();
        }
        return false;
    };
    // A county by its name that holds a town of the name before it ("Stockport Cheshire").
    Whereabouts whereabouts(gazetteer);
    auto county = [&](const std::string& places, const std::string& name) {
        auto holds = [&]() -> Result<bool> {
            auto counties = of_level(BV_TRY(query_places_by_normalized_name(gazetteer, name)), "county");
            if (counties.empty()) return false;
            for (const auto& town : BV_TRY(query_places_by_normalized_name(gazetteer, places)))
                if (BV_TRY(whereabouts.lies_in(town, counties, Reach::Then))) return true;
            return false;
        }();
        if (!holds) failed = holds.error();
        return holds.value_or(false);
    };
    auto reading = read_place_text(place_text, known, land, county);
    if (failed) return std::unexpected(*failed);
    auto set = BV_TRY(TextMatch(gazetteer).run(reading));
    return TextAnswer{std::move(reading), std::move(set)};
}

// The first part that names anything is the town; the parts after it qualify it. Their
// regions, counties and countries give the countries it may lie in (the town's own namesakes
// abroad do not widen them) and must hold it; a town they name holds the places within about
// 30 km of it. When no town of that part is left, the answer is the most specific qualifier
// that holds up. When a first part names nothing the gazetteer knows, the later parts are read
// as the places it lies in.
// A note of what the place is now serves as a further qualifier where it narrows the answer.
Result<MatchSet> TextMatch::run(const PlaceReading& reading) {
    Marks marks{reading.sites,          reading.districts, reading.abbreviated,
                reading.named_sites,    reading.countries, reading.areas_by_kind,
                reading.wide_districts, reading.grounds,   reading.land_units};
    auto set = BV_TRY(match(reading.parts, marks, reading.near));
    if (auto french = BV_TRY(read_with_french_initials(reading, marks, set))) set = std::move(*french);
    if (reading.now) {
        auto texts = reading.parts;
        texts.push_back(*reading.now);
        auto noted = BV_TRY(match(texts, marks, reading.near));
        // The note only narrows: an answer of its own ("Lancaster, Lancashire now Merseyside"
        // is no Merseyside) is set aside.
        bool narrows = !noted.places.empty() && std::ranges::all_of(noted.places, [&](const GazetteerPlace& place) {
            return std::ranges::find(set.places, place.id, &GazetteerPlace::id) != set.places.end();
        });
        if (narrows) set = std::move(noted);
        // Nor does a note that names nothing there make the answer less sure.
        if (narrows && set.parts_read.size() > reading.parts.size() &&
            set.parts_read.back().read == PartRead::NotUnderstood)
            set.parts_read.back().read = PartRead::SetAside;
        if (!reading.parts.empty() && !(set.certain && of_level(set.places, "locality").size() == 1))
            if (auto today = BV_TRY(town_in_land_of_today(reading))) set = std::move(*today);
    }
    set = BV_TRY(comuni_of_short_name(gazetteer_, whereabouts_, reading, std::move(set)));
    if (auto town = BV_TRY(town_read_the_other_way(reading, marks, set))) set = std::move(*town);
    if (auto hundred = BV_TRY(hundred_in_its_land(reading, marks, set))) set = std::move(*hundred);
    set.unsure = set.unsure || reading.unsure;
    set.own_place_unknown = set.own_place_unknown || answers_beside_dedication(reading, set) ||
                            (reading.lot_first && lot_of_no_place_of_its_own(set));
    if (answers_by_its_ground(reading, set)) set.certain = false;
    BV_TRY_STATUS(each_town_once(set));
    BV_TRY_STATUS(french_name_of_its_time_first(reading, set));
    return set;
}

// "Charlesbourg, N.-F.": a land's initials that hyphens join after a town, as French records write them, stand
// for the land of French records ("Nouvelle-France") where the text so read names a town and the initials as
// the other land's name none (Newfoundland holds no Charlesbourg); "St. John's, N.-F." stays Newfoundland's.
Result<std::optional<MatchSet>> TextMatch::read_with_french_initials(const PlaceReading& reading, const Marks& marks,
                                                                     const MatchSet& set) {
    if (!set.places.empty() && set.certain && set.places.front().level == "locality") return std::nullopt;
    auto texts = reading.parts;
    bool written_out = false;
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (const auto* land = place_words::row_of(place_words::french_initials_of_lands, texts[i]);
            land && std::ranges::find(reading.hyphenated, i) != reading.hyphenated.end()) {
            texts[i] = std::string(land->says);
            written_out = true;
        }
    if (!written_out) return std::nullopt;
    auto french = BV_TRY(match(texts, marks, reading.near));
    if (french.places.empty() || !french.certain || french.places.front().level != "locality") return std::nullopt;
    return french;
}

// "St-Jean-Baptiste, Port-Royal", "Port-Royal": a name of its time our tables give a town of Canada, written
// as French records write it (its words joined by hyphens, or after a saint's parish so written), names that
// town of Acadia or New France first, where the places of today that bear the name all lie outside Canada and
// France and no later part names a place: the places of today stay beside it, asked (Port Royal of South
// Carolina and of Jamaica). An English text names them ("Port Royal"; "Port Royal, Carolina").
Status TextMatch::french_name_of_its_time_first(const PlaceReading& reading, MatchSet& set) {
    if (reading.parts.empty() || set.places.empty()) return {};
    auto last = reading.parts.size() - 1;
    auto hyphenated = [&](std::size_t i) {
        return std::ranges::find(reading.hyphenated, i) != reading.hyphenated.end();
    };
    if (!hyphenated(last) && !(last > 0 && hyphenated(last - 1) && names_a_saint(reading.parts[last - 1]))) return {};
    Part part{readings_of(reading.parts[last])};
    if (!std::ranges::all_of(set.places, [&](const GazetteerPlace& place) {
            return own_name_of(place, part) && place.country_code != "CA" && place.country_code != "FR";
        }))
        return {};
    Places then;
    for (const auto& text : part.texts)
        for (auto& place : BV_TRY(query_places_by_period_name(gazetteer_, text)))
            if (place.country_code == "CA" && std::ranges::find(then, place.id, &GazetteerPlace::id) == then.end())
                then.push_back(std::move(place));
    if (then.size() != 1) return {};
    for (const auto& place : set.places) set.beside.insert(place.id);
    set.places.insert(set.places.begin(), std::move(then.front()));
    set.certain = false;
    return {};
}

// Two towns of one name in one state that the data counts alike are one town it lists twice
// ("Madawaska, Me."): the first stands for it. A seat and a place that is none are two, though counted
// alike: the count is the municipality's, which the data gives its hamlet of the name too ("Garachico").
Status TextMatch::each_town_once(MatchSet& set) {
    auto alike = [](const GazetteerPlace& one, const GazetteerPlace& other) {
        return one.level == "locality" && other.level == "locality" && one.name == other.name &&
               one.country_code == other.country_code && one.admin1_code == other.admin1_code;
    };
    bool twice = false;
    for (std::size_t i = 0; i < set.places.size() && !twice; ++i)
        for (std::size_t j = i + 1; j < set.places.size() && !twice; ++j) twice = alike(set.places[i], set.places[j]);
    if (!twice) return {};
    Places kept;
    std::vector<std::pair<int64_t, bool>> counts;
    for (const auto& place : set.places) {
        auto count = BV_TRY(query_place_population(gazetteer_, place.id));
        bool seat = BV_TRY(query_feature_code(gazetteer_, place.id)).starts_with("PPLA");
        bool listed = false;
        for (std::size_t k = 0; k < kept.size() && !listed; ++k)
            listed = count > 0 && counts[k] == std::pair(count, seat) && alike(kept[k], place);
        if (listed) continue;
        kept.push_back(place);
        counts.emplace_back(count, seat);
    }
    if (kept.size() == set.places.size()) return {};
    set.places = std::move(kept);
    return {};
}

// A note that names the land of today holding the town ("Woodstock, Suffolk Co., Mass. (now Conn.)",
// "Tiverton, Bristol Co., Mass. (now R.I.)"): the parts between it and the town name what held the town
// then, so the town of the first part in that land is the answer, as a guess.
Result<std::optional<MatchSet>> TextMatch::town_in_land_of_today(const PlaceReading& reading) {
    auto today = BV_TRY(match({reading.parts.front(), *reading.now}, {}, {}));
    if (today.places.size() != 1 || today.places.front().level != "locality" || today.parts_read.empty())
        return std::nullopt;
    today.certain = false;
    // what each of the text's parts was read as: the parts after the town held it then
    today.parts_read.resize(1);
    for (const auto& part : reading.parts | std::views::drop(1)) today.parts_read.push_back({part, PartRead::Holds});
    return today;
}

// "Hundred of Belvidere", no land after it: a unit of the land records lies in the land whose records
// name it so (South Australia's hundreds): the town of its name there goes first, the towns of the
// countries whose records write the unit beside it ("Hundred of Kingston": Kingston of South
// Australia, then of Tasmania; England's hundreds too), none settled. Where none of those countries
// has a town of the name, the unit lies somewhere in that land: no town abroad is its town (Belvidere
// of Illinois), nor an area of the name elsewhere (the MacDonnell region of the Northern Territory).
// None where a later part names where it lies ("Hundred of Kapunda, County of Light").
Result<std::optional<MatchSet>> TextMatch::hundred_in_its_land(const PlaceReading& reading, const Marks& marks,
                                                               const MatchSet& set) {
    if (reading.land_of_units.empty() || reading.parts.empty() || reading.now || !reading.near.empty())
        return std::nullopt;
    auto unit = reading.parts.size() - 1;
    if (std::ranges::find(reading.land_units, unit) == reading.land_units.end()) return std::nullopt;
    CountryCodes writing;
    for (const auto& [index, codes] : reading.countries)
        if (index == unit)
            for (auto code : std::views::split(codes, ' ')) writing.emplace(code.begin(), code.end());
    auto texts = reading.parts;
    texts.push_back(reading.land_of_units);
    auto in_land = BV_TRY(match(texts, marks, {}));
    // (the land is the text's reading, not a part of it)
    if (in_land.parts_read.size() > reading.parts.size()) in_land.parts_read.resize(reading.parts.size());
    auto written = in_countries(of_level(set.places, "locality"), writing);
    bool town_there = !in_land.places.empty() && unit < in_land.parts_read.size() &&
                      in_land.parts_read[unit].read == PartRead::Answer;
    if (!town_there && !written.empty()) return std::nullopt;
    if (town_there) {
        for (const auto& place : written)
            if (std::ranges::find(in_land.places, place.id, &GazetteerPlace::id) == in_land.places.end())
                in_land.places.push_back(place);
        in_land.certain = false;
    }
    return in_land;
}

// A generic word written short for two words ("Quebec Cty": the city, or the county): where the text
// read with the other word names a town, that town goes first and the answer of the first reading beside
// it, neither settled. None where that reading names no town ("Hart Cty, Ky": the county).
Result<std::optional<MatchSet>> TextMatch::town_read_the_other_way(const PlaceReading& reading, const Marks& marks,
                                                                   const MatchSet& set) {
    auto texts = reading.parts;
    auto at = std::ranges::find_if(texts, [](const std::string& text) { return read_the_other_way(text).has_value(); });
    if (at == texts.end()) return std::nullopt;
    auto index = static_cast<std::size_t>(at - texts.begin());
    *at = *read_the_other_way(*at);
    auto town = BV_TRY(match(texts, marks, reading.near));
    bool names_town = !town.places.empty() && of_level(town.places, "locality").size() == town.places.size() &&
                      index < town.parts_read.size() && town.parts_read[index].read == PartRead::Answer;
    if (!names_town) return std::nullopt;
    town.places.insert(town.places.end(), set.places.begin(), set.places.end());
    town.places = each_once(std::move(town.places));
    if (town.places.size() < 2) return std::nullopt;
    town.certain = false;
    return town;
}

// `near`: the town the place lies near and the parts that qualify it.
Result<MatchSet> TextMatch::match(const std::vector<std::string>& texts, const Marks& marks,
                                  const std::vector<std::string>& near) {
    const auto& sites = marks.sites;
    Places towns;
    if (!near.empty()) {
        auto anchor = BV_TRY(match(near, {}, {}));
        towns = each_once(BV_TRY(whereabouts_.far_the_largest(of_level(anchor.places, "locality"))));
        // "Harewood, Nr Charles Town, Virginia" where the gazetteer knows no such town in
        // Virginia: the place lies in what the parts of nearness name.
        if (towns.empty() && !anchor.places.empty()) {
            auto all = texts;
            all.insert(all.end(), near.begin(), near.end());
            return match(all, marks, {});
        }
    }
    auto parts = BV_TRY(names_.parts_of(texts, marks));
    // Where no part names a counted place, the parts are read by the places our lists add, and their
    // answer stands against the counted one (nothing, or the town the text is near) where the rules of
    // their standing say (place_match_standing.cpp).
    std::optional<MatchSet> counted;
    std::vector<Places> added;
    if (std::ranges::all_of(parts, [](const Part& part) { return part.places.empty(); })) {
        counted = near.empty() ? MatchSet() : MatchSet{towns, true, true};
        added = BV_TRY(added_places_of(parts));
        if (std::ranges::all_of(added, [](const Places& places) { return places.empty(); })) return std::move(*counted);
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i].places = added[i];
    }
    if (near.empty() && !from_end_ && !counted && BV_TRY(written_largest_first(texts, parts, marks)))
        return match_from_end(texts, marks);
    // (a ground may bear an area's name: "Waverley Cemetery" is the municipality's)
    std::vector<std::size_t> towns_by_site_words;
    std::ranges::copy_if(sites, std::back_inserter(towns_by_site_words),
                         [&](std::size_t i) { return std::ranges::find(marks.grounds, i) == marks.grounds.end(); });
    BV_TRY_STATUS(read_roles_of_parts(texts, towns_by_site_words, parts));
    auto named = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
    if (named == parts.end()) {
        if (counted) return std::move(*counted);
        if (near.empty()) return MatchSet();
        return MatchSet{std::move(towns), true, true};
    }
    auto first = static_cast<std::size_t>(named - parts.begin());
    IsSite is_site = [&](std::size_t i) {
        return (names_a_site(texts[i]) && !names_a_canadian_parish(texts, parts, i) &&
                !names_a_parish_of_province(texts, parts, i)) ||
               std::ranges::find(sites, i) != sites.end();
    };
    bool unknown_first = first > 0 && std::ranges::none_of(std::views::iota(std::size_t{0}, first), is_site);
    bool placed_near = true;
    if (!near.empty()) {
        // Where none of the places lies near the town, or the gazetteer knows none of them,
        // the town the record names is the place it is near.
        placed_near = keep_near(parts[first], towns);
        // an added place of the name by the town answers where no counted one lies by it ("Thornton,
        // Nr. Bradford")
        if (!placed_near && !towns.empty()) {
            Part by_town = parts[first];
            by_town.places = BV_TRY(added_places_named(gazetteer_, parts[first]));
            if (!keep_near(by_town, towns)) return MatchSet{std::move(towns), true, true};
            parts[first].places = std::move(by_town.places);
            placed_near = true;
        }
    }
    BV_TRY_STATUS(read_first_part(texts, sites, parts, first, unknown_first, is_site));
    auto set = BV_TRY(likeliest_reading(parts, first, unknown_first));
    if (!unknown_first && !names_a_dedication(texts[first]))
        set = BV_TRY(beside_first_places(std::move(set), parts, first));
    if (site_named_elsewhere(marks, parts, first, set) && first + 1 < parts.size()) {
        auto rest = texts;
        rest[first].clear();
        return match(rest, marks, near);
    }
    BV_TRY_STATUS(settle_on_places(set, parts, first, unknown_first));
    set.unsure = !placed_near;
    BV_TRY_STATUS(account_for_parts(set, texts, marks, parts, first, unknown_first, is_site));
    if (counted) return BV_TRY(added_answer_stands(set, *counted, texts, marks, parts, added)) ? set : *counted;
    BV_TRY_STATUS(weigh_added_places(set, texts, marks, parts, first, is_site));
    return set;
}

// What the parts say of one another before any is weighed: a saint's name before a county of Canada
// of its time, a dedication, a saint's name after a town, a town before its county, a town before a
// site word.
Status TextMatch::read_roles_of_parts(const std::vector<std::string>& texts, const std::vector<std::size_t>& sites,
                                      std::vector<Part>& parts) {
    BV_TRY_STATUS(read_parishes_named_with_their_county(texts, parts));
    BV_TRY_STATUS(roles_.read_dedication_as_church(texts, parts));
    BV_TRY_STATUS(roles_.read_saint_after_town_as_parish(texts, parts));
    // after a site the county names where the site lies ("Arlington Cem., Arlington Co.")
    if (auto named = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
        named != parts.end() && !names_a_site(texts[static_cast<std::size_t>(named - parts.begin())]) &&
        std::ranges::find(sites, static_cast<std::size_t>(named - parts.begin())) == sites.end())
        BV_TRY_STATUS(roles_.read_first_as_town_of_county(parts));
    // A site word says the part before it is a town ("Marlborough, Castle" is no region).
    for (auto site : sites)
        if (auto localities = of_level(parts[site].places, "locality"); !localities.empty())
            parts[site].places = std::move(localities);
    return {};
}

// The first part that names anything, read against the parts around it: a place the gazetteer does
// not know before a county of Canada of its time, districts, a part it does not know between it and
// its qualifiers, a site.
Status TextMatch::read_first_part(const std::vector<std::string>& texts, const std::vector<std::size_t>& sites,
                                  std::vector<Part>& parts, std::size_t first, bool unknown_first,
                                  const IsSite& is_site) {
    // "St-Zotique, Laprairie": a place the gazetteer does not know before a county of Canada of its time
    // lies in the county, not in the town of Canada named like the county.
    if (unknown_first && std::ranges::any_of(parts[first].places, is_canadian_county_of_its_time) &&
        in_countries(of_level(parts[first].places, "locality"), {"CA"}).size() ==
            of_level(parts[first].places, "locality").size())
        std::erase_if(parts[first].places, [](const GazetteerPlace& place) { return place.level == "locality"; });
    PartRoles::read_districts_in_towns_countries(parts, first);
    unknown_between_ = unknown_between(texts, parts, first, is_site);
    // ("Château, Pau": a site word that names villages elsewhere too; "St Leonard, Shoreditch, London":
    // a church, its saint's name naming places in none of the countries the later parts name, while
    // "Sainte-Croix, Lotbinière, Qc" names a Sainte-Croix of Quebec)
    first_is_site_ = std::ranges::find(sites, first) != sites.end();
    if (!first_is_site_ && names_a_site(texts[first])) {
        auto later = BV_TRY(names_.context_of(std::span(parts).subspan(first + 1)));
        first_is_site_ = !names_a_dedication(texts[first]) ||
                         std::ranges::none_of(parts[first].places, [&](const GazetteerPlace& place) {
                             return later.contains(place.country_code);
                         });
    }
    return {};
}

// The answer settled on the places it stands for: the area around a town where the first part names a
// district, the seat for an area named after it.
Status TextMatch::settle_on_places(MatchSet& set, std::vector<Part>& parts, std::size_t first, bool unknown_first) {
    // "Oberkirchen, Kreis Meschede" where the gazetteer knows no Oberkirchen, or "Ev. Kirche Wehdem,
    // Kr. Lübbecke", a church of a place it does not know: the place lies somewhere in the district,
    // so the answer is the area that holds its seat, not the seat, and as sure as an area the text
    // names.
    if (first > 0 && parts[first].district) {
        set.places = BV_TRY(areas_around(std::move(set.places)));
        set.certain = set.certain || of_level(set.places, "locality").empty();
    }
    // "Xuño, A Coruña" where the gazetteer knows no Xuño: a Spanish province named like its capital after
    // a place is the province, as Spain's records name it so, and the place lies somewhere in it, not in
    // the city (elsewhere a city after a place the gazetteer lacks stays the city: "Federal Hill,
    // Providence"); as sure as an area the text names.
    if (unknown_first && !set.places.empty() && std::ranges::all_of(set.places, [](const GazetteerPlace& place) {
            return place.level == "locality" && place.country_code == "ES";
        }))
        if (auto areas = BV_TRY(narrowing_.areas_named_like_towns(set.places, parts[first])); !areas.empty()) {
            set.places = std::move(areas);
            set.certain = true;
        }
    // ("Bronx, Bronx Co., NY": the county, named again)
    bool county_named_again = std::ranges::any_of(std::span(parts).subspan(first + 1), [&](const Part& later) {
        return std::ranges::any_of(of_level(parts[first].places, "county"), [&](const GazetteerPlace& county) {
            return std::ranges::find(later.places, county.id, &GazetteerPlace::id) != later.places.end();
        });
    });
    if (!unknown_first)
        set.places = BV_TRY(seats_for_areas_of(std::move(set.places), parts[first], first == 0, county_named_again));
    if (!unknown_first && county_named_again) BV_TRY_STATUS(town_beside_county_of_its_name(set, parts[first]));
    if (!unknown_first) BV_TRY_STATUS(town_beside_county_of_its_time(set, parts, first));
    if (!unknown_first) BV_TRY_STATUS(towns_of_american_county_beside(set, parts, first));
    return {};
}

// "Windsor, Berkshire": a town the English county named bare holds today, where a county of the United
// States of the name holds a town of the first part's name too, is no more sure than that town: both
// are offered, the larger first (see `order_by_likelihood`). A town the county held only before its
// bounds moved stays alone ("Bedminster, Somerset"), and so does a suburb our tables add, which the
// reading with the added towns weighs again.
Status TextMatch::towns_of_american_county_beside(MatchSet& set, const std::vector<Part>& parts, std::size_t first) {
    if (set.places.size() != 1 || set.places.front().level != "locality" || !in_british_isles(set.places.front()) ||
        is_added_town(set.places.front().id))
        return {};
    auto town = set.places.front();
    for (const auto& later : std::span(parts).subspan(first + 1)) {
        if (later.american_towns_too.empty() || !BV_TRY(whereabouts_.lies_in(town, later.places, Reach::Today)))
            continue;
        for (const auto& american : later.american_towns_too)
            if (std::ranges::find(set.places, american.id, &GazetteerPlace::id) == set.places.end())
                set.places.push_back(american), set.certain = false;
    }
    return {};
}

// "Deerfield, Hampshire Co., Mass.": a town of the United States named with a county of its state that
// held it when the record was written but holds it no more (Franklin County's since 1811) is that town,
// as a guess, the county the record names beside it: records name the county of their time, and which
// was meant is the user's to say. A later county that holds the town today settles it as before.
Status TextMatch::town_beside_county_of_its_time(MatchSet& set, const std::vector<Part>& parts, std::size_t first) {
    if (set.places.size() != 1 || set.places.front().level != "locality" || set.places.front().country_code != "US")
        return {};
    auto town = set.places.front();
    std::optional<GazetteerPlace> held_then;
    for (const auto& later : std::span(parts).subspan(first + 1)) {
        auto counties = of_level(later.places, "county");
        std::erase_if(counties, [&](const GazetteerPlace& county) {
            return county.country_code != town.country_code || county.admin1_code != town.admin1_code;
        });
        if (counties.empty()) continue;
        if (BV_TRY(whereabouts_.lies_in(town, counties, Reach::Today))) return {};
        for (const auto& county : counties)
            if (!held_then && BV_TRY(whereabouts_.lies_in(town, {county}, Reach::Then))) held_then = county;
    }
    if (!held_then) return {};
    set.beside.insert(held_then->id);
    set.places.push_back(std::move(*held_then));
    set.certain = false;
    return {};
}

// "Chester, Chester Co., Pa.": a town named like the county after it, which the county does not hold
// today, lies in a county of the same state split from it since (the city of Chester, Delaware County's
// since 1789): that town, as a guess, the county the record names beside it.
Status TextMatch::town_beside_county_of_its_name(MatchSet& set, const Part& part) {
    if (set.places.size() != 1 || set.places.front().level != "county") return {};
    auto county = set.places.front();
    Places towns;
    for (const auto& town : of_level(part.places, "locality"))
        if (own_name_of(town, part) && town.country_code == county.country_code &&
            town.admin1_code == county.admin1_code && !BV_TRY(whereabouts_.lies_in(town, {county}, Reach::Today)))
            towns.push_back(town);
    if (towns.empty()) return {};
    set.beside.insert(county.id);
    towns.push_back(std::move(county));
    set.places = std::move(towns);
    set.certain = false;
    return {};
}

// The answer ordered by likelihood, its certainty, and the account of every part.
Status TextMatch::account_for_parts(MatchSet& set, const std::vector<std::string>& texts, const Marks& marks,
                                    const std::vector<Part>& parts, std::size_t first, bool unknown_first,
                                    const IsSite& is_site) {
    const auto& sites = marks.sites;
    auto marked = [](const std::vector<std::size_t>& indices) {
        return std::ranges::find(indices, 0) != indices.end();
    };
    // "Braddan Cemetery, Isle of Man": a site named before an area alone, after a place of the area,
    // stands in that place, as the registers of the British Isles name a parish's church, churchyard or
    // asylum after it; elsewhere the place is likely, not sure ("Rookwood Cemetery, New South Wales",
    // "St John's Parish Church, Barbados").
    bool site_in_its_place = false;
    // ("Ntra. Sra. de Guadalupe, Zac.": the town of Our Lady's title there, likely, not the state's capital)
    if (texts.size() == 2 && first == 1 && is_site(0))
        if (auto town = BV_TRY(town_of_title(texts[0], parts[first])); town.size() == 1) {
            set.certain = false;
            set.places = std::move(town);
            site_in_its_place = true;
        }
    bool site_before_its_area = !site_in_its_place && texts.size() == 2 && first == 1 && is_site(0) &&
                                set.places.size() == 1 && is_area(set.places.front());
    if (site_before_its_area)
        if (auto named = BV_TRY(
                place_a_site_is_named_after(texts[0], set.places.front(), std::ranges::find(sites, 0) != sites.end()));
            named.size() == 1) {
            set.certain = set.certain && in_british_isles(set.places.front());
            set.places = std::move(named);
            site_in_its_place = true;
        }
    // ("St Kilda Cemetery, Victoria": a site before a land's name that names a place in one land of the
    // name only stands there, the suburb of Australia's Victoria, not in Malta's, though a saint's name
    // before a land named like its capital is read as a parish of it)
    if (!site_in_its_place && texts.size() == 2 && first == 1 && (is_site(0) || names_a_site(texts[0])) &&
        set.places.size() > 1 &&
        std::ranges::all_of(set.places, [](const GazetteerPlace& place) { return is_area(place); })) {
        Places named;
        std::size_t lands_naming = 0;
        for (const auto& area : set.places)
            if (auto within = BV_TRY(place_a_site_is_named_after(texts[0], area, marked(sites))); !within.empty()) {
                ++lands_naming;
                named = std::move(within);
            }
        if (lands_naming == 1 && named.size() == 1) {
            set.certain = false;
            set.places = std::move(named);
            site_in_its_place = true;
        }
    }
    // ("Cimetière St-Charles, Québec": a site before a province named like its capital, the text naming
    // nothing after it, stands likely in the capital, the province beside it, asked)
    bool site_before_capital = !site_in_its_place && texts.size() == 2 && first == 1 && is_site(0) &&
                               set.places.size() == 1 && set.places.front().level == "region" &&
                               names_a_land_and_its_capital(parts[first].places);
    if (site_before_capital) {
        auto plain = [](const GazetteerPlace& place) { return fold_place_text(normalize_place_text(place.name)); };
        const auto land = set.places.front();
        for (const auto& town : of_level(parts[first].places, "locality"))
            if (town.country_code == land.country_code && town.admin1_code == land.admin1_code &&
                plain(town) == plain(land))
                set.places.push_back(town);
        set.certain = false;
    }
    // The place the text names first is the first part that is no site: one the gazetteer does not
    // know, even after a site ("Blickling Hall, Blickling, Norfolk"), leaves the area its place; so does
    // a site by a name of its own that names no place there ("Karrakatta Cemetery, Western Australia"),
    // its site words read off or not ("Seacliff Lunatic Asylum, Otago").
    bool by_its_own_name = names_a_site_by_a_name(texts[0]) || marked(marks.named_sites) || marked(marks.grounds) ||
                           marked(marks.land_units);
    bool named_unknown = std::ranges::any_of(std::views::iota(std::size_t{0}, first),
                                             [&](std::size_t i) { return !texts[i].empty() && !is_site(i); }) ||
                         (site_before_its_area && !site_in_its_place && by_its_own_name);
    set.own_place_unknown =
        !site_in_its_place &&
        (set.own_place_unknown || names_only_its_area(set.places, named_unknown ? Places() : parts[first].places));
    // A site named after the town the next part names ("York Minster, York", "Durham Cathedral,
    // Durham") stands in that town.
    bool after_site =
        site_before_capital || std::ranges::any_of(std::views::iota(std::size_t{0}, first), [&](std::size_t i) {
            return is_site(i) && texts[i].starts_with(texts[first] + " ");
        });
    BV_TRY_STATUS(order_by_likelihood(set, parts, first, unknown_first, after_site));
    if (!unknown_first && set.certain) set.certain = !BV_TRY(known_only_by_another_name(set.places, parts[first]));
    std::vector<bool> site_parts;
    for (std::size_t i = 0; i < texts.size(); ++i) site_parts.push_back(is_site(i));
    set.parts_read = BV_TRY(parts_read(texts, parts, first, site_parts, set.places));
    if (site_in_its_place) set.parts_read = {{texts[0], PartRead::SetAside}, {texts[1], PartRead::Holds}};
    // a text of one name that only a small town bears among its other names is not read by it
    if (texts.size() == 1 && !unknown_first && BV_TRY(small_town_by_another_name(set.places, parts[first])))
        set.parts_read.front().read = PartRead::NotUnderstood;
    return {};
}

// "St-Joseph, Beauce", "St-Joseph, Cté Beauce": a saint's name just before a county of Canada of its time
// names the parish of the county that bears the county's name after the saint's, where there is one
// ("Saint-Joseph-de-Beauce"; a parish of our table where the data counts none, "St-Édouard, Lotbinière"),
// before the places of the saint's name elsewhere.
Status TextMatch::read_parishes_named_with_their_county(const std::vector<std::string>& texts,
                                                        std::vector<Part>& parts) {
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!names_a_canadian_parish(texts, parts, i)) continue;
        std::vector<std::string> names;
        for (const auto& county : county_names_of(texts[i + 1], parts[i + 1]))
            for (const auto& saint : parts[i].texts)
                for (const auto* joint : {" de ", " d "}) names.push_back(saint + joint + county);
        for (const auto& name : names) {
            auto found = in_countries(BV_TRY(counted_places_named(gazetteer_, name)), {"CA"});
            if (found.empty()) found = in_countries(BV_TRY(added_towns_named(gazetteer_, Part{{name}})), {"CA"});
            if (found.empty()) continue;
            parts[i].period.clear();
            for (const auto& place : BV_TRY(counted_only<query_places_by_period_name>(gazetteer_, name)))
                parts[i].period.insert(place.id);
            parts[i].places = std::move(found);
            break;
        }
    }
    return {};
}

// A text written largest first, as some programs export and transcribers write ("USA, Georgia, Wilkes
// Co., Washington", "Co. Cork, Youghal"): its first part names a country, region or county, each later
// part names by its own name a place that lies in the one before and does not hold it, no country
// ("Tunis, Africa" names no Mahdia, which the data also calls Africa; "Austria, Hungary" is
// Austria-Hungary; "Barbados, West Indies" and "Izmail, Bessarabia" name a land that holds the place
// before it), and it is no text in the usual order, where, in the countries in which the later parts lie
// in one another, the first part's places lie in what its last part names or its towns near the town it
// names ("Manhattan, New York City", "Durham, Durham"). A saint's name after a province named like its
// capital alone is a parish of the capital, as the Quebec registers' index writes it ("Québec,
// St-Jean-Baptiste": the city's parish, not Saint-Jean-Baptiste of Montérégie).
Result<bool> TextMatch::written_largest_first(const std::vector<std::string>& texts, const std::vector<Part>& parts,
                                              const Marks& marks) {
    if (parts.size() < 2 || !marks.sites.empty() || areas_of(parts.front().places).empty()) return false;
    if (parts.size() == 2 && names_a_land_and_its_capital(parts.front().places) && names_a_saint(texts.back()))
        return false;
    // A land named with its kind's word is no town's other name ("Kievskaya gub., Fastov": Fastiv by its
    // Russian name), and a district between names its town, no area of the chain ("Kievskaya gub.,
    // Vasilkovskii uezd, m. Fastov").
    bool land_by_kind = parts.front().land_by_kind;
    CountryCodes chain;  // the countries of the places of the last part that lie in the part before it
    std::size_t before = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (land_by_kind && parts[i].wide_district && i + 1 < parts.size()) continue;
        auto areas = areas_of(parts[before].places);
        chain.clear();
        for (const auto& place : parts[i].places) {
            if (areas.empty() || place.level == "country" || (!land_by_kind && !own_name_of(place, parts[i]))) continue;
            for (const auto& area : areas)
                // a town holds no land, though the land holds a suburb of it ("Devon, Exeter")
                if (BV_TRY(whereabouts_.lies_in(place, {area}, Reach::Then)) &&
                    (place.level == "locality" || !BV_TRY(whereabouts_.lies_in(area, {place}, Reach::Then))))
                    chain.insert(place.country_code);
        }
        if (chain.empty()) return false;
        before = i;
    }
    auto first = in_countries(parts.front().places, chain);
    auto last = in_countries(parts.back().places, chain);
    if (!near_any(of_level(first, "locality"), of_level(last, "locality")).empty()) return false;
    auto last_areas = areas_of(last);
    for (const auto& place : first)
        if (!last_areas.empty() && BV_TRY(whereabouts_.lies_in(place, last_areas, Reach::Then))) return false;
    return true;
}

// The text read from its end, in the usual order; what each part was read as stays in the text's order.
Result<MatchSet> TextMatch::match_from_end(std::vector<std::string> texts, const Marks& marks) {
    auto last = texts.size() - 1;
    auto from_end = [&](std::vector<std::size_t> indices) {
        for (auto& index : indices) index = last - index;
        return indices;
    };
    auto countries = marks.countries;
    for (auto& [index, codes] : countries) index = last - index;
    Marks reversed{from_end(marks.sites),          from_end(marks.districts), from_end(marks.abbreviated),
                   from_end(marks.named_sites),    std::move(countries),      from_end(marks.areas_by_kind),
                   from_end(marks.wide_districts), from_end(marks.grounds),   from_end(marks.land_units)};
    std::ranges::reverse(texts);
    from_end_ = true;
    auto set = match(texts, reversed, {});
    from_end_ = false;
    if (!set) return set;
    std::ranges::reverse(set->parts_read);
    return set;
}

namespace {

// Of the lands an abbreviation stands for that hold none of the town's places, those in the countries
// where places of the town's name lie, where any is: the town says which land the record means
// ("Urk, N.-H.": North Holland, not New Hampshire). Lands found only elsewhere all stay, and so do lands
// all named in full, whose namesakes may hold an added town of the name ("Hampstead, Middlesex").
Places lands_of_the_towns_countries(Places lands, const Part& town, const Part& land) {
    if (std::ranges::none_of(lands, [&](const GazetteerPlace& place) { return land.abbreviated.contains(place.id); }))
        return lands;
    CountryCodes countries;
    for (const auto& place : town.places) countries.insert(place.country_code);
    auto in_theirs = in_countries(lands, countries);
    return in_theirs.empty() ? lands : in_theirs;
}

}  // namespace

// The first part that names anything is the town, or the place its later parts name when the
// gazetteer does not know it.
Result<MatchSet> TextMatch::match_parts(std::vector<Part>& parts, std::size_t first, bool unknown_first) {
    narrowing_.clear_abbreviation_passed_over();
    // After a first part the gazetteer does not know, the part that names something qualifies it: a
    // land of its time named after its capital stays the land ("Inowrazlaw, Bromberg, Posen").
    BV_TRY_STATUS(roles_.read_first_as_town_of_region(parts, first));
    if (!unknown_first) BV_TRY_STATUS(roles_.read_first_as_city_of_region(parts[first]));
    std::span<const Part> all(parts);
    auto names_nothing = [](std::span<const Part> some) {
        return std::ranges::all_of(some, [](const Part& part) { return part.places.empty(); });
    };
    if (names_nothing(all.subspan(first + 1))) {
        if (unknown_first) BV_TRY_STATUS(roles_.read_last_as_region_of_its_city(parts[first]));
        // A district the gazetteer does not know still says whose records name it so.
        if (std::ranges::any_of(all.subspan(first + 1), &Part::district))
            parts[first].places = BV_TRY(narrowing_.narrowed_by_district(std::move(parts[first].places), {}));
        if (unknown_first)
            if (auto city = BV_TRY(in_city_named_like_county(parts[first].places, parts[first], {})))
                return std::move(*city);
        MatchSet set{BV_TRY(by_name_alone(all.subspan(first), !unknown_first))};
        set.certain = !(unknown_first && set.places.size() == 1 && set.places.front().level == "locality");
        return set;
    }
    BV_TRY_STATUS(whereabouts_.keep_states_to_today(parts, first));
    BV_TRY_STATUS(roles_.read_country_parts_as_countries(parts));
    BV_TRY_STATUS(roles_.read_region_parts_as_regions(parts, first));
    // The town, then each qualifier in turn as the answer: as its area, else as the town of its
    // name ("St Mary's, London": London; "Little Compton, Newport, RI": Newport County; after a
    // first part the gazetteer does not know, "Lathom, Chester, England": Chester).
    for (auto town = first; town < parts.size(); ++town) {
        bool as_town = town == first && !unknown_first;
        auto qualifiers = all.subspan(town + 1);
        auto areas = areas_of(parts[town].places);
        // A town that only bears the name among others is no answer here ("Valois, Bretagne":
        // no Bretagne-de-Marsan).
        auto towns = BV_TRY(narrowing_.own_towns_of(parts[town]));
        std::vector<Places> readings{parts[town].places};
        if (!as_town) readings = {areas, towns};
        for (auto& candidates : readings) {
            if (candidates.empty()) continue;
            bool of_towns = !as_town && candidates.front().level == "locality";
            Places kept = candidates;
            if (!names_nothing(qualifiers)) {
                // Qualifiers that name towns only place the text by distance alone; an
                // abbreviation of our table alone may stand for another country's place.
                auto context = BV_TRY(names_.context_of(qualifiers));
                // A qualifier may name the province the towns lie in, its kind aside, beside an
                // area of the name elsewhere ("Sint-Truiden, Limburg").
                if (auto kept_in = in_countries(candidates, context);
                    !context.empty() && (!kept_in.empty() || !only_abbreviations(qualifiers))) {
                    auto next = std::ranges::find_if(qualifiers, [](const Part& part) { return !part.places.empty(); });
                    if (kept_in.empty() && as_town) kept_in = BV_TRY(narrowing_.in_areas_named_by(candidates, *next));
                    candidates = std::move(kept_in);
                }
                auto narrowed = BV_TRY(narrowing_.narrowed_by_any_time(std::move(candidates), qualifiers,
                                                                       as_town ? parts[town].period : no_ids));
                if (!narrowed.beside.empty()) {
                    MatchSet set{{}, false};
                    for (const auto& place : narrowed.beside) set.beside.insert(place.id);
                    narrowed.places.insert(narrowed.places.end(), narrowed.beside.begin(), narrowed.beside.end());
                    set.places = each_once(std::move(narrowed.places));
                    return set;
                }
                kept = std::move(narrowed.places);
            }
            if (kept.empty()) continue;
            // A town only a later part names is no certain answer: the record may name a place near
            // it, or a place the gazetteer knows only elsewhere ("Xyz, Christchurch": Christchurch of
            // New Zealand or of England), unless the first part is a site within it ("Buckingham,
            // Palace, London").
            if (of_towns) return MatchSet{BV_TRY(towns_by_name(std::move(kept), parts[town])), first_is_site_};
            // A land the answer falls back to, the town the record names there not found in it, is
            // that land as the area of a place the gazetteer lacks: the record asks, and the map
            // places the text there ("Georgetown, P.E.I."). Where parts before it named places it
            // passed over, the land may be another's reading of its abbreviation ("Hermitage, St
            // James Parish, Lou": no Louth), and the answer stays a guess.
            if (!as_town) {
                auto before = std::span(parts).subspan(first, town - first);
                if (!of_towns)
                    if (auto city = BV_TRY(in_city_named_like_county(kept, parts[town], before)))
                        return std::move(*city);
                bool passed_parts =
                    town > first && std::ranges::any_of(all.subspan(first + 1, town - first - 1),
                                                        [](const Part& part) { return !part.places.empty(); });
                if (!unknown_first) kept = lands_of_the_towns_countries(std::move(kept), parts[first], parts[town]);
                return MatchSet{most_specific(std::move(kept)),
                                !narrowing_.abbreviation_passed_over() || !passed_parts};
            }
            // The later parts settle the text: of the towns they leave, one far the largest
            // stands alone ("Yokohama, Japan": not also the village of Aomori).
            // A part the gazetteer does not know between them may name the area of a smaller
            // town of the name ("Saint-Laurent, Île d'Orléans, Québec"): all stay.
            kept = BV_TRY(lands_before_villages(std::move(kept)));
            auto towns = one_town_each(BV_TRY(settled(BV_TRY(own_names_first(std::move(kept), parts[town], true)))));
            if (unknown_between_)
                return MatchSet{each_once(std::move(towns)),
                                !narrowing_.abbreviation_passed_over() && !narrowing_.district_passed_over()};
            return MatchSet{BV_TRY(far_the_largest_of_own(std::move(towns), parts[town])),
                            !narrowing_.abbreviation_passed_over() && !narrowing_.district_passed_over()};
        }
    }
    return MatchSet();
}

}  // namespace brevanty::place_match
