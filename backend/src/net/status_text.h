// The HTTP client's failure texts as the user reads them: a reply with an error status (the status
// class, the code with its standard reason phrase, and the address that was asked), a request
// that was never answered, and a body that cannot be read or is not JSON.
#pragma once

#include <string>
#include <string_view>

namespace brevanty::net {

inline constexpr std::string_view body_error_text = "request or response body error";
inline constexpr std::string_view decoding_error_text = "error decoding response body";

// Statuses 400 to 599 fail a request; every other status counts as an answer.
inline bool is_error_status(long status) {
    return status >= 400 && status <= 599;
}

// The standard reason phrase of a status code ("Not Found"), empty for a code without one.
std::string_view reason_phrase(long status);

// "HTTP status client error (404 Not Found) for url (http://…)" for 400 to 499,
// "HTTP status server error (…)" for 500 to 599; a code without a phrase shows
// "<unknown status code>" in its place.
std::string status_error_text(long status, std::string_view url);

// "error sending request for url (http://…)": connecting failed, or the time-out came before the reply.
std::string sending_error_text(std::string_view url);

}  // namespace brevanty::net
