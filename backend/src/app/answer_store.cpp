#include "app/answer_store.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>
#include <sys/random.h>

namespace brevanty::app {

namespace {

constexpr std::size_t token_bytes = answer_token_chars / 2;

}  // namespace

std::optional<std::string_view> held_answer_token(std::string_view path) {
    if (!path.starts_with(held_answer_path_prefix)) return std::nullopt;
    std::string_view token = path.substr(held_answer_path_prefix.size());
    if (!is_answer_token(token)) return std::nullopt;
    return token;
}

std::string held_answer_reply_json(std::string_view token) {
    return fmt::format(R"({{"heldAnswer":"{}"}})", token);
}

std::string mapped_answer_reply_json(std::string_view token, bool ascii) {
    return fmt::format(R"({{"mappedAnswer":"{}","ascii":{}}})", token, ascii);
}

// The token is all that stands between a held answer and anyone who asks for it, so it comes
// from the kernel's random source, never from a seeded generator.
std::string new_answer_token() {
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

std::optional<std::string> AnswerStore::hold(HeldAnswer answer, uint64_t generation) {
    if (generation != generation_) return std::nullopt;
    for (;;) {
        auto [at, added] = held_.try_emplace(new_answer_token(), std::move(answer));
        if (added) return at->first;
        // A repeated 128-bit token does not happen; if it did, the answer was not moved.
    }
}

std::optional<HeldAnswer> AnswerStore::take(std::string_view token) {
    auto at = held_.find(std::string(token));
    if (at == held_.end()) return std::nullopt;
    HeldAnswer answer = std::move(at->second);
    held_.erase(at);
    return answer;
}

void AnswerStore::start_page(uint64_t generation) {
    generation_ = generation;
    held_.clear();
}

}  // namespace brevanty::app
