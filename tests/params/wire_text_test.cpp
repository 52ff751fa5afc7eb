/*
 * Tests the wire text of a TParamList. GetWireText writes each item as a record: a four-byte
 * length, then the name and fields separated by the byte 0x06. CreateFromWireText reads the
 * records back into a new list. The cases pin exact bytes, round trips with large and binary
 * values, and lenient reading of loose fields. They also cover errors for truncated or
 * inconsistent records, names holding the separator, and records too long for their length.
 * Formats 1 to 6 are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "params/param_list.h"
#include "params/wire_format.h"
#include "support/error_of.h"
#include "support/hex.h"
#include "support/length_word.h"

namespace px3 {
namespace {

using testing::ErrorOf;
using testing::FromHex;
using testing::LengthPrefixed;
using std::string_literals::operator""s;

std::unique_ptr<TParamList> Read(std::string_view text) {
    // Format 0 is the format that parses records.
    return TParamList::CreateFromWireText(text, 0);
}

void ExpectSameItems(const TParamList& a, const TParamList& b) {
    // Compares names, types, directions, null flags and raw bytes, but not Size or ID.
    ASSERT_EQ(a.Count(), b.Count());
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TParamItem& x = a.GetItem(i);
        const TParamItem& y = b.GetItem(i);
        EXPECT_EQ(x.Name(), y.Name()) << i;
        EXPECT_EQ(x.DataType(), y.DataType()) << i;
        EXPECT_EQ(x.ParamType(), y.ParamType()) << i;
        EXPECT_EQ(x.IsNull(), y.IsNull()) << i;
        EXPECT_EQ(x.RawValue(), y.RawValue()) << i;
    }
}

TEST(WireText, WritesTheKnownRecordsByteForByte) {
    TParamList list;
    list.FastAdd("FileName", "readme.txt");
    EXPECT_EQ(list.GetWireText(false),
              FromHex("1c 00 00 00 46 69 6c 65 4e 61 6d 65 06 31 06 31 06 30 06 31 30 06 72 65 "
                      "61 64 6d 65 2e 74 78 74"));

    // Re-adding the same name with empty text replaces the value in place, so the record shrinks
    // and the item is now null.
    list.FastAdd("FileName", "");
    EXPECT_EQ(list.GetWireText(false),
              FromHex("11 00 00 00 46 69 6c 65 4e 61 6d 65 06 31 06 31 06 31 06 30 06"));

    TParamList flag;
    flag.FastAdd("Flag", true);
    EXPECT_EQ(flag.GetWireText(false),
              FromHex("11 00 00 00 46 6c 61 67 06 35 06 31 06 30 06 34 06 54 72 75 65"));
}

TEST(WireText, WritesNothingForAnEmptyListOrWhenNoItemIsInput) {
    TParamList list;
    // An empty list writes no bytes. With the input-only flag, a list with no input items writes
    // none either.
    EXPECT_EQ(list.GetWireText(false), "");
    list.AddTypedParam(TFieldType::ftString, "a", TParamType::ptOutput).SetAsString("x");
    list.AddTypedParam(TFieldType::ftString, "b", TParamType::ptResult).SetAsString("y");
    list.AddTypedParam(TFieldType::ftString, "c", TParamType::ptUnknown).SetAsString("z");
    EXPECT_EQ(list.GetWireText(true), "");
    EXPECT_EQ(Read("")->Count(), 0);
}

TEST(WireText, InputOnlyKeepsInputAndInputOutputItems) {
    TParamList list;
    list.AddTypedParam(TFieldType::ftString, "in", TParamType::ptInput).SetAsString("1");
    list.AddTypedParam(TFieldType::ftString, "out", TParamType::ptOutput).SetAsString("2");
    list.AddTypedParam(TFieldType::ftString, "both", TParamType::ptInputOutput).SetAsString("3");
    // Only in and both are written; the source list itself keeps all three items.
    auto read = Read(list.GetWireText(true));
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetItem(0).Name(), "in");
    EXPECT_EQ(read->GetItem(1).Name(), "both");
    EXPECT_EQ(list.Count(), 3);
}

TEST(WireText, RoundTripKeepsEveryItemAndWritesTheSameBytesAgain) {
    TParamList list;
    list.FastAdd("binary", ByteArray{"a\x06\x00\x06z"s});
    // A value of over 5 MiB made only of separator bytes shows that values are read by their
    // length, not split on 0x06.
    list.FastAdd("big", std::string(5 * 1024 * 1024 + 3, '\x06'));
    list.FastAdd("number", int32_t{-42});
    list.FastAdd("when", DateTime{45000.25});
    list.FastAdd("null", Variant::Null());
    list.AddTypedParam(TFieldType::ftGuid, "typedNull", TParamType::ptOutput);
    list.GetItem(0).SetSize(7);

    const std::string text = list.GetWireText(false);
    auto read = Read(text);
    ExpectSameItems(list, *read);
    // Size set on the first item is not written, so the read copy has Size 0.
    EXPECT_EQ(read->GetItem(0).Size(), 0);
    EXPECT_EQ(read->GetItem(0).RawValue(), "a\x06\x00\x06z"s);
    // Writing the read list again must give identical bytes.
    EXPECT_EQ(read->GetWireText(false), text);
}

TEST(WireText, ReadsLooseBodiesAsTheFieldRulesSay) {
    // No separator: only a name; missing fields read as 0.
    auto bare = Read(LengthPrefixed("abc"));
    ASSERT_EQ(bare->Count(), 1);
    EXPECT_EQ(bare->GetItem(0).Name(), "abc");
    EXPECT_EQ(bare->GetItem(0).DataType(), TFieldType::ftUnknown);
    EXPECT_EQ(bare->GetItem(0).ParamType(), TParamType::ptUnknown);
    // A record holding only a name is not null and carries no bytes.
    EXPECT_FALSE(bare->GetItem(0).IsNull());
    EXPECT_EQ(bare->GetItem(0).DataLength(), 0u);

    // Fields that are not numbers read as 0, numbers keep their low 8 bits, bytes after the
    // value are ignored, and a value length of 0 or less gives no value.
    auto loose = Read(LengthPrefixed("n\x06x\x06"
                                     "258\x06"
                                     "0\x06"
                                     "2\x06"
                                     "abXYZ") +
                      LengthPrefixed("m\x06"
                                     "1\x06"
                                     "1\x06"
                                     "0\x06"
                                     "-3\x06"
                                     "abc") +
                      LengthPrefixed("k\x06"
                                     "1\x06"
                                     "1\x06"
                                     "0\x06"
                                     "0"));
    ASSERT_EQ(loose->Count(), 3);
    // x reads as type 0. 258 keeps its low 8 bits, 2, which reads as ptOutput. Length 2 takes ab,
    // and XYZ is ignored.
    EXPECT_EQ(loose->GetItem(0).DataType(), TFieldType::ftUnknown);
    EXPECT_EQ(loose->GetItem(0).ParamType(), TParamType::ptOutput);
    EXPECT_EQ(loose->GetItem(0).RawValue(), "ab");
    EXPECT_EQ(loose->GetItem(1).RawValue(), "");
    EXPECT_EQ(loose->GetItem(2).RawValue(), "");
    // Three records were read, so the counter stands at 3 for the next Add.
    EXPECT_EQ(loose->NextID(), 3);
}

TEST(WireText, NullItemWithBytesKeepsThemThroughReadingAndWriting) {
    const std::string text = LengthPrefixed(
        "FileName\x06"
        "1\x06"
        "1\x06"
        "1\x06"
        "3\x06"
        "abc");
    auto list = Read(text);
    const TParamItem& item = list->GetItem(0);
    // Every reading path treats the item as null, yet its three bytes are kept and written back
    // unchanged.
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.DataLength(), 3u);
    EXPECT_EQ(item.AsString(), "");
    EXPECT_TRUE(item.Value().IsNull());
    EXPECT_EQ(item.AsStream()->str(), "");
    EXPECT_EQ(list->GetWireText(false), text);
}

TEST(WireText, MalformedTextRaisesInsteadOfLosingItems) {
    const std::string good = LengthPrefixed(
        "a\x06"
        "1\x06"
        "1\x06"
        "0\x06"
        "2\x06"
        "xy");
    struct Case {
        std::string text;
        const char* message;
    };
    // A good record comes first, so the failing record is number 2 or 3; the messages count
    // records from 1.
    const Case cases[] = {
        {good + "\x05\x00"s, "record 2 has an incomplete length prefix"},
        {good + "\xff\xff\xff\xff"s, "record 2 has a negative length"},
        {good + good + good.substr(0, good.size() - 1), "record 3 runs past the end of the text"},
        {LengthPrefixed("a\x06"
                        "1\x06"
                        "1\x06"
                        "0\x06"
                        "5\x06"
                        "xy"),
         "the value of record 1 runs past the end of the record"},
        {LengthPrefixed("a\x06"
                        "1\x06"
                        "1\x06"
                        "0\x06"
                        "2"),
         "record 1 has no separator before its value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf<EParamException>([&] { Read(c.text); }),
                  std::string("Malformed parameter list: ") + c.message);
    }
}

TEST(WireText, OnlyFormatZeroIsRead) {
    const std::string text = LengthPrefixed("a");
    // Formats 1 to 6 raise an error, while 7 returns an empty list without reading the text.
    for (uint8_t format = 1; format <= 6; ++format) {
        EXPECT_THROW(TParamList::CreateFromWireText(text, format), EParamException);
    }
    EXPECT_EQ(TParamList::CreateFromWireText(text, 7)->Count(), 0);
}

TEST(WireText, RefusesANameThatWouldReadBackAsOtherFields) {
    TParamList list;
    list.FastAdd(
        "a\x06"
        "1",
        "x");
    // A name holding 0x06 would split into extra fields when read, so writing refuses it. Once the
    // item is ptOutput it is not written, and no error arises.
    EXPECT_EQ(ErrorOf<EParamException>([&] { list.GetWireText(false); }),
              "Parameter name a\x06"
              "1 holds the byte 0x06, which a parameter list cannot carry");
    list.GetItem(0).SetParamType(TParamType::ptOutput);
    EXPECT_EQ(list.GetWireText(true), "");
}

TEST(WireText, RefusesRecordsTooLongForTheirLengthPrefix) {
    // The largest length a signed 32-bit prefix can hold passes, and one more is refused.
    EXPECT_NO_THROW(CheckWireBodyLength(2147483647u, "Big"));
    EXPECT_EQ(ErrorOf<EParamException>([] { CheckWireBodyLength(2147483648u, "Big"); }),
              "Parameter Big is too large for a parameter list: its record needs 2147483648 bytes");
}

TEST(WireText, BufferGrowsInTheDocumentedSteps) {
    // Capacity starts at 256 and each step adds a doubled increment, so 257 bytes need 256 + 512 =
    // 768. The steps stop doubling at 32768: 65280 is the sum up to there, and later steps add
    // 32768 each.
    EXPECT_EQ(WireBufferCapacity(0), 256u);
    EXPECT_EQ(WireBufferCapacity(257), 768u);
    EXPECT_EQ(WireBufferCapacity(32768 + 1),
              256u + 512 + 1024 + 2048 + 4096 + 8192 + 16384 + 32768);
    EXPECT_EQ(WireBufferCapacity(65281), 65280u + 32768);
}

}  // namespace
}  // namespace px3
