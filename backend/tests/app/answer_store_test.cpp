/*
 * AnswerStore keeps answer texts or sealed files behind one-time tokens of 32 lowercase hex
 * characters. hold ties an answer to a page generation and refuses one for a page that has been
 * replaced; take hands an answer over once; start_page with a new generation and clear both drop
 * everything held. The free functions decide when an answer is large, recognise /answers/<token>
 * paths and write the small JSON replies that name a token.
 */
#include "app/answer_store.h"

#include <gtest/gtest.h>

#include <map>

using namespace brevanty::app;

namespace {

// A store whose current page is generation 3, holding one answer.
struct HeldFixture {
    AnswerStore store;
    std::string text = R"([{"id":"p1","name":"Ann Lee"}])";
    std::string token;

    HeldFixture() {
        // Holding needs the store's current generation, so start_page(3) comes first, and value()
        // fails the fixture if the hold is refused.
        store.start_page(3);
        token = store.hold(text, 3).value();
    }
};

// Accepts only digits and lowercase a to f; an empty text also passes, so the size is checked
// separately.
bool is_lower_hex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The text a store hands over for a token; nothing when it hands nothing over.
std::optional<std::string> taken_text(AnswerStore& store, std::string_view token) {
    // Meant for text answers; a sealed file in the variant would make std::get throw.
    auto answer = store.take(token);
    if (!answer) return std::nullopt;
    return std::get<std::string>(std::move(*answer));
}

}  // namespace

TEST(AnswerStore, HandsAnAnswerOverOnceThenForgetsIt) {
    HeldFixture held;
    EXPECT_EQ(held.token.size(), 32u);
    EXPECT_TRUE(is_lower_hex(held.token)) << held.token;
    EXPECT_EQ(held.store.size(), 1u);

    EXPECT_EQ(taken_text(held.store, held.token), held.text);
    EXPECT_EQ(held.store.size(), 0u);
    EXPECT_EQ(taken_text(held.store, held.token), std::nullopt);
}

TEST(AnswerStore, AnswersNothingForATokenItDidNotGive) {
    HeldFixture held;
    std::string changed = held.token;
    // Swaps the first character for another hex digit so the token keeps its form but no longer
    // matches.
    changed[0] = changed[0] == 'a' ? 'b' : 'a';
    // Wrong, shortened, lengthened and path-like tokens each find nothing.
    for (const std::string& token :
         {std::string(), changed, held.token.substr(1), held.token + "0", std::string("../index.html")}) {
        EXPECT_EQ(taken_text(held.store, token), std::nullopt) << token;
    }
    EXPECT_EQ(taken_text(held.store, held.token), held.text);  // the wrong guesses took nothing
}

TEST(AnswerStore, GivesEveryAnswerItsOwnToken) {
    AnswerStore store;
    std::map<std::string, std::string> held;
    for (int i = 0; i < 64; ++i) {
        std::string text = std::to_string(i);
        held.emplace(store.hold(text, 0).value(), text);
    }
    // Sixty-four distinct map keys show that no token was given twice.
    EXPECT_EQ(held.size(), 64u);
    for (const auto& [token, text] : held) EXPECT_EQ(taken_text(store, token), text) << token;
}

TEST(AnswerStore, DropsWhatTheLastPageDidNotFetch) {
    HeldFixture held;
    // A new generation empties the store even though the held answer was never taken.
    held.store.start_page(4);
    EXPECT_EQ(held.store.size(), 0u);
    EXPECT_EQ(taken_text(held.store, held.token), std::nullopt);

    // An answer finished for the page that is gone is not kept at all.
    EXPECT_EQ(held.store.hold("late", 3), std::nullopt);
    EXPECT_EQ(held.store.size(), 0u);
    auto current = held.store.hold("current", 4);
    ASSERT_TRUE(current);
    EXPECT_EQ(taken_text(held.store, *current), "current");
}

TEST(AnswerStore, DropsEverythingWhenTheWindowGoes) {
    HeldFixture held;
    auto second = held.store.hold("second", 3).value();
    held.store.clear();
    EXPECT_EQ(taken_text(held.store, held.token), std::nullopt);
    EXPECT_EQ(taken_text(held.store, second), std::nullopt);
}

TEST(AnswerStore, MovesTheTextInsteadOfCopyingIt) {
    AnswerStore store;
    // A text above the large threshold lives on the heap, so an unchanged data pointer after hold
    // and take shows the buffer was moved, not copied.
    std::string text(large_answer_bytes + 1, 'x');
    const char* buffer = text.data();
    auto token = store.hold(std::move(text), 0).value();
    auto taken = taken_text(store, token).value();
    EXPECT_EQ(taken.data(), buffer);
}

TEST(LargeAnswer, IsAnythingAboveTheThreshold) {
    // The threshold itself is not large; only sizes strictly above it are.
    const std::pair<std::size_t, bool> cases[] = {
        {0, false},
        {large_answer_bytes - 1, false},
        {large_answer_bytes, false},
        {large_answer_bytes + 1, true},
        {large_answer_bytes * 70, true},
    };
    for (const auto& [size, large] : cases) EXPECT_EQ(is_large_answer(std::string(size, ' ')), large) << size;
}

TEST(LargeAnswer, PathNamesExactlyOneToken) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    // Only /answers/ followed by exactly 32 lowercase hex characters and nothing else yields a
    // token.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/answers/" + token, token},
        {"/answers/" + token + "/", std::nullopt},
        {"/answers/" + token.substr(2), std::nullopt},
        {"/answers/0123456789ABCDEF0123456789ABCDEF", std::nullopt},
        {"/answers/../index.html", std::nullopt},
        {"/answers/", std::nullopt},
        {"/answers" + token, std::nullopt},
        {"/index.html", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        auto found = held_answer_token(path);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, expected) << path;
    }
}

TEST(LargeAnswer, ReplyIsAnObjectNamingTheToken) {
    EXPECT_EQ(held_answer_reply_json("00ff"), R"({"heldAnswer":"00ff"})");
}

TEST(AnswerStore, HandsBackTheSealedFileTheExtensionRefused) {
    AnswerStore store;
    auto sealed = SealedAnswer::create("[\"refused\"]");
    ASSERT_TRUE(sealed);
    const int fd = sealed->fd();
    auto token = store.hold(std::move(*sealed), 0).value();
    auto taken = store.take(token);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(std::holds_alternative<SealedAnswer>(*taken));
    EXPECT_EQ(std::get<SealedAnswer>(*taken).fd(), fd);
    // Size 11 is the byte length of the text the sealed file was created with, and the descriptor
    // is the same one, so the file itself came back rather than a copy.
    EXPECT_EQ(std::get<SealedAnswer>(*taken).size(), 11u);
    EXPECT_FALSE(store.take(token).has_value());
}

TEST(LargeAnswer, MappedReplyIsAnotherObjectNamingTheToken) {
    // The mapped reply carries the given ascii flag as well; new tokens pass is_answer_token and
    // differ between calls.
    EXPECT_EQ(mapped_answer_reply_json("00ff", true), R"({"mappedAnswer":"00ff","ascii":true})");
    EXPECT_EQ(mapped_answer_reply_json("00ff", false), R"({"mappedAnswer":"00ff","ascii":false})");
    const std::string token = new_answer_token();
    EXPECT_TRUE(is_answer_token(token)) << token;
    EXPECT_NE(new_answer_token(), token);
}
