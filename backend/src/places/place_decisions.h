// Place decisions: what the user settled for the place text of one fact (a location approved on
// the map, a place skipped for now, a place that cannot be resolved), one `place_resolutions`
// row per fact. Decisions are light edits: no change entry, no new revision, no undo through the
// history; reverting is its own command.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty {

inline constexpr std::string_view place_status_approved = "approved";
inline constexpr std::string_view place_status_skipped = "skipped";
inline constexpr std::string_view place_status_unresolved = "permanently_unresolved";
inline constexpr std::array<std::string_view, 3> place_decision_statuses{place_status_approved, place_status_skipped,
                                                                         place_status_unresolved};
inline constexpr json::Words place_decision_status_words{"", place_decision_statuses};
// The status of a fact without a decision, as the review queue shows it.
inline constexpr std::string_view place_status_pending = "pending";

inline constexpr std::string_view invalid_place_status_message = "Invalid place review status";
inline constexpr std::string_view missing_location_message = "Choose a map location before approving this place";
inline constexpr std::string_view missing_place_fact_message = "Place event no longer exists";

// The decision the page saves for one fact's place. Apart from the fact and the status its
// fields are those of a PlaceCandidate; a point placed by hand has no gazetteer id.
struct PlaceResolutionInput {
    std::string fact_id;
    std::string status;
    std::optional<std::string> gazetteer_id;
    PlaceAddress address;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::string source;
    std::string confidence;
    std::string rationale;
};

// A decision as the queue, the summary and the map read it.
struct StoredPlaceResolution {
    std::string status;
    std::optional<std::string> gazetteer_id;
    std::string label;
    std::string country_code;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The body of `save_place_resolution`: checks the status and, for an approval, the location
// before the tree is opened, then that the fact exists, then inserts or replaces the fact's row.
Status upsert_place_resolution(const std::filesystem::path& data_dir, std::string_view tree_id,
                               const PlaceResolutionInput& input);

// The body of `revert_place_resolution`: removes the fact's decision, if it has one.
Status delete_place_resolution(const std::filesystem::path& data_dir, std::string_view tree_id,
                               std::string_view fact_id);

Result<bool> query_fact_exists(db::Connection& conn, std::string_view fact_id);

namespace detail {
// The queue, the summary and the map read each fact's decision in the same pass as the fact, by
// joining `place_resolutions` as `r` and selecting these columns:
// whether there is a row, then status, gazetteer id, label, country code, latitude, longitude.
inline constexpr std::string_view decision_columns =
    "r.fact_id IS NOT NULL,r.status,r.gazetteer_id,r.label,r.country_code,r.latitude,r.longitude";
// Reads the decision columns starting at `first`; none when the fact has no row.
Result<std::optional<StoredPlaceResolution>> read_decision_columns(const db::Statement& row, int first);
}  // namespace detail

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<PlaceResolutionInput> {
    static constexpr std::string_view name = "PlaceResolutionInput";
    static constexpr auto fields = std::tuple_cat(
        std::tuple{
            field("factId", &PlaceResolutionInput::fact_id),
            field("status", &PlaceResolutionInput::status, place_decision_status_words),
            field("gazetteerId", &PlaceResolutionInput::gazetteer_id),
        },
        flat(&PlaceResolutionInput::address),
        std::tuple{
            field("latitude", &PlaceResolutionInput::latitude),
            field("longitude", &PlaceResolutionInput::longitude),
            field("source", &PlaceResolutionInput::source),
            field("confidence", &PlaceResolutionInput::confidence),
            field("rationale", &PlaceResolutionInput::rationale),
        });
};

}  // namespace brevanty::json
