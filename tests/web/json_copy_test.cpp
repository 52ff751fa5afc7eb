/*
 * Tests TJson's CopyFrom between the node kinds TJson, TJsonValue, TJsonObject, TJsonArray and
 * TJsonPair, comparing results through ToText. The first test shows the accepted pairings and that
 * a copy is deep; the second shows the refused pairings, their error texts, and that a refusal
 * leaves the document unchanged. The third copies from the node itself or from a part inside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/error_of.h"
#include "web/json.h"

namespace px3 {
namespace {

using testing::ErrorOf;

constexpr const char* kSample = R"({"a":1,"o":{"x":"y"},"l":[true,[2]]})";

TEST(JsonCopy, CopiesDeeplyBetweenCompatibleNodes) {
    TJson source;
    source.Parse(kSample);

    TJson document;
    document.CopyFrom(&source);
    EXPECT_EQ(document.ToText(), kSample);
    // Adding z to the source after the copy must not show in document, so the copy shares no nodes
    // with its source.
    source.Member("o").AsObject().Put("z", 3);
    EXPECT_EQ(document.ToText(), kSample);

    // A TJson takes an array value or an object node directly and adopts its structure type.
    document.CopyFrom(&source.Member("l"));
    EXPECT_EQ(document.StructType(), jsArray);
    EXPECT_EQ(document.ToText(), "[true,[2]]");
    document.CopyFrom(&source.Member("o").AsObject());
    EXPECT_EQ(document.ToText(), R"({"x":"y","z":3})");
    // Copying from a fresh, unparsed TJson clears document back to jsNone.
    TJson empty;
    document.CopyFrom(&empty);
    EXPECT_EQ(document.StructType(), jsNone);

    TJsonValue value(nullptr);
    value.CopyFrom(&source.Member("a"));
    EXPECT_EQ(value.ToText(), "1");
    value.CopyFrom(&source.RootObject());
    EXPECT_EQ(value.ValueType(), jvObject);
    // The copied object is owned by value, not by the source's value.
    EXPECT_EQ(value.AsObject().Owner(), &value);
    value.CopyFrom(&source.Member("l").AsArray());
    EXPECT_EQ(value.ToText(), "[true,[2]]");

    TJsonPair pair(nullptr, "p");
    // The pair takes both name and value from MemberAt(1): it becomes "o", holding the z added
    // earlier.
    pair.CopyFrom(&source.RootObject().MemberAt(1));
    EXPECT_EQ(pair.ToText(), R"("o":{"x":"y","z":3})");
}

TEST(JsonCopy, RefusesIncompatibleSources) {
    TJson json;
    json.Parse(kSample);
    TJsonValue value(nullptr);
    TJsonArray array(nullptr);
    // MemberAt(0) is the pair "a":1.
    TJsonPair& pair = json.RootObject().MemberAt(0);
    EXPECT_EQ(ErrorOf([&] { value.CopyFrom(&pair); }),
              "<TJsonValue>assign error: TJsonPair to TJsonValue");
    EXPECT_EQ(ErrorOf([&] { array.CopyFrom(nullptr); }),
              "<TJsonArray>assign error: nil to TJsonArray");
    EXPECT_EQ(ErrorOf([&] { array.CopyFrom(&json.RootObject()); }),
              "<TJsonArray>assign error: TJsonObject to TJsonArray");
    EXPECT_EQ(ErrorOf([&] { json.RootObject().CopyFrom(&json); }),
              "<TJsonObject>assign error: TJson to TJsonObject");
    EXPECT_EQ(ErrorOf([&] { pair.CopyFrom(&value); }),
              "<TJsonPair>assign error: TJsonValue to TJsonPair");
    EXPECT_EQ(ErrorOf([&] { json.CopyFrom(&json.Member("a")); }),
              "<TJson>assign error: TJsonValue to TJson");
    // None of the refused copies changed the parsed document.
    EXPECT_EQ(json.ToText(), kSample);
}

// A source inside the copied node (or the node itself) is read before the old content goes.
TEST(JsonCopy, SourceMayBeTheNodeItselfOrLieInsideIt) {
    TJson json;
    json.Parse(kSample);
    json.CopyFrom(&json);
    EXPECT_EQ(json.ToText(), kSample);

    TJsonObject& root = json.RootObject();
    root.CopyFrom(&root);
    EXPECT_EQ(json.ToText(), kSample);

    TJsonValue& list = json.Member("l");
    // The list [true,[2]] is replaced by its own second element [2], which works only because that
    // element is read before the old elements go.
    list.AsArray().CopyFrom(&list.AsArray().Element(1).AsArray());
    EXPECT_EQ(json.ToText(), R"({"a":1,"o":{"x":"y"},"l":[2]})");

    TJsonValue& o = json.Member("o");
    // The object value becomes the string "y" taken from its own member x.
    o.CopyFrom(&o.AsObject().Member("x"));
    EXPECT_EQ(json.ToText(), R"({"a":1,"o":"y","l":[2]})");

    json.CopyFrom(&json.Member("l"));
    EXPECT_EQ(json.ToText(), "[2]");

    json.Parse(R"({"p":{"q":5}})");
    TJsonPair& p = json.RootObject().MemberAt(0);
    // The pair p takes name q and value 5 from its own inner pair, so the root ends up holding
    // "q":5.
    p.CopyFrom(&p.Value().AsObject().MemberAt(0));
    EXPECT_EQ(json.ToText(), R"({"q":5})");
}

}  // namespace
}  // namespace px3
