// Choosing the answer.
// Takes: the reading of a text.
// Gives: the places it stands for, the likeliest first, whether the answer is certain, whether the
// record is unsure of it, and the places offered beside it.
// Keeps: the first part that names anything is the town and the parts after it qualify it; where the
// qualifiers name places of several countries, the reading within each country is weighed against the
// reading across them all; ordering by likelihood comes last and leaves out no place.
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

// Whether a part is a saint's name alone, or a parish's by it, no church or other site named after
// the saint ("St Pancras", "Holy Trinity", "paroisse de Saint-Georges-de-Rex"; not "St Mary's Church").
bool names_a_saint_alone(std::string text) {
    static constexpr std::string_view parishes[]{"paroisse de ",   "paroisse ",    "parroquia de ",
                                                 "parrocchia di ", "paroquia de ", "paróquia de "};
    for (auto parish : parishes)
        if (text.starts_with(parish)) {
            text.erase(0, parish.size());
            break;
        }
    auto space = text.find(' ');
    return names_a_dedication(text) && space != std::string::npos && !names_a_site(text.substr(space + 1));
}

// A county of Canada of its time (a Quebec county of 1855-1980, an Ontario county of 1849-1974).
bool is_canadian_county_of_its_time(const GazetteerPlace& place) {
    return place.level == "county" && place.id.starts_with("historic:CA.");
}

// Whether a part is a saint's name just before a county of Canada of its time: in Quebec's records a
// parish, not a church ("St-Philippe, Laprairie" is a parish of the county, not La Prairie's church);
// a parish named by another dedication stays the church of a town ("Paroisse Notre-Dame, Lévis").
bool names_a_canadian_parish(const std::vector<std::string>& texts, const std::vector<Part>& parts, std::size_t i) {
    static constexpr std::string_view saints[]{"saint ", "sainte ", "st ", "ste "};
    return i + 1 < parts.size() &&
           std::ranges::any_of(saints, [&](std::string_view saint) { return texts[i].starts_with(saint); }) &&
           names_a_saint_alone(texts[i]) && std::ranges::any_of(parts[i + 1].places, is_canadian_county_of_its_time);
}

// The words of a normalised part.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    for (auto word : std::views::split(text, ' ')) words.emplace_back(word.begin(), word.end());
    return words;
}

// Whether the part names the place as its own, or as the records of the British Isles name it: a town
// of Britain or Ireland by its name of their time, which the namesakes abroad took after it or
// bear beside it ("Kingstown": Dún Laoghaire, as well as the Kingstowns abroad), a county by a name
// its records gave it ("Zetland").
bool named_as_its_own(const GazetteerPlace& place, const Part& part) {
    return own_name_of(place, part) || (in_british_isles(place) && part.period.contains(place.id)) ||
           named_as_british_county(place, part);
}

}  // namespace

