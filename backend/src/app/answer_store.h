// Large command answers: a reply text becomes a JavaScript string in this process before it is
// serialised to the web process, a second, wider copy of tens of megabytes. An answer above a
// threshold is held here instead, moved, and the page fetches it once from its own scheme.
// Only the window's main loop touches a store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

class AnswerStore {
public:
    // Keeps the text for the page of `generation` under a new one-time token (128 random bits,
    // hex) and returns the token; nothing when that page is no longer the current one.
    std::optional<std::string> hold(std::string text, uint64_t generation);

    // Hands the text over and forgets it; nothing for an unknown or already taken token.
    std::optional<std::string> take(std::string_view token);

    // A new page was committed: what the earlier page did not fetch is dropped.
    void start_page(uint64_t generation);

    // The window goes: everything held is dropped.
    void clear() { held_.clear(); }

    std::size_t size() const { return held_.size(); }
    uint64_t generation() const { return generation_; }

private:
    std::unordered_map<std::string, std::string> held_;
    uint64_t generation_ = 0;
};

}  // namespace brevanty::app
