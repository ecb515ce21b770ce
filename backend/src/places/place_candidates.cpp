#include "places/place_candidates.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "places/place_geometry.h"
#include "places/place_match_choice.h"
#include "places/place_match_spelling.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty {

namespace {

struct Matched {
    PlaceReading reading;
    place_match::MatchSet set;
};

Result<Matched> match_set_on(GazetteerConnection& gazetteer, std::string_view place_text) {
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
            if (!found || std::ranges::any_of(*found, place_match::is_region_or_country)) return found.has_value();
        }
        return false;
    };
    // A county by its name that holds a town of the name before it ("Stockport Cheshire").
    place_match::Whereabouts whereabouts(gazetteer);
    auto county = [&](const std::string& places, const std::string& name) {
        auto holds = [&]() -> Result<bool> {
            auto counties = place_match::of_level(BV_TRY(query_places_by_normalized_name(gazetteer, name)), "county");
            if (counties.empty()) return false;
            for (const auto& town : BV_TRY(query_places_by_normalized_name(gazetteer, places)))
                if (BV_TRY(whereabouts.lies_in(town, counties, place_match::Reach::Then))) return true;
            return false;
        }();
        if (!holds) failed = holds.error();
        return holds.value_or(false);
    };
    auto reading = read_place_text(place_text, known, land, county);
    if (failed) return std::unexpected(*failed);
    auto set = BV_TRY(place_match::TextMatch(gazetteer).run(reading));
    return Matched{std::move(reading), std::move(set)};
}

// Whether the answer is one town, certain: the added towns can only take it. A city that holds a place
// the gazetteer lacks is no such answer: an added town may be that place ("Germantown, Philadelphia").
bool settled_on_a_town(const place_match::MatchSet& set) {
    return set.places.size() == 1 && set.places.front().level == "locality" && set.certain && !set.own_place_unknown;
}

// Whether the answer is a town beyond the British Isles a later part names after a first part set aside
// as a church by its dedication: an added place of the town may bear that name as its own ("St Albans,
// Christchurch, N.Z.": the suburb, no church of St Alban). The registers of the British Isles name the
// church ("St Sepulchre, Holborn, London": Holborn).
bool after_a_dedication(const Matched& matched) {
    const auto& read = matched.set.parts_read;
    return read.size() > 1 && read.front().read == place_match::PartRead::SetAside && !matched.reading.parts.empty() &&
           names_a_dedication(matched.reading.parts.front()) &&
           !place_match::in_british_isles(matched.set.places.front());
}

// Whether the text is one name that the answer's towns do not bear as their own ("Inveresk", a name of
// Invermay in Tasmania): an added place of the British Isles that bears it as its own, a parish its
// registers name, goes before them.
bool one_name_of_others(const Matched& matched) {
    if (matched.reading.parts.size() != 1 || matched.set.places.empty()) return false;
    place_match::Part part{readings_of(matched.reading.parts.front())};
    return std::ranges::none_of(matched.set.places,
                                [&](const GazetteerPlace& place) { return place_match::own_name_of(place, part); });
}

bool of_a_post_office(const GazetteerPlace& place) {
    return is_post_office_town(place.id);
}

// Whether the place lies in New England, whose records name a town bare and a county with its word ("York,
// Me." is the town of York, not York County).
bool in_new_england(const GazetteerPlace& place) {
    static constexpr std::string_view states[]{"ME", "NH", "VT", "MA", "RI", "CT"};
    return place.country_code == "US" && place.admin1_code &&
           std::ranges::find(states, *place.admin1_code) != std::end(states);
}