// The first part that names anything is the town; the parts after it qualify it. Their
// regions, counties and countries give the countries it may lie in (the town's own namesakes
// abroad do not widen them) and must hold it; a town they name holds the places within about
// 30 km of it. When no town of that part is left, the answer is the most specific qualifier
// that holds up. When a first part names nothing the gazetteer knows, the later parts are read
// as the places it lies in.
// A note of what the place is now serves as a further qualifier where it narrows the answer.
Result<MatchSet> TextMatch::run(const PlaceReading& reading) {
    Marks marks{reading.sites,       reading.districts, reading.abbreviated,
                reading.named_sites, reading.countries, reading.areas_by_kind};
    auto set = BV_TRY(match(reading.parts, marks, reading.near));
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
    }
    set.unsure = set.unsure || reading.unsure;
    return set;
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
    if (near.empty() && !from_end_ && BV_TRY(written_largest_first(parts, marks))) return match_from_end(texts, marks);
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
    auto named = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
    if (named == parts.end()) {
        if (near.empty()) return MatchSet();
        return MatchSet{std::move(towns), true, true};
    }
    auto first = static_cast<std::size_t>(named - parts.begin());
    auto is_site = [&](std::size_t i) {
        return (names_a_site(texts[i]) && !names_a_canadian_parish(texts, parts, i)) ||
               std::ranges::find(sites, i) != sites.end();
    };
    bool unknown_first = first > 0 && std::ranges::none_of(std::views::iota(std::size_t{0}, first), is_site);
    bool placed_near = true;
    if (!near.empty()) {
        // Where none of the places lies near the town, or the gazetteer knows none of them,
        // the town the record names is the place it is near.
        placed_near = keep_near(parts[first], towns);
        if (!placed_near && !towns.empty()) return MatchSet{std::move(towns), true, true};
    }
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
    auto set = BV_TRY(likeliest_reading(parts, first, unknown_first));
    if (!unknown_first && !names_a_dedication(texts[first]))
        set = BV_TRY(beside_first_places(std::move(set), parts, first));
    // "Beaumont Palace, Oxford": a site named like no town the later parts hold is a site of the
    // town they name.
    // So is one whose name names no town at all ("Down Cathedral, Downpatrick": no County Down).
    bool site_elsewhere =
        std::ranges::find(marks.named_sites, first) != marks.named_sites.end() &&
        (of_level(parts[first].places, "locality").empty() ||
         std::ranges::none_of(set.places, [&](const GazetteerPlace& place) {
             return std::ranges::find(parts[first].places, place.id, &GazetteerPlace::id) != parts[first].places.end();
         }));
    if (site_elsewhere && first + 1 < parts.size()) {
        auto rest = texts;
        rest[first].clear();
        return match(rest, marks, near);
    }
    // "Oberkirchen, Kreis Meschede" where the gazetteer knows no Oberkirchen, or "Ev. Kirche Wehdem,
    // Kr. Lübbecke", a church of a place it does not know: the place lies somewhere in the district,
    // so the answer is the area that holds its seat, not the seat, and as sure as an area the text
    // names.
    if (first > 0 && parts[first].district) {
        set.places = BV_TRY(areas_around(std::move(set.places)));
        set.certain = set.certain || of_level(set.places, "locality").empty();
    }
    // ("Bronx, Bronx Co., NY": the county, named again)
    bool county_named_again = std::ranges::any_of(std::span(parts).subspan(first + 1), [&](const Part& later) {
        return std::ranges::any_of(of_level(parts[first].places, "county"), [&](const GazetteerPlace& county) {
            return std::ranges::find(later.places, county.id, &GazetteerPlace::id) != later.places.end();
        });
    });
    if (!unknown_first)
        set.places = BV_TRY(seats_for_areas_of(std::move(set.places), parts[first], first == 0, county_named_again));
    set.unsure = !placed_near;
    // "Braddan Cemetery, Isle of Man": a site of the British Isles named before an area alone, after a
    // place of the area, stands in that place, as the registers name a parish's church, churchyard or
    // asylum after it.
    bool site_in_its_place = false;
    if (texts.size() == 2 && first == 1 && is_site(0) && set.places.size() == 1 && is_area(set.places.front()) &&
        in_british_isles(set.places.front()))
        if (auto named = BV_TRY(
                place_a_site_is_named_after(texts[0], set.places.front(), std::ranges::find(sites, 0) != sites.end()));
            named.size() == 1) {
            set.places = std::move(named);
            site_in_its_place = true;
        }
    // The place the text names first is the first part that is no site: one the gazetteer does not
    // know, even after a site ("Blickling Hall, Blickling, Norfolk"), leaves the area its place.
    bool named_unknown = std::ranges::any_of(std::views::iota(std::size_t{0}, first),
                                             [&](std::size_t i) { return !texts[i].empty() && !is_site(i); });
    set.own_place_unknown =
        !site_in_its_place && names_only_its_area(set.places, named_unknown ? Places() : parts[first].places);
    // A site named after the town the next part names ("York Minster, York", "Durham Cathedral,
    // Durham") stands in that town.
    bool after_site = std::ranges::any_of(std::views::iota(std::size_t{0}, first), [&](std::size_t i) {
        return is_site(i) && texts[i].starts_with(texts[first] + " ");
    });
    BV_TRY_STATUS(order_by_likelihood(set, parts, first, unknown_first, after_site));
    if (!unknown_first && set.certain) set.certain = !BV_TRY(known_only_by_another_name(set.places, parts[first]));
    std::vector<bool> site_parts;
    for (std::size_t i = 0; i < texts.size(); ++i) site_parts.push_back(is_site(i));
    set.parts_read = BV_TRY(parts_read(texts, parts, first, site_parts, set.places));
    if (site_in_its_place) set.parts_read = {{texts[0], PartRead::SetAside}, {texts[1], PartRead::Holds}};
    return set;
}

