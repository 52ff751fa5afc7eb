/*
 * Tests reading and setting single JSON values and object members. AsText and AsInteger are
 * checked for each value type, and objects and arrays are refused as texts or numbers with errors
 * naming the member and both value types. Setters change a value's type, and a jvNone value
 * becomes a container when accessed as one. Name lookup ignores ASCII case, missing members are
 * added or reported, Put fills an empty document, and out-of-range indexes raise errors.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/error_of.h"
#include "web/json.h"

namespace px3 {
namespace {

using testing::ErrorOf;

TEST(JsonValue, ReadsEveryTypeAsTextAndInteger) {
    struct Case {
        const char* value;
        const char* text;
        int32_t integer;
    };
    // AsInteger truncates toward zero and clamps to the int32 range: 2.9 gives 2, -2.9 gives -2,
    // 3000000000 gives INT32_MAX; true is 1, null and false 0; strings are read as numbers with
    // spaces allowed, so "1e400" also clamps to INT32_MAX. AsText of null is empty and of 1.0 is
    // "1".
    const Case cases[] = {
        {"null", "", 0},
        {R"("2.9")", "2.9", 2},
        {R"("-2.9")", "-2.9", -2},
        {R"(" 7 ")", " 7 ", 7},
        {"2.9", "2.9", 2},
        {"-2.9", "-2.9", -2},
        {"1.0", "1", 1},
        {"true", "true", 1},
        {"FALSE", "false", 0},
        {"3000000000", "3000000000", INT32_MAX},
        {"-3e9", "-3000000000", INT32_MIN},
        {"2147483647.9", "2147483647.9", INT32_MAX},
        {"-2147483648.9", "-2147483648.9", INT32_MIN},
        {R"("1e400")", "1e400", INT32_MAX},
    };
    for (const Case& c : cases) {
        TJson json;
        json.Parse(std::string(R"({"v":)") + c.value + "}");
        TJsonValue& value = json.Member("v");
        EXPECT_EQ(value.AsText(), c.text) << c.value;
        EXPECT_EQ(value.AsInteger(), c.integer) << c.value;
    }
}

TEST(JsonValue, TextThatIsNoNumberFailsAsInteger) {
    TJsonValue value(nullptr);
    // The comma is refused by the number reader, so AsInteger throws EConvertError.
    value.SetText("1,5");
    EXPECT_THROW(value.AsInteger(), EConvertError);
    EXPECT_EQ(ErrorOf([&] { value.AsInteger(); }), "'1,5' is not a valid floating point value");
}

TEST(JsonValue, ObjectsAndArraysAreNotTextsOrNumbers) {
    TJson json;
    json.Parse(R"({"data":{"x":1},"list":[1],"s":"t"})");
    EXPECT_EQ(ErrorOf([&] { json.Member("data").AsText(); }),
              R"(<TJsonValue>"data" value type error: jvObject to jvString)");
    EXPECT_EQ(ErrorOf([&] { json.Member("list").AsInteger(); }),
              R"(<TJsonValue>"list" value type error: jvArray to jvNumber)");
    EXPECT_EQ(ErrorOf([&] { json.Member("s").AsObject(); }),
              R"(<TJsonValue>"s" value type error: jvString to jvObject)");
    EXPECT_EQ(ErrorOf([&] { json.Member("data").AsArray(); }),
              R"(<TJsonValue>"data" value type error: jvObject to jvArray)");
    EXPECT_EQ(ErrorOf([&] { json.Member("data").AsObject().Member("x").AsArray(); }),
              R"(<TJsonValue>"x" value type error: jvNumber to jvArray)");
}

TEST(JsonValue, SettersReplaceTheTypeAndNoneBecomesAContainerOnAccess) {
    TJsonValue value(nullptr);
    EXPECT_EQ(value.ValueType(), jvNone);
    // AsObject turns the jvNone value into an empty object, and each setter after it replaces the
    // type again.
    value.AsObject().Put("a", 1);
    EXPECT_EQ(value.ToText(), R"({"a":1})");
    value.SetNumber(2.5);
    EXPECT_EQ(value.ToText(), "2.5");
    value.SetNumber(int64_t{-7});
    EXPECT_EQ(value.ToText(), "-7");
    value.SetBoolean(true);
    EXPECT_EQ(value.ToText(), "true");
    value.SetText("x");
    EXPECT_EQ(value.ToText(), R"("x")");
    EXPECT_EQ(value.ValueType(), jvString);

    TJsonValue list(nullptr);
    list.AsArray().Add().SetText("a");
    // Add without a setter leaves a jvNone element, which is written as null.
    list.AsArray().Add();
    EXPECT_EQ(list.ToText(), R"(["a",null])");
}

TEST(JsonObject, LooksNamesUpIgnoringAsciiCase) {
    TJson json;
    // Member("a") finds the first member, A, since ASCII case is ignored; 0xE4 differs from 0xC4
    // by the same bit as an ASCII letter's case, yet is not matched, and "a " with a trailing
    // space finds nothing.
    json.Parse("{\"A\":1,\"ab\":2,\"a\":3,\"\xC4\xE3\":4}");
    TJsonObject& root = json.RootObject();
    EXPECT_EQ(json.Member("a").AsText(), "1");
    EXPECT_EQ(root.IndexOfName("AB"), 1);
    EXPECT_EQ(root.IndexOfName("\xC4\xE3"), 3);
    EXPECT_EQ(root.IndexOfName("\xE4\xE3"), -1);
    EXPECT_EQ(root.IndexOfName("a "), -1);
    EXPECT_EQ(root.Count(), 4);
}

TEST(JsonObject, MissingMembersAreAddedOrReported) {
    TJson json;
    json.Parse(R"({"ip":"10.1.2.3"})");
    // With missing members added, reading x appends it as null, so it appears in ToText.
    TJsonValue& x = json.Member("x");
    EXPECT_EQ(x.ValueType(), jvNone);
    EXPECT_EQ(x.AsText(), "");
    EXPECT_EQ(x.AsInteger(), 0);
    EXPECT_EQ(json.ToText(), R"({"ip":"10.1.2.3","x":null})");

    // Once adding is switched off, a missing name throws and nothing is appended: the count stays
    // 2.
    json.RootObject().SetAddMissing(false);
    EXPECT_EQ(ErrorOf([&] { json.Member("ipaddress"); }), "<TJsonObject>ipaddress not found");
    EXPECT_EQ(json.RootObject().Count(), 2);
}

TEST(JsonDocument, RootObjectIsCreatedForAnEmptyDocumentAndRefusedForAnArray) {
    TJson json;
    EXPECT_EQ(json.StructType(), jsNone);
    EXPECT_EQ(json.ToText(), "");
    // Put on an empty document creates the root object; a second Put of s appends another s
    // instead of replacing the first.
    json.Put("s", "a/b\"\\\t\xD6\xD0");
    json.Put("n", 1.5);
    json.Put("i", 42);
    json.Put("b", true);
    json.Put("s", std::string("again"));
    EXPECT_EQ(json.StructType(), jsObject);
    EXPECT_EQ(json.ToText(),
              "{\"s\":\"a\\/b\\\"\\\\\\t\xD6\xD0\",\"n\":1.5,\"i\":42,\"b\":true,\"s\":\"again\"}");

    json.Parse("[1]");
    // After an array is parsed, object access throws instead of replacing the array.
    EXPECT_EQ(ErrorOf([&] { json.RootObject(); }), "<TJson>json struct type is not jsObject");
    EXPECT_EQ(ErrorOf([&] { json.Member("a"); }), "<TJson>json struct type is not jsObject");
}

TEST(JsonDocument, PositionsOutsideTheListAreReported) {
    TJson json;
    json.Parse(R"({"a":[1]})");
    // Indexes are checked at both ends: 1 is past a one-member list, and -1 is below zero.
    EXPECT_EQ(ErrorOf([&] { json.RootObject().MemberAt(1); }),
              "<TJsonObject>list index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { json.Member("a").AsArray().Element(-1); }),
              "<TJsonArray>list index out of bounds (-1)");
}

}  // namespace
}  // namespace px3
