#include "engine/lexicon/QueryCache.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/Heap.h"

namespace {

CPosAttrListRef AttrList(uint32_t partOfSpeech) {
  return CPosAttrListRef(partOfSpeech, 1000, 1001, 9);
}

bool HasAttrList(CPosAttrListCache& cache, uint32_t partOfSpeech) {
  CPosAttrListRef out;
  return cache.Find(partOfSpeech, 1000, 1001, 9, out);
}

TEST(CPosAttrListCache, TheTwentyFirstKeyDropsTheOldest) {
  CPosAttrListCache cache;
  for (uint32_t pos = 1; pos <= 20; ++pos)
    ASSERT_TRUE(cache.Add(AttrList(pos)));
  EXPECT_EQ(cache.GetCount(), 20u);
  ASSERT_TRUE(cache.Add(AttrList(21)));
  EXPECT_EQ(cache.GetCount(), 20u);
  EXPECT_FALSE(HasAttrList(cache, 1));
  EXPECT_TRUE(HasAttrList(cache, 2));
  EXPECT_TRUE(HasAttrList(cache, 21));
}

TEST(CPosAttrListCache, AKeyAskedAgainSurvivesNineteenMoreAdditions) {
  CPosAttrListCache cache;
  for (uint32_t pos = 1; pos <= 20; ++pos)
    cache.Add(AttrList(pos));
  ASSERT_TRUE(HasAttrList(cache, 1));  // now the newest
  for (uint32_t pos = 101; pos <= 119; ++pos)
    cache.Add(AttrList(pos));
  EXPECT_TRUE(HasAttrList(cache, 1));
  EXPECT_FALSE(HasAttrList(cache, 2));
  // Twenty additions after the last use push it out.
  for (uint32_t pos = 201; pos <= 220; ++pos)
    cache.Add(AttrList(pos));
  EXPECT_FALSE(HasAttrList(cache, 1));
}

TEST(CPosAttrListCache, MatchesTheLowByteOfThePartOfSpeechAndEveryLanguage) {
  CPosAttrListCache cache;
  CPosAttrListRef list = AttrList(3);
  list.GetRecord()->Append(CAttrNameEntry{CPoolString("Plural"), 0x20, 1});
  cache.Add(list);
  CPosAttrListRef out;
  EXPECT_TRUE(cache.Find(0x103, 1000, 1001, 9, out));
  EXPECT_EQ(out.GetRecord(), list.GetRecord());
  EXPECT_EQ(out.GetCount(), 1u);
  EXPECT_STREQ(out.GetRecord()->At(0).name.GetText(), "Plural");
  for (auto [source, target, interface] :
       {std::tuple{1001, 1001, 9u}, {1000, 1000, 9u}, {1000, 1001, 10u}}) {
    CPosAttrListRef miss;
    EXPECT_FALSE(cache.Find(3, source, target, interface, miss));
    EXPECT_TRUE(miss.IsEmpty());  // untouched
  }
}

TEST(CInflectionCache, AWordInAnotherCaseIsAnotherKey) {
  CInflectionCache cache;
  CInflectionCacheEntryRef codes;
  codes.Create(CPoolString("casa"), 1, kGenderFeminine, 1001, 9);
  codes.GetRecord()->Append(CFormEntry{CPoolString("F1"), 4});
  cache.Add(codes);
  CInflectionCacheEntryRef out;
  EXPECT_FALSE(cache.Find(CPoolString("Casa"), 1, kGenderFeminine, 1001, 9, out));
  EXPECT_FALSE(cache.Find(CPoolString("CASA"), 1, kGenderFeminine, 1001, 9, out));
  EXPECT_FALSE(cache.Find(CPoolString("casa"), 1, kGenderMasculine, 1001, 9, out));
  EXPECT_FALSE(cache.Find(CPoolString("casa"), 2, kGenderFeminine, 1001, 9, out));
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_TRUE(cache.Find(CPoolString("casa"), 1, kGenderFeminine, 1001, 9, out));
  EXPECT_EQ(out.GetRecord()->At(0).code, 4);
  // Past the end the zero element answers.
  EXPECT_TRUE(out.GetRecord()->At(5).text.IsEmpty());
  EXPECT_EQ(out.GetRecord()->At(5).code, 0);
}

TEST(CInflectionCacheEntry, ADefaultRecordHoldsTheNeuterGenderKind) {
  CInflectionCacheEntry record;
  EXPECT_EQ(record.m_genderKind, kGenderNeuter);
  EXPECT_EQ(record.m_refCount, 0);
}

CNamedValuesList Names(const char* text) {
  CNamedValuesList names;
  names.FromText(CPoolString(text));
  return names;
}

TEST(CWordFormCache, AttributeNamesInAnotherOrderAreAnotherKey) {
  CWordFormCache cache;
  CWordFormCacheEntryRef forms;
  forms.Create(CPoolString("walk"), 3, 2, Names("+Tense=past+Person=3"), 1000);
  forms.GetRecord()->Append(CPoolString("walked"));
  cache.Add(forms);
  CWordFormCacheEntryRef out;
  EXPECT_FALSE(cache.Find(CPoolString("walk"), 3, 2, Names("+Person=3+Tense=past"), 1000, out));
  EXPECT_FALSE(cache.Find(CPoolString("walk"), 3, 2, Names("+Tense=past"), 1000, out));
  EXPECT_FALSE(cache.Find(CPoolString("walk"), 3, 1, Names("+Tense=past+Person=3"), 1000, out));
  EXPECT_FALSE(cache.Find(CPoolString("walk"), 3, 2, Names("+Tense=past+Person=3"), 1001, out));
  EXPECT_TRUE(cache.Find(CPoolString("walk"), 3, 2, Names("+Tense=past+Person=3"), 1000, out));
  EXPECT_STREQ(out.GetRecord()->At(0).GetText(), "walked");
}

TEST(CWordFormCacheEntry, CloneCopiesElementsKeyAndErrorWord) {
  CWordFormCacheEntryRef forms;
  forms.Create(CPoolString("go"), 3, 1, Names("+Tense=past"), 1000);
  CWordFormCacheEntry* record = forms.GetRecord();
  record->Append(CPoolString("went"));
  record->m_error = 17;
  CWordFormCacheEntry* copy = record->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_refCount, 0);
  EXPECT_EQ(copy->m_error, 17);
  EXPECT_TRUE(copy->Matches(CPoolString("go"), 3, 1, Names("+Tense=past"), 1000));
  EXPECT_STREQ(copy->At(0).GetText(), "went");
  DeleteObject(copy);
}

