// Standard base64 (RFC 4648, with padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanty {

std::string base64_encode(std::string_view bytes);

// None when the text is not canonical padded base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace brevanty
