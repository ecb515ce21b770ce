// Where places lie.
// Takes: places and the areas or towns asked about.
// Gives: whether a place lies in an area (as places of today lie, or also as a country of its time
// held it), which places lie inside areas, near towns or within a county's towns, and how many people
// places have.
// Keeps: one object serves one text, and the places around a place are read once for it. Which states
// keep to today (`keep_states_to_today`) and the then-too mode of `inside_of` hold until set again. A
// count of 0 people is unknown, never the smaller.
#include "places/place_match_whereabouts.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_words.h"

namespace brevanty::place_match {

namespace {

// "About 30 km": how far a place a record names as near a town may lie from it.
constexpr double near_town_km = 30;

}  // namespace

// "About ten times the people": a count of 0 is unknown and never the smaller.
bool far_larger(int64_t people, int64_t than) {
    return than > 0 && people >= 10 * than;
}

Result<int64_t> Whereabouts::people_of(const GazetteerPlace& place) {
    return query_place_population(gazetteer_, place.id);
}

Result<int64_t> Whereabouts::most_people(const Places& places) {
    int64_t most = 0;
    for (const auto& place : places) most = std::max(most, BV_TRY(people_of(place)));
    return most;
}

// Of the towns, the one with about ten times the people of every other, else all of them;
// places of other kinds stay.
Result<Places> Whereabouts::far_the_largest(Places places) {
    auto towns = of_level(places, "locality");
    if (towns.size() < 2) return places;
    std::vector<int64_t> people;
    for (const auto& town : towns) people.push_back(BV_TRY(people_of(town)));
    auto most = std::ranges::max_element(people) - people.begin();
    for (std::size_t i = 0; i < towns.size(); ++i)
        if (towns[i].id != towns[most].id && !far_larger(people[most], people[i])) return places;
    std::erase_if(places,
                  [&](const GazetteerPlace& place) { return place.level == "locality" && place.id != towns[most].id; });
    return places;
}

// The place and the places that enclose it; for a historic county or land, also the places of
// today it held and theirs, so that it lies where they lie ("Westphalia" lies in Prussia). Read
// once a place: every narrowing step asks again.
Result<const std::vector<std::string>*> Whereabouts::around(const GazetteerPlace& place) {
    if (auto known = around_.find(place.id); known != around_.end()) return &known->second;
    auto ids = BV_TRY(gazetteer_place_ancestors(gazetteer_, place));
    ids.push_back(place.id);
    for (const auto& member : BV_TRY(query_area_members(gazetteer_, place.id))->ids) {
        ids.push_back(member);
        auto enclosing = BV_TRY(gazetteer_place_ancestors(gazetteer_, GazetteerPlace{.id = member}));
        ids.insert(ids.end(), enclosing.begin(), enclosing.end());
    }
    return &around_.emplace(place.id, std::move(ids)).first->second;
}

// Whether the place is one of the areas, lies inside one of them, lies in a country among them,
// or lies in a place of today that one of them held.
Result<bool> Whereabouts::lies_in(const GazetteerPlace& place, const Places& areas, Reach reach) {
    for (const auto& area : areas) {
        if (area.id == place.id) return true;
        if (area.level == "country" && area.country_code == place.country_code) return true;
    }
    const auto& enclosing = *BV_TRY(around(place));
    auto among = [&](const std::vector<std::string>& ids) {
        return std::ranges::any_of(
            ids, [&](const std::string& id) { return std::ranges::find(enclosing, id) != enclosing.end(); });
    };
    for (const auto& area : areas) {
        if (std::ranges::find(enclosing, area.id) != enclosing.end()) return true;
        const auto* members = BV_TRY(query_area_members(gazetteer_, area.id));
        if (among(members->ids)) return true;
        if (reach == Reach::Then && among(members->fallback_ids) && !kept_to_today_.contains(area.id)) return true;
    }
    return false;
}

// The states of today that a text reads only as they are today: a state of its time lost lands
// ("Bradford, MA" is no Bradford of Maine, which Massachusetts held until 1820, where Bradfords
// lie in many states), unless a county a later part names lies in those lands ("Falmouth,
// Cumberland Co., Mass."), the first part names a county only those lands hold ("Ohio Co., Va.":
// Virginia has no Ohio County today), or the first part's places of the countries of the state and
// its lands all lie in them ("Thames, Auckland, New Zealand").
Status Whereabouts::keep_states_to_today(const std::vector<Part>& parts, std::size_t first) {
    kept_to_today_.clear();
    auto qualifiers = std::span(parts).subspan(first + 1);
    auto in_lands = [&](const GazetteerPlace& place, const std::vector<std::string>& lands) -> Result<bool> {
        const auto& enclosing = *BV_TRY(around(place));
        return std::ranges::any_of(
            lands, [&](const std::string& id) { return std::ranges::find(enclosing, id) != enclosing.end(); });
    };
    for (const auto& part : qualifiers)
        for (const auto& state : part.places) {
            if (!state.id.starts_with("admin1:")) continue;
            const auto& lands = BV_TRY(query_area_members(gazetteer_, state.id))->fallback_ids;
            if (lands.empty()) continue;
            bool county_there = false;
            for (const auto& other : qualifiers) {
                // a part that names a town the state holds today names that town ("Mudgee, Wellington,
                // N.S.W." is no shire of Victoria, which New South Wales held)
                bool town_today = false;
                for (const auto& town : of_level(other.places, "locality"))
                    town_today = town_today || BV_TRY(lies_in(town, {state}, Reach::Today));
                if (town_today) continue;
                for (const auto& county : of_level(other.places, "county"))
                    county_there = county_there || BV_TRY(in_lands(county, lands));
            }
            bool first_county_there = false;
            for (const auto& county : of_level(parts[first].places, "county")) {
                if (BV_TRY(lies_in(county, {state}, Reach::Today))) {
                    first_county_there = false;
                    break;
                }
                first_county_there = first_county_there || BV_TRY(in_lands(county, lands));
            }
            county_there = county_there || first_county_there;
            // The lands may lie in another country today ("Simla, Punjab": the Punjab of British
            // India held Simla, which lies in India, while the Punjab of today is Pakistan's).
            CountryCodes countries{state.country_code};
            for (const auto& id : lands)
                if (auto land = BV_TRY(query_place_by_id(gazetteer_, id))) countries.insert(land->country_code);
            bool all_there = false;
            for (const auto& place : parts[first].places) {
                if (!countries.contains(place.country_code)) continue;
                if (!BV_TRY(in_lands(place, lands))) {
                    all_there = false;
                    break;
                }
                all_there = true;
            }
            if (!county_there && (!all_there || BV_TRY(holds_town_today(state, parts[first]))))
                kept_to_today_.insert(state.id);
        }
    return {};
}

// Whether the state holds a town of the part's name today only among the added towns, which the look-ups
// may leave out: "Elk Creek, VA" is the village of Virginia, not Elk Creek of Kentucky, which Virginia
// held.
Result<bool> Whereabouts::holds_town_today(const GazetteerPlace& state, const Part& part) {
    for (const auto& town : part.places)
        if (BV_TRY(lies_in(town, {state}, Reach::Today))) return false;  // a counted one: nothing to keep
    for (const auto& town : BV_TRY(added_towns_named(gazetteer_, part)))
        if (BV_TRY(lies_in(town, {state}, Reach::Today))) return true;
    return false;
}

// The places that lie in one of the areas; where none does today, those that lay in one of
// them as a country of its time held its lands ("Pilsen, Austria").
Result<Places> Whereabouts::inside_of(const Places& places, const Places& areas) {
    if (then_too_) {
        Places inside;
        for (const auto& place : places)
            if (BV_TRY(lies_in(place, areas, Reach::Then))) inside.push_back(place);
        return inside;
    }
    for (auto reach : {Reach::Today, Reach::Then}) {
        Places inside;
        for (const auto& place : places)
            if (BV_TRY(lies_in(place, areas, reach))) inside.push_back(place);
        if (!inside.empty()) return inside;
    }
    return Places();
}

// The points of the towns of a county, those of the counties of today it held included.
Result<std::vector<PlacePoint>> Whereabouts::towns_of_county(const GazetteerPlace& county) {
    auto points = BV_TRY(query_town_points(gazetteer_, county.id));
    for (const auto& member : BV_TRY(query_area_members(gazetteer_, county.id))->ids)
        for (const auto& point : BV_TRY(query_town_points(gazetteer_, member))) points.push_back(point);
    return points;
}

// Whether the county is the town's own: the town holds most of its people and its towns all lie in
// the town's own streets ("Tarnów", a city that is its own county, unlike the county of Kilkenny
// around the town of Kilkenny).
Result<bool> Whereabouts::is_city_of(const GazetteerPlace& county, const GazetteerPlace& town) {
    // A county whose people the data does not count leaves it to where its towns lie.
    auto county_people = BV_TRY(people_of(county));
    if (county_people > 0 && 2 * BV_TRY(people_of(town)) <= county_people) return false;
    auto county_towns = BV_TRY(towns_of_county(county));
    return std::ranges::all_of(county_towns, [&](const PlacePoint& point) {
        return km_between(point, PlacePoint{town.latitude, town.longitude}) <= city_km;
    });
}

// The places within about 30 km of one of the towns.
Places near_any(const Places& places, const Places& towns) {
    return near_any(places, towns, near_town_km);
}

Places near_any(const Places& places, const Places& towns, double km) {
    Places kept;
    std::ranges::copy_if(places, std::back_inserter(kept), [&](const GazetteerPlace& place) {
        return std::ranges::any_of(towns, [&](const GazetteerPlace& town) { return km_between(place, town) <= km; });
    });
    return kept;
}

// Whether the town lies within the area of one of the counties, though the data does not put it
// there ("Toronto" in Toronto county).
Result<bool> Whereabouts::within_county(const GazetteerPlace& town, const Places& counties) {
    for (const auto& county : counties)
        if (beside({town.latitude, town.longitude}, BV_TRY(towns_of_county(county))) == Beside::Inside) return true;
    return false;
}

// Whether the town lies within the area of one of the counties or at its edge ("Windsor, Essex County,
// Ontario"; an independent city beside the county around it).
Result<bool> Whereabouts::by_county(const GazetteerPlace& town, const Places& counties) {
    for (const auto& county : counties)
        if (beside({town.latitude, town.longitude}, BV_TRY(towns_of_county(county))) != Beside::Far) return true;
    return false;
}

// Whether the town is the area's seat: it lies in the area, or within a county's towns as a city
// apart from the county around it does ("Krems an der Donau" in the Bezirk Krems), and stands at the
// point of a land of its time, which is its seat's, or holds a fifth of the area's people or more
// ("Stockholm" in Stockholms län; no village that only shares a county's name). A town across a border
// is no county's seat ("Madawaska, N.B.": the county of New Brunswick, not the town of Maine beside it).
Result<bool> Whereabouts::is_seat_of(const GazetteerPlace& area, const GazetteerPlace& town) {
    if (!BV_TRY(lies_in(town, {area}, Reach::Today)) &&
        (area.level != "county" || (town.country_code != area.country_code && !is_historic_place(area)) ||
         !BV_TRY(within_county(town, {area}))))
        return false;
    if (is_historic_place(area) && km_between(town, area) <= seat_km) return true;
    auto area_people = BV_TRY(people_of(area));
    return area_people > 0 && 5 * BV_TRY(people_of(town)) >= area_people;
}

// Whether the town lies in the area and the data marks it as the seat of a region, or for a county
// of a county ("Leiria" in Leiria District).
Result<bool> Whereabouts::marked_seat_of(const GazetteerPlace& area, const GazetteerPlace& town) {
    auto code = BV_TRY(query_feature_code(gazetteer_, town.id));
    if (code != "PPLA" && (area.level != "county" || code != "PPLA2")) return false;
    return lies_in(town, {area}, Reach::Today);
}

namespace {

// Whether the parts name the area in full by its kind ("County Galway", "Bezirk Zwettl").
bool named_by_kind(const GazetteerPlace& area, std::span<const Part> parts) {
    return std::ranges::any_of(parts, [&](const Part& part) {
        return ((part.area_by_kind || part.land_by_kind) &&
                std::ranges::find(part.places, area.id, &GazetteerPlace::id) != part.places.end()) ||
               named_in_full_by_kind(area, part);
    });
}

}  // namespace

// The towns among these that are the area's seat, where the area is one a city's name may stand for:
// a county or region, or a land of its time, that the parts do not name in full by its kind
// ("County Galway").
Result<Places> Whereabouts::seats_of(const GazetteerPlace& area, const Places& towns, std::span<const Part> parts) {
    Places seats;
    if (area.level == "country" ? !is_historic_place(area) : !is_area(area)) return seats;
    if (named_by_kind(area, parts)) return seats;
    for (const auto& town : of_level(towns, "locality"))
        if (BV_TRY(is_seat_of(area, town))) seats.push_back(town);
    return seats;
}

// The seat of a county or region the parts name by its name alone, where the gazetteer knows the
// seat by a longer name or another spelling than the part's ("Tarlac": Tarlac City; "Zwettl":
// Zwettl Stadt): the area's largest town the data marks as a seat, where it bears the area's name,
// alone or with words after it, and is its seat by the rule above ("Gloucester, Virginia" stays the
// county: Gloucester Courthouse holds few of its people), or for a region the seat the data marks
// ("Villa Real, Traz-os-Montes": Vila Real). An area named by the town's name alone is named after it
// too ("Braganza": the region of Bragança).
Result<Places> Whereabouts::seat_named_after(const GazetteerPlace& area, std::span<const Part> parts) {
    if ((area.level != "county" && area.level != "region") || named_by_kind(area, parts)) return Places();
    auto name = without_generic_words(normalize_place_text(area.name));
    // an area the data names without its kind is named after its town only where the part names it
    // without its kind too ("Braganza", not "Co. Sligo")
    auto with_kind = [](const Part& part) {
        return std::ranges::any_of(part.texts, [](const std::string& text) {
            return !without_generic_words(text).empty() || text.starts_with("co ");
        });
    };
    if (name.empty() && std::ranges::any_of(parts, with_kind)) return Places();
    if (name.empty()) name = normalize_place_text(area.name);
    auto town = BV_TRY(query_largest_town_in(gazetteer_, area.id));
    if (!town) return Places();
    auto town_name = normalize_place_text(town->name);
    auto named = [&] { return town_name == name || town_name.starts_with(name + " "); };
    // the town bears the area's name with where it lies after it ("Rohrbach in Oberösterreich")
    auto where_word = [&](std::string_view word) {
        const auto* row = place_words::row_of(place_words::where_words_after_name, word);
        return row != nullptr && row->written_by.find(area.country_code) != std::string_view::npos;
    };
    auto named_with_where = [&](const std::string& town_name) {
        if (area.level != "county" || !town_name.starts_with(name + " ")) return false;
        auto where = std::string_view(town_name).substr(name.size() + 1);
        return where_word(where.substr(0, where.find(' ')));
    };
    // a county's largest town the data marks as no seat, bearing its name so, in the lands whose towns
    // are named so (asked only there: a county's towns are many)
    if (!named() && area.level == "county" && where_word("in"))
        if (auto largest = BV_TRY(query_largest_town_in(gazetteer_, area.id, "PPL%"));
            largest && named_with_where(normalize_place_text(largest->name))) {
            town = std::move(largest);
            town_name = normalize_place_text(town->name);
        }
    // a region's own seat, where a larger seat of a county of it bears another name ("Vila Real", not
    // Chaves)
    if (!named() && area.level == "region")
        if (auto seat = BV_TRY(query_largest_town_in(gazetteer_, area.id, "PPLA"))) {
            town = std::move(seat);
            town_name = normalize_place_text(town->name);
        }
    if (!named()) return Places();
    // the part names the area by its own name or a spelling of its seat's ("Braganza"), not by a
    // name of its own alone ("O'ahu": Honolulu County, not Honolulu)
    auto spelt_like = [&](const std::string& text) {
        constexpr std::size_t letters = 3;
        return fold_place_text(text).substr(0, letters) == fold_place_text(town_name).substr(0, letters);
    };
    if (std::ranges::none_of(parts, [&](const Part& part) {
            return own_name_of(area, part) || std::ranges::any_of(part.texts, spelt_like);
        }))
        return Places();
    // a state is not named after a city that bears its name with more words: "Oklahoma" alone is the
    // state, not Oklahoma City
    if (area.level == "region" && town_name != name) return Places();
    // the largest town, bearing the area's name with where it lies, is the town the name is, however few
    // of the area's people it holds ("Rohrbach, Oberösterreich": Rohrbach in Oberösterreich, not its Bezirk)
    if (!named_with_where(town_name) && !BV_TRY(is_seat_of(area, *town)) &&
        (area.level != "region" || !BV_TRY(marked_seat_of(area, *town))))
        return Places();
    return Places{std::move(*town)};
}

// The city before the area named after it: of the places, an area whose seat is among them gives
// way to it ("Stockholm" is the city, not Stockholms län; "Galway" the city, not County Galway). A
// town that only shares a county's name is no seat of it ("Wayne, Ohio" keeps to the rule of size).
Result<Places> Whereabouts::seats_before_their_areas(Places places, std::span<const Part> parts) {
    Places kept;
    for (const auto& place : places)
        if (BV_TRY(seats_of(place, places, parts)).empty()) kept.push_back(place);
    return kept;
}

}  // namespace brevanty::place_match
