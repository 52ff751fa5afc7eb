#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace px3::testing {

// Bytes from hexadecimal pairs, blanks between them or not: "1c 00 46", "1c0046".
inline std::string FromHex(std::string_view hex) {
    std::string bytes;
    std::string pair;
    for (const char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        pair += c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

// Lower-case hexadecimal pairs without blanks.
inline std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

}  // namespace px3::testing