// Whether an added town of the answer with the added towns stands: not named like an area the answer
// without them gave (a text that names "Kent" alone means the county, not a hamlet in it; "Gloucester,
// Virginia" Gloucester County, not the village of its post office named like it, but in New England), nor named
// by a site the text names ("Brick Church" is no church in a hamlet Brick); and it lies
// in a place of that answer ("Toxteth, Lancashire"), near a town that answer gave, which a later part
// named after a first part no counted town bears ("Wavertree, Liverpool"), in place of counted
// towns of its name that the later parts do not hold ("Alexandria, Ont."), near a town a later part
// names by any of its names ("St Martin in the Fields, Westminster": the City of Westminster, not the
// Westminsters of America), or in an area of our tables a later part names ("Barvas, Lewis": the
// parish on the island, not Lewis County).
Result<bool> added_town_stands(place_match::Whereabouts& whereabouts, const GazetteerPlace& town,
                               const Matched& counted, const PlaceReading& reading,
                               const place_match::Places& named_later) {
    auto name = normalize_place_text(town.name);
    const auto& places = counted.set.places;
    bool post_office = of_a_post_office(town);
    if (std::ranges::any_of(places, [&](const GazetteerPlace& area) {
            auto area_name = normalize_place_text(area.name);
            return place_match::is_area(area) && (area_name == name || (post_office && !in_new_england(area) &&
                                                                        without_generic_words(area_name) == name));
        }))
        return false;
    if (std::ranges::any_of(reading.named_sites, [&](std::size_t part) { return reading.parts[part] == name; }))
        return false;
    // A post office's town stands only in a place the answer without it or a later part names ("Three
    // Rivers, Quebeck" is no Three Rivers of Michigan, nor the village of Quebeck in Tennessee).
    if (post_office && reading.parts.size() > 1) {
        auto others = named_later;
        std::erase_if(others, [&](const GazetteerPlace& other) { return other.id == town.id; });
        return BV_TRY(whereabouts.lies_in(town, places, place_match::Reach::Then)) ||
               BV_TRY(whereabouts.lies_in(town, others, place_match::Reach::Then));
    }
    auto towns = place_match::of_level(places, "locality");
    if (!towns.empty() && std::ranges::all_of(towns, [&](const GazetteerPlace& other) {
            return normalize_place_text(other.name) == name;
        }))
        return true;
    auto other_towns = place_match::of_level(named_later, "locality");
    std::erase_if(other_towns, [&](const GazetteerPlace& other) { return other.id == town.id; });
    if (!place_match::near_any({town}, towns).empty() || !place_match::near_any({town}, other_towns).empty() ||
        BV_TRY(whereabouts.lies_in(town, places, place_match::Reach::Then)))
        return true;
    place_match::Places added_areas;
    std::ranges::copy_if(named_later, std::back_inserter(added_areas), [](const GazetteerPlace& place) {
        return is_added_town(place.id) && place_match::is_area(place);
    });
    return !added_areas.empty() && BV_TRY(whereabouts.lies_in(town, added_areas, place_match::Reach::Today));
}

// The places the parts after the first name, our tables' among them ("Westminster", "Lewis"), and the
// land a note of today names ("(now Conn.)").
Result<place_match::Places> places_named_later(GazetteerConnection& gazetteer, const PlaceReading& reading) {
    place_match::Places named;
    auto later = reading.parts.empty() ? std::vector<std::string>()
                                       : std::vector(reading.parts.begin() + 1, reading.parts.end());
    if (reading.now) later.push_back(*reading.now);
    for (const auto& part : later)
        for (const auto& name : readings_of(part))
            for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer, name)))
                named.push_back(std::move(place));
    return named;
}

// Whether a part before the one that names the answer names added towns only, which the answer passed
// over: an added town a later part names is no answer where the text's own place is an added town
// elsewhere ("Barkerville, Cariboo": no Cariboo of the coast), though it stays one after a name the
// gazetteer does not know or knows by counted towns elsewhere ("Sand, Lenvik"), as a counted town would.
Result<bool> passes_over_a_place(GazetteerConnection& gazetteer, const place_match::MatchSet& set) {
    using place_match::PartRead;
    for (const auto& part : set.parts_read) {
        if (part.read == PartRead::Answer) return false;
        if (part.read != PartRead::Between && part.read != PartRead::NotUnderstood) continue;
        for (const auto& name : readings_of(part.text)) {
            auto found = BV_TRY(query_places_by_normalized_name(gazetteer, name));
            if (!found.empty())
                return std::ranges::all_of(found, [](const GazetteerPlace& place) { return is_added_town(place.id); });
        }
    }
    return false;
}

