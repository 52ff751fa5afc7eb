#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace px3 {

// The kinds of content a client file is made of.
enum class ContentKind {
    kProgram,  // code, string tables, padding and packed resources, as in an executable or DLL
    kText,     // lines of words and numbers, as in a report template or a help text
    kBitmap,   // long runs of a few colours, as in an uncompressed picture
};

// size bytes of content of this kind, the same for the same seed on every machine.
std::string BinaryLikeContent(ContentKind kind, std::size_t size, std::uint64_t seed);

}  // namespace px3
