#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <ranges>
#include <unordered_set>
#include <utility>

#include "places/gazetteer_internal.h"
#include "places/place_geometry.h"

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
    // database. The file is read through memory mapped from it: a text's look-ups touch pages all
    // over it, and a mapped page costs no read call nor copy; otherwise a new connection's defaults
    // (5 s busy time-out).
    auto impl = std::make_unique<GazetteerConnection::Impl>();
    impl->conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadOnly, 5000));
    BV_TRY_STATUS(impl->conn.execute_batch("PRAGMA mmap_size=1073741824"));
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

namespace {

// The SQL condition that the id is no added town's (the prefix holds no LIKE wildcard).
std::string counted_towns_only(std::string_view id_column) {
    return fmt::format("{} NOT LIKE '{}%'", id_column, added_town_prefix);
}

}  // namespace

bool is_added_town(std::string_view id) {
    return id.starts_with(added_town_prefix);
}

Standing standing_of(std::string_view id) {
    if (!is_added_town(id)) return Standing::Counted;
    if (is_post_office_town(id)) return Standing::PostOffice;
    // a list's town is named by its point after the country, a table's place by its kind
    auto after_country = id.find(':', added_town_prefix.size());
    if (after_country == std::string_view::npos || after_country + 1 >= id.size()) return Standing::Listed;
    auto next = id[after_country + 1];
    return (next >= 'a' && next <= 'z') ? Standing::OurTable : Standing::Listed;
}

namespace {

// The places a look-up by name found, each once in the order read (the builder's tables pair a name
// with a place once, a hand-made one may twice; SQL's DISTINCT would build a table for every look-up).
// The rows are read once a connection for
// each table and text; the kept rows are dropped all at once where they grow past a bound, so a long
// queue's memory stays bounded.
Result<std::vector<GazetteerPlace>> found_by_name(GazetteerConnection::Impl& impl, std::optional<db::Statement>& slot,
                                                  std::string_view sql, std::string_view table, std::string_view text) {
    constexpr std::size_t most_kept = 200'000;
    auto key = fmt::format("{}\n{}", table, text);
    auto known = impl.named.find(key);
    if (known == impl.named.end()) {
        auto* statement = BV_TRY(impl.statement(slot, sql));
        BV_TRY_STATUS(statement->bind(1, text));
        std::vector<GazetteerPlace> read;
        for (auto& place : BV_TRY(read_gazetteer_places(*statement)))
            if (std::ranges::find(read, place.id, &GazetteerPlace::id) == read.end()) read.push_back(std::move(place));
        if (impl.named.size() >= most_kept) impl.named.clear();
        known = impl.named.emplace(std::move(key), std::move(read)).first;
    }
    return known->second;
}

}  // namespace

Result<std::vector<GazetteerPlace>> query_places_by_normalized_name(GazetteerConnection& gazetteer,
                                                                    std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return found_by_name(impl, impl.places_by_name,
                         "SELECT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                         "FROM place_names n JOIN places p ON p.id=n.place_id WHERE n.normalized=?1",
                         "place_names", normalized);
}

Result<std::optional<GazetteerPlace>> query_place_by_id(GazetteerConnection& gazetteer, std::string_view id) {
    auto& impl = gazetteer.impl();
    auto key = std::string(id);
    if (auto known = impl.places_by_id.find(key); known != impl.places_by_id.end()) return known->second;
    auto* statement = BV_TRY(impl.statement(
        impl.place_by_id, "SELECT id,level,name,country_code,admin1_code,longitude,latitude FROM places WHERE id=?1"));
    BV_TRY_STATUS(statement->bind(1, id));
    std::optional<GazetteerPlace> place;
    if (BV_TRY(statement->step())) place = BV_TRY(read_gazetteer_place_row(*statement));
    return impl.places_by_id.emplace(std::move(key), std::move(place)).first->second;
}

