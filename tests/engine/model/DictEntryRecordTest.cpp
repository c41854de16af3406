#include "engine/model/DictEntryRecord.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/LiteralRecord.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) {
  return text.GetText();
}
CPoolString Pool(const char* text) {
  return CPoolString(text);
}

CDictEntryRef MakeEntry() {
  CDictEntryRef entry;
  entry.CreateWith(Pool("house"), 1, 7, CFeatureSet(0), CAttrBitSet(0x800), Pool("House"),
                   Pool("note"), Pool("label"));
  return entry;
}

}  // namespace

TEST(CDictEntryRecord, FieldConstructorGivesTheTextAsFirstAndSecondText) {
  CFeatureSet features(0);
  features.Set(1, 3);
  CDictEntryRecord record(Pool("house"), 1, 7, features, CAttrBitSet(0x800), Pool("base"),
                          Pool("note"), Pool("label"));
  EXPECT_EQ(Text(record.GetFirstText()), "house");
  EXPECT_EQ(Text(record.GetSecondText()), "house");
  EXPECT_EQ(record.GetPartOfSpeech(), 1);
  EXPECT_EQ(record.GetFlagByte(), 7);
  EXPECT_EQ(record.GetFeatureSetC().Get(1), 3);
  EXPECT_EQ(record.GetAttributes().GetMask(), 0x800u);
  EXPECT_EQ(Text(record.GetBaseText()), "base");
  EXPECT_EQ(Text(record.GetNote()), "note");
  EXPECT_EQ(Text(record.GetLabel()), "label");
  EXPECT_EQ(record.GetLanguage(), 999);
  EXPECT_EQ(record.GetSourceIndex(), -1);
  EXPECT_EQ(record.GetMarkByte(), 0);
  EXPECT_EQ(Text(record.GetAltText()), "");
  EXPECT_EQ(record.GetNumberList().GetCount(), 0u);
  EXPECT_EQ(record.GetTextItems().GetCount(), 0u);
  // Sense fields belong to the sense record only.
  EXPECT_EQ(record.GetSenseChar1(), ' ');
  record.SetSenseNumber1(5);
  EXPECT_EQ(record.GetSenseNumber1(), 0);
}

