/*
 * Adds and lists a tree's sources. insert_source trims and checks the title before the tree
 * database is opened, then writes the source row and its change-log entry inside one Immediate
 * transaction. list_tree_sources reads every row through detail::query_rows, so a failure on any
 * row gives back no list at all.
 */
#include "db/sources.h"

#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// Reads the five columns in the order the SELECT in list_tree_sources names them; the first column
// that is not text ends the read with its type error.
Status read_source_row(const Statement& row, Source& source) {
    source.id = BV_TRY(row.get<std::string>(0));
    source.title = BV_TRY(row.get<std::string>(1));
    source.url = BV_TRY(row.get<std::string>(2));
    source.citation = BV_TRY(row.get<std::string>(3));
    source.notes = BV_TRY(row.get<std::string>(4));
    return {};
}

}  // namespace

Result<Source> insert_source(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view title,
                             std::string_view url, std::string_view citation, std::string_view notes) {
    Source source{new_record_id(), trim(title), std::string(url), std::string(citation), std::string(notes)};
    // The check comes after trimming, so a title of only spaces fails too, and nothing is opened
    // or written.
    if (source.title.empty()) return fail(std::string(enter_source_title_message));

    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    // The insert and the change record commit together; if either fails, leaving scope rolls both
    // back, so no source is ever kept without its log entry.
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    BV_TRY(conn.execute("INSERT INTO sources(id,title,url,citation,notes) VALUES(?1,?2,?3,?4,?5)", source.id,
                        source.title, source.url, source.citation, source.notes));
    BV_TRY(record_change(conn, change_summary::added_source, change_kind::manual,
                         {make_plain_change_subject(subject_kind::source, source.title)}));
    BV_TRY_STATUS(tx.commit());
    return source;
}

Result<std::vector<Source>> list_tree_sources(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    return detail::query_rows<Source>(conn, "SELECT id,title,url,citation,notes FROM sources ORDER BY title",
                                      read_source_row);
}

}  // namespace brevanty::db
