#include "engine/model/EntryRef.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LiteralRecord.h"
#include "platform/Heap.h"

namespace {

std::string Text(const CPoolString& text) {
  return text.GetText();
}
CPoolString Pool(const char* text) {
  return CPoolString(text);
}

std::string SetText(const CBitVector& set) {
  return std::to_string(set.GetBitCount()) + (set.IsEmpty() ? " clear" : " set");
}

// Every reading operation of a record handle, as text, so that one table
// can hold the answers of every kind.
struct Reader {
  const char* name;
  std::function<std::string(const CEntryRef&)> read;
};

const Reader kReaders[] = {
    {"GetFirstText", [](const CEntryRef& h) { return Text(h.GetFirstText()); }},
    {"GetSecondText", [](const CEntryRef& h) { return Text(h.GetSecondText()); }},
    {"GetFirstFlag", [](const CEntryRef& h) { return std::to_string(h.GetFirstFlag()); }},
    {"GetAttributes",
     [](const CEntryRef& h) { return std::to_string(h.GetAttributes().GetMask()); }},
    {"GetNamedValues",
     [](const CEntryRef& h) { return std::to_string(h.GetNamedValues().GetCount()); }},
    {"GetValueTable",
     [](const CEntryRef& h) { return std::string(h.GetValueTable().IsNull() ? "none" : "table"); }},
    {"GetFeatureSetA", [](const CEntryRef& h) { return SetText(h.GetFeatureSetA()); }},
    {"GetFeatureSetB", [](const CEntryRef& h) { return SetText(h.GetFeatureSetB()); }},
    {"GetFeatureSetC", [](const CEntryRef& h) { return SetText(h.GetFeatureSetC()); }},
    {"GetPartOfSpeech", [](const CEntryRef& h) { return std::to_string(h.GetPartOfSpeech()); }},
    {"TestAttr",
     [](const CEntryRef& h) {
       return std::to_string(h.TestAttr(CAttrArg(kPosTest, 0, CRuleValue())));
     }},
    {"GetExtraText", [](const CEntryRef& h) { return Text(h.GetExtraText()); }},
    {"GetDescription", [](const CEntryRef& h) { return Text(h.GetDescription()); }},
    {"GetLanguage", [](const CEntryRef& h) { return std::to_string(h.GetLanguage()); }},
    {"GetMarkByte", [](const CEntryRef& h) { return std::to_string(h.GetMarkByte()); }},
    {"GetBaseText", [](const CEntryRef& h) { return Text(h.GetBaseText()); }},
    {"GetAltText", [](const CEntryRef& h) { return Text(h.GetAltText()); }},
    {"GetKindByte", [](const CEntryRef& h) { return std::to_string(h.GetKindByte()); }},
    {"CopyNamedValues",
     [](const CEntryRef& h) { return std::to_string(h.CopyNamedValues().GetCount()); }},
    {"GetNumberList",
     [](const CEntryRef& h) { return std::to_string(h.GetNumberList().GetCount()); }},
    {"GetNote", [](const CEntryRef& h) { return Text(h.GetNote()); }},
    {"GetSourceIndex", [](const CEntryRef& h) { return std::to_string(h.GetSourceIndex()); }},
    {"GetTextItems",
     [](const CEntryRef& h) { return std::to_string(h.GetTextItems().GetCount()); }},
    {"GetLabel", [](const CEntryRef& h) { return Text(h.GetLabel()); }},
    {"GetSenseChar1", [](const CEntryRef& h) { return std::string(1, h.GetSenseChar1()); }},
    {"GetSenseChar2", [](const CEntryRef& h) { return std::string(1, h.GetSenseChar2()); }},
    {"GetSenseNumber1", [](const CEntryRef& h) { return std::to_string(h.GetSenseNumber1()); }},
    {"GetSenseText", [](const CEntryRef& h) { return Text(h.GetSenseText()); }},
    {"GetSenseNumber2", [](const CEntryRef& h) { return std::to_string(h.GetSenseNumber2()); }},
};

}  // namespace