TEST(CDictSenseRecord, UnfilledSenseFieldsAreBlanksAndZeros) {
  CDictSenseRecord record(Pool("tree"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("tree"), Pool(""),
                          Pool(""));
  EXPECT_EQ(record.GetSenseChar1(), ' ');
  EXPECT_EQ(record.GetSenseChar2(), ' ');
  EXPECT_EQ(record.GetSenseNumber1(), 0);
  EXPECT_EQ(record.GetSenseNumber2(), 0);
  EXPECT_EQ(Text(record.GetSenseText()), "");
  EXPECT_EQ(Text(record.GetSecondText()), "tree");
}

TEST(CDictSenseRecord, CloneCopiesEveryField) {
  CDictSenseRef sense;
  sense.CreateFull(Pool("tree"), 1, 2, CFeatureSet(0), CAttrBitSet(1), Pool("base"), Pool("n"),
                   Pool("l"));
  sense.SetMarkByte(1);
  sense.SetKindByte(4);
  sense.SetAltText(Pool("alt"));
  sense.SetSourceIndex(3);
  sense.EditTextItems().Append(CTextItem{5, 1, 2, Pool("item")});
  sense.EditValueList().FromText(Pool("+a=1"));
  sense.SetSenseChar1('*');
  sense.SetSenseChar2('1');
  sense.SetSenseNumber1(6);
  sense.SetSenseText(Pool("sense"));
  sense.SetSenseNumber2(8);
  static_cast<CDictEntryRecord*>(sense.GetRecord())->m_numbers.Append(42);

  CLexRecord* clone = sense.GetRecord()->Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(dynamic_cast<CDictSenseRecord*>(clone), nullptr);
  EXPECT_EQ(clone->m_refCount, 1);
  EXPECT_EQ(clone->GetMarkByte(), 1);
  EXPECT_EQ(clone->GetKindByte(), 4);
  EXPECT_EQ(Text(clone->GetAltText()), "alt");
  EXPECT_EQ(Text(clone->GetBaseText()), "base");
  EXPECT_EQ(Text(clone->GetLabel()), "l");
  EXPECT_EQ(Text(clone->GetNote()), "n");
  EXPECT_EQ(clone->GetSourceIndex(), 3);
  EXPECT_EQ(Text(clone->GetTextItems().At(0).text), "item");
  EXPECT_EQ(clone->GetNumberList().At(0), 42u);
  EXPECT_TRUE(clone->CopyNamedValues().HasName(Pool("a")));
  EXPECT_EQ(clone->GetSenseChar1(), '*');
  EXPECT_EQ(clone->GetSenseChar2(), '1');
  EXPECT_EQ(clone->GetSenseNumber1(), 6);
  EXPECT_EQ(Text(clone->GetSenseText()), "sense");
  EXPECT_EQ(clone->GetSenseNumber2(), 8);
  DeleteObject(clone);
}

TEST(CDictEntryRef, CreateFullMakesASenseRecordAndCreateWithAnEntryRecord) {
  CDictEntryRef full;
  full.CreateFull(Pool("tree"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("tree"), Pool(""),
                  Pool(""));
  full.SetSenseChar1('x');
  EXPECT_EQ(full.GetSenseChar1(), 'x');
  CDictEntryRef with = MakeEntry();
  with.SetSenseChar1('x');
  EXPECT_EQ(with.GetSenseChar1(), ' ');
  EXPECT_EQ(with.GetRecord()->m_refCount, 1);

  CDictEntryRef refused;
  {
    CAllocationFailureScope refuse;
    refused.CreateWith(Pool("a"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("a"), Pool(""),
                       Pool(""));
  }
  EXPECT_TRUE(refused.IsEmpty());
  EXPECT_EQ(refused.GetError(), kerr::kOutOfMemory);
}

// Named values, mark byte, number list, text items and source index take
// no part in the comparison; every other field does.
TEST(CDictEntryRef, EqualsComparesTheDictionaryFields) {
  struct Case {
    const char* change;
    std::function<void(CDictEntryRef&)> apply;
    bool equal;
  };
  const Case cases[] = {
      {"nothing", [](CDictEntryRef&) {}, true},
      {"named values", [](CDictEntryRef& e) { e.EditValueList().FromText(Pool("+x")); }, true},
      {"mark byte", [](CDictEntryRef& e) { e.SetMarkByte(1); }, true},
      {"number list",
       [](CDictEntryRef& e) {
         e.Detach();
         static_cast<CDictEntryRecord*>(e.GetRecord())->m_numbers.Append(1);
       },
       true},
      {"text items", [](CDictEntryRef& e) { e.EditTextItems().Append(CTextItem{}); }, true},
      {"source index", [](CDictEntryRef& e) { e.SetSourceIndex(4); }, true},
      {"alternate text", [](CDictEntryRef& e) { e.SetAltText(Pool("alt")); }, false},
      {"first text", [](CDictEntryRef& e) { e.EditText() = Pool("other"); }, false},
      {"second text", [](CDictEntryRef& e) { e.EditSecondText() = Pool("HOUSE"); }, false},
      {"flag byte", [](CDictEntryRef& e) { e.EditFlagByte() = 8; }, false},
      {"attributes", [](CDictEntryRef& e) { e.EditAttrBits().Set(0, true); }, false},
      {"feature set", [](CDictEntryRef& e) { e.EditFlagSet().Set(1, 1); }, false},
      {"part of speech", [](CDictEntryRef& e) { e.EditPosByte() = 2; }, false},
      {"language",
       [](CDictEntryRef& e) {
         e.Detach();
         static_cast<CPlainRecord*>(e.GetRecord())->m_language = 1000;
       },
       false},
      {"base text", [](CDictEntryRef& e) { e.SetBaseText(Pool("other")); }, false},
      {"kind byte", [](CDictEntryRef& e) { e.SetKindByte(1); }, false},
      {"note",
       [](CDictEntryRef& e) {
         e.Detach();
         static_cast<CPlainRecord*>(e.GetRecord())->m_note = Pool("x");
       },
       false},
      {"label",
       [](CDictEntryRef& e) {
         e.Detach();
         static_cast<CDictEntryRecord*>(e.GetRecord())->m_label = Pool("x");
       },
       false},
  };
  for (const Case& c : cases) {
    const CDictEntryRef first = MakeEntry();
    CDictEntryRef second = MakeEntry();
    c.apply(second);
    EXPECT_EQ(first.Equals(second), c.equal) << c.change;
    EXPECT_EQ(second.Equals(first), c.equal) << c.change;
  }
}

TEST(CDictEntryRef, EqualsNeedsARecordOnBothSides) {
  const CDictEntryRef entry = MakeEntry();
  EXPECT_TRUE(entry.Equals(entry));
  const CDictEntryRef empty;
  EXPECT_FALSE(entry.Equals(empty));
  EXPECT_FALSE(empty.Equals(entry));
  EXPECT_FALSE(empty.Equals(empty));
}

// A record of another class is seen with the dictionary fields its
// interface answers.
TEST(CDictEntryRef, EqualsReadsARecordOfAnotherClassThroughTheInterface) {
  CDictEntryRef entry;
  entry.CreateWith(Pool("word"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool(""), Pool(""), Pool(""));
  CLiteralEntryRef literal;
  literal.EditText() = Pool("word");
  literal.EditSecondText() = Pool("word");
  literal.EditPosByte() = 1;
  CDictEntryRef holder;
  static_cast<CEntryRef&>(holder) = literal;
  EXPECT_TRUE(holder.Equals(entry));
  EXPECT_TRUE(entry.Equals(holder));
}

TEST(CDictEntryRef, AssignmentOfTheSameRecordKeepsTheErrorWord) {
  CDictEntryRef first = MakeEntry();
  CDictEntryRef second(first);
  second.ClearError();
  first.SetError(3000);
  second = first;
  EXPECT_EQ(second.GetError(), 0);
  CDictEntryRef other = MakeEntry();
  other.SetError(12);
  second = other;
  EXPECT_EQ(second.GetError(), 12);
  EXPECT_EQ(second.GetRecord(), other.GetRecord());
}

TEST(CDictEntryRef, SetBaseTextStoresTheTextInItsOwnRecord) {
  CDictEntryRef first = MakeEntry();
  CDictEntryRef second(first);
  second.SetBaseText(Pool("@link"));
  EXPECT_EQ(Text(second.GetBaseText()), "@link");
  EXPECT_EQ(Text(first.GetBaseText()), "House");
}

TEST(CDictEntryRef, LibraryKeepsOneEmptyEntry) {
  EXPECT_TRUE(GetEmptyDictEntry().IsEmpty());
  EXPECT_EQ(&GetEmptyDictEntry(), &GetEmptyDictEntry());
  EXPECT_EQ(GetEmptyDictEntry().GetMarkByte(), 1);
}
