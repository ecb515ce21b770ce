#include "places/place_review.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>

#include "core/files.h"
#include "db/rows.h"
#include "db/tree_db.h"
#include "places/place_decisions.h"

namespace brevanty {

namespace {

// Every fact whose place holds more than spaces (SQL trim removes spaces only, so a tab or a line
// break counts as a place), with its decision read in the same pass. The queue reads them in
// storage order and puts them in its own order itself: sorting hundreds of thousands of rows in
// the database spills them to temporary files.
const std::string& queue_sql() {
    static const std::string sql = "SELECT f.id,f.person_id,f.kind,f.date_text,f.place," +
                                   std::string(detail::decision_columns) +
                                   " FROM facts f LEFT JOIN place_resolutions r ON r.fact_id=f.id "
                                   "WHERE trim(f.place)<>''";
    return sql;
}

const std::string& summary_sql() {
    static const std::string sql = "SELECT f.id,f.place," + std::string(detail::decision_columns) +
                                   " FROM facts f LEFT JOIN place_resolutions r ON r.fact_id=f.id "
                                   "WHERE trim(f.place)<>''";
    return sql;
}

// The people of a tree, by id, with their names: a fact of nobody in it is not listed, and the
// items and the family contexts take their names from here.
class TreePeople {
public:
    Status read(db::Connection& conn) {
        std::size_t bound = BV_TRY(db::detail::row_count_bound(conn, "people"));
        index_.reserve(bound);
        names_.reserve(bound);
        auto people = BV_TRY(conn.prepare("SELECT id,name FROM people"));
        return people.for_each_row([&](const db::Statement& row) -> Status {
            auto id = row.get<std::string_view>(0);
            // An id that is no text matches no text id of a fact or a link.
            if (!id) return {};
            index_.emplace(std::string(*id), static_cast<uint32_t>(names_.size()));
            names_.emplace_back(BV_TRY(row.get<std::string_view>(1)));
            return {};
        });
    }

    std::optional<uint32_t> find(std::string_view id) const {
        auto person = index_.find(id);
        if (person == index_.end()) return std::nullopt;
        return person->second;
    }

    std::string_view name(uint32_t person) const { return names_[person]; }
    std::size_t size() const { return names_.size(); }

    // Each person's place among the names in byte order; people of one name share it. Comparing
    // these instead of the names saves most of the work of ordering a queue whose people share a
    // few hundred names.
    std::vector<uint32_t> name_ranks() const {
        std::vector<uint32_t> by_name(names_.size());
        std::iota(by_name.begin(), by_name.end(), uint32_t{0});
        std::ranges::sort(by_name, {}, [&](uint32_t person) { return name(person); });
        std::vector<uint32_t> ranks(names_.size());
        uint32_t rank = 0;
        for (std::size_t n = 0; n < by_name.size(); ++n) {
            if (n > 0 && name(by_name[n]) != name(by_name[n - 1])) ++rank;
            ranks[by_name[n]] = rank;
        }
        return ranks;
    }

private:
    TextMap<uint32_t> index_;
    std::vector<std::string> names_;
};

// The family context of every person: up to three names of people linked to them, whatever the
// link's kind, joined by ", ". A large queue needs it for tens of thousands of people, so the
// links are read in one pass rather than with a statement per person. The names come in the
// order that statement ("... WHERE r.from_id=?1 OR r.to_id=?1 LIMIT 3", one index per side)
// gives: the links that start at the person in storage order, then the links that end at them,
// a link to oneself once; a link whose other end is no person is passed over.
class FamilyContexts {
public:
    static Result<FamilyContexts> read(db::Connection& conn, const TreePeople& people) {
        FamilyContexts family;
        BV_TRY_STATUS(family.read_links(conn, people));
        family.join_names(people);
        return family;
    }

    // The empty text for a person without links.
    std::string_view of(uint32_t person) const { return contexts_[person]; }

private:
    static constexpr std::size_t most_names = 3;

    // The first people found at either end of a person's links.
    struct Linked {
        std::array<uint32_t, most_names> starting{};
        std::array<uint32_t, most_names> ending{};
        uint8_t starting_count = 0;
        uint8_t ending_count = 0;
    };

    Status read_links(db::Connection& conn, const TreePeople& people) {
        linked_.resize(people.size());
        auto links = BV_TRY(conn.prepare("SELECT from_id,to_id FROM relationships ORDER BY rowid"));
        return links.for_each_row([&](const db::Statement& row) -> Status {
            auto from = person_at(row, 0, people);
            auto to = person_at(row, 1, people);
            if (!from || !to) return {};
            add(linked_[*from].starting, linked_[*from].starting_count, *to);
            if (*from != *to) add(linked_[*to].ending, linked_[*to].ending_count, *from);
            return {};
        });
    }

