// How a reply with an error status is described to the user: the status class, the code with its
// standard reason phrase, and the address that was asked.
#pragma once

#include <string>
#include <string_view>

namespace brevanty::net {

// The standard reason phrase of a status code ("Not Found"), empty for a code without one.
std::string_view reason_phrase(long status);

// "HTTP status client error (404 Not Found) for url (http://…)" for 400 to 499,
// "HTTP status server error (…)" for 500 to 599; a code without a phrase shows
// "<unknown status code>" in its place.
std::string status_error_text(long status, std::string_view url);

}  // namespace brevanty::net