// "St-Joseph, Beauce": a saint's name just before a county of Canada of its time names the parish of the
// county that bears the county's name after the saint's, where there is one ("Saint-Joseph-de-Beauce"),
// before the places of the saint's name elsewhere.
Status TextMatch::read_parishes_named_with_their_county(const std::vector<std::string>& texts,
                                                        std::vector<Part>& parts) {
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!names_a_canadian_parish(texts, parts, i)) continue;
        std::vector<std::string> names;
        for (const auto& saint : parts[i].texts)
            for (const auto* joint : {" de ", " d "}) names.push_back(saint + joint + texts[i + 1]);
        for (const auto& name : names) {
            auto found = in_countries(BV_TRY(query_places_by_normalized_name(gazetteer_, name)), {"CA"});
            if (found.empty()) continue;
            parts[i].period.clear();
            for (const auto& place : BV_TRY(query_places_by_period_name(gazetteer_, name)))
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
// names ("Manhattan, New York City", "Durham, Durham").
Result<bool> TextMatch::written_largest_first(const std::vector<Part>& parts, const Marks& marks) {
    if (parts.size() < 2 || !marks.sites.empty() || areas_of(parts.front().places).empty()) return false;
    CountryCodes chain;  // the countries of the places of the last part that lie in the part before it
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto areas = areas_of(parts[i - 1].places);
        chain.clear();
        for (const auto& place : parts[i].places) {
            if (areas.empty() || place.level == "country" || !own_name_of(place, parts[i])) continue;
            for (const auto& area : areas)
                if (BV_TRY(whereabouts_.lies_in(place, {area}, Reach::Then)) &&
                    !BV_TRY(whereabouts_.lies_in(area, {place}, Reach::Then)))
                    chain.insert(place.country_code);
        }
        if (chain.empty()) return false;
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
    Marks reversed{from_end(marks.sites),       from_end(marks.districts), from_end(marks.abbreviated),
                   from_end(marks.named_sites), std::move(countries),      from_end(marks.areas_by_kind)};
    std::ranges::reverse(texts);
    from_end_ = true;
    auto set = match(texts, reversed, {});
    from_end_ = false;
    if (!set) return set;
    std::ranges::reverse(set->parts_read);
    return set;
}

// What each part was read as, for this answer. Before the first part that names anything, a part
// names the text's own place within an area the answer is, else it is set aside or stands before a
// town a later part names (the answer's certainty says how sure that is). A saint's name just before
// an area names a parish or church somewhere in it ("St Pancras, Middlesex"), as one before a town is
// that town's church ("St Mary, Nottingham"). The first part is the
// answer, or names the place within it. A later part is the answer, is set aside (a blank part, a
// site, a district, only the word of an area's kind: "Berks, Co., Penn."), or names places the
// narrowing read it as: it holds the answer. A part that names nothing the gazetteer knows holds the
// answer where its last words name a place that does ("Matanzas, Isla de Cuba"); else it stands
// between the answer and a later part that holds it ("Kilkee, Kilfearagh, Co. Clare"), names a
// wider land by a name the gazetteer lacks after a county or region that holds the answer
// ("Cefalù, Palermo, Sicilia"), or, after a town the gazetteer knows by no namesake, names nothing
// that could choose another ("Aden, Arabia"); else it is not understood ("Heiligenstadt,
// Eichsfeld", "Nicosia, Sicilia": the largest namesake would be settled without it).
Result<std::vector<PartReading>> TextMatch::parts_read(const std::vector<std::string>& texts,
                                                       const std::vector<Part>& parts, std::size_t first,
                                                       const std::vector<bool>& sites, const Places& answer) {
    static constexpr std::string_view kinds[]{"co", "county", "cty", "parish", "par", "twp", "township"};
    std::vector<PartReading> read(texts.size());
    bool of_area = !answer.empty() && std::ranges::all_of(answer, is_area);
    auto is_answer = [&](const Part& part) {
        return std::ranges::any_of(answer, [&](const GazetteerPlace& place) {
            return std::ranges::find(part.places, place.id, &GazetteerPlace::id) != part.places.end();
        });
    };
    bool held_later = false;
    CountryCodes countries_of_answer;
    for (const auto& place : answer) countries_of_answer.insert(place.country_code);
    // A part after the first: a later part that holds the answer leaves a part between understood.
    auto read_after_first = [&](std::size_t i, const std::string& text) -> Result<PartRead> {
        if (parts[i].district || sites[i] || std::ranges::find(kinds, text) != std::end(kinds))
            return PartRead::SetAside;
        if (is_answer(parts[i])) return PartRead::Answer;
        if (!parts[i].places.empty() && BV_TRY(holds_the_answer(parts[i], answer))) return PartRead::Holds;
        // a part that names only towns, some in the answer's country, all far from it says it lies
        // elsewhere, whatever holds it ("Ashland, Henry Clay Estate, Lexington, Ky.": no Ashland by
        // Lexington); one of towns abroad only names a place the gazetteer lacks ("Road Town, Tortola,
        // B.V.I."), and an area of the name elsewhere may be one the gazetteer lacks too ("Markham Twp.,
        // York County, Ontario": no York County of New Brunswick)
        if (!parts[i].places.empty() && areas_of(parts[i].places).empty() &&
            !in_countries(parts[i].places, countries_of_answer).empty())
            return PartRead::NotUnderstood;
        if (parts[i].places.empty() && !held_later && BV_TRY(last_words_hold(text, answer))) return PartRead::Holds;
        if (held_later) return PartRead::Between;
        return PartRead::NotUnderstood;
    };
    for (auto i = texts.size(); i-- > 0;) {
        auto& text = read[i].text;
        auto& as = read[i].read;
        text = texts[i];
        if (text.empty()) as = PartRead::SetAside;
        else if (i < first && sites[i])
            as = of_area && ((i + 1 == first && names_a_saint_alone(text)) || BV_TRY(site_names_a_place(text, answer)))
                     ? PartRead::NamedWithin
                     : PartRead::SetAside;
        else if (i < first) as = of_area ? PartRead::NamedWithin : PartRead::Between;
        else if (i == first)
            as = is_answer(parts[i]) ? PartRead::Answer : of_area ? PartRead::NamedWithin : PartRead::Between;
        else as = BV_TRY(read_after_first(i, text));
        held_later = held_later || as == PartRead::Answer || as == PartRead::Holds;
    }
    bool unread = std::ranges::find(read, PartRead::NotUnderstood, &PartReading::read) != read.end();
    for (auto i = first + 1; unread && i < read.size() && answer.size() == 1; ++i) {
        if (read[i].read != PartRead::Holds) continue;
        auto areas = areas_of(parts[i].places);
        if (areas.empty() || !of_level(areas, "country").empty() ||
            !BV_TRY(whereabouts_.lies_in(answer.front(), areas, Reach::Then)))
            continue;
        for (auto j = i + 1; j < read.size(); ++j)
            if (read[j].read == PartRead::NotUnderstood) read[j].read = PartRead::SetAside;
        break;
    }
    return read;
}

// Whether a part read as a site names a place: a fort, a post that is a place of its own ("Fort
// Sill"); a place the gazetteer knows after its site words ("Kirche Walldorf", "Fort Dearborn", "on
// the farm 3 mi. SW of Ames"); a saint's name written short that names one as a whole ("Ste.
// Genevieve"); or a place in the area the answer is, whose name the site bears before its site words
// ("Simonstown Naval Base, Cape of Good Hope"). The site then lies in that place, which the text
// names, and not only somewhere in the area. A church named by its dedication alone ("St Mary's
// Church") and a site named like no place there ("Rose Hill Cem.") name no place.
Result<bool> TextMatch::site_names_a_place(const std::string& text, const Places& answer) {
    constexpr std::size_t longest_name = 4;
    auto known = [&](const std::string& name) -> Result<bool> {
        return !is_code(name) && !BV_TRY(query_places_by_normalized_name(gazetteer_, name)).empty();
    };
    if (text.starts_with("ste ") && BV_TRY(known("sainte " + text.substr(4)))) return true;
    if (names_a_dedication(text)) return false;
    auto words = words_of(text);
    if (words.size() > 1 && (words.front() == "fort" || words.front() == "ft")) return true;
    std::string name;
    for (std::size_t n = 1; n <= std::min(longest_name, words.size()); ++n) {
        const auto& word = words[words.size() - n];
        if (names_a_site(word)) break;
        name = n == 1 ? word : word + " " + name;
        if (BV_TRY(known(name))) return true;
    }
    name.clear();
    for (std::size_t n = 0; n < std::min(longest_name, words.size()) && !names_a_site(words[n]); ++n) {
        name = n == 0 ? words[n] : name + " " + words[n];
        if (is_code(name)) continue;
        auto towns = of_level(BV_TRY(query_places_by_normalized_name(gazetteer_, name)), "locality");
        for (const auto& town : towns)
            if (BV_TRY(whereabouts_.lies_in(town, answer, Reach::Then))) return true;
    }
    return false;
}

// The places below the area's country, in the area, whose own name the site bears before the words
// that end in its site word, or that are left where the reading took its site words off ("Braddan" of
// "Braddan Cemetery": the parish of the Isle of Man; "Lancaster" of "Lancaster Moor Asylum"; not
// "Grays" of "Grays Inn London"), the longest name's.
Result<Places> TextMatch::place_a_site_is_named_after(const std::string& text, const GazetteerPlace& area,
                                                      bool site_words_read_off) {
    constexpr std::size_t longest_name = 4;
    auto words = words_of(text);
    Places named;
    if (words.empty() || (!site_words_read_off && !names_a_site(words.back()))) return named;
    std::string name;
    for (std::size_t n = 0; n < std::min(longest_name, words.size()) && !names_a_site(words[n]); ++n) {
        name = n == 0 ? words[n] : name + " " + words[n];
        if (is_code(name)) continue;
        Part part{readings_of(name)};
        Places within;
        for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer_, name)))
            if (place.level != "country" && place.id != area.id && own_name_of(place, part) &&
                BV_TRY(whereabouts_.lies_in(place, {area}, Reach::Today)))
                within.push_back(std::move(place));
        if (!within.empty()) named = std::move(within);
    }
    return each_once(std::move(named));
}

