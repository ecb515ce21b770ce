#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "places/gazetteer_internal.h"

namespace brevanty {

int level_rank(std::string_view level) {
    if (level == "locality") return 4;
    if (level == "county") return 3;
    if (level == "region") return 2;
    if (level == "country") return 1;
    return 0;
}

int place_level(const std::vector<GazetteerPlace>& places) {
    int best = 0;
    for (const auto& place : places) best = std::max(best, level_rank(place.level));
    return best;
}

GazetteerConnection::GazetteerConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GazetteerConnection::GazetteerConnection(GazetteerConnection&&) noexcept = default;
GazetteerConnection& GazetteerConnection::operator=(GazetteerConnection&&) noexcept = default;
GazetteerConnection::~GazetteerConnection() = default;

Result<db::Statement*> GazetteerConnection::Impl::statement(std::optional<db::Statement>& slot, std::string_view sql) {
    if (!slot) slot = BV_TRY(conn.prepare(sql));
    slot->reset();
    return &*slot;
}

Result<GazetteerConnection> open_gazetteer_readonly(const std::filesystem::path& file) {
    // Read-only without the create flag: a missing file fails instead of becoming an empty
    // database. No pragma: the connection keeps a new connection's defaults (5 s busy time-out).
    auto impl = std::make_unique<GazetteerConnection::Impl>();
    impl->conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadOnly, 5000));
    return GazetteerConnection(std::move(impl));
}

Result<GazetteerPlace> read_gazetteer_place_row(const db::Statement& row) {
    GazetteerPlace place;
    place.id = BV_TRY(row.get<std::string>(0));
    place.level = BV_TRY(row.get<std::string>(1));
    place.name = BV_TRY(row.get<std::string>(2));
    place.country_code = BV_TRY(row.get<std::string>(3));
    place.admin1_code = BV_TRY(row.get<std::optional<std::string>>(4));
    place.longitude = BV_TRY(row.get<double>(5));
    place.latitude = BV_TRY(row.get<double>(6));
    return place;
}

Result<std::vector<GazetteerPlace>> read_gazetteer_places(db::Statement& statement) {
    std::vector<GazetteerPlace> places;
    while (BV_TRY(statement.step())) places.push_back(BV_TRY(read_gazetteer_place_row(statement)));
    return places;
}

