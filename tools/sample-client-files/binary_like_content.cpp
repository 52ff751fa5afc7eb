/*
 * Produces deterministic filler shaped like one of three kinds of file. One std::mt19937_64,
 * seeded with the caller's seed, drives every choice, so the same kind, size and seed give the
 * same bytes on every platform. BinaryLikeContent appends whole pieces of the chosen kind until it
 * holds at least size bytes, then cuts the result to size exactly.
 */
#include "sample-client-files/binary_like_content.h"

#include <iterator>
#include <random>

namespace px3 {

namespace {

const char* const kWords[] = {"client", "server", "branch", "account", "amount",  "invoice",
                              "stock",  "price",  "update", "select",  "report",  "window",
                              "button", "status", "ledger", "balance", "counter", "receipt"};

void AppendTextLine(std::string& out, std::mt19937_64& random) {
    for (int word = 0; word < 7; ++word) {
        // Seven words, each followed by a space, then a number below 100000 and CRLF.
        out += kWords[random() % std::size(kWords)];
        out += ' ';
    }
    out += std::to_string(random() % 100000);
    out += "\r\n";
}

// Instruction-like bytes: a few opcodes much more common than the rest, short operands.
void AppendCode(std::string& out, std::mt19937_64& random) {
    static const unsigned char kCommon[] = {0x48, 0x89, 0x8b, 0xe8, 0xc3, 0x83, 0x0f, 0x85,
                                            0x74, 0x75, 0xff, 0x4c, 0x8d, 0x00, 0x24, 0x45};
    for (int i = 0; i < 256; ++i) {
        const std::uint64_t r = random();
        // When r % 4 is 0, about one time in four, the byte is any value. Otherwise one of the 16
        // common bytes is used, picked by bits above the low eight of r.
        out.push_back(static_cast<char>(r % 4 == 0 ? (r >> 8) & 0xff : kCommon[(r >> 8) % 16]));
    }
}

void AppendProgramPiece(std::string& out, std::mt19937_64& random) {
    // Out of ten draws: five code blocks, two text lines, one run of 64 to 511 zero bytes, and two
    // blocks of 256 random bytes.
    const std::uint64_t kind = random() % 10;
    if (kind < 5) {
        AppendCode(out, random);
    } else if (kind < 7) {
        AppendTextLine(out, random);
    } else if (kind < 8) {
        out.append(64 + random() % 448, '\0');
    } else {
        for (int i = 0; i < 256; ++i) {
            out.push_back(static_cast<char>(random()));
        }
    }
}

void AppendBitmapRun(std::string& out, std::mt19937_64& random) {
    static const unsigned char kColours[] = {0xff, 0xc0, 0x80, 0x00, 0x40};
    // A run of 16 to 2063 copies of one of the five values.
    out.append(16 + random() % 2048, static_cast<char>(kColours[random() % std::size(kColours)]));
}

}  // namespace

std::string BinaryLikeContent(ContentKind kind, std::size_t size, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string out;
    // The extra room holds the last piece's overshoot past size, at most 2063 bytes for a bitmap
    // run, before the resize.
    out.reserve(size + 4096);
    if (kind == ContentKind::kProgram) {
        // The start of a Windows executable image.
        out += "MZ";
        // The header makes 60 bytes. A smaller size is cut by the final resize, and size 0 gives
        // an empty string for every kind.
        out.append(58, '\0');
    }
    while (out.size() < size) {
        switch (kind) {
            case ContentKind::kProgram:
                AppendProgramPiece(out, random);
                break;
            case ContentKind::kText:
                AppendTextLine(out, random);
                break;
            case ContentKind::kBitmap:
                AppendBitmapRun(out, random);
                break;
        }
    }
    out.resize(size);
    return out;
}

}  // namespace px3