// Whether a part that names places holds the answer: an area of it holds it, as places of today or
// of their time lie, or the answer lies within a district's reach of a town of it, in an area that
// town is the seat of, within its county's towns or in an area the part names by its name, its kind
// aside ("Sint-Truiden, Limburg"). A part the narrowing passed over, naming what lies elsewhere
// ("Freguesia do Sacramento, Corte": no Corte by Sacramento, California; "Ashland, Lexington, Ky.": the
// Ashland of Kentucky lies 180 km from Lexington), holds nothing.
Result<bool> TextMatch::holds_the_answer(const Part& part, const Places& answer) {
    // how far from a town the places of the district records name by it may lie
    constexpr double district_km = 100;
    auto areas = areas_of(part.places);
    auto towns = of_level(part.places, "locality");
    // the regions and counties whose seat the data marks a town of the part as: records name them by
    // it ("Kalisz, Poznan, Poland": Greater Poland, Poznań its seat); read only where needed
    std::optional<Places> seated;
    auto seats_hold = [&](const GazetteerPlace& place) -> Result<bool> {
        if (!seated) {
            seated.emplace();
            for (const auto& town : towns) {
                auto code = BV_TRY(query_feature_code(gazetteer_, town.id));
                std::string_view level = code == "PPLA" ? "region" : code == "PPLA2" ? "county" : "";
                if (level.empty()) continue;
                for (const auto& id : BV_TRY(gazetteer_place_ancestors(gazetteer_, town)))
                    if (auto area = BV_TRY(query_place_by_id(gazetteer_, id)); area && area->level == level) {
                        seated->push_back(std::move(*area));
                        break;
                    }
            }
        }
        return !seated->empty() && BV_TRY(whereabouts_.lies_in(place, *seated, Reach::Today));
    };
    for (const auto& place : answer) {
        bool near_town = std::ranges::any_of(
            towns, [&](const GazetteerPlace& town) { return km_between(place, town) <= district_km; });
        if (near_town || (!areas.empty() && BV_TRY(whereabouts_.lies_in(place, areas, Reach::Then))) ||
            BV_TRY(whereabouts_.by_county(place, of_level(areas, "county"))) ||
            !BV_TRY(narrowing_.in_areas_named_by({place}, part)).empty() || BV_TRY(seats_hold(place)))
            continue;
        return false;
    }
    return true;
}

