/*
 * Tests TMessageStack, which takes received bytes through AppendReceived and cuts them into
 * payloads by a four-byte little-endian length word, handing them out through HasMessage and
 * PopMessage. A length below zero or above 104857600 raises EProtocolError, and the bad frame
 * stays buffered. Two prefixed forms are also covered: a -1 marker word and a -2 tunnel header,
 * whose frames are discarded. Cut replays a byte string in pieces of a chosen size, so each case
 * in the table is checked both whole and one byte at a time. Capacity checks show the buffer grows
 * in 4096-byte units.
 */
#include "messaging/message_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "messaging/messaging_errors.h"
#include "support/error_of.h"
#include "support/length_word.h"

namespace px3 {
namespace {

using testing::LengthPrefixed;
using testing::LengthWord;

// Returns the EProtocolError message raised by a single append of bytes.
std::string BlockSizeError(TMessageStack& stack, const std::string& bytes) {
    return testing::ErrorOf<EProtocolError>([&] { stack.AppendReceived(bytes); });
}

// The length word is split across the first two reads. The frame becomes available only after the
// third read completes it, and popping it leaves the buffer empty.
TEST(MessageStack, FrameSplitOverThreeReadsIsCutOnceAfterTheThird) {
    TMessageStack stack;
    const std::string frame = LengthPrefixed("a payload of some length");
    stack.AppendReceived(frame.substr(0, 2));
    EXPECT_FALSE(stack.HasMessage());
    stack.AppendReceived(frame.substr(2, 10));
    EXPECT_FALSE(stack.HasMessage());
    stack.AppendReceived(frame.substr(12));
    ASSERT_TRUE(stack.HasMessage());
    EXPECT_EQ(stack.PopMessage(), "a payload of some length");
    EXPECT_FALSE(stack.HasMessage());
    EXPECT_EQ(stack.BufferedSize(), 0u);
}

// Frames cut from one read come out in order, the empty payload included. The trailing lone byte
// stays buffered, and popping with nothing ready returns an empty string.
TEST(MessageStack, TwoFramesInOneReadComeOutInOrder) {
    TMessageStack stack;
    stack.AppendReceived(LengthPrefixed("first") + LengthPrefixed("") + LengthPrefixed("second") +
                         "\x03");
    EXPECT_EQ(stack.PopMessage(), "first");
    EXPECT_EQ(stack.PopMessage(), "");
    EXPECT_EQ(stack.PopMessage(), "second");
    EXPECT_FALSE(stack.HasMessage());
    EXPECT_EQ(stack.PopMessage(), "");
    EXPECT_EQ(stack.BufferedSize(), 1u);
}

// Four bytes of length alone raise nothing; the check runs on the append that brings the fifth
// byte.
TEST(MessageStack, LengthWordAloneIsNotExaminedUntilAFifthByte) {
    TMessageStack stack;
    stack.AppendReceived(LengthWord(-5));
    EXPECT_EQ(BlockSizeError(stack, "x"), "Invalid block size (-5)!");
}

// For each bad length, the valid frame before it is still cut, and the bad word and its data stay
// buffered. The next append raises the same error again, so the frame appended after it is not
// cut.
TEST(MessageStack, LengthOutsideTheLimitIsRefusedAndKeptInTheBuffer) {
    for (int32_t length : {-5, -3, 104857601, INT32_MIN}) {
        TMessageStack stack;
        const std::string bad = LengthWord(length) + "data";
        const std::string expected = "Invalid block size (" + std::to_string(length) + ")!";
        EXPECT_EQ(BlockSizeError(stack, LengthPrefixed("before") + bad), expected);
        EXPECT_EQ(stack.BufferedSize(), bad.size());
        EXPECT_EQ(BlockSizeError(stack, LengthPrefixed("after")), expected);
        EXPECT_EQ(stack.PopMessage(), "before");
        EXPECT_FALSE(stack.HasMessage());
    }
}

// 104857600 is accepted as the upper bound, and the buffer stays at 4096 bytes instead of
// reserving the whole announced length.
TEST(MessageStack, LengthAtTheLimitWaitsForItsDataWithoutReservingIt) {
    TMessageStack stack;
    stack.AppendReceived(LengthWord(104857600) + "x");
    EXPECT_FALSE(stack.HasMessage());
    EXPECT_EQ(stack.BufferCapacity(), 4096u);
}

// A tunnel header: the -2 word, 12 bytes, then the length word at offset 16.
std::string TunnelHeader(int32_t length) {
    return LengthWord(-2) + std::string(12, '\x7f') + LengthWord(length);
}

// What one Cut run produced: the frames cut, the bytes left buffered, and the last error message,
// which stays empty if no append raised one.
struct CutResult {
    std::vector<std::string> frames;
    size_t buffered = 0;
    std::string error;
};

// Appends the bytes in pieces of the given size and collects what the cutter made of them.
CutResult Cut(const std::string& bytes, size_t piece) {
    TMessageStack stack;
    CutResult result;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        // An error does not stop the loop: later pieces are still appended, and result.error keeps
        // the latest message.
        try {
            stack.AppendReceived(std::string_view(bytes).substr(at, piece));
        } catch (const EProtocolError& e) {
            result.error = e.Message();
        }
    }
    while (stack.HasMessage()) {
        result.frames.push_back(stack.PopMessage());
    }
    result.buffered = stack.BufferedSize();
    return result;
}

// Whole or byte by byte, each case must give the same frames, leftover and error. For example,
// marker + marker + a 5-byte frame keeps all 13 bytes (4 + 4 + 5) buffered and reports an invalid
// length of -1.
TEST(MessageStack, PrefixedFormsAreCutTheSameHoweverTheBytesArrive) {
    const std::string marker = LengthWord(-1);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> frames;
        size_t buffered;
        std::string error;
    } cases[] = {
        {"marker before the tunnel word is dropped", marker + LengthWord(-2) + "x", {}, 5, ""},
        {"marker before part of the tunnel word waits", marker + "\xFE\xFF", {}, 6, ""},
        {"lone marker is not dropped", marker + "x", {}, 5, ""},
        {"marker carries one plain frame",
         marker + LengthPrefixed("request") + LengthPrefixed("next"),
         {"request", "next"},
         0,
         ""},
        {"marker before a bad length", marker + LengthWord(-3), {}, 8, "Invalid block size (-3)!"},
        {"marker before a marker",
         marker + marker + LengthPrefixed("x"),
         {},
         13,
         "Invalid block size (-1)!"},
        {"tunnel header waits for 20 bytes", TunnelHeader(-7).substr(0, 19), {}, 19, ""},
        {"tunnel length at offset 16 is checked",
         TunnelHeader(-7),
         {},
         20,
         "Invalid block size (-7)!"},
        {"tunnel length above the limit",
         TunnelHeader(104857601) + "x",
         {},
         21,
         "Invalid block size (104857601)!"},
        {"marker then tunnel header with a bad length",
         marker + TunnelHeader(-7),
         {},
         20,
         "Invalid block size (-7)!"},
        {"tunnel frame waits for its payload", TunnelHeader(3) + "ab", {}, 22, ""},
        {"tunnel frame is discarded",
         TunnelHeader(3) + "abc" + LengthPrefixed("next"),
         {"next"},
         0,
         ""},
        {"marked tunnel frame between plain frames",
         LengthPrefixed("before") + marker + TunnelHeader(0) + LengthPrefixed("after"),
         {"before", "after"},
         0,
         ""},
    };
    for (const auto& c : cases) {
        for (size_t piece : {c.bytes.size(), size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const CutResult result = Cut(c.bytes, piece);
            EXPECT_EQ(result.frames, c.frames);
            EXPECT_EQ(result.buffered, c.buffered);
            EXPECT_EQ(result.error, c.error);
        }
    }
}

// A 300000-byte payload arrives in 1000-byte reads. After every append, the capacity is a whole
// number of 4096-byte units and at least the buffered size, and all three payloads come out
// intact.
TEST(MessageStack, LargeFrameInSmallReadsKeepsCapacityInWholeUnits) {
    TMessageStack stack;
    std::string payload(300000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i % 251);
    }
    const std::string frames =
        LengthPrefixed("small") + LengthPrefixed(payload) + LengthPrefixed("tail");
    for (size_t at = 0; at < frames.size(); at += 1000) {
        stack.AppendReceived(std::string_view(frames).substr(at, 1000));
        EXPECT_EQ(stack.BufferCapacity() % 4096, 0u);
        EXPECT_LE(stack.BufferedSize(), stack.BufferCapacity());
    }
    EXPECT_EQ(stack.PopMessage(), "small");
    EXPECT_EQ(stack.PopMessage(), payload);
    EXPECT_EQ(stack.PopMessage(), "tail");
}

}  // namespace
}  // namespace px3
