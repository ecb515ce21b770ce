/*
 * Reads SQLite result columns into the database records. A column reader gives a text column as a
 * view, and fixed-order row readers fill facts and attachments. `IdFinder` maps an id to its
 * position in a list given once, so rows can be matched to their owners.
 */
#include "db/rows.h"

#include <algorithm>
#include <numeric>

#include <sqlite3.h>

namespace brevanty::db {

// Only the TEXT storage class is accepted. NULL, a number or a column out of range fails with
// `column_type_error`. The view points into SQLite's buffer, which stays valid only until the
// statement steps, resets or is finalized.
Result<std::string_view> ColumnReader<std::string_view>::read(const Statement& s, int column) {
    if (column < 0 || column >= s.column_count() || sqlite3_column_type(s.handle(), column) != SQLITE_TEXT)
        return fail(s.column_type_error(column));
    // The text is fetched before the byte count, the order SQLite documents for these two calls. A
    // null pointer is read as empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), column));
    int size = sqlite3_column_bytes(s.handle(), column);
    return std::string_view(text != nullptr ? text : "", static_cast<std::size_t>(size));
}

}  // namespace brevanty::db

namespace brevanty::db::detail {

// The indices follow the column order of the fact queries. Only `source_id` may be NULL.
Status read_fact_row(const Statement& row, Fact& fact) {
    fact.id = BV_TRY(row.get<std::string>(0));
    fact.person_id = BV_TRY(row.get<std::string>(1));
    fact.kind = BV_TRY(row.get<std::string>(2));
    fact.date_text = BV_TRY(row.get<std::string>(3));
    fact.place = BV_TRY(row.get<std::string>(4));
    fact.detail = BV_TRY(row.get<std::string>(5));
    fact.provenance = BV_TRY(row.get<std::string>(6));
    fact.source_id = BV_TRY(row.get<std::optional<std::string>>(7));
    return {};
}

// `sorted_` holds views into the caller's strings, so those strings must outlive the finder. For
// example, ids {"c","a","b"} give positions {1,2,0} and sorted {"a","b","c"}.
IdFinder::IdFinder(const std::vector<std::string_view>& ids) : positions_(ids.size()) {
    std::iota(positions_.begin(), positions_.end(), std::size_t{0});
    if (!std::ranges::is_sorted(ids)) std::ranges::sort(positions_, {}, [&](std::size_t i) { return ids[i]; });
    sorted_.reserve(ids.size());
    for (std::size_t position : positions_) sorted_.push_back(ids[position]);
}

// `last` is the caller's cursor into `sorted_` and must start below its size, for example 0. With
// sorted a..g, last 0 and id "f", the search looks at b, then d, then searches from index 4 to
// find f at 5.
std::optional<std::size_t> IdFinder::find(std::string_view id, std::size_t& last) const {
    if (sorted_.empty()) return std::nullopt;
    if (sorted_[last] == id) return positions_[last];
    // Rows that come in id order skip the ids without rows: the search gallops forward from the
    // last id found, and goes over the whole list only for an id behind it.
    auto from = sorted_.begin();
    auto to = sorted_.end();
    if (sorted_[last] < id) {
        from += static_cast<std::ptrdiff_t>(last + 1);
        for (std::size_t step = 1; step < static_cast<std::size_t>(to - from); step *= 2) {
            if (id <= from[static_cast<std::ptrdiff_t>(step - 1)]) {
                to = from + static_cast<std::ptrdiff_t>(step);
                break;
            }
            from += static_cast<std::ptrdiff_t>(step);
        }
    }
    auto found = std::lower_bound(from, to, id);
    // A miss leaves `last` unchanged.
    if (found == sorted_.end() || *found != id) return std::nullopt;
    last = static_cast<std::size_t>(found - sorted_.begin());
    return positions_[last];
}

// The indices follow the column order of the attachment queries. All six columns must be text.
Status read_attachment_row(const Statement& row, Attachment& attachment) {
    attachment.id = BV_TRY(row.get<std::string>(0));
    attachment.person_id = BV_TRY(row.get<std::string>(1));
    attachment.name = BV_TRY(row.get<std::string>(2));
    attachment.relative_path = BV_TRY(row.get<std::string>(3));
    attachment.content_type = BV_TRY(row.get<std::string>(4));
    attachment.created_at = BV_TRY(row.get<std::string>(5));
    return {};
}

}  // namespace brevanty::db::detail