TEST(CacheRecordRef, ARecordPushedOutLivesOnInItsCallersHandle) {
  CPosAttrListRef kept = AttrList(1);
  {
    CPosAttrListCache cache;
    cache.Add(kept);
    EXPECT_EQ(kept.GetRecord()->m_refCount, 2);
    for (uint32_t pos = 2; pos <= 21; ++pos)
      cache.Add(AttrList(pos));
    EXPECT_EQ(kept.GetRecord()->m_refCount, 1);
  }
  CPosAttrListRef copy = kept;
  EXPECT_EQ(kept.GetRecord()->m_refCount, 2);
  copy = copy;
  EXPECT_EQ(kept.GetRecord()->m_refCount, 2);
  copy.Release();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(kept.GetRecord()->m_refCount, 1);
}

TEST(CacheRecordRef, ARefusedRecordLeavesTheHandleEmptyWithoutError) {
  CAllocationFailureScope refuse;
  CPosAttrListRef list(1, 1000, 1001, 9);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.m_error, 0);
  EXPECT_EQ(list.GetCount(), 0u);
  CInflectionCacheEntryRef codes;
  codes.Create(CPoolString("a"), 1, 1, 1000, 9);
  EXPECT_TRUE(codes.IsEmpty());
  EXPECT_EQ(codes.m_error, 0);
  CWordFormCacheEntryRef forms;
  forms.Create(CPoolString("a"), 1, 1, CNamedValuesList(), 1000);
  EXPECT_TRUE(forms.IsEmpty());
  // The cache stores nothing for an empty handle.
  CPosAttrListCache cache;
  EXPECT_FALSE(cache.Add(list));
  EXPECT_EQ(cache.GetCount(), 0u);
}

TEST(QueryCache, AnAddThatRunsOutOfMemoryAnswersFalseAndTheCacheStaysUsable) {
  CPosAttrListCache cache;
  const CPosAttrListRef first = AttrList(1);
  {
    CAllocationFailureScope refuse;
    EXPECT_FALSE(cache.Add(first));
  }
  EXPECT_EQ(cache.GetCount(), 0u);
  EXPECT_TRUE(cache.Add(first));
  EXPECT_TRUE(HasAttrList(cache, 1));
}

}  // namespace
