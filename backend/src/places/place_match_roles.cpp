// What each part stands for in the text.
// Takes: the parts as the look-up found them and the index of the first part that names anything.
// Gives: the same parts with the places they cannot stand for there left out or replaced: a
// dedication before a town is that town's church, a first part that names a region a later part
// names is the town or city of that name, a part that names a country or region is that area, a part
// near a town keeps the places near it, a governorate's city after a place unknown is the region; the
// cities a part names together with a county of their name (of the United States and Italy).
// Keeps: it only rewrites the places of parts, and never gives places to a part that names nothing.
#include "places/place_match_roles.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// A dedication just before a part that names only towns is the church of that town, no place of its own,
// where none of its places lies near the town ("St Andrew, Holborn, London": Holborn, not the
// parish of Guernsey); one that the town holds stays ("St. Louis, St. Louis, Missouri").
Status PartRoles::read_dedication_as_church(const std::vector<std::string>& texts, std::vector<Part>& parts) {
    if (parts.size() < 2 || parts.front().places.empty() || !names_a_dedication(texts.front())) return {};
    // a city's area named after it is no other place ("St Mary, Nottingham": Nottingham, not
    // Nottinghamshire), unless the dedication's name is a town's in the city's country, which may be
    // one the data lacks there ("St Ives, Huntingdon": Huntingdonshire)
    auto next = BV_TRY(whereabouts_.seats_before_their_areas(parts[1].places, std::span(parts).subspan(1, 1)));
    // and an area named after a town of the part that holds it is the town's ("Saint-Jacques, Liège":
    // the city, not its province)
    Ids towns_areas;
    for (const auto& town : of_level(next, "locality"))
        for (const auto& area : of_level(next, "county"))
            if (named_like_town(area, town) && BV_TRY(whereabouts_.lies_in(town, {area}, Reach::Today)))
                towns_areas.insert(area.id);
    std::erase_if(next, [&](const GazetteerPlace& area) { return towns_areas.contains(area.id); });
    auto countries = countries_of_level(next, "locality");
    if (std::ranges::any_of(of_level(parts.front().places, "locality"),
                            [&](const GazetteerPlace& town) { return countries.contains(town.country_code); }))
        next = parts[1].places;
    // the places of the next part that the parts after it hold ("St Mary, Islington, Middlesex": no
    // Islington of Jamaica)
    Places outer;
    for (const auto& part : std::span(parts).subspan(2))
        std::ranges::copy(areas_of(part.places), std::back_inserter(outer));
    if (!outer.empty())
        if (auto held = BV_TRY(whereabouts_.inside_of(next, outer)); !held.empty()) next = std::move(held);
    auto towns = of_level(next, "locality");
    // a place near the town that the dedication names by another of its names is no place of it
    // ("Saint-Maclou, Rouen": the parish of Rouen, not Saint-Maclou-de-Folleville)
    auto own = own_named(parts.front().places, parts.front());
    // a saint's name that names a place within a district's reach of the town is that place, a parish
    // of its own ("Paroisse de Saint-Augustin, Portneuf, Québec")
    constexpr double parish_km = 100;
    bool own_near = std::ranges::any_of(own, [&](const GazetteerPlace& place) {
        return std::ranges::any_of(towns,
                                   [&](const GazetteerPlace& town) { return km_between(place, town) <= parish_km; });
    });
    if (towns.empty() || towns.size() != next.size() || own_near) return {};
    // the town must lie in what the parts after it name ("St-Jean-Baptiste, Rouville, Quebec" names
    // no Rouville of France)
    if (outer.empty() || !BV_TRY(whereabouts_.inside_of(towns, outer)).empty()) parts.front().places.clear();
    return {};
}

