#include "engine/model/LexItem.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) { return text.GetText(); }

CLexItemRef FullItem() {
  CLexItemRef item;
  item.SetWordText(CPoolString("casa"));
  item.SetText2(CPoolString("~2#x"));
  item.SetText3(CPoolString("house"));
  item.SetText4(CPoolString("houses"));
  item.SetFlag1(7);
  item.SetPartOfSpeech(1);
  item.SetWordIndex(3);
  item.SetSecondIndex(-1);
  item.SetCode1(1015, true);
  item.SetCode12(1043, false);
  item.SetValue(4000000000u);
  item.SetOptionA(true);
  item.SetUnknownWord(true);
  return item;
}

}  // namespace

TEST(CLexItemRef, NewItemAnswersMinusOneForPositionsAndZeroOtherwise) {
  for (bool withItem : {false, true}) {
    CLexItemRef item;
    if (withItem)
      item.Detach();
    EXPECT_EQ(item.IsNull(), !withItem);
    EXPECT_EQ(item.GetWordIndex(), -1);
    EXPECT_EQ(item.GetSecondIndex(), -1);
    EXPECT_EQ(Text(item.GetWordText()), "");
    EXPECT_EQ(Text(item.GetText4()), "");
    EXPECT_EQ(item.GetFlag1(), 0);
    EXPECT_EQ(item.GetPartOfSpeech(), 0);
    for (uint32_t n = 1; n <= kLexItemCodes; ++n) {
      EXPECT_EQ(item.GetCode(n), 0u);
      EXPECT_FALSE(item.IsCodeMarked(n));
    }
    EXPECT_EQ(item.GetValue(), 0u);
    EXPECT_FALSE(item.GetOptionA());
    EXPECT_FALSE(item.GetOptionB());
    EXPECT_FALSE(item.IsUnknownWord());
  }
}

TEST(CLexItemRef, CodesKeepTheirMarkBitApart) {
  CLexItemRef item;
  item.SetCode3(1035, true);
  EXPECT_EQ(item.GetCode3(), 1035u);
  EXPECT_TRUE(item.IsCodeMarked3());
  EXPECT_EQ(item.GetItem()->m_codes[2], 1035u + 0x8000);
  item.SetCode3(1035, false);
  EXPECT_EQ(item.GetCode3(), 1035u);
  EXPECT_FALSE(item.IsCodeMarked3());
  EXPECT_EQ(item.GetCode(4), 0u) << "the other codes stay";
  item.SetCode(13, 5, true);  // no such code
  item.SetCode(0, 5, true);
  EXPECT_EQ(item.GetCode(13), 0u);
}

TEST(CLexItemRef, OptionSettersChangeOnlyTheirBit) {
  CLexItemRef item;
  item.SetOptionA(true);
  item.SetOptionB(true);
  item.SetUnknownWord(true);
  item.SetUnknownWord(false);
  EXPECT_TRUE(item.GetOptionA());
  EXPECT_TRUE(item.GetOptionB());
  EXPECT_FALSE(item.IsUnknownWord());
  EXPECT_EQ(item.GetItem()->m_options, 3u);
  item.SetOptionA(false);
  EXPECT_EQ(item.GetItem()->m_options, 2u);
}

TEST(CLexItemRef, SetterOfACopyLeavesTheOtherHandlesItem) {
  CLexItemRef first = FullItem();
  CLexItemRef second(first);
  EXPECT_EQ(second.GetItem(), first.GetItem());
  second.SetWordText(CPoolString("perro"));
  second.SetCode1(1016, false);
  EXPECT_EQ(Text(first.GetWordText()), "casa");
  EXPECT_TRUE(first.IsCodeMarked1());
  EXPECT_EQ(Text(second.GetWordText()), "perro");
  EXPECT_EQ(Text(second.GetText3()), "house") << "the clone copies every field";
  EXPECT_TRUE(second.IsUnknownWord());

  CLexItemRef third;
  third = first;
  first.Release();
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(Text(third.GetWordText()), "casa");
}

TEST(CLexItemRef, TextFormIsFieldsInOrder) {
  CLexItemRef item;
  item.SetWordText(CPoolString("w"));
  item.SetText2(CPoolString("b"));
  item.SetText3(CPoolString("c"));
  item.SetWordIndex(2);
  item.SetCode2(5, true);
  item.SetUnknownWord(true);
  EXPECT_EQ(Text(item.ToText()),
            "~1#c~1#2~2#-1~0#~1#b~1#w~1#0~1#0"
            "~1#0~5#32773~1#0~1#0~1#0~1#0~1#0~1#0~1#0~1#0~1#0~1#0"
            "~1#0~1#4");
  EXPECT_EQ(Text(CLexItemRef().ToText()), "");
}

TEST(CLexItemRef, TextReadsBackToAnEqualItem) {
  const CLexItemRef item = FullItem();
  CLexItemRef read;
  read.FromText(item.ToText());
  ASSERT_FALSE(read.IsNull());
  EXPECT_EQ(Text(read.GetWordText()), "casa");
  EXPECT_EQ(Text(read.GetText2()), "~2#x");
  EXPECT_EQ(Text(read.GetText3()), "house");
  EXPECT_EQ(Text(read.GetText4()), "houses");
  EXPECT_EQ(read.GetFlag1(), 7);
  EXPECT_EQ(read.GetPartOfSpeech(), 1);
  EXPECT_EQ(read.GetWordIndex(), 3);
  EXPECT_EQ(read.GetSecondIndex(), -1);
  EXPECT_EQ(read.GetCode1(), 1015u);
  EXPECT_TRUE(read.IsCodeMarked1());
  EXPECT_EQ(read.GetCode12(), 1043u);
  EXPECT_FALSE(read.IsCodeMarked12());
  EXPECT_EQ(read.GetValue(), 4000000000u);
  EXPECT_TRUE(read.GetOptionA());
  EXPECT_TRUE(read.IsUnknownWord());
  EXPECT_EQ(Text(read.ToText()), Text(item.ToText()));

  read.FromText(CPoolString());
  EXPECT_TRUE(read.IsNull());
}

TEST(CLexItemRef, DetachThatRunsOutOfMemoryLeavesNoItem) {
  CLexItemRef item = FullItem();
  CLexItemRef copy(item);
  {
    CAllocationFailureScope refuse;
    copy.SetWordText(CPoolString("x"));
  }
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetWordIndex(), -1);
  EXPECT_EQ(Text(item.GetWordText()), "casa");
  copy.ClearError();
  copy.SetValue(3);  // with memory back, the next setter makes a fresh item
  EXPECT_EQ(copy.GetValue(), 3u);
  EXPECT_EQ(Text(copy.GetWordText()), "");
}

TEST(CLexItemRef, VectorDeleteReleasesEveryHandle) {
  CLexItemRef kept = FullItem();
  CLexItemRef* items = CLexItemRef::VectorNew(3);
  ASSERT_NE(items, nullptr);
  items[0] = kept;
  items[2].SetWordText(CPoolString("solo"));
  EXPECT_EQ(kept.GetItem()->m_refCount, 2);
  CLexItemRef::VectorDelete(items, 3);
  EXPECT_EQ(kept.GetItem()->m_refCount, 1);
}
