// Usage analytics: opt-in consent with an anonymous installation id (two catalog settings), the
// events the page reports, and the background send of one small capture per event, only with
// consent and a capture endpoint set when the program was built.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/json.h"
#include "core/result.h"

namespace brevanty::analytics {

// ---------------------------------------------------------------------------------------------
// Build-time settings and the endpoint

inline constexpr std::string_view consent_key = "analytics_consent";
inline constexpr std::string_view installation_id_key = "analytics_installation_id";
inline constexpr std::string_view consent_yes = "yes";

// Where captures go. The program's own settings come from the build (CMake cache variables
// BREVANTY_ANALYTICS_HOST and BREVANTY_ANALYTICS_PROJECT_KEY, empty by default); tests point them
// at a fake service with its own certificate authority.
struct AnalyticsSettings {
    std::string capture_host;
    std::string project_key;
    std::optional<std::filesystem::path> ca_file;
};

AnalyticsSettings built_in_analytics_settings();

struct AnalyticsEndpoint {
    std::string capture_url;  // an https URL ending in "i/v0/e/"
    std::string project_key;  // trimmed
};

// The endpoint formed from the settings, or none when they form none (a blank host or key, a
// host that is no https URL, or one with a query or fragment). Touches no file.
std::optional<AnalyticsEndpoint> analytics_endpoint(const AnalyticsSettings& settings);

// ---------------------------------------------------------------------------------------------
// Consent and status

struct AnalyticsStatus {
    bool available = false;
    bool consented = false;
    bool operator==(const AnalyticsStatus&) const = default;
};

// The installation id when the stored consent is exactly "yes" and an id row exists.
Result<std::optional<std::string>> read_consented_installation_id(const std::filesystem::path& data_dir);

// Never fails: a catalog that cannot be read counts as no consent.
AnalyticsStatus read_analytics_status(const std::filesystem::path& data_dir, const AnalyticsSettings& settings);

// A yes stores "yes" and makes an installation id when there is none; a no stores the empty
// text and deletes the id. Answers the status read afresh.
Result<AnalyticsStatus> store_analytics_consent(const std::filesystem::path& data_dir, bool consented,
                                                const AnalyticsSettings& settings);

// ---------------------------------------------------------------------------------------------
// Events

enum class EventKind {
    TreeCreated,
    GedcomImportCompleted,
    IssueReviewed,
    ResearchSearchCompleted,
    SourceAdded,
    AppOpenedAfterConsent,
};
enum class EventOutcome { Success, Failure };
enum class ReviewAction { AppliedFix, MarkedReviewed, Dismissed };
enum class SearchResultState { Results, NoResults, Partial };

// The texts of each value set in their fixed order; the enumerators follow the same order.
inline constexpr std::array<std::string_view, 6> event_names = {"tree_created",   "gedcom_import_completed",
                                                                "issue_reviewed", "research_search_completed",
                                                                "source_added",   "app_opened_after_consent"};
inline constexpr std::array<std::string_view, 2> outcome_texts = {"success", "failure"};
inline constexpr std::array<std::string_view, 3> review_action_texts = {"applied_fix", "marked_reviewed", "dismissed"};
inline constexpr std::array<std::string_view, 3> result_state_texts = {"results", "no_results", "partial"};

inline constexpr json::Words outcome_words{"", outcome_texts};
inline constexpr json::Words review_action_words{"", review_action_texts};
inline constexpr json::Words result_state_words{"", result_state_texts};

// The fields an event of each kind carries besides its name, in the order of the array form.
// Only the result state may be left out (or null).
inline constexpr json::TaggedField status_field{"status", &outcome_words};
inline constexpr json::TaggedField review_action_field{"reviewAction", &review_action_words};
inline constexpr json::TaggedField result_state_field{"resultState", &result_state_words, true};
inline constexpr std::array<json::TaggedField, 1> outcome_fields{status_field};
inline constexpr std::array<json::TaggedField, 2> review_fields{status_field, review_action_field};
inline constexpr std::array<json::TaggedField, 2> search_fields{status_field, result_state_field};
// By EventKind.
inline constexpr std::array<std::span<const json::TaggedField>, 6> event_fields{
    outcome_fields, outcome_fields, review_fields, search_fields, outcome_fields, {}};

std::string_view event_name(EventKind kind);
std::string_view outcome_text(EventOutcome outcome);
std::string_view review_action_text(ReviewAction action);
std::string_view result_state_text(SearchResultState state);

// One reported action. Only the fields of its kind are meaningful: `status` for all but
// app_opened_after_consent, `review_action` for issue_reviewed, `result_state` (optional) for
// research_search_completed.
struct AnalyticsEvent {
    EventKind kind = EventKind::AppOpenedAfterConsent;
    EventOutcome status = EventOutcome::Success;
    ReviewAction review_action = ReviewAction::AppliedFix;
    std::optional<SearchResultState> result_state;
    bool operator==(const AnalyticsEvent&) const = default;
};

// The event reader: an object tagged by `name`, or an array with the name first.
std::optional<json::ReadResult> read_analytics_event(const json::Value& value, AnalyticsEvent& out);

// ---------------------------------------------------------------------------------------------
// Capture and sending

inline constexpr std::string_view analytics_platform = "linux";

struct AnalyticsCapture {
    std::string url;
    std::string body;  // compact JSON, keys of every object in ascending byte order
};

// None without an endpoint (the catalog is then not read) or without a consented installation
// id; the catalog's message when it cannot be read.
Result<std::optional<AnalyticsCapture>> build_analytics_capture(const std::filesystem::path& data_dir,
                                                                const AnalyticsEvent& event,
                                                                const AnalyticsSettings& settings);

enum class SendOutcome {
    NoCapture,         // no endpoint, no consent, or the catalog could not be read
    ConsentWithdrawn,  // the check just before sending found no consent
    Sent,              // the service answered (whatever its status)
    Failed,            // connection, TLS or time-out
};

// The whole send of one event, on the calling thread: builds the capture, checks the consent
// again, then one POST with a time-out of 2 seconds for the whole exchange. Nothing is retried.
SendOutcome send_analytics_event(const std::filesystem::path& data_dir, const AnalyticsEvent& event,
                                 const AnalyticsSettings& settings);

// Sends in flight are bounded: a slow or dead service must not pile up threads and connections.
// A slot is held from the moment a send is accepted until it ends; none left means the event
// is dropped.
inline constexpr std::size_t max_sends_in_flight = 8;

class SendSlot {
public:
    static std::optional<SendSlot> acquire();
    SendSlot(SendSlot&& other) noexcept : held_(std::exchange(other.held_, false)) {}
    SendSlot& operator=(SendSlot&&) = delete;
    SendSlot(const SendSlot&) = delete;
    ~SendSlot();

private:
    SendSlot() : held_(true) {}
    bool held_;
};

std::size_t sends_in_flight();

}  // namespace brevanty::analytics

namespace brevanty::json {

template <>
struct Record<analytics::AnalyticsStatus> {
    static constexpr std::string_view name = "AnalyticsStatus";
    static constexpr auto fields = std::tuple{
        field("available", &analytics::AnalyticsStatus::available),
        field("consented", &analytics::AnalyticsStatus::consented),
    };
};

template <>
struct Codec<analytics::AnalyticsEvent> {
    // The page's form, read by read_analytics_event: `name` is one of the tags.
    static constexpr std::string_view wire_name = "AnalyticsEvent";
    static constexpr std::string_view tag_key = "name";
    static constexpr const auto& tags = analytics::event_names;
    static constexpr const auto& tag_fields = analytics::event_fields;
    static std::optional<ReadResult> read(const Value& v, analytics::AnalyticsEvent& out, const ReadContext&) {
        return analytics::read_analytics_event(v, out);
    }
};

}  // namespace brevanty::json
