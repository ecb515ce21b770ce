/*
 * Saves, replaces and removes the one decision a fact may have in the tree's place_resolutions
 * table, and reads a decision back from a joined row. Saving checks the status word, and for an
 * approval both coordinates, before the tree is opened. It then checks that the fact exists and
 * upserts by fact id. Reverting deletes without looking first, so reverting a fact with no
 * decision succeeds. read_decision_columns expects the columns in the order of
 * detail::decision_columns, starting from any offset.
 */
#include "places/place_decisions.h"

#include <algorithm>

#include "core/clock.h"
#include "db/tree_db.h"

namespace brevanty {

namespace {

// An exact, case-sensitive match against the three status words; "pending" is not one of them, so
// it can never be saved.
bool is_place_status(std::string_view status) {
    return std::ranges::find(place_decision_statuses, status) != place_decision_statuses.end();
}

}  // namespace

Status upsert_place_resolution(const std::filesystem::path& data_dir, std::string_view tree_id,
                               const PlaceResolutionInput& input) {
    if (!is_place_status(input.status)) return fail(std::string(invalid_place_status_message));
    // Only an approval needs a point, and it needs both coordinates: a latitude without a
    // longitude fails.
    if (input.status == place_status_approved && (!input.latitude || !input.longitude))
        return fail(std::string(missing_location_message));
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    if (!BV_TRY(query_fact_exists(conn, input.fact_id))) return fail(std::string(missing_place_fact_message));
    // Every column is written, so a second save leaves nothing of the first but the fact and the
    // context key; no change entry, no new revision.
    BV_TRY(conn.execute(
        "INSERT INTO place_resolutions(fact_id,status,gazetteer_id,label,locality,county,region,country,country_code,"
        "latitude,longitude,source,confidence,rationale,context_key,created_at) "
        "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,'',?15) "
        "ON CONFLICT(fact_id) DO UPDATE SET status=excluded.status,gazetteer_id=excluded.gazetteer_id,"
        "label=excluded.label,locality=excluded.locality,county=excluded.county,region=excluded.region,"
        "country=excluded.country,country_code=excluded.country_code,latitude=excluded.latitude,"
        "longitude=excluded.longitude,source=excluded.source,confidence=excluded.confidence,"
        "rationale=excluded.rationale,created_at=excluded.created_at",
        input.fact_id, input.status, input.gazetteer_id, input.address.label, input.address.locality,
        input.address.county, input.address.region, input.address.country, input.address.country_code, input.latitude,
        input.longitude, input.source, input.confidence, input.rationale, now_rfc3339()));
    return {};
}

Status delete_place_resolution(const std::filesystem::path& data_dir, std::string_view tree_id,
                               std::string_view fact_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // Neither the fact nor the row is checked first, so deleting an absent decision also succeeds.
    BV_TRY(conn.execute("DELETE FROM place_resolutions WHERE fact_id=?1", fact_id));
    return {};
}

Result<bool> query_fact_exists(db::Connection& conn, std::string_view fact_id) {
    // EXISTS gives 0 or 1; a failing query returns its error instead of false.
    return BV_TRY(conn.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM facts WHERE id=?1)", fact_id)) != 0;
}

namespace detail {

Result<std::optional<StoredPlaceResolution>> read_decision_columns(const db::Statement& row, int first) {
    // The first column is the `r.fact_id IS NOT NULL` flag: 0 means the left join found no row,
    // and the six columns after it are not read. With first = 5, as in the map query, status is
    // column 6 and longitude column 11.
    if (BV_TRY(row.get<int64_t>(first)) == 0) return std::optional<StoredPlaceResolution>();
    StoredPlaceResolution decision;
    decision.status = BV_TRY(row.get<std::string>(first + 1));
    decision.gazetteer_id = BV_TRY(row.get<std::optional<std::string>>(first + 2));
    decision.label = BV_TRY(row.get<std::string>(first + 3));
    decision.country_code = BV_TRY(row.get<std::string>(first + 4));
    decision.latitude = BV_TRY(row.get<std::optional<double>>(first + 5));
    decision.longitude = BV_TRY(row.get<std::optional<double>>(first + 6));
    return std::optional<StoredPlaceResolution>(std::move(decision));
}

}  // namespace detail

}  // namespace brevanty
