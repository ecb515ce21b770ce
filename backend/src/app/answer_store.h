// Large command answers: a reply text becomes a JavaScript string in this process before it is
// serialised to the web process, a second, wider copy of tens of megabytes. An answer above a
// threshold goes to the page extension as a sealed memory file (app/sealed_answer.h); when that
// road is off or refused, it is held here instead, and the page fetches it once from its own
// scheme. Only the window's main loop touches a store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "app/sealed_answer.h"

namespace brevanty::app {

// Answers up to this size keep the reply: both roads carry about 10 MB a second here, so below
// it the copy is small and the fetch's extra round trip would buy nothing.
inline constexpr std::size_t large_answer_bytes = std::size_t{1} << 20;

inline bool is_large_answer(std::string_view text) {
    return text.size() > large_answer_bytes;
}

// Where the page fetches a held answer: this prefix and the token.
inline constexpr std::string_view held_answer_path_prefix = "/answers/";

// The token in a request path "/answers/<token>", when the path has that form.
std::optional<std::string_view> held_answer_token(std::string_view path);

// What the page is answered instead of the text: an object, so it can never be taken for an
// answer text, naming the token to fetch.
std::string held_answer_reply_json(std::string_view token);

// Likewise for an answer the page extension has mapped: the token to take it by, and whether its
// bytes are all ASCII (then the page decodes them the quicker way, one byte to a character).
std::string mapped_answer_reply_json(std::string_view token, bool ascii);

// A new one-time token: 128 bits from the kernel's random source, as lower-case hex.
std::string new_answer_token();

// A held answer: the text itself, or the sealed memory file the extension did not take.
using HeldAnswer = std::variant<std::string, SealedAnswer>;

class AnswerStore {
public:
    // Keeps the answer for the page of `generation` under a new one-time token and returns the
    // token; nothing when that page is no longer the current one.
    std::optional<std::string> hold(HeldAnswer answer, uint64_t generation);

    // Hands the answer over and forgets it; nothing for an unknown or already taken token.
    std::optional<HeldAnswer> take(std::string_view token);

    // A new page was committed: what the earlier page did not fetch is dropped.
    void start_page(uint64_t generation);

    // The window goes: everything held is dropped.
    void clear() { held_.clear(); }

    std::size_t size() const { return held_.size(); }
    uint64_t generation() const { return generation_; }

private:
    std::unordered_map<std::string, HeldAnswer> held_;
    uint64_t generation_ = 0;
};

}  // namespace brevanty::app
