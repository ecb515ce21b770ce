/*
 * Tests the model-server client against a FakeModelServer on loopback. It covers
 * probe_ollama_models reading /api/tags, read_model_names parsing a tag list directly, and
 * request_model_chat posting to /api/chat. Each test sets the fake's canned reply first, then
 * calls the client, then checks both the returned value and the requests the fake recorded.
 * Timeouts reach the client through fake.server(probe, chat), which defaults to 3000 ms and 30000
 * ms. Calling stop() leaves the fake's port with no listener, which the refusal cases rely on.
 */
#include <gtest/gtest.h>

#include "ai/issue_advice.h"
#include "ai/model_server.h"
#include "fake_model_server.h"

using namespace brevanty;
using namespace brevanty::ai;
using namespace brevanty::ai::testing;
using namespace std::chrono_literals;

namespace {

// A fixed request whose user text holds quotes that must be escaped and non-ASCII bytes that must
// pass through raw, as the exact body check in SendsOneCompactBodyWithSortedKeys requires.
ChatRequest small_request() {
    return ChatRequest{"llama3", "Be brief.", "Say \"hi\" \xE2\x80\x94 now", explanation_schema()};
}

// Replaces the fake's chat reply, then sends small_request with the default timeouts. The reply
// stays in force for later calls on the same fake.
Result<std::optional<std::string>> chat_with(FakeModelServer& fake, FakeReply reply) {
    fake.set_chat(std::move(reply));
    return request_model_chat(fake.server(), small_request());
}

}  // namespace

// Only objects with a string "name" are listed. So {"model":"b"}, {"name":7} and the bare "c" are
// dropped, the repeated "a" is kept, and " d " stays untrimmed, giving {"a","a"," d "} in reply
// order. Exactly one GET to /api/tags is made.
TEST(ModelStatusProbe, ListsTheNamedModelsInTheServersOrder) {
    FakeModelServer fake;
    fake.set_tags({200, R"({"models":[{"name":"a"},{"model":"b"},{"name":7},"c",{"name":"a"},{"name":" d "}]})"});
    EXPECT_EQ(probe_ollama_models(fake.server()), (OllamaStatus{true, {"a", "a", " d "}, "Ollama is ready."}));
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].method, "GET");
    EXPECT_EQ(fake.requests()[0].path, "/api/tags");
}

// Any JSON reply counts as running, whatever its status. A missing, empty or non-array "models",
// or a top-level array, gives an empty list and the install message.
TEST(ModelStatusProbe, AnyJsonReplyMeansRunningEvenWithAnErrorStatus) {
    FakeModelServer fake;
    for (FakeReply reply :
         {FakeReply{200, R"({"models":[]})"}, FakeReply{200, "{}"}, FakeReply{200, R"({"models":{}})"},
          FakeReply{200, "[]"}, FakeReply{500, R"({"error":"busy"})"}}) {
        fake.set_tags(reply);
        EXPECT_EQ(probe_ollama_models(fake.server()),
                  (OllamaStatus{true, {}, "Ollama is running. Install a model to enable explanations."}))
            << reply.status << " " << reply.body;
    }
    // A 500 whose body still lists a model is reported as ready with that model.
    fake.set_tags({500, R"({"models":[{"name":"m"}]})"});
    EXPECT_EQ(probe_ollama_models(fake.server()), (OllamaStatus{true, {"m"}, "Ollama is ready."}));
}

