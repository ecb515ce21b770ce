// A fake analytics capture service: HTTPS on 127.0.0.1 with a certificate of a test authority,
// recording every request it receives. It can hold requests until the test lets them go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "db/support.h"
#include "fake_server.h"

namespace brevanty::test_support {

struct CapturedRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body;
};

class CaptureFake {
public:
    CaptureFake() {
        auto certificates = make_test_certificates(dir_.path() / "tls");
        EXPECT_TRUE(certificates) << "openssl could not make the test certificates";
        if (!certificates) return;
        ca_file_ = certificates->ca_file;
        server_ = make_tls_server(*certificates);
        server_->server().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(5), [&] { return !holding_; });
            res.set_content("{\"status\":1}", "application/json");
        });
        server_->start();
    }
    ~CaptureFake() {
        release();
        if (server_) server_->stop();
    }

    // Settings that send here: the host given with the fake's address in front.
    analytics::AnalyticsSettings settings(std::string path = "/", std::string key = "phc_test_key") const {
        return analytics::AnalyticsSettings{base_url() + path, std::move(key), ca_file_};
    }
    std::string base_url() const { return server_ ? server_->base_url() : std::string("https://127.0.0.1:1"); }

    // Requests stay unanswered until release().
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }

    std::vector<CapturedRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits (bounded) until at least count requests arrived; answers how many there are.
    std::size_t wait_for_requests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
        return requests_.size();
    }

private:
    TempDir dir_;
    std::filesystem::path ca_file_;
    std::unique_ptr<FakeServer> server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CapturedRequest> requests_;
    bool holding_ = false;
};

// Waits (bounded) until no analytics send is running.
inline bool wait_for_sends_to_end(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (analytics::sends_in_flight() != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace brevanty::test_support
