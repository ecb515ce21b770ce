// The form of the tables of words records write around a place, and how the reading asks them.
// Takes: nothing.
// Gives: a row of a kind whose words all say the same (`Word`), or say different things (`WordSaying`),
// and the look-ups of a word in a table.
// Keeps: a table is asked by its word only; the reading chooses among words within words itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace brevanty::place_words {

// A word of a kind whose words all say the same.
struct Word {
    std::string_view word;
    std::string_view written_by;
};

// A word of a kind whose words say different things.
template <typename Says>
struct WordSaying {
    std::string_view word;
    std::string_view written_by;
    Says says;
};

// The row of the table that holds the word, none where it holds none.
template <typename Row, std::size_t N>
constexpr const Row* row_of(const Row (&table)[N], std::string_view word) {
    const auto* found = std::ranges::find(table, word, &Row::word);
    return found == std::end(table) ? nullptr : found;
}

// Whether a row's flags say any of the wanted things.
template <typename Flags>
constexpr bool says_any(Flags row, Flags wanted) {
    return (static_cast<unsigned>(row) & static_cast<unsigned>(wanted)) != 0;
}

template <typename Row, std::size_t N>
constexpr bool holds(const Row (&table)[N], std::string_view word) {
    return row_of(table, word) != nullptr;
}

}  // namespace brevanty::place_words
