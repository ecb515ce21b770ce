/*
 * Builds the HTTP client's failure texts: a table sorted by code pairs each standard 4xx and 5xx
 * status with its reason phrase, reason_phrase finds a code in it by binary search, and the two
 * text functions put the status, phrase and address into fixed wordings.
 */
#include "net/status_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace brevanty::net {
namespace {

// Only codes from 400 to 511 are listed, so any other code, such as 200 or 302, has no phrase; a
// new entry must keep the order and raise the count of 39.
constexpr std::array<std::pair<long, std::string_view>, 39> kPhrases = {{
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Payload Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "I'm a teapot"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Entity"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {510, "Not Extended"},
    {511, "Network Authentication Required"},
}};

// Stops the build if an entry is out of order, which would make the lower_bound search miss codes.
static_assert(std::ranges::is_sorted(kPhrases, {}, &std::pair<long, std::string_view>::first));

}  // namespace

std::string_view reason_phrase(long status) {
    // Finds the first entry whose code is not below the status: 420 lands on 421, which differs,
    // so the result is empty.
    auto it = std::ranges::lower_bound(kPhrases, status, {}, &std::pair<long, std::string_view>::first);
    return it != kPhrases.end() && it->first == status ? it->second : std::string_view();
}

std::string status_error_text(long status, std::string_view url) {
    std::string_view phrase = reason_phrase(status);
    // Every status below 500 reads as "client", even one under 400.
    return fmt::format("HTTP status {} error ({} {}) for url ({})", status < 500 ? "client" : "server", status,
                       phrase.empty() ? "<unknown status code>" : phrase, url);
}

std::string sending_error_text(std::string_view url) {
    return fmt::format("error sending request for url ({})", url);
}

}  // namespace brevanty::net
