/*
 * Tests parse_absolute_url, which splits an absolute URL into its scheme, host, path and query and
 * fragment markers or refuses it. Also tests resolve_relative_path, which joins a relative path
 * onto a base URL the way a link would.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/url.h"

using namespace brevanty::net;

namespace {

TEST(net_url, PartsOfAbsoluteUrls) {
    // The scheme comes back lowercased, and neither the user info nor the port ends up in the
    // host.
    auto parts = parse_absolute_url("HTTPS://user@www.example.org:8443/a/b?q=1#frag");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->host, "www.example.org");
    EXPECT_EQ(parts->path, "/a/b");
    EXPECT_TRUE(parts->has_query);
    EXPECT_TRUE(parts->has_fragment);

    auto bare = parse_absolute_url("https://example.org");
    ASSERT_TRUE(bare);
    // A URL with no path is given "/" as its path.
    EXPECT_EQ(bare->path, "/");
    EXPECT_FALSE(bare->has_query);
    EXPECT_FALSE(bare->has_fragment);

    // Empty markers still count; a question mark inside the fragment is no query.
    EXPECT_TRUE(parse_absolute_url("https://example.org/?")->has_query);
    EXPECT_TRUE(parse_absolute_url("https://example.org/#")->has_fragment);
    EXPECT_FALSE(parse_absolute_url("https://example.org/#a?b")->has_query);

    // Refused, in order: empty text, no scheme, a scheme with no authority, a space in the host,
    // and a port out of range.
    for (std::string text : {"", "example.org/path", "mailto:someone@example.org", "/relative", "https://exa mple.org/",
                             "https://example.org:99999/"})
        EXPECT_FALSE(parse_absolute_url(text)) << text;
}

TEST(net_url, RelativePathsResolveAsLinksDo) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.org", "https://example.org/i/v0/e/"},
        {"https://example.org/", "https://example.org/i/v0/e/"},
        {"https://example.org/a/", "https://example.org/a/i/v0/e/"},
        {"https://example.org/a/b", "https://example.org/a/i/v0/e/"},
        {"https://example.org:444/a/b/?x#y", "https://example.org:444/a/b/i/v0/e/"},
    };
    // The base's last segment is dropped unless its path ends in a slash, so /a/b gives /a/ while
    // /a/b/ keeps b. The query and fragment are dropped and the port is kept.
    for (const auto& [base, resolved] : cases) EXPECT_EQ(resolve_relative_path(base, "i/v0/e/"), resolved) << base;
    // A base that does not parse yields nullopt rather than a string.
    EXPECT_EQ(resolve_relative_path("not a url", "i/"), std::nullopt);
}

}  // namespace
