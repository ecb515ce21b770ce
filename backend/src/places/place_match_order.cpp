// The ordering of the places a text names: by likelihood, and by their own names before other names.
// Takes: the places the choosing kept and the parts of the text.
// Gives: the answer ordered by likelihood; the places found only by another name, which go after those
// that bear the name as their own; the towns and counties and seats a name settles on; the places a
// name alone stands for; a land of its time a qualifier keeps, without the villages of its name; the city
// named like its county (of the United States, or Italy's province) that a place the gazetteer lacks lies in.
// Keeps: ordering leaves out no place; the places that bear the part's name as their own come first
// unless one found by another name is far the larger.
#include "places/place_match_choice.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "places/place_geometry.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

namespace {

// Whether the part names the place as its own, or as the records of the British Isles, of Mexico or of
// Iberia name it: a town of Britain, Ireland, Mexico, Spain or Portugal by its name of their time, which
// the namesakes abroad took after it or bear beside it ("Kingstown": Dún Laoghaire, as well as the
// Kingstowns abroad; "Antequera": Oaxaca, as well as Antequera of Andalusia; "Lérida": Lleida, as well
// as Lérida of Colombia), a county by a name its records gave it ("Zetland"), an island by a name the
// records of another tongue give it ("St. George": São Jorge of the Azores, beside the towns).
bool named_as_its_own(const GazetteerPlace& place, const Part& part) {
    bool named_then = in_british_isles(place) || place.country_code == "MX" || place.country_code == "ES" ||
                      place.country_code == "PT";
    return own_name_of(place, part) || (named_then && part.period.contains(place.id)) ||
           named_as_british_county(place, part) || (is_area(place) && is_island(place));
}

// Whether the part names a comune of Italy by its name before a renaming, as its records wrote it: it stands
// beside the places of today that bear the name, by its people ("Noja": Noicattaro beside Noja of Cantabria;
// "Piazza": Piazza Armerina before the hamlets named Piazza), yet does not put aside those found by another name.
bool comune_by_name_then(const GazetteerPlace& place, const Part& part) {
    return place.country_code == "IT" && part.period.contains(place.id);
}

// The people of a city that another language's spelling a letter apart names as well as its own.
constexpr int64_t city_spelled_alike = 100000;

// Whether the part names the town by a spelling of its own name a letter apart, as another language
// writes it ("Odessa": Odesa, beside the Odessas of Texas and Missouri): the same name, so a city so
// spelled that is larger than each town that bears the name as its own goes first, as among towns of one
// spelling; a smaller town a letter apart is another name ("Avallon" is no "Avalon"): see
// `city_spelled_alike`.
bool spelled_as_its_own(const GazetteerPlace& place, const Part& part) {
    constexpr std::size_t fewest_letters = 5;
    if (place.level != "locality") return false;
    auto own = spelling_letters(normalize_place_text(place.name));
    return own.size() >= fewest_letters && std::ranges::any_of(part.texts, [&](const std::string& text) {
               return spelling_distance(own, spelling_letters(text), 1) <= 1;
           });
}

}  // namespace

