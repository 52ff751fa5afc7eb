/*
 * Exercises TStringLine, which builds and reads messages. A line gets a kind, an id and up to
 * kMaxMessageFields typed fields, and Pack turns it into one byte string. Unpack on a second
 * instance reads the kind and id back, and NextText, NextInteger and NextStream then walk the
 * fields with a cursor that wraps around. Byte-exact cases pin the packed layout against fixed hex
 * images. The rest check the wrapping cursor, the raw-message marker, the field limit and type
 * codes, and the errors for bad numbers and truncated bodies.
 */
#include "messaging/string_line.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "messaging/message_kinds.h"
#include "messaging/messaging_errors.h"
#include "support/error_of.h"
#include "support/hex.h"

namespace px3 {
namespace {

using testing::ErrorOf;
using testing::FromHex;

TEST(StringLine, PacksCodedRequestByteForByte) {
    TStringLine line;
    line.SetKind(mkCodedParamList);
    line.AddField(5200);
    line.AddField("");
    line.AddField(1);
    const std::string expected = FromHex(
        "1c 00 00 00 00"
        " 06 01 00 00 00 05 00 00 00"
        " 00 05 00 00 00 05 00 00 00"
        " 06 05 00 00 00 06 00 00 00"
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 35 32 30 30 31");
    const std::string packed = line.Pack();
    // The length is asserted before the bytes so that a size mismatch stops the test with a short
    // message instead of a long hex diff.
    ASSERT_EQ(packed.size(), 55u);
    EXPECT_EQ(packed, expected);
}

TEST(StringLine, PacksKeepAliveByteForByte) {
    TStringLine line;
    line.SetKind(mkCodedMessage);
    line.AddField(-1);
    line.AddField("");
    const std::string packed = line.Pack();
    ASSERT_EQ(packed.size(), 52u);
    // The expected image is built in three pieces: a 23-byte hex head, a run of 27 zero bytes and
    // a 2-byte hex tail, which add up to the 52 bytes asserted above.
    EXPECT_EQ(packed,
              FromHex("0f 00 00 00 00 06 01 00 00 00 03 00 00 00 00 03 00 00 00 03 00 00 00") +
                  std::string(27, '\0') + FromHex("2d 31"));
}

TEST(StringLine, PackStartsANewMessageKeepingKindAndId) {
    TStringLine line;
    line.SetKind(mkServerMessage);
    line.SetId(7);
    line.AddField("first");
    line.AddField("second");
    // The result of this Pack is thrown away. Packing clears the fields but keeps the kind and id,
    // so the next Pack carries only the field added after it.
    line.Pack();
    line.AddField("only");
    TStringLine reader;
    reader.Unpack(line.Pack());
    EXPECT_EQ(reader.Kind(), mkServerMessage);
    EXPECT_EQ(reader.Id(), 7);
    EXPECT_EQ(reader.NextText(), "only");
    // The message holds a single field, so the second NextText wraps around and returns that same
    // field again.
    EXPECT_EQ(reader.NextText(), "only");
}

TEST(StringLine, ReadsEveryFieldTypeBack) {
    TStringLine line;
    line.SetKind(mkCodedStream);
    // The stream has embedded zero and 0xff bytes. The explicit length of 8 (3 + 5) stops the
    // std::string constructor from ending at the first zero.
    const std::string stream(
        "\0\x01\xff"
        "bytes",
        8);
    line.AddField(-99999999);
    line.AddField(stream, kFieldStream);
    line.AddField("object text", 1);
    // Text added with kFieldInteger is checked as a number when it is added, so it reads back with
    // NextInteger as -42.
    line.AddField("-42", kFieldInteger);
    line.AddField("\xce\xac");

    TStringLine reader;
    reader.Unpack(line.Pack());
    EXPECT_EQ(reader.NextInteger(), -99999999);
    EXPECT_EQ(reader.NextStream(), stream);
    EXPECT_EQ(reader.NextText(), "object text");
    EXPECT_EQ(reader.NextInteger(), -42);
    EXPECT_EQ(reader.NextText(), "\xce\xac");
    // This is the sixth read of five fields: the cursor wraps to the first field, and reading that
    // integer field as text gives its decimal digits.
    EXPECT_EQ(reader.NextText(), "-99999999");
}

TEST(StringLine, ReadingPastTheLastFieldStartsAgain) {
    TStringLine line;
    line.AddField("one");
    line.AddField(2);
    TStringLine reader;
    reader.Unpack(line.Pack());
    EXPECT_EQ(reader.NextText(), "one");
    EXPECT_EQ(reader.NextInteger(), 2);
    EXPECT_EQ(reader.NextText(), "one");
    EXPECT_EQ(reader.NextText(), "2");
}

TEST(StringLine, RawMessageIsKind43WithItsMarkerRemoved) {
    TStringLine reader;
    // The kind is taken from the leading marker, and the message then offers only empty field
    // text.
    reader.Unpack(FromHex("fd ff ff ff 41 42"));
    EXPECT_EQ(reader.Kind(), kRawMessageKind);
    EXPECT_EQ(reader.NextText(), "");
}

TEST(StringLine, RefusesASixthFieldAndUnknownTypeCodes) {
    TStringLine line;
    // Fill exactly kMaxMessageFields fields so that the next AddField is the first one over the
    // limit.
    for (int i = 0; i < kMaxMessageFields; ++i) {
        line.AddField(i);
    }
    EXPECT_EQ(ErrorOf<EStringLineException>([&] { line.AddField(5); }),
              "STRINGLINE ERROR: Sending more the MaxFields!  Server & client may need to be "
              "rebuilt.");
    for (int code : {4, 5, 7, -1}) {
        // Each code gets a fresh line so that the field-count limit cannot be what triggers the
        // error.
        TStringLine fresh;
        EXPECT_EQ(ErrorOf<EStringLineException>([&] { fresh.AddField("x", code); }),
                  "STRINGLINE ERROR: Bad DataType.")
            << "type code " << code;
    }
}

TEST(StringLine, NonNumericIntegerFailsWithConversionText) {
    TStringLine line;
    // A non-numeric integer is refused when added with kFieldInteger. The plain text field 12x is
    // accepted and fails only when it is read back as an integer.
    EXPECT_THROW(line.AddField("abc", kFieldInteger), EConvertError);
    line.AddField("12x");
    TStringLine reader;
    reader.Unpack(line.Pack());
    EXPECT_EQ(ErrorOf<EConvertError>([&] { reader.NextInteger(); }),
              "'12x' is not a valid integer value");
}

TEST(StringLine, FieldRunningPastTheBodyIsMalformed) {
    TStringLine line;
    line.AddField("abc");
    std::string packed = line.Pack();
    // Dropping the last byte leaves the field's stated length one byte longer than the body.
    // Unpack accepts this, and the first field read reports it.
    packed.pop_back();
    TStringLine reader;
    reader.Unpack(packed);
    EXPECT_EQ(ErrorOf<EProtocolError>([&] { reader.NextText(); }),
              "Malformed message: field 1 lies outside the message body");
}

TEST(StringLine, ShortMessageReadsAsEmptyFields) {
    TStringLine reader;
    // Only two bytes: the kind and id are still read, and the missing field area reads as empty
    // text instead of failing.
    reader.Unpack(FromHex("11 02"));
    EXPECT_EQ(reader.Kind(), mkLogin);
    EXPECT_EQ(reader.Id(), 2);
    EXPECT_EQ(reader.NextText(), "");
}

}  // namespace
}  // namespace px3