// "Genève, Saint-Pierre", "Rouen, St-Maclou": a saint's name after a town the text ends with is the
// town's parish or church, no place of its own, where none of the places it names by their own names
// lies near the town and no area it names holds the town ("Florissant, St. Louis" stays).
Status PartRoles::read_saint_after_town_as_parish(const std::vector<std::string>& texts, std::vector<Part>& parts) {
    auto last = parts.size() - 1;
    if (parts.size() < 2 || parts[last].places.empty() || !names_a_dedication(texts[last])) return {};
    auto first = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
    if (static_cast<std::size_t>(first - parts.begin()) + 1 != last) return {};
    auto towns = of_level(first->places, "locality");
    if (towns.empty()) return {};
    if (!near_any(own_named(parts[last].places, parts[last]), towns).empty()) return {};
    if (auto areas = areas_of(parts[last].places);
        !areas.empty() && !BV_TRY(whereabouts_.inside_of(towns, areas)).empty())
        return {};
    // a city named like its county is the city ("The Hill, St. Louis": no parish of The Hill in Australia)
    if (!BV_TRY(cities_named_like_counties(parts[last], parts[last].places)).empty()) return {};
    parts[last].places.clear();
    return {};
}

// "Baltimore", "St. Louis", "Providence", "Palermo": the cities the part names by their own names that
// lie today in one of the given areas' counties that the part names too, the city's own (an independent
// city) or the county around it, in the lands whose counties are named like their cities: the United
// States' counties and Italy's provinces and metropolitan cities. Only a city of 100,000 people: a
// village named like its county ("Essex" in Essex County) says no more than the county does. The part
// must not name its kind ("St. Louis Co." is the county).
Result<Places> PartRoles::cities_named_like_counties(const Part& part, const Places& areas) {
    constexpr int64_t city = 100000;
    static constexpr std::string_view lands[]{"US", "IT"};
    auto in_lands = [](const GazetteerPlace& place) {
        return std::ranges::find(lands, place.country_code) != std::end(lands);
    };
    Places counties, cities;
    for (const auto& area : of_level(areas, "county"))
        if (in_lands(area) && std::ranges::find(part.places, area.id, &GazetteerPlace::id) != part.places.end())
            counties.push_back(area);
    if (counties.empty() || part.area_by_kind || part.land_by_kind) return cities;
    auto of_their_states = [&](const GazetteerPlace& town) {
        return std::ranges::any_of(counties, [&](const GazetteerPlace& county) {
            return county.country_code == town.country_code && county.admin1_code == town.admin1_code;
        });
    };
    for (const auto& town : own_named(of_level(part.places, "locality"), part))
        if (of_their_states(town) && BV_TRY(whereabouts_.people_of(town)) >= city &&
            BV_TRY(whereabouts_.lies_in(town, counties, Reach::Today)))
            cities.push_back(town);
    return cities;
}

// "Thornton, Nr. Bradford": of the places the part finds, those within about 30 km of one of
// the towns. False when none is, and the part's places stay as they were.
bool keep_near(Part& part, const Places& towns) {
    auto kept = near_any(part.places, towns);
    if (kept.empty()) return false;
    part.places = std::move(kept);
    return true;
}

// "New York, NY" and "New York, New York": a first part that names the region a later part
// names stands for the town of that name within the region, else the county, the largest,
// found through any of its names, those it carries as the region's own name included. So does one
// that names the country a later part names ("Tunis, Tunisie": Tunis, not Tunisia).
Status PartRoles::read_first_as_town_of_region(std::vector<Part>& parts, std::size_t first) {
    auto later = std::span(parts).subspan(first + 1);
    auto areas = of_level(parts[first].places, "region");
    std::ranges::copy(of_level(parts[first].places, "country"), std::back_inserter(areas));
    for (const auto& region : areas) {
        auto names = [&](const Part& part) {
            return std::ranges::find(part.places, region.id, &GazetteerPlace::id) != part.places.end();
        };
        auto again = std::ranges::find_if(later, names);
        if (again == later.end() || BV_TRY(ruled_out(region, std::span(std::next(again), later.end())))) continue;
        Places found;
        for (const auto& place : parts[first].places)
            if (place.level == "locality" || place.level == "county") found.push_back(place);
        for (const auto& text : parts[first].texts)
            for (auto& place : BV_TRY(names_.towns_left_out_by(text))) found.push_back(std::move(place));
        found = BV_TRY(whereabouts_.inside_of(each_once(std::move(found)), {region}));
        auto towns = of_level(found, "locality");
        if (!towns.empty()) found = std::move(towns);
        if (found.empty()) continue;
        const GazetteerPlace* largest = nullptr;
        int64_t most = -1;
        for (const auto& place : found)
            if (auto people = BV_TRY(whereabouts_.people_of(place)); people > most) largest = &place, most = people;
        parts[first].places = {*largest};
        return {};
    }
    return {};
}

