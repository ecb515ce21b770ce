// The public face of the offline place matching.
// Takes: a fact's place text, or a gazetteer id the user chose, and the gazetteer file.
// Gives: the candidates offered for review, each labelled and as sure as the verdict on the answer says,
// and the one place a text or id stands for on the map; a matcher object that keeps them for a queue.
// Keeps: the answer is the one reading of the text as spelled (place_match_choice.cpp), else, where that
// is not sure and a part names no place, the reading of its spellings (place_match_spelling.cpp); how sure
// it is, is decided here alone.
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

namespace brevanty {

namespace {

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
    auto exact = BV_TRY(place_match::answer_as_spelled(gazetteer, place_text));
    if (verdict_of(exact.set).confidence == "high") {
        auto both = BV_TRY(place_match::Respelling(gazetteer).county_named_bare_too(exact.reading, exact.set));
        return both ? std::move(*both) : std::move(exact.set);
    }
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
