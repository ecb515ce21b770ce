/*
 * Makes record ids from 16 bytes of a per-thread 64-bit Mersenne Twister, sets the version and
 * variant bits, and prints them as lower-case hyphenated hex. It also checks id texts:
 * is_uuid_text hands the braced and URN forms to is_hyphenated_uuid, and is_record_id narrows that
 * to the lower-case form new_record_id produces.
 */
#include "core/ids.h"

#include <array>
#include <cstdint>
#include <random>

#include "core/text.h"

namespace brevanty {

namespace {

std::array<std::uint8_t, 16> random_bytes() {
    // One generator per thread, seeded from the operating system's random source.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        // Eight draws from random_device fill the seed sequence that sets the engine's whole
        // state.
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::array<std::uint8_t, 16> bytes{};
    // Two 64-bit words fill the 16 bytes, lowest byte first.
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = engine();
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    return bytes;
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string new_record_id() {
    auto bytes = random_bytes();
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping of hex digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

bool is_uuid_text(std::string_view text) {
    if (text.size() == 32) {
        for (char c : text)
            if (!is_hex(c)) return false;
        return true;
    }
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') return is_hyphenated_uuid(text.substr(1, 36));
    constexpr std::string_view urn = "urn:uuid:";
    // "urn:uuid:" plus 36 characters is 45; the prefix matches in any case.
    if (text.size() == urn.size() + 36) {
        if (!starts_with_ignoring_ascii_case(text, urn)) return false;
        return is_hyphenated_uuid(text.substr(urn.size()));
    }
    // Any other length reaches the hyphenated check, which accepts only 36 characters.
    return is_hyphenated_uuid(text);
}

bool is_hyphenated_uuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In the 36-character form the dashes sit at 8, 13, 18 and 23.
        bool dash_position = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash_position ? text[i] != '-' : !is_hex(text[i])) return false;
    }
    return true;
}

bool is_record_id(std::string_view text) {
    if (!is_hyphenated_uuid(text)) return false;
    for (char c : text)
        if (c >= 'A' && c <= 'F') return false;
    return true;
}

}  // namespace brevanty
