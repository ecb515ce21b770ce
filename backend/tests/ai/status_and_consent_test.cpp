// ollama_status, place_ai_status and set_place_ai_consent through the dispatcher.
#include "ai_fixture.h"
#include "commands/invocation.h"

using namespace brevanty;
using namespace brevanty::ai::testing;

namespace {

class StatusCommands : public AiCommands {
protected:
    // Reads the raw consent row from the catalog so a check sees what was stored, not how the
    // status command reads it; no row gives std::nullopt, which the checks keep apart from a row
    // holding an empty string.
    std::optional<std::string> stored_consent() {
        auto catalog = db::open_catalog(dir.path()).value();
        return catalog
            .query_optional_value<std::string>("SELECT value FROM catalog_meta WHERE key='place_ai_consent:ollama'")
            .value();
    }
};

}  // namespace

TEST_F(StatusCommands, AFreshStartWithoutAModelServerGetsCalmStatusTexts) {
    // With the fake stopped, the model server cannot be reached, yet both status commands still
    // succeed and report unavailability in their text rather than as an error.
    fake.stop();
    // ollama_status does not need treeId; passing one must not make the call fail.
    auto ollama = run("ollama_status", R"({"treeId":"ignored"})");
    ASSERT_TRUE(ollama.ok) << ollama.text;
    EXPECT_EQ(
        ollama.text,
        R"({"available":false,"models":[],"message":"Ollama is unavailable. Tree editing and issue checks still work."})");
    auto place = run("place_ai_status", "{}");
    ASSERT_TRUE(place.ok) << place.text;
    EXPECT_EQ(
        place.text,
        R"({"available":false,"consented":false,"message":"AI suggestions are unavailable. Offline and manual resolution remain available."})");
}

TEST_F(StatusCommands, OllamaStatusListsTheModels) {
    // Models are listed by name in the order the server's tags answer gives them.
    fake.set_tags({200, R"({"models":[{"name":"llama3"},{"name":"mistral"}]})"});
    EXPECT_EQ(run("ollama_status", "{}").text,
              R"({"available":true,"models":["llama3","mistral"],"message":"Ollama is ready."})");
}

TEST_F(StatusCommands, ConsentMovesBetweenGivenAndWithdrawn) {
    EXPECT_EQ(stored_consent(), std::nullopt);
    EXPECT_FALSE(value_of("place_ai_status", "{}").find("consented")->boolean);

    // Withdrawing writes an empty value instead of deleting the row, which is why the next check
    // expects an empty string and not std::nullopt.
    EXPECT_EQ(run("set_place_ai_consent", R"({"consented":false})").text, "null");
    EXPECT_EQ(stored_consent(), "");
    // Giving consent twice in a row is accepted both times and leaves the single value yes.
    EXPECT_EQ(run("set_place_ai_consent", R"({"consented":true})").text, "null");
    EXPECT_EQ(run("set_place_ai_consent", R"({"consented":true})").text, "null");
    EXPECT_EQ(stored_consent(), "yes");
    EXPECT_EQ(
        run("place_ai_status", "{}").text,
        R"({"available":true,"consented":true,"message":"Local Ollama suggestions are available. No external AI provider is configured."})");

    // A string where a boolean is expected is refused while the arguments are read, and the check
    // after it shows the earlier yes was left in place.
    EXPECT_EQ(
        message_of("set_place_ai_consent", R"({"consented":"false"})"),
        "invalid args `consented` for command `set_place_ai_consent`: invalid type: string \"false\", expected a boolean");
    EXPECT_EQ(stored_consent(), "yes");
}

TEST_F(StatusCommands, OnlyExactlyYesCountsAsConsent) {
    // Each value is upserted over the same key; case changes, surrounding spaces, 1 and the empty
    // value all read as no consent.
    for (std::string_view value : {"Yes", "yes ", " yes", "YES", "1", ""}) {
        auto catalog = db::open_catalog(dir.path()).value();
        ASSERT_TRUE(
            catalog.execute("INSERT INTO catalog_meta(key,value) VALUES('place_ai_consent:ollama',?1) "
                            "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                            value));
        EXPECT_FALSE(value_of("place_ai_status", "{}").find("consented")->boolean) << value;
    }
}

TEST_F(StatusCommands, ARunningServerWithoutModelsIsNotAvailableForPlaces) {
    // The server answers but offers no models, so available is false even though the message is
    // the same text a ready server gets.
    fake.set_tags({200, R"({"models":[]})"});
    EXPECT_EQ(
        run("place_ai_status", "{}").text,
        R"({"available":false,"consented":false,"message":"Local Ollama suggestions are available. No external AI provider is configured."})");
}

TEST_F(StatusCommands, ACatalogThatCannotBeOpenedIsNoConsentForTheStatus) {
    // A directory at the catalog's path makes the catalog impossible to open: the status reports
    // no consent but still reports the running server as available, and setting consent fails.
    std::filesystem::remove(dir.path() / "catalog.sqlite");
    std::filesystem::create_directory(dir.path() / "catalog.sqlite");
    auto status = value_of("place_ai_status", "{}");
    EXPECT_FALSE(status.find("consented")->boolean);
    EXPECT_TRUE(status.find("available")->boolean);
    EXPECT_FALSE(run("set_place_ai_consent", R"({"consented":true})").ok);
}

TEST_F(StatusCommands, OllamaStatusNeedsNoStateWhilePlaceStatusNeedsTheStore) {
    commands::AppState bare;
    bare.model_server = fake.url();
    auto state = std::make_shared<const commands::AppState>(std::move(bare));
    auto ollama = commands::testing::call(state, "ollama_status", "{}");
    EXPECT_TRUE(ollama.ok) << ollama.text;
    auto place = commands::testing::call(state, "place_ai_status", "{}");
    EXPECT_FALSE(place.ok);
    EXPECT_EQ(place.text, commands::state_not_managed("store", "place_ai_status"));
    // Only ollama_status reached the fake, so place_ai_status fails on the missing store before it
    // contacts the model server.
    EXPECT_EQ(fake.requests().size(), 1u);
}
