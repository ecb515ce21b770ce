#include "places/place_candidates.h"

#include <algorithm>
#include <iterator>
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

// The countries of the regions, counties and countries these parts name.
CountryCodes context_of(std::span<const Places> parts) {
    CountryCodes codes;
    for (const auto& places : parts)
        for (const auto& place : places)
            if (is_area(place)) codes.insert(place.country_code);
    return codes;
}

Places areas_of(const Places& places) {
    Places areas;
    std::ranges::copy_if(places, std::back_inserter(areas), is_area);
    return areas;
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

// Whether the parts after a part that names places of these countries name other countries only.
bool placed_elsewhere(const CountryCodes& named, std::span<const Places> rest) {
    auto later = context_of(rest);
    return !later.empty() && std::ranges::none_of(named, [&](const auto& code) { return later.contains(code); });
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

// A part that names a country stands for the country: the towns and counties of that name, and
// its regions inside that country, are no candidates ("Denmark" is not the town or the shire in
// Western Australia, "Mexico" not the state of México), unless the parts after it place the text
// in other countries only ("Lebanon, PA, USA" is the town). A region of that name in another
// country stays, for the parts before it to lie in ("Atlanta, Georgia").
void read_country_parts_as_countries(std::vector<Places>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto named = countries_of_level(parts[i], "country");
        if (named.empty() || placed_elsewhere(named, std::span(parts).subspan(i + 1))) continue;
        std::erase_if(parts[i], [&](const GazetteerPlace& place) {
            return level_rank(place.level) > level_rank("region") ||
                   (place.level == "region" && named.contains(place.country_code));
        });
    }
}

// Whether the place is one of the areas, lies inside one of them, or lies in a country among them.
Result<bool> lies_in(GazetteerConnection& gazetteer, const GazetteerPlace& place, const Places& areas) {
    for (const auto& area : areas) {
        if (area.id == place.id) return true;
        if (area.level == "country" && area.country_code == place.country_code) return true;
    }
    for (const auto& ancestor : BV_TRY(gazetteer_place_ancestors(gazetteer, place)))
        if (std::ranges::any_of(areas, [&](const GazetteerPlace& area) { return area.id == ancestor; })) return true;
    return false;
}

// The places that lie in one of the areas.
Result<Places> inside_of(GazetteerConnection& gazetteer, Places places, const Places& areas) {
    Places inside;
    for (auto& place : places)
        if (BV_TRY(lies_in(gazetteer, place, areas))) inside.push_back(std::move(place));
    return inside;
}

// A part that names a region stands for the region, as one that names a country stands for the
// country: the towns and counties of that name are no candidates ("Wales" is not the village in
// Yorkshire, "Ohio" not an Ohio County), unless they lie in the region of that name ("Madrid,
// Spain" is the city), a region or county of a later part holds them ("Virginia, St. Louis,
// Minnesota" is the town) or the later parts place the text in other countries only.
Status read_region_parts_as_regions(GazetteerConnection& gazetteer, std::vector<Places>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto rest = std::span<const Places>(parts).subspan(i + 1);
        auto named = countries_of_level(parts[i], "region");
        if (named.empty() || placed_elsewhere(named, rest)) continue;
        Places holders;
        std::ranges::copy_if(parts[i], std::back_inserter(holders),
                             [](const GazetteerPlace& place) { return place.level == "region"; });
        for (const auto& places : rest)
            std::ranges::copy_if(places, std::back_inserter(holders), [](const GazetteerPlace& place) {
                return place.level == "region" || place.level == "county";
            });
        Places kept;
        Places towns;
        for (auto& place : parts[i])
            (level_rank(place.level) <= level_rank("region") ? kept : towns).push_back(std::move(place));
        for (auto& town : BV_TRY(inside_of(gazetteer, std::move(towns), holders))) kept.push_back(std::move(town));
        parts[i] = std::move(kept);
    }
    return {};
}

// Narrows the places by the regions, counties and countries each qualifier names, the outermost
// first. Each must hold the place: a town of that name in another state, county or country is no
// answer, and the qualifier itself is then the answer. Only the areas of a qualifier that lie in
// the qualifiers outside it count ("Antrim, Northern Ireland" is not the Antrim County of Michigan).
Result<Places> narrowed_by(GazetteerConnection& gazetteer, Places places, std::span<const Places> qualifiers) {
    Places outer;
    for (auto part = qualifiers.rbegin(); part != qualifiers.rend() && !places.empty(); ++part) {
        auto areas = areas_of(*part);
        if (!outer.empty()) areas = BV_TRY(inside_of(gazetteer, std::move(areas), outer));
        if (areas.empty()) continue;
        places = BV_TRY(inside_of(gazetteer, std::move(places), areas));
        outer = std::move(areas);
    }
    return places;
}

