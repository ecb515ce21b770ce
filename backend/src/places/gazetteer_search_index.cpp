#include "places/gazetteer_search_index.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <unordered_map>

#include "places/gazetteer.h"
#include "places/sqlite_access.h"

namespace brevanty {

namespace search_index {

std::string prefix_end(std::string_view prefix) {
    std::string end(prefix);
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    if (end.empty()) return std::string(1, '\xFF');  // no text of that form is a normalised text
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    return end;
}

std::string encode_ranks(const std::vector<int64_t>& ranks) {
    std::string bytes;
    bytes.reserve(ranks.size() * 4);
    for (int64_t rank : ranks) {
        auto value = static_cast<uint32_t>(rank);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
}

std::vector<int64_t> decode_ranks(std::string_view bytes) {
    std::vector<int64_t> ranks;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = (value << 8) | static_cast<unsigned char>(bytes[i + k]);
        ranks.push_back(value);
    }
    return ranks;
}

}  // namespace search_index

namespace {

struct NameEntry {
    std::string normalized;
    int64_t rank;
    auto operator<=>(const NameEntry&) const = default;
};

struct RankedPlace {
    bool locality;
    std::string name;
    std::string id;
};

const char* const schema =
    "DROP TABLE IF EXISTS place_search_order;"
    "DROP TABLE IF EXISTS place_search;"
    "DROP TABLE IF EXISTS place_search_prefixes;"
    "CREATE TABLE place_search_order(search_rank INTEGER PRIMARY KEY,place_id TEXT NOT NULL);"
    "CREATE TABLE place_search(normalized TEXT NOT NULL,search_rank INTEGER NOT NULL,"
    "PRIMARY KEY(normalized,search_rank)) WITHOUT ROWID;"
    "CREATE TABLE place_search_prefixes(prefix TEXT PRIMARY KEY NOT NULL,complete INTEGER NOT NULL,"
    "ranks BLOB NOT NULL) WITHOUT ROWID;";

// Numbers every place in the order of the search (localities first, then name and id in byte
// order) and writes that numbering; answers the rank of each place id.
Result<std::unordered_map<std::string, int64_t>> write_search_order(sqlite3* db) {
    auto read = BV_TRY(sqlite::Statement::prepare(db, "SELECT id,level='locality',name FROM places"));
    std::vector<RankedPlace> places;
    while (BV_TRY(read.step()))
        places.push_back({read.column_int64(1) != 0, std::string(read.column_text(2)), std::string(read.column_text(0))});
    std::sort(places.begin(), places.end(), [](const RankedPlace& a, const RankedPlace& b) {
        if (a.locality != b.locality) return a.locality;
        if (a.name != b.name) return a.name < b.name;
        return a.id < b.id;
    });

    auto insert = BV_TRY(sqlite::Statement::prepare(db, "INSERT INTO place_search_order VALUES(?1,?2)"));
    std::unordered_map<std::string, int64_t> ranks;
    ranks.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto rank = static_cast<int64_t>(i);
        insert.reset();
        insert.bind_int64(1, rank);
        insert.bind_text(2, places[i].id);
        BV_TRY_STATUS(insert.run());
        ranks.emplace(std::move(places[i].id), rank);
    }
    return ranks;
}

// Every (name, rank) pair once, sorted by name then rank, written to the name index.
Result<std::vector<NameEntry>> write_search_names(sqlite3* db, const std::unordered_map<std::string, int64_t>& ranks) {
    auto read = BV_TRY(sqlite::Statement::prepare(db, "SELECT normalized,place_id FROM place_names"));
    std::vector<NameEntry> names;
    while (BV_TRY(read.step())) {
        if (read.column_type(0) == SQLITE_NULL) continue;
        auto found = ranks.find(std::string(read.column_text(1)));
        if (found == ranks.end()) continue;  // a name of no place is never found by a search
        names.push_back({std::string(read.column_text(0)), found->second});
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    auto insert = BV_TRY(sqlite::Statement::prepare(db, "INSERT INTO place_search VALUES(?1,?2)"));
    for (const auto& entry : names) {
        insert.reset();
        insert.bind_text(1, entry.normalized);
        insert.bind_int64(2, entry.rank);
        BV_TRY_STATUS(insert.run());
    }
    return names;
}

// Finds every prefix (ending on a character boundary, at least 2 bytes) shared by more than
// `options.hot_prefix_rows` names and stores its first places. Names sharing a prefix are
// contiguous in the sorted list, so each prefix is a range split further by its next character.
class HotPrefixWriter {
public:
    HotPrefixWriter(const std::vector<NameEntry>& names, const GazetteerSearchIndexOptions& options,
                    sqlite::Statement insert)
        : names_(names), options_(options), insert_(std::move(insert)) {}

    Status visit(std::size_t begin, std::size_t end, std::size_t depth) {
        if (end - begin <= options_.hot_prefix_rows) return {};
        if (depth >= 2) BV_TRY_STATUS(store(begin, end, depth));
        std::size_t i = begin;
        while (i < end && names_[i].normalized.size() == depth) ++i;  // the prefix itself sorts first
        while (i < end) {
            const std::string& text = names_[i].normalized;
            auto width = static_cast<std::size_t>(U8_COUNT_TRAIL_BYTES(static_cast<uint8_t>(text[depth]))) + 1;
            width = std::clamp<std::size_t>(width, 1, text.size() - depth);
            std::string_view next(text.data() + depth, width);
            std::size_t j = i + 1;
            while (j < end && std::string_view(names_[j].normalized).substr(depth, width) == next) ++j;
            BV_TRY_STATUS(visit(i, j, depth + width));
            i = j;
        }
        return {};
    }

private:
    Status store(std::size_t begin, std::size_t end, std::size_t depth) {
        std::vector<int64_t> ranks;
        ranks.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) ranks.push_back(names_[i].rank);
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        bool complete = ranks.size() <= options_.hot_list_length;
        if (!complete) ranks.resize(options_.hot_list_length);
        insert_.reset();
        insert_.bind_text(1, std::string_view(names_[begin].normalized).substr(0, depth));
        insert_.bind_int64(2, complete ? 1 : 0);
        insert_.bind_blob(3, search_index::encode_ranks(ranks));
        return insert_.run();
    }

    const std::vector<NameEntry>& names_;
    const GazetteerSearchIndexOptions& options_;
    sqlite::Statement insert_;
};

}  // namespace

Status write_gazetteer_search_index(const std::filesystem::path& gazetteer, const GazetteerSearchIndexOptions& options) {
    auto db = BV_TRY(sqlite::open(gazetteer.string(), SQLITE_OPEN_READWRITE));
    auto transaction = BV_TRY(sqlite::Transaction::begin(db.get()));
    BV_TRY_STATUS(sqlite::execute(db.get(), schema));
    auto ranks = BV_TRY(write_search_order(db.get()));
    auto names = BV_TRY(write_search_names(db.get(), ranks));
    auto insert = BV_TRY(sqlite::Statement::prepare(db.get(), "INSERT INTO place_search_prefixes VALUES(?1,?2,?3)"));
    HotPrefixWriter writer(names, options, std::move(insert));
    BV_TRY_STATUS(writer.visit(0, names.size(), 0));
    return transaction.commit();
}

}  // namespace brevanty
