/*
 * Tests the consent and tracking commands against a real store. Consent lives in the catalog's
 * meta values, where a yes stores "yes" and an installation id and a no stores an empty value and
 * drops the id. Whether analytics is available follows the AnalyticsSettings in the AppState,
 * which the fixture empties and state_with replaces per test. Tracking tests point the settings at
 * a CaptureFake and use call() with that state. Sends run in the background, so each such test
 * waits with wait_for_sends_to_end before it reads what the fake received.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "analytics/analytics.h"
#include "capture_fake.h"
#include "commands/invocation.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/store.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

class AnalyticsCommands : public StoreTest {
protected:
    // Empty capture settings, as in the default build, whatever this build was given.
    void SetUp() override {
        // The base setup must run first: state_with dereferences state, which has to exist by
        // then.
        StoreTest::SetUp();
        state = state_with(analytics::AnalyticsSettings{});
    }

    // A failed read becomes "<unreadable>", so it can never compare equal to nullopt (no value
    // stored) or to a real value.
    std::optional<std::string> setting(std::string_view key) {
        return db::read_catalog_meta_value(data_dir, key).value_or(std::optional<std::string>("<unreadable>"));
    }

    // Copies the whole AppState and swaps only the analytics settings; the fixture's own state is
    // left as it was.
    std::shared_ptr<const AppState> state_with(analytics::AnalyticsSettings settings) {
        AppState with = *state;
        with.analytics = std::move(settings);
        return std::make_shared<const AppState>(std::move(with));
    }
};

using analytics_consent = AnalyticsCommands;

TEST_F(analytics_consent, TheThreeStatesAndTheInstallationId) {
    // No capture service, so analytics is never available.
    EXPECT_EQ(run("analytics_status", "{}").text, R"({"available":false,"consented":false})");
    // Before any choice the consent key is absent, which differs from the empty value a no stores.
    EXPECT_EQ(setting(analytics::consent_key), std::nullopt);

    EXPECT_EQ(run("set_analytics_consent", R"({"consented":true})").text, R"({"available":false,"consented":true})");
    EXPECT_EQ(setting(analytics::consent_key), "yes");
    auto first_id = setting(analytics::installation_id_key);
    ASSERT_TRUE(first_id);
    // In the 8-4-4-4-12 layout, index 14 is the first digit of the third group, which holds the
    // UUID version.
    EXPECT_TRUE(is_hyphenated_uuid(*first_id));
    EXPECT_EQ(*first_id, to_lower(*first_id));
    EXPECT_EQ(first_id->at(14), '4');  // version 4
    EXPECT_EQ(run("analytics_status", "{}").text, R"({"available":false,"consented":true})");

    // A second yes keeps the identifier.
    EXPECT_TRUE(run("set_analytics_consent", R"({"consented":true})").ok);
    EXPECT_EQ(setting(analytics::installation_id_key), first_id);

    // A no withdraws consent and deletes the identifier.
    EXPECT_EQ(run("set_analytics_consent", R"({"consented":false})").text, R"({"available":false,"consented":false})");
    // A no stores an empty value rather than removing the key, while the id is removed outright.
    EXPECT_EQ(setting(analytics::consent_key), "");
    EXPECT_EQ(setting(analytics::installation_id_key), std::nullopt);

    // A yes after a no is a new identity.
    EXPECT_TRUE(run("set_analytics_consent", R"({"consented":true})").ok);
    auto second_id = setting(analytics::installation_id_key);
    ASSERT_TRUE(second_id);
    // The new id must differ, so a withdrawal followed by a yes cannot link the two periods.
    EXPECT_NE(*second_id, *first_id);
}

// A no with nothing stored still writes the empty consent value, and it makes no id.
TEST_F(analytics_consent, ANoBeforeAnyYesMakesNoIdentifier) {
    EXPECT_EQ(run("set_analytics_consent", R"({"consented":false})").text, R"({"available":false,"consented":false})");
    EXPECT_EQ(setting(analytics::consent_key), "");
    EXPECT_EQ(setting(analytics::installation_id_key), std::nullopt);
}

TEST_F(analytics_consent, OnlyExactlyYesCounts) {
    // The id is written first, so each nullopt below comes from the consent value and not from a
    // missing id.
    ASSERT_TRUE(db::write_catalog_meta_value(data_dir, analytics::installation_id_key, "kept-id"));
    // Only the exact text "yes" counts: case changes, spaces, a newline or synonyms all read as no
    // consent. value_or("<error>") keeps a read error apart from nullopt.
    for (std::string stored : {"Yes", "YES", " yes", "yes ", "y", "true", "yes\n"}) {
        ASSERT_TRUE(db::write_catalog_meta_value(data_dir, analytics::consent_key, stored));
        EXPECT_EQ(run("analytics_status", "{}").text, R"({"available":false,"consented":false})") << stored;
        EXPECT_EQ(analytics::read_consented_installation_id(data_dir).value_or("<error>"), std::nullopt) << stored;
    }
    ASSERT_TRUE(db::write_catalog_meta_value(data_dir, analytics::consent_key, "yes"));
    EXPECT_EQ(analytics::read_consented_installation_id(data_dir).value_or("<error>"), "kept-id");
    // "yes" left without an id by a failed yes: nothing to send with.
    ASSERT_TRUE(db::delete_catalog_meta_value(data_dir, analytics::installation_id_key));
    EXPECT_EQ(analytics::read_consented_installation_id(data_dir).value_or("<error>"), std::nullopt);
}

// A capture URL and a key are enough to make it available; the third field, the CA file, is left
// empty here.
TEST_F(analytics_consent, AvailableFollowsTheBuildSettings) {
    auto configured = state_with({"https://capture.example.org", "phc_key", std::nullopt});
    EXPECT_EQ(call(configured, "analytics_status", "{}").text, R"({"available":true,"consented":false})");
    EXPECT_EQ(call(configured, "set_analytics_consent", R"({"consented":true})").text,
              R"({"available":true,"consented":true})");
}

// Both refusals come from argument parsing and name the argument, and neither stores a consent
// value.
TEST_F(analytics_consent, RefusalsStoreNothing) {
    EXPECT_EQ(run("set_analytics_consent", R"({"consented":"true"})").text,
              "invalid args `consented` for command `set_analytics_consent`: invalid type: string \"true\", expected a "
              "boolean");
    EXPECT_EQ(run("set_analytics_consent", "{}").text,
              "invalid args `consented` for command `set_analytics_consent`: command set_analytics_consent missing "
              "required key consented");
    EXPECT_EQ(setting(analytics::consent_key), std::nullopt);

    // With no state registered, each command answers that the store is not managed.
    // track_analytics_event gets no event here, so that check comes before its arguments are read.
    auto nothing = std::make_shared<const AppState>();
    for (std::string command : {"analytics_status", "set_analytics_consent", "track_analytics_event"})
        EXPECT_EQ(call(nothing, command, R"({"consented":true})").text, state_not_managed("store", command));
}

TEST_F(analytics_consent, AnUnreadableCatalogIsNoConsentForTheStatusButFailsTheAnswer) {
    // Putting a regular file where the data folder should be makes the catalog unopenable.
    std::filesystem::remove_all(data_dir);
    std::ofstream(data_dir) << "not a folder";
    EXPECT_EQ(run("analytics_status", "{}").text, R"({"available":false,"consented":false})");
    EXPECT_FALSE(run("set_analytics_consent", R"({"consented":true})").ok);
}

// ---------------------------------------------------------------------------------------------

using analytics_tracking = AnalyticsCommands;

// An event is taken as an object or as an array, and either way the answer is "null". A known name
// without a status is refused as a missing field.
TEST_F(analytics_tracking, EventsAnswerNullAndRefusalsNameTheEvent) {
    for (std::string args : {R"({"event":{"name":"app_opened_after_consent"}})",
                             R"({"event":{"name":"issue_reviewed","status":"success","reviewAction":"applied_fix"}})",
                             R"({"event":["research_search_completed","failure",null]})"}) {
        auto answer = run("track_analytics_event", args);
        EXPECT_TRUE(answer.ok) << args << ": " << answer.text;
        EXPECT_EQ(answer.text, "null");
    }
    EXPECT_EQ(run("track_analytics_event", R"({"event":{"name":"tree_created"}})").text,
              "invalid args `event` for command `track_analytics_event`: missing field `status`");
    EXPECT_EQ(run("track_analytics_event", "{}").text,
              "invalid args `event` for command `track_analytics_event`: command track_analytics_event missing "
              "required key event");
    // Background sends may still be running; the test ends only after they have.
    EXPECT_TRUE(test_support::wait_for_sends_to_end());
}

TEST_F(analytics_tracking, ConsentedEventGoesToTheServiceOnce) {
    test_support::CaptureFake fake;
    auto configured = state_with(fake.settings());
    ASSERT_TRUE(call(configured, "set_analytics_consent", R"({"consented":true})").ok);
    auto id = setting(analytics::installation_id_key).value_or("");

    EXPECT_EQ(call(configured, "track_analytics_event",
                   R"({"event":{"name":"research_search_completed","status":"success","resultState":"results"}})")
                  .text,
              "null");
    // First wait for the request to arrive, then for the send to finish, so the count read next is
    // final.
    ASSERT_EQ(fake.wait_for_requests(1), 1u);
    ASSERT_TRUE(test_support::wait_for_sends_to_end());
    auto requests = fake.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/i/v0/e/");
    // The event's resultState becomes result_state, distinct_id is the stored installation id, and
    // the property keys come out in sorted order.
    EXPECT_EQ(requests[0].body, R"({"api_key":"phc_test_key","event":"research_search_completed","properties":)"
                                R"({"$process_person_profile":false,"app_version":"0.1.0","distinct_id":")" +
                                    id + R"(","platform":"linux","result_state":"results","status":"success"}})");
}

TEST_F(analytics_tracking, NothingIsSentWithoutConsentOrARefusedEvent) {
    test_support::CaptureFake fake;
    auto configured = state_with(fake.settings());
    EXPECT_EQ(call(configured, "track_analytics_event", R"({"event":{"name":"app_opened_after_consent"}})").text,
              "null");
    // The send reads the consent when it runs: let it end before consent is given.
    ASSERT_TRUE(test_support::wait_for_sends_to_end());
    ASSERT_TRUE(call(configured, "set_analytics_consent", R"({"consented":true})").ok);
    // Even with consent given, an unknown event name is refused and nothing is sent.
    EXPECT_FALSE(call(configured, "track_analytics_event", R"({"event":{"name":"nope"}})").ok);
    ASSERT_TRUE(test_support::wait_for_sends_to_end());
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(analytics_tracking, EventsPastTheBoundAreDropped) {
    test_support::CaptureFake fake;
    auto configured = state_with(fake.settings());
    ASSERT_TRUE(call(configured, "set_analytics_consent", R"({"consented":true})").ok);
    ASSERT_TRUE(test_support::wait_for_sends_to_end());
    // While the fake holds, each request it gets stays unanswered, so its send keeps its slot.
    fake.hold();
    // Four calls past the bound; those four find no free slot.
    const std::size_t reported = analytics::max_sends_in_flight + 4;
    for (std::size_t i = 0; i < reported; ++i)
        EXPECT_EQ(call(configured, "track_analytics_event", R"({"event":{"name":"app_opened_after_consent"}})").text,
                  "null");
    // Every slot is held by a send waiting for the service; the rest were not queued.
    EXPECT_EQ(analytics::sends_in_flight(), analytics::max_sends_in_flight);
    // The result is not asserted: this only gives the held requests time to reach the fake before
    // they are let go.
    fake.wait_for_requests(analytics::max_sends_in_flight, std::chrono::seconds(3));
    fake.release();
    ASSERT_TRUE(test_support::wait_for_sends_to_end());
    // No more than the bound ever arrive, because the calls past it were dropped and not queued.
    EXPECT_LE(fake.requests().size(), analytics::max_sends_in_flight);
}

}  // namespace
