#include "places/place_candidates.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <ranges>
#include <set>
#include <span>

namespace brevanty {

namespace {

using Places = std::vector<GazetteerPlace>;
using CountryCodes = std::set<std::string, std::less<>>;

bool is_region_or_country(const GazetteerPlace& place) {
    return place.level == "region" || place.level == "country";
}

// Regions, counties and countries: the places that give a text its context.
bool is_area(const GazetteerPlace& place) {
    return is_region_or_country(place) || place.level == "county";
}

Places areas_of(const Places& places) {
    Places areas;
    std::ranges::copy_if(places, std::back_inserter(areas), is_area);
    return areas;
}

Places of_level(const Places& places, std::string_view level) {
    Places kept;
    std::ranges::copy_if(places, std::back_inserter(kept),
                         [&](const GazetteerPlace& place) { return place.level == level; });
    return kept;
}

Places in_countries(const Places& places, const CountryCodes& codes) {
    Places kept;
    std::ranges::copy_if(places, std::back_inserter(kept),
                         [&](const GazetteerPlace& place) { return codes.contains(place.country_code); });
    return kept;
}

// The countries of the places of this level in the part.
CountryCodes countries_of_level(const Places& part, std::string_view level) {
    CountryCodes codes;
    for (const auto& place : part)
        if (place.level == level) codes.insert(place.country_code);
    return codes;
}

// The places sorted by id, each once.
Places each_once(Places places) {
    std::ranges::stable_sort(places, {}, &GazetteerPlace::id);
    auto [first, last] = std::ranges::unique(places, {}, &GazetteerPlace::id);
    places.erase(first, last);
    return places;
}

// The places of the best rank among these, sorted by id, each once.
Places most_specific(Places places) {
    int best = place_level(places);
    std::erase_if(places, [&](const GazetteerPlace& place) { return level_rank(place.level) != best; });
    return each_once(std::move(places));
}

// One comma-separated part of a text: what it says and what the gazetteer finds for it.
struct Part {
    std::vector<std::string> texts;  // as written, then with "Mt.", "Ft." and "St." written out
    Places places;
};

// The readings of a part: as written, and with the abbreviated words of place names written out
// ("mt kisco" is also "mount kisco", "ft wayne" "fort wayne", "st helens" "saint helens").
std::vector<std::string> readings_of(const std::string& text) {
    static constexpr std::pair<std::string_view, std::string_view> abbreviations[]{
        {"mt", "mount"}, {"ft", "fort"}, {"st", "saint"}};
    std::string read;
    bool changed = false;
    for (auto piece : std::views::split(text, ' ')) {
        std::string_view word(piece.begin(), piece.end());
        auto full = std::ranges::find(abbreviations, word, &std::pair<std::string_view, std::string_view>::first);
        if (full != std::end(abbreviations)) word = full->second, changed = true;
        if (!read.empty()) read += ' ';
        read += word;
    }
    if (!changed) return {text};
    return {text, read};
}

// A code or abbreviation: one to three plain letters, spaces aside ("usa", "u s", "nv").
bool is_code(std::string_view text) {
    std::size_t letters = 0;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') ++letters;
        else if (c != ' ') return false;
    }
    return letters >= 1 && letters <= 3;
}

// Whether the part names the place by a name of its own: the name the gazetteer shows it by, with
// or without its accents, a county's or region's name without its generic word, or a region's or
// country's code ("USA", "UK", "NV"). Any other name the place carries is another name of it.
bool own_name_of(const GazetteerPlace& place, const Part& part) {
    auto name = normalize_place_text(place.name);
    std::vector<std::string> own{name, fold_place_text(name)};
    if (is_area(place)) {
        auto short_name = without_generic_words(name);
        if (!short_name.empty()) own.insert(own.end(), {short_name, fold_place_text(short_name)});
    }
    for (const auto& text : part.texts)
        if (std::ranges::find(own, text) != own.end() || std::ranges::find(own, fold_place_text(text)) != own.end())
            return true;
    return is_region_or_country(place) && is_code(part.texts.front());
}

// "About ten times the people": a count of 0 is unknown and never the smaller.
bool far_larger(int64_t people, int64_t than) {
    return than > 0 && people >= 10 * than;
}

// Whether a place lying in a country of its time counts: only where the country of today holds
// nothing of the name.
enum class Reach { Today, Then };

// Where a town lies beside the towns of a county: inside them or at their edge, near, or far.
enum class Beside { Inside, Near, Far };
constexpr double county_edge_km = 2;
constexpr double county_near_km = 30;

struct Point {
    double x = 0;
    double y = 0;
};

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, of the points.
std::vector<Point> hull_of(std::vector<Point> points) {
    std::ranges::sort(points, [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3) return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The distance from the origin to the segment a-b.
double distance_to(Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(-(a.x * dx + a.y * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx, a.y + t * dy);
}

// The county's towns stand for its area: a town inside their hull or within a short way of it lies
// in the county (an independent city it surrounds, a town on its border); one a little farther off
// lies near it.
Beside beside(const PlacePoint& town, const std::vector<PlacePoint>& county_towns) {
    if (county_towns.empty()) return Beside::Far;
    constexpr double radians = std::numbers::pi / 180;
    double kx = 111.32 * std::cos(town.latitude * radians), ky = 110.57;  // km a degree, here
    std::vector<Point> points;
    for (const auto& point : county_towns)
        points.push_back(
            {std::remainder(point.longitude - town.longitude, 360.0) * kx, (point.latitude - town.latitude) * ky});
    auto hull = hull_of(std::move(points));
    bool inside = hull.size() >= 3;
    double distance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        inside = inside && cross(a, b, Point{}) >= 0;
        distance = std::min(distance, distance_to(a, b));
    }
    if (inside || distance <= county_edge_km) return Beside::Inside;
    return distance <= county_near_km ? Beside::Near : Beside::Far;
}

// A first part that names a building or ground within a town ("Community Church, Reno, NV"),
// rather than a village too small for the gazetteer.
bool names_a_site(std::string_view text) {
    static constexpr std::string_view site_words[]{
        "abbey",  "academy",  "asylum",    "castle",     "cathedral",  "cemetary",    "cemetery", "ch",
        "chap",   "chapel",   "church",    "churchyard", "college",    "crematorium", "farm",     "graveyard",
        "hall",   "home",     "hospital",  "hotel",      "house",      "infirmary",   "inn",      "jail",
        "kirk",   "manor",    "meeting",   "minster",    "mosque",     "palace",      "priory",   "prison",
        "school", "seminary", "synagogue", "temple",     "university", "workhouse"};
    for (auto word : std::views::split(text, ' '))
        if (std::ranges::find(site_words, std::string_view(word.begin(), word.end())) != std::end(site_words))
            return true;
    return false;
}

struct MatchSet {
    Places places;
    // False when the answer is a town that only a later part named, after a first part that the
    // gazetteer does not know ("Lathom, Chester"): the text may name a place near that town.
    bool certain = true;
};

// The places a text stands for, read on one gazetteer connection.
class TextMatch {
public:
    explicit TextMatch(GazetteerConnection& gazetteer) : gazetteer_(gazetteer) {}

    // The first part that names anything is the town; the parts after it qualify it. Their
    // regions, counties and countries give the countries it may lie in (the town's own namesakes
    // abroad do not widen them) and must hold it. When no town of that part is left, the answer is
    // the most specific qualifier that holds up. When a first part names nothing the gazetteer
    // knows, the later parts are read as the places it lies in, not as the town.
    Result<MatchSet> run(const std::vector<std::string>& texts) {
        std::vector<Part> parts;
        for (const auto& text : texts) parts.push_back(BV_TRY(part_of(text)));
        auto named = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
        if (named == parts.end()) return MatchSet();
        auto first = static_cast<std::size_t>(named - parts.begin());
        bool unknown_first = first > 0 && !std::ranges::any_of(std::span(texts).first(first), names_a_site);
        BV_TRY_STATUS(read_first_as_town_of_region(parts, first));
        std::span<const Part> all(parts);
        if (BV_TRY(context_of(all.subspan(first + 1))).empty()) {
            MatchSet set{BV_TRY(by_name_alone(all.subspan(first)))};
            set.certain = !(unknown_first && set.places.size() == 1 && set.places.front().level == "locality");
            return set;
        }
        BV_TRY_STATUS(read_country_parts_as_countries(parts));
        BV_TRY_STATUS(read_region_parts_as_regions(parts));
        // The town, then each qualifier in turn as the answer, read as a region, county or country.
        for (auto town = first; town < parts.size(); ++town) {
            bool as_town = town == first && !unknown_first;
            auto candidates = as_town ? parts[town].places : areas_of(parts[town].places);
            if (candidates.empty()) continue;
            auto qualifiers = all.subspan(town + 1);
            auto context = BV_TRY(context_of(qualifiers));
            // The last part that names an area: the most specific of its areas.
            if (context.empty()) return MatchSet{most_specific(std::move(candidates))};
            auto [kept, beside_county] = BV_TRY(narrowed_by(in_countries(candidates, context), qualifiers));
            if (!beside_county.empty()) {
                kept.insert(kept.end(), beside_county.begin(), beside_county.end());
                return MatchSet{each_once(std::move(kept)), false};
            }
            if (kept.empty()) continue;
            if (!as_town) return MatchSet{most_specific(std::move(kept))};
            return MatchSet{BV_TRY(settled(BV_TRY(own_names_first(std::move(kept), parts[town]))))};
        }
        return MatchSet();
    }

private:
    // The part's places found through each of its readings, each once.
    Result<Part> part_of(const std::string& text) {
        Part part{readings_of(text), {}};
        for (const auto& reading : part.texts)
            for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer_, reading)))
                if (std::ranges::find(part.places, place.id, &GazetteerPlace::id) == part.places.end())
                    part.places.push_back(std::move(place));
        return part;
    }

