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

Result<sqlite::Statement*> GazetteerConnection::Impl::statement(std::optional<sqlite::Statement>& slot,
                                                                std::string_view sql) {
    if (!slot) slot = BV_TRY(sqlite::Statement::prepare(db.get(), sql));
    slot->reset();
    return &*slot;
}

Result<GazetteerConnection> open_gazetteer_readonly(const std::filesystem::path& file) {
    // Read-only without the create flag: a missing file fails instead of becoming an empty database.
    auto db = BV_TRY(sqlite::open(file.string(), SQLITE_OPEN_READONLY));
    sqlite3_busy_timeout(db.get(), 5000);
    auto impl = std::make_unique<GazetteerConnection::Impl>();
    impl->db = std::move(db);
    return GazetteerConnection(std::move(impl));
}

namespace {

const char* type_name(int type) {
    switch (type) {
        case SQLITE_NULL: return "Null";
        case SQLITE_INTEGER: return "Integer";
        case SQLITE_FLOAT: return "Real";
        case SQLITE_TEXT: return "Text";
        default: return "Blob";
    }
}

Error invalid_column(const sqlite::Statement& row, int column) {
    return Error(fmt::format("Invalid column type {} at index: {}, name: {}", type_name(row.column_type(column)),
                             column, row.column_name(column)));
}

Result<std::string> text_column(const sqlite::Statement& row, int column) {
    if (row.column_type(column) != SQLITE_TEXT) return fail(invalid_column(row, column));
    return std::string(row.column_text(column));
}

Result<double> number_column(const sqlite::Statement& row, int column) {
    int type = row.column_type(column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return fail(invalid_column(row, column));
    return row.column_double(column);
}

}  // namespace

Result<GazetteerPlace> read_gazetteer_place_row(const sqlite::Statement& row) {
    GazetteerPlace place;
    place.id = BV_TRY(text_column(row, 0));
    place.level = BV_TRY(text_column(row, 1));
    place.name = BV_TRY(text_column(row, 2));
    place.country_code = BV_TRY(text_column(row, 3));
    if (row.column_type(4) != SQLITE_NULL) place.admin1_code = BV_TRY(text_column(row, 4));
    place.longitude = BV_TRY(number_column(row, 5));
    place.latitude = BV_TRY(number_column(row, 6));
    return place;
}

Result<std::vector<GazetteerPlace>> read_gazetteer_places(sqlite::Statement& statement) {
    std::vector<GazetteerPlace> places;
    while (BV_TRY(statement.step())) places.push_back(BV_TRY(read_gazetteer_place_row(statement)));
    return places;
}

Result<std::vector<GazetteerPlace>> query_places_by_normalized_name(GazetteerConnection& gazetteer,
                                                                    std::string_view normalized) {
    auto& impl = gazetteer.impl();
    auto* statement = BV_TRY(impl.statement(
        impl.places_by_name,
        "SELECT DISTINCT p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude "
        "FROM place_names n JOIN places p ON p.id=n.place_id WHERE n.normalized=?1"));
    statement->bind_text(1, normalized);
    return read_gazetteer_places(*statement);
}

Result<std::optional<GazetteerPlace>> query_place_by_id(GazetteerConnection& gazetteer, std::string_view id) {
    auto& impl = gazetteer.impl();
    auto* statement = BV_TRY(impl.statement(
        impl.place_by_id, "SELECT id,level,name,country_code,admin1_code,longitude,latitude FROM places WHERE id=?1"));
    statement->bind_text(1, id);
    if (!BV_TRY(statement->step())) return std::optional<GazetteerPlace>();
    return std::optional<GazetteerPlace>(BV_TRY(read_gazetteer_place_row(*statement)));
}

namespace {

// The parent id in column `column` of the current row; none for NULL.
std::optional<std::string> parent_column(const sqlite::Statement& row, int column) {
    if (row.column_type(column) == SQLITE_NULL) return std::nullopt;
    return std::string(row.column_text(column));
}

}  // namespace

Result<std::string> gazetteer_place_label(GazetteerConnection& gazetteer, const GazetteerPlace& place) {
    auto& impl = gazetteer.impl();
    std::vector<std::string> names{place.name};

    auto* parent_of = BV_TRY(impl.statement(impl.parent_of, "SELECT parent_id FROM places WHERE id=?1"));
    parent_of->bind_text(1, place.id);
    std::optional<std::string> parent;
    if (BV_TRY(parent_of->step())) parent = parent_column(*parent_of, 0);

    // The place's own id is not marked visited: a chain leading back to it reads it once more.
    std::unordered_set<std::string> visited;
    while (parent && visited.insert(*parent).second) {
        auto* step = BV_TRY(impl.statement(impl.name_and_parent_of, "SELECT name,parent_id FROM places WHERE id=?1"));
        step->bind_text(1, *parent);
        if (!BV_TRY(step->step())) break;
        std::string name(step->column_text(0));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        parent = parent_column(*step, 1);
    }

    std::string label;
    for (const auto& name : names) {
        if (!label.empty()) label += ", ";
        label += name;
    }
    return label;
}

}  // namespace brevanty