// The most likely first: the answer before what is offered beside it; a place in a land or
// country of its time the text names ("Milan, Lombardy-Venetia", "York, Upper Canada"); after a
// site named after them, the towns before the areas of their name ("York Minster, York"); the
// places found only by turning a compass point written short after the name before it ("Brunswick E":
// Brunswick East before East Brunswick) after the others; the places that bear the first part's name as their
// own before those found only by a name of their time or another name (see `renamed`); then by people, the
// most first.
Status TextMatch::order_by_likelihood(MatchSet& set, const std::vector<Part>& parts, std::size_t first,
                                      bool unknown_first, bool after_site) {
    Places lands;
    for (const auto& part : std::span(parts).subspan(first + 1))
        for (const auto& place : part.places)
            if (is_area(place) && !BV_TRY(query_area_members(gazetteer_, place.id))->ids.empty())
                lands.push_back(place);
    auto after_own = unknown_first ? Ids() : BV_TRY(renamed(set.places, parts, first));
    // ("Keldby Sogn, Møn": Møn of Denmark, not the Isle of Man, after a parish the gazetteer does not know)
    if (unknown_first) set.places = written_first(std::move(set.places), parts[first]);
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
    // A country a qualifier's short form stands for goes after a state it stands for too, whose records
    // write the form after their towns ("Hergott Springs, S.A.": South Australia before South Africa).
    std::set<std::string, std::less<>> countries_after_states;
    for (const auto& part : parts)
        if (std::ranges::any_of(set.places, [&](const GazetteerPlace& place) {
                return place.level == "region" && part.abbreviated.contains(place.id);
            }))
            for (const auto& place : set.places)
                if (place.level == "country" && part.abbreviated.contains(place.id))
                    countries_after_states.insert(place.id);
    struct Key {
        bool beside;
        bool of_its_time;
        bool country_after_state;
        bool outside_lands;
        bool area_after_site;
        bool abroad_beside_british_county;
        bool compass_turned;
        bool other_name;
        int64_t fewer;
        bool no_seat_of_a_tie;
    };
    auto seats_of_ties = BV_TRY(seats_among_equal_towns(set.places));
    std::vector<std::pair<Key, GazetteerPlace>> keyed;
    for (auto& place : set.places) {
        Key key{set.beside.contains(place.id),
                abbreviated_then(place),
                countries_after_states.contains(place.id),
                !lands.empty() && !BV_TRY(whereabouts_.lies_in(place, lands, Reach::Then)),
                after_site && place.level != "locality",
                british_county && place.country_code != "GB" && place.country_code != "IE",
                parts[first].turned.contains(place.id),
                after_own.contains(place.id),
                -BV_TRY(whereabouts_.people_of(place)),
                !seats_of_ties.contains(place.id)};
        keyed.emplace_back(key, std::move(place));
    }
    std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
        const auto& [x, y] = std::pair{a.first, b.first};
        return std::tie(x.beside, x.of_its_time, x.country_after_state, x.outside_lands, x.area_after_site,
                        x.abroad_beside_british_county, x.compass_turned, x.other_name, x.fewer, x.no_seat_of_a_tie) <
               std::tie(y.beside, y.of_its_time, y.country_after_state, y.outside_lands, y.area_after_site,
                        y.abroad_beside_british_county, y.compass_turned, y.other_name, y.fewer, y.no_seat_of_a_tie);
    });
    set.places.clear();
    for (auto& [key, place] : keyed) set.places.push_back(std::move(place));
    return {};
}

