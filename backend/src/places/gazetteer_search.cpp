// The gazetteer search offered as the user types. With the search index (see
// gazetteer_search_index.cpp) it reads a bounded number of rows whatever the prefix; without it,
// it scans every name.

#include <set>

#include "places/gazetteer_internal.h"
#include "places/gazetteer_search_index.h"

namespace brevanty {

namespace {

using Rank = int64_t;

Result<bool> has_search_index(db::Connection& conn) {
    auto statement = BV_TRY(conn.prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    BV_TRY_STATUS(statement.bind(1, search_index::prefixes_table));
    return statement.step();
}

// Ranks of the places with a name equal to the query, in rank order.
Result<std::vector<Rank>> exact_ranks(db::Connection& conn, std::string_view query) {
    auto statement = BV_TRY(conn.prepare("SELECT search_rank FROM place_search WHERE normalized=?1 ORDER BY 1"));
    BV_TRY_STATUS(statement.bind(1, query));
    std::vector<Rank> ranks;
    while (BV_TRY(statement.step())) ranks.push_back(BV_TRY(statement.get<Rank>(0)));
    return ranks;
}

// The first `wanted` ranks of the stored list of a frequent prefix that are not in `skip`; none
// when the prefix has no list or its list is cut short before enough were found.
Result<std::optional<std::vector<Rank>>> ranks_from_prefix_list(db::Connection& conn, std::string_view query,
                                                                const std::set<Rank>& skip, std::size_t wanted) {
    auto statement = BV_TRY(conn.prepare("SELECT complete,ranks FROM place_search_prefixes WHERE prefix=?1"));
    BV_TRY_STATUS(statement.bind(1, query));
    if (!BV_TRY(statement.step())) return std::optional<std::vector<Rank>>();
    bool complete = BV_TRY(statement.get<int64_t>(0)) != 0;
    std::vector<Rank> ranks;
    for (Rank rank : search_index::decode_ranks(BV_TRY(statement.get<std::string>(1)))) {
        if (ranks.size() == wanted) break;
        if (!skip.contains(rank)) ranks.push_back(rank);
    }
    if (ranks.size() < wanted && !complete) return std::optional<std::vector<Rank>>();
    return std::optional<std::vector<Rank>>(std::move(ranks));
}

// The smallest `wanted` ranks, not in `skip`, of the places with a name that begins with the
// query and is longer than it: a range of the name index.
Result<std::vector<Rank>> ranks_from_range(db::Connection& conn, std::string_view query, const std::set<Rank>& skip,
                                           std::size_t wanted) {
    auto statement = BV_TRY(conn.prepare("SELECT search_rank FROM place_search WHERE normalized>?1 AND normalized<?2"));
    BV_TRY_STATUS(statement.bind_all(query, search_index::prefix_end(query)));
    std::set<Rank> best;
    while (BV_TRY(statement.step())) {
        Rank rank = BV_TRY(statement.get<Rank>(0));
        if (skip.contains(rank)) continue;
        if (best.size() == wanted && rank >= *best.rbegin()) continue;
        best.insert(rank);
        if (best.size() > wanted) best.erase(std::prev(best.end()));
    }
    return std::vector<Rank>(best.begin(), best.end());
}

Result<std::vector<GazetteerPlace>> places_by_rank(db::Connection& conn, const std::vector<Rank>& ranks) {
    auto statement =
        BV_TRY(conn.prepare("SELECT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                            "FROM place_search_order o JOIN places p ON p.id=o.place_id WHERE o.search_rank=?1"));
    std::vector<GazetteerPlace> places;
    for (Rank rank : ranks) {
        statement.reset();
        BV_TRY_STATUS(statement.bind(1, rank));
        if (BV_TRY(statement.step())) places.push_back(BV_TRY(read_gazetteer_place_row(statement)));
    }
    return places;
}

// Places with a name equal to the query come first, so they are taken whole from the name
// index; the rest come from the stored list of a frequent prefix or from a bounded range.
Result<std::vector<GazetteerPlace>> search_with_index(GazetteerConnection& gazetteer, std::string_view query) {
    auto& conn = gazetteer.impl().conn;
    auto exact = BV_TRY(exact_ranks(conn, query));
    std::vector<Rank> chosen(
        exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(std::min(exact.size(), gazetteer_search_limit)));
    if (chosen.size() < gazetteer_search_limit) {
        std::set<Rank> skip(exact.begin(), exact.end());
        std::size_t wanted = gazetteer_search_limit - chosen.size();
        auto more = BV_TRY(ranks_from_prefix_list(conn, query, skip, wanted));
        if (!more) more = BV_TRY(ranks_from_range(conn, query, skip, wanted));
        chosen.insert(chosen.end(), more->begin(), more->end());
    }
    return places_by_rank(conn, chosen);
}

// A place counts as an exact match when any of its names equals the query.
Result<std::vector<GazetteerPlace>> search_by_scan(GazetteerConnection& gazetteer, std::string_view query) {
    auto statement = BV_TRY(gazetteer.impl().conn.prepare(
        "SELECT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
        "FROM (SELECT place_id,MAX(normalized=?1) AS exact FROM place_names WHERE normalized LIKE ?1 || '%' "
        "GROUP BY place_id) m JOIN places p ON p.id=m.place_id "
        "ORDER BY m.exact DESC, p.level='locality' DESC, p.name, p.id LIMIT 12"));
    BV_TRY_STATUS(statement.bind(1, query));
    return read_gazetteer_places(statement);
}

Result<std::vector<GazetteerHit>> to_hits(GazetteerConnection& gazetteer, const std::vector<GazetteerPlace>& places) {
    std::vector<GazetteerHit> hits;
    hits.reserve(places.size());
    for (const auto& place : places) {
        hits.push_back(GazetteerHit{
            .id = place.id,
            .name = place.name,
            .label = BV_TRY(gazetteer_place_label(gazetteer, place)),
            .level = place.level,
            .country_code = place.country_code,
            .longitude = place.longitude,
            .latitude = place.latitude,
        });
    }
    return hits;
}

enum class SearchWay { Best, Scan };

Result<std::vector<GazetteerHit>> search(const std::filesystem::path& file, std::string_view query, SearchWay way) {
    auto normalized = normalize_place_text(query);
    if (normalized.size() < 2) return std::vector<GazetteerHit>();
    auto gazetteer = BV_TRY(open_gazetteer_readonly(file));
    bool indexed = way == SearchWay::Best && BV_TRY(has_search_index(gazetteer.impl().conn));
    auto places =
        indexed ? BV_TRY(search_with_index(gazetteer, normalized)) : BV_TRY(search_by_scan(gazetteer, normalized));
    return to_hits(gazetteer, places);
}

}  // namespace

Result<std::vector<GazetteerHit>> search_gazetteer_places(const std::filesystem::path& gazetteer,
                                                          std::string_view query) {
    return search(gazetteer, query, SearchWay::Best);
}

namespace detail {
Result<std::vector<GazetteerHit>> search_gazetteer_by_scan(const std::filesystem::path& gazetteer,
                                                           std::string_view query) {
    return search(gazetteer, query, SearchWay::Scan);
}
}  // namespace detail

}  // namespace brevanty
