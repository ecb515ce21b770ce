#include "app/answer_store.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>
#include <sys/random.h>

namespace brevanty::app {

namespace {

constexpr std::size_t token_bytes = 16;

// The token is all that stands between a held answer and anyone who asks for it, so it comes
// from the kernel's random source, never from a seeded generator.
std::string random_token() {
    std::array<unsigned char, token_bytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            std::abort();  // no random source: no token can be made safely
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    token.reserve(token_bytes * 2);
    for (unsigned char byte : bytes) {
        token.push_back(digits[byte >> 4]);
        token.push_back(digits[byte & 0x0F]);
    }
    return token;
}

bool is_token_text(std::string_view text) {
    if (text.size() != token_bytes * 2) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> held_answer_token(std::string_view path) {
    if (!path.starts_with(held_answer_path_prefix)) return std::nullopt;
    std::string_view token = path.substr(held_answer_path_prefix.size());
    if (!is_token_text(token)) return std::nullopt;
    return token;
}

std::string held_answer_reply_json(std::string_view token) {
    return fmt::format(R"({{"heldAnswer":"{}"}})", token);
}

std::optional<std::string> AnswerStore::hold(std::string text, uint64_t generation) {
    if (generation != generation_) return std::nullopt;
    for (;;) {
        auto [at, added] = held_.try_emplace(random_token(), std::move(text));
        if (added) return at->first;
        // A repeated 128-bit token does not happen; if it did, the text was not moved.
    }
}

std::optional<std::string> AnswerStore::take(std::string_view token) {
    auto at = held_.find(std::string(token));
    if (at == held_.end()) return std::nullopt;
    std::string text = std::move(at->second);
    held_.erase(at);
    return text;
}

void AnswerStore::start_page(uint64_t generation) {
    generation_ = generation;
    held_.clear();
}

}  // namespace brevanty::app