    Result<int64_t> people_of(const GazetteerPlace& place) { return query_place_population(gazetteer_, place.id); }

    Result<int64_t> most_people(const Places& places) {
        int64_t most = 0;
        for (const auto& place : places) most = std::max(most, BV_TRY(people_of(place)));
        return most;
    }

    // Of the places a part finds through their own names and through other names, those found only
    // through another of their names are dropped ("London" is not the City of London, "Morgan" not
    // Rock Creek), unless such a place is far the larger.
    Result<Places> own_names_first(Places places, const Part& part) {
        Places own, other;
        for (auto& place : places) (own_name_of(place, part) ? own : other).push_back(std::move(place));
        if (own.empty()) return other;
        auto largest_own = BV_TRY(most_people(own));
        for (auto& place : other)
            if (far_larger(BV_TRY(people_of(place)), largest_own)) own.push_back(std::move(place));
        return own;
    }

    // "New York, NY" and "New York, New York": a first part that names the region a later part
    // names stands for the town of that name within the region, else the county, the largest,
    // found through any of its names, those it carries as the region's own name included.
    Status read_first_as_town_of_region(std::vector<Part>& parts, std::size_t first) {
        for (const auto& region : of_level(parts[first].places, "region")) {
            bool named_again = std::ranges::any_of(std::span(parts).subspan(first + 1), [&](const Part& part) {
                return std::ranges::find(part.places, region.id, &GazetteerPlace::id) != part.places.end();
            });
            if (!named_again) continue;
            Places found;
            for (const auto& place : parts[first].places)
                if (place.level == "locality" || place.level == "county") found.push_back(place);
            for (const auto& text : parts[first].texts)
                for (auto& place : BV_TRY(query_places_by_own_region_name(gazetteer_, text)))
                    found.push_back(std::move(place));
            found = BV_TRY(inside_of(each_once(std::move(found)), {region}));
            auto towns = of_level(found, "locality");
            if (!towns.empty()) found = std::move(towns);
            if (found.empty()) continue;
            const GazetteerPlace* largest = nullptr;
            int64_t most = -1;
            for (const auto& place : found)
                if (auto people = BV_TRY(people_of(place)); people > most) largest = &place, most = people;
            parts[first].places = {*largest};
            return {};
        }
        return {};
    }