// Whether the last words of a part the gazetteer does not know, after a word that joins them to the
// kind of land they name, name an area that holds the answer ("Isla de Cuba", "Co. of Renfrew"; not
// "New Netherland", which is no Netherlands).
Result<bool> TextMatch::last_words_hold(const std::string& text, const Places& answer) {
    constexpr std::size_t longest_name = 4;
    if (answer.size() != 1) return false;
    auto words = words_of(text);
    static constexpr std::string_view joining[]{"de", "del", "di", "da", "do", "du", "of", "von", "van"};
    std::string name;
    for (std::size_t n = 1; n < words.size() && n <= longest_name; ++n) {
        name = n == 1 ? words.back() : words[words.size() - n] + " " + name;
        if (is_code(name) || std::ranges::find(joining, words[words.size() - n - 1]) == std::end(joining)) continue;
        auto areas = areas_of(BV_TRY(query_places_by_normalized_name(gazetteer_, name)));
        if (!areas.empty() && BV_TRY(whereabouts_.lies_in(answer.front(), areas, Reach::Then))) return true;
    }
    return false;
}

// Each town as the smallest area below its country that holds it; a town the gazetteer puts in
// no such area stays.
Result<Places> TextMatch::areas_around(Places places) {
    for (auto& place : places) {
        if (place.level != "locality") continue;
        for (const auto& id : BV_TRY(gazetteer_place_ancestors(gazetteer_, place))) {
            auto area = BV_TRY(query_place_by_id(gazetteer_, id));
            if (area && area->level != "country" && area->level != "locality") {
                place = std::move(*area);
                break;
            }
        }
    }
    return each_once(std::move(places));
}

// An answer of a qualifier's towns alone, in countries where none of the first part's places lie,
// leaves those of them that lie in the areas the qualifiers name standing: they come first and its
// towns beside them, and the record asks ("Highbridge, Burnham, Somerset": Highbridge of Somerset,
// not High Bridge by Burnham of New Jersey). Where no qualifier names an area, the town a qualifier
// names stays the answer ("Raby, Staindrop": a hamlet the data lacks by Staindrop).
Result<MatchSet> TextMatch::beside_first_places(MatchSet set, const std::vector<Part>& parts, std::size_t first) {
    auto qualifiers = std::span(parts).subspan(first + 1);
    auto named_later = [&](const GazetteerPlace& place) {
        return std::ranges::any_of(qualifiers, [&](const Part& part) {
            return std::ranges::find(part.places, place.id, &GazetteerPlace::id) != part.places.end();
        });
    };
    if (set.places.empty() || !set.beside.empty() || !std::ranges::all_of(set.places, [&](const GazetteerPlace& place) {
            return place.level == "locality" && named_later(place);
        }))
        return set;
    CountryCodes theirs;
    for (const auto& town : set.places) theirs.insert(town.country_code);
    std::vector<Places> named_areas;
    for (const auto& part : qualifiers)
        if (auto areas = areas_of(part.places); !areas.empty()) named_areas.push_back(std::move(areas));
    if (named_areas.empty()) return set;
    Places standing;
    for (const auto& place : parts[first].places) {
        if (theirs.contains(place.country_code)) return set;
        bool within = true;
        for (const auto& areas : named_areas)
            within = within && BV_TRY(whereabouts_.lies_in(place, areas, Reach::Today));
        if (within) standing.push_back(place);
    }
    if (standing.empty()) return set;
    MatchSet kept{std::move(standing), false};
    for (auto& town : set.places) {
        kept.beside.insert(town.id);
        kept.places.push_back(std::move(town));
    }
    kept.places = each_once(std::move(kept.places));
    return kept;
}

// The most likely first: the answer before what is offered beside it; a place in a land or
// country of its time the text names ("Milan, Lombardy-Venetia", "York, Upper Canada"); after a
// site named after them, the towns before the areas of their name ("York Minster, York"); the
// places that bear the first part's name as their own before those found only by a name of their
// time or another name (see `renamed`); then by people, the most first.
Status TextMatch::order_by_likelihood(MatchSet& set, const std::vector<Part>& parts, std::size_t first,
                                      bool unknown_first, bool after_site) {
    Places lands;
    for (const auto& part : std::span(parts).subspan(first + 1))
        for (const auto& place : part.places)
            if (is_area(place) && !BV_TRY(query_area_members(gazetteer_, place.id))->ids.empty())
                lands.push_back(place);
    auto after_own = unknown_first ? Ids() : BV_TRY(renamed(set.places, parts, first));
    // "Suffolk": the county of England, named bare as its records name it, before the places of its
    // name abroad, those of the United States among them.
    bool british_county = std::ranges::any_of(
        set.places, [&](const GazetteerPlace& place) { return names_british_county_bare(place, parts[first]); });
    // A land of its time that a qualifier's abbreviation stands for goes after the lands of today it
    // stands for ("Shediak, N.B.": New Brunswick and North Brabant before North Britain).
    auto abbreviated_then = [&](const GazetteerPlace& place) {
        return is_historic_place(place) &&
               std::ranges::any_of(parts, [&](const Part& part) { return part.abbreviated.contains(place.id); });
    };
    struct Key {
        bool beside;
        bool of_its_time;
        bool outside_lands;
        bool area_after_site;
        bool abroad_beside_british_county;
        bool other_name;
        int64_t fewer;
    };
    std::vector<std::pair<Key, GazetteerPlace>> keyed;
    for (auto& place : set.places) {
        Key key{set.beside.contains(place.id),
                abbreviated_then(place),
                !lands.empty() && !BV_TRY(whereabouts_.lies_in(place, lands, Reach::Then)),
                after_site && place.level != "locality",
                british_county && place.country_code != "GB" && place.country_code != "IE",
                after_own.contains(place.id),
                -BV_TRY(whereabouts_.people_of(place))};
        keyed.emplace_back(key, std::move(place));
    }
    std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
        const auto& [x, y] = std::pair{a.first, b.first};
        return std::tie(x.beside, x.of_its_time, x.outside_lands, x.area_after_site, x.abroad_beside_british_county,
                        x.other_name, x.fewer) < std::tie(y.beside, y.of_its_time, y.outside_lands, y.area_after_site,
                                                          y.abroad_beside_british_county, y.other_name, y.fewer);
    });
    set.places.clear();
    for (auto& [key, place] : keyed) set.places.push_back(std::move(place));
    return {};
}

