// One fake server standing in for all four research services: each service's path answers with
// the reply a test sets, and every request it received is kept.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_server.h"
#include "research/services.h"

namespace brevanty::research::testing {

// Paths each service is served under; a test passes one of these to reply() to set that service's
// answer.
inline constexpr const char* kWikiTreePath = "/api.php";
inline constexpr const char* kWikidataPath = "/w/api.php";
inline constexpr const char* kChroniclingAmericaPath = "/collections/chronicling-america/";
inline constexpr const char* kEuropeanaPath = "/record/v2/search.json";

// A path with no reply set answers 200 with an empty JSON object and no delay.
struct Reply {
    int status = 200;
    std::string body = "{}";
    std::chrono::milliseconds delay{0};
};

// One entry per request, in arrival order, tagged with the registered path as well as the full
// target.
struct Received {
    std::string path;
    std::string target;  // path and raw query string
    std::string user_agent;
};

class FakeResearchServices {
public:
    // Registers one GET handler per path before start(), each capturing its own path so that
    // recording and reply lookup key on it.
    FakeResearchServices() {
        for (const char* path : {kWikiTreePath, kWikidataPath, kChroniclingAmericaPath, kEuropeanaPath}) {
            server_.server().Get(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                Reply reply;
                {
                    // The lock covers only recording the request and copying the reply; the hook,
                    // the delay and the answer run unlocked, so a delayed reply does not hold up
                    // other requests or received().
                    std::lock_guard lock(mutex_);
                    received_.push_back({path, request.target, request.get_header_value("User-Agent")});
                    if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
                }
                if (on_request_) on_request_(path);
                if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
                response.status = reply.status;
                response.set_content(reply.body, "application/json");
            });
        }
        server_.start();
    }

    void reply(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    // Runs in the server's thread for each request, before it answers.
    void on_request(std::function<void(const std::string&)> hook) { on_request_ = std::move(hook); }

    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Points every service at this one server's base URL, with the given timeout, ten seconds by
    // default.
    ResearchServices services(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        auto services = ResearchServices::all_at(server_.base_url());
        services.timeout = timeout;
        return services;
    }

    test_support::FakeServer& server() { return server_; }

private:
    test_support::FakeServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
    std::function<void(const std::string&)> on_request_;
};

}  // namespace brevanty::research::testing
