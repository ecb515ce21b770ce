// Absolute URLs taken apart and resolved with libcurl's URL parser, for the addresses the
// program forms itself (the analytics endpoint) and checks (links it is asked to open).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanty::net {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;
    std::string path;  // "/" for a bare host
    // Whether the text had a query or a fragment, even an empty one (a trailing "?" or "#").
    bool has_query = false;
    bool has_fragment = false;
    std::string url;  // the re-serialised whole
};

// None when the text is no absolute URL with a host (blanks inside, no scheme, a link without
// "//" such as mailto:, a bad host or port).
std::optional<UrlParts> parse_absolute_url(std::string_view text);

// Resolves a relative path reference ("i/v0/e/") against an absolute URL as a browser resolves a
// link: appended to a path that ends with a slash, else in place of the last path segment. The
// query and fragment of the base are dropped.
std::optional<std::string> resolve_relative_path(std::string_view base, std::string_view reference);

}  // namespace brevanty::net
