// Every row an import writes, compared with the rows recorded from an earlier, plainer version of
// the import on the same inputs: a faster import must not change what lands in the tree.
//
// Record ids are random, so the dump names each row by its table and its position in insertion
// order ("people#3"), and every reference by the name of the row it points to. Times are masked.
// To record the files again after a deliberate change of content, run the test with
// BREVANTY_RECORD_ROWS=1 and review the difference.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "support.h"

namespace brevanty::import_test {
namespace {

const fs::path recorded_folder = fs::path(BREVANTY_TESTS_DIR) / "import" / "rows";

// ---------------------------------------------------------------------------------------------
// Inputs: a generated family with the awkward parts a real export has.

// One person of the generated tree; which awkward parts it has follows from its number.
std::string generated_person(int i) {
    std::string text = fmt::format("0 @I{}@ INDI\n", i);
    switch (i % 7) {
        case 0: text += fmt::format("1 NAME Anna /Berg{}/\n1 NAME Anne /Berg/\n", i); break;
        case 1: text += "1 NAME  Jón   /Þórsson/  \n"; break;  // spaces and letters beyond ASCII
        case 2: text += "1 NAME /Smith/John\n1 NAME Foote/Blythe/\n"; break;
        case 3: text += "1 NAME / /\n"; break;  // a name that is only its slashes
        case 4: break;                          // no name at all
        case 5: text += "1 NAME Zoë /Ørsted-Müller/\n1 NAME Zoe /Orsted/\n1 NAME Z. /O./\n"; break;
        default: text += fmt::format("1 NAME Per{} /Hansen/\n", i); break;
    }
    if (i % 3 != 2) text += i % 2 == 0 ? "1 SEX F\n" : "1 SEX M\n";
    text += fmt::format("1 BIRT\n2 DATE {} {}\n2 PLAC Bergen, Norway\n", i % 4 == 0 ? "ABT" : "12 MAR", 1800 + i);
    if (i % 5 == 0) text += "2 SOUR @S1@\n2 NOTE first line\n3 CONT second line\n3 CONC  joined\n2 NOTE @N1@\n";
    if (i % 5 == 1) text += "2 SOUR @S404@\n2 TYPE civil\n2 CAUS unknown\n";
    if (i % 4 == 1) text += fmt::format("1 DEAT Y\n2 DATE {}\n", 1860 + i);
    if (i % 6 == 2) text += "1 EVEN Fishing license\n2 TYPE Licence\n1 FACT Y\n1 GRAD University\n1 _MILT Navy\n";
    if (i % 6 == 3) text += "1 OCCU Smith\n2 PLAC Bryggen\n1 RESI\n2 PLAC Oslo\n2 SOUR @S2@\n";
    if (i % 8 == 0) text += "1 NOTE A long\n2 CONC  note\n2 CONT on two lines\n";
    if (i % 8 == 1) text += "1 NOTE @N1@\n1 NOTE @N404@\n";
    if (i % 8 == 2) text += "1 TITL Sir\n1 _WLNK http://example.invalid/\n1 SOUR @S1@\n";
    if (i % 9 == 0) text += fmt::format("1 OBJE\n2 FILE photos/{}.jpg\n2 TITL Portrait\n", i);
    if (i % 9 == 1) text += fmt::format("1 OBJE\n2 FILE missing/{}.jpg\n", i);
    if (i % 9 == 2) text += "1 OBJE @O1@\n1 _PHOTO\n2 FILE scans\\letter.png\n";
    if (i % 9 == 3) text += "1 OBJE\n2 FILE ../outside.jpg\n1 OBJE\n2 FILE C:\\Photos\\x.jpg\n";
    if (i % 10 == 4) text += "1 _UID 1234\n1 CHAN\n2 DATE 1 JAN 2000\n";
    return text;
}

// Families of three generations: each couple's children are the next people, with adoptions,
// missing members, repeated children and couples that are not simply married.
std::string generated_family(int f, int people) {
    const int husband = 2 * f, wife = 2 * f + 1, child = 2 * f + 2;
    std::string text = fmt::format("0 @F{}@ FAM\n", f);
    if (f % 11 != 5) text += fmt::format("1 HUSB @I{}@\n", husband);
    if (f % 13 != 6) text += fmt::format("1 WIFE @I{}@\n", f % 17 == 8 ? husband : wife);
    for (int c = child; c < child + 3 && c < people; ++c) text += fmt::format("1 CHIL @I{}@\n", c);
    if (f % 4 == 0) text += fmt::format("1 CHIL @I{}@\n", child);  // listed twice
    if (f % 5 == 0) text += "1 CHIL @I99999@\n";
    if (f % 3 == 0) text += fmt::format("1 MARR\n2 DATE {}\n2 PLAC Ribe\n2 NOTE wedding\n", 1825 + f);
    if (f % 6 == 1) text += "1 DIV\n2 DATE 1850\n1 ENGA Y\n";
    if (f % 7 == 2) text += "1 _SREL Partners\n";
    if (f % 7 == 3) text += "1 _SREL married\n1 MARR Y\n";
    if (f % 4 == 1) text += "1 NOTE family\n2 CONT story\n1 NOTE @N1@\n1 SOUR @S2@\n";
    if (f % 9 == 4) text += "1 EVEN\n2 TYPE Reunion\n2 SOUR @S1@\n1 _ODD tag\n";
    return text;
}

std::string generated_tree(int people) {
    std::string text = "0 HEAD\n1 SOUR generator\n1 CHAR UTF-8\n";
    text += "0 @N1@ NOTE Shared\n1 CONT note text\n";
    for (int i = 0; i < people; ++i) text += generated_person(i);
    for (int f = 0; 2 * f + 1 < people; ++f) text += generated_family(f, people);
    // Adoptions: by the child's pedigree and by an adoption event naming the family.
    text += "0 @I9000@ INDI\n1 NAME Ada /Adopted/\n1 FAMC @F9000@\n2 PEDI adopted\n1 FAMC @F2@\n2 PEDI birth\n";
    text += "0 @I9001@ INDI\n1 NAME Ben /Adopted/\n1 ADOP\n2 FAMC @F9000@\n2 DATE 1840\n";
    text += "0 @F9000@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I9000@\n1 CHIL @I9001@\n";
    text += "0 @S1@ SOUR\n1 TITL Parish register\n2 CONC  of Bergen\n1 REPO @R1@\n";
    text += "0 @S2@ SOUR\n1 ABBR Census\n1 REPO @R404@\n";
    text += "0 @S3@ SOUR\n1 AUTH nobody\n";
    text += "0 @R1@ REPO\n1 NAME State archive\n0 @R2@ REPO\n1 NAME Unused archive\n";
    text += "0 @O1@ OBJE\n1 FILE photos/1.jpg\n1 TITL Shared photo\n";
    text += "0 @X1@ _PLAC\n1 NAME odd record\n";
    return text + "0 TRLR\n";
}

// ---------------------------------------------------------------------------------------------
// The dump

std::string column_text(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return "NULL";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

class Dump {
public:
    explicit Dump(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    ~Dump() { sqlite3_close(db_); }

    template <typename OnRow>
    void each_row(const std::string& sql, OnRow&& on_row) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) on_row(stmt);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
    }

    // Names the rows of a table by their position in insertion order.
    void name_rows(const std::string& table) {
        int position = 0;
        each_row("SELECT id FROM " + table + " ORDER BY rowid",
                 [&](sqlite3_stmt* row) { names_[column_text(row, 0)] = fmt::format("{}#{}", table, ++position); });
    }

    // Every row of the table in insertion order, ids and references by name, masked columns as "*".
    std::string rows(const std::string& table, const std::set<std::string>& masked) {
        std::string out = "[" + table + "]\n";
        each_row("SELECT * FROM " + table + " ORDER BY rowid", [&](sqlite3_stmt* row) {
            for (int c = 0; c < sqlite3_column_count(row); ++c) {
                const std::string column = sqlite3_column_name(row, c);
                std::string value = column_text(row, c);
                if (masked.contains(column)) value = "*";
                if (const auto named = names_.find(value); named != names_.end()) value = named->second;
                out += (c > 0 ? " | " : "") + column + "=" + value;
            }
            out += "\n";
        });
        return out;
    }

    std::string schema() {
        std::string out = "[schema]\n";
        each_row("SELECT type,name,sql FROM sqlite_schema ORDER BY type,name", [&](sqlite3_stmt* row) {
            out += column_text(row, 0) + " " + column_text(row, 1) + ": " + column_text(row, 2) + "\n";
        });
        return out;
    }

    const std::map<std::string, std::string>& names() const { return names_; }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> names_;
};

// The imported tree as text: its schema, every row of every table, and its files with their
// sizes (a media file is named by its attachment row).
std::string tree_dump(const fs::path& folder) {
    Dump dump(folder / "tree.sqlite");
    for (const char* table : {"people", "names", "sources", "facts", "relationships", "attachments", "changes"})
        dump.name_rows(table);
    std::string out = dump.schema();
    const std::set<std::string> times{"created_at"};
    for (const char* table : {"meta", "people", "names", "sources", "facts", "relationships", "changes"})
        out += dump.rows(table, times);
    // Attachments point at files named by their own id.
    std::string attachments = dump.rows("attachments", times);
    for (const auto& [id, name] : dump.names())
        for (std::size_t at; (at = attachments.find(id)) != std::string::npos;)
            attachments.replace(at, id.size(), name);
    out += attachments;
    out += "[files]\n";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("tree.sqlite")) continue;
        std::string name = fs::relative(entry.path(), folder).string();
        if (const auto named = dump.names().find(entry.path().filename().string()); named != dump.names().end())
            name = "media/" + named->second;
        files.push_back(fmt::format("{} {}", name, entry.file_size()));
    }
    std::ranges::sort(files);
    for (const std::string& file : files) out += file + "\n";
    return out;
}

