// The issue list answer of a whole tree. A large tree has tens of thousands of findings of a few
// kilobytes each: each finding is written to JSON as soon as it is judged and its record freed,
// so the run holds the texts once instead of records and texts. The findings are then put in
// list order by what the order reads of them and copied once into the answer, sized up front.
#include <algorithm>
#include <compare>
#include <cstring>
#include <functional>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "db/sqlite.h"
#include "db/tree_db.h"
#include "issues/checks.h"

namespace brevanty::issues {

namespace {

// Large blocks for the written findings of one thread: few allocations, huge pages.
constexpr std::size_t written_block_size = std::size_t{32} << 20;

// One finding as written: its JSON object, and what the list order reads of it. The title is
// kept as it is, since its escaped form may sort differently.
struct WrittenFinding {
    detail::FindingOrder order;
    ListPlace place;
    std::string_view json;
    uint32_t place_rank = 0;  // of its place among the distinct places of the list
};

// Places are equal when the list order cannot tell them apart.
struct PlaceHash {
    std::size_t operator()(const ListPlace& place) const {
        return std::hash<std::string_view>()(place.title) ^ (static_cast<std::size_t>(place.severity_rank) << 1) ^
               static_cast<std::size_t>(place.dismissed);
    }
};
struct SamePlace {
    bool operator()(const ListPlace& a, const ListPlace& b) const { return std::is_eq(compare_list_places(a, b)); }
};

// Puts the findings in list order; equal places keep detection order, as the stable sort of the
// records does. A large name group gives many findings of one title: the distinct places are
// ordered once and the findings by their place's rank, so titles are not compared again and again.
void sort_for_list(std::vector<WrittenFinding>& list) {
    std::unordered_map<ListPlace, uint32_t, PlaceHash, SamePlace> ranks;
    for (const WrittenFinding& finding : list) ranks.try_emplace(finding.place, 0);
    std::vector<std::pair<const ListPlace, uint32_t>*> places;
    places.reserve(ranks.size());
    for (auto& entry : ranks) places.push_back(&entry);
    std::ranges::sort(places,
                      [](const auto* a, const auto* b) { return std::is_lt(compare_list_places(a->first, b->first)); });
    for (std::size_t rank = 0; rank < places.size(); ++rank) places[rank]->second = static_cast<uint32_t>(rank);
    for (WrittenFinding& finding : list) finding.place_rank = ranks.find(finding.place)->second;
    std::ranges::sort(list, [](const WrittenFinding& a, const WrittenFinding& b) {
        return std::tie(a.place_rank, a.order) < std::tie(b.place_rank, b.order);
    });
}

// What one thread has written; its texts never move. Each finding is written by one writer
// whose room is kept from finding to finding.
struct ThreadOutput {
    TextStore text{written_block_size};
    std::vector<WrittenFinding> findings;
    json::Writer writer;
};

// The objects joined with commas inside brackets, copied on several threads into one answer.
std::string join_json_array(const std::vector<WrittenFinding>& list, const detail::Parallelism& how) {
    // starts[i] is where object i begins; a comma follows every object but the last.
    std::vector<std::size_t> starts(list.size() + 1);
    starts[0] = 1;
    for (std::size_t i = 0; i < list.size(); ++i) starts[i + 1] = starts[i] + list[i].json.size() + 1;
    const std::size_t size = list.empty() ? 2 : starts.back();
    std::string answer;
    answer.resize_and_overwrite(size, [&](char* out, std::size_t) {
        detail::advise_huge_pages(out, size);
        out[0] = '[';
        out[size - 1] = ']';
        detail::for_each_chunk(list.size(), how, [&](std::size_t, std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const std::string_view json = list[i].json;
                std::memcpy(out + starts[i], json.data(), json.size());
                if (i + 1 < list.size()) out[starts[i] + json.size()] = ',';
            }
        });
        return size;
    });
    return answer;
}

}  // namespace

namespace detail {

Result<std::string> write_issue_list(db::Connection& conn, const Parallelism& how) {
    const TreeSnapshot tree = BV_TRY(load_tree_snapshot(conn));
    StoredReviewState state(conn);
    BV_TRY_STATUS(state.read_all());

    std::vector<ThreadOutput> outputs(std::max<std::size_t>(how.threads, 1));
    std::mutex failure_lock;
    std::optional<Error> failure;
    find_issues(tree, how, [&](std::size_t thread, FindingOrder order, Issue&& issue) {
        if (auto attached = attach_review_state(state, issue); !attached) {
            std::lock_guard lock(failure_lock);
            if (!failure) failure = std::move(attached.error());
            return;
        }
        ThreadOutput& out = outputs[thread];
        ListPlace place = list_place(issue);
        place.title = out.text.keep(place.title);
        out.writer.clear();
        json::write(out.writer, issue);
        out.findings.push_back({order, place, out.text.keep(out.writer.text())});
    });
    if (failure) return fail(std::move(*failure));

    // The findings themselves are sorted, not pointers to them: the order reads each one many
    // times, and one list in a row is read from memory far faster than findings spread over
    // every thread's blocks.
    std::vector<WrittenFinding> list;
    std::size_t count = 0;
    for (const auto& out : outputs) count += out.findings.size();
    list.reserve(count);
    for (const auto& out : outputs) list.insert(list.end(), out.findings.begin(), out.findings.end());
    sort_for_list(list);
    return join_json_array(list, how);
}

}  // namespace detail

Result<std::string> write_issue_list(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // One read transaction: the revision, the records and the stored decisions are one moment's.
    auto read = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Deferred));
    return detail::write_issue_list(conn, detail::machine_parallelism());
}

}  // namespace brevanty::issues
