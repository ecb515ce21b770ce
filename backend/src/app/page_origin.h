// Where the page is served from, and the test that an address is the page's own. The page
// extension builds this too, so it stays free of everything but the standard library.
#pragma once

#include <string_view>

namespace brevanty::app {

// The scheme and host the page is served from.
inline constexpr std::string_view page_origin = "app://localhost";

// Calls, answers and navigation are accepted only for the page we serve ourselves.
inline bool is_own_page_uri(std::string_view uri) {
    return uri == page_origin || (uri.starts_with(page_origin) && uri.substr(page_origin.size()).starts_with('/'));
}

}  // namespace brevanty::app
