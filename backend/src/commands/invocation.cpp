/*
 * Implements what an Invocation offers its handlers, which is reading the registered state values
 * and decoding a progress channel argument. Each accessor refuses with a message naming the field
 * or key and the command instead of throwing. Progress messages go through the call's responder,
 * and answer hands it the final outcome. The responder is moved out when answering, so later sends
 * or answers find nothing to act on.
 */
#include "commands/invocation.h"

#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "research/services.h"

namespace brevanty::commands {

std::string state_not_managed(std::string_view field, std::string_view command) {
    return fmt::format(
        "state not managed for field `{}` on command `{}`. You must call `.manage()` before using this command", field,
        command);
}

std::string bytes_payload(std::string_view command, std::string_view key) {
    return fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload", command, key);
}

std::string invalid_channel(std::string_view value) {
    return fmt::format("invalid channel value `{}`, expected a string in the `{}ID` format", value, kChannelPrefix);
}

// "<prefix>42" gives 42. A bare prefix, a trailing character as in "<prefix>4x", a minus sign, or
// a value above uint64_t's range all give nullopt, since from_chars must consume every digit
// without error.
std::optional<uint64_t> parse_channel_reference(std::string_view text) {
    if (!text.starts_with(kChannelPrefix)) return std::nullopt;
    std::string_view digits = text.substr(kChannelPrefix.size());
    uint64_t id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

ProgressChannel::ProgressChannel(uint64_t id, std::shared_ptr<Responder> responder)
    : id_(id), responder_(std::move(responder)) {}

// A channel whose responder is null drops the message silently.
void ProgressChannel::send(std::string message_json) const {
    if (responder_) responder_->send_channel(id_, std::move(message_json));
}

Invocation::Invocation(std::shared_ptr<const AppState> state, Call call)
    : state_(std::move(state)), call_(std::move(call)) {}

// Both this and gazetteer refuse with the same kind of message when the state is missing, whether
// the whole state or just that field.
Result<std::filesystem::path> Invocation::store() const {
    if (!state_ || !state_->store) return fail(state_not_managed("store", command()));
    return state_->store->data_dir;
}

Result<std::filesystem::path> Invocation::gazetteer() const {
    if (!state_ || !state_->gazetteer) return fail(state_not_managed("gazetteer", command()));
    return state_->gazetteer->file;
}

// Without any state, the function-local static built-in settings are returned, so the reference
// stays valid.
const analytics::AnalyticsSettings& Invocation::analytics_settings() const {
    static const analytics::AnalyticsSettings built_in = analytics::built_in_analytics_settings();
    return state_ ? state_->analytics : built_in;
}

Result<UrlOpener*> Invocation::url_opener() const {
    if (!state_ || !state_->url_opener) return fail(std::string(no_url_opener_message));
    return state_->url_opener.get();
}

// When no services are registered, a default ResearchServices is returned; per AppState, that
// means the public services.
research::ResearchServices Invocation::research_services() const {
    if (state_ && state_->research) return *state_->research;
    return research::ResearchServices{};
}

// The checks run in this order: a bytes payload, a missing key, a non-string value and then a
// malformed reference. Each refusal names the first problem found.
Result<ProgressChannel> Invocation::channel(std::string_view key) const {
    if (!call_.args) return fail(invalid_args(command(), key, bytes_payload(command(), key)));
    const json::Value* value = call_.args->find(key);
    if (value == nullptr) return fail(missing_argument(command(), key));
    if (!value->is_string()) return fail(invalid_args(command(), key, json::invalid_type(*value, "a string")));
    auto id = parse_channel_reference(value->string);
    if (!id) return fail(invalid_channel(value->string));
    return ProgressChannel(*id, call_.responder);
}

void Invocation::answer(Result<std::string> outcome) && {
    // Moving the responder out leaves call_.responder null, so channels made afterwards from this
    // call send nothing.
    auto responder = std::move(call_.responder);
    if (!responder) return;
    if (outcome) responder->resolve(std::move(*outcome));
    else responder->reject(std::move(outcome.error().message));
}

}  // namespace brevanty::commands