// The index of the part that names the answer, or the number of parts where none does.
std::size_t answering_part(const place_match::MatchSet& set) {
    auto answer = std::ranges::find(set.parts_read, place_match::PartRead::Answer, &place_match::PartReading::read);
    return static_cast<std::size_t>(answer - set.parts_read.begin());
}

// Whether the answer with the added places is counted towns that an area of our tables a later part
// names holds: it narrows the answer without them to some of its towns ("Otley, Wharfedale": the
// Otley of Yorkshire, not also Suffolk's), or reads a part before the one that answered without them
// ("Stornoway, Lewis": the town on the island, not Lewis County).
bool narrowed_by_an_added_area(const place_match::MatchSet& with_added, const place_match::MatchSet& counted) {
    const auto& places = with_added.places;
    if (places.empty() ||
        std::ranges::any_of(places, [](const GazetteerPlace& place) { return is_added_town(place.id); }))
        return false;
    if (answering_part(with_added) < answering_part(counted)) return true;
    return places.size() < counted.places.size() && std::ranges::all_of(places, [&](const GazetteerPlace& place) {
               return std::ranges::find(counted.places, place.id, &GazetteerPlace::id) != counted.places.end();
           });
}

// Whether a part after the answer, a town, names a parish of our tables that the answer was read
// without ("Lunde, Solum, Bratsberg Amt": the municipality of its time that Skien took in).
Result<bool> passes_over_a_parish(GazetteerConnection& gazetteer, const Matched& counted) {
    using place_match::PartRead;
    const auto& read = counted.set.parts_read;
    for (auto at = answering_part(counted.set) + 1; at < read.size(); ++at) {
        if (read[at].read != PartRead::Between && read[at].read != PartRead::NotUnderstood) continue;
        auto added = BV_TRY(place_match::added_towns_named(gazetteer, place_match::Part{readings_of(read[at].text)}));
        if (std::ranges::any_of(added,
                                [](const GazetteerPlace& town) { return is_added_town_of_kind(town.id, "parish"); }))
            return true;
    }
    return false;
}

// Whether the answer with the added places is counted towns of the answer without them, certain, held
// by a parish of our tables that a later part names and the answer without them passed over ("Gulset,
// Solum").
Result<bool> settled_by_a_parish(GazetteerConnection& gazetteer, const Matched& with_added, const Matched& counted) {
    const auto& places = with_added.set.places;
    if (!with_added.set.certain || places.empty() || !std::ranges::all_of(places, [&](const GazetteerPlace& place) {
            return std::ranges::find(counted.set.places, place.id, &GazetteerPlace::id) != counted.set.places.end();
        }))
        return false;
    return passes_over_a_parish(gazetteer, counted);
}

// Whether the answer is one town, certain, that bears the part it answers only in plain letters, the
// text writing it in letters beyond them ("Tösse": Tosse of the Landes, while a parish of Dalsland that
// the added places hold bears the name so).
Result<bool> one_town_named_in_plain_letters(GazetteerConnection& gazetteer, const Matched& matched) {
    if (!settled_on_a_town(matched.set)) return false;
    auto answer = answering_part(matched.set);
    if (answer >= matched.set.parts_read.size()) return false;
    const auto& text = matched.set.parts_read[answer].text;
    if (fold_place_text(text) == text) return false;
    auto written = BV_TRY(query_places_by_normalized_name(gazetteer, text));
    return std::ranges::find(written, matched.set.places.front().id, &GazetteerPlace::id) == written.end();
}