// What every kind answers before anything was written: an empty handle,
// and a handle of each kind holding its fresh record.
TEST(CEntryRef, EveryKindAnswersTheDefaultsOfItsRecord) {
  CPlainEntryRef empty;
  CPlainEntryRef plain;
  CDictEntryRef entry;
  CDictSenseRef sense;
  CLiteralEntryRef literal;
  for (CEntryRef* handle : {static_cast<CEntryRef*>(&plain), static_cast<CEntryRef*>(&entry),
                            static_cast<CEntryRef*>(&sense), static_cast<CEntryRef*>(&literal)}) {
    handle->Detach();
    ASSERT_FALSE(handle->IsEmpty());
  }

  struct Case {
    const char* op;
    std::string empty, plain, entry, sense, literal;
  };
  // clang-format off
  const Case cases[] = {
      {"GetFirstText",    "",     "",     "",     "",     ""},
      {"GetSecondText",   "",     "",     "",     "",     ""},
      {"GetFirstFlag",    "0",    "0",    "0",    "0",    "0"},
      {"GetAttributes",   "0",    "0",    "0",    "0",    "0"},
      {"GetNamedValues",  "0",    "0",    "0",    "0",    "0"},
      {"GetValueTable",   "none", "none", "none", "none", "none"},
      {"GetFeatureSetA",  "200 clear", "200 clear", "200 clear", "200 clear", "200 clear"},
      {"GetFeatureSetB",  "200 clear", "200 clear", "200 clear", "200 clear", "200 clear"},
      {"GetFeatureSetC",  "200 clear", "200 clear", "200 clear", "200 clear", "200 clear"},
      {"GetPartOfSpeech", "0",    "0",    "0",    "0",    "0"},
      // Only the literal record answers attribute tests.
      {"TestAttr",        "0",    "0",    "0",    "0",    "1"},
      {"GetExtraText",    "",     "",     "",     "",     ""},
      {"GetDescription",  "NULL", "",     "",     "",     ""},
      {"GetLanguage",     "999",  "999",  "999",  "999",  "999"},
      // An empty handle counts as marked.
      {"GetMarkByte",     "1",    "0",    "0",    "0",    "0"},
      {"GetBaseText",     "",     "",     "",     "",     ""},
      {"GetAltText",      "",     "",     "",     "",     ""},
      {"GetKindByte",     "0",    "0",    "0",    "0",    "0"},
      {"CopyNamedValues", "0",    "0",    "0",    "0",    "0"},
      {"GetNumberList",   "0",    "0",    "0",    "0",    "0"},
      {"GetNote",         "",     "",     "",     "",     ""},
      {"GetSourceIndex",  "-1",   "-1",   "-1",   "-1",   "-1"},
      {"GetTextItems",    "0",    "0",    "0",    "0",    "0"},
      {"GetLabel",        "",     "",     "",     "",     ""},
      {"GetSenseChar1",   " ",    " ",    " ",    " ",    " "},
      {"GetSenseChar2",   " ",    " ",    " ",    " ",    " "},
      {"GetSenseNumber1", "0",    "0",    "0",    "0",    "0"},
      {"GetSenseText",    "",     "",     "",     "",     ""},
      {"GetSenseNumber2", "0",    "0",    "0",    "0",    "0"},
  };
  // clang-format on
  ASSERT_EQ(std::size(cases), std::size(kReaders));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Reader& r = kReaders[i];
    ASSERT_STREQ(c.op, r.name);
    EXPECT_EQ(r.read(empty), c.empty) << c.op << " on an empty handle";
    EXPECT_EQ(r.read(plain), c.plain) << c.op << " on a plain record";
    EXPECT_EQ(r.read(entry), c.entry) << c.op << " on a dictionary entry record";
    EXPECT_EQ(r.read(sense), c.sense) << c.op << " on a dictionary sense record";
    EXPECT_EQ(r.read(literal), c.literal) << c.op << " on a literal record";
  }
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(Text(CLiteralEntryRef().GetFormNames()), "");
}