Result<std::vector<GazetteerPlace>> query_places_by_normalized_name(GazetteerConnection& gazetteer,
                                                                    std::string_view normalized) {
    auto& impl = gazetteer.impl();
    auto* statement =
        BV_TRY(impl.statement(impl.places_by_name,
                              "SELECT DISTINCT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                              "FROM place_names n JOIN places p ON p.id=n.place_id WHERE n.normalized=?1"));
    BV_TRY_STATUS(statement->bind(1, normalized));
    return read_gazetteer_places(*statement);
}

Result<std::optional<GazetteerPlace>> query_place_by_id(GazetteerConnection& gazetteer, std::string_view id) {
    auto& impl = gazetteer.impl();
    auto* statement = BV_TRY(impl.statement(
        impl.place_by_id, "SELECT id,level,name,country_code,admin1_code,longitude,latitude FROM places WHERE id=?1"));
    BV_TRY_STATUS(statement->bind(1, id));
    if (!BV_TRY(statement->step())) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(read_gazetteer_place_row(*statement)));
}

namespace {

Result<const GazetteerConnection::Impl::Extras*> extras_of(GazetteerConnection::Impl& impl) {
    if (!impl.extras) {
        GazetteerConnection::Impl::Extras extras;
        auto tables = BV_TRY(impl.conn.prepare(
            "SELECT name FROM sqlite_master WHERE type='table' AND name IN ('area_members','own_region_names',"
            "'left_out_names','plain_names','abbreviations','period_names','qualifier_names') "
            "UNION ALL SELECT 'population' FROM pragma_table_info('places') WHERE name='population'"));
        while (BV_TRY(tables.step())) {
            auto name = BV_TRY(tables.get<std::string>(0));
            extras.members = extras.members || name == "area_members";
            extras.region_names = extras.region_names || name == "own_region_names";
            extras.population = extras.population || name == "population";
            extras.left_out_names = extras.left_out_names || name == "left_out_names";
            extras.plain_names = extras.plain_names || name == "plain_names";
            extras.abbreviations = extras.abbreviations || name == "abbreviations";
            extras.period_names = extras.period_names || name == "period_names";
            extras.qualifier_names = extras.qualifier_names || name == "qualifier_names";
        }
        impl.extras = extras;
    }
    return &*impl.extras;
}

}  // namespace

Result<const AreaMembers*> query_area_members(GazetteerConnection& gazetteer, const std::string& id) {
    auto& impl = gazetteer.impl();
    if (auto known = impl.members.find(id); known != impl.members.end()) return &known->second;
    AreaMembers members;
    if (BV_TRY(extras_of(impl))->members) {
        auto* statement = BV_TRY(impl.statement(
            impl.members_of, "SELECT member_id,member_country,fallback FROM area_members WHERE area_id=?1"));
        BV_TRY_STATUS(statement->bind(1, id));
        while (BV_TRY(statement->step())) {
            auto member = BV_TRY(statement->get<std::string>(0));
            auto country = BV_TRY(statement->get<std::string>(1));
            (BV_TRY(statement->get<int64_t>(2)) ? members.fallback_ids : members.ids).push_back(std::move(member));
            if (std::find(members.countries.begin(), members.countries.end(), country) == members.countries.end())
                members.countries.push_back(std::move(country));
        }
    }
    return &impl.members.emplace(id, std::move(members)).first->second;
}

Result<int64_t> query_place_population(GazetteerConnection& gazetteer, const std::string& id) {
    auto& impl = gazetteer.impl();
    if (auto known = impl.populations.find(id); known != impl.populations.end()) return known->second;
    int64_t population = 0;
    if (BV_TRY(extras_of(impl))->population) {
        auto* statement = BV_TRY(impl.statement(impl.population_of, "SELECT population FROM places WHERE id=?1"));
        BV_TRY_STATUS(statement->bind(1, id));
        if (BV_TRY(statement->step())) population = BV_TRY(statement->get<std::optional<int64_t>>(0)).value_or(0);
    }
    impl.populations.emplace(id, population);
    return population;
}

namespace {

// The places a table of the builder's that pairs a normalised text with a place id names; none for
// a gazetteer without that table.
Result<std::vector<GazetteerPlace>> places_named_in(GazetteerConnection::Impl& impl, bool present,
                                                    std::optional<db::Statement>& slot, std::string_view table,
                                                    std::string_view text) {
    if (!present) return std::vector<GazetteerPlace>();
    auto* statement = BV_TRY(impl.statement(
        slot, fmt::format("SELECT DISTINCT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                          "FROM {} n JOIN places p ON p.id=n.place_id WHERE n.normalized=?1",
                          table)));
    BV_TRY_STATUS(statement->bind(1, text));
    return read_gazetteer_places(*statement);
}

}  // namespace

Result<std::vector<GazetteerPlace>> query_places_by_own_region_name(GazetteerConnection& gazetteer,
                                                                    std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->region_names, impl.places_by_region_name, "own_region_names",
                           normalized);
}

Result<std::vector<GazetteerPlace>> query_places_by_left_out_name(GazetteerConnection& gazetteer,
                                                                  std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->left_out_names, impl.places_by_left_out_name,
                           "left_out_names", normalized);
}

Result<std::vector<GazetteerPlace>> query_places_by_plain_name(GazetteerConnection& gazetteer, std::string_view plain) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->plain_names, impl.places_by_plain_name, "plain_names", plain);
}

Result<std::vector<GazetteerPlace>> query_places_by_abbreviation(GazetteerConnection& gazetteer,
                                                                 std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->abbreviations, impl.places_by_abbreviation, "abbreviations",
                           normalized);
}