// The places found only by a name of their time or another name that go after those that bear the
// first part's name as their own ("York": York of England before Toronto; "Salisbury" before Harare;
// "Nola" before New Orleans; "Falmouth, Cumberland, Maine" before Portland). One with some forty
// times the people of each of those stays by its people: the name is the great city's or country's
// in another tongue ("Cologne", "Ghent", "Holland") or a great city's name of its time
// ("Ordzhonikidze": Vladikavkaz), which the places that keep the name are seldom so far below.
Result<Ids> TextMatch::renamed(const Places& places, const std::vector<Part>& parts, std::size_t first) {
    constexpr int64_t outgrown = 40;
    Places own;
    std::ranges::copy_if(places, std::back_inserter(own),
                         [&](const GazetteerPlace& place) { return own_name_of(place, parts[first]); });
    Ids after_own;
    if (own.empty()) return after_own;
    auto most_own = BV_TRY(whereabouts_.most_people(own));
    for (const auto& place : places)
        if (!named_as_its_own(place, parts[first]) &&
            (most_own == 0 || BV_TRY(whereabouts_.people_of(place)) < outgrown * most_own))
            after_own.insert(place.id);
    return after_own;
}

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
        // Towns kept only because an abbreviation there held none of them are no reading of it
        // ("Edmonton, N.W.T.": no Edmonton of Kentucky by the Northwest Territory).
        if (!held.empty() && narrowing_.abbreviation_passed_over()) continue;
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
    if (holding.empty() && (across_countries || BV_TRY(settled_by_kind(across, parts))))
        holding = std::move(others), people = std::move(others_people);
    if (holding.empty()) return across;
    for (std::size_t i = 0; i < holding.size(); ++i) {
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
        // A district the gazetteer does not know still says whose records name it so.
        if (std::ranges::any_of(all.subspan(first + 1), &Part::district))
            parts[first].places = BV_TRY(narrowing_.narrowed_by_district(std::move(parts[first].places), {}));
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
                bool passed_parts =
                    town > first && std::ranges::any_of(all.subspan(first + 1, town - first - 1),
                                                        [](const Part& part) { return !part.places.empty(); });
                return MatchSet{most_specific(std::move(kept)),
                                !narrowing_.abbreviation_passed_over() || !passed_parts};
            }
            // The later parts settle the text: of the towns they leave, one far the largest
            // stands alone ("Yokohama, Japan": not also the village of Aomori).
            // A part the gazetteer does not know between them may name the area of a smaller
            // town of the name ("Saint-Laurent, Île d'Orléans, Québec"): all stay.
            auto towns = BV_TRY(settled(BV_TRY(own_names_first(std::move(kept), parts[town], true))));
            if (unknown_between_)
                return MatchSet{each_once(std::move(towns)),
                                !narrowing_.abbreviation_passed_over() && !narrowing_.district_passed_over()};
            return MatchSet{BV_TRY(far_the_largest_of_own(std::move(towns), parts[town])),
                            !narrowing_.abbreviation_passed_over() && !narrowing_.district_passed_over()};
        }
    }
    return MatchSet();
}

// Whether the answer is one town the part finds only by another of its names, where a town near it
// bears the part's name as its own and it is not far larger than that town: the record likely
// names a place of that name the gazetteer lacks there ("Tiverton, Bristol Co., Mass.": not
// Freetown, once part of Tiverton, beside the Tiverton of Rhode Island). A name of its time of our
// tables and a name in plain letters are the town's own.
Result<bool> TextMatch::known_only_by_another_name(const Places& answer, const Part& part) {
    if (answer.size() != 1 || answer.front().level != "locality") return false;
    const auto& town = answer.front();
    if (std::ranges::find(part.places, town.id, &GazetteerPlace::id) == part.places.end() || own_name_of(town, part) ||
        part.period.contains(town.id) || part.plain.contains(town.id))
        return false;
    auto own = near_any(of_level(own_named(part.places, part), "locality"), {town});
    if (own.empty()) return false;
    return !far_larger(BV_TRY(whereabouts_.people_of(town)), BV_TRY(whereabouts_.most_people(own)));
}

// The towns of a part by their own names, the one far the largest alone.
Result<Places> TextMatch::towns_by_name(Places towns, const Part& part) {
    towns = BV_TRY(own_names_first(of_level(towns, "locality"), part));
    return each_once(BV_TRY(whereabouts_.far_the_largest(std::move(towns))));
}

