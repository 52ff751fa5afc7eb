/*
 * Checks Variant conversions between numbers, text, booleans, dates, currency and FmtBcd, plus the
 * error text when a value cannot be converted. It also pins the fixed text forms from number_text,
 * date_time_text and bcd_text. These forms use a period as the decimal point and year-month-day
 * dates. Text that will not parse yields std::nullopt rather than an exception.
 */
#include <gtest/gtest.h>

#include "params/bcd_text.h"
#include "params/date_time_text.h"
#include "params/number_text.h"
#include "params/variant.h"
#include "support/error_of.h"

namespace px3 {
namespace {

using testing::ErrorOf;

TEST(Variant, ConvertsBetweenNumbersAndText) {
    // Spaces around numeric text are ignored.
    EXPECT_EQ(Variant(" 12 ").ToInt32(), 12);
    EXPECT_EQ(Variant("2.5").ToInt32(), 2);
    EXPECT_EQ(Variant(3.5).ToInt32(), 4);
    // Currency counts ten-thousandths, so -25000 is -2.5 and 35000 is 3.5. They give -2 and 4, the
    // even neighbours.
    EXPECT_EQ(Variant(Currency{-25000}).ToInt64(), -2);
    EXPECT_EQ(Variant(Currency{35000}).ToInt64(), 4);
    EXPECT_EQ(Variant(true).ToInt32(), 1);
    EXPECT_EQ(Variant().ToInt32(), 0);
    // A uint32 above INT32_MAX converts to Int64 whole.
    EXPECT_EQ(Variant(uint32_t{4000000000u}).ToInt64(), 4000000000);
    EXPECT_EQ(Variant("1e3").ToDouble(), 1000.0);
    EXPECT_EQ(Variant(int16_t{-7}).ToText(), "-7");
    EXPECT_EQ(Variant(false).ToText(), "False");
    EXPECT_EQ(Variant(0.1).ToText(), "0.1");
    // The smallest currency step prints with four decimal places, so -1 is -0.0001.
    EXPECT_EQ(Variant(Currency{-1}).ToText(), "-0.0001");
    EXPECT_EQ(Variant(DateTime{1.5}).ToText(), "1899-12-31 12:00:00");
    // Currency rounds to four places: 12.34567 becomes 123457, and 1e-5, below half a step,
    // becomes 0.
    EXPECT_EQ(Variant("12.34567").ToCurrency(), Currency{123457});
    EXPECT_EQ(Variant(1e-5).ToCurrency(), Currency{0});
    EXPECT_EQ(Variant(int32_t{2}).ToCurrency(), Currency{20000});
    EXPECT_TRUE(Variant(" TRUE").ToBoolean());
    EXPECT_FALSE(Variant("false").ToBoolean());
    // Numeric text that is not zero reads as true; the words true and false match in any case.
    EXPECT_TRUE(Variant("2").ToBoolean());
    EXPECT_EQ(Variant("1900-01-01").ToDateTime(), 2.0);
    // Day 2.75 is 1900-01-01 plus three quarters of a day, which is 18:00.
    EXPECT_EQ(Variant(DateTime{2.75}).ToSqlTimeStamp(), (SqlTimeStamp{1900, 1, 1, 18, 0, 0, 0}));
    EXPECT_EQ(BcdToText(Variant(-2.5).ToFmtBcd()), "-2.5");
    EXPECT_EQ(Variant(*TextToBcd("123.45")).ToDouble(), 123.45);
}

TEST(Variant, NamesBothTypesWhenAConversionFails) {
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant::Null().ToText(); }),
              "Could not convert variant of type (Null) into type (String)");
    // 2^40 does not fit Int32, so the cast fails and the message names both types.
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant(int64_t{1} << 40).ToInt32(); }),
              "Could not convert variant of type (Int64) into type (Int32)");
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant(ByteArray{"x"}).ToInt64(); }),
              "Could not convert variant of type (Array of Byte) into type (Int64)");
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant("maybe").ToBoolean(); }),
              "Could not convert variant of type (String) into type (Boolean)");
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant(1e300).ToCurrency(); }),
              "Could not convert variant of type (Double) into type (Currency)");
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant(DispatchRef{}).ToDouble(); }),
              "Could not convert variant of type (Dispatch) into type (Double)");
    // Month 13 cannot form a date.
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] {
                  Variant(SqlTimeStamp{2024, 13, 1, 0, 0, 0, 0}).ToDateTime();
              }),
              "Could not convert variant of type (SqlTimeStamp) into type (Date)");
    EXPECT_EQ(ErrorOf<EVariantTypeCastError>([] { Variant(1e80).ToFmtBcd(); }),
              "Could not convert variant of type (Double) into type (FmtBcd)");
}

