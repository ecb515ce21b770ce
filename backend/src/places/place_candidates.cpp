#include "places/place_candidates.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "places/place_match_choice.h"
#include "places/place_reading.h"

namespace brevanty {

namespace {

Result<place_match::MatchSet> compute_match_set(GazetteerConnection& gazetteer, std::string_view place_text) {
    std::optional<Error> failed;
    // A name the gazetteer knows, as written or with its abbreviated words written out ("St James
    // Parish" is the Saint James Parish of Louisiana).
    auto reading = read_place_text(place_text, [&](const std::string& part) {
        for (const auto& name : readings_of(part)) {
            auto found = query_places_by_normalized_name(gazetteer, name);
            if (!found) failed = found.error();
            if (!found || !found->empty()) return found.has_value();
        }
        return false;
    });
    if (failed) return std::unexpected(*failed);
    return place_match::TextMatch(gazetteer).run(reading);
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

// Why the candidates of a match set are as sure as they are.
std::string_view rationale_of(const place_match::MatchSet& set) {
    if (set.unsure) return unsure_record_rationale;
    if (set.places.size() != 1 || !set.certain) return several_matches_rationale;
    return set.own_place_unknown ? unknown_place_rationale : single_match_rationale;
}

// The candidates of a text on an open connection: the match set, "high" for a single place,
// "medium" for every candidate of several, of a record unsure of its place, or of an area that
// only holds a place the gazetteer does not know.
Result<std::vector<PlaceCandidate>> candidates_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto set = BV_TRY(compute_match_set(gazetteer, place_text));
    auto& places = set.places;
    BV_TRY_STATUS(label_places_apart(gazetteer, places));
    auto rationale = rationale_of(set);
    auto confidence = rationale == single_match_rationale ? std::string_view("high") : std::string_view("medium");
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

// The one place a text matches, labelled; none for no part, no match, several, or a record unsure
// of its place. An area that holds a place the gazetteer does not know is its place: the text lies
// there, though the review asks.
Result<std::optional<GazetteerPlace>> place_of_text_on(GazetteerConnection& gazetteer, std::string_view place_text) {
    auto [places, certain, unsure, beside, own_place_unknown] = BV_TRY(compute_match_set(gazetteer, place_text));
    if (places.size() != 1 || !certain || unsure) return std::optional<GazetteerPlace>();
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