// Of the places a part finds through their own names and through other names, those found only
// through another of their names are dropped ("London" is not the City of London, "Morgan" not
// Rock Creek), unless such a place is far the larger, or a town that lies in the county or
// region found by its own name ("Torino": the province of Torino holds Turin, the city of that
// name). Of places all found through other names, one far larger than every other is the
// answer ("Königsberg": Kaliningrad, not Chojna). `larger_too`: where the later parts hold the places,
// one found through another name that has more people than each found by its own, and lies far from
// them, stays beside them, the text naming two places there ("Reichenbach, Schlesien": Dzierżoniów
// and Reichenbach/O.L.; "Saugus, Essex" stays Saugus, not also Lynn beside it).
Result<Places> TextMatch::own_names_first(Places places, const Part& part, bool larger_too) {
    places = written_first(std::move(places), part);
    Places own, other;
    for (auto& place : places) (named_as_its_own(place, part) ? own : other).push_back(std::move(place));
    // Where the later parts hold several, a town far the largest of them stands alone only as a city
    // the name is known for ("Königsberg, Germany": Kaliningrad); else they are all asked ("Villanueva,
    // España", "Marienfeld, Banat").
    if (own.empty() && larger_too) {
        constexpr int64_t city = 100000;
        auto largest = BV_TRY(whereabouts_.far_the_largest(other));
        return largest.size() == 1 && BV_TRY(whereabouts_.people_of(largest.front())) >= city ? largest : other;
    }
    if (own.empty()) return whereabouts_.far_the_largest(std::move(other));
    auto largest_own = BV_TRY(whereabouts_.most_people(own));
    auto own_areas = areas_of(own);
    for (auto& place : other) {
        bool in_own_area = place.level == "locality" && !own_areas.empty() &&
                           BV_TRY(whereabouts_.lies_in(place, own_areas, Reach::Today));
        auto people = BV_TRY(whereabouts_.people_of(place));
        bool larger_apart = larger_too && largest_own > 0 && people > largest_own && near_any({place}, own).empty();
        if (in_own_area || far_larger(people, largest_own) || larger_apart) own.push_back(std::move(place));
    }
    return own;
}

// Of the towns a part names by their own names, the one far the largest alone; those found
// through another name stay ("Springfield, NY": the town and Springfield Gardens in Queens).
Result<Places> TextMatch::far_the_largest_of_own(Places places, const Part& part) {
    Places own, rest;
    for (auto& place : places)
        (place.level == "locality" && own_name_of(place, part) ? own : rest).push_back(std::move(place));
    own = BV_TRY(whereabouts_.far_the_largest(std::move(own)));
    own.insert(own.end(), rest.begin(), rest.end());
    return each_once(std::move(own));
}

// The town part's places that the qualifiers left, those found by their own names first. A town
// that lies in a county of its name is
// the answer ("Jackson, Ohio"). A county and a town outside it of one name are both offered,
// unless one is far the larger ("Wayne, Ohio" is the county, "Houston, Texas" the city).
Result<Places> TextMatch::settled(Places kept) {
    auto towns = of_level(kept, "locality");
    auto counties = of_level(kept, "county");
    if (towns.empty() || counties.empty()) return most_specific(std::move(kept));
    for (const auto& town : towns)
        if (BV_TRY(whereabouts_.lies_in(town, counties, Reach::Today)) ||
            BV_TRY(whereabouts_.within_county(town, counties)))
            return most_specific(std::move(kept));
    auto town_people = BV_TRY(whereabouts_.most_people(towns));
    auto county_people = BV_TRY(whereabouts_.most_people(counties));
    if (far_larger(county_people, town_people)) return each_once(std::move(counties));
    if (far_larger(town_people, county_people)) return each_once(std::move(towns));
    towns.insert(towns.end(), counties.begin(), counties.end());
    return each_once(std::move(towns));
}

// The places without a county that is the own county of a town of its name among them: the town
// is the place the name stands for ("Manchester": the city, not also its metropolitan borough;
// "Cork" stays the county and the city).
Result<Places> TextMatch::without_counties_of_their_towns(Places places) {
    Places kept;
    for (const auto& place : places) {
        bool town_of_it = false;
        if (place.level == "county")
            for (const auto& town : of_level(places, "locality")) {
                if (!named_like_town(place, town)) continue;
                town_of_it = town_of_it || ((BV_TRY(whereabouts_.lies_in(town, {place}, Reach::Today)) ||
                                             BV_TRY(whereabouts_.within_county(town, {place}))) &&
                                            BV_TRY(whereabouts_.is_city_of(place, town)));
            }
        if (!town_of_it) kept.push_back(place);
    }
    return kept;
}

