// The program's log: lines about what it did, or chose not to do, on its own, which no answer
// tells (what a start found in the data folder and kept because it could not show it was the
// program's). They go to standard error, one line each; a test may take them instead.
#pragma once

#include <string_view>

namespace brevanty::log {

using Sink = void (*)(std::string_view line);

// Sends every later line to `sink`; null sends them to standard error again.
void set_sink(Sink sink);

// Writes one line (without its line end), from any thread.
void write_line(std::string_view line);

}  // namespace brevanty::log