    static std::optional<uint32_t> person_at(const db::Statement& row, int column, const TreePeople& people) {
        auto id = row.get<std::string_view>(column);
        return id ? people.find(*id) : std::nullopt;
    }

    static void add(std::array<uint32_t, most_names>& people, uint8_t& count, uint32_t person) {
        if (count < most_names) people[count++] = person;
    }

    void join_names(const TreePeople& people) {
        contexts_.resize(linked_.size());
        for (std::size_t person = 0; person < linked_.size(); ++person) {
            const Linked& linked = linked_[person];
            std::string& context = contexts_[person];
            std::size_t joined = 0;
            auto append = [&](uint32_t other) {
                if (joined == most_names) return;
                if (joined++ > 0) context += ", ";
                context += people.name(other);
            };
            for (uint8_t i = 0; i < linked.starting_count; ++i) append(linked.starting[i]);
            for (uint8_t i = 0; i < linked.ending_count; ++i) append(linked.ending[i]);
        }
    }

    std::vector<Linked> linked_;
    std::vector<std::string> contexts_;
};

template <typename Text>
bool has_candidate(const std::vector<PlaceCandidate>& candidates, Text text, const std::string& wanted) {
    return std::ranges::any_of(candidates, [&](const PlaceCandidate& c) { return text(c) == wanted; });
}

// The filter's conditions on a text's reason and candidates.
bool keeps_candidates(const PlaceReviewFilter& filter, std::string_view reason,
                      const std::vector<PlaceCandidate>& candidates) {
    if (!filter.reason.empty() && filter.reason != reason) return false;
    auto confidence = [](const PlaceCandidate& c) -> const std::string& { return c.confidence; };
    auto country_code = [](const PlaceCandidate& c) -> const std::string& { return c.address.country_code; };
    if (!filter.confidence.empty() && !has_candidate(candidates, confidence, filter.confidence)) return false;
    if (!filter.country.empty() && !has_candidate(candidates, country_code, filter.country)) return false;
    return true;
}

// What the queue makes of one place text: its candidates with their JSON text, its reason, and
// whether the filter lets its items through.
struct TextReview {
    ReviewCandidates candidates;
    std::string_view reason;
    bool listed = false;
};

// Each distinct place text is matched, judged and written once per queue, and shared by every
// item that carries it: a large tree repeats a few dozen or a few thousand texts in hundreds of
// thousands of facts.
class TextReviews {
public:
    TextReviews(const std::filesystem::path& gazetteer, const PlaceReviewFilter& filter)
        : matcher_(gazetteer), filter_(filter) {}

    // The review lives as long as this object.
    Result<const TextReview*> of(std::string_view place_text) {
        if (auto known = reviews_.find(place_text); known != reviews_.end()) return &known->second;
        auto list = BV_TRY(matcher_.candidates(place_text));
        TextReview review{.candidates = {}, .reason = review_reason(list->size()), .listed = false};
        review.listed = keeps_candidates(filter_, review.reason, *list);
        if (review.listed) review.candidates = {list, std::make_shared<const std::string>(json::to_json(*list))};
        return &reviews_.emplace(std::string(place_text), std::move(review)).first->second;
    }

private:
    PlaceMatcher matcher_;
    const PlaceReviewFilter& filter_;
    TextMap<TextReview> reviews_;
};

// The queue status of a fact's decision; none when the decision keeps it out of the queue. The
// text lives as long as the decision.
std::optional<std::string_view> queue_status(const std::optional<StoredPlaceResolution>& decision,
                                             bool include_skipped) {
    if (!decision) return place_status_pending;
    if (decision->status == place_status_approved || decision->status == place_status_unresolved) return std::nullopt;
    if (decision->status == place_status_skipped && !include_skipped) return std::nullopt;
    return std::string_view(decision->status);
}

// The listed items of a queue, kept compactly until they are put in order and written: the texts
// of a fact's row in one buffer rather than nine strings each, which for a large tree would be
// hundreds of thousands of allocations and a list several times the size of its texts.
class QueueItems {
public:
    explicit QueueItems(std::size_t bound) {
        kept_.reserve(bound);
        texts_.reserve(bound * text_bytes_estimate);
        files::advise_huge_pages(kept_.data(), kept_.capacity() * sizeof(Kept));
        files::advise_huge_pages(texts_.data(), texts_.capacity());
    }

