/*
 * Turns an analytics event into a JSON capture request, posts it, and caps how many such posts run
 * at once. build_analytics_capture needs both an endpoint from the settings and a consented
 * installation id. send_analytics_event builds through it, checks consent a second time, then
 * posts with a two-second timeout. SendSlot::acquire and the SendSlot destructor share the atomic
 * g_in_flight counter, which sends_in_flight reports.
 */
#include <atomic>
#include <chrono>

#include "analytics/analytics.h"
#include "net/http_client.h"

namespace brevanty::analytics {
namespace {

constexpr std::chrono::milliseconds send_timeout{2000};
constexpr std::string_view app_version = BREVANTY_VERSION;

// Counts the slots taken by SendSlot::acquire that a holding SendSlot's destructor has not yet
// given back.
std::atomic<std::size_t> g_in_flight{0};

// Keys of every object in ascending byte order ("$" sorts before the letters).
std::string capture_body(const AnalyticsEndpoint& endpoint, const AnalyticsEvent& event,
                         const std::string& installation_id) {
    json::Writer w;
    w.begin_object();
    w.key("api_key");
    w.string(endpoint.project_key);
    w.key("event");
    w.string(event_name(event.kind));
    w.key("properties");
    w.begin_object();
    w.key("$process_person_profile");
    w.boolean(false);
    w.key("app_version");
    w.string(app_version);
    w.key("distinct_id");
    w.string(installation_id);
    w.key("platform");
    w.string(analytics_platform);
    // result_state is written only for a completed research search whose state is set, and
    // review_action only for a reviewed issue. status is written for every kind except the app
    // opening after consent.
    if (event.kind == EventKind::ResearchSearchCompleted && event.result_state) {
        w.key("result_state");
        w.string(result_state_text(*event.result_state));
    }
    if (event.kind == EventKind::IssueReviewed) {
        w.key("review_action");
        w.string(review_action_text(event.review_action));
    }
    if (event.kind != EventKind::AppOpenedAfterConsent) {
        w.key("status");
        w.string(outcome_text(event.status));
    }
    w.end_object();
    w.end_object();
    return std::move(w).take();
}

}  // namespace

Result<std::optional<AnalyticsCapture>> build_analytics_capture(const std::filesystem::path& data_dir,
                                                                const AnalyticsEvent& event,
                                                                const AnalyticsSettings& settings) {
    auto endpoint = analytics_endpoint(settings);
    // No endpoint, or no consented id, gives an empty capture rather than an error; BV_TRY passes
    // on only a failure to read the id.
    if (!endpoint) return std::optional<AnalyticsCapture>{};
    auto id = BV_TRY(read_consented_installation_id(data_dir));
    if (!id) return std::optional<AnalyticsCapture>{};
    return AnalyticsCapture{endpoint->capture_url, capture_body(*endpoint, event, *id)};
}

SendOutcome send_analytics_event(const std::filesystem::path& data_dir, const AnalyticsEvent& event,
                                 const AnalyticsSettings& settings) {
    auto capture = build_analytics_capture(data_dir, event, settings);
    // An error result and an empty capture both end here as NoCapture.
    if (!capture || !*capture) return SendOutcome::NoCapture;
    // Consent may have been withdrawn while the capture was built.
    auto still_consented = read_consented_installation_id(data_dir);
    // A failed read counts as withdrawn consent too.
    if (!still_consented || !*still_consented) return SendOutcome::ConsentWithdrawn;

    net::HttpClientOptions options;
    options.base_url = (*capture)->url;
    options.timeout = send_timeout;
    options.ca_file = settings.ca_file;
    // The answer is never read, whatever its status or body.
    auto answer = net::HttpClient(std::move(options)).post_json("", (*capture)->body);
    return answer ? SendOutcome::Sent : SendOutcome::Failed;
}

std::optional<SendSlot> SendSlot::acquire() {
    std::size_t current = g_in_flight.load();
    do {
        // When compare_exchange_weak fails it reloads current, so the limit is checked again
        // against the latest count; with a limit of 2 and a count of 2, no slot is given.
        if (current >= max_sends_in_flight) return std::nullopt;
    } while (!g_in_flight.compare_exchange_weak(current, current + 1));
    return SendSlot();
}

SendSlot::~SendSlot() {
    if (held_) g_in_flight.fetch_sub(1);
}

std::size_t sends_in_flight() {
    return g_in_flight.load();
}

}  // namespace brevanty::analytics
