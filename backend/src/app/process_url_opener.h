// The URL opener of the headless runner: starts a desktop helper program (xdg-open) with the
// address as its one argument, directly (argument vector, never a shell), detached: the call
// returns once the program has started, and the program's outcome is not waited for.
#pragma once

#include <string>

#include "commands/url_opener.h"

namespace brevanty::app {

inline constexpr std::string_view default_url_open_program = "xdg-open";

class ProcessUrlOpener : public commands::UrlOpener {
public:
    explicit ProcessUrlOpener(std::string program = std::string(default_url_open_program))
        : program_(std::move(program)) {}

    // Fails with the system's message and " (os error N)" when the program cannot be started.
    Status open_url(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace brevanty::app