// "Norka, Saratov": after a place the gazetteer does not know, a last part that names a region of today
// and the city it is named after stands for the region, not the city, as it does before a later part
// ("Norka, Saratov, Russia"): the governorate held the villages the gazetteer lacks. A land of its time
// that is a place of its own leaves the city beside it ("Nalewki, Warsaw"), as does a region of today
// of no governorate.
Status PartRoles::read_last_as_region_of_its_city(Part& part) {
    auto regions = of_level(part.places, "region");
    std::erase_if(regions, is_historic_place);
    auto cities = of_level(part.places, "locality");
    if (regions.empty() || cities.empty()) return {};
    // only a governorate's: a province or state named after its city holds the city's quarters and
    // cemeteries that the gazetteer lacks ("Engenho Velho, Rio de Janeiro": the city)
    bool governorate = false;
    for (const auto& text : part.texts)
        for (const auto& place : BV_TRY(counted_places_named(gazetteer_, text + " governorate")))
            governorate = governorate || std::ranges::find(regions, place.id, &GazetteerPlace::id) != regions.end();
    if (!governorate) return {};
    // each region named after a city of the name, none of the name elsewhere ("Victoria": the state
    // of Australia beside the town of Gozo)
    for (const auto& region : regions)
        if (BV_TRY(whereabouts_.inside_of(cities, {region})).empty()) return {};
    std::erase_if(part.places, [](const GazetteerPlace& place) { return place.level == "locality"; });
    return {};
}

// "Bristol, Bristol Co., Mass.", "Cavite, Cavite, P.I.": a first part that finds a county the next
// part names again, and towns of its name but none in the county's state or province, names a town
// in the county that the gazetteer does not know (Cavite City, known to it by another name), not the
// county: the county is then the area of a place unknown. A seat the gazetteer knows by a longer name
// is the town ("Tarlac, Tarlac": Tarlac City), and so is a town of its name in the state
// ("Lancaster, Lancaster, Pennsylvania").
Status PartRoles::read_first_as_town_of_county(std::vector<Part>& parts) {
    auto first = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
    if (first == parts.end() || std::next(first) == parts.end()) return {};
    auto& part = *first;
    const auto& next = *std::next(first);
    auto towns = of_level(part.places, "locality");
    // a part that names no town at all names the county itself ("Anglesey, Anglesey, Wales")
    if (towns.empty()) return {};
    Ids unknown_towns_counties;
    for (const auto& county : of_level(part.places, "county")) {
        if (std::ranges::find(next.places, county.id, &GazetteerPlace::id) == next.places.end()) continue;
        if (std::ranges::any_of(towns, [&](const GazetteerPlace& town) {
                return town.country_code == county.country_code && town.admin1_code == county.admin1_code;
            }))
            continue;
        if (BV_TRY(whereabouts_.seat_named_after(county, std::span(&part, 1))).empty())
            unknown_towns_counties.insert(county.id);
    }
    std::erase_if(part.places, [&](const GazetteerPlace& place) { return unknown_towns_counties.contains(place.id); });
    return {};
}

