// Looking names up by their spelling: what a part no place bears may be a misspelling of.
// Takes: a connection and a part's spelling letters, or a place and an area.
// Gives: the spellings of area names or of towns and counties near the letters, the names and places of
// one spelling, and where a town or county lies within an area.
// Keeps: every look-up is bounded by the part (its letters with a letter or two left out, a spelling's
// rows), never by the size of an area: a place is placed by walking up from it. A gazetteer without the
// spelling index (a hand-made one) has it written into temporary tables on first need. The spellings near
// a part's letters are read once a connection, as the parts of a file's texts repeat.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "places/gazetteer_internal.h"
#include "places/gazetteer_search_index.h"

namespace brevanty {

std::size_t spelling_distance(std::string_view a, std::string_view b, std::size_t most) {
    constexpr std::size_t longest = 63;
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > most || b.size() > longest) return most + 1;
    // Three rows of the table: the one before the last, the last, the one filled.
    std::array<std::size_t, longest + 1> before{}, last{}, row{};
    std::iota(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(b.size()) + 1, std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t least = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
            least = std::min(least, row[j]);
        }
        if (least > most) return most + 1;
        std::swap(before, last);
        std::swap(last, row);
    }
    return std::min(last[b.size()], most + 1);
}

namespace {

// The connection, its spelling index ready: the file's own, else one written for this connection.
Result<GazetteerConnection::Impl*> indexed(GazetteerConnection& gazetteer) {
    auto& impl = gazetteer.impl();
    if (!impl.spelling_index_ready) {
        if (BV_TRY(impl.conn.query_value<int64_t>(
                "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='spelling_variants'")) == 0)
            BV_TRY_STATUS(write_spelling_index(impl.conn, "temp"));
        impl.spelling_index_ready = true;
    }
    return &impl;
}

Result<std::vector<AreaSpelling>> read_area_spellings(db::Statement& statement) {
    std::vector<AreaSpelling> spellings;
    while (BV_TRY(statement.step()))
        spellings.push_back({BV_TRY(statement.get<std::string>(0)), BV_TRY(statement.get<std::string>(1)),
                             BV_TRY(statement.get<std::string>(2))});
    return spellings;
}

}  // namespace

Result<std::vector<NearSpelling>> query_spellings_near(GazetteerConnection& gazetteer, Spelled kind,
                                                       std::string_view letters, std::size_t most) {
    auto& impl = *BV_TRY(indexed(gazetteer));
    constexpr std::size_t most_kept = 50'000;
    auto key = fmt::format("{}{}{}", kind == Spelled::Places ? 'p' : 'a', most, letters);
    if (auto known = impl.near_spellings.find(key); known != impl.near_spellings.end()) return known->second;
    auto* statement = BV_TRY(impl.statement(impl.spelling_variants_of,
                                            "SELECT s.letters,s.far FROM spelling_variants v JOIN spellings s ON "
                                            "s.id=v.spelling WHERE v.variant=?1 AND v.kind=?2"));
    std::vector<std::pair<std::string, bool>> found;
    for (const auto& variant : spelling_keys(letters, std::min<std::size_t>(most, 2))) {
        statement->reset();
        BV_TRY_STATUS(statement->bind_all(variant, static_cast<int64_t>(kind == Spelled::Places)));
        while (BV_TRY(statement->step())) {
            auto spelling = BV_TRY(statement->get<std::string>(0));
            // the first letters meet; the others are as many or a few more or fewer
            if (spelling.size() + most >= letters.size() && spelling.size() <= letters.size() + most)
                found.emplace_back(std::move(spelling), BV_TRY(statement->get<int64_t>(1)) != 0);
        }
    }
    std::ranges::sort(found);
    auto [first, last] = std::ranges::unique(found);
    found.erase(first, last);
    std::vector<NearSpelling> near;
    for (auto& [spelling, far] : found)
        if (auto changed = spelling_distance(letters, spelling, most); changed <= (far ? most : 1))
            near.push_back({std::move(spelling), changed});
    if (impl.near_spellings.size() >= most_kept) impl.near_spellings.clear();
    return impl.near_spellings.emplace(std::move(key), std::move(near)).first->second;
}

