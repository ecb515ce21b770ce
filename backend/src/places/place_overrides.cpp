/*
 * Stores and removes a tree's place overrides in its tree database, keyed by the normalised raw
 * place text. Storing first checks that the text and id resolve to a map place. If they don't, it
 * fails with the unknown-map-place message before the tree is opened. An upsert then replaces any
 * id already kept under that key.
 */
#include "places/place_overrides.h"

#include <string>

#include "db/tree_db.h"
#include "places/place_candidates.h"

namespace brevanty {

Status store_place_override(const std::filesystem::path& data_dir, const std::filesystem::path& gazetteer,
                            std::string_view tree_id, std::string_view raw_place, std::string_view gazetteer_id) {
    if (!BV_TRY(resolve_map_place(gazetteer, raw_place, std::string(gazetteer_id))))
        return fail(std::string(unknown_map_place_message));
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // ON CONFLICT keeps one row per key, so saving the same text again overwrites its id instead
    // of adding a row.
    BV_TRY(
        conn.execute("INSERT INTO place_overrides(raw_place_key,gazetteer_id) VALUES(?1,?2) "
                     "ON CONFLICT(raw_place_key) DO UPDATE SET gazetteer_id=excluded.gazetteer_id",
                     normalize_place_text(raw_place), gazetteer_id));
    return {};
}

Status delete_place_override(const std::filesystem::path& data_dir, std::string_view tree_id,
                             std::string_view raw_place) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // The key is normalised as on store, so any spelling that normalises alike clears the row.
    // When no row matches, nothing is deleted and the call still succeeds.
    BV_TRY(conn.execute("DELETE FROM place_overrides WHERE raw_place_key=?1", normalize_place_text(raw_place)));
    return {};
}

}  // namespace brevanty