// Whether a part names areas none of which holds the region ("Washington, Washington,
// Pennsylvania": the state of Washington lies in no Pennsylvania).
Result<bool> PartRoles::ruled_out(const GazetteerPlace& region, std::span<const Part> parts) {
    for (const auto& part : parts) {
        auto areas = areas_of(part.places);
        if (!areas.empty() && BV_TRY(whereabouts_.inside_of({region}, areas)).empty()) return true;
    }
    return false;
}

// "Kyiv, Ukraine", "Leningrad, USSR": a first part that finds a region only through a short or
// other name of it, and a town of that name that the region does not hold and that has more
// people than it, stands for the town. Regions named in full ("Kyiv Oblast") stay, and so do those
// named by two letters: a state's code, never a city's initials ("LA, USA" is Louisiana).
Status PartRoles::read_first_as_city_of_region(Part& part) {
    auto regions = of_level(part.places, "region");
    if (regions.empty()) return {};  // most texts: no look-up of left-out names
    if (const auto& text = part.texts.front(); text.size() == 2 && is_code(text)) return {};
    Places towns = of_level(part.places, "locality");
    for (const auto& text : part.texts)
        for (auto& place : BV_TRY(names_.towns_left_out_by(text)))
            if (place.level == "locality") towns.push_back(std::move(place));
    towns = each_once(std::move(towns));
    if (towns.empty()) return {};
    auto most = BV_TRY(whereabouts_.most_people(towns));
    Places larger;
    for (const auto& town : towns)
        if (BV_TRY(whereabouts_.people_of(town)) == most) larger.push_back(town);
    bool replaced = false;
    for (const auto& region : regions) {
        if (named_in_full(region, part)) continue;
        // A land of its time named after its capital, which stands at its point, is the capital
        // ("Lwow, Poland": Lviv, not the Lwów voivodeship that held Polish ground too).
        bool capital = is_historic_place(region) && std::ranges::any_of(larger, [&](const GazetteerPlace& town) {
                           return km_between(town, region) <= seat_km;
                       });
        if (!capital && most <= BV_TRY(whereabouts_.people_of(region))) continue;
        // A region the town lies in stays ("Kyiv City"); one that only held it as a land of
        // its time did (the Kiev governorate widens Kyiv Oblast) goes.
        bool holds_town = false;
        for (const auto& town : larger) {
            auto enclosing = BV_TRY(gazetteer_place_ancestors(gazetteer_, town));
            holds_town = holds_town || std::ranges::find(enclosing, region.id) != enclosing.end();
        }
        if (holds_town && !capital) continue;
        std::erase(part.places, region);
        replaced = true;
    }
    if (!replaced) return {};
    for (auto& town : larger)
        if (std::ranges::find(part.places, town.id, &GazetteerPlace::id) == part.places.end())
            part.places.push_back(std::move(town));
    return {};
}

// Whether the parts after a part that names places of these countries name other countries only.
Result<bool> PartRoles::placed_elsewhere(const CountryCodes& named, std::span<const Part> rest) {
    auto later = BV_TRY(names_.context_of(rest));
    return !later.empty() && std::ranges::none_of(named, [&](const auto& code) { return later.contains(code); });
}

// A part that names a country stands for the country: the towns and counties of that name,
// and its regions inside that country, are no candidates ("Denmark" is not the town or the
// shire in Western Australia, "Mexico" not the state of México), unless the parts after it
// place the text in other countries only ("Lebanon, PA, USA" is the town). A region of that
// name in another country stays, for the parts before it to lie in ("Atlanta, Georgia"). A code of
// our table that stands for a country and for a county elsewhere leaves the town to tell which
// ("Wrexham, DEN": Denbighshire, not Denmark).
Status PartRoles::read_country_parts_as_countries(std::vector<Part>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto named = countries_of_level(parts[i].places, "country");
        if (named.empty() || BV_TRY(placed_elsewhere(named, std::span<const Part>(parts).subspan(i + 1)))) continue;
        if (std::ranges::all_of(parts[i].places,
                                [&](const GazetteerPlace& place) { return parts[i].abbreviated.contains(place.id); }))
            continue;
        if (BV_TRY(outgrown_by_other_places(parts[i]))) continue;
        std::erase_if(parts[i].places, [&](const GazetteerPlace& place) {
            return level_rank(place.level) > level_rank("region") ||
                   (place.level == "region" && named.contains(place.country_code));
        });
    }
    return {};
}

