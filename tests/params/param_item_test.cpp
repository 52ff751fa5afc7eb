/*
 * Tests TParamItem, a single typed value held in a TParamList. Each setter stores its value as a
 * raw byte string in a fixed form for its TFieldType. The As getters decode that form or convert
 * through Variant, and Value and SetValue map between items and Variant kinds. Items are always
 * created through the list with Add or AddTypedParam. The Stored helper writes raw bytes under one
 * type and relabels them under another, so getters can be fed forms no setter produces. The file
 * fixture checks SaveToFile, and AsStream is checked to hand out a copy of the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "params/param_list.h"
#include "params/stored_forms.h"
#include "support/error_of.h"
#include "support/hex.h"
#include "support/length_word.h"
#include "support/temp_folder.h"

namespace px3 {
namespace {

using std::string_literals::operator""s;

using testing::ErrorOf;

// An item whose stored bytes are given, then re-typed without conversion.
TParamItem& Stored(TParamList& list, std::string_view bytes, TFieldType type) {
    TParamItem& item = list.Add();
    // SetAsString writes the bytes unchanged, and the SetDataType that follows only relabels them,
    // so the getter under test sees exactly these bytes.
    item.SetAsString(bytes);
    item.SetDataType(type);
    return item;
}

TEST(ParamItem, SettersStoreTheFixedForms) {
    TParamList list;
    TParamItem& item = list.Add();
    struct Case {
        std::function<void()> set;
        TFieldType type;
        std::string stored;
    };
    // Each case runs one setter and gives the expected type and raw stored bytes. Integer and
    // boolean forms are text, while float, date, currency and timestamp forms are binary strings.
    // SetAsSmallint keeps the low 16 bits, so 65536 + 5 stores 5. SetAsWord(-1) stores 65535.
    const Case cases[] = {
        {[&] { item.SetAsSmallint(65536 + 5); }, TFieldType::ftSmallint, "5"},
        {[&] { item.SetAsSmallint(-2); }, TFieldType::ftSmallint, "-2"},
        {[&] { item.SetAsWord(-1); }, TFieldType::ftWord, "65535"},
        {[&] { item.SetAsInteger(INT32_MIN); }, TFieldType::ftInteger, "-2147483648"},
        {[&] { item.SetAsLargeInt(INT64_MAX); }, TFieldType::ftLargeint, "9223372036854775807"},
        {[&] { item.SetAsBoolean(false); }, TFieldType::ftBoolean, "False"},
        {[&] { item.SetAsFloat(1.5); }, TFieldType::ftFloat,
         testing::FromHex("05 00 00 00 00 00 00 f8 3f")},
        {[&] { item.SetAsDate(2.0); }, TFieldType::ftDate,
         testing::FromHex("05 00 00 00 00 00 00 00 40")},
        {[&] { item.SetAsTime(0.5); }, TFieldType::ftTime, EncodeFloat(0.5)},
        {[&] { item.SetAsDateTime(2.5); }, TFieldType::ftDateTime, EncodeFloat(2.5)},
        {[&] { item.SetAsCurrency(Currency{-12345}); }, TFieldType::ftCurrency,
         testing::FromHex("08 c7 cf ff ff ff ff ff ff")},
        {[&] { item.SetAsBCD(Currency{10000}); }, TFieldType::ftBCD,
         testing::FromHex("08 10 27 00 00 00 00 00 00")},
        {[&] {
             item.SetAsSQLTimeStamp({2024, 2, 29, 13, 5, 9, 7});
         },
         TFieldType::ftTimeStamp,
         testing::FromHex("09 e8 07 02 00 1d 00 0d 00 05 00 09 00 07 00 00 00")},
        {[&] { item.SetAsMemo("m"); }, TFieldType::ftMemo, "m"},
        {[&] { item.SetAsBlob("\x00\x01"s); }, TFieldType::ftBlob, "\x00\x01"s},
        {[&] { item.SetAsGUID("{01234567-89AB-CDEF-0123-456789ABCDEF}"); }, TFieldType::ftGuid,
         "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    };
    for (const Case& c : cases) {
        // Clear before each case so that one setter's bytes or type cannot carry into the next
        // case.
        item.Clear();
        c.set();
        EXPECT_EQ(item.DataType(), c.type) << c.stored;
        EXPECT_EQ(item.RawValue(), c.stored);
        // Every case sets a real value, so none of them may leave the item null.
        EXPECT_FALSE(item.IsNull()) << c.stored;
    }
    // A hand-built FmtBcd with precision 3 and digit bytes 0x12 and 0x30 reads back through
    // AsFMTBCD unchanged and renders as -12.3.
    FmtBcd bcd;
    bcd.Precision = 3;
    bcd.SignAndPlaces = 0x81;
    bcd.Digits[0] = 0x12;
    bcd.Digits[1] = 0x30;
    item.SetAsFMTBCD(bcd);
    // The stored form is 35 bytes whatever the digit count; only its first five bytes are
    // compared.
    EXPECT_EQ(item.RawValue().size(), 35u);
    EXPECT_EQ(item.RawValue().substr(0, 5), testing::FromHex("07 03 81 12 30"));
    EXPECT_EQ(item.AsFMTBCD(), bcd);
    EXPECT_EQ(item.AsString(), "-12.3");
}

TEST(ParamItem, EmptyTextsAndShortGuidsLeaveTheItemNull) {
    TParamList list;
    TParamItem& item = list.Add();
    // A GUID shorter than the full braced form is not stored. The type is still set, the item
    // stays null, and AsString gives the all-zero GUID text.
    item.SetAsGUID("{0123}");
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.RawValue(), "");
    EXPECT_EQ(item.DataType(), TFieldType::ftGuid);
    EXPECT_EQ(item.AsString(), "{00000000-0000-0000-0000-000000000000}");
    // An empty memo likewise leaves the item null but typed ftMemo, reading back as empty text.
    item.SetAsMemo("");
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.DataType(), TFieldType::ftMemo);
    EXPECT_EQ(item.AsString(), "");
}

TEST(ParamItem, GettersReadStoredFormsAndConvertOtherTypes) {
    TParamList list;
    // Integer-typed items read their stored text directly: unparseable text gives 0 rather than an
    // error. The padded $10 gives 16, so the text is trimmed and a $ prefix is read as hex.
    EXPECT_EQ(Stored(list, "abc", TFieldType::ftInteger).AsInteger(), 0);
    EXPECT_EQ(Stored(list, " $10", TFieldType::ftAutoInc).AsInteger(), 16);
    // 9999999999 does not fit 32 bits, so AsInteger gives 0 while AsLargeInt reads it whole.
    EXPECT_EQ(Stored(list, "9999999999", TFieldType::ftLargeint).AsInteger(), 0);
    EXPECT_EQ(Stored(list, "9999999999", TFieldType::ftLargeint).AsLargeInt(), 9999999999);
    // Under ftString the getter converts through Variant instead, so the same unparseable text
    // raises the Variant cast error.
    EXPECT_EQ(Stored(list, "42", TFieldType::ftString).AsInteger(), 42);
    EXPECT_EQ(ErrorOf([&] { Stored(list, "abc", TFieldType::ftString).AsInteger(); }),
              "Could not convert variant of type (String) into type (Int32)");
    // The value keeps its low 16 bits: 70000 - 65536 = 4464. Likewise, -1 read as a word gives
    // 65535.
    EXPECT_EQ(Stored(list, "70000", TFieldType::ftSmallint).AsSmallint(), 4464);
    EXPECT_EQ(Stored(list, "-1", TFieldType::ftWord).AsWord(), 65535);
    // Boolean text matches true in any letter case; any other word, even yes, reads as false.
    EXPECT_TRUE(Stored(list, "tRUE", TFieldType::ftBoolean).AsBoolean());
    EXPECT_FALSE(Stored(list, "yes", TFieldType::ftBoolean).AsBoolean());

    // bare is the eight value bytes alone, and they read as 1.5. Swapping its first byte for the
    // encoded form's leading byte gives 0, and so does a full encoded form with one extra byte.
    const std::string bare = testing::FromHex("00 00 00 00 00 00 f8 3f");
    EXPECT_EQ(Stored(list, bare, TFieldType::ftFloat).AsFloat(), 1.5);
    EXPECT_EQ(Stored(list, "\x05" + bare.substr(1), TFieldType::ftFloat).AsFloat(), 0.0);
    EXPECT_EQ(Stored(list, EncodeFloat(1.5) + "x", TFieldType::ftFloat).AsFloat(), 0.0);
    // Currency reads the same eight bytes as its raw 64-bit count, not as a double.
    EXPECT_EQ(Stored(list, bare, TFieldType::ftCurrency).AsCurrency(),
              Currency{0x3ff8000000000000});
    // Timestamp and BCD forms that are too short read as default-constructed values.
    EXPECT_EQ(Stored(list, "short", TFieldType::ftTimeStamp).AsSQLTimeStamp(), SqlTimeStamp{});
    EXPECT_EQ(Stored(list, "short", TFieldType::ftFMTBcd).AsFMTBCD(), FmtBcd{});

    TParamItem& retyped = list.Add();
    retyped.SetAsFloat(2.25);
    // Retyping to ftString converts nothing, so AsString returns the binary float form as it is.
    retyped.SetDataType(TFieldType::ftString);
    EXPECT_EQ(retyped.AsString(), EncodeFloat(2.25));

    TParamItem& number = list.Add();
    number.SetAsFloat(2.5);
    // 2.5 gives 2 here, and the variant test turns 3.5 into 4; both match rounding halves to the
    // even integer. Currency keeps four decimal places, so 2.5 is 25000.
    EXPECT_EQ(number.AsInteger(), 2);
    EXPECT_EQ(number.AsString(), "2.5");
    EXPECT_EQ(number.AsCurrency(), Currency{25000});

    TParamItem& stamp = list.Add();
    // Day 0 is 1899-12-30, so noon on the next day is 1.5 days.
    stamp.SetAsSQLTimeStamp({1899, 12, 31, 12, 0, 0, 0});
    EXPECT_EQ(stamp.AsDateTime(), 1.5);
    EXPECT_EQ(stamp.AsString(), "1899-12-31 12:00:00");
}

TEST(ParamItem, NullItemsReadAsZero) {
    TParamList list;
    // A typed item that never got a value is null: every getter returns its zero value and Value()
    // is a null Variant.
    TParamItem& item = list.AddTypedParam(TFieldType::ftFloat, "x", TParamType::ptInput);
    EXPECT_EQ(item.AsFloat(), 0.0);
    EXPECT_EQ(item.AsInteger(), 0);
    EXPECT_EQ(item.AsString(), "");
    EXPECT_FALSE(item.AsBoolean());
    EXPECT_EQ(item.AsSQLTimeStamp(), SqlTimeStamp{});
    EXPECT_TRUE(item.Value().IsNull());
    item.SetAsInteger(5);
    // SetIsNull(true) drops the stored bytes but leaves the data type as it was.
    item.SetIsNull(true);
    EXPECT_EQ(item.RawValue(), "");
    EXPECT_EQ(item.DataType(), TFieldType::ftInteger);
}

TEST(ParamItem, ValueReadsEachTypeAsItsKind) {
    TParamList list;
    using Kind = Variant::Kind;
    struct Case {
        std::function<void(TParamItem&)> set;
        Variant expected;
    };
    // Each case gets a fresh item, and Value() reads the stored form into the Variant kind for the
    // item's type. A blob reads back as text, ftBCD as Currency and ftTime as DateTime.
    const Case cases[] = {
        {[](TParamItem& i) { i.SetAsString("t"); }, Variant("t")},
        {[](TParamItem& i) { i.SetAsBlob("b"); }, Variant("b")},
        {[](TParamItem& i) { i.SetAsSmallint(-3); }, Variant(int16_t{-3})},
        {[](TParamItem& i) { i.SetAsWord(3); }, Variant(uint16_t{3})},
        {[](TParamItem& i) { i.SetAsInteger(3); }, Variant(int32_t{3})},
        {[](TParamItem& i) { i.SetAsLargeInt(3); }, Variant(int64_t{3})},
        {[](TParamItem& i) { i.SetAsBoolean(true); }, Variant(true)},
        {[](TParamItem& i) { i.SetAsFloat(0.25); }, Variant(0.25)},
        {[](TParamItem& i) { i.SetAsCurrency({5}); }, Variant(Currency{5})},
        {[](TParamItem& i) { i.SetAsBCD({5}); }, Variant(Currency{5})},
        {[](TParamItem& i) { i.SetAsTime(0.75); }, Variant(DateTime{0.75})},
        {[](TParamItem& i) { i.SetValue(ByteArray{"\x00\x01"s}); },
         Variant(ByteArray{"\x00\x01"s})},
        {[](TParamItem& i) {
             i.SetAsSQLTimeStamp({1, 2, 3, 4, 5, 6, 7});
         },
         Variant(SqlTimeStamp{1, 2, 3, 4, 5, 6, 7})},
        {[](TParamItem& i) {
             i.SetAsInteger(1);
             // ftGraphic has no Variant mapping here, so Value() is Null even though bytes are
             // stored.
             i.SetDataType(TFieldType::ftGraphic);
         },
         Variant::Null()},
    };
    for (const Case& c : cases) {
        TParamItem& item = list.Add();
        c.set(item);
        EXPECT_EQ(item.Value(), c.expected) << item.Value().TypeName();
    }
    // Also pins the kind directly: the string item's Variant is Text.
    EXPECT_EQ(list.GetItem(0).Value().GetKind(), Kind::Text);
}

TEST(ParamItem, ValueWriteChoosesTheSetterByKind) {
    TParamList list;
    struct Case {
        Variant value;
        TFieldType before;
        TFieldType after;
        std::string stored;
    };
    // before is the type set ahead of SetValue, and after shows whether SetValue kept it or chose
    // one from the Variant kind. An 8-bit value becomes Smallint but stays Integer on an ftInteger
    // item, and a uint32 needs Largeint. A byte array keeps ftVarBytes but otherwise becomes
    // ftBytes.
    const Case cases[] = {
        {Variant(int8_t{-5}), TFieldType::ftUnknown, TFieldType::ftSmallint, "-5"},
        {Variant(uint8_t{200}), TFieldType::ftInteger, TFieldType::ftInteger, "200"},
        {Variant(int16_t{7}), TFieldType::ftString, TFieldType::ftSmallint, "7"},
        {Variant(uint16_t{65535}), TFieldType::ftUnknown, TFieldType::ftWord, "65535"},
        {Variant(uint32_t{4000000000u}), TFieldType::ftUnknown, TFieldType::ftLargeint,
         "4000000000"},
        {Variant(int64_t{-1}), TFieldType::ftUnknown, TFieldType::ftLargeint, "-1"},
        {Variant(1.5f), TFieldType::ftUnknown, TFieldType::ftFloat, EncodeFloat(1.5)},
        {Variant(DateTime{3.0}), TFieldType::ftUnknown, TFieldType::ftDateTime, EncodeFloat(3)},
        {Variant(Currency{1}), TFieldType::ftBCD, TFieldType::ftCurrency, EncodeCurrency({1})},
        {Variant(ByteArray{"ab"}), TFieldType::ftVarBytes, TFieldType::ftVarBytes, "ab"},
        {Variant(ByteArray{"ab"}), TFieldType::ftString, TFieldType::ftBytes, "ab"},
    };
    for (const Case& c : cases) {
        TParamItem& item = list.Add();
        item.SetDataType(c.before);
        item.SetValue(c.value);
        EXPECT_EQ(item.DataType(), c.after) << c.stored;
        EXPECT_EQ(item.RawValue(), c.stored);
        EXPECT_FALSE(item.IsNull());
    }
    TParamItem& item = list.Add();
    item.SetAsInteger(1);
    // An empty Variant resets the type to ftUnknown, while Variant::Null keeps the type and only
    // clears the value.
    item.SetValue(Variant());
    EXPECT_EQ(item.DataType(), TFieldType::ftUnknown);
    EXPECT_TRUE(item.IsNull());
    item.SetAsInteger(1);
    item.SetValue(Variant::Null());
    EXPECT_EQ(item.DataType(), TFieldType::ftInteger);
    EXPECT_TRUE(item.IsNull());
}

TEST(ParamItem, DispatchReferenceReadsBackAsItsNumber) {
    TParamList list;
    TParamItem& item = list.Add();
    // The pointer value 0x1234 is stored as the decimal text 4660 under ftIDispatch and reads back
    // as an Int32.
    item.SetValue(DispatchRef{reinterpret_cast<const void*>(uintptr_t{0x1234})});
    EXPECT_EQ(item.DataType(), TFieldType::ftIDispatch);
    EXPECT_EQ(item.RawValue(), "4660");
    EXPECT_EQ(item.AsInteger(), 0x1234);
    EXPECT_EQ(item.Value(), Variant(int32_t{0x1234}));
}

TEST(ParamItem, SetAsTextParsesByType) {
    TParamList list;
    struct Case {
        TFieldType type;
        const char* text;
        TFieldType after;
        std::string stored;
    };
    // Each case sets a type, then parses text. Unknown and GUID types become ftString, ftAutoInc
    // becomes ftInteger, and integers wrap to their width (65537 stores 1). Booleans are trimmed,
    // and anything but true is False. Currency rounds to four places, so -1.23456 gives -12346.
    // Dates count days from 1899-12-30, so 18:00 is 0.75.
    const Case cases[] = {
        {TFieldType::ftUnknown, "abc", TFieldType::ftString, "abc"},
        {TFieldType::ftGuid, "g", TFieldType::ftString, "g"},
        {TFieldType::ftSmallint, "65537", TFieldType::ftSmallint, "1"},
        {TFieldType::ftAutoInc, "0x10", TFieldType::ftInteger, "16"},
        {TFieldType::ftWord, "-1", TFieldType::ftWord, "65535"},
        {TFieldType::ftLargeint, "-9000000000", TFieldType::ftLargeint, "-9000000000"},
        {TFieldType::ftBoolean, " true ", TFieldType::ftBoolean, "True"},
        {TFieldType::ftBoolean, "yes", TFieldType::ftBoolean, "False"},
        {TFieldType::ftFloat, "1.5", TFieldType::ftFloat, EncodeFloat(1.5)},
        {TFieldType::ftCurrency, "-1.23456", TFieldType::ftCurrency, EncodeCurrency({-12346})},
        {TFieldType::ftDate, "1900-01-01", TFieldType::ftDate, EncodeFloat(2)},
        {TFieldType::ftTime, "18:00", TFieldType::ftTime, EncodeFloat(0.75)},
        {TFieldType::ftDateTime, "1899-12-29 06:00:00", TFieldType::ftDateTime, EncodeFloat(-1.25)},
        {TFieldType::ftOraClob, "c", TFieldType::ftOraClob, "c"},
        {TFieldType::ftOraBlob, "b", TFieldType::ftOraBlob, "b"},
    };
    for (const Case& c : cases) {
        TParamItem& item = list.Add();
        item.SetDataType(c.type);
        item.SetAsText(c.text);
        EXPECT_EQ(item.DataType(), c.after) << c.text;
        EXPECT_EQ(item.RawValue(), c.stored) << c.text;
    }
    TParamItem& other = list.AddTypedParam(TFieldType::ftCursor, "cursor", TParamType::ptInput);
    // ftCursor has no text form, so SetAsText leaves the item null instead of raising an error.
    other.SetAsText("x");
    EXPECT_TRUE(other.IsNull());
}

TEST(ParamItem, SetAsTextFailureLeavesTheItemNull) {
    TParamList list;
    const TFieldType types[] = {TFieldType::ftInteger,  TFieldType::ftFloat,
                                TFieldType::ftDate,     TFieldType::ftTimeStamp,
                                TFieldType::ftCurrency, TFieldType::ftFMTBcd};
    for (TFieldType type : types) {
        TParamItem& item = list.AddTypedParam(type, "Amount", TParamType::ptInput);
        // The boolean value set first shows that a failed parse also clears a value that was
        // already there.
        item.SetAsBoolean(true);
        item.SetDataType(type);
        // The message names the item, Amount, rather than the text that failed.
        EXPECT_EQ(ErrorOf([&] { item.SetAsText("1,5x"); }), "Unable to call SetAsText for Amount");
        EXPECT_TRUE(item.IsNull());
        EXPECT_EQ(item.RawValue(), "");
    }
    TParamItem& empty = list.Add();
    // Empty text on an untyped item picks ftString but stores nothing, so the item stays null.
    empty.SetAsText("");
    EXPECT_EQ(empty.DataType(), TFieldType::ftString);
    EXPECT_TRUE(empty.IsNull());
}

TEST(ParamItem, SizeOnlyForSizedTypes) {
    TParamList list;
    TParamItem& item = list.AddTypedParam(TFieldType::ftInteger, "n", TParamType::ptInput);
    // Size is kept only for sized types such as ftString. It stays 0 on an ftInteger item, and a
    // negative size is stored as 0.
    item.SetSize(10);
    EXPECT_EQ(item.Size(), 0);
    item.SetDataType(TFieldType::ftString);
    item.SetSize(-1);
    EXPECT_EQ(item.Size(), 0);
    item.SetSize(10);
    EXPECT_EQ(item.Size(), 10);
}

TEST(ParamItem, DirectionFlags) {
    TParamList list;
    TParamItem& item = list.Add();
    // ptResult counts as output only, and ptUnknown counts as neither input nor output.
    const std::pair<TParamType, std::pair<bool, bool>> cases[] = {
        {TParamType::ptUnknown, {false, false}}, {TParamType::ptInput, {true, false}},
        {TParamType::ptOutput, {false, true}},   {TParamType::ptInputOutput, {true, true}},
        {TParamType::ptResult, {false, true}},
    };
    for (const auto& [type, flags] : cases) {
        item.SetParamType(type);
        EXPECT_EQ(item.IsInput(), flags.first);
        EXPECT_EQ(item.IsOutput(), flags.second);
    }
}

class ParamItemFile : public ::testing::Test {
  protected:
    // gtest builds a new fixture object, and so a new TempFolder member, for each test.
    std::string Path(const char* name) { return folder_.Path().string() + "/" + name; }

    testing::TempFolder folder_;
};

TEST_F(ParamItemFile, SavesExactlyTheItemsBytes) {
    const std::string path = Path("out.bin");
    // The file is pre-filled with 100 bytes so that the check shows SaveToFile replaces the file's
    // contents rather than writing over its start.
    std::ofstream(path, std::ios::binary) << std::string(100, 'z');
    TParamList list;
    TParamItem& item = list.Add();
    item.SetAsBlob("a\x00\x06"s);
    item.SaveToFile(path);
    EXPECT_EQ(folder_.Read("out.bin"), "a\x00\x06"s);
    // A file name with non-ASCII bytes must be created and read back under exactly those bytes.
    const std::string gbkPath = Path("\xCE\xC4\xBC\xFE.txt");
    item.SaveToFile(gbkPath);
    EXPECT_EQ(folder_.Read("\xCE\xC4\xBC\xFE.txt"), "a\x00\x06"s);

    // Like the null record in the wire-text tests, this record carries three value bytes.
    // SaveToFile writes none of them and leaves the file present but empty.
    auto read = TParamList::CreateFromWireText(testing::LengthPrefixed("f\x06"
                                                                       "15\x06"
                                                                       "1\x06"
                                                                       "1\x06"
                                                                       "3\x06"
                                                                       "abc"),
                                               0);
    read->GetItem(0).SaveToFile(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(folder_.Read("out.bin"), "");
}

TEST_F(ParamItemFile, ReportsAFileThatCannotBeCreated) {
    // The subfolder does not exist, so the file cannot be created, and the error names the full
    // path.
    const std::string path = Path("missing/out.bin");
    TParamList list;
    list.FastAdd("x", "y");
    EXPECT_EQ(ErrorOf([&] { list.GetItem(0).SaveToFile(path); }), "Cannot create file " + path);
}

TEST(ParamItem, StreamHoldsACopyAtPositionZero) {
    TParamList list;
    TParamItem& item = list.Add();
    item.SetAsString("data");
    // AsStream copies the bytes at the moment of the call and starts at position 0, so the later
    // SetAsString does not reach it.
    auto stream = item.AsStream();
    item.SetAsString("changed");
    std::string read;
    *stream >> read;
    EXPECT_EQ(read, "data");
}

}  // namespace
}  // namespace px3
