/*
 * Builds the prefix-search tables inside an existing gazetteer file, and holds the text helpers
 * that the search shares with it. write_gazetteer_search_index runs the steps in a fixed order
 * within one transaction. It recreates the three tables, then numbers every place in search order.
 * Those ranks turn each place's names into distinct (name, rank) pairs sorted by name.
 * HotPrefixWriter then walks that sorted vector, splitting it by one character at a time, and
 * stores a rank list for each prefix shared by many names. The walk depends on that sort, because
 * names sharing a prefix must sit next to each other.
 */
#include "places/gazetteer_search_index.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "db/sqlite.h"
#include "places/gazetteer.h"

namespace brevanty {

namespace search_index {

// Trailing 0xFF bytes cannot be raised, so they are dropped before the last byte left is raised by
// one; for example, "ab" gives "ac".
std::string prefix_end(std::string_view prefix) {
    std::string end(prefix);
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    if (end.empty()) return std::string(1, '\xFF');  // no text of that form is a normalised text
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    return end;
}

// The ranks in their given order, joined by commas: {4,17,230} gives "4,17,230", and no ranks give
// an empty text.
std::string encode_ranks(const std::vector<int64_t>& ranks) {
    std::string text;
    for (int64_t rank : ranks) {
        if (!text.empty()) text.push_back(',');
        text += std::to_string(rank);
    }
    return text;
}

// Reads numbers that are each followed by one separator byte, and stops at the first text that is
// not a number, keeping what came before; "4,17,x" gives {4,17}.
std::vector<int64_t> decode_ranks(std::string_view text) {
    std::vector<int64_t> ranks;
    while (!text.empty()) {
        int64_t rank = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
        if (error != std::errc()) break;
        ranks.push_back(rank);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty()) text.remove_prefix(1);  // the comma
    }
    return ranks;
}

}  // namespace search_index

namespace {

// The defaulted comparison orders by name, then by rank; sort and unique rely on it to group names
// by prefix and to drop repeated pairs.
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

// Dropping the tables first lets a rerun replace an earlier index. WITHOUT ROWID keeps the name
// table stored in (normalized, search_rank) order, which the search's prefix range reads.
const char* const schema =
    "DROP TABLE IF EXISTS place_search_order;"
    "DROP TABLE IF EXISTS place_search;"
    "DROP TABLE IF EXISTS place_search_prefixes;"
    "CREATE TABLE place_search_order(search_rank INTEGER PRIMARY KEY,place_id TEXT NOT NULL);"
    "CREATE TABLE place_search(normalized TEXT NOT NULL,search_rank INTEGER NOT NULL,"
    "PRIMARY KEY(normalized,search_rank)) WITHOUT ROWID;"
    "CREATE TABLE place_search_prefixes(prefix TEXT PRIMARY KEY NOT NULL,complete INTEGER NOT NULL,"
    "ranks TEXT NOT NULL) WITHOUT ROWID;";

// Numbers every place in the order of the search (localities first, then name and id in byte
// order) and writes that numbering; answers the rank of each place id.
Result<std::unordered_map<std::string, int64_t>> write_search_order(db::Connection& conn) {
    auto read = BV_TRY(conn.prepare("SELECT id,level='locality',name FROM places"));
    std::vector<RankedPlace> places;
    while (BV_TRY(read.step())) {
        // level='locality' is NULL when level is NULL, and value_or(0) counts such a place as not
        // a locality.
        places.push_back({BV_TRY(read.get<std::optional<int64_t>>(1)).value_or(0) != 0,
                          BV_TRY(read.get<std::string>(2)), BV_TRY(read.get<std::string>(0))});
    }
    std::sort(places.begin(), places.end(), [](const RankedPlace& a, const RankedPlace& b) {
        // true sorts before false, so localities take the lowest ranks.
        if (a.locality != b.locality) return a.locality;
        if (a.name != b.name) return a.name < b.name;
        return a.id < b.id;
    });

    auto insert = BV_TRY(conn.prepare("INSERT INTO place_search_order VALUES(?1,?2)"));
    std::unordered_map<std::string, int64_t> ranks;
    ranks.reserve(places.size());
    // A place's rank is its position in the sorted order, counting from 0.
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto rank = static_cast<int64_t>(i);
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(rank, places[i].id));
        BV_TRY(insert.run());
        ranks.emplace(std::move(places[i].id), rank);
    }
    return ranks;
}

