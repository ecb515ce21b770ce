// One call being handled: the registered state, the argument decoding with the command bridge's
// refusal texts, the progress channel argument and the one answer of the call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands/dispatch.h"
#include "commands/url_opener.h"
#include "core/arguments.h"
#include "core/json.h"
#include "core/result.h"
#include "research/services.h"

namespace brevanty::commands {

// The prefix of the page's channel references: "__CHANNEL__:" followed by the channel's number.
inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

// "state not managed for field `store` on command `list_trees`. You must call `.manage()` ..."
std::string state_not_managed(std::string_view field, std::string_view command);

// The reason of an argument read from a call whose body was raw bytes instead of JSON.
std::string bytes_payload(std::string_view command, std::string_view key);

// A channel argument that is a string but no channel reference; it stands without the
// invalid-args frame.
std::string invalid_channel(std::string_view value);

// The channel number of a reference, or none when the text is no reference.
std::optional<uint64_t> parse_channel_reference(std::string_view text);

// A progress channel the page created for one call. Messages reach the page in sending order,
// all before the call's answer; it may be used from the blocking thread that runs the job.
class ProgressChannel {
public:
    ProgressChannel() = default;
    ProgressChannel(uint64_t id, std::shared_ptr<Responder> responder);

    uint64_t id() const { return id_; }
    void send(std::string message_json) const;

    template <typename T>
    void send_record(const T& message) const {
        send(json::to_json(message));
    }

private:
    uint64_t id_ = 0;
    std::shared_ptr<Responder> responder_;
};

// The result of a command's work as its answer: the value's JSON, JSON null for nothing.
template <typename T>
Result<std::string> written(const Result<T>& result) {
    if (!result) return fail(result.error());
    if constexpr (std::is_void_v<T>) return std::string("null");
    else return json::to_json(*result);
}

class Invocation {
public:
    Invocation(std::shared_ptr<const AppState> state, Call call);

    const std::string& command() const { return call_.command; }

    // The registered state values, refused with the bridge's text naming `store` or `gazetteer`.
    // Work that runs elsewhere gets a copy of the path.
    Result<std::filesystem::path> store() const;
    Result<std::filesystem::path> gazetteer() const;
    // The local model server's base address, none for the usual one.
    std::optional<std::string> model_server() const { return state_ ? state_->model_server : std::nullopt; }

    // Where usage analytics would send, from the build's settings.
    const analytics::AnalyticsSettings& analytics_settings() const;

    // The platform's URL opener ("Opening addresses is not available here" when none is set).
    Result<UrlOpener*> url_opener() const;

    // Where the research searches go (a copy, for the work that runs elsewhere).
    research::ResearchServices research_services() const;

    // Decodes the argument under its exact key with the reader of T (std::optional<T> accepts a
    // missing key or null as none).
    template <typename T>
    Result<T> arg(std::string_view key) const {
        if (!call_.args) return fail(invalid_args(command(), key, bytes_payload(command(), key)));
        return decode_argument<T>(*call_.args, command(), key);
    }

    // Decodes a progress channel argument.
    Result<ProgressChannel> channel(std::string_view key) const;

    // Answers the call: a success with its JSON text, or a failure with its message. Each call is
    // answered exactly once, so answering consumes the invocation.
    void answer(Result<std::string> outcome) &&;

private:
    std::shared_ptr<const AppState> state_;
    Call call_;
};

}  // namespace brevanty::commands
