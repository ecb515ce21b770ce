// Unicode text helpers shared by every subsystem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevanty {

// Removes leading and trailing characters with the Unicode White_Space property
// (U+0085, U+00A0 and U+3000 among them; U+200B and U+FEFF are not white space).
// Invalid UTF-8 is never trimmed into: only whole white-space characters are removed.
std::string_view trim_view(std::string_view text);
std::string trim(std::string_view text);

// The maximal runs of characters that are not White_Space, in order; none for a blank text.
std::vector<std::string_view> split_words(std::string_view text);

// True when nothing is left after trimming.
bool is_blank(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// Unicode lower case of a UTF-8 text (invalid sequences are replaced by U+FFFD).
std::string to_lower(std::string_view text);

}  // namespace brevanty
