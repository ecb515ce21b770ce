// The command dispatcher: routes one call of the page (or of the headless runner) by name.
// This header is the whole surface that the shell and the runner use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/analytics.h"
#include "core/json.h"

namespace brevanty::research {
struct ResearchServices;
}

namespace brevanty::commands {

class UrlOpener;

// The two shared state values registered by the setup step: paths and nothing else.
struct StoreState {
    std::filesystem::path data_dir;
};
struct GazetteerState {
    std::filesystem::path file;
};

// What the setup step registered; read without a lock from any thread once start-up is done.
// The URL opener is the platform's (the shell's or the runner's), set beside the setup's values;
// the analytics settings are the build's (tests point them at a fake service).
struct AppState {
    std::optional<StoreState> store;
    std::optional<GazetteerState> gazetteer;
    // Where the research searches go: the public services when none (tests and automation mode
    // put fakes in their place).
    std::shared_ptr<const research::ResearchServices> research;
    std::shared_ptr<UrlOpener> url_opener;
    // The local model server's base address when it is not the usual one on the loopback port:
    // set only by tests and by --automation runs.
    std::optional<std::string> model_server;
    analytics::AnalyticsSettings analytics = analytics::built_in_analytics_settings();
};

// One call's answer channel, implemented by the shell and by the headless runner.
// Exactly one of resolve and reject is called, once, possibly from another thread.
// Progress messages of a channel argument are sent through send_channel, in order, before the
// answer, from the thread that runs the command's job.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(std::string result_json) = 0;
    virtual void reject(std::string message) = 0;
    virtual void send_channel(uint64_t channel_id, std::string message_json) = 0;
};

struct Call {
    std::string command;
    // The argument object; none when the body was raw bytes instead of JSON.
    std::optional<json::Value> args;
    std::shared_ptr<Responder> responder;
};

// Takes the call and answers it (now, or later from a task) when the name is one of the
// program's commands; returns false and leaves the call unanswered otherwise. The caller
// then rejects it with command_not_found(). Runs on the main thread (the runner's loop thread).
bool invoke_handler(std::shared_ptr<const AppState> state, Call call);

// "Command {name} not found"
std::string command_not_found(std::string_view name);

// invoke_handler, then the refusal of a name that matches no command: every call is answered.
void dispatch_call(std::shared_ptr<const AppState> state, Call call);

}  // namespace brevanty::commands