namespace {

Result<const GazetteerConnection::Impl::Extras*> extras_of(GazetteerConnection::Impl& impl) {
    if (!impl.extras) {
        GazetteerConnection::Impl::Extras extras;
        auto tables = BV_TRY(impl.conn.prepare(
            "SELECT name FROM sqlite_master WHERE type='table' AND name IN ('area_members','own_region_names',"
            "'left_out_names','plain_names','abbreviations','division_codes','period_names','qualifier_names',"
            "'shown_names') "
            "UNION ALL SELECT name FROM pragma_table_info('places') WHERE name IN ('population','feature_code')"));
        while (BV_TRY(tables.step())) {
            auto name = BV_TRY(tables.get<std::string>(0));
            extras.members = extras.members || name == "area_members";
            extras.region_names = extras.region_names || name == "own_region_names";
            extras.population = extras.population || name == "population";
            extras.left_out_names = extras.left_out_names || name == "left_out_names";
            extras.plain_names = extras.plain_names || name == "plain_names";
            extras.abbreviations = extras.abbreviations || name == "abbreviations";
            extras.division_codes = extras.division_codes || name == "division_codes";
            extras.period_names = extras.period_names || name == "period_names";
            extras.qualifier_names = extras.qualifier_names || name == "qualifier_names";
            extras.shown_names = extras.shown_names || name == "shown_names";
            extras.feature_codes = extras.feature_codes || name == "feature_code";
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
    constexpr std::size_t asked_before_read_whole = 500;
    auto& texts = impl.table_texts[std::string(table)];
    if (!texts.texts && ++texts.asked >= asked_before_read_whole) {
        std::unordered_set<std::string> all;
        auto read = BV_TRY(impl.conn.prepare(fmt::format("SELECT DISTINCT normalized FROM {}", table)));
        while (BV_TRY(read.step())) all.insert(BV_TRY(read.get<std::string>(0)));
        texts.texts = std::move(all);
    }
    if (texts.texts && !texts.texts->contains(std::string(text))) return std::vector<GazetteerPlace>();
    return found_by_name(impl, slot,
                         fmt::format("SELECT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
                                     "FROM {} n JOIN places p ON p.id=n.place_id WHERE n.normalized=?1",
                                     table),
                         table, text);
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

Result<std::vector<GazetteerPlace>> query_places_by_division_code(GazetteerConnection& gazetteer,
                                                                  std::string_view normalized) {
    auto& impl = gazetteer.impl();
    return places_named_in(impl, BV_TRY(extras_of(impl))->division_codes, impl.places_by_division_code,
                           "division_codes", normalized);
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
    auto key = std::string(parent_id);
    if (auto known = impl.town_points.find(key); known != impl.town_points.end()) return known->second;
    static const auto sql =
        fmt::format("SELECT latitude,longitude FROM places WHERE parent_id=?1 AND level='locality' AND {}",
                    counted_towns_only("id"));
    auto* statement = BV_TRY(impl.statement(impl.towns_of, sql));
    BV_TRY_STATUS(statement->bind(1, parent_id));
    std::vector<PlacePoint> points;
    while (BV_TRY(statement->step()))
        points.push_back({BV_TRY(statement->get<double>(0)), BV_TRY(statement->get<double>(1))});
    return impl.town_points.emplace(std::move(key), std::move(points)).first->second;
}

Result<std::vector<GazetteerPlace>> query_counties_in(GazetteerConnection& gazetteer, std::string_view region_id) {
    auto& impl = gazetteer.impl();
    auto key = std::string(region_id);
    if (auto known = impl.counties.find(key); known != impl.counties.end()) return known->second;
    auto* statement =
        BV_TRY(impl.statement(impl.counties_of,
                              "SELECT id,level,name,country_code,admin1_code,longitude,latitude FROM places WHERE "
                              "parent_id=?1 AND level='county'"));
    BV_TRY_STATUS(statement->bind(1, region_id));
    return impl.counties.emplace(std::move(key), BV_TRY(read_gazetteer_places(*statement))).first->second;
}

Result<std::optional<GazetteerPlace>> query_largest_town_in(GazetteerConnection& gazetteer, std::string_view area_id,
                                                            std::string_view feature_codes) {
    auto& impl = gazetteer.impl();
    auto* extras = BV_TRY(extras_of(impl));
    if (!extras->population || !extras->feature_codes) return std::optional<GazetteerPlace>();
    auto key = fmt::format("{}\n{}", area_id, feature_codes);
    if (auto known = impl.largest_towns.find(key); known != impl.largest_towns.end()) return known->second;
    static const auto sql = fmt::format(
        "SELECT id,level,name,country_code,admin1_code,longitude,latitude FROM places WHERE level='locality' AND "
        "(parent_id=?1 OR parent_id IN (SELECT id FROM places WHERE parent_id=?1 AND level='county')) AND "
        "feature_code LIKE ?2 AND {} ORDER BY coalesce(population,0) DESC LIMIT 1",
        counted_towns_only("id"));
    auto* statement = BV_TRY(impl.statement(impl.largest_town_in, sql));
    BV_TRY_STATUS(statement->bind(1, area_id));
    BV_TRY_STATUS(statement->bind(2, feature_codes));
    std::optional<GazetteerPlace> town;
    if (BV_TRY(statement->step())) town = BV_TRY(read_gazetteer_place_row(*statement));
    return impl.largest_towns.emplace(std::move(key), std::move(town)).first->second;
}

Result<std::string> query_feature_code(GazetteerConnection& gazetteer, std::string_view id) {
    auto& impl = gazetteer.impl();
    if (!BV_TRY(extras_of(impl))->feature_codes) return std::string();
    auto* statement =
        BV_TRY(impl.statement(impl.feature_code_of, "SELECT coalesce(feature_code,'') FROM places WHERE id=?1"));
    BV_TRY_STATUS(statement->bind(1, id));
    if (!BV_TRY(statement->step())) return std::string();
    return BV_TRY(statement->get<std::string>(0));
}

namespace {

// The name shown, own name and parent of a place; none when it has no row. Many places of one
// answer share their county, region and country, so each is read once per connection.
Result<const GazetteerConnection::Impl::AncestorRow*> ancestor_row(GazetteerConnection::Impl& impl,
                                                                   const std::string& id) {
    if (auto known = impl.ancestors.find(id); known != impl.ancestors.end())
        return known->second ? &*known->second : nullptr;
    // Gazetteers without names shown or people still label: the name is then the data's, the people 0.
    const auto* extras = BV_TRY(extras_of(impl));
    auto sql = fmt::format("SELECT {},p.parent_id,p.name,p.level,{} FROM places p {} WHERE p.id=?1",
                           extras->shown_names ? "coalesce(s.shown,p.name)" : "p.name",
                           extras->population ? "coalesce(p.population,0)" : "0",
                           extras->shown_names ? "LEFT JOIN shown_names s ON s.place_id=p.id" : "");
    auto* step = BV_TRY(impl.statement(impl.name_and_parent_of, sql));
    BV_TRY_STATUS(step->bind(1, id));
    std::optional<GazetteerConnection::Impl::AncestorRow> row;
    if (BV_TRY(step->step()))
        row = {BV_TRY(step->get<std::string>(0)), BV_TRY(step->get<std::optional<std::string>>(1)),
               BV_TRY(step->get<std::string>(2)), BV_TRY(step->get<std::string>(3)), BV_TRY(step->get<int64_t>(4))};
    auto& stored = impl.ancestors.emplace(id, std::move(row)).first->second;
    return stored ? &*stored : nullptr;
}

// Walks the places that enclose `place`, from the nearest outwards, calling `visit(id, row)` for
// each; a parent without a row, a NULL parent or a cycle ends the walk. The place's own id is not
// marked visited: a chain leading back to it reads it once more. The place's own row is read as its
// ancestors' are, once a connection: a text's readings ask where the same places lie again and again.
template <typename Visit>
Status walk_enclosing_places(GazetteerConnection::Impl& impl, const GazetteerPlace& place, Visit visit) {
    const auto* own = BV_TRY(ancestor_row(impl, place.id));
    auto parent = own ? own->parent_id : std::nullopt;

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

namespace {

using Enclosing = std::vector<std::pair<std::string, const GazetteerConnection::Impl::AncestorRow*>>;

Result<Enclosing> enclosing_places(GazetteerConnection::Impl& impl, const GazetteerPlace& place) {
    Enclosing enclosing;
    BV_TRY_STATUS(walk_enclosing_places(
        impl, place, [&](const std::string& id, const auto& row) { enclosing.emplace_back(id, &row); }));
    return enclosing;
}

// Whether an area's name shown says it is a city, no wider area ("Harare City", "Tbilisi
// Independent City", "Jelgava Republican City").
bool names_a_city(std::string_view shown) {
    static constexpr std::string_view kinds[]{" City",
                                              " Federal Territory",
                                              " Federal District",
                                              " Special District",
                                              " Capital District",
                                              " Urban Prefecture",
                                              " Unitary Authority"};
    return std::ranges::any_of(kinds, [&](std::string_view kind) { return shown.ends_with(kind); });
}

// The place's name and those of the places enclosing it, as labels show them; each left out whose
// name shown or own name is one listed already ("New York, United States", not "New York, New York,
// United States"), unless it is the one to add or an area shown by its kind.
Result<std::string> label_of(GazetteerConnection::Impl& impl, const GazetteerPlace& place, const Enclosing& enclosing,
                             std::string_view add = {}) {
    const auto* own = BV_TRY(ancestor_row(impl, place.id));
    std::string label = own ? own->name : place.name;
    std::vector<std::string> compared{label, place.name};
    // the area shown last, as the look-up reads its name: an area named so again just after it, with or
    // without its accents, is the same name twice running ("Saint-Pierre, Réunion", not "..., Réunion,
    // Reunion"); the place's own name is no area's ("Panamá, Panama" keeps its country)
    auto folded = [](const std::string& name) { return fold_place_text(normalize_place_text(name)); };
    std::string last_shown;
    for (const auto& [id, row] : enclosing) {
        auto listed = [&](const std::string& name) { return std::ranges::find(compared, name) != compared.end(); };
        // an area shown by its kind beside a town of its name stays where it is a region ("Leiria,
        // Leiria District"), a county of Ireland ("Sligo, County Sligo") or a county of three times the
        // town's people or more ("Udine, Provincia di Udine"; not "Chihuahua Municipality", which is the
        // city), unless the kind says it is the city itself ("Tbilisi Independent City")
        bool by_its_kind = row->name != row->own && !names_a_city(row->name) &&
                           (row->level == "region" || row->name.starts_with("County ") ||
                            (row->level == "county" && own && own->people > 0 && row->people >= 3 * own->people));
        // Mexico's records name a town and its state of one name both ("Chihuahua, Chihuahua"), as its
        // states are shown bare: the state stays after the town, so that the two never read alike.
        bool state_named_again = row->level == "region" && place.country_code == "MX" && !names_a_city(row->name);
        // a country named like the town ends the label where areas stand between them ("Luxembourg, Ville
        // de Luxembourg, Luxembourg Canton, Luxembourg"), not where the label would name it twice running
        bool named_running = folded(row->name) == last_shown;
        bool country_after_areas = row->level == "country" && label.find(", ") != std::string::npos && !named_running;
        if (id != add && !state_named_again &&
            (named_running || (!country_after_areas && (listed(row->name) || (listed(row->own) && !by_its_kind)))))
            continue;
        label += ", " + row->name;
        last_shown = folded(row->name);
        compared.insert(compared.end(), {row->name, row->own});
    }
    // One apostrophe, the one records and users type: the data writes both ("Homyel', Homyel’ Voblasc’").
    static constexpr std::string_view curly = "\u2019";
    for (auto at = label.find(curly); at != std::string::npos; at = label.find(curly, at + 1))
        label.replace(at, curly.size(), "'");
    return label;
}

// The label with `added` after the place's name, before its enclosing places.
std::string after_name(const std::string& label, const std::string& added) {
    auto comma = label.find(", ");
    return label.substr(0, comma) + added + (comma == std::string::npos ? "" : label.substr(comma));
}

// The label with the place's kind after its name, in the word its country uses where we know it
// ("Stirling Council, Western Australia" beside the town of Stirling), else its level ("Sydney
// (region)").
std::string with_level(const GazetteerPlace& place) {
    static constexpr std::array<std::array<std::string_view, 3>, 2> kinds{{
        {"AU", "county", " Council"},
        {"PS", "county", " Governorate"},
    }};
    for (const auto& [country, level, word] : kinds)
        if (place.country_code == country && place.level == level) return after_name(place.label, std::string(word));
    return after_name(place.label, " (" + place.level + ")");
}

}  // namespace

Result<std::string> gazetteer_place_label(GazetteerConnection& gazetteer, const GazetteerPlace& place) {
    auto& impl = gazetteer.impl();
    return label_of(impl, place, BV_TRY(enclosing_places(impl, place)));
}

namespace {

// The positions of the places that share a label with another, by label.
std::vector<std::vector<std::size_t>> equal_labels(const std::vector<GazetteerPlace>& places) {
    std::map<std::string, std::vector<std::size_t>> alike;
    for (std::size_t i = 0; i < places.size(); ++i) alike[places[i].label].push_back(i);
    std::vector<std::vector<std::size_t>> groups;
    for (auto& [label, members] : alike)
        if (members.size() > 1) groups.push_back(std::move(members));
    return groups;
}

bool lies_in(const Enclosing& enclosing, const std::string& id) {
    return std::ranges::find(enclosing, id, &Enclosing::value_type::first) != enclosing.end();
}

// The name, as labels show it, of the town nearest a town among the others of another name its
// parent holds directly, one with more people first: the town records would say it lies near. An
// added town, too little known to tell a place by, is none.
// None for a place that is no town or whose parent holds no other.
Result<std::optional<std::string>> town_near(GazetteerConnection& gazetteer, const GazetteerPlace& place) {
    if (place.level != "locality") return std::optional<std::string>{};
    auto& impl = gazetteer.impl();
    // A gazetteer without the builder's people counts has every town alike: the nearest wins.
    auto sql = fmt::format(
        "SELECT t.id,t.latitude,t.longitude,{} FROM places p JOIN places t ON t.parent_id=p.parent_id "
        "WHERE p.id=?1 AND t.level='locality' AND t.name<>p.name AND {}",
        BV_TRY(extras_of(impl))->population ? "COALESCE(t.population,0)" : "0", counted_towns_only("t.id"));
    auto* statement = BV_TRY(impl.statement(impl.towns_beside, sql));
    BV_TRY_STATUS(statement->bind(1, place.id));
    auto people = BV_TRY(query_place_population(gazetteer, place.id));
    const PlacePoint at{place.latitude, place.longitude};
    std::optional<std::string> nearest;
    std::pair<bool, double> best{true, 0};  // (not larger, km): the smallest wins
    while (BV_TRY(statement->step())) {
        std::pair<bool, double> here{
            BV_TRY(statement->get<int64_t>(3)) <= people,
            km_between(at, {BV_TRY(statement->get<double>(1)), BV_TRY(statement->get<double>(2))})};
        if (nearest && here >= best) continue;
        nearest = BV_TRY(statement->get<std::string>(0));
        best = here;
    }
    if (!nearest) return nearest;
    const auto* row = BV_TRY(ancestor_row(impl, *nearest));
    return row ? std::optional<std::string>{row->name} : std::optional<std::string>{};
}

}  // namespace

Status label_places_apart(GazetteerConnection& gazetteer, std::vector<GazetteerPlace>& places) {
    auto& impl = gazetteer.impl();
    std::vector<Enclosing> enclosing;
    for (auto& place : places) {
        auto around = BV_TRY(enclosing_places(impl, place));
        if (place.label.empty()) place.label = BV_TRY(label_of(impl, place, around));
        enclosing.push_back(std::move(around));
    }
    // First an area that holds another place of its label, or shares it with a town of its country
    // that the data puts beside it ("Sydney" the council and the city), says its kind.
    for (const auto& members : equal_labels(places)) {
        std::vector<std::size_t> holders;
        auto beside_its_town = [&](std::size_t k, std::size_t j) {
            return places[k].level != "locality" && places[j].level == "locality" &&
                   places[k].country_code == places[j].country_code;
        };
        for (auto k : members)
            if (std::ranges::any_of(
                    members, [&](auto j) { return lies_in(enclosing[j], places[k].id) || beside_its_town(k, j); }))
                holders.push_back(k);
        for (auto k : holders) places[k].label = with_level(places[k]);
    }
    // Then each place still of one label with others gets the nearest enclosing place its label
    // leaves out that not all the others lie in.
    for (const auto& members : equal_labels(places)) {
        std::vector<std::string> labels;
        for (auto k : members) {
            std::string label = places[k].label;
            for (const auto& [id, row] : enclosing[k]) {
                if (std::ranges::all_of(members, [&](auto j) { return j == k || lies_in(enclosing[j], id); })) continue;
                auto with = BV_TRY(label_of(impl, places[k], enclosing[k], id));
                if (with == places[k].label) continue;
                label = std::move(with);
                break;
            }
            labels.push_back(std::move(label));
        }
        for (std::size_t i = 0; i < members.size(); ++i) places[members[i]].label = std::move(labels[i]);
    }
    // Last, towns the data encloses alike ("Warton, Lancashire" twice) say which town each lies
    // near, where that tells them apart.
    for (const auto& members : equal_labels(places)) {
        std::vector<std::optional<std::string>> near;
        for (auto k : members) near.push_back(BV_TRY(town_near(gazetteer, places[k])));
        for (std::size_t i = 0; i < members.size(); ++i)
            if (near[i] && std::ranges::count(near, near[i]) == 1)
                places[members[i]].label = after_name(places[members[i]].label, ", near " + *near[i]);
    }
    return {};
}

Result<std::vector<std::string>> gazetteer_place_ancestors(GazetteerConnection& gazetteer,
                                                           const GazetteerPlace& place) {
    std::vector<std::string> ids;
    BV_TRY_STATUS(
        walk_enclosing_places(gazetteer.impl(), place, [&](const std::string& id, const auto&) { ids.push_back(id); }));
    return ids;
}

}  // namespace brevanty