    // The texts are those of the fact's row; the review outlives the items.
    void add(uint32_t person, const std::array<std::string_view, 6>& texts, const TextReview& review) {
        Kept& kept =
            kept_.emplace_back(Kept{.offset = texts_.size(), .sizes = {}, .person = person, .review = &review});
        for (std::size_t n = 0; n < texts.size(); ++n) {
            kept.sizes[n] = static_cast<uint32_t>(texts[n].size());
            texts_ += texts[n];
        }
    }

    bool empty() const { return kept_.empty(); }

    // Queue order: person name, then date text, then fact id, each in byte order (as the
    // database compares texts); fact ids are unique, so no two items tie.
    std::vector<uint32_t> ordered(const TreePeople& people) const {
        struct Key {
            uint32_t name_rank;
            uint32_t item;
            std::string_view date;
            std::string_view fact_id;
        };
        const std::vector<uint32_t> ranks = people.name_ranks();
        std::vector<Key> keys(kept_.size());
        for (uint32_t i = 0; i < keys.size(); ++i)
            keys[i] = Key{ranks[kept_[i].person], i, text(i, date_text), text(i, fact_id_text)};
        std::ranges::sort(keys, [](const Key& a, const Key& b) {
            if (a.name_rank != b.name_rank) return a.name_rank < b.name_rank;
            if (int order = a.date.compare(b.date); order != 0) return order < 0;
            return a.fact_id < b.fact_id;
        });
        std::vector<uint32_t> order(keys.size());
        for (std::size_t n = 0; n < keys.size(); ++n) order[n] = keys[n].item;
        return order;
    }

    // The answer's size: under 200 bytes of keys and punctuation per item; escaping rarely adds more.
    std::size_t answer_size_estimate(const TreePeople& people, const FamilyContexts& family) const {
        std::size_t bytes = 2 + texts_.size();
        for (const Kept& kept : kept_)
            bytes += 200 + people.name(kept.person).size() + family.of(kept.person).size() +
                     kept.review->reason.size() + kept.review->candidates.json->size();
        return bytes;
    }

    // Item i in a record that may be reused from item to item (its strings keep their room).
    void fill(uint32_t i, const TreePeople& people, const FamilyContexts& family, PlaceReviewItem& item) const {
        const Kept& kept = kept_[i];
        item.fact_id.assign(text(i, fact_id_text));
        item.person_id.assign(text(i, person_id_text));
        item.person_name.assign(people.name(kept.person));
        item.event_type.assign(text(i, kind_text));
        item.event_date.assign(text(i, date_text));
        item.raw_place.assign(text(i, place_text));
        item.family_context.assign(family.of(kept.person));
        item.reason.assign(kept.review->reason);
        item.status.assign(text(i, status_text));
        item.candidates = kept.review->candidates;
    }

    enum Text : std::size_t { fact_id_text, person_id_text, kind_text, date_text, place_text, status_text };

private:
    static constexpr std::size_t text_bytes_estimate = 160;

    struct Kept {
        std::size_t offset = 0;
        std::array<uint32_t, 6> sizes{};
        uint32_t person = 0;
        const TextReview* review = nullptr;
    };

    std::string_view text(uint32_t i, Text which) const {
        const Kept& kept = kept_[i];
        std::size_t at = kept.offset;
        for (std::size_t n = 0; n < which; ++n) at += kept.sizes[n];
        return std::string_view(texts_).substr(at, kept.sizes[which]);
    }

    std::vector<Kept> kept_;
    std::string texts_;
};

// The queue of one tree: the listed items, put in order, with what they share. The reviews of
// place texts and the family contexts live as long as the queue.
class ReviewQueue {
public:
    ReviewQueue(db::Connection& conn, const std::filesystem::path& gazetteer, const PlaceReviewFilter& filter)
        : conn_(conn), filter_(filter), reviews_(gazetteer, filter) {}

    // Reads the facts the filter keeps, then, when there are any, the family contexts and the
    // queue order.
    Status read() {
        // One read transaction: the people, the facts with their decisions and the links are one
        // moment's, as they were when one statement joined them.
        auto snapshot = BV_TRY(db::Transaction::begin(conn_, db::Transaction::Behavior::Deferred));
        BV_TRY_STATUS(people_.read(conn_));
        items_.emplace(BV_TRY(db::detail::row_count_bound(conn_, "facts")));
        auto rows = BV_TRY(conn_.prepare(queue_sql()));
        BV_TRY_STATUS(rows.for_each_row([&](const db::Statement& row) { return read_row(row); }));
        if (items_->empty()) return {};
        family_ = BV_TRY(FamilyContexts::read(conn_, people_));
        order_ = items_->ordered(people_);
        return {};
    }