// Whether a part names its countries only by other names and a place of another kind larger than
// they are ("Granada": Grenada's name in Spanish, beside the Spanish province and city).
Result<bool> PartRoles::outgrown_by_other_places(const Part& part) {
    auto countries = of_level(part.places, "country");
    if (std::ranges::any_of(countries, [&](const GazetteerPlace& country) { return own_name_of(country, part); }))
        return false;
    auto largest = BV_TRY(whereabouts_.most_people(countries));
    for (const auto& place : part.places)
        if (place.level != "country" && BV_TRY(whereabouts_.people_of(place)) > largest) return true;
    return false;
}

// A part that names a region stands for the region, as one that names a country stands for the
// country: the towns and counties of that name are no candidates ("Wales" is not the village in
// Yorkshire, "Ohio" not an Ohio County), unless they lie in the region of that name ("Madrid,
// Spain" is the city), a region or county of a later part holds them or the later parts place
// the text in other countries only. A qualifier whose regions hold none of the places of the
// parts before it keeps them: "Salford, Manchester" is no parish of Jamaica.
Status PartRoles::read_region_parts_as_regions(std::vector<Part>& parts, std::size_t first) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto rest = std::span<const Part>(parts).subspan(i + 1);
        auto named = countries_of_level(parts[i].places, "region");
        if (named.empty() || BV_TRY(placed_elsewhere(named, rest))) continue;
        auto regions = of_level(parts[i].places, "region");
        if (i > first && BV_TRY(others_hold_instead(parts, first, i, regions))) continue;
        auto holders = regions;
        for (const auto& part : rest)
            std::ranges::copy_if(part.places, std::back_inserter(holders), [](const GazetteerPlace& place) {
                return place.level == "region" || place.level == "county";
            });
        Places kept;
        Places towns;
        for (auto& place : parts[i].places)
            (level_rank(place.level) <= level_rank("region") ? kept : towns).push_back(std::move(place));
        for (auto& town : BV_TRY(whereabouts_.inside_of(towns, holders))) kept.push_back(std::move(town));
        parts[i].places = std::move(kept);
    }
    return {};
}

// Whether the regions of a qualifier hold none of the places of the parts before it while its
// counties or towns do, a town holding those within about 30 km of it.
Result<bool> PartRoles::others_hold_instead(const std::vector<Part>& parts, std::size_t first, std::size_t qualifier,
                                            const Places& regions) {
    Places before;
    for (auto j = first; j < qualifier; ++j)
        before.insert(before.end(), parts[j].places.begin(), parts[j].places.end());
    for (auto reach : {Reach::Today, Reach::Then})
        for (const auto& place : before)
            if (BV_TRY(whereabouts_.lies_in(place, regions, reach))) return false;
    auto counties = of_level(parts[qualifier].places, "county");
    if (!counties.empty() && !BV_TRY(whereabouts_.inside_of(before, counties)).empty()) return true;
    return !near_any(before, of_level(parts[qualifier].places, "locality")).empty();
}

// "Kreis X", "Amt X", "OA X" name a district of the country where the first part's town lies: a
// province or district of that name in another country is no reading of them ("Kevelaer, Kreis
// Geldern" is no Gelderland).
void PartRoles::read_districts_in_towns_countries(std::vector<Part>& parts, std::size_t first) {
    CountryCodes towns_countries;
    for (const auto& town : of_level(parts[first].places, "locality")) towns_countries.insert(town.country_code);
    for (auto& part : std::span(parts).subspan(first + 1)) {
        if (!part.district) continue;
        auto kept = in_countries(part.places, towns_countries);
        if (!kept.empty()) part.places = std::move(kept);
    }
}

}  // namespace brevanty::place_match