Result<std::vector<GazetteerPlace>> query_places_by_period_name(GazetteerConnection& gazetteer,
                                                                std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->period_names, impl.places_by_period_name, "period_names",
                           normalized);
}

Result<std::vector<GazetteerPlace>> query_places_by_qualifier_name(GazetteerConnection& gazetteer,
                                                                   std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->qualifier_names, impl.places_by_qualifier_name,
                           "qualifier_names", normalized);
}

Result<std::vector<PlacePoint>> query_town_points(GazetteerConnection& gazetteer, std::string_view parent_id) {
    auto& impl = gazetteer.impl();
    auto* statement = BV_TRY(
        impl.statement(impl.towns_of, "SELECT latitude,longitude FROM places WHERE parent_id=?1 AND level='locality'"));
    BV_TRY_STATUS(statement->bind(1, parent_id));
    std::vector<PlacePoint> points;
    while (BV_TRY(statement->step()))
        points.push_back({BV_TRY(statement->get<double>(0)), BV_TRY(statement->get<double>(1))});
    return points;
}

namespace {

// The name and parent of an enclosing place; none when it has no row. Many places of one answer
// share their county, region and country, so each is read once per connection.
Result<const GazetteerConnection::Impl::AncestorRow*> ancestor_row(GazetteerConnection::Impl& impl,
                                                                   const std::string& id) {
    if (auto known = impl.ancestors.find(id); known != impl.ancestors.end())
        return known->second ? &*known->second : nullptr;
    auto* step = BV_TRY(impl.statement(impl.name_and_parent_of, "SELECT name,parent_id FROM places WHERE id=?1"));
    BV_TRY_STATUS(step->bind(1, id));
    std::optional<GazetteerConnection::Impl::AncestorRow> row;
    if (BV_TRY(step->step()))
        row = {BV_TRY(step->get<std::string>(0)), BV_TRY(step->get<std::optional<std::string>>(1))};
    auto& stored = impl.ancestors.emplace(id, std::move(row)).first->second;
    return stored ? &*stored : nullptr;
}

// Walks the places that enclose `place`, from the nearest outwards, calling `visit(id, row)` for
// each; a parent without a row, a NULL parent or a cycle ends the walk. The place's own id is not
// marked visited: a chain leading back to it reads it once more.
template <typename Visit>
Status walk_enclosing_places(GazetteerConnection::Impl& impl, const GazetteerPlace& place, Visit visit) {
    auto* parent_of = BV_TRY(impl.statement(impl.parent_of, "SELECT parent_id FROM places WHERE id=?1"));
    BV_TRY_STATUS(parent_of->bind(1, place.id));
    std::optional<std::string> parent;
    if (BV_TRY(parent_of->step())) parent = BV_TRY(parent_of->get<std::optional<std::string>>(0));

    std::unordered_set<std::string> visited;
    while (parent && visited.insert(*parent).second) {
        const auto* row = BV_TRY(ancestor_row(impl, *parent));
        if (!row) break;
        visit(*parent, *row);
        parent = row->parent_id;
    }
    return {};
}

}  // namespace

Result<std::string> gazetteer_place_label(GazetteerConnection& gazetteer, const GazetteerPlace& place) {
    std::vector<std::string> names{place.name};
    BV_TRY_STATUS(walk_enclosing_places(gazetteer.impl(), place, [&](const std::string&, const auto& row) {
        if (std::find(names.begin(), names.end(), row.name) == names.end()) names.push_back(row.name);
    }));
    std::string label;
    for (const auto& name : names) {
        if (!label.empty()) label += ", ";
        label += name;
    }
    return label;
}

Result<std::vector<std::string>> gazetteer_place_ancestors(GazetteerConnection& gazetteer,
                                                           const GazetteerPlace& place) {
    std::vector<std::string> ids;
    BV_TRY_STATUS(
        walk_enclosing_places(gazetteer.impl(), place, [&](const std::string& id, const auto&) { ids.push_back(id); }));
    return ids;
}

}  // namespace brevanty
