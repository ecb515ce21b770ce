// Record ids: random version 4 UUIDs in lower-case hyphenated text form.
#pragma once

#include <string>
#include <string_view>

namespace brevanty {

// A new random id, always 36 characters.
std::string new_record_id();

// Whether the text is a UUID in one of the four standard text forms: 32 hex digits, hyphenated
// 8-4-4-4-12, that form in braces, or "urn:uuid:" (any case) before the hyphenated form.
// Hex digits of either case, any version. Tree ids are checked with this before any folder or
// database is touched, which keeps separators and other text out of folder paths.
bool is_uuid_text(std::string_view text);

// Only the hyphenated 8-4-4-4-12 form (hex digits of either case).
bool is_hyphenated_uuid(std::string_view text);

// Exactly the form new_record_id makes: hyphenated, lower-case hex digits. What the store names
// after an id of its own (a tree folder) has this form and no other.
bool is_record_id(std::string_view text);

}  // namespace brevanty