// The interface itself answers the neutral values, and what a caller
// writes into one of its placeholders reaches nothing.
TEST(CLexRecord, DefaultsAreNeutralAndPlaceholdersKeepNothing) {
  CLexRecord record;
  EXPECT_EQ(record.Clone(), nullptr);
  EXPECT_EQ(record.GetLanguage(), 999);
  EXPECT_EQ(record.GetSourceIndex(), -1);
  EXPECT_EQ(record.GetSenseChar1(), ' ');
  EXPECT_EQ(record.GetSenseChar2(), ' ');
  EXPECT_EQ(record.GetMarkByte(), 0);
  EXPECT_FALSE(record.TestAttr(CAttrArg(kPosTest, 0, CRuleValue())));

  record.GetFirstText() = Pool("lost");
  record.GetPartOfSpeech() = 7;
  record.GetFeatureSetA().Set(1, 3);
  record.GetValueTable().Set(0, CRuleValue::FromInt(4));
  EXPECT_EQ(Text(record.GetFirstText()), "");
  EXPECT_EQ(record.GetPartOfSpeech(), 0);
  EXPECT_EQ(record.GetFeatureSetA().Get(1), 0);
  EXPECT_TRUE(record.GetValueTable().IsNull());
}

TEST(CPlainRecord, NewRecordIsEmptyAndDescribesItselfByItsFirstText) {
  CPlainRecord record;
  EXPECT_EQ(record.m_refCount, 1);
  EXPECT_EQ(record.GetError(), 0);
  EXPECT_EQ(record.GetLanguage(), 999);
  EXPECT_EQ(record.GetSourceIndex(), -1);
  EXPECT_EQ(record.GetFlagByte(), 0);
  record.GetFirstText() = Pool("cat");
  EXPECT_EQ(Text(record.Describe()), "cat");
  record.SetSourceIndex(2);
  EXPECT_EQ(record.GetSourceIndex(), 2);
}

TEST(CPlainRecord, CloneCopiesEveryFieldWithCountOne) {
  CPlainRecord record;
  record.SetError(5);
  record.m_refCount = 3;
  record.GetFirstText() = Pool("cat");
  record.GetSecondText() = Pool("gato");
  record.GetFlagByte() = 9;
  record.GetPartOfSpeech() = 1;
  record.GetAttributes().SetMask(0x100000);
  record.GetNamedValues().FromText(Pool("+Proper"));
  record.GetFeatureSetC().Set(1, 3);
  record.m_note = Pool("note");
  record.m_language = 1000;
  record.SetSourceIndex(4);

  CLexRecord* clone = record.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->m_refCount, 1);
  EXPECT_EQ(clone->GetError(), 5);
  EXPECT_EQ(Text(clone->GetFirstText()), "cat");
  EXPECT_EQ(Text(clone->GetSecondText()), "gato");
  EXPECT_EQ(clone->GetFlagByte(), 9);
  EXPECT_EQ(clone->GetPartOfSpeech(), 1);
  EXPECT_EQ(clone->GetAttributes().GetMask(), 0x100000u);
  EXPECT_TRUE(clone->GetNamedValues().HasName(Pool("Proper")));
  EXPECT_EQ(clone->GetFeatureSetC().Get(1), 3);
  EXPECT_EQ(Text(clone->GetNote()), "note");
  EXPECT_EQ(clone->GetLanguage(), 1000);
  EXPECT_EQ(clone->GetSourceIndex(), 4);
  DeleteObject(clone);
}

TEST(CEntryRef, CopySharesTheRecordAndAssignmentReleasesTheOld) {
  CDictEntryRef first;
  first.SetKindByte(2);
  CDictEntryRef copy(first);
  EXPECT_EQ(copy.GetRecord(), first.GetRecord());
  EXPECT_EQ(first.GetRecord()->m_refCount, 2);

  CDictEntryRef other;
  other.SetKindByte(5);
  copy = other;
  EXPECT_EQ(copy.GetKindByte(), 5);
  EXPECT_EQ(first.GetRecord()->m_refCount, 1);
  EXPECT_EQ(other.GetRecord()->m_refCount, 2);

  copy = copy;  // changes nothing
  EXPECT_EQ(other.GetRecord()->m_refCount, 2);
  copy.Release();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(other.GetRecord()->m_refCount, 1);
}

