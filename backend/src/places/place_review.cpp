#include "places/place_review.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/files.h"
#include "db/rows.h"
#include "db/tree_db.h"
#include "places/place_decisions.h"

namespace brevanty {

namespace {

// Every fact whose place holds more than spaces (SQL trim removes spaces only, so a tab or a line
// break counts as a place), with its decision read in the same pass.
const std::string& queue_sql() {
    static const std::string sql =
        "SELECT f.id,f.person_id,p.name,f.kind,f.date_text,f.place," + std::string(detail::decision_columns) +
        " FROM facts f JOIN people p ON p.id=f.person_id LEFT JOIN place_resolutions r ON r.fact_id=f.id "
        "WHERE trim(f.place)<>'' ORDER BY p.name,f.date_text,f.id";
    return sql;
}

const std::string& summary_sql() {
    static const std::string sql = "SELECT f.id,f.place," + std::string(detail::decision_columns) +
                                   " FROM facts f LEFT JOIN place_resolutions r ON r.fact_id=f.id "
                                   "WHERE trim(f.place)<>''";
    return sql;
}

// The family context of every person: up to three names of people linked to them, whatever the
// link's kind, joined by ", ". A large queue needs it for tens of thousands of people, so the
// people and the links are read in one pass each rather than with a statement per person. The
// names come in the order that statement ("... WHERE r.from_id=?1 OR r.to_id=?1 LIMIT 3", one
// index per side) gives: the links that start at the person in storage order, then the links
// that end at them, a link to oneself once; a link whose other end is no person is passed over.
class FamilyContexts {
public:
    static Result<FamilyContexts> read(db::Connection& conn) {
        FamilyContexts family;
        BV_TRY_STATUS(family.read_people(conn));
        BV_TRY_STATUS(family.read_links(conn));
        family.join_names();
        return family;
    }

    // The empty text for a person without links.
    std::string_view of(std::string_view person_id) const {
        auto person = index_.find(person_id);
        return person == index_.end() ? std::string_view() : std::string_view(contexts_[person->second]);
    }

private:
    static constexpr std::size_t most_names = 3;

    // The first people found at either end of a person's links, as indexes into names_.
    struct Linked {
        std::array<uint32_t, most_names> starting{};
        std::array<uint32_t, most_names> ending{};
        uint8_t starting_count = 0;
        uint8_t ending_count = 0;
    };

    Status read_people(db::Connection& conn) {
        std::size_t bound = BV_TRY(db::detail::row_count_bound(conn, "people"));
        index_.reserve(bound);
        names_.reserve(bound);
        // A name is joined as group_concat would take it, whatever its storage class.
        auto people = BV_TRY(conn.prepare("SELECT id,CAST(name AS TEXT) FROM people"));
        return people.for_each_row([&](const db::Statement& row) -> Status {
            auto id = row.get<std::string_view>(0);
            // An id that is no text matches no text id of a fact or a link.
            if (!id) return {};
            index_.emplace(std::string(*id), static_cast<uint32_t>(names_.size()));
            names_.emplace_back(BV_TRY(row.get<std::string_view>(1)));
            return {};
        });
    }

    Status read_links(db::Connection& conn) {
        linked_.resize(names_.size());
        auto links = BV_TRY(conn.prepare("SELECT from_id,to_id FROM relationships ORDER BY rowid"));
        return links.for_each_row([&](const db::Statement& row) -> Status {
            auto from = person_at(row, 0);
            auto to = person_at(row, 1);
            if (!from || !to) return {};
            add(linked_[*from].starting, linked_[*from].starting_count, *to);
            if (*from != *to) add(linked_[*to].ending, linked_[*to].ending_count, *from);
            return {};
        });
    }

    std::optional<uint32_t> person_at(const db::Statement& row, int column) const {
        auto id = row.get<std::string_view>(column);
        if (!id) return std::nullopt;
        auto person = index_.find(*id);
        if (person == index_.end()) return std::nullopt;
        return person->second;
    }

    static void add(std::array<uint32_t, most_names>& people, uint8_t& count, uint32_t person) {
        if (count < most_names) people[count++] = person;
    }