TEST(ValueText, NumbersUseAFixedForm) {
    // A sign, an exponent and surrounding spaces are accepted. A comma as the decimal mark and
    // infinity are refused.
    EXPECT_EQ(FloatToText(-0.001), "-0.001");
    EXPECT_EQ(TextToFloat(" +2.5e1 "), 25.0);
    EXPECT_EQ(TextToFloat("1,5"), std::nullopt);
    EXPECT_EQ(TextToFloat("inf"), std::nullopt);
    // INT64_MIN in currency is -922337203685477.5808, and its positive counterpart does not fit,
    // so that text gives nullopt.
    EXPECT_EQ(CurrencyToText(Currency{INT64_MIN}), "-922337203685477.5808");
    EXPECT_EQ(TextToCurrency("-922337203685477.5808"), Currency{INT64_MIN});
    EXPECT_EQ(TextToCurrency("922337203685477.5808"), std::nullopt);
    // A lone period has no digits and fails, while .5 is half a unit, 5000.
    EXPECT_EQ(TextToCurrency("."), std::nullopt);
    EXPECT_EQ(TextToCurrency(".5"), Currency{5000});
}

TEST(ValueText, DatesUseAFixedForm) {
    // A whole day prints as a date only, and a value under one day prints as a time only. -1.25 is
    // 06:00 on the day before day 0.
    EXPECT_EQ(DateTimeToText(0), "1899-12-30");
    EXPECT_EQ(DateTimeToText(0.5), "12:00:00");
    EXPECT_EQ(DateTimeToText(-1.25), "1899-12-29 06:00:00");
    // One millisecond is 1/86400000 of a day and shows as a three-digit fraction.
    EXPECT_EQ(DateTimeToText(45351.0 + 1.0 / 86400000), "2024-02-29 00:00:00.001");
    EXPECT_EQ(DateTimeToText(1e10), std::nullopt);
    EXPECT_EQ(TextToDateTime("2024-02-29 00:00:00.001"), 45351.0 + 1.0 / 86400000);
    // 2023 has no 29 February, a time alone is not a date, and 24:00 is not a valid time.
    EXPECT_EQ(TextToDate("2023-02-29"), std::nullopt);
    EXPECT_EQ(TextToDate("12:00"), std::nullopt);
    EXPECT_EQ(TextToTime("24:00"), std::nullopt);
    EXPECT_EQ(TimeStampToText({2024, 2, 29, 1, 2, 3, 40}), "2024-02-29 01:02:03.040");
    EXPECT_EQ(TextToTimeStamp("0001-01-01 23:59:59.999"), (SqlTimeStamp{1, 1, 1, 23, 59, 59, 999}));
    EXPECT_EQ(TimeStampToDateTime({}), 0.0);
}

TEST(ValueText, BcdNumbersRoundTripAsText) {
    // Each text converts to BCD and back unchanged, up to thirty digits.
    for (const char* text : {"0", "-12.5", "0.001", "123456789012345678901234567890"}) {
        auto bcd = TextToBcd(text);
        ASSERT_TRUE(bcd) << text;
        EXPECT_EQ(BcdToText(*bcd), text);
    }
    // Leading zeros are not counted, so 007.50 has precision 3.
    EXPECT_EQ(TextToBcd("007.50")->Precision, 3);
    // Sixty-five digits are more than FmtBcd can hold.
    EXPECT_EQ(TextToBcd(std::string(65, '1')), std::nullopt);
    FmtBcd bad;
    bad.Precision = 1;
    // A digit nibble of 0xA is not a decimal digit, so the value has no text form.
    bad.Digits[0] = 0xA0;
    EXPECT_EQ(BcdToText(bad), std::nullopt);
}

}  // namespace
}  // namespace px3