// A change through one handle never shows through another that shared
// the record: each changing operation detaches first.
TEST(CEntryRef, ChangeThroughACopyLeavesTheFirstHandleAlone) {
  struct Change {
    const char* name;
    std::function<void(CEntryRef&)> apply;
    std::function<std::string(const CEntryRef&)> read;
  };
  const Change changes[] = {
      {"EditText", [](CEntryRef& h) { h.EditText() = Pool("changed"); },
       [](const CEntryRef& h) { return Text(h.GetFirstText()); }},
      {"EditSecondText", [](CEntryRef& h) { h.EditSecondText() = Pool("changed"); },
       [](const CEntryRef& h) { return Text(h.GetSecondText()); }},
      {"EditFlagByte", [](CEntryRef& h) { h.EditFlagByte() = 77; },
       [](const CEntryRef& h) { return std::to_string(h.GetFirstFlag()); }},
      {"EditAttrBits", [](CEntryRef& h) { h.EditAttrBits().Set(3, true); },
       [](const CEntryRef& h) { return std::to_string(h.GetAttributes().GetMask()); }},
      {"EditValueList", [](CEntryRef& h) { h.EditValueList().FromText(Pool("+Suffix")); },
       [](const CEntryRef& h) { return std::to_string(h.GetNamedValues().GetCount()); }},
      {"EditFlagSet", [](CEntryRef& h) { h.EditFlagSet().Set(2, 9); },
       [](const CEntryRef& h) { return std::to_string(h.GetFeatureSetC().Get(2)); }},
      {"EditPosByte", [](CEntryRef& h) { h.EditPosByte() = 3; },
       [](const CEntryRef& h) { return std::to_string(h.GetPartOfSpeech()); }},
      {"SetMarkByte", [](CEntryRef& h) { h.SetMarkByte(1); },
       [](const CEntryRef& h) { return std::to_string(h.GetMarkByte()); }},
      {"SetKindByte", [](CEntryRef& h) { h.SetKindByte(4); },
       [](const CEntryRef& h) { return std::to_string(h.GetKindByte()); }},
      {"SetAltText", [](CEntryRef& h) { h.SetAltText(Pool("alt")); },
       [](const CEntryRef& h) { return Text(h.GetAltText()); }},
      {"SetSourceIndex", [](CEntryRef& h) { h.SetSourceIndex(6); },
       [](const CEntryRef& h) { return std::to_string(h.GetSourceIndex()); }},
      {"SetSenseChar1", [](CEntryRef& h) { h.SetSenseChar1('*'); },
       [](const CEntryRef& h) { return std::string(1, h.GetSenseChar1()); }},
      {"SetSenseChar2", [](CEntryRef& h) { h.SetSenseChar2('1'); },
       [](const CEntryRef& h) { return std::string(1, h.GetSenseChar2()); }},
      {"SetSenseNumber1", [](CEntryRef& h) { h.SetSenseNumber1(8); },
       [](const CEntryRef& h) { return std::to_string(h.GetSenseNumber1()); }},
      {"SetSenseText", [](CEntryRef& h) { h.SetSenseText(Pool("sense")); },
       [](const CEntryRef& h) { return Text(h.GetSenseText()); }},
      {"SetSenseNumber2", [](CEntryRef& h) { h.SetSenseNumber2(9); },
       [](const CEntryRef& h) { return std::to_string(h.GetSenseNumber2()); }},
      {"EditTextItems",
       [](CEntryRef& h) {
         h.EditTextItems().Append(CTextItem{1, 0, 0, Pool("x")});
       },
       [](const CEntryRef& h) { return std::to_string(h.GetTextItems().GetCount()); }},
  };
  for (const Change& change : changes) {
    CDictSenseRef first;
    first.CreateFull(Pool("house"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("house"), Pool(""),
                     Pool(""));
    CDictSenseRef second(first);
    const std::string before = change.read(first);
    change.apply(second);
    EXPECT_NE(change.read(second), before) << change.name << " did not change the copy";
    EXPECT_EQ(change.read(first), before) << change.name << " showed through the first handle";
    EXPECT_NE(first.GetRecord(), second.GetRecord()) << change.name;
    EXPECT_EQ(first.GetRecord()->m_refCount, 1) << change.name;
    EXPECT_EQ(second.GetRecord()->m_refCount, 1) << change.name;
  }
}

TEST(CEntryRef, LiteralChangesThroughACopyLeaveTheFirstHandleAlone) {
  struct Change {
    const char* name;
    std::function<void(CEntryRef&)> apply;
    std::function<std::string(const CEntryRef&)> read;
  };
  const Change changes[] = {
      {"EditValueTable", [](CEntryRef& h) { h.EditValueTable().Set(3, CRuleValue::FromInt(7)); },
       [](const CEntryRef& h) { return std::to_string(h.GetValueTable().Get(3).ToInt()); }},
      {"EditFeatureSetA", [](CEntryRef& h) { h.EditFeatureSetA().Set(1, 5); },
       [](const CEntryRef& h) { return std::to_string(h.GetFeatureSetA().Get(1)); }},
      {"EditFeatureSetB", [](CEntryRef& h) { h.EditFeatureSetB().Set(1, 6); },
       [](const CEntryRef& h) { return std::to_string(h.GetFeatureSetB().Get(1)); }},
      {"SetLiteral", [](CEntryRef& h) { h.SetLiteral(Pool("other"), 1, true, 1000); },
       [](const CEntryRef& h) { return Text(h.GetSecondText()); }},
      {"TakeFromRecord",
       [](CEntryRef& h) {
         CDictEntryRef entry;
         entry.CreateWith(Pool("taken"), 4, 0, CFeatureSet(0), CAttrBitSet(), Pool("taken"),
                          Pool(""), Pool(""));
         h.TakeFromRecord(Pool(""), entry, true, 1001);
       },
       [](const CEntryRef& h) { return Text(h.GetSecondText()); }},
  };
  for (const Change& change : changes) {
    CLiteralEntryRef first;
    first.SetLiteral(Pool("word"), 1, false, 1000);
    CLiteralEntryRef second(first);
    const std::string before = change.read(first);
    change.apply(second);
    EXPECT_NE(change.read(second), before) << change.name << " did not change the copy";
    EXPECT_EQ(change.read(first), before) << change.name << " showed through the first handle";
    EXPECT_NE(first.GetRecord(), second.GetRecord()) << change.name;
  }
}

TEST(CEntryRef, TextItemsWrittenToARecordWithoutThemReachNoReader) {
  CLiteralEntryRef reader;
  reader.SetLiteral(Pool("word"), 1, false, 1000);
  const CTextItemArray& seen = reader.GetTextItems();
  CLiteralEntryRef writer;
  writer.SetLiteral(Pool("other"), 1, false, 1000);
  writer.EditTextItems().Append(CTextItem{1, 0, 0, Pool("x")});
  EXPECT_EQ(seen.GetCount(), 0u);
  EXPECT_EQ(writer.GetTextItems().GetCount(), 0u);
}

TEST(CEntryRef, ChangeOnAnEmptyHandleCreatesTheRecordOfItsKind) {
  CPlainEntryRef plain;
  plain.SetKindByte(3);  // a plain record has no kind byte, but now exists
  ASSERT_FALSE(plain.IsEmpty());
  EXPECT_NE(dynamic_cast<CPlainRecord*>(plain.GetRecord()), nullptr);
  EXPECT_EQ(dynamic_cast<CDictEntryRecord*>(plain.GetRecord()), nullptr);
  EXPECT_EQ(plain.GetKindByte(), 0);
  EXPECT_EQ(plain.GetMarkByte(), 0);
  EXPECT_EQ(Text(plain.GetDescription()), "");

  CDictEntryRef entry;
  entry.SetKindByte(3);
  EXPECT_EQ(entry.GetKindByte(), 3);
  CDictSenseRef sense;
  sense.SetSenseNumber1(4);
  EXPECT_EQ(sense.GetSenseNumber1(), 4);
  CLiteralEntryRef literal;
  literal.EditFeatureSetA().Set(1, 2);
  EXPECT_EQ(literal.GetFeatureSetA().Get(1), 2);
}

// Without records, handles do not create one for the operations that only
// change what a record would keep anyway.
TEST(CEntryRef, AltTextAndSourceIndexOnAnEmptyHandleChangeNothing) {
  CDictEntryRef entry;
  entry.SetAltText(Pool("alt"));
  entry.SetSourceIndex(3);
  EXPECT_TRUE(entry.IsEmpty());
}

TEST(CEntryRef, FailedDetachLeavesTheHandleEmptyWithOutOfMemory) {
  CDictEntryRef first;
  first.SetKindByte(2);
  CDictEntryRef second(first);
  {
    CAllocationFailureScope refuse;
    second.SetMarkByte(1);
  }
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(first.GetRecord()->m_refCount, 1);
  EXPECT_EQ(first.GetMarkByte(), 0);
  EXPECT_EQ(first.GetKindByte(), 2);

  // Edits of a handle whose detach fails go to a placeholder and reach no
  // record; the handle answers the defaults.
  CLiteralEntryRef literal;
  {
    CAllocationFailureScope refuse;
    literal.EditText() = Pool("lost");
    literal.EditValueTable().Set(0, CRuleValue::FromInt(1));
  }
  EXPECT_TRUE(literal.IsEmpty());
  EXPECT_EQ(literal.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(Text(literal.GetFirstText()), "");
  EXPECT_EQ(Text(literal.GetDescription()), "NULL");
  literal.ClearError();
  EXPECT_EQ(Text(literal.EditText()), "");
  EXPECT_FALSE(literal.IsEmpty());
}

TEST(CEntryRef, DeepAssignTakesARecordOfItsOwn) {
  CDictSenseRef source;
  source.CreateFull(Pool("tree"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("tree"), Pool(""),
                    Pool(""));
  source.SetSenseChar1('a');
  source.SetError(7);
  CDictEntryRef copy;
  copy.DeepAssign(source);
  ASSERT_FALSE(copy.IsEmpty());
  EXPECT_NE(copy.GetRecord(), source.GetRecord());
  EXPECT_EQ(copy.GetRecord()->m_refCount, 1);
  EXPECT_EQ(source.GetRecord()->m_refCount, 1);
  EXPECT_EQ(copy.GetSenseChar1(), 'a');
  EXPECT_EQ(copy.GetError(), 7);

  CDictEntryRef empty;
  copy.DeepAssign(empty);
  EXPECT_TRUE(copy.IsEmpty());
}

TEST(CEntryRef, TakeFromRecordOfAnEmptyHandleReadsTheDefaults) {
  CLiteralEntryRef literal;
  literal.SetLiteral(Pool("word"), 1, false, 1000);
  literal.TakeFromRecord(Pool(""), CDictEntryRef(), false, 1001);
  EXPECT_EQ(Text(literal.GetSecondText()), "");
  EXPECT_EQ(literal.GetPartOfSpeech(), 0);
  EXPECT_EQ(literal.GetLanguage(), 1001);
}

// A clone whose arrays cannot be copied is no clone: the handle is left
// without record rather than with a record that lost its values.
TEST(CEntryRef, CloneThatCannotCopyItsArraysFails) {
  CDictEntryRef first;
  first.CreateWith(Pool("house"), 1, 0, CFeatureSet(0), CAttrBitSet(), Pool("house"), Pool(""),
                   Pool(""));
  first.EditValueList().FromText(Pool("+a=1+b"));
  first.EditTextItems().Append(CTextItem{1, 0, 0, Pool("x")});
  for (long skip : {1L, 2L, 3L, 4L, 5L}) {
    CDictEntryRef second(first);
    {
      CAllocationFailureScope refuse(skip);
      second.SetKindByte(1);
    }
    if (second.IsEmpty()) {
      EXPECT_EQ(second.GetError(), kerr::kOutOfMemory) << skip;
    } else {
      EXPECT_EQ(second.GetNamedValues().GetCount(), 2u) << skip;
      EXPECT_EQ(second.GetNamedValues().FindValues(Pool("a")).GetCount(), 1u) << skip;
      EXPECT_EQ(second.GetTextItems().GetCount(), 1u) << skip;
    }
    EXPECT_EQ(first.GetRecord()->m_refCount, 1) << skip;
    EXPECT_EQ(first.GetKindByte(), 0) << skip;
  }
  CDictEntryRef third(first);
  {
    CAllocationFailureScope refuse(1);
    third.SetKindByte(1);
  }
  EXPECT_TRUE(third.IsEmpty());
}
