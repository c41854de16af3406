#include "engine/lexicon/TranslationRecord.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "engine/model/DictEntryRecord.h"
#include "platform/Heap.h"

namespace {

CDictEntryRef MakeEntry(const char* headword) {
  CDictEntryRef entry;
  entry.CreateFull(CPoolString(headword), 1, 0, CFeatureSet(), CAttrBitSet(), CPoolString(" "),
                   CPoolString(), CPoolString());
  return entry;
}

}  // namespace

TEST(CTranslationRecordRef, DetachOfAnEmptyHandleMakesARecord) {
  CTranslationRecordRef handle;
  handle.Detach();
  ASSERT_FALSE(handle.IsEmpty());
  EXPECT_EQ(handle.GetRecord()->m_refCount, 1);
  EXPECT_EQ(handle.GetRecord()->m_marker, '*');
  EXPECT_EQ(handle.GetRecord()->GetFirstString().GetLength(), 0u);
}

TEST(CTranslationRecordRef, DetachOfASharedRecordCopiesIt) {
  CTranslationRecordRef first;
  first.Detach();
  CTranslationRecord* shared = first.GetRecord();
  shared->m_first = CPoolString("cat");
  shared->m_fifth = CPoolString("note");
  shared->m_namedValues.FromText(CPoolString("+Gender=f"));
  shared->m_number = -4;
  shared->m_marker = 'x';

  CTranslationRecordRef second(first);
  EXPECT_EQ(shared->m_refCount, 2);
  second.Detach();
  EXPECT_EQ(first.GetRecord(), shared);
  EXPECT_EQ(shared->m_refCount, 1);
  ASSERT_NE(second.GetRecord(), shared);
  EXPECT_EQ(second.GetRecord()->m_refCount, 1);
  EXPECT_STREQ(second.GetRecord()->GetFirstString().GetText(), "cat");
  EXPECT_STREQ(second.GetRecord()->GetFifthString().GetText(), "note");
  EXPECT_TRUE(second.GetRecord()->GetNamedValues().HasName(CPoolString("Gender")));
  EXPECT_EQ(second.GetRecord()->m_number, -4);
  EXPECT_EQ(second.GetRecord()->m_marker, 'x');

  second.GetRecord()->m_second = CPoolString("gato");
  EXPECT_EQ(first.GetRecord()->GetSecondString().GetLength(), 0u);

  // An unshared record stays.
  second.Detach();
  EXPECT_NE(second.GetRecord(), shared);
}

TEST(CTranslationRecordRef, FailedCopyLeavesTheHandleEmptyWithErrorWord) {
  CTranslationRecordRef first;
  first.Detach();
  CTranslationRecordRef second(first);
  {
    CAllocationFailureScope refuse;
    second.Detach();
  }
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(second.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(first.GetRecord()->m_refCount, 1);
  const CTranslationRecordRef copy(second);
  EXPECT_EQ(copy.GetError(), kerr::kOutOfMemory);

  second.Release();
  EXPECT_EQ(second.GetError(), kerr::kOutOfMemory);  // Release keeps the error word
}

TEST(CTranslationRecord, ClearEmptiesEveryFieldButTheErrorWord) {
  CTranslationRecord record;
  record.m_leading = 7;
  record.m_first = CPoolString("a");
  record.m_third = CPoolString("b");
  record.m_byte1 = 4;
  record.m_byte2 = 1;
  record.m_namedValues.FromText(CPoolString("Gender=f"));
  ASSERT_EQ(record.m_namedValues.GetCount(), 1u);
  record.m_marker = 'q';
  record.m_number = 3;
  record.Clear();
  EXPECT_EQ(record.GetFirstString().GetLength(), 0u);
  EXPECT_EQ(record.GetThirdString().GetLength(), 0u);
  EXPECT_EQ(record.m_namedValues.GetCount(), 0u);
  EXPECT_EQ(record.m_byte1, 0);
  EXPECT_EQ(record.m_byte2, 0);
  EXPECT_EQ(record.m_marker, '*');
  EXPECT_EQ(record.m_number, 0);
  EXPECT_EQ(record.m_leading, 7);
}

TEST(CTranslationRecordRef, FilledFromAnEntryLeavesTheExtraByteAndCodeBBehind) {
  CDictEntryRef entry;
  entry.CreateFull(CPoolString("run"), 3, 7, CFeatureSet(), CAttrBitSet(), CPoolString("correr"),
                   CPoolString("sport"), CPoolString("textA"));
  ASSERT_FALSE(entry.IsEmpty());
  entry.EditValueList().FromText(CPoolString("+Tense=past"));
  entry.SetKindByte(9);      // the extra byte
  entry.SetSenseChar1('q');  // extra code A
  entry.SetSenseChar2('z');  // extra code B
  entry.SetSenseText(CPoolString("textB"));
  entry.SetSenseNumber2(-77);

  CTranslationRecordRef handle;
  handle.SetFromEntry(entry);
  const CTranslationRecord* record = handle.GetRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->GetFirstString().GetText(), "run");
  EXPECT_EQ(record->m_byte1, 3);
  EXPECT_EQ(record->m_byte2, 7);
  EXPECT_TRUE(record->GetNamedValues().HasName(CPoolString("Tense")));
  EXPECT_STREQ(record->GetSecondString().GetText(), "correr");
  EXPECT_STREQ(record->GetThirdString().GetText(), "sport");
  EXPECT_STREQ(record->GetFourthString().GetText(), "textA");
  EXPECT_EQ(record->m_marker, 'q');
  EXPECT_STREQ(record->GetFifthString().GetText(), "textB");
  EXPECT_EQ(record->m_number, -77);
  // No field of the record holds the extra byte 9 or the code 'z'.
  EXPECT_NE(record->m_leading, 9);
  for (const CPoolString& text :
       {record->GetFirstString(), record->GetSecondString(), record->GetThirdString(),
        record->GetFourthString(), record->GetFifthString()})
    EXPECT_FALSE(text.ContainsChar('z'));
}