// Whether the answer with the added towns stands instead of the answer without them: it is added
// towns alone, each of which stands, or the text is one name that answered nothing or that they
// alone know whole, or the name in letters that the counted town bears only plain; or an added area
// narrows it to counted towns.
Result<bool> added_towns_answer(GazetteerConnection& gazetteer, const Matched& with_added, const Matched& counted,
                                const place_match::Places& named_later) {
    const auto& places = with_added.set.places;
    if (narrowed_by_an_added_area(with_added.set, counted.set) ||
        BV_TRY(settled_by_a_parish(gazetteer, with_added, counted)))
        return true;
    if (places.empty() ||
        !std::ranges::all_of(places, [](const GazetteerPlace& place) { return is_added_town(place.id); }))
        return false;
    // A word alone that only a post office bears is seldom that village ("Farmer", "Midwest", "Sweeden").
    if (counted.set.places.empty())
        return counted.reading.parts.size() == 1 && !std::ranges::all_of(places, of_a_post_office);
    if (one_name_of_others(counted) && std::ranges::all_of(places, place_match::in_british_isles)) return true;
    if (BV_TRY(one_town_named_in_plain_letters(gazetteer, counted))) return true;
    // A name that the counted towns read in parts, as a town and a land, and the added places know
    // whole ("Auckland St Andrew": no parish of Jamaica near Auckland) is that place.
    if (with_added.reading.parts.size() == 1 && counted.reading.parts.size() > 1) return true;
    place_match::Whereabouts whereabouts(gazetteer);
    for (const auto& town : places)
        if (!BV_TRY(added_town_stands(whereabouts, town, counted, with_added.reading, named_later))) return false;
    return true;
}

// Whether the answer is one town, certain, that bears the part it answers only as another of its names
// ("Zborov" of Zborov nad Bystricou): a town of the added places that bears it as its own may lie beside it.
bool one_town_named_otherwise(const Matched& matched) {
    if (!settled_on_a_town(matched.set)) return false;
    // a text of one name answers by it, though the name is one the account does not read it by
    auto answer = matched.reading.parts.size() == 1 ? 0 : answering_part(matched.set);
    if (answer >= matched.set.parts_read.size()) return false;
    place_match::Part part{readings_of(matched.set.parts_read[answer].text)};
    return !place_match::own_name_of(matched.set.places.front(), part);
}

// Two towns of the text's name in the area the text names: the answer, which bears the name only as
// another of its names, and the added towns that bear it as their own ("Zborov, Slovakia": Zborov by
// Bardejov and Zborov nad Bystricou), offered together, those of the name first, asked. An added place
// by the answer is a part of it, no namesake ("St Martin in the Fields" of Westminster).
Result<std::optional<place_match::MatchSet>> beside_namesakes_in_its_area(GazetteerConnection& gazetteer,
                                                                          const Matched& counted,
                                                                          const Matched& with_added,
                                                                          const place_match::Places& named_later) {
    const auto& added = with_added.set.places;
    auto areas = place_match::areas_of(named_later);
    if (added.empty() || areas.empty() ||
        !std::ranges::all_of(added, [](const GazetteerPlace& place) { return is_added_town(place.id); }))
        return std::optional<place_match::MatchSet>();
    constexpr double same_place_km = 5;
    place_match::Whereabouts whereabouts(gazetteer);
    for (const auto& town : added)
        if (km_between(town, counted.set.places.front()) <= same_place_km ||
            !BV_TRY(whereabouts.lies_in(town, areas, place_match::Reach::Today)))
            return std::optional<place_match::MatchSet>();
    if (!BV_TRY(whereabouts.lies_in(counted.set.places.front(), areas, place_match::Reach::Today)))
        return std::optional<place_match::MatchSet>();
    auto set = counted.set;
    set.places = added;
    set.places.push_back(counted.set.places.front());
    set.certain = false;
    return std::optional<place_match::MatchSet>(std::move(set));
}

// A text of one name that finds one town only by another of its names, whose own name is a country's or
// territory's ("Gibralter": Gibraltar in Michigan): the country goes before the town, asked.
Status country_before_its_namesake(GazetteerConnection& gazetteer, Matched& matched) {
    auto& set = matched.set;
    if (matched.reading.parts.size() != 1 || !one_town_named_otherwise(matched)) return {};
    const auto& town = set.places.front();
    for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer, normalize_place_text(town.name))))
        if (place.level == "country" && place.country_code != town.country_code &&
            normalize_place_text(place.name) == normalize_place_text(town.name)) {
            set.places.insert(set.places.begin(), std::move(place));
            set.certain = false;
            return {};
        }
    return {};
}

