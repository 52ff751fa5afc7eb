/*
 * Tests TParamList as a container. Add names and numbers items from a counter that Clear does not
 * reset. Name lookups ignore case and trim only the stored name. Most lookups of missing items
 * raise EParamException, while GetParamVariant and DeleteParam report a miss without raising.
 * Copying, cloning, deleting and renaming keep items, replace them or refuse a change as each case
 * shows.
 */
#include <gtest/gtest.h>

#include "params/param_list.h"
#include "support/error_of.h"

namespace px3 {
namespace {

using testing::ErrorOf;

TEST(ParamList, NamesNewItemsAfterTheNextIdWhichNeverShrinks) {
    TParamList list;
    // Names count from one while IDs count from zero, so the first item is Param1 with ID 0.
    EXPECT_EQ(list.Add().Name(), "Param1");
    list.Add();
    list.Add();
    EXPECT_EQ(list.GetItem(2).ID(), 2);
    // Clear empties the list but not the counter, so the next item is the fourth ever made: Param4
    // with ID 3.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    TParamItem& fourth = list.Add();
    EXPECT_EQ(fourth.Name(), "Param4");
    EXPECT_EQ(fourth.ID(), 3);
    EXPECT_EQ(fourth.ParamType(), TParamType::ptInput);
    EXPECT_EQ(fourth.DataType(), TFieldType::ftUnknown);
    EXPECT_TRUE(fourth.IsNull());
    EXPECT_EQ(fourth.Collection(), &list);
}

TEST(ParamList, FastAddFindsOrAppends) {
    TParamList list;
    list.Add().SetName(" FileName\t");
    // The name matches the existing item after trimming and ignoring case, so FastAdd sets that
    // item's value and keeps its spelling.
    list.FastAdd("filename", "a.txt");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0).Name(), " FileName\t");
    EXPECT_EQ(list.GetItem(0).AsString(), "a.txt");

    list.Add();
    // With no name given, the item is called FastAdd2; the list holds two items before it.
    list.FastAdd(int32_t{7});
    EXPECT_EQ(list.GetItem(2).Name(), "FastAdd2");
    EXPECT_EQ(list.GetItem(2).AsInteger(), 7);

    TParamList empty;
    // Empty text is stored as a null ftString item with no bytes.
    empty.FastAdd("FileName", "");
    const TParamItem& item = empty.GetItem(0);
    EXPECT_EQ(item.DataType(), TFieldType::ftString);
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.DataLength(), 0u);
    EXPECT_EQ(item.AsString(), "");
}

TEST(ParamList, LookupsTrimStoredNamesOnly) {
    TParamList list;
    list.Add().SetName(" Code ");
    EXPECT_NE(list.FindParam("CODE"), nullptr);
    EXPECT_EQ(list.FindParam(" Code "), nullptr);
    EXPECT_EQ(&list.ParamByName("code"), &list.GetItem(0));
}

TEST(ParamList, ReportsMissingItems) {
    TParamList list;
    list.Add();
    EXPECT_EQ(ErrorOf([&] { list.GetItem(1); }), "Index 1 Out of bounds");
    EXPECT_EQ(ErrorOf([&] { list.GetItem(-1); }), "Index -1 Out of bounds");
    EXPECT_THROW(list.GetItem(1), EParamException);
    EXPECT_EQ(ErrorOf([&] { list.ParamByName("Nope"); }), "Parameter Not Found: Nope");
    EXPECT_THROW(list.Param("Nope"), EParamException);
    // A missing name does not raise here; it returns an empty text Variant.
    EXPECT_EQ(list.GetParamVariant("Nope"), Variant(""));
    EXPECT_FALSE(list.DeleteParam("Nope"));
    EXPECT_EQ(list.Count(), 1);
}

TEST(ParamList, DeleteParamRemovesTheFirstMatch) {
    TParamList list;
    list.FastAdd("a", int32_t{1});
    list.AddTypedParam(TFieldType::ftString, "b", TParamType::ptInput);
    list.AddTypedParam(TFieldType::ftString, "B", TParamType::ptInput);
    // Names match without case, so only the first of b and B is removed.
    EXPECT_TRUE(list.DeleteParam("b"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).Name(), "B");
    EXPECT_EQ(list.GetParamVariant("a"), Variant(int32_t{1}));
}

TEST(ParamList, CopiesAndClonesEveryItem) {
    TParamList source;
    source.FastAdd("a", "text");
    source.AddTypedParam(TFieldType::ftInteger, "b", TParamType::ptOutput).SetSize(3);
    TParamList dest;
    dest.FastAdd("old", "x");
    // With true, dest is cleared first, and the copies take new IDs from dest's counter. old used
    // 0, so the copies get 1 and 2.
    source.CopyParamsTo(dest, true);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.GetItem(0).AsString(), "text");
    EXPECT_EQ(dest.GetItem(1).ParamType(), TParamType::ptOutput);
    EXPECT_EQ(dest.GetItem(1).ID(), 2);

    auto clone = source.Clone();
    EXPECT_EQ(clone->GetWireText(false), source.GetWireText(false));

    // Copying a list into itself without clearing appends a copy of each of its two items.
    source.CopyParamsTo(source, false);
    ASSERT_EQ(source.Count(), 4);
    EXPECT_EQ(source.GetItem(2).Name(), "a");

    TParamItem& target = dest.GetItem(0);
    const int32_t id = target.ID();
    // SetItem copies the other item's fields into the existing object, which keeps its own ID.
    dest.SetItem(0, source.GetItem(1));
    EXPECT_EQ(target.Name(), "b");
    EXPECT_EQ(target.ID(), id);
}

TEST(ParamList, DisplayNameRefusesANameAnotherItemBears) {
    TParamList list;
    list.Add().SetName("One");
    TParamItem& second = list.Add();
    second.SetName("Two");
    // The new name is compared without case against the other items only. ONE clashes with the
    // first item, while tWO matches the item itself and is accepted without changing the stored
    // name.
    EXPECT_EQ(ErrorOf([&] { second.SetDisplayName("ONE"); }), "Error: Duplicate Param Name");
    EXPECT_EQ(second.GetDisplayName(), "Two");
    second.SetDisplayName("tWO");
    EXPECT_EQ(second.Name(), "Two");
    second.SetDisplayName("Three");
    EXPECT_EQ(second.Name(), "Three");
}

}  // namespace
}  // namespace px3
