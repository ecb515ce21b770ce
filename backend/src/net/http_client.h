// The one outward HTTP client (research services, the local model server, analytics), on
// libcurl. Everything that differs between its users is a constructor argument: the base
// address, the time-outs, the redirect and proxy rules, the body cap, the user agent and the
// certificate authorities. Certificate checks are always on.
//
// A client keeps no connection between calls and may be used from several threads at once:
// every call makes its own transfer.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevanty::net {

inline constexpr std::size_t kDefaultBodyCap = 16 * 1024 * 1024;

// Whether the client may go through a proxy set up for the system (the usual proxy variables of
// the environment). The local model server lives on this machine and never goes through one.
enum class ProxyRule { SystemDefault, Never };

struct HttpClientOptions {
    // Scheme, host, optional port and path prefix, e.g. "https://api.example.org/w" or
    // "http://127.0.0.1:11434". Request paths are appended to its path.
    std::string base_url;
    // The whole exchange, from connecting until the last byte of the body.
    std::chrono::milliseconds timeout{30'000};
    // Connecting only; zero leaves libcurl's own limit (still within the whole time-out).
    std::chrono::milliseconds connect_timeout{0};
    // How many redirects to follow; zero answers a redirect itself as the response.
    int max_redirects = 0;
    ProxyRule proxy = ProxyRule::SystemDefault;
    // A body longer than this fails the call with HttpErrorKind::BodyTooLarge.
    std::size_t body_cap = kDefaultBodyCap;
    std::string user_agent;
    // Certificate authorities to trust instead of the system's (tests bring their own).
    std::optional<std::filesystem::path> ca_file;
    // Query parameters whose values are secrets (an API key): never shown in any text the client
    // produces.
    std::vector<std::string> secret_query_keys;
};

enum class HttpErrorKind {
    ConnectFailed,  // nothing listening, host unreachable, name not resolved
    TimedOut,       // the whole time-out (or the connect time-out) ran out
    BodyTooLarge,   // the body passed the body cap
    Other,          // TLS, protocol, too many redirects, a bad address
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Other;
    // libcurl's description of the failure, with the secret query values removed.
    std::string message;
    // The reply's status when its status line had arrived before the failure (the body was being
    // read), else 0.
    long status = 0;
};

struct HttpResponse {
    long status = 0;
    std::string content_type;  // empty when the server sent none
    std::string body;
};

using HttpResult = std::expected<HttpResponse, HttpError>;

// One query parameter, name then value, both raw: the client encodes them.
using QueryParam = std::pair<std::string, std::string>;

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options);

    // GET of the base address with the path appended and the query parameters added in order, as
    // an application/x-www-form-urlencoded query (form_encode, pairs joined by "&").
    HttpResult get(std::string_view path, const std::vector<QueryParam>& query = {}) const;

    // POST of a JSON body ("application/json") to the base address with the path appended.
    HttpResult post_json(std::string_view path, std::string_view body) const;

    // The complete address a GET of this path and query goes to, with every secret query value
    // replaced: for texts that name a request (a failure of the service behind it).
    std::string request_address(std::string_view path, const std::vector<QueryParam>& query = {}) const;

    // The text with every value of a secret query parameter of the given query replaced, raw or
    // encoded. The client's own error texts have been through it already.
    std::string redact(std::string_view text, const std::vector<QueryParam>& query) const;

    const HttpClientOptions& options() const { return options_; }

private:
    HttpResult perform(std::string_view path, const std::vector<QueryParam>& query,
                       std::optional<std::string_view> json_body) const;

    HttpClientOptions options_;
};

// A text encoded as one name or value of an application/x-www-form-urlencoded query: its UTF-8
// bytes, letters, digits and "-._~" as they are, a space as "+", every other byte as %XX with
// upper-case hex digits.
std::string form_encode(std::string_view text);

}  // namespace brevanty::net