    // The countries of the regions, counties and countries these parts name, and of the places of
    // today that those held.
    Result<CountryCodes> context_of(std::span<const Part> parts) {
        CountryCodes codes;
        for (const auto& part : parts)
            for (const auto& place : part.places) {
                if (!is_area(place)) continue;
                codes.insert(place.country_code);
                for (const auto& code : BV_TRY(query_area_members(gazetteer_, place.id))->countries) codes.insert(code);
            }
        return codes;
    }

    // Whether the parts after a part that names places of these countries name other countries only.
    Result<bool> placed_elsewhere(const CountryCodes& named, std::span<const Part> rest) {
        auto later = BV_TRY(context_of(rest));
        return !later.empty() && std::ranges::none_of(named, [&](const auto& code) { return later.contains(code); });
    }

    // The place and the places that enclose it; for a historic county or land, also the places of
    // today it held and theirs, so that it lies where they lie ("Westphalia" lies in Prussia). Read
    // once a place: every narrowing step asks again.
    Result<const std::vector<std::string>*> around(const GazetteerPlace& place) {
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
    Result<bool> lies_in(const GazetteerPlace& place, const Places& areas, Reach reach) {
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
            if (among(members->ids) || (reach == Reach::Then && among(members->fallback_ids))) return true;
        }
        return false;
    }

