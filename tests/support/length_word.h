#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace px3::testing {

// A 4-byte little-endian length word, as the wire texts and frames put before their bodies.
inline std::string LengthWord(std::int32_t length) {
    const auto value = static_cast<std::uint32_t>(length);
    std::string word;
    for (int i = 0; i < 4; ++i) {
        word += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return word;
}

// The body behind its length word.
inline std::string LengthPrefixed(std::string_view body) {
    return LengthWord(static_cast<std::int32_t>(body.size())) + std::string(body);
}

}  // namespace px3::testing