// One text of a single part, or one whose later parts name no region, county or country. A name
// that is the own name of a region or country is that place ("Wales", "Texas"; "Georgia" the
// state and the country). Otherwise every place the name finds is a candidate, but for the towns
// and counties found only through another name of a region or country ("Illinois" is no name of
// a town in Missouri); a name of places of several kinds or countries thus never settles on one.
Places by_name_alone(std::span<const Places> parts, std::span<const std::string> texts) {
    Places found;
    for (const auto& places : parts) found.insert(found.end(), places.begin(), places.end());
    auto own_name = [&](const GazetteerPlace& place) {
        return std::ranges::find(texts, normalize_place_text(place.name)) != texts.end();
    };
    Places named;
    std::ranges::copy_if(found, std::back_inserter(named),
                         [&](const GazetteerPlace& place) { return is_region_or_country(place) && own_name(place); });
    std::erase_if(named, [&](const GazetteerPlace& place) {
        return place.level == "region" && std::ranges::any_of(named, [&](const GazetteerPlace& country) {
                   return country.level == "country" && country.country_code == place.country_code;
               });
    });
    if (!named.empty()) return each_once(std::move(named));
    if (std::ranges::any_of(found, is_region_or_country))
        std::erase_if(found, [&](const GazetteerPlace& place) {
            return level_rank(place.level) > level_rank("region") && !own_name(place);
        });
    return each_once(std::move(found));
}

// A first part that names a building or ground within a town ("Community Church, Reno, NV"),
// rather than a village too small for the gazetteer.
bool names_a_site(std::string_view text) {
    static constexpr std::string_view site_words[]{
        "abbey",     "academy",    "asylum",     "castle",      "cathedral", "cemetary",  "cemetery", "chapel",
        "church",    "churchyard", "college",    "crematorium", "farm",      "graveyard", "hall",     "home",
        "hospital",  "hotel",      "house",      "infirmary",   "inn",       "jail",      "kirk",     "manor",
        "meeting",   "minster",    "mosque",     "palace",      "priory",    "prison",    "school",   "seminary",
        "synagogue", "temple",     "university", "workhouse"};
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

// The places a text stands for. The first part that names anything is the town; the parts after
// it qualify it. Their regions, counties and countries give the countries it may lie in (the
// town's own namesakes abroad do not widen them) and must hold it. When no town of that part is
// left, the answer is the most specific qualifier that holds up. When a first part names nothing
// the gazetteer knows, the later parts are read as the places it lies in, not as the town.
Result<MatchSet> compute_match_set(GazetteerConnection& gazetteer, const std::vector<std::string>& texts) {
    std::vector<Places> parts;
    for (const auto& text : texts) parts.push_back(BV_TRY(query_places_by_normalized_name(gazetteer, text)));
    auto named = std::ranges::find_if(parts, [](const Places& places) { return !places.empty(); });
    if (named == parts.end()) return MatchSet();
    auto first = static_cast<std::size_t>(named - parts.begin());
    bool unknown_first = first > 0 && !std::ranges::any_of(std::span(texts).first(first), names_a_site);
    std::span<const Places> all(parts);
    if (context_of(all.subspan(first + 1)).empty()) {
        MatchSet set{by_name_alone(all.subspan(first), std::span(texts).subspan(first))};
        set.certain = !(unknown_first && set.places.size() == 1 && set.places.front().level == "locality");
        return set;
    }
    read_country_parts_as_countries(parts);
    BV_TRY_STATUS(read_region_parts_as_regions(gazetteer, parts));
    // The town, then each qualifier in turn as the answer, read as a region, county or country.
    for (auto town = first; town < parts.size(); ++town) {
        auto candidates = town == first && !unknown_first ? parts[town] : areas_of(parts[town]);
        if (candidates.empty()) continue;
        auto qualifiers = all.subspan(town + 1);
        auto context = context_of(qualifiers);
        // The last part that names an area: the most specific of its areas.
        if (context.empty()) return MatchSet{most_specific(std::move(candidates))};
        auto kept = BV_TRY(narrowed_by(gazetteer, in_countries(candidates, context), qualifiers));
        if (!kept.empty()) return MatchSet{most_specific(std::move(kept))};
    }
    return MatchSet();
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
