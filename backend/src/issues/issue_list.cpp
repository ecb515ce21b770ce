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

#include "core/files.h"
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

// The findings' texts in list order; equal places keep detection order, as the stable sort of the
// records does. A large name group gives many findings of one title: the distinct places are
// ordered once, and small keys of the findings (their place's rank and detection order) sorted
// instead of the findings, so neither titles nor findings are compared and moved again and again.
std::vector<std::string_view> texts_in_list_order(const std::vector<const WrittenFinding*>& findings) {
    std::unordered_map<ListPlace, uint32_t, PlaceHash, SamePlace> ranks;
    for (const WrittenFinding* finding : findings) ranks.try_emplace(finding->place, 0);
    std::vector<std::pair<const ListPlace, uint32_t>*> places;
    places.reserve(ranks.size());
    for (auto& entry : ranks) places.push_back(&entry);
    std::ranges::sort(places,
                      [](const auto* a, const auto* b) { return std::is_lt(compare_list_places(a->first, b->first)); });
    for (std::size_t rank = 0; rank < places.size(); ++rank) places[rank]->second = static_cast<uint32_t>(rank);

    struct Key {
        uint32_t rank = 0;
        detail::FindingOrder order;
        uint32_t finding = 0;
    };
    std::vector<Key> keys;
    keys.reserve(findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i)
        keys.push_back({ranks.find(findings[i]->place)->second, findings[i]->order, static_cast<uint32_t>(i)});
    std::ranges::sort(keys,
                      [](const Key& a, const Key& b) { return std::tie(a.rank, a.order) < std::tie(b.rank, b.order); });
    std::vector<std::string_view> texts;
    texts.reserve(keys.size());
    for (const Key& key : keys) texts.push_back(findings[key.finding]->json);
    return texts;
}

// What one thread has written; its texts never move. Each finding is written by one writer
// whose room is kept from finding to finding.
struct ThreadOutput {
    TextStore text{written_block_size};
    // The titles apart from the texts, close together: the order reads every title, and titles
    // spread over hundreds of megabytes of texts would each be a wait for memory.
    TextStore titles;
    std::vector<WrittenFinding> findings;
    json::Writer writer;
};

// The objects joined with commas inside brackets, copied on several threads into one answer.
std::string join_json_array(const std::vector<std::string_view>& list, const detail::Parallelism& how) {
    // starts[i] is where object i begins; a comma follows every object but the last.
    std::vector<std::size_t> starts(list.size() + 1);
    starts[0] = 1;
    for (std::size_t i = 0; i < list.size(); ++i) starts[i + 1] = starts[i] + list[i].size() + 1;
    const std::size_t size = list.empty() ? 2 : starts.back();
    std::string answer;
    answer.resize_and_overwrite(size, [&](char* out, std::size_t) {
        files::advise_huge_pages(out, size, advised_room);
        out[0] = '[';
        out[size - 1] = ']';
        detail::for_each_chunk(list.size(), how, [&](std::size_t, std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const std::string_view json = list[i];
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
        place.title = out.titles.keep(place.title);
        out.writer.clear();
        json::write(out.writer, issue);
        out.findings.push_back({order, place, out.text.keep(out.writer.text())});
    });
    if (failure) return fail(std::move(*failure));

    std::vector<const WrittenFinding*> list;
    std::size_t count = 0;
    for (const auto& out : outputs) count += out.findings.size();
    list.reserve(count);
    for (const auto& out : outputs)
        for (const auto& finding : out.findings) list.push_back(&finding);
    return join_json_array(texts_in_list_order(list), how);
}

}  // namespace detail

Result<std::string> write_issue_list(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // One read transaction: the revision, the records and the stored decisions are one moment's.
    auto read = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Deferred));
    return detail::write_issue_list(conn, detail::machine_parallelism());
}

}  // namespace brevanty::issues