    // Calls take(item) for every item in queue order, with one record reused for all of them.
    template <typename Take>
    void for_each_item(Take&& take) const {
        PlaceReviewItem item;
        for (uint32_t i : order_) {
            items_->fill(i, people_, *family_, item);
            take(item);
        }
    }

    std::size_t answer_size_estimate() const {
        return items_->empty() ? 2 : items_->answer_size_estimate(people_, *family_);
    }

private:
    Status read_row(const db::Statement& row) {
        std::array<std::string_view, 6> texts;
        texts[QueueItems::fact_id_text] = BV_TRY(row.get<std::string_view>(0));
        texts[QueueItems::person_id_text] = BV_TRY(row.get<std::string_view>(1));
        texts[QueueItems::kind_text] = BV_TRY(row.get<std::string_view>(2));
        texts[QueueItems::date_text] = BV_TRY(row.get<std::string_view>(3));
        texts[QueueItems::place_text] = BV_TRY(row.get<std::string_view>(4));
        // A fact of nobody in the tree is not listed (the queue joins facts with their people).
        auto person = people_.find(texts[QueueItems::person_id_text]);
        if (!person) return {};
        if (!filter_.event_type.empty() && filter_.event_type != texts[QueueItems::kind_text]) return {};
        auto decision = BV_TRY(detail::read_decision_columns(row, 5));
        auto status = queue_status(decision, filter_.include_skipped);
        if (!status) return {};
        texts[QueueItems::status_text] = *status;
        const TextReview* review = BV_TRY(reviews_.of(texts[QueueItems::place_text]));
        if (!review->listed) return {};
        items_->add(*person, texts, *review);
        return {};
    }

    db::Connection& conn_;
    const PlaceReviewFilter& filter_;
    TextReviews reviews_;
    TreePeople people_;
    std::optional<QueueItems> items_;
    std::optional<FamilyContexts> family_;
    std::vector<uint32_t> order_;
};

}  // namespace

std::string_view review_reason(std::size_t candidate_count) {
    if (candidate_count == 0) return reason_no_match;
    if (candidate_count == 1) return reason_incomplete_context;
    return reason_multiple_matches;
}

Result<std::vector<PlaceReviewItem>> list_place_review_queue(const std::filesystem::path& data_dir,
                                                             const std::filesystem::path& gazetteer,
                                                             std::string_view tree_id,
                                                             const PlaceReviewFilter& filter) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    ReviewQueue queue(conn, gazetteer, filter);
    BV_TRY_STATUS(queue.read());
    std::vector<PlaceReviewItem> items;
    queue.for_each_item([&](const PlaceReviewItem& item) { items.push_back(item); });
    return items;
}

Result<std::string> write_place_review_queue(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& gazetteer, std::string_view tree_id,
                                             const PlaceReviewFilter& filter) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    ReviewQueue queue(conn, gazetteer, filter);
    BV_TRY_STATUS(queue.read());
    json::Writer w;
    w.reserve(queue.answer_size_estimate());
    w.begin_array();
    queue.for_each_item([&](const PlaceReviewItem& item) { json::write(w, item); });
    w.end_array();
    return std::move(w).take();
}

Result<PlaceResolutionSummary> count_place_resolution_summary(const std::filesystem::path& data_dir,
                                                              const std::filesystem::path& gazetteer,
                                                              std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto rows = BV_TRY(conn.prepare(summary_sql()));
    PlaceMatcher matcher(gazetteer);
    PlaceResolutionSummary summary;
    BV_TRY_STATUS(rows.for_each_row([&](const db::Statement& row) -> Status {
        BV_TRY(row.get<std::string_view>(0));
        auto place = BV_TRY(row.get<std::string_view>(1));
        auto decision = BV_TRY(detail::read_decision_columns(row, 2));
        if (decision && decision->status == place_status_approved) {
            ++summary.resolved;
            ++summary.reviewed;
            return {};
        }
        if (decision && decision->status == place_status_unresolved) {
            ++summary.unresolved;
            ++summary.reviewed;
            return {};
        }
        // A skipped place also counts by its offline match, as an undecided one does.
        if (decision && decision->status == place_status_skipped) ++summary.skipped;
        auto count = BV_TRY(matcher.candidates(place))->size();
        if (count == 1) ++summary.resolved;
        else if (count == 0) ++summary.unresolved;
        else ++summary.ambiguous;
        return {};
    }));
    return summary;
}

}  // namespace brevanty