// Whether an added town of the first part's name lies in every place a later part names, where the one
// counted town of the answer lies outside one of them: "Revere, MN, USA" is the village of Minnesota, not
// Revere of Massachusetts, which the code of Mantua's province left.
Result<bool> added_town_fits_better(GazetteerConnection& gazetteer, const Matched& counted) {
    const auto& parts = counted.reading.parts;
    if (parts.size() < 2) return false;
    auto added = BV_TRY(place_match::added_towns_named(gazetteer, place_match::Part{readings_of(parts.front())}));
    if (added.empty()) return false;
    std::vector<place_match::Places> later;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        place_match::Places named;
        for (const auto& name : readings_of(parts[i]))
            for (auto& place : BV_TRY(query_places_by_normalized_name(gazetteer, name)))
                named.push_back(std::move(place));
        if (!named.empty()) later.push_back(std::move(named));
    }
    place_match::Whereabouts whereabouts(gazetteer);
    auto lies_in_all = [&](const GazetteerPlace& town) -> Result<bool> {
        for (const auto& places : later)
            if (!BV_TRY(whereabouts.lies_in(town, places, place_match::Reach::Then))) return false;
        return true;
    };
    if (later.empty() || BV_TRY(lies_in_all(counted.set.places.front()))) return false;
    for (const auto& town : added)
        if (BV_TRY(lies_in_all(town))) return true;
    return false;
}

// A town of the post offices answers after the other added towns of its name, which the lists of towns
// and our tables give: "Lachine" is the borough of Montreal, not also the village of Michigan.
void after_other_added_towns(place_match::Places& places) {
    if (std::ranges::all_of(places, [](const GazetteerPlace& place) { return is_added_town(place.id); }) &&
        !std::ranges::all_of(places, of_a_post_office))
        std::erase_if(places, of_a_post_office);
}