    void join_names() {
        contexts_.resize(names_.size());
        for (std::size_t person = 0; person < linked_.size(); ++person) {
            const Linked& linked = linked_[person];
            std::string& context = contexts_[person];
            std::size_t joined = 0;
            auto append = [&](uint32_t other) {
                if (joined == most_names) return;
                if (joined++ > 0) context += ", ";
                context += names_[other];
            };
            for (uint8_t i = 0; i < linked.starting_count; ++i) append(linked.starting[i]);
            for (uint8_t i = 0; i < linked.ending_count; ++i) append(linked.ending[i]);
        }
    }

    TextMap<uint32_t> index_;
    std::vector<std::string> names_;
    std::vector<Linked> linked_;
    std::vector<std::string> contexts_;
};

bool has_candidate(const std::vector<PlaceCandidate>& candidates, std::string PlaceCandidate::*member,
                   const std::string& wanted) {
    return std::ranges::any_of(candidates, [&](const PlaceCandidate& c) { return c.*member == wanted; });
}

// The filter's conditions on a text's reason and candidates.
bool keeps_candidates(const PlaceReviewFilter& filter, std::string_view reason,
                      const std::vector<PlaceCandidate>& candidates) {
    if (!filter.reason.empty() && filter.reason != reason) return false;
    if (!filter.confidence.empty() && !has_candidate(candidates, &PlaceCandidate::confidence, filter.confidence))
        return false;
    if (!filter.country.empty() && !has_candidate(candidates, &PlaceCandidate::country_code, filter.country))
        return false;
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

// The texts of one listed fact as its row gives them, valid until the next row.
struct QueueRow {
    std::string_view fact_id;
    std::string_view person_id;
    std::string_view person_name;
    std::string_view kind;
    std::string_view date;
    std::string_view place;
    std::string_view status;
};
constexpr std::size_t queue_row_texts = 7;

// Fills a record that may be reused from item to item (its strings keep their room).
void fill_item(PlaceReviewItem& item, const QueueRow& row, std::string_view family, const TextReview& review) {
    item.fact_id.assign(row.fact_id);
    item.person_id.assign(row.person_id);
    item.person_name.assign(row.person_name);
    item.event_type.assign(row.kind);
    item.event_date.assign(row.date);
    item.raw_place.assign(row.place);
    item.family_context.assign(family);
    item.reason.assign(review.reason);
    item.status.assign(row.status);
    item.candidates = review.candidates;
}

// The queue's one pass over the facts, in queue order. The reviews of place texts and the family
// contexts it hands out live as long as the reader.
class QueueReader {
public:
    QueueReader(db::Connection& conn, const std::filesystem::path& gazetteer, const PlaceReviewFilter& filter)
        : conn_(conn), filter_(filter), texts_(gazetteer, filter) {}

    // Hands every fact the filter keeps to take(row, family context, review of its place text).
    // The family contexts are read when the first item needs them, so a queue that lists nothing
    // reads no links.
    template <typename Take>
    Status for_each_item(Take&& take) {
        auto rows = BV_TRY(conn_.prepare(queue_sql()));
        return rows.for_each_row([&](const db::Statement& row) -> Status {
            QueueRow item{
                .fact_id = BV_TRY(row.get<std::string_view>(0)),
                .person_id = BV_TRY(row.get<std::string_view>(1)),
                .person_name = BV_TRY(row.get<std::string_view>(2)),
                .kind = BV_TRY(row.get<std::string_view>(3)),
                .date = BV_TRY(row.get<std::string_view>(4)),
                .place = BV_TRY(row.get<std::string_view>(5)),
                .status = {},
            };
            if (!filter_.event_type.empty() && filter_.event_type != item.kind) return {};
            auto decision = BV_TRY(detail::read_decision_columns(row, 6));
            auto status = queue_status(decision, filter_.include_skipped);
            if (!status) return {};
            item.status = *status;
            const TextReview* review = BV_TRY(texts_.of(item.place));
            if (!review->listed) return {};
            if (!family_) family_ = BV_TRY(FamilyContexts::read(conn_));
            take(item, family_->of(item.person_id), *review);
            return {};
        });
    }

private:
    db::Connection& conn_;
    const PlaceReviewFilter& filter_;
    TextReviews texts_;
    std::optional<FamilyContexts> family_;
};

// The listed items of a queue kept until the size of its answer is known: their texts in one
// buffer rather than nine strings each, which for a large tree means hundreds of thousands of
// allocations and a list several times the size of its texts.
class QueueItems {
public:
    explicit QueueItems(std::size_t bound) {
        kept_.reserve(bound);
        texts_.reserve(bound * text_bytes_estimate);
        files::advise_huge_pages(kept_.data(), kept_.capacity() * sizeof(Kept));
        files::advise_huge_pages(texts_.data(), texts_.capacity());
    }

    void add(const QueueRow& row, std::string_view family, const TextReview& review) {
        Kept& kept = kept_.emplace_back(Kept{.offset = texts_.size(), .sizes = {}, .family = family, .review = &review});
        std::size_t n = 0;
        for (std::string_view text : texts_of(row)) {
            kept.sizes[n++] = static_cast<uint32_t>(text.size());
            texts_ += text;
        }
    }

    std::size_t size() const { return kept_.size(); }

    // The answer's size: under 200 bytes of keys and punctuation per item; escaping rarely adds more.
    std::size_t answer_size_estimate() const {
        std::size_t bytes = 2 + texts_.size();
        for (const Kept& kept : kept_)
            bytes += 200 + kept.family.size() + kept.review->reason.size() + kept.review->candidates.json->size();
        return bytes;
    }

    void fill(std::size_t index, PlaceReviewItem& item) const {
        const Kept& kept = kept_[index];
        std::array<std::string_view, queue_row_texts> texts;
        std::size_t at = kept.offset;
        for (std::size_t n = 0; n < queue_row_texts; ++n) {
            texts[n] = std::string_view(texts_).substr(at, kept.sizes[n]);
            at += kept.sizes[n];
        }
        QueueRow row{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
        fill_item(item, row, kept.family, *kept.review);
    }

private:
    static constexpr std::size_t text_bytes_estimate = 160;

    struct Kept {
        std::size_t offset = 0;
        std::array<uint32_t, queue_row_texts> sizes{};
        std::string_view family;
        const TextReview* review = nullptr;
    };

    static std::array<std::string_view, queue_row_texts> texts_of(const QueueRow& row) {
        return {row.fact_id, row.person_id, row.person_name, row.kind, row.date, row.place, row.status};
    }

    std::vector<Kept> kept_;
    std::string texts_;
};

}  // namespace

std::string_view review_reason(std::size_t candidate_count) {
    if (candidate_count == 0) return reason_no_match;
    if (candidate_count == 1) return reason_incomplete_context;
    return reason_multiple_matches;
}

Result<std::vector<PlaceReviewItem>> list_place_review_queue(const std::filesystem::path& data_dir,
                                                             const std::filesystem::path& gazetteer,
                                                             std::string_view tree_id, const PlaceReviewFilter& filter) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    QueueReader reader(conn, gazetteer, filter);
    std::vector<PlaceReviewItem> items;
    BV_TRY_STATUS(reader.for_each_item([&](const QueueRow& row, std::string_view family, const TextReview& review) {
        fill_item(items.emplace_back(), row, family, review);
    }));
    return items;
}

Result<std::string> write_place_review_queue(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& gazetteer, std::string_view tree_id,
                                             const PlaceReviewFilter& filter) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    QueueReader reader(conn, gazetteer, filter);
    QueueItems items(BV_TRY(db::detail::row_count_bound(conn, "facts")));
    BV_TRY_STATUS(reader.for_each_item([&](const QueueRow& row, std::string_view family, const TextReview& review) {
        items.add(row, family, review);
    }));
    json::Writer w;
    w.reserve(items.answer_size_estimate());
    w.begin_array();
    PlaceReviewItem item;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items.fill(i, item);
        json::write(w, item);
    }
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
