// RFC 3339 UTC timestamps, the form of every stored time.
#pragma once

#include <chrono>
#include <string>

namespace brevanty {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// "2025-03-04T05:06:07.120+00:00": offset always +00:00, fraction of 0, 3, 6 or 9 digits,
// the shortest that is exact. Stamps written this way sort in time order as plain text.
std::string format_rfc3339(SystemTime instant);

// The current time in that form.
std::string now_rfc3339();

}  // namespace brevanty
