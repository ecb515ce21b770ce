#include "net/http_client.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/result.h"

namespace brevanty::net {
namespace {

constexpr std::string_view kRedacted = "[redacted]";

// libcurl's global set-up is not safe to race with the first transfers; do it once.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlText {
    void operator()(char* text) const { curl_free(text); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using OwnedText = std::unique_ptr<char, CurlText>;

HttpError url_error(CURLUcode code) {
    return HttpError{HttpErrorKind::Other, fmt::format("Invalid request address: {}", curl_url_strerror(code))};
}

// The base address's path joined with the request path by exactly one slash.
std::string join_path(std::string_view base_path, std::string_view path) {
    if (path.empty()) return std::string(base_path);
    std::string joined(base_path);
    bool base_slash = !joined.empty() && joined.back() == '/';
    bool path_slash = path.front() == '/';
    if (base_slash && path_slash) joined.pop_back();
    else if (!base_slash && !path_slash) joined.push_back('/');
    joined.append(path);
    return joined;
}

// One part of a parsed URL; empty for a query it does not have.
std::expected<std::string, HttpError> url_part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    CURLUcode rc = curl_url_get(url, part, &raw, 0);
    if (rc == CURLUE_NO_QUERY) return std::string();
    if (rc != CURLUE_OK) return std::unexpected(url_error(rc));
    OwnedText text(raw);
    return std::string(text.get());
}

// The pairs as an application/x-www-form-urlencoded text. Each name and value is encoded on its
// own, so no value can add a parameter of its own.
std::string form_query(const std::vector<QueryParam>& query) {
    std::string text;
    for (const auto& [name, value] : query) {
        if (!text.empty()) text.push_back('&');
        text += form_encode(name) + "=" + form_encode(value);
    }
    return text;
}

std::expected<std::string, HttpError> request_url(const std::string& base, std::string_view path,
                                                  const std::vector<QueryParam>& query) {
    Url url(curl_url());
    if (!url) return std::unexpected(url_error(CURLUE_OUT_OF_MEMORY));
    if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0); rc != CURLUE_OK)
        return std::unexpected(url_error(rc));
    if (!path.empty()) {
        std::string base_path = BV_TRY(url_part(url.get(), CURLUPART_PATH));
        std::string joined = join_path(base_path, path);
        if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_PATH, joined.c_str(), 0); rc != CURLUE_OK)
            return std::unexpected(url_error(rc));
    }
    // The query is added to the text, not set through the parser: the parser would write its
    // escapes in lower case. A fragment never travels with a request.
    std::string base_query = BV_TRY(url_part(url.get(), CURLUPART_QUERY));
    if (curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return std::unexpected(url_error(CURLUE_OUT_OF_MEMORY));
    std::string full = BV_TRY(url_part(url.get(), CURLUPART_URL));
    std::string added = form_query(query);
    if (!base_query.empty() && !added.empty()) base_query.push_back('&');
    base_query += added;
    if (!base_query.empty()) full += "?" + base_query;
    return full;
}

struct BodySink {
    CURL* transfer = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool over_cap = false;
};

// A body of declared length is read into one buffer of that size: grown step by step, a body of
// megabytes would hold its earlier buffers as well for a while.
void reserve_declared_length(BodySink& sink) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(sink.transfer, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
        return;
    sink.body.reserve(std::min(static_cast<std::size_t>(length), sink.cap));
}

size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    if (bytes > sink->cap - sink->body.size()) {
        sink->over_cap = true;
        return 0;  // makes libcurl stop the transfer
    }
    if (sink->body.empty()) reserve_declared_length(*sink);
    sink->body.append(data, bytes);
    return bytes;
}

HttpErrorKind error_kind(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::TimedOut;
        case CURLE_FILESIZE_EXCEEDED: return HttpErrorKind::BodyTooLarge;
        default: return HttpErrorKind::Other;
    }
}

void replace_all(std::string& text, std::string_view needle, std::string_view replacement) {
    if (needle.empty()) return;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
}

