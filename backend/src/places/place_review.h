// The place review: the queue of facts whose place text the user has not settled yet, each with
// its offline candidates, a reason and its family context, and the summary counts of the review.
// Both are computed afresh on every request and only read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"
#include "places/place_candidates.h"

namespace brevanty {

inline constexpr std::string_view reason_no_match = "no_match";
inline constexpr std::string_view reason_incomplete_context = "incomplete_context";
inline constexpr std::string_view reason_multiple_matches = "multiple_matches";

// The filter of the queue; an empty text sets no condition. Comparisons are exact.
struct PlaceReviewFilter {
    std::string confidence;  // some candidate has this confidence
    std::string country;     // some candidate has this country code
    std::string event_type;  // the fact's kind
    std::string reason;
    bool include_skipped = false;
};

// The candidates of an item: those of its place text, with their JSON text, both shared by every
// item of that text (a large tree repeats a few thousand texts in hundreds of thousands of facts).
struct ReviewCandidates {
    SharedCandidates list;
    std::shared_ptr<const std::string> json;
};

struct PlaceReviewItem {
    std::string fact_id;
    std::string person_id;
    std::string person_name;
    std::string event_type;
    std::string event_date;
    std::string raw_place;
    std::string family_context;
    std::string reason;
    std::string status;
    ReviewCandidates candidates;
};

struct PlaceResolutionSummary {
    uint64_t unresolved = 0;
    uint64_t ambiguous = 0;
    uint64_t resolved = 0;
    uint64_t reviewed = 0;
    uint64_t skipped = 0;
    bool operator==(const PlaceResolutionSummary&) const = default;
};

// The body of `list_place_review_items`: every fact with a place (not only spaces) that has no
// decision "approved" or "permanently_unresolved", skipped ones only when asked for, ordered by
// person name, date text and fact id (byte order), narrowed by the filter.
Result<std::vector<PlaceReviewItem>> list_place_review_queue(const std::filesystem::path& data_dir,
                                                             const std::filesystem::path& gazetteer,
                                                             std::string_view tree_id, const PlaceReviewFilter& filter);

// The same queue written as the JSON array the command answers, byte for byte what writing the
// list above gives. The items of a large tree are kept compactly until the size of the answer is
// known, then written once into room reserved for all of it.
Result<std::string> write_place_review_queue(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& gazetteer, std::string_view tree_id,
                                             const PlaceReviewFilter& filter);

// The body of `get_place_resolution_summary`: every fact with a place counts once as unresolved,
// ambiguous or resolved (by its decision, else by its offline match); reviewed and skipped beside.
Result<PlaceResolutionSummary> count_place_resolution_summary(const std::filesystem::path& data_dir,
                                                              const std::filesystem::path& gazetteer,
                                                              std::string_view tree_id);

// The reason of a text with this many offline candidates.
std::string_view review_reason(std::size_t candidate_count);

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Codec<ReviewCandidates> {
    static void write(Writer& w, const ReviewCandidates& candidates) { w.raw(*candidates.json); }
};

template <>
struct Record<PlaceReviewFilter> {
    static constexpr std::string_view name = "PlaceReviewFilter";
    static constexpr auto fields = std::tuple{
        field("confidence", &PlaceReviewFilter::confidence, FieldRule::Default),
        field("country", &PlaceReviewFilter::country, FieldRule::Default),
        field("eventType", &PlaceReviewFilter::event_type, FieldRule::Default),
        field("reason", &PlaceReviewFilter::reason, FieldRule::Default),
        field("includeSkipped", &PlaceReviewFilter::include_skipped, FieldRule::Default),
    };
};

template <>
struct Record<PlaceReviewItem> {
    static constexpr std::string_view name = "PlaceReviewItem";
    static constexpr auto fields = std::tuple{
        field("factId", &PlaceReviewItem::fact_id),
        field("personId", &PlaceReviewItem::person_id),
        field("personName", &PlaceReviewItem::person_name),
        field("eventType", &PlaceReviewItem::event_type),
        field("eventDate", &PlaceReviewItem::event_date),
        field("rawPlace", &PlaceReviewItem::raw_place),
        field("familyContext", &PlaceReviewItem::family_context),
        field("reason", &PlaceReviewItem::reason),
        field("status", &PlaceReviewItem::status),
        field("candidates", &PlaceReviewItem::candidates),
    };
};

template <>
struct Record<PlaceResolutionSummary> {
    static constexpr std::string_view name = "PlaceResolutionSummary";
    static constexpr auto fields = std::tuple{
        field("unresolved", &PlaceResolutionSummary::unresolved),
        field("ambiguous", &PlaceResolutionSummary::ambiguous),
        field("resolved", &PlaceResolutionSummary::resolved),
        field("reviewed", &PlaceResolutionSummary::reviewed),
        field("skipped", &PlaceResolutionSummary::skipped),
    };
};

}  // namespace brevanty::json