// Every (name, rank) pair once, sorted by name then rank, written to the name index.
Result<std::vector<NameEntry>> write_search_names(db::Connection& conn,
                                                  const std::unordered_map<std::string, int64_t>& ranks) {
    auto read = BV_TRY(conn.prepare("SELECT normalized,place_id FROM place_names WHERE normalized IS NOT NULL"));
    std::vector<NameEntry> names;
    while (BV_TRY(read.step())) {
        auto found = ranks.find(BV_TRY(read.get<std::string>(1)));
        if (found == ranks.end()) continue;  // a name of no place is never found by a search
        names.push_back({BV_TRY(read.get<std::string>(0)), found->second});
    }
    std::sort(names.begin(), names.end());
    // The same place can carry one normalised name more than once; only one pair is kept.
    names.erase(std::unique(names.begin(), names.end()), names.end());

    auto insert = BV_TRY(conn.prepare("INSERT INTO place_search VALUES(?1,?2)"));
    for (const auto& entry : names) {
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(entry.normalized, entry.rank));
        BV_TRY(insert.run());
    }
    return names;
}

// Finds every prefix (ending on a character boundary, at least 2 bytes) shared by more than
// `options.hot_prefix_rows` names and stores its first places. Names sharing a prefix are
// contiguous in the sorted list, so each prefix is a range split further by its next character.
class HotPrefixWriter {
public:
    HotPrefixWriter(const std::vector<NameEntry>& names, const GazetteerSearchIndexOptions& options,
                    db::Statement insert)
        : names_(names), options_(options), insert_(std::move(insert)) {}

    Status visit(std::size_t begin, std::size_t end, std::size_t depth) {
        // A range this small gets no list, and neither does any longer prefix inside it, because
        // those cover a subset of these names.
        if (end - begin <= options_.hot_prefix_rows) return {};
        // Prefixes of 0 or 1 byte are never stored, since the search returns nothing for queries
        // shorter than 2 bytes.
        if (depth >= 2) BV_TRY_STATUS(store(begin, end, depth));
        std::size_t i = begin;
        while (i < end && names_[i].normalized.size() == depth) ++i;  // the prefix itself sorts first
        while (i < end) {
            const std::string& text = names_[i].normalized;
            // The next character's byte width comes from its lead byte, so stored prefixes end on
            // character boundaries. For example, 0xC3 has one trail byte, giving a width of 2. The
            // clamp keeps a cut-off sequence inside the name.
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
    // A place with several names under this prefix appears once. Only the lowest hot_list_length
    // ranks are kept: with a limit of 3, {4,17,230,301} is stored as "4,17,230" with complete 0.
    Status store(std::size_t begin, std::size_t end, std::size_t depth) {
        std::vector<int64_t> ranks;
        ranks.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) ranks.push_back(names_[i].rank);
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        bool complete = ranks.size() <= options_.hot_list_length;
        if (!complete) ranks.resize(options_.hot_list_length);
        insert_.reset();
        // Every name in the range shares its first depth bytes, so the first name gives the
        // prefix.
        BV_TRY_STATUS(insert_.bind_all(std::string_view(names_[begin].normalized).substr(0, depth),
                                       int64_t{complete ? 1 : 0}, search_index::encode_ranks(ranks)));
        BV_TRY(insert_.run());
        return {};
    }

    // A reference, so the names vector must outlive the writer.
    const std::vector<NameEntry>& names_;
    const GazetteerSearchIndexOptions& options_;
    db::Statement insert_;
};

}  // namespace

Status write_gazetteer_search_index(const std::filesystem::path& gazetteer,
                                    const GazetteerSearchIndexOptions& options) {
    auto conn = BV_TRY(db::open_sqlite_plain(gazetteer, db::PlainAccess::ReadWriteExisting, 5000));
    // commit is reached only when every step before it has succeeded.
    auto transaction = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    BV_TRY_STATUS(conn.execute_batch(schema));
    auto ranks = BV_TRY(write_search_order(conn));
    auto names = BV_TRY(write_search_names(conn, ranks));
    auto insert = BV_TRY(conn.prepare("INSERT INTO place_search_prefixes VALUES(?1,?2,?3)"));
    HotPrefixWriter writer(names, options, std::move(insert));
    // The walk starts from the whole sorted list with an empty prefix.
    BV_TRY_STATUS(writer.visit(0, names.size(), 0));
    return transaction.commit();
}

}  // namespace brevanty
