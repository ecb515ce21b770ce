// What each part of a text says of the answer the choosing gave: the account of every part, and what
// a site or a later part says of the places.
// Takes: the texts of a text's parts, the places each names, and the answer.
// Gives: what each part was read as; whether a site names a place, and the place of the area it is
// named after; whether a part, or the last words of one the gazetteer does not know, holds the answer;
// the answer with the first part's places that the qualifiers' areas hold beside a qualifier's towns;
// each town as the area around it.
// Keeps: no part's account changes the answer; a part is read against the parts after it.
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

// The words of a normalised part.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    for (auto word : std::views::split(text, ' ')) words.emplace_back(word.begin(), word.end());
    return words;
}

}  // namespace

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
    // a site in a whole region or country is not placed by it: the text's own place is left unread
    // ("Rookwood Cemetery, New South Wales"), as it is not in a county records name a site by
    bool wider_than_county =
        of_area && std::ranges::none_of(answer, [](const GazetteerPlace& place) { return place.level == "county"; });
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
            as = of_area && (wider_than_county || (i + 1 == first && names_a_saint_alone(text)) ||
                             BV_TRY(site_names_a_place(text, answer)))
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
        return !is_code(name) && !BV_TRY(counted_places_named(gazetteer_, name)).empty();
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
        auto towns = of_level(BV_TRY(counted_places_named(gazetteer_, name)), "locality");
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
        if (auto within = BV_TRY(places_named_within(name, area, !site_words_read_off)); !within.empty())
            named = std::move(within);
    }
    return each_once(std::move(named));
}

// Our Lady's church named by her title alone, before the area it stands in, stands in the town of the
// title's name there, the one far the largest where several bear it ("Ntra. Sra. de Guadalupe, Zac.":
// Guadalupe of Zacatecas; "Nuestra Señora de Guadalupe, Nuevo León": the city, not its villages).
Result<Places> TextMatch::town_of_title(const std::string& text, const Part& part) {
    auto titles = names_in_title_of_dedication(text);
    auto areas = titles.empty() ? Places() : areas_of(part.places);
    for (const auto& title : titles) {
        Places towns;
        for (const auto& area : areas)
            for (auto& town : of_level(BV_TRY(places_named_within(title, area, true)), "locality"))
                towns.push_back(std::move(town));
        if (!towns.empty()) return whereabouts_.far_the_largest(each_once(std::move(towns)));
    }
    return Places();
}

// The places below the area's country, in the area, that bear the name as their own. Of the added places,
// those of our tables (a suburb, a parish: "Rookwood Cemetery"), and the others only where `added_too`:
// a site whose reading kept its town's name as the part is no site of an added town of that name ("Brick
// Church, NJ": no church in the hamlet Brick), while one that names its ground by words of its own may be
// ("Red Level Cem., AL").
Result<Places> TextMatch::places_named_within(const std::string& name, const GazetteerPlace& area, bool added_too) {
    Part part{readings_of(name)};
    Places within;
    for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer_, name)))
        if (place.level != "country" && place.id != area.id && own_name_of(place, part) &&
            (added_too || standing_of(place.id) == Standing::Counted || standing_of(place.id) == Standing::OurTable) &&
            BV_TRY(whereabouts_.lies_in(place, {area}, Reach::Today)))
            within.push_back(std::move(place));
    return within;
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
        auto areas = areas_of(BV_TRY(counted_places_named(gazetteer_, name)));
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

}  // namespace brevanty::place_match
