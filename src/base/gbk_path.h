#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace px3 {

// Paths are GBK byte strings. The second byte of a two-byte character (first byte 0x81..0xFE) may
// be the byte of "\" or "/" and then is no separator; these helpers step over such characters.

// The position of the last "\" or "/" that is a character of its own; npos when there is none.
std::size_t LastPathSeparator(std::string_view path);

// The path up to and including its last separator; empty when it has none.
std::string_view FolderPartOf(std::string_view path);

// The path with every "\" that is a character of its own written as "/".
std::string WithForwardSlashes(std::string_view path);

}  // namespace px3
