// Narrowing by the qualifiers.
// Takes: the candidates of one part and the parts after it, its qualifiers.
// Gives: the candidates the qualifiers' areas, districts and towns hold, the outermost qualifier
// first; or, where the answer is unsure, places offered beside them (towns at the edge of a named
// county, a town beside the places of an area named after it). Nothing left: the qualifiers hold none.
// Keeps: a qualifier that says nothing of the places is passed over, and the flags say so until the
// caller clears them; the then-too mode of the whereabouts is set only for the one narrowing.
#include "places/place_match_narrowing.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "places/place_geometry.h"

namespace brevanty::place_match {

namespace {

// The articles (Galician "a" among them: "A Coruña"), then the prepositions, that may stand before a
// name, and the word the data writes before the names of Belgium's provinces ("Provincie Limburg").
constexpr std::string_view before_names[]{"l ",  "la ", "le ",  "il ",   "lo ",    "the ", "a ",  "of ", "da ",
                                          "de ", "di ", "del ", "dell ", "della ", "des ", "du ", "do ", "provincie "};
const std::span<const std::string_view> articles = std::span(before_names).first(7);

// The name without those of the words that stand before it, in their order.
std::string without_leading(std::string name, std::span<const std::string_view> words) {
    for (auto word : words)
        if (name.starts_with(word)) name.erase(0, word.size());
    return name;
}

// Whether the area's name is the part's text once its generic word and the article or
// preposition before the name are left off ("Provincia dell' Aquila" for "L'Aquila").
bool named_by(const GazetteerPlace& area, const Part& part) {
    auto name = fold_place_text(normalize_place_text(area.name));
    auto short_name = without_generic_words(name);
    return without_leading(short_name.empty() ? name : short_name, before_names) ==
           without_leading(fold_place_text(part.texts.front()), before_names);
}

}  // namespace

// Narrows the places by the regions, counties and countries each qualifier names, the outermost
// first. Each must hold the place: a town of that name in another state, county or country is no
// answer, and the qualifier itself is then the answer. Only the areas of a qualifier that lie in
// the qualifiers outside it count ("Antrim, Northern Ireland" is not the Antrim County of
// Michigan). A county that holds none of the towns still holds one that lies within its area or
// at its edge ("Charlottesville, Albemarle"); a town near it is offered beside it ("Kansas City,
// Clay"; "Timahoe, Kildare": County Kildare, and the Timahoe of Laois near its edge), and
// nearness to the county's town never carries the answer into another county. A qualifier that
// names no county holding the places reads as a town: see `narrowed_by_town`.
Result<Narrowed> Narrowing::narrowed_by(Places places, std::span<const Part> qualifiers) {
    Places outer;
    // Only the qualifier next to the places reads as a town: one farther out names a land the
    // gazetteer knows only as some village's name ("Troyes, Aube, Champagne").
    auto next = std::ranges::find_if(qualifiers, [](const Part& part) { return !part.places.empty(); });
    for (auto part = qualifiers.rbegin(); part != qualifiers.rend() && !places.empty(); ++part) {
        if (part->district) {
            // An uyezd's town is one the land outside it held: a namesake elsewhere is no town of it
            // ("Bershad, Olgopol Uezd, Podolia Gubernia": no Olhopil of Mykolaiv Oblast).
            auto named = part->places;
            if (part->wide_district && !outer.empty()) {
                Places inside;
                for (auto& place : named)
                    if (place.level != "locality" || BV_TRY(whereabouts_.lies_in(place, outer, Reach::Then)))
                        inside.push_back(std::move(place));
                named = std::move(inside);
            }
            places = BV_TRY(narrowed_by_district(std::move(places), named, part->wide_district));
            continue;
        }
        auto areas = areas_of(part->places);
        if (!outer.empty()) areas = BV_TRY(whereabouts_.inside_of(areas, outer));
        auto held = areas.empty() ? Places() : BV_TRY(whereabouts_.inside_of(places, areas));
        if (&*part == &*next) held = BV_TRY(in_countries_themselves(std::move(held), areas));
        if (!held.empty()) {
            places = std::move(held);
            outer = std::move(areas);
            continue;
        }
        auto within = qualifiers.first(static_cast<std::size_t>(std::distance(part, qualifiers.rend())) - 1);
        if (BV_TRY(contradicted(places, areas, within))) continue;
        bool is_next = next != qualifiers.end() && &*part == &*next;
        // "Sint-Truiden, Limburg": the province the towns lie in, named without its kind, where an
        // area of the name elsewhere holds none of them.
        if (auto in_own = is_next && !areas.empty() ? BV_TRY(in_areas_named_by(places, *part)) : Places();
            !in_own.empty()) {
            places = std::move(in_own);
            continue;
        }
        // An abbreviation of our table read as a land that holds none of the towns is still that
        // land: the town the record names there is one the gazetteer lacks, and no town outside it
        // goes first, in its country or abroad ("Newcastle, W.A." is Western Australia, not the
        // Newcastle of New South Wales; "Liverpool, N.S." Nova Scotia): the answer is the land, the
        // record's own place not found.
        bool only_abbreviated =
            !part->places.empty() && std::ranges::all_of(part->places, [&](const GazetteerPlace& p) {
                return part->abbreviated.contains(p.id);
            });
        if (auto towns = of_level(places, "locality"); only_abbreviated && !towns.empty()) {
            // A land of its time that held towns of the name holds them ("Edmonton, N.W.T.").
            Places held_then;
            for (const auto& town : towns)
                if (BV_TRY(whereabouts_.lies_in(town, areas, Reach::Then))) held_then.push_back(town);
            if (!held_then.empty()) {
                places = std::move(held_then);
                outer = std::move(areas);
                continue;
            }
            abbreviation_passed_over_ = true;
            for (const auto& land : part->places) passed_over_countries_.insert(land.country_code);
            places.clear();
            continue;
        }
        auto [counties, city_counties] = BV_TRY(counties_of(*part, areas));
        if (counties.empty() && is_next) {
            auto after = std::span(part.base(), qualifiers.end());
            auto town = BV_TRY(narrowed_by_town(places, *part, outer, after));
            if (!town.beside.empty()) return Narrowed{std::move(town.places), std::move(town.beside)};
            if (town.read) {
                places = std::move(town.places);
                continue;
            }
        }
        // A city's own county still holds what lies at its edge where its town says nothing
        // of the places ("Windsor, Essex, Ontario": the county's one town is a village).
        if (counties.empty()) counties = std::move(city_counties);
        // A town named farther out that the places lie by holds them, as the town of the next part
        // does ("Holloway, Islington, London": London, beside Holloway).
        if (counties.empty() && !is_next && areas.empty()) {
            if (auto by = near_any(of_level(places, "locality"), BV_TRY(own_towns_of(*part))); !by.empty()) {
                places = std::move(by);
                continue;
            }
        }
        if (counties.empty()) {
            if (!areas.empty()) places.clear();
            passed_over_ = passed_over_ || (areas.empty() && !part->places.empty());
            continue;
        }
        Places near, near_counties;
        for (const auto& county : counties) {
            auto county_towns = BV_TRY(whereabouts_.towns_of_county(county));
            for (const auto& town : of_level(places, "locality")) {
                auto where = beside({town.latitude, town.longitude}, county_towns);
                if (where == Beside::Inside) held.push_back(town);
                if (where == Beside::Near) near.push_back(town), near_counties.push_back(county);
            }
        }
        // Canada's towns stand apart from the counties records name them by: a town at the edge of
        // a county the text names by its kind is the town ("Windsor, Essex County, Ontario"). An
        // independent city at the edge of the county around it is the city ("Winchester, Frederick,
        // Virginia"): a county of the data of its own, which records name by the county.
        if (held.empty() && !near.empty()) {
            bool by_kind = std::ranges::any_of(
                counties, [&](const GazetteerPlace& county) { return named_in_full_by_kind(county, *part); });
            if (by_kind && in_countries(near, {"CA"}).size() == near.size()) held = each_once(near);
            else held = BV_TRY(own_county_towns(near));
        }
        // "Randwick, Sydney": towns near the edge of a county named like a city the part names, within
        // the city's streets, are its suburbs (see `suburbs_of_city`): they come first, the city beside.
        if (held.empty() && !near.empty())
            if (auto suburbs = BV_TRY(suburbs_of_city(near, *part, counties)); !suburbs.places.empty()) return suburbs;
        // An Australian council named after the suburb it holds stands for that suburb, which the gazetteer
        // builder adds no locality for ("Waverley, Sydney": the council of Waverley, Sydney beside it).
        if (auto councils = in_countries(of_level(places, "county"), {"AU"});
            held.empty() && near.empty() && !councils.empty())
            if (auto suburbs = BV_TRY(suburbs_of_city(councils, *part, counties)); !suburbs.places.empty())
                return suburbs;
        // The county the text names is the answer, the towns near its edge beside it. Where no part
        // names its state and the name names counties of several states ("Princeton, Middlesex Co."),
        // the town says more of where the record was written: it goes first, the county beside it.
        if (held.empty() && !near.empty() && outer.empty() && in_several_states(counties))
            return Narrowed{std::move(near), std::move(near_counties)};
        if (held.empty() && !near.empty()) return Narrowed{std::move(near_counties), std::move(near)};
        if (!held.empty()) outer = std::move(areas);
        places = std::move(held);
    }
    return Narrowed{std::move(places), {}};
}

// The towns near a county's edge that are suburbs of a city the part names, and that city beside
// them: the county is named like the city ("Sydney": the City of Sydney, a county the data draws
// narrower than the city, around its heart), the towns lie within the city's streets (`city_km`)
// and the city far outgrows them ("Randwick, Sydney"; "Norwood, Adelaide"). A record names the city
// there, not the county of its name. A town of its own farther out ("Parramatta, Sydney", 20 km
// off) stays the county's, and so does one by a county the part names by its kind ("Chester Co.") or
// a county of the British Isles named bare, as their records name the county ("Kilmacow, Waterford":
// County Waterford, Kilmacow of Kilkenny beside it).
Result<Narrowed> Narrowing::suburbs_of_city(const Places& near, const Part& part, const Places& counties) {
    Narrowed suburbs;
    if (part.area_by_kind || std::ranges::any_of(counties, [&](const GazetteerPlace& county) {
            return named_in_full_by_kind(county, part) || names_british_county_bare(county, part);
        }))
        return suburbs;
    for (const auto& city : BV_TRY(own_towns_of(part))) {
        if (std::ranges::none_of(counties, [&](const GazetteerPlace& county) { return named_like_town(county, city); }))
            continue;
        auto within = near_any(near, {city}, city_km);
        if (within.empty() ||
            !far_larger(BV_TRY(whereabouts_.people_of(city)), BV_TRY(whereabouts_.most_people(within))))
            continue;
        suburbs.places.insert(suburbs.places.end(), within.begin(), within.end());
        suburbs.beside.push_back(city);
    }
    suburbs.places = each_once(std::move(suburbs.places));
    return suburbs;
}

// Whether the counties lie in more than one state.
bool Narrowing::in_several_states(const Places& counties) {
    return std::ranges::any_of(counties, [&](const GazetteerPlace& county) {
        return county.country_code != counties.front().country_code ||
               county.admin1_code != counties.front().admin1_code;
    });
}

// The independent cities among the towns ("Winchester" in the City of Winchester): each lies in a
// county the data names as the city ("City of X", "X City") and of which it holds most of the
// people and all the towns.
Result<Places> Narrowing::own_county_towns(const Places& towns) {
    Places own;
    for (const auto& town : towns) {
        auto ancestors = BV_TRY(gazetteer_place_ancestors(gazetteer_, town));
        if (ancestors.empty()) continue;
        auto county = BV_TRY(query_place_by_id(gazetteer_, ancestors.front()));
        if (!county || county->level != "county") continue;
        auto name = normalize_place_text(town.name), county_name = normalize_place_text(county->name);
        if ((county_name == "city of " + name || county_name == name + " city") &&
            BV_TRY(whereabouts_.is_city_of(*county, town)))
            own.push_back(town);
    }
    return own;
}

// Of the places a country the qualifier next to them names holds, those of the country itself, where
// there are any: a state named with its country is that state, not a municipality of its name in a
// territory the country holds ("Florida, USA" is no Florida of Puerto Rico); the territory's towns
// answer where a part names it ("Florida, Puerto Rico, USA") or none of the country itself bears the
// name. Lands of other countries a country held as a whole ("Newtown, Ireland") stay.
Result<Places> Narrowing::in_countries_themselves(Places held, const Places& areas) {
    CountryCodes territories;
    for (const auto& country : of_level(areas, "country"))
        for (const auto& id : BV_TRY(query_area_members(gazetteer_, country.id))->ids)
            if (id.starts_with("country:")) territories.insert(id.substr(std::string_view("country:").size()));
    Places own, elsewhere;
    for (auto& place : held) (territories.contains(place.country_code) ? elsewhere : own).push_back(std::move(place));
    return own.empty() ? elsewhere : own;
}

// Whether the regions or countries of a qualifier are contradicted by a part within it that names
// an area holding the places and lying outside them ("Saint-Lô, Manche, Normandie, Bretagne": not
// Brittany, which holds neither Saint-Lô nor Normandy); such a qualifier is passed over.
Result<bool> Narrowing::contradicted(const Places& places, const Places& areas, std::span<const Part> inner) {
    if (areas.empty() || !std::ranges::all_of(areas, is_region_or_country)) return false;
    for (const auto& part : inner) {
        auto holders = areas_of(part.places);
        // A part that can be read within the qualifier agrees with it ("Cumberland, VA").
        if (!BV_TRY(whereabouts_.inside_of(holders, areas)).empty()) continue;
        Places holding;
        for (const auto& area : holders)
            if (!BV_TRY(whereabouts_.inside_of(places, {area})).empty()) holding.push_back(area);
        if (!holding.empty() && BV_TRY(whereabouts_.inside_of(holding, areas)).empty()) return true;
    }
    return false;
}

// A part that names the district around a town by the town ("Schmiedeberg, Kreis Hirschberg"):
// the places within about 30 km of a town of that name, else those in an area of that name, else
// those of the lands whose records name their districts so ("Leck, Kreis Südtondern", whose
// district the gazetteer does not know, is the Leck of Schleswig, not Liège).
Result<Places> Narrowing::narrowed_by_district(Places places, const Places& named, bool wide) {
    // An uyezd reached about 70 km from its town ("Eishishok, Lida uyezd": 37 km off).
    constexpr double uyezd_km = 70;
    auto held = wide ? near_any(of_level(places, "locality"), of_level(named, "locality"), uyezd_km)
                     : near_any(of_level(places, "locality"), of_level(named, "locality"));
    if (auto areas = areas_of(named); held.empty() && !areas.empty())
        held = BV_TRY(whereabouts_.inside_of(places, areas));
    // A district whose town the gazetteer knows far from every place leaves the namesake the lands
    // below give a guess ("Bietigheim, OA Besigheim": not the Bietigheim of Baden, 70 km off).
    district_passed_over_ = district_passed_over_ || (held.empty() && !of_level(named, "locality").empty());
    // An uyezd lay in the Russian Empire: a namesake elsewhere is no guess ("Karlin, Pinsk uezd" is
    // no Karlín of Prague), and the place the gazetteer lacks lies in the uyezd's area; where the
    // gazetteer knows the uyezd's town, a namesake beyond its reach is none either (nor Karlino of
    // Pomerania): the town is the answer.
    if (wide && held.empty())
        return of_level(named, "locality").empty()
                   ? in_countries(places, {"BY", "EE", "FI", "LT", "LV", "MD", "PL", "RU", "UA"})
                   : Places();
    // Germany first, then the lands German and Austrian records named so before 1918-45.
    if (held.empty()) held = in_countries(places, {"DE"});
    if (held.empty()) held = in_countries(places, {"AT", "BE", "CH", "CZ", "DK", "FR", "IT", "LT", "LU", "PL", "RU"});
    return held.empty() ? places : held;
}

// A qualifier that names a town, where no county of its name holds the places: the town holds
// the places within about 30 km of it ("Salford, Manchester"; "Whitechapel, London"). Where none
// lies so near but an area named after that town holds places of the parts before it and a later
// part names an area, those places are the answer, the record likely naming a district of its
// time by its seat, with the town beside them ("Lippstadt, Arnsberg, Westfalen": the
// Regierungsbezirk Arnsberg held Lippstadt, 50 km from Arnsberg). Otherwise the answer is that
// town ("St Mary's, London": London; "Buckingham, London" holds nothing). A town far smaller
// than the places says nothing of them ("Myslenice, Makow": a village Maków elsewhere; "Tunis,
// Africa").
Result<Narrowing::ReadAsTown> Narrowing::narrowed_by_town(const Places& places, const Part& part, const Places& outer,
                                                          std::span<const Part> after) {
    bool areas_elsewhere = false;
    auto towns = BV_TRY(towns_of_qualifier(part, outer, areas_elsewhere));
    // A part that also names areas, none of them within the outer part, names a city far larger than
    // the places, by which a record places a town ("Ashland, Lexington, Ky."), or else the area of its
    // time named after a town ("Stroud, Gloucester, New South Wales": the county of Gloucester).
    if (areas_elsewhere &&
        !far_larger(BV_TRY(whereabouts_.most_people(towns)), BV_TRY(whereabouts_.most_people(places))))
        towns.clear();
    // A town the part names only by another of its names still holds the places beside it
    // ("Highbridge, Burnham, Somerset": Burnham-on-Sea).
    if (auto beside_other = near_any(of_level(places, "locality"), of_level(part.places, "locality"));
        towns.empty() && !beside_other.empty())
        return ReadAsTown{std::move(beside_other), {}, true};
    if (towns.empty() || far_larger(BV_TRY(whereabouts_.most_people(places)), BV_TRY(whereabouts_.most_people(towns))))
        return ReadAsTown();
    auto localities = of_level(places, "locality");
    auto near = BV_TRY(within_parishes(near_any(localities, towns), towns));
    // A town of the part's name near the places holds them as the county town or the parish's
    // town records name after a village, before a larger namesake far away that the part names
    // by another of its names ("Radymno, Jarosław": Jarosław, not Yaroslavl).
    bool by_other_names =
        std::ranges::none_of(towns, [&](const GazetteerPlace& town) { return own_name_of(town, part); });
    if (auto beside_any = near_any(localities, of_level(part.places, "locality"));
        near.empty() && by_other_names && !beside_any.empty())
        return ReadAsTown{std::move(beside_any), {}, true};
    bool area_follows =
        std::ranges::any_of(after, [](const Part& later) { return std::ranges::any_of(later.places, is_area); });
    if (near.empty()) {
        for (const auto& area : BV_TRY(areas_named_after(towns, part))) {
            auto held = BV_TRY(whereabouts_.inside_of(localities, {area}));
            if (held.empty()) continue;
            // An area the part names by its own name ("Coruña": the Provincia da Coruña) holds
            // the places as if the part had named it, whether or not an area follows.
            if (named_by(area, part)) return ReadAsTown{std::move(held), {}, true};
            if (area_follows) return ReadAsTown{std::move(held), std::move(towns), true};
        }
    }
    // Within an area an outer part names, a town the part names only by another of its names says
    // nothing of places it does not hold ("Schneidemühl, Bromberg, Posen": the Regierungsbezirk
    // Bromberg, not the city of Bydgoszcz).
    bool own = std::ranges::any_of(towns, [&](const GazetteerPlace& town) { return own_name_of(town, part); });
    if (near.empty() && !own && !outer.empty()) return ReadAsTown();
    return ReadAsTown{std::move(near), {}, true};
}

// A parish or a municipality of its time that the data knows only by its church's point holds only
// the places that lie in the area of today that took it in ("Lunde, Solum": no Lunde of Nome, 30 km
// off in another municipality); a town of the data among the part's towns holds what lies near it.
Result<Places> Narrowing::within_parishes(Places places, const Places& towns) {
    auto parish = [](const GazetteerPlace& town) { return is_added_town_of_kind(town.id, "parish"); };
    if (places.empty() || !std::ranges::all_of(towns, parish)) return places;
    Places areas;
    for (const auto& town : towns)
        if (auto ancestors = BV_TRY(gazetteer_place_ancestors(gazetteer_, town)); !ancestors.empty())
            if (auto area = BV_TRY(query_place_by_id(gazetteer_, ancestors.front()))) areas.push_back(std::move(*area));
    Places held;
    for (auto& place : places)
        if (BV_TRY(whereabouts_.lies_in(place, areas, Reach::Today))) held.push_back(std::move(place));
    return held;
}

// The counties a qualifier names, and apart from them those that are the town of their name
// ("Tarnów", "Derby": the city's own county), which the part names as a town.
Result<Narrowing::NamedCounties> Narrowing::counties_of(const Part& part, const Places& areas) {
    NamedCounties named;
    auto towns = BV_TRY(own_towns_of(part));
    for (const auto& county : of_level(areas, "county")) {
        bool city = false;
        for (const auto& town : towns) {
            if (!named_like_town(county, town) || !BV_TRY(whereabouts_.lies_in(town, {county}, Reach::Today))) continue;
            city = city || BV_TRY(whereabouts_.is_city_of(county, town));
        }
        (city ? named.cities : named.counties).push_back(county);
    }
    return named;
}

// The areas around the towns that bear the part's whole name in theirs, an article before it
// aside ("Regierungsbezirk Arnsberg" around Arnsberg, "Provincia dell' Aquila" around L'Aquila).
Result<Places> Narrowing::areas_named_after(const Places& towns, const Part& part) {
    auto name = without_leading(fold_place_text(part.texts.front()), articles);
    if (name.empty()) return Places();
    Places named;
    for (const auto& town : towns)
        for (const auto& id : BV_TRY(gazetteer_place_ancestors(gazetteer_, town))) {
            auto area = BV_TRY(query_place_by_id(gazetteer_, id));
            if (area && area->level != "country" &&
                (" " + fold_place_text(normalize_place_text(area->name)) + " ").find(" " + name + " ") !=
                    std::string::npos)
                named.push_back(std::move(*area));
        }
    return each_once(std::move(named));
}

// The areas around the towns that the part names by their own name, their kind aside ("A Coruña": the
// Provincia da Coruña around the city).
Result<Places> Narrowing::areas_named_like_towns(const Places& towns, const Part& part) {
    auto areas = BV_TRY(areas_named_after(towns, part));
    std::erase_if(areas, [&](const GazetteerPlace& area) { return !named_by(area, part); });
    return areas;
}

// The towns among the places that lie in an area, below their country, that the part names by its
// name, its kind aside ("Provincie Limburg" for "Limburg").
Result<Places> Narrowing::in_areas_named_by(const Places& places, const Part& part) {
    Places kept;
    for (const auto& town : of_level(places, "locality"))
        for (const auto& id : BV_TRY(gazetteer_place_ancestors(gazetteer_, town))) {
            auto area = BV_TRY(query_place_by_id(gazetteer_, id));
            if (area && area->level != "country" && !part.ruled_out.contains(area->country_code) &&
                named_by(*area, part)) {
                kept.push_back(town);
                break;
            }
        }
    return kept;
}

// The towns a qualifier names by their own names that lie in the areas outside it, the one far
// the largest alone. A qualifier that also names areas names only the towns that lie in them
// (Kraków in the county of Kraków, not Manchester in New Hampshire beside the Manchester of
// England); a town that bears the name only among others names none ("Tunis, Africa": no
// Mahdia, once called Africa).
Result<Places> Narrowing::towns_of_qualifier(const Part& part, const Places& outer, bool& areas_elsewhere) {
    auto towns = BV_TRY(own_towns_of(part));
    if (!outer.empty()) towns = BV_TRY(whereabouts_.inside_of(towns, outer));
    areas_elsewhere = false;
    if (auto areas = areas_of(part.places); !areas.empty()) {
        Places within;
        for (const auto& town : towns)
            if (BV_TRY(whereabouts_.lies_in(town, areas, Reach::Today))) within.push_back(town);
        // only the areas of the part's name within the outer part count ("Ashland, Lexington, Ky.": no
        // Lexington County of South Carolina holds Kentucky's Lexington)
        areas_elsewhere =
            within.empty() && !towns.empty() && !outer.empty() && BV_TRY(whereabouts_.inside_of(areas, outer)).empty();
        if (!areas_elsewhere) towns = std::move(within);
    }
    return each_once(BV_TRY(whereabouts_.far_the_largest(std::move(towns))));
}

// The towns a part names by their own names, and those it names by another name that are far
// larger than each of them ("Newcastle" in England: Newcastle upon Tyne, not the village of
// County Down; "Calcutta": Kolkata, not the village of Ohio).
Result<Places> Narrowing::own_towns_of(const Part& part) {
    Places own, other;
    for (const auto& town : of_level(part.places, "locality")) (own_name_of(town, part) ? own : other).push_back(town);
    auto largest_own = BV_TRY(whereabouts_.most_people(own));
    for (auto& town : other)
        if (far_larger(BV_TRY(whereabouts_.people_of(town)), largest_own)) own.push_back(std::move(town));
    return own;
}

// Narrowed as above; where that leaves nothing, the places that lay in the qualifiers as the
// countries of their time held them count too ("Orsha, Mogilev, Russia": the Orsha of Mogilev,
// which the Russian Empire held, not the Orsha of Russia today).
// A town our table names by the text as a name of its time, where the qualifiers hold it as a
// country of its time held it, goes before the places of today of that name ("Pola, Italy":
// Pula, which Italy held 1920-47, not Polla).
Result<Narrowed> Narrowing::narrowed_by_any_time(Places places, std::span<const Part> qualifiers, const Ids& period) {
    Places of_their_time;
    std::ranges::copy_if(places, std::back_inserter(of_their_time),
                         [&](const GazetteerPlace& place) { return period.contains(place.id); });
    if (!of_their_time.empty()) {
        auto passed_before = std::tuple{abbreviation_passed_over_, passed_over_countries_, district_passed_over_};
        auto named = narrowed_by_then(of_their_time, qualifiers);
        if (!named || !named->places.empty()) return named;
        // A town of its time our table names in the country of an abbreviation's land that holds none
        // of the towns stays: the land of the record's time may have held it ("Parrtown, N.S.": Saint
        // John, of Nova Scotia until 1784).
        // Not where a town of today of the name lies in the land ("Salem, Mass. Bay": Salem of Essex
        // County, not Winston-Salem, the Salem of North Carolina's records).
        if (auto towns = in_countries(of_level(of_their_time, "locality"), passed_over_countries_);
            abbreviation_passed_over_ && !towns.empty()) {
            auto of_today = BV_TRY(narrowed_by(places, qualifiers));
            if (of_today.places.empty() && of_today.beside.empty()) return Narrowed{std::move(towns), {}};
            // (the town of its time passed over says nothing of how sure the town of today is)
            std::tie(abbreviation_passed_over_, passed_over_countries_, district_passed_over_) = passed_before;
        }
    }
    auto narrowed = BV_TRY(narrowed_by(places, qualifiers));
    if (!narrowed.places.empty() || !narrowed.beside.empty()) return narrowed;
    return narrowed_by_then(std::move(places), qualifiers);
}

// Narrowed with the places that lay in an area as a country of its time held it counting even
// where places of today do.
Result<Narrowed> Narrowing::narrowed_by_then(Places places, std::span<const Part> qualifiers) {
    whereabouts_.set_then_too(true);
    auto narrowed = narrowed_by(std::move(places), qualifiers);
    whereabouts_.set_then_too(false);
    return narrowed;
}

}  // namespace brevanty::place_match