// "%2F" becomes "%2f"; every other character stays.
std::string lower_hex_escapes(std::string text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '%') continue;
        for (size_t j = i + 1; j <= i + 2; ++j)
            if (text[j] >= 'A' && text[j] <= 'F') text[j] = static_cast<char>(text[j] - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string form_encode(std::string_view text) {
    init_curl_once();
    OwnedText escaped(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    if (!escaped) return std::string();
    // libcurl leaves exactly the unreserved characters and writes upper-case escapes; a "%20" in
    // its output can only be a space, since a "%" of the text itself becomes "%25".
    std::string encoded(escaped.get());
    replace_all(encoded, "%20", "+");
    return encoded;
}

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
    init_curl_once();
}

HttpResult HttpClient::get(std::string_view path, const std::vector<QueryParam>& query) const {
    return perform(path, query, std::nullopt);
}

HttpResult HttpClient::post_json(std::string_view path, std::string_view body) const {
    return perform(path, {}, body);
}

std::string HttpClient::request_address(std::string_view path, const std::vector<QueryParam>& query) const {
    auto url = request_url(options_.base_url, path, query);
    return redact(url ? *url : options_.base_url + std::string(path), query);
}

std::string HttpClient::redact(std::string_view text, const std::vector<QueryParam>& query) const {
    std::string out(text);
    for (const auto& [name, value] : query) {
        bool secret = false;
        for (const auto& key : options_.secret_query_keys) secret = secret || key == name;
        if (!secret) continue;
        // The encoded forms first: they may contain the raw one. libcurl's URL parser writes
        // escapes with lower-case hex digits, should one of its texts name the address, so both
        // cases are looked for.
        std::string encoded = form_encode(value);
        replace_all(out, encoded, kRedacted);
        replace_all(out, lower_hex_escapes(encoded), kRedacted);
        replace_all(out, value, kRedacted);
    }
    return out;
}

HttpResult HttpClient::perform(std::string_view path, const std::vector<QueryParam>& query,
                               std::optional<std::string_view> json_body) const {
    auto fail_with = [&](HttpErrorKind kind, std::string_view message) {
        return std::unexpected(HttpError{kind, redact(message, query)});
    };
    auto url = request_url(options_.base_url, path, query);
    if (!url) return fail_with(url.error().kind, url.error().message);

    Easy easy(curl_easy_init());
    if (!easy) return fail_with(HttpErrorKind::Other, "Cannot start an HTTP transfer");
    CURL* h = easy.get();
    char error_buffer[CURL_ERROR_SIZE] = {};
    BodySink sink{.transfer = h, .body = {}, .cap = options_.body_cap, .over_cap = false};

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(h, CURLOPT_URL, url->c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Transfers run on many threads: no signals for name look-up time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    if (options_.connect_timeout.count() > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options_.max_redirects > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(options_.max_redirects));
    if (options_.proxy == ProxyRule::Never) {
        // An empty proxy also overrides the proxy variables of the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    }
    if (!options_.user_agent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, options_.user_agent.c_str());
    std::string ca_file = options_.ca_file ? options_.ca_file->string() : std::string();
    if (options_.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, ca_file.c_str());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses a declared length over the cap before reading; the sink enforces it on the bytes.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.body_cap));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    HeaderList headers;
    if (json_body) {
        headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
        // No "Expect: 100-continue" wait before the body.
        if (headers) curl_slist_append(headers.get(), "Expect:");
        if (!headers) return fail_with(HttpErrorKind::Other, "Cannot start an HTTP transfer");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json_body->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, json_body->data());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    CURLcode code = curl_easy_perform(h);
    if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED)
        return fail_with(HttpErrorKind::BodyTooLarge,
                         fmt::format("The response body is larger than {} bytes", options_.body_cap));
    if (code != CURLE_OK) {
        auto failure = fail_with(error_kind(code), error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code));
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &failure.error().status);
        return failure;
    }

    HttpResponse response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    char* content_type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &content_type) == CURLE_OK && content_type != nullptr)
        response.content_type = content_type;
    response.body = std::move(sink.body);
    return response;
}

}  // namespace brevanty::net
