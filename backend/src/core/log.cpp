#include "core/log.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace brevanty::log {

namespace {

std::atomic<Sink> installed{nullptr};

}  // namespace

void set_sink(Sink sink) {
    installed.store(sink);
}

void write_line(std::string_view line) {
    if (Sink sink = installed.load()) {
        sink(line);
        return;
    }
    // One write per line, so that lines of several threads never interleave.
    const std::string text = "brevanty: " + std::string(line) + "\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace brevanty::log