// Of towns of one name counted with the same people, those the data marks as the seat of their
// municipality or an area above it: the count is the municipality's, which the data gives a hamlet
// of the name too ("Garachico, Tenerife": the town of Tenerife, not the hamlet of La Palma). Asked
// only where two such towns tie.
Result<Ids> TextMatch::seats_among_equal_towns(const Places& places) {
    Ids seats;
    auto towns = of_level(places, "locality");
    for (std::size_t i = 0; i < towns.size(); ++i) {
        auto people = BV_TRY(whereabouts_.people_of(towns[i]));
        if (people == 0) continue;
        for (std::size_t j = 0; j < towns.size(); ++j) {
            if (j == i || normalize_place_text(towns[j].name) != normalize_place_text(towns[i].name) ||
                BV_TRY(whereabouts_.people_of(towns[j])) != people)
                continue;
            if (BV_TRY(query_feature_code(gazetteer_, towns[i].id)).starts_with("PPLA")) seats.insert(towns[i].id);
            break;
        }
    }
    return seats;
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
    for (const auto& place : places) {
        if (named_as_its_own(place, parts[first]) || comune_by_name_then(place, parts[first])) continue;
        auto people = BV_TRY(whereabouts_.people_of(place));
        // ("Odessa": Odesa, larger than each Odessa, goes by its people)
        if (most_own > 0 && people > most_own && people >= city_spelled_alike &&
            spelled_as_its_own(place, parts[first]))
            continue;
        if (most_own == 0 || people < outgrown * most_own) after_own.insert(place.id);
    }
    return after_own;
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

// Whether the answer is one small town the part finds only by another of its names, one that begins
// otherwise than its own: a word the data gives a village among its names is seldom what a record means
// by it ("Lowlands": Baxter, Tennessee; "sea": Cea), where a spelling of the town's own name
// ("Ennistymon") or the name of the area it is the heart of ("Lom": Fossbergom) is. The names of their
// time a record would know a town by are our tables' own, and their towns count no people.
Result<bool> TextMatch::small_town_by_another_name(const Places& answer, const Part& part) {
    constexpr int64_t known_abroad = 10000;
    constexpr std::size_t letters = 3;
    if (answer.size() != 1 || answer.front().level != "locality" || part.texts.empty()) return false;
    const auto& town = answer.front();
    if (named_as_its_own(town, part) || part.period.contains(town.id) || part.plain.contains(town.id)) return false;
    if (fold_place_text(normalize_place_text(town.name)).substr(0, letters) ==
        fold_place_text(part.texts.front()).substr(0, letters))
        return false;
    auto people = BV_TRY(whereabouts_.people_of(town));
    if (people == 0 || people >= known_abroad) return false;
    auto ancestors = BV_TRY(gazetteer_place_ancestors(gazetteer_, town));
    if (ancestors.empty()) return true;
    auto area = BV_TRY(query_place_by_id(gazetteer_, ancestors.front()));
    return !area || !own_name_of(*area, part);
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
    // An island counts by any of its names, but not beside an area of its country that bears the name as
    // its own ("Cape Breton": the county; its records name the island with its word).
    auto island_by_another_name = [&](const GazetteerPlace& island) {
        return is_area(island) && is_island(island) && !own_name_of(island, part) &&
               std::ranges::any_of(own, [&](const GazetteerPlace& place) {
                   return place.level != "locality" && place.country_code == island.country_code &&
                          own_name_of(place, part);
               });
    };
    for (auto it = own.begin(); it != own.end();) {
        if (!island_by_another_name(*it)) {
            ++it;
            continue;
        }
        other.push_back(std::move(*it));
        it = own.erase(it);
    }
    // Where the later parts hold several, a town far the largest of them stands alone only as a city
    // the name is known for ("Königsberg, Germany": Kaliningrad); else they are all asked ("Villanueva,
    // España", "Marienfeld, Banat").
    if (own.empty() && larger_too) {
        constexpr int64_t city = 100000;
        auto largest = BV_TRY(whereabouts_.far_the_largest(other));
        return largest.size() == 1 && BV_TRY(whereabouts_.people_of(largest.front())) >= city ? largest : other;
    }
    // A name of its time our table gives a town is no name the data knows it by: a smaller town of another
    // country the data names so stays beside it, however far larger it is ("Cholm": Chełm, as Jewish records
    // name it, and Kholm of Novgorod; "San Germano" stays Cassino alone, San Germano Vercellese lying in Italy too).
    auto ours = [&](const GazetteerPlace& place) { return part.period.contains(place.id); };
    auto abroad = [&](const GazetteerPlace& place) {
        return place.level == "locality" && !ours(place) &&
               std::ranges::none_of(other, [&](const GazetteerPlace& town) {
                   return ours(town) && town.country_code == place.country_code;
               });
    };
    if (own.empty() && std::ranges::any_of(other, ours) && std::ranges::any_of(other, abroad)) return other;
    if (own.empty()) return whereabouts_.far_the_largest(std::move(other));
    auto largest_own = BV_TRY(whereabouts_.most_people(own));
    auto own_areas = areas_of(own);
    // a town our table names by the text as a name of its time, far from the places of today of the name
    // and in a land that holds none of them ("Germanton": Holbrook, New South Wales, beside Germanton, North
    // Carolina; "Kostajnica" stays the Bosnian town, across the river from the Croatian one its time named so)
    auto of_its_time_elsewhere = [&](const GazetteerPlace& place) {
        return part.period.contains(place.id) && near_any({place}, own).empty() &&
               std::ranges::none_of(own, [&](const GazetteerPlace& today) {
                   return today.country_code == place.country_code && today.admin1_code == place.admin1_code;
               });
    };
    for (auto& place : other) {
        bool in_own_area = place.level == "locality" && !own_areas.empty() &&
                           BV_TRY(whereabouts_.lies_in(place, own_areas, Reach::Today));
        auto people = BV_TRY(whereabouts_.people_of(place));
        bool larger_apart = larger_too && largest_own > 0 && people > largest_own && near_any({place}, own).empty();
        bool larger_spelled_alike =
            largest_own > 0 && people > largest_own && people >= city_spelled_alike && spelled_as_its_own(place, part);
        if (in_own_area || far_larger(people, largest_own) || larger_apart || larger_spelled_alike ||
            comune_by_name_then(place, part) || of_its_time_elsewhere(place))
            own.push_back(std::move(place));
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

// Of the places a qualifier kept, a land of its time is the text's place before the villages of its name
// ("Pommern, Preussen": Pomerania, not Pommern on the Moselle; "Mecklenburg, Germany": not Dorf
// Mecklenburg of 3,000 people), while a town stays ("Nassau, Germany", a town of 4,600; "Posen, Preussen").
Result<Places> TextMatch::lands_before_villages(Places kept) {
    constexpr int64_t town = 4000;
    // (a county of its time is no land: "Charlotte, VT" stays the town, not the Charlotte County that held it)
    auto land = [](const GazetteerPlace& place) { return is_historic_place(place) && place.level == "region"; };
    if (std::ranges::none_of(kept, land)) return kept;
    Places lands_and_towns;
    for (auto& place : kept)
        if (place.level != "locality" || BV_TRY(whereabouts_.people_of(place)) >= town)
            lands_and_towns.push_back(std::move(place));
    return lands_and_towns;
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

// A region of today named alone by another of its names, in another tongue or of its time, is that region
// where the places that bear the name as their own are only towns, which it outgrew far enough to be kept
// beside them ("Nuevo México": New Mexico, not also the villages of Jalisco and Chiapas of that name). None
// where no land or two are found so; a land of its time stays asked beside the towns ("Nouvelle-France":
// whose lands of today records mean by it is theirs to say), and a country by an old name is offered
// beside them (see below). A text of one word alone is as likely the town's as the land's ("Babylon":
// Babil, or Babylon of Long Island), so it stays asked.
Places TextMatch::land_by_another_name(const Places& found, const std::vector<bool>& own, std::span<const Part> parts) {
    if (parts.size() == 1 &&
        (parts.front().texts.empty() || parts.front().texts.front().find(' ') == std::string::npos))
        return {};
    Places lands;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (own[i] && found[i].level != "locality") return {};
        if (!own[i] && is_region_or_country(found[i])) lands.push_back(found[i]);
    }
    return lands.size() == 1 && lands.front().level == "region" && !is_historic_place(lands.front()) ? lands : Places();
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
    if (named.empty()) named = land_by_another_name(found, own, parts);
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
            // (an island by any of its names: "St. George" is São Jorge in the Azoreans' English records)
            if (level_rank(found[i].level) <= level_rank("region") || own[i] ||
                (is_area(found[i]) && is_island(found[i])))
                kept.push_back(found[i]);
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

// "Little Italy, Baltimore", "Federal Hill, Providence", "The Hill, St. Louis", "Kalsa, Palermo": a place
// the gazetteer does not know, or knows only abroad, before a city named like its county (see
// `cities_named_like_counties`) lies
// in the city, not anywhere in the county: the city, and beside it, a guess, the counties of its name in
// its state that do not hold it (Baltimore County beside the independent city). Where none is left, the
// city is the area the place lies in, as a county is for a place it holds. A town of the name of a part
// `before` it elsewhere in the country may be the one meant, as a farm of the county may be ("White Haven,
// St Louis" is Grant's, in the county): the county stays first.
Result<std::optional<MatchSet>> TextMatch::in_city_named_like_county(const Places& areas, const Part& part,
                                                                     std::span<const Part> before) {
    auto cities = BV_TRY(roles_.cities_named_like_counties(part, areas));
    if (cities.empty()) return std::nullopt;
    for (const auto& earlier : before)
        if (std::ranges::any_of(
                own_named(of_level(earlier.places, "locality"), earlier),
                [&](const GazetteerPlace& town) { return town.country_code == cities.front().country_code; }))
            return std::nullopt;
    MatchSet set{cities, true};
    for (const auto& area : of_level(areas, "county")) {
        bool of_its_state = std::ranges::any_of(cities, [&](const GazetteerPlace& city) {
            return city.country_code == area.country_code && city.admin1_code == area.admin1_code;
        });
        // (Italy's metropolitan city stays beside its city: its comuni are many, the quarter's likely)
        bool beside = cities.front().country_code != "US" || BV_TRY(whereabouts_.inside_of(cities, {area})).empty();
        if (of_its_state && beside) set.places.push_back(area), set.beside.insert(area.id);
    }
    set.certain = set.beside.empty() && cities.size() == 1;
    set.own_place_unknown = set.certain;
    return set;
}

}  // namespace brevanty::place_match
