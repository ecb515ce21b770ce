// brevanty-invoke: runs the real setup step and command dispatcher without a window, for tests,
// benchmarks and scripting. Its loop thread stands in for the window's main thread: every call is
// dispatched there, so synchronous commands run there and asynchronous ones on the runtime.
//
//   brevanty-invoke --data-dir DIR [--gazetteer FILE] COMMAND [ARGS_JSON]
//       one call: the result JSON on stdout and status 0, or the message on stderr and status 1;
//       progress messages go to stderr as JSON lines as they are sent.
//   brevanty-invoke --data-dir DIR [--gazetteer FILE] --lines
//       one call per stdin line {"id":…,"cmd":…,"args":{…}}; one stdout line per event:
//       {"id":…,"progress":…}, then {"id":…,"ok":…} or {"id":…,"error":"…"}.
//   --research-url URL sends the research searches to URL (a fake of the four services) instead
//   of the public services; --model-url URL asks the local model server at URL (a fake) instead
//   of the usual one.
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "../single_answer.h"
#include "app/process_url_opener.h"
#include "app/setup.h"
#include "commands/dispatch.h"
#include "core/json.h"
#include "research/services.h"

using namespace brevanty;
using brevanty::commands::AppState;
using brevanty::commands::Call;
using brevanty::commands::Responder;

namespace {

constexpr int kUsageStatus = 2;

struct Options {
    app::SetupOptions setup;
    bool lines = false;
    std::string command;
    std::string args_json = "{}";
    std::optional<std::string> research_url;
};

void print_usage() {
    std::fputs(
        "usage: brevanty-invoke --data-dir DIR [--gazetteer FILE] [--research-url URL] [--model-url URL] COMMAND "
        "[ARGS_JSON]\n"
        "       brevanty-invoke --data-dir DIR [--gazetteer FILE] [--research-url URL] [--model-url URL] --lines\n",
        stderr);
}

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--data-dir" || arg == "--gazetteer") && i + 1 < argc) {
            (arg == "--data-dir" ? options.setup.data_dir : options.setup.gazetteer) = argv[++i];
        } else if (arg == "--research-url" && i + 1 < argc) {
            options.research_url = argv[++i];
        } else if (arg == "--model-url" && i + 1 < argc) {
            options.setup.model_server = argv[++i];
        } else if (arg == "--lines") {
            options.lines = true;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(std::move(arg));
        }
    }
    if (!options.setup.data_dir) return std::nullopt;
    if (options.lines) {
        if (!positional.empty()) return std::nullopt;
        return options;
    }
    if (positional.empty() || positional.size() > 2) return std::nullopt;
    options.command = positional[0];
    if (positional.size() == 2) options.args_json = positional[1];
    return options;
}

// Stands in for the main thread: calls are dispatched on it one at a time, in arrival order.
class LoopThread {
public:
    LoopThread() : guard_(asio::make_work_guard(loop_)), thread_([this] { loop_.run(); }) {}
    ~LoopThread() {
        guard_.reset();
        thread_.join();
    }

    void dispatch(std::shared_ptr<const AppState> state, Call call) {
        asio::post(loop_, [state = std::move(state), call = std::move(call)]() mutable {
            commands::dispatch_call(std::move(state), std::move(call));
        });
    }

private:
    asio::io_context loop_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::thread thread_;
};

