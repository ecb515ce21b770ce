/*
 * Formats system-clock instants as RFC 3339 UTC text, with the fraction trimmed to the shortest
 * exact width, and stamps the current time that way.
 */
#include "core/clock.h"

#include <fmt/format.h>

namespace brevanty {

std::string format_rfc3339(SystemTime instant) {
    using namespace std::chrono;
    // floor, not truncation, keeps the time of day non-negative for instants before 1970, so the
    // date and the clock fields agree.
    auto day_point = floor<days>(instant);
    year_month_day date{day_point};
    hh_mm_ss<nanoseconds> time{instant - day_point};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    long long nanos = time.subseconds().count();
    if (nanos != 0) {
        // Example: 120,000,000 ns divides by a million and prints as ".120"; 1,500 ns needs
        // ".000001500".
        if (nanos % 1'000'000 == 0) text += fmt::format(".{:03}", nanos / 1'000'000);
        else if (nanos % 1'000 == 0) text += fmt::format(".{:06}", nanos / 1'000);
        else text += fmt::format(".{:09}", nanos);
    }
    text += "+00:00";
    return text;
}

std::string now_rfc3339() {
    return format_rfc3339(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

}  // namespace brevanty
