#include "places/place_review.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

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

constexpr std::string_view family_context_sql =
    "SELECT group_concat(name, ', ') FROM (SELECT p2.name AS name FROM relationships r JOIN people p2 ON "
    "p2.id=CASE WHEN r.from_id=?1 THEN r.to_id ELSE r.from_id END WHERE r.from_id=?1 OR r.to_id=?1 LIMIT 3)";

// The family context of a person: up to three names of people linked to them, whatever the
// link's kind, joined by ", ". The statement is prepared once for the whole queue, and a person's
// facts mostly follow each other in it, so the last answer is kept.
class FamilyContexts {
public:
    explicit FamilyContexts(db::Connection& conn) : conn_(conn) {}

    Result<std::string> of(std::string_view person_id) {
        if (last_person_ && *last_person_ == person_id) return last_names_;
        if (!statement_) statement_ = BV_TRY(conn_.prepare(family_context_sql));
        statement_->reset();
        BV_TRY_STATUS(statement_->bind(1, person_id));
        std::string names;
        if (BV_TRY(statement_->step())) names = BV_TRY(statement_->get<std::optional<std::string>>(0)).value_or("");
        last_person_ = person_id;
        last_names_ = names;
        return names;
    }

private:
    db::Connection& conn_;
    std::optional<db::Statement> statement_;
    std::optional<std::string> last_person_;
    std::string last_names_;
};

bool has_candidate(const std::vector<PlaceCandidate>& candidates, std::string PlaceCandidate::*member,
                   const std::string& wanted) {
    return std::ranges::any_of(candidates, [&](const PlaceCandidate& c) { return c.*member == wanted; });
}

// The queue status of a fact's decision; none when the decision keeps it out of the queue.
std::optional<std::string> queue_status(const std::optional<StoredPlaceResolution>& decision, bool include_skipped) {
    if (!decision) return std::string(place_status_pending);
    if (decision->status == place_status_approved || decision->status == place_status_unresolved) return std::nullopt;
    if (decision->status == place_status_skipped && !include_skipped) return std::nullopt;
    return decision->status;
}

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
    auto rows = BV_TRY(conn.prepare(queue_sql()));
    PlaceMatcher matcher(gazetteer);
    FamilyContexts family(conn);
    std::unordered_map<const std::vector<PlaceCandidate>*, std::shared_ptr<const std::string>> written;
    std::vector<PlaceReviewItem> items;
    // Room for every fact up front: a large queue is not moved from buffer to buffer as it grows,
    // and room never used is never touched.
    items.reserve(BV_TRY(db::detail::row_count_bound(conn, "facts")));
    BV_TRY_STATUS(rows.for_each_row([&](const db::Statement& row) -> Status {
        auto fact_id = BV_TRY(row.get<std::string_view>(0));
        auto person_id = BV_TRY(row.get<std::string_view>(1));
        auto person_name = BV_TRY(row.get<std::string_view>(2));
        auto kind = BV_TRY(row.get<std::string_view>(3));
        auto date = BV_TRY(row.get<std::string_view>(4));
        auto place = BV_TRY(row.get<std::string_view>(5));
        if (!filter.event_type.empty() && filter.event_type != kind) return {};
        auto status = queue_status(BV_TRY(detail::read_decision_columns(row, 6)), filter.include_skipped);
        if (!status) return {};

        auto candidates = BV_TRY(matcher.candidates(place));
        auto reason = review_reason(candidates->size());
        if (!filter.reason.empty() && filter.reason != reason) return {};
        if (!filter.confidence.empty() && !has_candidate(*candidates, &PlaceCandidate::confidence, filter.confidence))
            return {};
        if (!filter.country.empty() && !has_candidate(*candidates, &PlaceCandidate::country_code, filter.country))
            return {};

        auto& json = written[candidates.get()];
        if (!json) json = std::make_shared<const std::string>(json::to_json(*candidates));
        PlaceReviewItem item{
            .fact_id = std::string(fact_id),
            .person_id = std::string(person_id),
            .person_name = std::string(person_name),
            .event_type = std::string(kind),
            .event_date = std::string(date),
            .raw_place = std::string(place),
            .family_context = {},
            .reason = std::string(reason),
            .status = std::move(*status),
            .candidates = {std::move(candidates), json},
        };
        item.family_context = BV_TRY(family.of(person_id));
        items.push_back(std::move(item));
        return {};
    }));
    return items;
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

namespace brevanty::json {

void Codec<std::vector<PlaceReviewItem>>::write(Writer& w, const std::vector<PlaceReviewItem>& items) {
    // The keys and punctuation of one item take under 200 bytes; escaping rarely adds more.
    std::size_t bytes = 2;
    for (const auto& item : items)
        bytes += 200 + item.fact_id.size() + item.person_id.size() + item.person_name.size() + item.event_type.size() +
                 item.event_date.size() + item.raw_place.size() + item.family_context.size() + item.reason.size() +
                 item.status.size() + item.candidates.json->size();
    w.reserve(bytes);
    w.begin_array();
    for (const auto& item : items) Codec<PlaceReviewItem>::write(w, item);
    w.end_array();
}

}  // namespace brevanty::json
