// A fake local model server on 127.0.0.1 for the tests: it answers /api/tags and /api/chat with
// what the test set, optionally after a delay, and keeps every request it got.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ai/model_server.h"
#include "fake_server.h"

namespace brevanty::ai::testing {

struct FakeReply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    // A pause before anything is sent.
    std::chrono::milliseconds delay{0};
    // A pause after the status line and headers, before the body; cut short when the server stops.
    std::chrono::milliseconds body_delay{0};
};

struct SeenRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body;
};

// The reply of a chat whose answer is this content text.
inline std::string chat_reply(std::string_view content) {
    json::Value reply = json::Value::make_object(
        {{"model", json::Value::make_string("llama3")},
         {"message", json::Value::make_object({{"role", json::Value::make_string("assistant")},
                                               {"content", json::Value::make_string(std::string(content))}})},
         {"done", json::Value::make_bool(true)}});
    return write_sorted_json(reply);
}

class FakeModelServer {
public:
    FakeModelServer() {
        fake_.server().Get("/api/tags",
                           [this](const httplib::Request& req, httplib::Response& res) { answer(tags_, req, res); });
        fake_.server().Post("/api/chat",
                            [this](const httplib::Request& req, httplib::Response& res) { answer(chat_, req, res); });
        fake_.start();
    }

    // Stops listening; the port then has nothing behind it.
    void stop() {
        stopping_ = true;
        fake_.stop();
    }
    ~FakeModelServer() { stop(); }

    void set_tags(FakeReply reply) {
        std::lock_guard lock(mutex_);
        tags_ = std::move(reply);
    }
    void set_chat(FakeReply reply) {
        std::lock_guard lock(mutex_);
        chat_ = std::move(reply);
    }
    // A chat answered with this content text.
    void set_chat_content(std::string_view content) { set_chat(FakeReply{200, chat_reply(content)}); }

    std::vector<SeenRequest> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    std::string url() const { return fake_.base_url(); }
    ModelServer server(std::chrono::milliseconds probe = std::chrono::milliseconds(3000),
                       std::chrono::milliseconds chat = std::chrono::milliseconds(30000)) const {
        return ModelServer{url(), probe, chat};
    }

private:
    void answer(const FakeReply& which, const httplib::Request& req, httplib::Response& res) {
        FakeReply reply;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
            reply = which;
        }
        if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
        res.status = reply.status;
        if (reply.body_delay.count() == 0) {
            res.set_content(reply.body, reply.content_type);
            return;
        }
        res.set_chunked_content_provider(reply.content_type, [this, reply](size_t, httplib::DataSink& sink) {
            auto until = std::chrono::steady_clock::now() + reply.body_delay;
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sink.write(reply.body.data(), reply.body.size());
            sink.done();
            return true;
        });
    }

    std::mutex mutex_;
    std::atomic<bool> stopping_{false};
    FakeReply tags_{200, R"({"models":[{"name":"llama3"}]})"};
    FakeReply chat_{200, chat_reply("{}")};
    std::vector<SeenRequest> requests_;
    // Last, so the server stops before the replies it reads go away.
    test_support::FakeServer fake_;
};

}  // namespace brevanty::ai::testing
