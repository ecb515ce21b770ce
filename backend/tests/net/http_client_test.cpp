/*
 * Runs HttpClient against a local FakeServer or a DeadPort to fix how requests are built and how
 * each outcome is reported. A reply of any status is a successful result carrying the status,
 * content type and body. Failures come back as an error with a kind, a message and, for time-outs,
 * any status already received. The tests cover path joining, form encoding of query values, exact
 * POST bodies, the whole-request time-out, the body cap, redirects, proxy choice from the
 * environment, certificate checks and redaction of secret query values.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "db/support.h"
#include "fake_server.h"
#include "net/http_client.h"

using namespace brevanty;
using namespace brevanty::net;
using namespace std::chrono_literals;
using test_support::DeadPort;
using test_support::FakeServer;

namespace {

// Gives each test a five-second limit and a known user agent. Tests that need a shorter limit
// lower it.
HttpClientOptions options_for(const std::string& base_url) {
    HttpClientOptions options;
    options.base_url = base_url;
    options.timeout = 5s;
    options.user_agent = "BrevantyTest/1";
    return options;
}

// Lets assertion messages show the error text, or "ok" when the result succeeded.
std::string error_text(const HttpResult& result) {
    return result ? std::string("ok") : result.error().message;
}

// 404 and 503 come back as successful results, so callers must check the status themselves. A 204
// with no content gives an empty content type and body.
TEST(net_http, AnswersStatusContentTypeAndBodyWithoutJudgingTheStatus) {
    FakeServer fake;
    fake.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("body " + std::string(req.matches[1]), "text/plain; charset=utf-8");
    });
    fake.server().Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    fake.start();
    HttpClient client(options_for(fake.base_url()));

    struct Case {
        std::string path;
        long status;
        std::string content_type;
        std::string body;
    };
    for (const Case& c :
         {Case{"/status/200", 200, "text/plain; charset=utf-8", "body 200"},
          Case{"/status/404", 404, "text/plain; charset=utf-8", "body 404"},
          Case{"/status/503", 503, "text/plain; charset=utf-8", "body 503"}, Case{"/empty", 204, "", ""}}) {
        auto result = client.get(c.path);
        ASSERT_TRUE(result) << c.path << ": " << error_text(result);
        EXPECT_EQ(result->status, c.status) << c.path;
        EXPECT_EQ(result->content_type, c.content_type) << c.path;
        EXPECT_EQ(result->body, c.body) << c.path;
    }
}

TEST(net_http, SendsTheUserAgent) {
    FakeServer fake;
    std::string agent;
    fake.server().Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        agent = req.get_header_value("User-Agent");
        res.set_content("", "text/plain");
    });
    fake.start();
    ASSERT_TRUE(HttpClient(options_for(fake.base_url())).get(""));
    EXPECT_EQ(agent, "BrevantyTest/1");
}

// The base and path pairs differ only in their slashes, and each is expected to join with exactly
// one slash. An empty path uses the base as it stands.
TEST(net_http, JoinsPathsAndEncodesEveryQueryValue) {
    FakeServer fake;
    std::string target;
    httplib::Params params;
    fake.server().Get(R"(/api/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        params = req.params;
        res.set_content("{}", "application/json");
    });
    fake.start();

    struct Case {
        std::string base_suffix;
        std::string path;
        std::string expected_path;
    };
    for (const Case& c : {Case{"/api", "search", "/api/search"}, Case{"/api/", "/search", "/api/search"},
                          Case{"/api", "/search", "/api/search"}, Case{"/api/search", "", "/api/search"}}) {
        // A new client is made for each case because the base address is part of the options.
        HttpClient client(options_for(fake.base_url() + c.base_suffix));
        std::vector<QueryParam> query = {
            {"q", "Anne & Jo=1+2 #x?y/z"}, {"place", "Zürich, Åre"}, {"empty", ""}, {"a b", "c"}, {"kept", "Az09-._~"}};
        auto result = client.get(c.path, query);
        ASSERT_TRUE(result) << error_text(result);
        // A form's encoding: "+" for a space, upper-case escapes, the unreserved characters as
        // they are, the pairs in their order.
        EXPECT_EQ(target, c.expected_path +
                              "?q=Anne+%26+Jo%3D1%2B2+%23x%3Fy%2Fz&place=Z%C3%BCrich%2C+%C3%85re&empty=&a+b=c"
                              "&kept=Az09-._~")
            << c.base_suffix << " + " << c.path;
        // The server decodes exactly the values sent, and no value adds a parameter.
        EXPECT_EQ(params.size(), 5u);
        // Reports an absent key as "<missing>" so a failed lookup shows in the assertion.
        auto value = [&](const std::string& key) {
            auto it = params.find(key);
            return it == params.end() ? std::string("<missing>") : it->second;
        };
        EXPECT_EQ(value("q"), "Anne & Jo=1+2 #x?y/z");
        EXPECT_EQ(value("place"), "Zürich, Åre");
        EXPECT_EQ(value("empty"), "");
        EXPECT_EQ(value("a b"), "c");
        EXPECT_EQ(value("kept"), "Az09-._~");
    }
}

TEST(net_http, PostsTheJsonBodyExactly) {
    FakeServer fake;
    std::string received;
    std::string content_type;
    std::string method;
    fake.server().Post("/api/chat", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        content_type = req.get_header_value("Content-Type");
        method = req.method;
        res.status = 201;
        res.set_content(R"({"done":true})", "application/json");
    });
    fake.start();

    // A body long enough to be sent in several pieces, with non-ASCII text and escapes.
    std::string body = R"({"text":"Zoë \"quoted\" \\ line\nbreak","pad":")" + std::string(200'000, 'x') + "\"}";
    // The body is expected to arrive whole and unchanged, with the JSON content type, and the
    // handler's 201 status is expected back.
    auto result = HttpClient(options_for(fake.base_url())).post_json("/api/chat", body);
    ASSERT_TRUE(result) << error_text(result);
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(content_type, "application/json");
    EXPECT_EQ(received, body);
    EXPECT_EQ(result->status, 201);
    EXPECT_EQ(result->body, R"({"done":true})");
}

// The handler sleeps 1.5 s against a 200 ms limit. The 1400 ms bound shows the client gave up near
// its own limit instead of waiting for the reply.
TEST(net_http, TheWholeRequestTimesOut) {
    FakeServer fake;
    fake.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(1500ms);
        res.set_content("late", "text/plain");
    });
    fake.start();
    auto options = options_for(fake.base_url());
    options.timeout = 200ms;
    auto started = std::chrono::steady_clock::now();
    auto result = HttpClient(options).get("/slow");
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, HttpErrorKind::TimedOut) << result.error().message;
    EXPECT_FALSE(result.error().message.empty());
    EXPECT_EQ(result.error().status, 0);  // no reply had arrived
    EXPECT_LT(waited, 1400ms);
}

// The 202 status line is sent at once but the body is not, so the time-out happens while reading
// and the error keeps 202. The handler waits in 10 ms steps, up to 1000 of them, until client_done
// is set after the call returns. This lets the server finish its reply and shut down.
TEST(net_http, ATimeOutWhileReadingTheBodyKeepsTheRepliesStatus) {
    // The body is held back until the client has given up, however slow this machine is.
    std::atomic<bool> client_done{false};
    FakeServer fake;
    fake.server().Get("/stalls", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 202;
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 1000 && !client_done; ++i) std::this_thread::sleep_for(10ms);
            sink.done();
            return true;
        });
    });
    fake.start();
    auto options = options_for(fake.base_url());
    options.timeout = 1s;
    auto result = HttpClient(options).get("/stalls");
    client_done = true;
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, HttpErrorKind::TimedOut) << result.error().message;
    EXPECT_EQ(result.error().status, 202);
}

// With body_cap at 1000, a body of exactly 1000 bytes passes and one of 1001 fails.
TEST(net_http, BodiesPastTheCapFail) {
    FakeServer fake;
    fake.server().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "text/plain");
    });
    // No declared length: the cap is met while reading.
    fake.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        // Ten pieces of 400 bytes make 4000 bytes, four times the cap.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            std::string piece(400, 'c');
            for (int i = 0; i < 10; ++i) sink.write(piece.data(), piece.size());
            sink.done();
            return true;
        });
    });
    fake.start();
    auto options = options_for(fake.base_url());
    options.body_cap = 1000;
    HttpClient client(options);

    auto exact = client.get("/sized/1000");
    ASSERT_TRUE(exact) << error_text(exact);
    EXPECT_EQ(exact->body.size(), 1000u);

    for (std::string path : {"/sized/1001", "/chunked"}) {
        auto result = client.get(path);
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error().kind, HttpErrorKind::BodyTooLarge) << path << ": " << result.error().message;
    }
    // The default cap is 16 MiB.
    EXPECT_EQ(HttpClientOptions{}.body_cap, 16u * 1024 * 1024);
}

// By default redirects are not followed, and the 302 itself is the result. With max_redirects at
// 3, /from reaches /to, while /loop keeps redirecting past the limit and fails with kind Other.
TEST(net_http, RedirectsAreRefusedOrFollowedUpToTheLimit) {
    FakeServer fake;
    fake.server().Get("/from", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/to"); });
    fake.server().Get(
        "/to", [](const httplib::Request&, httplib::Response& res) { res.set_content("arrived", "text/plain"); });
    fake.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    fake.start();
    auto options = options_for(fake.base_url());

    auto refused = HttpClient(options).get("/from");
    ASSERT_TRUE(refused) << error_text(refused);
    EXPECT_EQ(refused->status, 302);
    EXPECT_NE(refused->body, "arrived");

    options.max_redirects = 3;
    auto followed = HttpClient(options).get("/from");
    ASSERT_TRUE(followed) << error_text(followed);
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, "arrived");

    auto looping = HttpClient(options).get("/loop");
    ASSERT_FALSE(looping);
    EXPECT_EQ(looping.error().kind, HttpErrorKind::Other) << looping.error().message;
}

// A port with nothing listening yields ConnectFailed with a non-empty message.
TEST(net_http, NothingListeningIsAConnectFailure) {
    DeadPort dead;
    auto result = HttpClient(options_for(dead.base_url())).get("/api/tags");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, HttpErrorKind::ConnectFailed) << result.error().message;
    EXPECT_FALSE(result.error().message.empty());
}

// An empty base, text that is not a URL and a non-HTTP scheme all fail with kind Other.
TEST(net_http, ABadBaseAddressIsAnError) {
    for (std::string base : {"", "not a url", "ftp://127.0.0.1/file"}) {
        auto result = HttpClient(options_for(base)).get("/x");
        ASSERT_FALSE(result) << base;
        EXPECT_EQ(result.error().kind, HttpErrorKind::Other) << base;
    }
}

// Sets the proxy variables of the environment for one test and puts them back afterwards.
class ProxyEnvironment {
public:
    // Saves and unsets all eight lower- and upper-case proxy variables, including no_proxy, so no
    // setting from the machine exempts or reroutes the request. It then sets only http_proxy.
    explicit ProxyEnvironment(const std::string& proxy) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("http_proxy", proxy.c_str(), 1);
    }
    // Restores each saved value and unsets those that were absent, so later tests see the
    // environment as it was.
    ~ProxyEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // Holds each variable name with its old value, or nullopt when it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// http_proxy points at a dead port. A request that succeeds therefore shows the proxy was
// bypassed, and ConnectFailed under SystemDefault shows the environment proxy was used.
TEST(net_http, TheNeverRuleIgnoresTheSystemProxy) {
    FakeServer fake;
    fake.server().Get("/api/tags",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); });
    fake.start();
    DeadPort dead_proxy;
    ProxyEnvironment environment(dead_proxy.base_url());
    auto options = options_for(fake.base_url());

    options.proxy = ProxyRule::Never;
    auto direct = HttpClient(options).get("/api/tags");
    ASSERT_TRUE(direct) << error_text(direct);
    EXPECT_EQ(direct->body, "direct");

    // The system default goes through the (dead) proxy.
    options.proxy = ProxyRule::SystemDefault;
    auto proxied = HttpClient(options).get("/api/tags");
    ASSERT_FALSE(proxied);
    EXPECT_EQ(proxied.error().kind, HttpErrorKind::ConnectFailed) << proxied.error().message;
}

TEST(net_http, TlsNeedsATrustedCertificate) {
    test_support::TempDir dir;
    // make_test_certificates writes a test authority and a server certificate into the temporary
    // directory. The test stops early when they cannot be made.
    auto certificates = test_support::make_test_certificates(dir.path());
    ASSERT_TRUE(certificates) << "openssl could not make the test certificates";
    auto fake = test_support::make_tls_server(*certificates);
    fake->server().Get(
        "/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("over tls", "text/plain"); });
    fake->start();
    auto options = options_for(fake->base_url());

    // With ca_file naming the test authority, the server's certificate is accepted.
    options.ca_file = certificates->ca_file;
    auto trusted = HttpClient(options).get("/secure");
    ASSERT_TRUE(trusted) << error_text(trusted);
    EXPECT_EQ(trusted->body, "over tls");

    // Without the test authority the certificate is refused: checks are never off.
    options.ca_file.reset();
    auto untrusted = HttpClient(options).get("/secure");
    ASSERT_FALSE(untrusted);
    EXPECT_EQ(untrusted.error().kind, HttpErrorKind::Other) << untrusted.error().message;
}

// No request is made here: redact and request_address are called directly. redact replaces a
// secret value both in its form-encoded shape and in its raw text. request_address writes the full
// address with the secret value replaced and other values left readable.
TEST(net_http, SecretQueryValuesNeverAppearInTexts) {
    auto options = options_for("http://127.0.0.1:1");
    options.secret_query_keys = {"key"};
    HttpClient client(options);
    std::vector<QueryParam> query = {{"key", "s3cr3t value/+"}, {"q", "Anne"}};
    std::string text = "failed for http://h/?key=" + form_encode("s3cr3t value/+") + "&q=Anne and again s3cr3t value/+";
    std::string redacted = client.redact(text, query);
    EXPECT_EQ(redacted, "failed for http://h/?key=[redacted]&q=Anne and again [redacted]");

    std::string address = client.request_address("/search", query);
    EXPECT_EQ(address, "http://127.0.0.1:1/search?key=[redacted]&q=Anne");
    // libcurl's URL parser would write the escapes in lower case.
    EXPECT_EQ(client.redact("key=s3cr3t+value%2f%2b", query), "key=[redacted]");
}

}  // namespace