void write_line(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// ---------------------------------------------------------------------------------------------
// One call

class SingleCallResponder : public tools::SingleAnswer {
public:
    void send_channel(uint64_t, std::string message_json) override {
        std::lock_guard lock(progress_mutex_);
        write_line(stderr, message_json);
    }

private:
    std::mutex progress_mutex_;
};

int run_one_call(std::shared_ptr<const AppState> state, const Options& options) {
    auto args = json::parse(options.args_json);
    if (!args) {
        std::fputs(fmt::format("ARGS_JSON is not valid JSON: {}\n", args.error().message).c_str(), stderr);
        return kUsageStatus;
    }
    auto responder = std::make_shared<SingleCallResponder>();
    std::string text;
    bool ok = false;
    {
        LoopThread loop;
        loop.dispatch(std::move(state), Call{options.command, std::move(*args), responder});
        ok = responder->wait(text);
    }
    write_line(ok ? stdout : stderr, text);
    return ok ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// One call per line

// The shared output of all calls in flight, and the count of calls not yet answered.
class LineOutput {
public:
    void write(const json::Value& id, std::string_view key, const std::function<void(json::Writer&)>& value) {
        json::Writer w;
        w.begin_object();
        w.key("id");
        w.value(id);
        w.key(key);
        value(w);
        w.end_object();
        std::lock_guard lock(mutex_);
        write_line(stdout, w.text());
    }
    // A line around an already written value, which is written as it is instead of being copied
    // into the line first (an answer can be tens of megabytes).
    void write_raw(const json::Value& id, std::string_view key, std::string_view value_json) {
        json::Writer head;
        head.begin_object();
        head.key("id");
        head.value(id);
        head.key(key);
        head.raw("");
        std::lock_guard lock(mutex_);
        std::fwrite(head.text().data(), 1, head.text().size(), stdout);
        std::fwrite(value_json.data(), 1, value_json.size(), stdout);
        write_line(stdout, "}");
    }
    void started() {
        std::lock_guard lock(mutex_);
        ++open_;
    }
    void answered() {
        std::lock_guard lock(mutex_);
        --open_;
        idle_.notify_all();
    }
    void wait_until_idle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return open_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    int open_ = 0;
};

class LineResponder : public Responder {
public:
    LineResponder(json::Value id, std::shared_ptr<LineOutput> output)
        : id_(std::move(id)), output_(std::move(output)) {}

    void resolve(std::string result_json) override {
        output_->write_raw(id_, "ok", result_json);
        output_->answered();
    }
    void reject(std::string message) override {
        output_->write(id_, "error", [&](json::Writer& w) { w.string(message); });
        output_->answered();
    }
    void send_channel(uint64_t, std::string message_json) override {
        output_->write_raw(id_, "progress", message_json);
    }

private:
    json::Value id_;
    std::shared_ptr<LineOutput> output_;
};

// Reads one request line into a call; a line that is no request is answered at once.
std::optional<Call> read_request(const std::string& line, const std::shared_ptr<LineOutput>& output) {
    auto request = json::parse(line);
    json::Value id;
    if (request && request->find("id") != nullptr) id = *request->find("id");
    const json::Value* cmd = request ? request->find("cmd") : nullptr;
    if (cmd == nullptr || !cmd->is_string()) {
        std::string reason = request ? "a request needs a \"cmd\" string" : request.error().message;
        output->write(id, "error", [&](json::Writer& w) { w.string("invalid request line: " + reason); });
        return std::nullopt;
    }
    const json::Value* args = request->find("args");
    return Call{cmd->string, args ? *args : json::Value::make_object(),
                std::make_shared<LineResponder>(std::move(id), output)};
}

int run_lines(std::shared_ptr<const AppState> state) {
    auto output = std::make_shared<LineOutput>();
    {
        LoopThread loop;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            auto call = read_request(line, output);
            if (!call) continue;
            output->started();
            loop.dispatch(state, std::move(*call));
        }
        output->wait_until_idle();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_options(argc, argv);
    if (!options) {
        print_usage();
        return kUsageStatus;
    }
    auto state = app::setup_hook(options->setup);
    if (!state) app::exit_after_setup_failure(state.error());
    state->url_opener = std::make_shared<app::ProcessUrlOpener>();
    if (options->research_url)
        state->research = std::make_shared<const research::ResearchServices>(
            research::ResearchServices::all_at(*options->research_url));
    auto shared = std::make_shared<const AppState>(std::move(*state));
    return options->lines ? run_lines(std::move(shared)) : run_one_call(std::move(shared), *options);
}