// The city before the area named after it: an area of the part whose seat the part names too is the
// city ("Vitebsk, Russia": the city, not the region; "Kalisz, Poznan, Poland": Kalisz, not its
// governorate). `marked_too`: where the text names nothing before the part, so is a town the data
// marks as the seat of a region or county the area is or lies in ("Leiria", "Namur, Sambre-et-Meuse",
// "Ciudad Real, La Mancha"), unless the part names the area by its kind. Where the part names no town
// of the area, the seat the gazetteer knows by a longer name is the one the part names ("Tarlac,
// Tarlac": Tarlac City), and the part is read as it.
Result<Places> TextMatch::seats_for_areas_of(Places places, Part& part, bool marked_too, bool county_named_again) {
    Places answer;
    for (auto& place : places) {
        bool of_part = std::ranges::find(part.places, place.id, &GazetteerPlace::id) != part.places.end();
        auto seats = of_part ? BV_TRY(whereabouts_.seats_of(place, part.places, std::span(&part, 1))) : Places();
        if (marked_too && of_part && seats.empty() && !part.area_by_kind && place.level != "country")
            for (const auto& town : of_level(part.places, "locality"))
                if (BV_TRY(whereabouts_.marked_seat_of(place, town))) seats.push_back(town);
        if (of_part && seats.empty() && !BV_TRY(holds_a_town_of(place, part))) {
            seats = BV_TRY(whereabouts_.seat_named_after(place, std::span(&part, 1)));
            // the city that is the county, which the gazetteer knows by another name alone, its
            // name being the county's too ("Sion": Sitten in Sion District; "Den Haag": The Hague)
            if (seats.empty() && place.level == "county" && !county_named_again &&
                part.texts.front() == without_generic_words(normalize_place_text(place.name)))
                for (const auto& text : part.texts)
                    for (const auto& town : of_level(BV_TRY(names_.towns_left_out_by(text)), "locality"))
                        if (BV_TRY(whereabouts_.lies_in(town, {place}, Reach::Today)) &&
                            BV_TRY(whereabouts_.is_city_of(place, town)))
                            seats.push_back(town);
            part.places.insert(part.places.end(), seats.begin(), seats.end());
        }
        if (seats.empty()) answer.push_back(std::move(place));
        answer.insert(answer.end(), seats.begin(), seats.end());
    }
    return each_once(std::move(answer));
}

// Whether a town of the part lies in the area: then the part names its own town there, seat or not.
Result<bool> TextMatch::holds_a_town_of(const GazetteerPlace& area, const Part& part) {
    for (const auto& town : of_level(part.places, "locality"))
        if (BV_TRY(whereabouts_.lies_in(town, {area}, Reach::Today))) return true;
    return false;
}

// An area named alone after its seat is the seat ("Warsaw" is the city, not the governorate;
// "Vienna" the city, not its state; "Mecklenburg" the land, not its village).
Result<Places> TextMatch::capitals_for_lands(Places named, const Places& found, std::span<const Part> parts) {
    Places answer;
    for (auto& place : named) {
        auto capitals = BV_TRY(whereabouts_.seats_of(place, found, parts));
        if (capitals.empty()) answer.push_back(std::move(place));
        answer.insert(answer.end(), capitals.begin(), capitals.end());
    }
    return answer;
}

// One text of a single part, or one whose later parts name no region, county or country. A
// name that is the own name of a region or country is that place ("Wales", "Texas"; "Georgia"
// the state and the country). Otherwise every place the name finds by its own name is a
// candidate, but for the towns and counties found only through another name of a region or
// country ("Illinois" is no name of a town in Missouri); a name of places of several kinds or
// countries thus never settles on one. An old name of a country that places of today bear as
// their own is offered beside them ("Gold Coast": Ghana and the city in Queensland), unless the
// country is far the smaller ("Norfolk" is hardly Norfolk Island).
Result<Places> TextMatch::by_name_alone(std::span<const Part> parts, bool seats_first) {
    Places found, named, old_names;
    std::vector<bool> own;
    for (const auto& part : parts) {
        for (auto& place : BV_TRY(own_names_first(part.places, part))) {
            own.push_back(own_name_of(place, part));
            if (is_region_or_country(place) && own.back()) named.push_back(place);
            found.push_back(std::move(place));
        }
        for (const auto& country : of_level(part.places, "country"))
            if (!own_name_of(country, part)) old_names.push_back(country);
    }
    std::erase_if(named, [&](const GazetteerPlace& place) {
        return place.level == "region" && std::ranges::any_of(named, [&](const GazetteerPlace& country) {
                   return country.level == "country" && country.country_code == place.country_code;
               });
    });
    // A region named by its own name settles the text only where no town of that name in another
    // country is close to it in size, a country only where none is larger ("Manchester": not
    // the parish of Jamaica alone, beside the city of England).
    bool rivalled = false;
    if (!named.empty()) {
        auto largest_named = BV_TRY(whereabouts_.most_people(named));
        bool countries =
            std::ranges::all_of(named, [](const GazetteerPlace& place) { return place.level == "country"; });
        for (std::size_t i = 0; i < found.size() && !rivalled; ++i) {
            if (!own[i] || found[i].level != "locality") continue;
            auto people = BV_TRY(whereabouts_.people_of(found[i]));
            rivalled = people > 0 && (countries ? people >= largest_named : !far_larger(largest_named, people)) &&
                       std::ranges::none_of(named, [&](const GazetteerPlace& place) {
                           return place.country_code == found[i].country_code;
                       });
        }
    }
    if (!named.empty() && !rivalled) found = BV_TRY(capitals_for_lands(std::move(named), found, parts));
    else if (std::ranges::any_of(found, is_region_or_country)) {
        Places kept;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (level_rank(found[i].level) <= level_rank("region") || own[i]) kept.push_back(found[i]);
        found = std::move(kept);
    }
    found = BV_TRY(without_counties_of_their_towns(std::move(found)));
    // The city before the area named after it, but where the part only qualifies a place the
    // gazetteer does not know it may name the area ("Lathom, Chester": Cheshire).
    if (seats_first) found = BV_TRY(whereabouts_.seats_before_their_areas(std::move(found), parts));
    if (!found.empty()) {
        auto most = BV_TRY(whereabouts_.most_people(found));
        for (const auto& country : old_names)
            if (auto people = BV_TRY(whereabouts_.people_of(country)); people > 0 && !far_larger(most, people))
                found.push_back(country);
    }
    return each_once(std::move(found));
}

}  // namespace brevanty::place_match