    // The places that lie in one of the areas; where none does today, those that lay in one of
    // them as a country of its time held its lands ("Pilsen, Austria").
    Result<Places> inside_of(const Places& places, const Places& areas) {
        for (auto reach : {Reach::Today, Reach::Then}) {
            Places inside;
            for (const auto& place : places)
                if (BV_TRY(lies_in(place, areas, reach))) inside.push_back(place);
            if (!inside.empty()) return inside;
        }
        return Places();
    }

    // A part that names a country stands for the country: the towns and counties of that name,
    // and its regions inside that country, are no candidates ("Denmark" is not the town or the
    // shire in Western Australia, "Mexico" not the state of México), unless the parts after it
    // place the text in other countries only ("Lebanon, PA, USA" is the town). A region of that
    // name in another country stays, for the parts before it to lie in ("Atlanta, Georgia").
    Status read_country_parts_as_countries(std::vector<Part>& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto named = countries_of_level(parts[i].places, "country");
            if (named.empty() || BV_TRY(placed_elsewhere(named, std::span<const Part>(parts).subspan(i + 1)))) continue;
            std::erase_if(parts[i].places, [&](const GazetteerPlace& place) {
                return level_rank(place.level) > level_rank("region") ||
                       (place.level == "region" && named.contains(place.country_code));
            });
        }
        return {};
    }

    // A part that names a region stands for the region, as one that names a country stands for the
    // country: the towns and counties of that name are no candidates ("Wales" is not the village in
    // Yorkshire, "Ohio" not an Ohio County), unless they lie in the region of that name ("Madrid,
    // Spain" is the city), a region or county of a later part holds them ("Virginia, St. Louis,
    // Minnesota" is the town) or the later parts place the text in other countries only.
    Status read_region_parts_as_regions(std::vector<Part>& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto rest = std::span<const Part>(parts).subspan(i + 1);
            auto named = countries_of_level(parts[i].places, "region");
            if (named.empty() || BV_TRY(placed_elsewhere(named, rest))) continue;
            auto holders = of_level(parts[i].places, "region");
            for (const auto& part : rest)
                std::ranges::copy_if(part.places, std::back_inserter(holders), [](const GazetteerPlace& place) {
                    return place.level == "region" || place.level == "county";
                });
            Places kept;
            Places towns;
            for (auto& place : parts[i].places)
                (level_rank(place.level) <= level_rank("region") ? kept : towns).push_back(std::move(place));
            for (auto& town : BV_TRY(inside_of(towns, holders))) kept.push_back(std::move(town));
            parts[i].places = std::move(kept);
        }
        return {};
    }

    // The points of the towns of a county, those of the counties of today it held included.
    Result<std::vector<PlacePoint>> towns_of_county(const GazetteerPlace& county) {
        auto points = BV_TRY(query_town_points(gazetteer_, county.id));
        for (const auto& member : BV_TRY(query_area_members(gazetteer_, county.id))->ids)
            for (const auto& point : BV_TRY(query_town_points(gazetteer_, member))) points.push_back(point);
        return points;
    }

    struct Narrowed {
        Places places;
        Places beside_county;  // a county the towns lie near but not in: offered beside them
    };

    // Narrows the places by the regions, counties and countries each qualifier names, the outermost
    // first. Each must hold the place: a town of that name in another state, county or country is no
    // answer, and the qualifier itself is then the answer. Only the areas of a qualifier that lie in
    // the qualifiers outside it count ("Antrim, Northern Ireland" is not the Antrim County of
    // Michigan). A county that holds none of the towns still holds one that lies within its area or
    // at its edge ("Charlottesville, Albemarle"); a town near it is offered beside it ("Kansas City,
    // Clay").
    Result<Narrowed> narrowed_by(Places places, std::span<const Part> qualifiers) {
        Places outer;
        for (auto part = qualifiers.rbegin(); part != qualifiers.rend() && !places.empty(); ++part) {
            auto areas = areas_of(part->places);
            if (!outer.empty()) areas = BV_TRY(inside_of(areas, outer));
            if (areas.empty()) continue;
            auto held = BV_TRY(inside_of(places, areas));
            if (held.empty()) {
                Places near, near_counties;
                for (const auto& county : of_level(areas, "county")) {
                    auto county_towns = BV_TRY(towns_of_county(county));
                    for (const auto& town : of_level(places, "locality")) {
                        auto where = beside({town.latitude, town.longitude}, county_towns);
                        if (where == Beside::Inside) held.push_back(town);
                        if (where == Beside::Near) near.push_back(town), near_counties.push_back(county);
                    }
                }
                if (held.empty() && !near.empty()) return Narrowed{std::move(near), std::move(near_counties)};
            }
            places = std::move(held);
            outer = std::move(areas);
        }
        return Narrowed{std::move(places), {}};
    }

    // The town part's places that the qualifiers left, those found by their own names first. A town
    // that lies in a county of its name is
    // the answer ("Jackson, Ohio"). A county and a town outside it of one name are both offered,
    // unless one is far the larger ("Wayne, Ohio" is the county, "Houston, Texas" the city).
    Result<Places> settled(Places kept) {
        auto towns = of_level(kept, "locality");
        auto counties = of_level(kept, "county");
        if (towns.empty() || counties.empty()) return most_specific(std::move(kept));
        for (const auto& town : towns)
            if (BV_TRY(lies_in(town, counties, Reach::Today))) return most_specific(std::move(kept));
        auto town_people = BV_TRY(most_people(towns));
        auto county_people = BV_TRY(most_people(counties));
        if (far_larger(county_people, town_people)) return each_once(std::move(counties));
        if (far_larger(town_people, county_people)) return each_once(std::move(towns));
        towns.insert(towns.end(), counties.begin(), counties.end());
        return each_once(std::move(towns));
    }

    // One text of a single part, or one whose later parts name no region, county or country. A
    // name that is the own name of a region or country is that place ("Wales", "Texas"; "Georgia"
    // the state and the country). Otherwise every place the name finds by its own name is a
    // candidate, but for the towns and counties found only through another name of a region or
    // country ("Illinois" is no name of a town in Missouri); a name of places of several kinds or
    // countries thus never settles on one.
    Result<Places> by_name_alone(std::span<const Part> parts) {
        Places found, named;
        std::vector<bool> own;
        for (const auto& part : parts)
            for (auto& place : BV_TRY(own_names_first(part.places, part))) {
                own.push_back(own_name_of(place, part));
                if (is_region_or_country(place) && own.back()) named.push_back(place);
                found.push_back(std::move(place));
            }
        std::erase_if(named, [&](const GazetteerPlace& place) {
            return place.level == "region" && std::ranges::any_of(named, [&](const GazetteerPlace& country) {
                       return country.level == "country" && country.country_code == place.country_code;
                   });
        });
        if (!named.empty()) return each_once(std::move(named));
        if (std::ranges::any_of(found, is_region_or_country)) {
            Places kept;
            for (std::size_t i = 0; i < found.size(); ++i)
                if (level_rank(found[i].level) <= level_rank("region") || own[i]) kept.push_back(found[i]);
            found = std::move(kept);
        }
        return each_once(std::move(found));
    }

    GazetteerConnection& gazetteer_;
    TextMap<std::vector<std::string>> around_;
};