// The places a text stands for as its parts are spelled. The added towns answer only where no counted
// town does: the text is matched without them first, and again with them where that answer is no one
// certain town, or one that a later part does not hold while an added town it holds does, or one that
// bears the name only in plain letters, and they bore
// a name of the text; that answer never passes over a place a part before it
// names.
Result<Matched> exact_match_set(GazetteerConnection& gazetteer, std::string_view place_text) {
    set_added_towns_found(gazetteer, false);
    take_added_towns_left_out(gazetteer);
    auto counted = BV_TRY(match_set_on(gazetteer, place_text));
    // a text without commas read as a town and a land may be one name the added places know whole
    bool read_apart = place_text.find(',') == std::string_view::npos && counted.reading.parts.size() > 1;
    BV_TRY_STATUS(country_before_its_namesake(gazetteer, counted));
    bool settled =
        settled_on_a_town(counted.set) && !one_name_of_others(counted) && !read_apart && !after_a_dedication(counted);
    bool named_otherwise = settled && one_town_named_otherwise(counted);
    bool left_out = take_added_towns_left_out(gazetteer);
    if (!left_out ||
        (settled && !named_otherwise && !BV_TRY(one_town_named_in_plain_letters(gazetteer, counted)) &&
         !BV_TRY(added_town_fits_better(gazetteer, counted)) && !BV_TRY(passes_over_a_parish(gazetteer, counted))))
        return counted;
    set_added_towns_found(gazetteer, true);
    auto with_added = match_set_on(gazetteer, place_text);
    auto passed_over = with_added ? passes_over_a_place(gazetteer, with_added->set) : false;
    auto named_later = with_added ? places_named_later(gazetteer, with_added->reading) : place_match::Places();
    set_added_towns_found(gazetteer, false);
    if (!with_added) return std::unexpected(with_added.error());
    if (named_otherwise) {
        auto both =
            BV_TRY(beside_namesakes_in_its_area(gazetteer, counted, *with_added, BV_TRY(std::move(named_later))));
        if (both) counted.set = std::move(*both);
        return counted;
    }
    if (!BV_TRY(std::move(passed_over)) &&
        BV_TRY(added_towns_answer(gazetteer, *with_added, counted, BV_TRY(std::move(named_later))))) {
        after_other_added_towns(with_added->set.places);
        return std::move(*with_added);
    }
    return counted;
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
    auto label = place.label.empty() ? BV_TRY(gazetteer_place_label(gazetteer, place)) : place.label;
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

// How sure the candidates of a match set are, why, and whether the map places the text: decided
// here alone, from the answer and what each part of the text was read as. One place is high only
// where the text was understood whole; the area of a place the gazetteer does not know is asked,
// yet placed on the map.
struct Verdict {
    std::string_view confidence;
    std::string rationale;
    bool on_map = false;
};

Verdict verdict_of(const place_match::MatchSet& set) {
    using place_match::PartRead;
    constexpr std::string_view medium = "medium";
    if (set.unsure) return {medium, std::string(unsure_record_rationale)};
    std::string respelled;
    for (const auto& part : set.parts_read)
        if (!part.written.empty())
            respelled += (respelled.empty() ? "" : ", ") + fmt::format("'{}' as {}", part.written, part.read_as);
    if (!respelled.empty()) return {medium, std::string(respelled_rationale) + respelled};
    if (set.places.size() != 1 || !set.certain) return {medium, std::string(several_matches_rationale)};
    if (set.own_place_unknown) return {medium, std::string(unknown_place_rationale), true};
    if (const auto* part = place_match::part_not_understood(set))
        return {medium, std::string(part_not_placed_rationale) + part->text};
    if (std::ranges::find(set.parts_read, PartRead::NamedWithin, &place_match::PartReading::read) !=
        set.parts_read.end())
        return {medium, std::string(unknown_place_rationale), true};
    return {"high", std::string(single_match_rationale), true};
}

// The places a text stands for: as its parts are spelled, else, where that answer is not sure and a
// part names no place, with those parts read as the places of the spellings nearest them.
Result<place_match::MatchSet> compute_match_set(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto exact = BV_TRY(exact_match_set(gazetteer, place_text));
    if (verdict_of(exact.set).confidence == "high") return std::move(exact.set);
    auto respelled = BV_TRY(place_match::Respelling(gazetteer).read(place_text, exact.reading, exact.set));
    return respelled ? std::move(*respelled) : std::move(exact.set);
}

// The candidates of a text on an open connection: the match set, each candidate as sure as the
// verdict on the set says.
Result<std::vector<PlaceCandidate>> candidates_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto set = BV_TRY(compute_match_set(gazetteer, place_text));
    auto& places = set.places;
    BV_TRY_STATUS(label_places_apart(gazetteer, places));
    auto verdict = verdict_of(set);
    std::vector<PlaceCandidate> candidates;
    candidates.reserve(places.size());
    for (const auto& place : places)
        candidates.push_back(
            BV_TRY(build_offline_place_candidate(gazetteer, place, verdict.confidence, verdict.rationale)));
    return candidates;
}

// The place of a gazetteer id (a 2-byte id is a country code), labelled; none when no row has it.
Result<std::optional<GazetteerPlace>> place_of_id_on(GazetteerConnection& gazetteer, const std::string& gazetteer_id) {
    auto id = gazetteer_id.size() == 2 ? "country:" + gazetteer_id : gazetteer_id;
    auto place = BV_TRY(query_place_by_id(gazetteer, id));
    if (!place) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(with_label(gazetteer, std::move(*place))));
}

// The one place a text matches, labelled; none for no part, no match, several, a record unsure
// of its place, or a part of the text not understood. An area that holds a place the gazetteer
// does not know is its place: the text lies there, though the review asks.
Result<std::optional<GazetteerPlace>> place_of_text_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto set = BV_TRY(compute_match_set(gazetteer, place_text));
    if (!verdict_of(set).on_map) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(with_label(gazetteer, std::move(set.places.front()))));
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