// The list is read without the reply's value tree, by the rules of a look-up in it: the last of
// a repeated key counts.
TEST(ModelStatusProbe, TheLastOfARepeatedKeyCounts) {
    // First case: the second "models" replaces the first, and inside it "c" replaces "x", giving
    // {"b","c"}. Second case: the last "models" is an object, so nothing is listed. Third case: a
    // last "name" that is an array or an object is skipped. Fourth case: a "models" nested under
    // another key is not read.
    const struct {
        const char* body;
        std::vector<std::string> models;
    } cases[] = {
        {R"({"models":[{"name":"a"}],"models":[{"name":"b"},{"name":"x","name":"c"}]})", {"b", "c"}},
        {R"({"models":[{"name":"a"}],"models":{"name":"b"}})", {}},
        {R"({"models":[{"name":"a","name":["b"]},{"name":{"name":"d"}}]})", {}},
        {R"({"other":{"models":[{"name":"a"}]}})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_model_names(c.body), c.models) << c.body;
}

// The probe's time-out holds while the reply is read: a deadline that passed ends the reading.
TEST(ModelStatusProbe, AReadingPastTheDeadlineIsNoAnswer) {
    // 20,000 entries make the read take real work. With a deadline already one second past, the
    // reader answers nullopt rather than a partial list; with an hour left it returns all 20,000
    // names.
    std::string body = R"({"models":[)";
    for (int i = 0; i < 20'000; ++i) body += i == 0 ? R"({"name":"m"})" : R"(,{"name":"m"})";
    body += "]}";
    EXPECT_EQ(read_model_names(body, std::chrono::steady_clock::now() - 1s), std::nullopt);
    EXPECT_EQ(read_model_names(body, std::chrono::steady_clock::now() + 1h).value().size(), 20'000u);
}

TEST(ModelStatusProbe, IsCalmlyUnavailableWhenTheServerCannotBeUsed) {
    const OllamaStatus unavailable{false, {}, "Ollama is unavailable. Tree editing and issue checks still work."};
    FakeModelServer fake;
    fake.set_tags({200, "<html><body>Router login</body></html>", "text/html"});
    EXPECT_EQ(probe_ollama_models(fake.server()), unavailable);
    // The reply waits 1500 ms before sending anything, past the 300 ms probe timeout given here.
    fake.set_tags({200, R"({"models":[{"name":"m"}]})", "application/json", 1500ms});
    EXPECT_EQ(probe_ollama_models(fake.server(300ms)), unavailable);

    // Taken before stop() so it still points at the now-empty port.
    ModelServer gone = fake.server();
    fake.stop();
    EXPECT_EQ(probe_ollama_models(gone), unavailable);
}

// The body is compact, with keys sorted at every level. It carries temperature 0, stream false and
// explanation_schema as "format", and the system message comes before the user message.
TEST(ModelChat, SendsOneCompactBodyWithSortedKeys) {
    FakeModelServer fake;
    auto content = chat_with(fake, {200, chat_reply(R"({"explanation":"e","limitations":""})")});
    ASSERT_TRUE(content) << content.error().message;
    EXPECT_EQ(*content, R"({"explanation":"e","limitations":""})");
    auto seen = fake.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/api/chat");
    EXPECT_EQ(seen[0].content_type, "application/json");
    EXPECT_EQ(
        seen[0].body,
        "{\"format\":{\"additionalProperties\":false,\"properties\":{\"explanation\":{\"type\":\"string\"},"
        "\"limitations\":{\"type\":\"string\"}},\"required\":[\"explanation\",\"limitations\"],\"type\":\"object\"},"
        "\"messages\":[{\"content\":\"Be brief.\",\"role\":\"system\"},"
        "{\"content\":\"Say \\\"hi\\\" \xE2\x80\x94 now\",\"role\":\"user\"}],"
        "\"model\":\"llama3\",\"options\":{\"temperature\":0},\"stream\":false}");
}

// A valid reply without a string message.content succeeds with nullopt. An empty content string is
// different and comes back as "", not nullopt.
TEST(ModelChat, AnswersNoContentWhenTheReplyHoldsNoText) {
    FakeModelServer fake;
    for (std::string body : {R"({"message":{"content":{"a":1}}})", R"({"message":{"role":"assistant"}})",
                             R"({"done":true})", R"({"message":"hi"})", "[]"}) {
        auto content = chat_with(fake, {200, body});
        ASSERT_TRUE(content) << body << ": " << content.error().message;
        EXPECT_EQ(*content, std::nullopt) << body;
    }
    auto empty = chat_with(fake, {200, chat_reply("")});
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::optional<std::string>(""));
}

// A non-2xx status fails with the client's status text and the full URL, even when the body would
// read as a chat reply, as in the 500 case. A 200 that is not JSON fails as a decoding error.
TEST(ModelChat, FailuresCarryTheHttpClientsDescription) {
    FakeModelServer fake;
    const std::string url = fake.url() + "/api/chat";
    struct Case {
        FakeReply reply;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {{404, R"({"error":"model 'x' not found"})"},
              "HTTP status client error (404 Not Found) for url (" + url + ")"},
             {{500, R"({"message":{"content":"{}"}})"},
              "HTTP status server error (500 Internal Server Error) for url (" + url + ")"},
             {{503, "<html></html>", "text/html"},
              "HTTP status server error (503 Service Unavailable) for url (" + url + ")"},
             {{200, "<html><body>not json</body></html>", "text/html"}, "error decoding response body"},
         }) {
        auto content = chat_with(fake, c.reply);
        ASSERT_FALSE(content) << c.reply.status;
        EXPECT_EQ(content.error().message, c.message);
    }
    fake.set_chat({200, chat_reply("{}"), "application/json", 1500ms});
    // Headers are delayed 1500 ms against a 300 ms chat timeout, so the failure is in sending, not
    // in the body.
    auto slow = request_model_chat(fake.server(3000ms, 300ms), small_request());
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error().message, "error sending request for url (" + url + ")");
    // The body is held back until the fake stops, however slow this machine is.
    FakeReply stalled_body{200, chat_reply("{}")};
    // Headers arrive at once but the body waits up to 60 s. The 1000 ms chat timeout ends the
    // read. The fake's wait loop checks stopping_, so stop() below releases it instead of leaving
    // a 60 s wait.
    stalled_body.body_delay = 60s;
    fake.set_chat(stalled_body);
    auto stalled = request_model_chat(fake.server(3000ms, 1000ms), small_request());
    ASSERT_FALSE(stalled);
    EXPECT_EQ(stalled.error().message, "request or response body error");

    // After stop() a refused connection gives the same sending-error message as the header
    // timeout.
    fake.stop();
    auto refused = request_model_chat(fake.server(), small_request());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "error sending request for url (" + url + ")");
}
