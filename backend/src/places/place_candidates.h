// Offline matching of a fact's place text against the gazetteer: the candidates offered for
// review, and the resolution of a text (or a chosen gazetteer id) to at most one map place.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/levels.h"
#include "core/result.h"
#include "db/records.h"
#include "places/gazetteer.h"

namespace brevanty {

// One proposed resolution of a recorded place: offline, from the local model, or by hand.
struct PlaceCandidate {
    std::string id;
    PlaceAddress address;
    double latitude = 0;
    double longitude = 0;
    std::string source;
    std::string confidence;
    std::string rationale;
    std::vector<std::string> alternatives;
    bool requires_confirmation = false;
    bool operator==(const PlaceCandidate&) const = default;
};

// Where a candidate comes from: the offline gazetteer, the local model, or a point the user set.
inline constexpr std::string_view offline_candidate_source = "offline";
inline constexpr std::string_view ai_candidate_source = "ai";
inline constexpr std::string_view manual_candidate_source = "manual";
inline constexpr std::array<std::string_view, 3> candidate_sources{offline_candidate_source, ai_candidate_source,
                                                                   manual_candidate_source};
inline constexpr json::Words candidate_source_words{"", candidate_sources};
inline constexpr std::string_view single_match_rationale = "Exact offline gazetteer match";
inline constexpr std::string_view several_matches_rationale = "Multiple offline gazetteer matches need context";
// The gazetteer does not know the place the text names first; the answer is the area a later part
// names ("Govan, Lanarkshire": Lanarkshire).
inline constexpr std::string_view unknown_place_rationale =
    "The place itself is not in the offline gazetteer; its area is";
// A part of the text names what the gazetteer does not place where the answer lies ("Nicosia,
// Sicilia" where no Sicilia holds the Nicosia found): the part follows the words.
inline constexpr std::string_view part_not_placed_rationale = "The offline gazetteer does not place this part: ";
// No place bears a part as the record spells it, and it was read as the place of a spelling one or two
// letters from it, or cut short ("Missisippi", "Pennsylva"): the words say what was read as what
// ("'Missisippi' as Mississippi").
inline constexpr std::string_view respelled_rationale = "Spelling not in the offline gazetteer: read ";
// The record says the place is uncertain or only near ("near Dublin", "prob. Cork", "Cork?").
inline constexpr std::string_view unsure_record_rationale =
    "The record is unsure of this place or names a place near it";

// Candidates for a place text, sorted by id; "high" confidence when exactly one place matches,
// it is the place the text names and every part of the text is understood as it or a place that
// holds it, "medium" for every candidate otherwise (an area a later part names, where the gazetteer
// does not know the place itself, included). No part, no match: an
// empty list.
Result<std::vector<PlaceCandidate>> match_place_candidates(const std::filesystem::path& gazetteer,
                                                           std::string_view place_text);

// The one labelled place a text stands for on the map. A gazetteer id that names a place wins
// (a 2-byte id is a country code); otherwise the text must match exactly one place, which may be
// the area of a place the gazetteer does not know, but not a place a part of the text is not
// understood beside.
Result<std::optional<GazetteerPlace>> resolve_map_place(const std::filesystem::path& gazetteer,
                                                        std::string_view place_text,
                                                        const std::optional<std::string>& gazetteer_id);

// The candidate record of one place, with its label computed on the given connection.
Result<PlaceCandidate> build_offline_place_candidate(GazetteerConnection& gazetteer, const GazetteerPlace& place,
                                                     std::string_view confidence, std::string_view rationale);

// The candidates of one text, shared by every fact that carries it.
using SharedCandidates = std::shared_ptr<const std::vector<PlaceCandidate>>;

// Matching the place texts of a whole tree in one job: one gazetteer connection, opened on first
// need (a job with nothing to look up never opens it) and kept until the job ends, and each
// distinct text or gazetteer id looked up once. The gazetteer is read-only, so an answer found
// once stays true for the job; every answer equals that of the one-call functions above.
class PlaceMatcher {
public:
    explicit PlaceMatcher(std::filesystem::path gazetteer);

    // match_place_candidates of the text.
    Result<SharedCandidates> candidates(std::string_view place_text);
    // resolve_map_place of the text and id; none is nullptr. The place lives as long as the matcher.
    Result<const GazetteerPlace*> map_place(std::string_view place_text,
                                            const std::optional<std::string>& gazetteer_id);

private:
    Result<GazetteerConnection*> connection();
    Result<const GazetteerPlace*> place_of_text(std::string_view place_text);

    std::filesystem::path file_;
    std::optional<GazetteerConnection> connection_;
    TextMap<SharedCandidates> candidates_;
    TextMap<std::optional<GazetteerPlace>> places_by_text_;
    TextMap<std::optional<GazetteerPlace>> places_by_id_;
};

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<PlaceCandidate> {
    static constexpr std::string_view name = "PlaceCandidate";
    static constexpr auto fields =
        std::tuple_cat(std::tuple{field("id", &PlaceCandidate::id)}, flat(&PlaceCandidate::address),
                       std::tuple{
                           field("latitude", &PlaceCandidate::latitude),
                           field("longitude", &PlaceCandidate::longitude),
                           field("source", &PlaceCandidate::source, candidate_source_words),
                           field("confidence", &PlaceCandidate::confidence, level_words),
                           field("rationale", &PlaceCandidate::rationale),
                           field("alternatives", &PlaceCandidate::alternatives),
                           field("requiresConfirmation", &PlaceCandidate::requires_confirmation),
                       });
};

}  // namespace brevanty::json
