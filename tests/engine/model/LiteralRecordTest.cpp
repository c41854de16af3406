#include "engine/model/LiteralRecord.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/model/DictEntryRecord.h"
#include "engine/model/NameList.h"

namespace {

std::string Text(const CPoolString& text) {
  return text.GetText();
}
CPoolString Pool(const char* text) {
  return CPoolString(text);
}
CRuleValue Int(int32_t n) {
  return CRuleValue::FromInt(n);
}
CRuleValue Str(const char* text) {
  return CRuleValue::FromString(Pool(text));
}

// An English noun "cat" that no dictionary knows: feature sets C and A
// allow singular and plural (flag 1 = 3), B the third persons (36).
CLiteralEntryRef EnglishNoun() {
  CLiteralEntryRef record;
  record.SetLiteral(Pool("cat"), 1, false, 1000);
  return record;
}

}  // namespace

TEST(CLiteralRecord, AttributeTestsByKind) {
  CLiteralEntryRef noun = EnglishNoun();
  noun.EditValueList().FromText(Pool("+Proper+Suffix+AspiratedH"));
  noun.EditAttrBits().Set(3, true);           // "Mass"
  noun.EditValueTable().Set(1, Str("gato"));  // the slot of the record's part of speech
  noun.EditFeatureSetA().Set(1, 1);           // singular only

  struct Case {
    const char* what;
    int32_t kind;
    int32_t pos;
    CRuleValue operand;
    bool answer;
  };
  const Case cases[] = {
      {"PosTest with 0 stands for the record's own", kPosTest, 0, CRuleValue(), true},
      {"PosTest of a noun for a pronoun", kPosTest, 2, CRuleValue(), false},
      {"PosTest reads the low 8 bits", kPosTest, 0x101, CRuleValue(), true},
      {"AttrBitTest of a set bit", kAttrBitTest, 1, Int(3), true},
      {"AttrBitTest through the named value Proper", kAttrBitTest, 0, Int(20), true},
      {"AttrBitTest of a bit two attributes share", kAttrBitTest, 1, Int(26), false},
      {"AttrBitTest of a clear bit", kAttrBitTest, 1, Int(0), false},
      {"AttrBitTest out of range", kAttrBitTest, 1, Int(40), false},
      {"AttrBitTest of another part of speech", kAttrBitTest, 2, Int(3), false},
      {"NamedValueTest present", kNamedValueTest, 1, Str("Suffix"), true},
      {"NamedValueTest absent", kNamedValueTest, 1, Str("Plural"), false},
      {"NamedValueTest of another part of speech", kNamedValueTest, 3, Str("Suffix"), false},
      {"TextTest equal", kTextTest, 0, Str("cat"), true},
      {"TextTest is exact", kTextTest, 0, Str("Cat"), false},
      {"GenMorph nominal: number in set A", kGenMorph, 1, Int(2), true},
      {"GenMorph nominal: plural not in set A", kGenMorph, 1, Int(1), false},
      {"GenMorph verbal: third person in set B", kGenMorph, 3, Int(16), true},
      {"GenMorph verbal: first person not in set B", kGenMorph, 3, Int(14), false},
      {"CategoryTest", kCategoryTest, 0, CRuleValue(), false},
      {"SynthAttrTest equal", kSynthAttrTest, 0, Str("gato"), true},
      {"SynthAttrTest needs the same kind", kSynthAttrTest, 0, Int(0), false},
      {"MorphQuery allowed form", kMorphQuery, 1, Int(2), true},
      {"MorphQuery form not in set C", kMorphQuery, 1, Int(3), false},
      {"MorphQuery of another part of speech", kMorphQuery, 3, Int(2), false},
      {"unknown kind", 152, 0, CRuleValue(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(noun.TestAttr(CAttrArg(c.kind, c.pos, c.operand)), c.answer) << c.what;
}

TEST(CLiteralRecord, RemoveAttrActsOnlyForMorphologyKinds) {
  CLiteralEntryRef noun = EnglishNoun();
  for (int32_t kind :
       {kPosTest, kAttrBitTest, kNamedValueTest, kTextTest, kCategoryTest, kSynthAttrTest})
    EXPECT_FALSE(noun.RemoveAttr(CAttrArg(kind, 1, Int(1)))) << kind;
  // MorphQuery acts only for the record's own part of speech; 0 does not
  // stand for it here.
  EXPECT_FALSE(noun.RemoveAttr(CAttrArg(kMorphQuery, 0, Int(1))));
  EXPECT_FALSE(noun.RemoveAttr(CAttrArg(kMorphQuery, 3, Int(1))));
  EXPECT_EQ(noun.GetFeatureSetC().Get(1), 3);
  EXPECT_EQ(noun.GetFeatureSetA().Get(1), 3);
  EXPECT_EQ(noun.GetFeatureSetB().Get(1), 36);

  // Removing the plural leaves the singular in C and A; the persons that
  // C no longer allows leave B.
  EXPECT_FALSE(noun.RemoveAttr(CAttrArg(kMorphQuery, 1, Int(1))));
  EXPECT_EQ(noun.GetFeatureSetC().Get(1), 1);
  EXPECT_EQ(noun.GetFeatureSetA().Get(1), 1);
  EXPECT_EQ(noun.GetFeatureSetB().Get(1), 0);
  // Removing the singular too leaves C without forms.
  EXPECT_TRUE(noun.RemoveAttr(CAttrArg(kGenMorph, 7, Int(2))));
  EXPECT_EQ(noun.GetFeatureSetC().Get(1), 0);
}

TEST(CLiteralRecord, SetLiteralMakesTheRecordOfAnUnknownWord) {
  struct Case {
    uint8_t pos;
    bool proper;
    int32_t language;
    uint32_t attributes;
    uint8_t setC, setA, setB;
  };
  for (auto [pos, proper, language, attributes, setC, setA, setB] :
       {Case{1, false, 1000, 0, 3, 3, 36},
        {1, true, 1000, 0x100000, 3, 3, 36},
        {1, true, 1001, 0x100000, 15, 15, 36},
        {3, true, 1000, 0, 3, 3, 36},
        {1, false, 1002, 0, 0, 0, 0},
        {4, false, 1005, 0, 15, 15, 36}}) {
    CLiteralEntryRef record;
    record.SetLiteral(Pool("Word"), pos, proper, language);
    const std::string what =
        std::to_string(pos) + " " + std::to_string(proper) + " " + std::to_string(language);
    EXPECT_EQ(Text(record.GetFirstText()), "Word") << what;
    EXPECT_EQ(Text(record.GetSecondText()), "Word") << what;
    EXPECT_EQ(record.GetPartOfSpeech(), pos) << what;
    EXPECT_EQ(record.GetFirstFlag(), 255) << what;
    EXPECT_EQ(record.GetLanguage(), language) << what;
    EXPECT_EQ(record.GetAttributes().GetMask(), attributes) << what;
    EXPECT_TRUE(CRuleValue::Equals(record.GetValueTable().Get(0), Str("Word"))) << what;
    EXPECT_EQ(record.GetFeatureSetC().Get(1), setC) << what;
    EXPECT_EQ(record.GetFeatureSetA().Get(1), setA) << what;
    EXPECT_EQ(record.GetFeatureSetB().Get(1), setB) << what;
    // A fresh record does not receive the named value "Literal".
    EXPECT_EQ(record.GetNamedValues().GetCount(), 0u) << what;
  }
}

TEST(CLiteralRecord, SetLiteralRefreshesALiteralEntryTheRecordHolds) {
  CLiteralEntryRef record;
  record.EditValueList().FromText(Pool("+Literal=1,2"));
  record.SetLiteral(Pool("word"), 1, false, 1000);
  ASSERT_TRUE(record.GetNamedValues().HasName(Pool("Literal")));
  EXPECT_EQ(record.GetNamedValues().FindValues(Pool("Literal")).GetCount(), 0u);
}

TEST(CLiteralRecord, TakeFromRecordWholeTakesTheDictionaryFields) {
  CDictEntryRef entry;
  CFeatureSet forms(0);
  forms.Set(1, 1);
  entry.CreateWith(Pool("Bank"), 1, 6, forms, CAttrBitSet(0x8), Pool("bank"), Pool("note"),
                   Pool(""));
  entry.EditSecondText() = Pool("banco");
  entry.EditValueList().FromText(Pool("+TPofS=Noun"));
  entry.SetSourceIndex(2);

  CLiteralEntryRef record = EnglishNoun();
  record.TakeFromRecord(Pool("ignored"), entry, true, 1001);
  EXPECT_EQ(Text(record.GetFirstText()), "Bank");
  EXPECT_EQ(Text(record.GetSecondText()), "banco");
  EXPECT_EQ(record.GetFirstFlag(), 6);
  EXPECT_EQ(record.GetPartOfSpeech(), 1);
  EXPECT_EQ(record.GetFeatureSetC().Get(1), 1);
  EXPECT_EQ(record.GetLanguage(), 1001);
  EXPECT_TRUE(record.GetNamedValues().HasName(Pool("TPofS")));
  EXPECT_EQ(record.GetAttributes().GetMask(), 0x8u);
  EXPECT_EQ(Text(record.GetNote()), "note");
  EXPECT_EQ(record.GetSourceIndex(), 2);
  // A capitalised first text of a word written in lower case is lowered.
  EXPECT_TRUE(CRuleValue::Equals(record.GetValueTable().Get(0), Str("bank")));
}

TEST(CLiteralRecord, TakeFromRecordOfTheBaseTextOnly) {
  CDictEntryRef entry;
  entry.CreateWith(Pool("Houses"), 1, 6, CFeatureSet(0), CAttrBitSet(0x8), Pool("house"),
                   Pool("note"), Pool(""));
  CLiteralEntryRef record = EnglishNoun();
  record.TakeFromRecord(Pool(""), entry, false, 1000);
  EXPECT_EQ(Text(record.GetFirstText()), "house");
  EXPECT_EQ(Text(record.GetSecondText()), "house");
  EXPECT_EQ(record.GetPartOfSpeech(), 1);
  EXPECT_EQ(record.GetFirstFlag(), 255);  // kept from SetLiteral
  EXPECT_EQ(record.GetAttributes().GetMask(), 0u);
  EXPECT_EQ(Text(record.GetNote()), "");
  EXPECT_EQ(record.GetFeatureSetC().Get(1), 3);
  EXPECT_TRUE(CRuleValue::Equals(record.GetValueTable().Get(0), Str("houses")));
}

TEST(CLiteralRecord, WordTextKeepsItsCaseUnlessTheWordIsLowerCase) {
  struct Case {
    const char* first;
    const char* second;
    const char* word;
  };
  for (auto [first, second, word] : {Case{"Paris", "Paris", "Paris"},
                                     {"Bank", "bank", "bank"},
                                     {"bank", "bank", "bank"},
                                     {"\xC9TAT", "\xE9tat", "\xE9tat"},
                                     {"Bank", "", "Bank"}}) {
    CDictEntryRef entry;
    entry.CreateWith(Pool(first), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool(first), Pool(""),
                     Pool(""));
    entry.EditSecondText() = Pool(second);
    CLiteralEntryRef record;
    record.TakeFromRecord(Pool(""), entry, true, 1000);
    EXPECT_EQ(Text(record.GetValueTable().Get(0).ToString()), word) << first << " " << second;
  }
}

TEST(CLiteralRecord, CloneSharesTheValueTableUntilAChange) {
  CLiteralEntryRef first = EnglishNoun();
  CLiteralEntryRef second(first);
  second.EditFeatureSetA().Set(2, 1);  // detaches the record
  const CValueTableRef firstTable = first.GetValueTable();
  const CValueTableRef secondTable = second.GetValueTable();
  EXPECT_EQ(firstTable.GetTable(), secondTable.GetTable());
  second.EditValueTable().Set(0, Str("dog"));
  EXPECT_TRUE(CRuleValue::Equals(first.GetValueTable().Get(0), Str("cat")));
  EXPECT_TRUE(CRuleValue::Equals(second.GetValueTable().Get(0), Str("dog")));
  EXPECT_EQ(second.GetFeatureSetB().Get(1), 36);
}

TEST(CLiteralRecord, CollectSecondTextAddsEachTextOnce) {
  CNameList names(true);
  CLiteralEntryRef record = EnglishNoun();
  record.CollectSecondText(names);
  record.CollectSecondText(names);
  EXPECT_EQ(names.GetCount(), 1u);
  EXPECT_EQ(Text(names.GetAt(0)), "cat");
  CLiteralEntryRef().CollectSecondText(names);  // an empty handle adds nothing
  EXPECT_EQ(names.GetCount(), 1u);
}

TEST(CLiteralEntryRef, FormNamesAreThoseFeatureSetCAllows) {
  CLiteralEntryRef record = EnglishNoun();
  CLiteralEntryRef copy(record);
  EXPECT_EQ(Text(record.GetFormNames()), "Singular, Plural");
  EXPECT_EQ(record.GetRecord(), copy.GetRecord());  // no detach
  EXPECT_EQ(Text(CLiteralEntryRef().GetFormNames()), "");
}