Result<MatchSet> compute_match_set(GazetteerConnection& gazetteer, const std::vector<std::string>& texts) {
    return TextMatch(gazetteer).run(texts);
}

std::string name_at_level(const GazetteerPlace& place, std::string_view level) {
    return place.level == level ? place.name : std::string();
}

// The text after the label's last ", ", or the whole label.
std::string country_of_label(const std::string& label) {
    auto comma = label.rfind(", ");
    return comma == std::string::npos ? label : label.substr(comma + 2);
}

Result<GazetteerPlace> with_label(GazetteerConnection& gazetteer, GazetteerPlace place) {
    place.label = BV_TRY(gazetteer_place_label(gazetteer, place));
    return place;
}

}  // namespace

Result<PlaceCandidate> build_offline_place_candidate(GazetteerConnection& gazetteer, const GazetteerPlace& place,
                                                     std::string_view confidence, std::string_view rationale) {
    auto label = BV_TRY(gazetteer_place_label(gazetteer, place));
    PlaceCandidate candidate{
        .id = place.id,
        .address =
            {
                .label = label,
                .locality = name_at_level(place, "locality"),
                .county = name_at_level(place, "county"),
                .region = name_at_level(place, "region"),
                .country = country_of_label(label),
                .country_code = place.country_code,
            },
        .latitude = place.latitude,
        .longitude = place.longitude,
        .source = std::string(offline_candidate_source),
        .confidence = std::string(confidence),
        .rationale = std::string(rationale),
        .alternatives = {},
        .requires_confirmation = confidence != "high",
    };
    return candidate;
}

