// The platform's way to open an address in the user's default program (the browser for web
// addresses). The command layer holds one through the registered state; the window shell and the
// headless runner each provide their own, and tests record the calls.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace brevanty::commands {

// Given when no opener was registered (a runner or test without one).
inline constexpr std::string_view no_url_opener_message = "Opening addresses is not available here";

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Hands the address to the platform and returns without waiting for the program that opens
    // it. The caller has validated the address and passes its re-serialised form, never raw page
    // text. A failure to hand it over is the platform's message.
    virtual Status open_url(const std::string& url) = 0;
};

}  // namespace brevanty::commands