Result<std::vector<AreaSpelling>> query_area_spellings(GazetteerConnection& gazetteer, std::string_view letters) {
    auto& impl = *BV_TRY(indexed(gazetteer));
    auto* statement = BV_TRY(
        impl.statement(impl.area_spellings_of, "SELECT letters,name,level FROM area_spellings WHERE letters=?1"));
    BV_TRY_STATUS(statement->bind(1, letters));
    return read_area_spellings(*statement);
}

Result<std::vector<AreaSpelling>> query_area_spellings_going_on(GazetteerConnection& gazetteer,
                                                                std::string_view letters) {
    auto& impl = *BV_TRY(indexed(gazetteer));
    auto* statement = BV_TRY(impl.statement(
        impl.area_spellings_going_on, "SELECT letters,name,level FROM area_spellings WHERE letters>?1 AND letters<?2"));
    BV_TRY_STATUS(statement->bind_all(letters, search_index::prefix_end(letters)));
    return read_area_spellings(*statement);
}

Result<std::vector<GazetteerPlace>> query_places_by_name_going_on(GazetteerConnection& gazetteer,
                                                                  std::string_view normalized) {
    auto& impl = gazetteer.impl();
    auto* statement = BV_TRY(impl.statement(
        impl.places_named_going_on,
        fmt::format("SELECT DISTINCT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                    "FROM place_names n JOIN places p ON p.id=n.place_id WHERE n.normalized>?1 AND n.normalized<?2 "
                    "AND p.id NOT LIKE '{}%'",
                    added_town_prefix)));
    auto words = std::string(normalized) + " ";
    BV_TRY_STATUS(statement->bind_all(words, search_index::prefix_end(words)));
    return read_gazetteer_places(*statement);
}

Result<std::vector<GazetteerPlace>> query_places_spelled(GazetteerConnection& gazetteer, std::string_view letters) {
    auto& impl = *BV_TRY(indexed(gazetteer));
    auto* statement =
        BV_TRY(impl.statement(impl.places_spelled,
                              "SELECT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                              "FROM spelled_places s JOIN places p ON p.id=s.place_id WHERE s.letters=?1"));
    BV_TRY_STATUS(statement->bind(1, letters));
    return read_gazetteer_places(*statement);
}

Result<std::optional<PlaceWithin>> query_place_within(GazetteerConnection& gazetteer, const GazetteerPlace& place,
                                                      const std::string& area_id) {
    if ((place.level != "locality" && place.level != "county") || is_added_town(place.id))
        return std::optional<PlaceWithin>();
    const auto* members = BV_TRY(query_area_members(gazetteer, area_id));
    std::vector<std::string> tops{area_id};
    tops.insert(tops.end(), members->ids.begin(), members->ids.end());
    tops.insert(tops.end(), members->fallback_ids.begin(), members->fallback_ids.end());
    auto top_of = [&](const std::string& id) { return std::ranges::find(tops, id) - tops.begin(); };
    if (top_of(place.id) < std::ssize(tops)) return std::optional<PlaceWithin>();
    auto ancestors = BV_TRY(gazetteer_place_ancestors(gazetteer, place));
    for (std::size_t step = 0; step < ancestors.size(); ++step) {
        auto top = top_of(ancestors[step]);
        if (top == std::ssize(tops)) continue;
        PlaceWithin within{.steps = step + 1, .from = static_cast<std::size_t>(top)};
        within.path.assign(ancestors.rend() - static_cast<std::ptrdiff_t>(step), ancestors.rend());
        within.path.push_back(place.id);
        return std::optional<PlaceWithin>(std::move(within));
    }
    return std::optional<PlaceWithin>();
}

}  // namespace brevanty