namespace {

// The candidates of a text on an open connection: the match set, "high" for a single place,
// "medium" for every candidate of several.
Result<std::vector<PlaceCandidate>> candidates_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto [places, certain] = BV_TRY(compute_match_set(gazetteer, split_place_text_parts(place_text)));
    bool single = places.size() == 1 && certain;
    auto confidence = single ? std::string_view("high") : std::string_view("medium");
    auto rationale = single ? single_match_rationale : several_matches_rationale;
    std::vector<PlaceCandidate> candidates;
    candidates.reserve(places.size());
    for (const auto& place : places)
        candidates.push_back(BV_TRY(build_offline_place_candidate(gazetteer, place, confidence, rationale)));
    return candidates;
}

// The place of a gazetteer id (a 2-byte id is a country code), labelled; none when no row has it.
Result<std::optional<GazetteerPlace>> place_of_id_on(GazetteerConnection& gazetteer, const std::string& gazetteer_id) {
    auto id = gazetteer_id.size() == 2 ? "country:" + gazetteer_id : gazetteer_id;
    auto place = BV_TRY(query_place_by_id(gazetteer, id));
    if (!place) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(with_label(gazetteer, std::move(*place))));
}

// The one place a text matches, labelled; none for no part, no match or several.
Result<std::optional<GazetteerPlace>> place_of_text_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto parts = split_place_text_parts(place_text);
    if (parts.empty()) return std::optional<GazetteerPlace>();
    auto [places, certain] = BV_TRY(compute_match_set(gazetteer, parts));
    if (places.size() != 1 || !certain) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(with_label(gazetteer, std::move(places.front()))));
}

}  // namespace

Result<std::vector<PlaceCandidate>> match_place_candidates(const std::filesystem::path& file,
                                                           std::string_view place_text) {
    auto gazetteer = BV_TRY(open_gazetteer_readonly(file));
    return candidates_on(gazetteer, place_text);
}

Result<std::optional<GazetteerPlace>> resolve_map_place(const std::filesystem::path& file, std::string_view place_text,
                                                        const std::optional<std::string>& gazetteer_id) {
    auto gazetteer = BV_TRY(open_gazetteer_readonly(file));
    if (gazetteer_id) {
        if (auto place = BV_TRY(place_of_id_on(gazetteer, *gazetteer_id))) return place;
    }
    return place_of_text_on(gazetteer, place_text);
}

PlaceMatcher::PlaceMatcher(std::filesystem::path gazetteer) : file_(std::move(gazetteer)) {}

Result<GazetteerConnection*> PlaceMatcher::connection() {
    if (!connection_) connection_ = BV_TRY(open_gazetteer_readonly(file_));
    return &*connection_;
}

Result<SharedCandidates> PlaceMatcher::candidates(std::string_view place_text) {
    if (auto known = candidates_.find(place_text); known != candidates_.end()) return known->second;
    auto* gazetteer = BV_TRY(connection());
    auto found = std::make_shared<const std::vector<PlaceCandidate>>(BV_TRY(candidates_on(*gazetteer, place_text)));
    candidates_.emplace(std::string(place_text), found);
    return found;
}

Result<const GazetteerPlace*> PlaceMatcher::place_of_text(std::string_view place_text) {
    auto known = places_by_text_.find(place_text);
    if (known == places_by_text_.end()) {
        auto* gazetteer = BV_TRY(connection());
        known =
            places_by_text_.emplace(std::string(place_text), BV_TRY(place_of_text_on(*gazetteer, place_text))).first;
    }
    return known->second ? &*known->second : nullptr;
}

Result<const GazetteerPlace*> PlaceMatcher::map_place(std::string_view place_text,
                                                      const std::optional<std::string>& gazetteer_id) {
    auto* gazetteer = BV_TRY(connection());
    if (gazetteer_id) {
        auto known = places_by_id_.find(*gazetteer_id);
        if (known == places_by_id_.end())
            known = places_by_id_.emplace(*gazetteer_id, BV_TRY(place_of_id_on(*gazetteer, *gazetteer_id))).first;
        if (known->second) return &*known->second;
    }
    return place_of_text(place_text);
}

}  // namespace brevanty
