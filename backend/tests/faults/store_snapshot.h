// What a data folder holds, as one text to compare before and after a failed operation: every
// row of the catalog and of every tree database on disk, and the other files of each tree folder.
// The database files themselves are left out of the file list (a checkpoint may move pages
// between the write-ahead log and the file without changing a row).
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brevanty::faults {

// Every row of every table, tables by name, rows in their primary order; values as SQL literals.
inline std::string dump_database(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string message = "<cannot open " + file.string() + ": " + sqlite3_errmsg(db) + ">";
        sqlite3_close(db);
        return message;
    }
    std::string out;
    auto each_row = [&](const std::string& sql, auto&& on_row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            out += "<" + sql + ": " + sqlite3_errmsg(db) + ">\n";
            return;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) on_row(stmt);
        if (rc != SQLITE_DONE) out += "<" + sql + ": " + sqlite3_errmsg(db) + ">\n";
        sqlite3_finalize(stmt);
    };
    std::vector<std::string> tables;
    each_row("SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
             [&](sqlite3_stmt* s) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
    for (const auto& table : tables) {
        out += "[" + table + "]\n";
        std::vector<std::string> rows;
        each_row("SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* s) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* text = sqlite3_column_text(s, c);
                row += (c ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : "<null>");
            }
            rows.push_back(std::move(row));
        });
        std::sort(rows.begin(), rows.end());
        for (auto& row : rows) out += row + "\n";
    }
    sqlite3_close(db);
    return out;
}

// The first row of PRAGMA integrity_check.
inline std::string integrity_of(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "<cannot open>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else result = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

inline bool is_database_file(const std::filesystem::path& file) {
    return file.filename().string().starts_with("tree.sqlite");
}

inline std::vector<std::filesystem::path> tree_folders(const std::filesystem::path& data_dir) {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(data_dir / "trees", ec), end; !ec && it != end; it.increment(ec))
        folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

inline std::string store_snapshot(const std::filesystem::path& data_dir) {
    std::string out = "{catalog}\n" + dump_database(data_dir / "catalog.sqlite");
    for (const auto& folder : tree_folders(data_dir)) {
        out += "{tree " + folder.filename().string() + "}\n";
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (is_database_file(entry.path())) continue;
            std::string line = std::filesystem::relative(entry.path(), folder).string();
            if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
            files.push_back(std::move(line));
        }
        std::sort(files.begin(), files.end());
        for (auto& file : files) out += file + "\n";
        out += dump_database(folder / "tree.sqlite");
    }
    return out;
}

// "ok" for the catalog and every tree database, or the first answer that is not.
inline std::string store_integrity(const std::filesystem::path& data_dir) {
    if (auto catalog = integrity_of(data_dir / "catalog.sqlite"); catalog != "ok") return "catalog: " + catalog;
    for (const auto& folder : tree_folders(data_dir))
        if (auto tree = integrity_of(folder / "tree.sqlite"); tree != "ok")
            return folder.filename().string() + ": " + tree;
    return "ok";
}

}  // namespace brevanty::faults
