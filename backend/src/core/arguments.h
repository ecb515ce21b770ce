// Decoding one argument of a command call, with the command bridge's refusal texts.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/json.h"

namespace brevanty {

inline Error invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
    return Error(fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason));
}

inline Error missing_argument(std::string_view command, std::string_view key) {
    return invalid_args(command, key, fmt::format("command {} missing required key {}", command, key));
}

// Looks the key up in the argument object (a body that is no object has no keys) and reads it
// with the reader of T in argument mode. A std::optional T accepts a missing key as none.
template <typename T>
Result<T> decode_argument(const json::Value& body, std::string_view command, std::string_view key) {
    const json::Value* value = body.find(key);
    if (value == nullptr) {
        if constexpr (json::is_optional<T>::value) return T{};
        else return fail(missing_argument(command, key));
    }
    T out{};
    json::ReadContext ctx{json::Mode::Argument};
    if (auto error = json::Codec<T>::read(*value, out, ctx)) return fail(invalid_args(command, key, *error));
    return out;
}

}  // namespace brevanty
