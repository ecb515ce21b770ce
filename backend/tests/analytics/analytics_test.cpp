/*
 * Checks the analytics path from settings to network. analytics_endpoint turns build settings into
 * a capture URL and trimmed project key, or into nothing; read_analytics_event reads an event from
 * a JSON object or a positional array and returns a text for each refusal. build_analytics_capture
 * joins the endpoint with the consent and installation id from the catalog in a data directory to
 * form the URL and body, and send_analytics_event posts that to a local TLS fake. SendSlot and
 * sends_in_flight bound how many sends run at once through a shared count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "analytics/analytics.h"
#include "capture_fake.h"
#include "db/store.h"
#include "db/support.h"

using namespace brevanty;
using namespace brevanty::analytics;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(analytics_endpoint, TheRulesOfTheBuildSettings) {
    struct Case {
        std::string host;
        std::string key;
        std::optional<std::string> url;  // none: analytics unavailable
    };
    // Whitespace around host and key is trimmed, the scheme is matched without case and written
    // lowercase, and a port is kept; the capture path is resolved against the host's path like a
    // relative link, so a trailing slash keeps the last segment and otherwise it is dropped:
    // /ingest/v2 gives /ingest/i/v0/e/ and /ingest gives /i/v0/e/. Any scheme but https, any query
    // or fragment even when empty, a blank key or host, a missing scheme, a space in the host or
    // an empty host gives no endpoint.
    const Case cases[] = {
        {"https://capture.example.org", "phc_key", "https://capture.example.org/i/v0/e/"},
        {"https://capture.example.org/", "phc_key", "https://capture.example.org/i/v0/e/"},
        {" \t https://capture.example.org \n", "  phc_key\u3000", "https://capture.example.org/i/v0/e/"},
        {"HTTPS://capture.example.org", "k", "https://capture.example.org/i/v0/e/"},
        {"https://capture.example.org:8443/ingest/", "k", "https://capture.example.org:8443/ingest/i/v0/e/"},
        {"https://capture.example.org/ingest/v2", "k", "https://capture.example.org/ingest/i/v0/e/"},
        {"https://capture.example.org/ingest", "k", "https://capture.example.org/i/v0/e/"},
        {"http://capture.example.org", "k", std::nullopt},
        {"ftp://capture.example.org", "k", std::nullopt},
        {"https://capture.example.org/?a=1", "k", std::nullopt},
        {"https://capture.example.org/?", "k", std::nullopt},
        {"https://capture.example.org/#top", "k", std::nullopt},
        {"https://capture.example.org#", "k", std::nullopt},
        {"https://capture.example.org", "   ", std::nullopt},
        {"https://capture.example.org", "", std::nullopt},
        {"", "k", std::nullopt},
        {"   ", "k", std::nullopt},
        {"capture.example.org", "k", std::nullopt},
        {"https://capture example.org", "k", std::nullopt},
        {"https://", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        auto endpoint = analytics_endpoint(AnalyticsSettings{c.host, c.key, std::nullopt});
        if (!c.url) {
            // The message is built only when the expectation fails, that is when an endpoint
            // exists, so the dereference prints the URL that should not have been made.
            EXPECT_FALSE(endpoint) << "host [" << c.host << "] key [" << c.key << "]: " << endpoint->capture_url;
            continue;
        }
        ASSERT_TRUE(endpoint) << "host [" << c.host << "] key [" << c.key << "]";
        EXPECT_EQ(endpoint->capture_url, *c.url) << c.host;
        // Only the case padded with whitespace expects a trimmed key; every other key is returned
        // as given.
        EXPECT_EQ(endpoint->project_key, c.key == "  phc_key\u3000" ? "phc_key" : c.key) << c.host;
    }
}

// ---------------------------------------------------------------------------------------------
// The event reader

std::optional<json::ReadResult> read_text(std::string_view text, AnalyticsEvent& event) {
    // A text that is not JSON fails the check, and the reader is then handed a default value
    // instead.
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    return read_analytics_event(value.value_or(json::Value{}), event);
}

TEST(analytics_events, AcceptedRecords) {
    // For kinds without a review action or result state, the expected events hold the same
    // placeholder values as search, and each read must produce them.
    AnalyticsEvent dismissed{EventKind::IssueReviewed, EventOutcome::Failure, ReviewAction::Dismissed, std::nullopt};
    AnalyticsEvent search{EventKind::ResearchSearchCompleted, EventOutcome::Success, ReviewAction::AppliedFix,
                          std::nullopt};
    AnalyticsEvent partial = search;
    partial.result_state = SearchResultState::Partial;
    AnalyticsEvent tree{EventKind::TreeCreated, EventOutcome::Failure, ReviewAction::AppliedFix, std::nullopt};
    AnalyticsEvent opened{};
    struct Case {
        std::string json;
        AnalyticsEvent expected;
    };
    // Member order does not matter, unknown members and members the kind does not use are skipped,
    // status may also be a map whose single null-valued key names the value, the array form is
    // positional, a null result state counts as absent, and a repeated name is accepted.
    const Case cases[] = {
        {R"({"name":"app_opened_after_consent"})", opened},
        {R"({"status":[1],"name":"app_opened_after_consent","x":null,"resultState":5})", opened},
        {R"({"name":"tree_created","status":"failure"})", tree},
        {R"({"status":"failure","name":"tree_created"})", tree},
        {R"({"name":"tree_created","status":{"failure":null}})", tree},
        {R"({"name":"issue_reviewed","status":"failure","reviewAction":"dismissed","extra":42})", dismissed},
        {R"(["issue_reviewed","failure","dismissed"])", dismissed},
        {R"({"name":"research_search_completed","status":"success"})", search},
        {R"({"name":"research_search_completed","status":"success","resultState":null})", search},
        {R"(["research_search_completed","success",null])", search},
        {R"({"name":"research_search_completed","status":"success","resultState":"partial"})", partial},
        {R"(["app_opened_after_consent",1,2,3])", opened},
        {R"({"name":"tree_created","name":"tree_created","status":"failure"})", tree},
    };
    for (const auto& c : cases) {
        AnalyticsEvent event;
        // Starting from a different kind shows that a successful read sets the kind rather than
        // leaving the earlier one.
        event.kind = EventKind::SourceAdded;
        auto error = read_text(c.json, event);
        EXPECT_FALSE(error) << c.json << ": " << error.value_or("");
        EXPECT_EQ(event, c.expected) << c.json;
    }
    // Every kind and value text is read back to itself.
    for (auto [json, kind] :
         {std::pair{R"({"name":"gedcom_import_completed","status":"success"})", EventKind::GedcomImportCompleted},
          std::pair{R"({"name":"source_added","status":"success"})", EventKind::SourceAdded}}) {
        AnalyticsEvent event;
        ASSERT_FALSE(read_text(json, event)) << json;
        EXPECT_EQ(event.kind, kind) << json;
    }
}

TEST(analytics_events, RefusedRecords) {
    // Missing members are named; values are matched exactly, without case folding or trimming;
    // wrong JSON types, a map with a non-null value or a second key, and a top-level value that is
    // neither object nor array are refused. In the array form the length counts the elements after
    // the name, so a search with only its status reports 1 of 2, and extra elements are refused
    // for tree_created although app_opened_after_consent ignored them above.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name":"tree_created"})", "missing field `status`"},
        {R"({"status":"success"})", "missing field `name`"},
        {R"({"name":"issue_reviewed","status":"success"})", "missing field `reviewAction`"},
        {R"({"name":"tree_created","status":"Success"})",
         "unknown variant `Success`, expected one of `success`, `failure`"},
        {R"({"name":"tree_created","status":" success"})",
         "unknown variant ` success`, expected one of `success`, `failure`"},
        {R"({"name":"issue_reviewed","status":"success","reviewAction":"fixed"})",
         "unknown variant `fixed`, expected one of `applied_fix`, `marked_reviewed`, `dismissed`"},
        {R"({"name":"research_search_completed","status":"success","resultState":"none"})",
         "unknown variant `none`, expected one of `results`, `no_results`, `partial`"},
        {R"({"name":"tree_deleted","status":"success"})",
         "unknown variant `tree_deleted`, expected one of `tree_created`, `gedcom_import_completed`, "
         "`issue_reviewed`, `research_search_completed`, `source_added`, `app_opened_after_consent`"},
        {R"({"name":7})", "invalid type: integer `7`, expected variant identifier"},
        {R"({"name":"tree_created","status":null})", "invalid type: null, expected enum EventOutcome"},
        {R"({"name":"tree_created","status":true})", "invalid type: boolean `true`, expected enum EventOutcome"},
        {R"({"name":"tree_created","status":["success"]})", "invalid type: sequence, expected enum EventOutcome"},
        {R"({"name":"tree_created","status":{"success":1}})", "invalid type: integer `1`, expected unit variant"},
        {R"({"name":"tree_created","status":{"success":null,"failure":null}})",
         "invalid type: map, expected enum EventOutcome"},
        {R"({"name":"issue_reviewed","status":"success","reviewAction":null})",
         "invalid type: null, expected enum ReviewAction"},
        {R"([])", "missing field `name`"},
        {R"(["research_search_completed","success"])",
         "invalid length 1, expected struct variant AnalyticsEvent::ResearchSearchCompleted with 2 elements"},
        {R"(["tree_created"])", "invalid length 0, expected struct variant AnalyticsEvent::TreeCreated with 1 element"},
        {R"(["tree_created","success","extra"])",
         "invalid length 2, expected struct variant AnalyticsEvent::TreeCreated with 1 element"},
        {R"("tree_created")", "invalid type: string \"tree_created\", expected internally tagged enum AnalyticsEvent"},
        {R"(12)", "invalid type: integer `12`, expected internally tagged enum AnalyticsEvent"},
        {R"(false)", "invalid type: boolean `false`, expected internally tagged enum AnalyticsEvent"},
        {R"(null)", "invalid type: null, expected internally tagged enum AnalyticsEvent"},
    };
    for (const auto& [json, message] : cases) {
        AnalyticsEvent event;
        auto error = read_text(json, event);
        ASSERT_TRUE(error) << json;
        EXPECT_EQ(*error, message) << json;
    }
}

// ---------------------------------------------------------------------------------------------
// The capture

class AnalyticsStore : public ::testing::Test {
protected:
    // Each case gets a fresh data directory inside its own temporary directory, so the catalog
    // starts absent.
    void SetUp() override { fs::create_directories(data()); }
    fs::path data() const { return dir_.path() / "data"; }
    // Writes both meta values a capture needs: consent exactly yes and the installation id that
    // becomes distinct_id.
    void consent_with_id(const std::string& id) {
        ASSERT_TRUE(db::write_catalog_meta_value(data(), consent_key, "yes"));
        ASSERT_TRUE(db::write_catalog_meta_value(data(), installation_id_key, id));
    }

private:
    test_support::TempDir dir_;
};

using analytics_capture = AnalyticsStore;

// A fixed installation id lets the bodies be compared verbatim.
constexpr std::string_view kId = "3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b";

TEST_F(analytics_capture, BodiesCarryTheEventsPropertiesInKeyOrder) {
    consent_with_id(std::string(kId));
    AnalyticsSettings settings{"https://capture.example.org/base/", "phc_key", std::nullopt};
    // Members every body shares, in sorted key order; distinct_id is the installation id from the
    // catalog.
    const std::string fixed = R"("$process_person_profile":false,"app_version":"0.1.0","distinct_id":")" +
                              std::string(kId) + R"(","platform":"linux")";
    struct Case {
        AnalyticsEvent event;
        std::string body;
    };
    // Bodies are written with keys sorted at each level, so review_action and result_state come
    // before status; a search without a result state has no result_state member, and review_action
    // appears only for issue_reviewed.
    const Case cases[] = {
        {AnalyticsEvent{}, R"({"api_key":"phc_key","event":"app_opened_after_consent","properties":{)" + fixed + "}}"},
        {AnalyticsEvent{EventKind::IssueReviewed, EventOutcome::Failure, ReviewAction::MarkedReviewed, std::nullopt},
         R"({"api_key":"phc_key","event":"issue_reviewed","properties":{)" + fixed +
             R"(,"review_action":"marked_reviewed","status":"failure"}})"},
        {AnalyticsEvent{EventKind::ResearchSearchCompleted, EventOutcome::Success, ReviewAction::AppliedFix,
                        std::nullopt},
         R"({"api_key":"phc_key","event":"research_search_completed","properties":{)" + fixed +
             R"(,"status":"success"}})"},
        {AnalyticsEvent{EventKind::ResearchSearchCompleted, EventOutcome::Success, ReviewAction::AppliedFix,
                        SearchResultState::NoResults},
         R"({"api_key":"phc_key","event":"research_search_completed","properties":{)" + fixed +
             R"(,"result_state":"no_results","status":"success"}})"},
        {AnalyticsEvent{EventKind::SourceAdded, EventOutcome::Success, ReviewAction::AppliedFix, std::nullopt},
         R"({"api_key":"phc_key","event":"source_added","properties":{)" + fixed + R"(,"status":"success"}})"},
    };
    for (const auto& c : cases) {
        auto capture = build_analytics_capture(data(), c.event, settings);
        // The outer result reports an error and the inner value tells whether there is anything to
        // send; both must hold here.
        ASSERT_TRUE(capture && *capture) << c.body;
        // The base path ends in a slash, so it is kept before i/v0/e/.
        EXPECT_EQ((*capture)->url, "https://capture.example.org/base/i/v0/e/");
        EXPECT_EQ((*capture)->body, c.body);
    }
}

TEST_F(analytics_capture, NothingToSendWithoutEndpointOrConsent) {
    AnalyticsSettings usable{"https://capture.example.org", "k", std::nullopt};
    // No endpoint: the catalog is not even opened.
    auto none = build_analytics_capture(data(), AnalyticsEvent{}, AnalyticsSettings{});
    // With no endpoint the call still succeeds but has nothing to send.
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_FALSE(fs::exists(data() / "catalog.sqlite"));
    // No answer yet, "yes" without an id, and an id with a consent that is not exactly "yes".
    auto unanswered = build_analytics_capture(data(), AnalyticsEvent{}, usable);
    ASSERT_TRUE(unanswered);
    EXPECT_FALSE(*unanswered);
    ASSERT_TRUE(db::write_catalog_meta_value(data(), consent_key, "yes"));
    EXPECT_FALSE(build_analytics_capture(data(), AnalyticsEvent{}, usable).value());
    ASSERT_TRUE(db::write_catalog_meta_value(data(), installation_id_key, std::string(kId)));
    EXPECT_TRUE(build_analytics_capture(data(), AnalyticsEvent{}, usable).value());
    ASSERT_TRUE(db::write_catalog_meta_value(data(), consent_key, "Yes"));
    EXPECT_FALSE(build_analytics_capture(data(), AnalyticsEvent{}, usable).value());
}

// ---------------------------------------------------------------------------------------------
// Sending

using analytics_send = AnalyticsStore;

TEST_F(analytics_send, OneEventReachesTheServiceExactly) {
    // The fake's settings point at itself with a CA file that trusts it; the argument is the base
    // path placed before i/v0/e/.
    test_support::CaptureFake fake;
    consent_with_id(std::string(kId));
    AnalyticsEvent event{EventKind::GedcomImportCompleted, EventOutcome::Success, ReviewAction::AppliedFix,
                         std::nullopt};
    // A successful send reports Sent, and the fake sees one POST to the base path plus i/v0/e/
    // with a JSON body in the same sorted layout as the capture bodies.
    EXPECT_EQ(send_analytics_event(data(), event, fake.settings("/capture/")), SendOutcome::Sent);
    auto requests = fake.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/capture/i/v0/e/");
    EXPECT_EQ(requests[0].content_type, "application/json");
    EXPECT_EQ(
        requests[0].body,
        R"({"api_key":"phc_test_key","event":"gedcom_import_completed","properties":{"$process_person_profile":false,"app_version":"0.1.0","distinct_id":"3f2b8c1e-5d4a-4e6f-9a7b-0c1d2e3f4a5b","platform":"linux","status":"success"}})");
}

TEST_F(analytics_send, NoConnectionWithoutACompleteEndpointOrConsent) {
    test_support::CaptureFake fake;
    // A host at the fake but a blank key: no endpoint, so the catalog is not opened either.
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, fake.settings("/", "  ")), SendOutcome::NoCapture);
    EXPECT_FALSE(fs::exists(data() / "catalog.sqlite"));
    // An endpoint but no consent.
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, fake.settings()), SendOutcome::NoCapture);
    // An empty consent value is no consent.
    ASSERT_TRUE(db::write_catalog_meta_value(data(), consent_key, ""));
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, fake.settings()), SendOutcome::NoCapture);
    // The plain-http form of the fake's own address is no endpoint.
    consent_with_id(std::string(kId));
    auto plain = fake.settings();
    // Replacing the first five characters turns the https scheme into http while keeping the
    // fake's host and port.
    plain.capture_host.replace(0, 5, "http");
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, plain), SendOutcome::NoCapture);
    // None of the refused cases opened a connection that the fake recorded.
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(analytics_send, TheCertificateIsChecked) {
    test_support::CaptureFake fake;
    consent_with_id(std::string(kId));
    auto untrusted = fake.settings();
    // Without the CA file the fake's certificate is not trusted, so the send fails before any
    // request is recorded.
    untrusted.ca_file.reset();
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, untrusted), SendOutcome::Failed);
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(analytics_send, ASlowServiceIsLeftAfterTwoSeconds) {
    test_support::CaptureFake fake;
    consent_with_id(std::string(kId));
    // The fake would answer after 5 seconds; the send gives up at 2.
    fake.hold();
    EXPECT_EQ(send_analytics_event(data(), AnalyticsEvent{}, fake.settings()), SendOutcome::Failed);
    // Releasing lets the held request finish so the fake's record is complete before it is
    // counted.
    fake.release();
    EXPECT_EQ(fake.requests().size(), 1u);  // it arrived once and was not retried
}

TEST(analytics_slots, SendsInFlightAreBounded) {
    // The count is shared, so this expects no other send to be in progress when it starts.
    ASSERT_EQ(sends_in_flight(), 0u);
    std::vector<SendSlot> held;
    for (std::size_t i = 0; i < max_sends_in_flight; ++i) {
        auto slot = SendSlot::acquire();
        ASSERT_TRUE(slot) << i;
        // Each acquired slot is moved into the vector; a slot counts as in flight for as long as
        // it is held.
        held.push_back(std::move(*slot));
    }
    EXPECT_EQ(sends_in_flight(), max_sends_in_flight);
    // At the bound a further acquire returns an empty result.
    EXPECT_FALSE(SendSlot::acquire());
    held.pop_back();
    EXPECT_EQ(sends_in_flight(), max_sends_in_flight - 1);
    EXPECT_TRUE(SendSlot::acquire());  // taken and given back at once
    // Destroying the held slots gives every one back.
    held.clear();
    EXPECT_EQ(sends_in_flight(), 0u);
}

}  // namespace
