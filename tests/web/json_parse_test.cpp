/*
 * Tests TJson::Parse through the text ToText writes back and through the errors it raises. Written
 * text is compact: whitespace and trailing commas go, literals are lower-cased, numbers are
 * normalised and slashes escaped. Error messages name the failing node's class, the nearest
 * enclosing member name and the text that failed. Further tests cover a failed parse keeping what
 * it built, the nesting limit kJsonMaxDepth, large texts at that limit, and the owner link of
 * every node.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/error_of.h"
#include "web/json.h"

namespace px3 {
namespace {

using testing::ErrorOf;

// Parse errors are not caught here, so a case that throws fails the calling test.
std::string Rewritten(const std::string& text) {
    TJson json;
    json.Parse(text);
    return json.ToText();
}

TEST(JsonParse, WritesDocumentsBackCompactAndNormalised) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Each input is paired with what ToText gives back; for example "[1,2,]" loses its trailing
    // comma, and 1.0, -0.50 and 2E3 come back as 1, -0.5 and 2000.
    const Case cases[] = {
        {R"({"a":1,"b":[true,null,"x"]})", R"({"a":1,"b":[true,null,"x"]})"},
        {"{ }", "{}"},
        {" [ ] ", "[]"},
        {"[1,2,]", "[1,2]"},
        {"\r\n{ \"a\" :\t[ 1 , { \"b\" : \" x y \" } ] }\n", R"({"a":[1,{"b":" x y "}]})"},
        {R"({"a":Null,"b":TRUE,"c":False})", R"({"a":null,"b":true,"c":false})"},
        {R"({"n":1.0,"m":-0.50,"e":2E3})", R"({"n":1,"m":-0.5,"e":2000})"},
        {R"({"s":"a/b"})", R"({"s":"a\/b"})"},
        {R"({"s":"\"\\\b\f\n\r\t\/\q"})", R"({"s":"\"\\\b\f\n\r\t\/q"})"},
        // Only the outer characters decide a string; an inner quote is kept and escaped.
        {R"({"s":"x"y"})", R"({"s":"x\"y"})"},
        {R"(["[,]","{:}",[{}]])", R"(["[,]","{:}",[{}]])"},
        {"{\"\xD6\xD0\":\"\xCE\xC4\"}", "{\"\xD6\xD0\":\"\xCE\xC4\"}"},
        {R"({"a":1,"A":2})", R"({"a":1,"A":2})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rewritten(c.text), c.written) << c.text;
    }
}

TEST(JsonParse, RejectsMalformedTextsNamingTheNearestMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"abc", R"(<TJson>"" parse error: abc)"},
        {"  ", R"(<TJson>"" parse error: )"},
        {R"("x")", R"(<TJson>"" parse error: "x")"},
        {"1", R"(<TJson>"" parse error: 1)"},
        {"[1,2", R"(<TJson>"" parse error: [1,2)"},
        {"[1,,2]", R"(<TJsonValue>"" parse error: )"},
        {R"({"a":})", R"(<TJsonPair>"" parse error: "a":)"},
        {R"({"a":1:2})", R"(<TJsonPair>"" parse error: "a":1:2)"},
        {R"({a:1})", R"(<TJsonPair>"" parse error: a)"},
        {R"({,})", R"(<TJsonPair>"" parse error: )"},
        {R"({"a":1}})", R"(<TJsonValue>"a" parse error: 1})"},
        {R"({"a":tru})", R"(<TJsonValue>"a" parse error: tru)"},
        {R"({"o":{"b":[1,x]}})", R"(<TJsonValue>"b" parse error: x)"},
        {R"({"o":{"b":{x}}})", R"(<TJsonPair>"b" parse error: x)"},
        {R"(["a,b])", R"(<TJsonValue>"" parse error: "a,b)"},
        {R"({"a":"\u12G4"})", R"(Illegal four-hex-digits "12G4")"},
        {R"({"a":"\u12"})", R"(Illegal four-hex-digits "12")"},
        {R"({"\u004":1})", R"(Illegal four-hex-digits "004")"},
        {"[0x10]", R"(<TJsonValue>"" parse error: 0x10)"},
        {"[inf]", R"(<TJsonValue>"" parse error: inf)"},
        {"[1.5.2]", R"(<TJsonValue>"" parse error: 1.5.2)"},
    };
    for (const Case& c : cases) {
        TJson json;
        EXPECT_EQ(ErrorOf([&] { json.Parse(c.text); }), c.message) << c.text;
    }
}

TEST(JsonParse, KeepsWhatWasBuiltBeforeAFailureAndReplacesItOnTheNextParse) {
    TJson json;
    EXPECT_NE(ErrorOf([&] { json.Parse(R"({"a":1,"b":x,"c":2})"); }), "(no error)");
    // a and b were added before x failed: b stays null and c is never reached.
    EXPECT_EQ(json.ToText(), R"({"a":1,"b":null})");
    json.Parse("[true]");
    EXPECT_EQ(json.StructType(), jsArray);
    EXPECT_EQ(json.ToText(), "[true]");
}

// For example, Nested(2) gives "[[]]".
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonParse, LimitsTheNestingDepth) {
    // Exactly kJsonMaxDepth levels are read and written back; one more level fails.
    EXPECT_EQ(Rewritten(Nested(kJsonMaxDepth)), Nested(kJsonMaxDepth));
    TJson json;
    EXPECT_EQ(ErrorOf([&] { json.Parse(Nested(kJsonMaxDepth + 1)); }),
              R"(<TJsonValue>"" parse error: nesting deeper than 256 levels)");
    // 300 arrays under a member pass the limit, and the error names that member, a.
    const std::string objects =
        R"({"a":)" + std::string(300, '[') + "1" + std::string(300, ']') + "}";
    EXPECT_EQ(ErrorOf([&] { json.Parse(objects); }),
              R"(<TJsonValue>"a" parse error: nesting deeper than 256 levels)");
}

TEST(JsonParse, ReadsLargeDocumentsAtTheDepthLimit) {
    // Every level rescans what it contains: the cost is the length times the depth, bounded by
    // the limit rather than growing with the square of the length.
    std::string wide = "[";
    for (int i = 0; i < 1000; ++i) {
        wide += R"({"k":"v","n":[1,2]},)";
    }
    wide += "0]";
    // The wide array, each object in it and each inner [1,2] make three levels, so outer wrappers
    // reach kJsonMaxDepth exactly.
    const size_t outer = kJsonMaxDepth - 3;  // the wide part nests three levels itself
    const std::string deep = std::string(outer, '[') + wide + std::string(outer, ']');
    TJson json;
    json.Parse(deep);
    // The input is already compact, so the written text equals it.
    EXPECT_EQ(json.ToText(), deep);
}

TEST(JsonParse, LinksEveryNodeToItsOwner) {
    TJson json;
    json.Parse(R"({"a":[{"b":1}]})");
    TJsonObject& root = json.RootObject();
    // The document has no owner; every node below points to the node holding it: a pair's value to
    // the pair, a value's object or array to the value.
    EXPECT_EQ(json.Owner(), nullptr);
    EXPECT_EQ(root.Owner(), &json);
    TJsonPair& a = root.MemberAt(0);
    EXPECT_EQ(a.Owner(), &root);
    EXPECT_EQ(a.Value().Owner(), &a);
    TJsonArray& array = a.Value().AsArray();
    EXPECT_EQ(array.Owner(), &a.Value());
    TJsonValue& element = array.Element(0);
    EXPECT_EQ(element.Owner(), &array);
    EXPECT_EQ(element.AsObject().Owner(), &element);
    EXPECT_EQ(element.AsObject().MemberAt(0).Owner(), &element.AsObject());
}

}  // namespace
}  // namespace px3
