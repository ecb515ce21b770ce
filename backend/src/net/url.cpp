#include "net/url.h"

#include <memory>

#include <curl/curl.h>

namespace brevanty::net {
namespace {

struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// One part of a parsed URL; none when the URL lacks it.
std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

Url parse(std::string_view text) {
    Url url(curl_url());
    std::string copy(text);
    // NON_SUPPORT_SCHEME: a scheme libcurl cannot fetch (mailto) still parses, so callers can
    // tell "not a URL" from "not the scheme wanted".
    if (!url || curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
    return url;
}

}  // namespace

std::optional<UrlParts> parse_absolute_url(std::string_view text) {
    Url url = parse(text);
    if (!url) return std::nullopt;
    UrlParts parts;
    parts.scheme = url_part(url.get(), CURLUPART_SCHEME).value_or("");
    parts.host = url_part(url.get(), CURLUPART_HOST).value_or("");
    parts.path = url_part(url.get(), CURLUPART_PATH).value_or("/");
    // The parser drops an empty query or fragment, so their markers are looked for in the text:
    // outside them, "?" and "#" cannot stand unescaped in a URL that parsed.
    auto hash = text.find('#');
    parts.has_fragment = hash != std::string_view::npos;
    parts.has_query = text.substr(0, hash).find('?') != std::string_view::npos;
    parts.url = url_part(url.get(), CURLUPART_URL).value_or("");
    if (parts.scheme.empty() || parts.url.empty()) return std::nullopt;
    return parts;
}

std::optional<std::string> resolve_relative_path(std::string_view base, std::string_view reference) {
    Url url = parse(base);
    if (!url) return std::nullopt;
    std::string path = url_part(url.get(), CURLUPART_PATH).value_or("/");
    path.erase(path.rfind('/') + 1);
    path.append(reference);
    if (curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return std::nullopt;
    return url_part(url.get(), CURLUPART_URL);
}

}  // namespace brevanty::net
