// The tables that make the gazetteer's prefix search fast, shared by their writer and the search.
//
//   place_search_order(search_rank, place_id)    every place, numbered in the search's order:
//                                                localities first, then by name, then by id
//   place_search(normalized, search_rank)        every name of every place, sorted by name
//   place_search_prefixes(prefix, complete, ranks)
//                                                for each prefix shared by many names, the ranks
//                                                of its first places ("4,17,230"); complete when
//                                                that is all of them
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevanty::search_index {

inline constexpr std::string_view prefixes_table = "place_search_prefixes";

// The smallest text above every text that begins with `prefix` (byte order). A normalised text
// is valid UTF-8, so its last byte is never 0xFF and can always be raised by one.
std::string prefix_end(std::string_view prefix);

std::string encode_ranks(const std::vector<int64_t>& ranks);
std::vector<int64_t> decode_ranks(std::string_view text);

}  // namespace brevanty::search_index
