// What the gazetteer's own sources share: the connection's insides and the row form.
#pragma once

#include <optional>

#include "places/gazetteer.h"
#include "places/sqlite_access.h"

namespace brevanty {

// Every query that yields places selects these seven columns in this order.
inline constexpr std::string_view gazetteer_place_columns =
    "p.id,p.level,p.name,p.country_code,p.admin1_code,p.longitude,p.latitude";

struct GazetteerConnection::Impl {
    sqlite::Database db;
    // Prepared once per connection: a label walk or a match runs them many times.
    std::optional<sqlite::Statement> parent_of;
    std::optional<sqlite::Statement> name_and_parent_of;
    std::optional<sqlite::Statement> places_by_name;
    std::optional<sqlite::Statement> place_by_id;

    // The statement in `slot`, prepared on first use.
    Result<sqlite::Statement*> statement(std::optional<sqlite::Statement>& slot, std::string_view sql);
};

// Maps one row of the seven place columns; a NULL or mistyped value is an error.
Result<GazetteerPlace> read_gazetteer_place_row(const sqlite::Statement& row);

// Steps through a statement that yields place rows; any failing row fails the whole read.
Result<std::vector<GazetteerPlace>> read_gazetteer_places(sqlite::Statement& statement);

}  // namespace brevanty