TEST(CTranslationRecordRef, FillingASharedRecordLeavesTheOtherHolderAlone) {
  CTranslationRecordRef first;
  first.SetHeadword(CPoolString("old"));
  CTranslationRecordRef second(first);
  second.SetFromEntry(MakeEntry("new"));
  EXPECT_STREQ(first.GetRecord()->GetFirstString().GetText(), "old");
  EXPECT_STREQ(second.GetRecord()->GetFirstString().GetText(), "new");
  // An entry without a record gives a cleared record.
  second.SetFromEntry(CDictEntryRef());
  EXPECT_EQ(second.GetRecord()->m_marker, ' ');
  EXPECT_TRUE(second.GetRecord()->GetFirstString().IsEmpty());
}

TEST(CTranslationRecordRef, SettersDetachSoCopiesKeepTheirFields) {
  CTranslationRecordRef first;
  first.SetHeadword(CPoolString("a"));
  first.SetTranslation(CPoolString("b"));
  CTranslationRecordRef second(first);
  second.SetComment(CPoolString("c"));
  second.SetExtraTextA(CPoolString("d"));
  second.SetExtraTextB(CPoolString("e"));
  CNamedValuesList values;
  values.FromText(CPoolString("+Gender=m"));
  second.SetValueLists(values);
  EXPECT_NE(first.GetRecord(), second.GetRecord());
  EXPECT_TRUE(first.GetRecord()->GetThirdString().IsEmpty());
  EXPECT_EQ(first.GetRecord()->GetNamedValues().GetCount(), 0u);
  EXPECT_STREQ(second.GetRecord()->GetFirstString().GetText(), "a");
  EXPECT_STREQ(second.GetRecord()->GetSecondString().GetText(), "b");
  EXPECT_STREQ(second.GetRecord()->GetThirdString().GetText(), "c");
  EXPECT_STREQ(second.GetRecord()->GetFourthString().GetText(), "d");
  EXPECT_STREQ(second.GetRecord()->GetFifthString().GetText(), "e");
  EXPECT_EQ(second.GetRecord()->GetNamedValues().GetCount(), 1u);

  CTranslationRecordRef refused;
  {
    CAllocationFailureScope refuse;
    refused.SetHeadword(CPoolString("x"));
  }
  EXPECT_TRUE(refused.IsEmpty());
  EXPECT_EQ(refused.GetError(), kerr::kOutOfMemory);
}

TEST(CTranslationRecord, CopiesEveryFieldButTheCount) {
  CTranslationRecord record;
  record.Clear();
  EXPECT_EQ(record.m_marker, '*');
  EXPECT_EQ(record.m_byte1, 0);
  record.m_leading = 4;
  record.SetHeadword(CPoolString("h"));
  record.m_byte1 = 2;
  record.m_number = 11;
  record.m_refCount = 3;
  CTranslationRecord copy(record);
  EXPECT_EQ(copy.m_refCount, 0);
  EXPECT_EQ(copy.m_leading, 4);
  EXPECT_EQ(copy.m_byte1, 2);
  EXPECT_EQ(copy.m_number, 11);
  EXPECT_STREQ(copy.GetFirstString().GetText(), "h");
  CTranslationRecord assigned;
  assigned.m_refCount = 5;
  assigned = record;
  EXPECT_EQ(assigned.m_refCount, 5);
  EXPECT_EQ(assigned.m_number, 11);
}
