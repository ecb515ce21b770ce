#include "db/rows.h"

#include <sqlite3.h>

namespace brevanty::db {

Result<std::string_view> ColumnReader<std::string_view>::read(const Statement& s, int column) {
    if (column < 0 || column >= s.column_count() || sqlite3_column_type(s.handle(), column) != SQLITE_TEXT)
        return fail(s.column_type_error(column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), column));
    int size = sqlite3_column_bytes(s.handle(), column);
    return std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(size));
}

}  // namespace brevanty::db