// The first lines where the two dumps part, for the failure message.
std::string differences(const std::string& recorded, const std::string& now) {
    std::istringstream a(recorded), b(now);
    std::string left, right, out;
    int line = 0, shown = 0;
    while (true) {
        const bool more_a = static_cast<bool>(std::getline(a, left));
        const bool more_b = static_cast<bool>(std::getline(b, right));
        if (!more_a && !more_b) break;
        ++line;
        if (more_a && more_b && left == right) continue;
        if (++shown > 10) break;
        out += fmt::format("line {}:\n  recorded: {}\n  now:      {}\n", line, more_a ? left : "<end>",
                           more_b ? right : "<end>");
    }
    return out;
}

struct RowsCase {
    std::string name;
    std::function<fs::path(const fs::path& input)> make;  // writes the input, answers the file to import
};

// The shared files that read without failure, and generated trees with media beside them.
std::vector<RowsCase> cases() {
    std::vector<RowsCase> all;
    for (const char* file : {"gramps-data-export.ged", "gramps-sample.ged", "lifelines-ti.ged"})
        all.push_back({file, [file](const fs::path&) { return fs::path(shared_gedcom(file)); }});
    for (int people : {1, 90})
        all.push_back({fmt::format("generated-{}", people), [people](const fs::path& input) {
                           write_file(input / "tree.ged", generated_tree(people));
                           // Some of the photos and the scan are there; the "missing" folder is not.
                           for (int i = 0; i < people; i += 18)
                               write_file(input / fmt::format("photos/{}.jpg", i), "jpeg");
                           write_file(input / "photos/1.jpg", "shared");
                           write_file(input / "scans/letter.png", "png bytes");
                           write_file(input.parent_path() / "outside.jpg", "not ours");
                           return input / "tree.ged";
                       }});
    return all;
}

TEST_F(ImportTest, ImportedRowsMatchTheRecordedRows) {
    const bool record = std::getenv("BREVANTY_RECORD_ROWS") != nullptr;
    for (const RowsCase& one : cases()) {
        SCOPED_TRACE(one.name);
        const fs::path input = root / "inputs" / one.name;
        fs::create_directories(input);
        const Result<std::string> imported = import(one.make(input).string(), "Rows");
        ASSERT_TRUE(imported) << imported.error().message;
        const std::string dump = tree_dump(tree_folder(*imported));
        const fs::path file = recorded_folder / (one.name + ".rows");
        if (record) write_file(file, dump);
        ASSERT_TRUE(fs::exists(file));
        const std::string recorded = read_file(file);
        EXPECT_TRUE(recorded == dump) << differences(recorded, dump);
        ASSERT_TRUE(db::remove_tree_from_store(data_dir, *imported));
    }
}

}  // namespace
}  // namespace brevanty::import_test
