#include "engine/lexicon/TranslationRecord.h"

#include <gtest/gtest.h>

#include "engine/base/Errors.h"
#include "platform/Heap.h"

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
