#include "engine/lexicon/DictionaryJournal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/lexicon/RecordFile.h"
#include "platform/Isam.h"
#include "tests/engine/lexicon/RecordDictTestTree.h"
#include "tests/platform/CrashHelper.h"

namespace {

uint32_t g_stamp = 0;
uint32_t FixedClock() {
  return g_stamp;
}

struct SJournalRecord {
  std::string key;
  std::vector<std::string> translations;
};

class DictionaryJournalTest : public RecordDictTestTree {
protected:
  void TearDown() override {
    CDictionaryJournal::SetClock(nullptr);
    RecordDictTestTree::TearDown();
  }

  // Every record of the dictionary's journal, in key order.
  std::vector<SJournalRecord> ReadJournal(const std::string& name) {
    std::vector<SJournalRecord> records;
    const CPoolString path = DataPath(name);
    CJournalRecord record(kLanguageEnglish, kLanguageSpanish);
    CIsamRecordFile file(path + ".CJS", path + ".CJD", path + ".CJI", &record,
                         EmptyHeaderFieldList());
    EXPECT_TRUE(file.IsOpen()) << file.GetError();
    if (!file.IsOpen())
      return records;
    for (file.First(); file.GetError() == 0; file.Next()) {
      SJournalRecord out;
      out.key = file.GetCurrentKey().GetText();
      file.ReadRecord();
      EXPECT_EQ(file.GetError(), 0) << out.key;
      CTranslationRef entries;
      record.GetEntries(entries);
      out.translations = TranslationsOf(entries);
      records.push_back(out);
    }
    return records;
  }

  bool JournalExists(const std::string& name) const {
    return Exists(std::string(kDataPosix) + name + ".CJS");
  }
};

TEST_F(DictionaryJournalTest, AReplacementJournalsTheOldEntriesFirst) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\ncasa\tNoun\t0\thome\n", true);
  g_stamp = 123456789;
  CDictionaryJournal::SetClock(FixedClock);
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  ASSERT_TRUE(dictionary->HasJournal());

  // A new key replaces nothing: no record, and no journal files yet.
  CTranslationRef perro = MakeList({{"perro", "dog"}});
  ASSERT_TRUE(dictionary->StoreEntry(perro));
  EXPECT_FALSE(JournalExists("ENMY"));

  CTranslationRef building = MakeList({{"casa", "building"}});
  ASSERT_TRUE(dictionary->StoreEntry(building));
  ASSERT_TRUE(JournalExists("ENMY"));
  std::vector<SJournalRecord> journal = ReadJournal("ENMY");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].key, "CASA 123456789");  // a 9-digit stamp leaves one blank
  EXPECT_EQ(journal[0].translations, (std::vector<std::string>{"house", "home"}));

  // In the same second: a record of its own, under the next free number.
  CTranslationRef flat = MakeList({{"casa", "flat"}});
  ASSERT_TRUE(dictionary->StoreEntry(flat));
  ASSERT_TRUE(dictionary->DeleteEntry("CASA"));
  journal = ReadJournal("ENMY");
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[1].key, "CASA 123456790");
  EXPECT_EQ(journal[1].translations, (std::vector<std::string>{"building"}));
  EXPECT_EQ(journal[2].key, "CASA 123456791");
  EXPECT_EQ(journal[2].translations, (std::vector<std::string>{"flat"}));
  DeleteObject(dictionary);

  // The journal files carry no header fields.
  const CPoolString path = DataPath("ENMY");
  CJournalRecord record(kLanguageEnglish, kLanguageSpanish);
  CHeaderFieldList required;
  required.Append(CHeaderField(kHeaderVersion, "version", "", 1));
  CIsamRecordFile withFields(path + ".CJS", path + ".CJD", path + ".CJI", &record, required);
  EXPECT_FALSE(withFields.IsOpen() && withFields.GetError() == 0);
}

TEST_F(DictionaryJournalTest, JournalKeysKeepTwentyNineKeyCharacters) {
  const std::string longWord(35, 'x');
  WriteRecordDictionary("ENMY", longWord + "\tNoun\t0\tlong\n", true);
  g_stamp = 1234567890;
  CDictionaryJournal::SetClock(FixedClock);
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  CTranslationRef replacement = MakeList({{longWord, "longer"}});
  ASSERT_TRUE(dictionary->StoreEntry(replacement));
  std::vector<SJournalRecord> journal = ReadJournal("ENMY");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].key, std::string(29, 'X') + "1234567890");
  EXPECT_EQ(journal[0].key.size(), 39u);
  DeleteObject(dictionary);
}

TEST_F(DictionaryJournalTest, AFailedJournalWriteRefusesTheChange) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\n", true);
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  ASSERT_TRUE(dictionary->HasJournal());
  // The journal cannot be made where a folder takes its name.
  std::filesystem::create_directories(m_root / kDataPosix / "ENMY.CJS");
  CTranslationRef building = MakeList({{"casa", "building"}});
  EXPECT_FALSE(dictionary->StoreEntry(building));
  EXPECT_NE(dictionary->GetError(), 0);
  EXPECT_FALSE(dictionary->DeleteEntry("CASA"));
  EXPECT_NE(dictionary->TakeError(), 0);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"house"}));
  DeleteObject(dictionary);
}

class CutShortJournalTest : public DictionaryJournalTest,
                            public ::testing::WithParamInterface<bool> {};

TEST_P(CutShortJournalTest, WhatACutShortCreationLeftIsMadeAgain) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\n", true);
  // What a writer killed while it made the journal can leave: a superfile
  // without members, or an empty file.
  const int32_t number = IsamFreeFileNumber();
  ASSERT_GE(number, 0);
  ASSERT_EQ(IsamCreateSuperfile(number, (DataPath("ENMY") + ".CJS").GetText()), ISAM_OK);
  IsamCloseFile(number);
  if (GetParam())
    Put(std::string(kDataPosix) + "ENMY.CJS", "");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  ASSERT_TRUE(dictionary->HasJournal());
  CTranslationRef building = MakeList({{"casa", "building"}});
  ASSERT_TRUE(dictionary->StoreEntry(building)) << dictionary->GetError();
  DeleteObject(dictionary);
  std::vector<SJournalRecord> journal = ReadJournal("ENMY");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].translations, (std::vector<std::string>{"house"}));
}

INSTANTIATE_TEST_SUITE_P(SuperfileOrEmptyFile, CutShortJournalTest, ::testing::Bool());

// A writer killed at any point leaves every key with one of its versions
// whole, and every version it replaced or deleted in the journal.
TEST_F(DictionaryJournalTest, KilledEditsLoseNoVersion) {
  constexpr int kKeys = 3;
  constexpr int kEntriesPerVersion = 3;
  WriteRecordDictionary("ENKILL", "seed\tNoun\t0\tseed\n", true);
  // The schedule: step n stores version n of key n % kKeys, except that
  // every seventh step deletes the key instead.
  auto keyOf = [](int n) { return "word" + std::to_string(n % kKeys); };
  auto isDelete = [](int n) { return n % 7 == 6; };
  {
    // The journal files exist before the first kill.
    CRecordDictionary* dictionary = OpenRecord("ENKILL");
    CTranslationRef seed = MakeList({{"seed", "again"}});
    ASSERT_TRUE(dictionary->StoreEntry(seed));
    DeleteObject(dictionary);
    ASSERT_TRUE(JournalExists("ENKILL"));
  }
  std::mt19937 random(22);
  for (int round = 0; round < 5; ++round) {
    const long delay = 10000 + static_cast<long>(random() % 150000);
    const int first = round * 100000;
    bool killed = RunAndKill(
        [&](const std::function<void()>& ready) {
          CRecordDictionary* dictionary = OpenRecord("ENKILL");
          if (!dictionary->IsOpen() || !dictionary->HasJournal())
            _exit(2);
          for (int n = first;; ++n) {
            if (isDelete(n)) {
              dictionary->DeleteEntry(CPoolString(keyOf(n).c_str()).Upper());
              dictionary->TakeError();  // an absent key
            } else {
              CTranslationRef list(1, kLanguageEnglish, kLanguageSpanish);
              for (int e = 0; e < kEntriesPerVersion; ++e)
                list.AddEntry(MakeEntry(keyOf(n), "v" + std::to_string(n)));
              if (!dictionary->StoreEntry(list))
                _exit(3);
            }
            ready();
          }
        },
        delay);
    ASSERT_TRUE(killed) << round;

    CRecordDictionary* dictionary = OpenRecord("ENKILL");
    ASSERT_TRUE(dictionary->IsOpen()) << dictionary->GetError();
    std::map<std::string, std::set<int>> journaled;
    for (const SJournalRecord& record : ReadJournal("ENKILL")) {
      if (record.key.rfind("SEED", 0) == 0)
        continue;
      ASSERT_EQ(record.translations.size(), static_cast<size_t>(kEntriesPerVersion)) << record.key;
      if (record.translations[0][0] == 'v')
        journaled[record.key.substr(0, 5)].insert(std::stoi(record.translations[0].substr(1)));
    }
    for (int k = 0; k < kKeys; ++k) {
      const std::string word = keyOf(k);
      const std::string key = CPoolString(word.c_str()).Upper().GetText();
      CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
      int current = -1;
      if (dictionary->Lookup(key.c_str(), entries)) {
        const std::vector<std::string> versions = TranslationsOf(entries);
        ASSERT_EQ(versions.size(), static_cast<size_t>(kEntriesPerVersion)) << key;
        for (const std::string& version : versions)
          EXPECT_EQ(version, versions[0]) << key << ": a version mixed with another";
        current = std::stoi(versions[0].substr(1));
      }
      ASSERT_EQ(dictionary->GetError(), 0);
      const std::set<int>& seen = journaled[key];
      const int last = std::max(current, seen.empty() ? -1 : *seen.rbegin());
      // Every version of this round stored before the last one seen was
      // replaced or deleted, so it is in the journal.
      for (int n = first; n < last; ++n) {
        if (n % kKeys == k && !isDelete(n) && n != current) {
          EXPECT_TRUE(seen.count(n)) << key << " version " << n << " is lost";
        }
      }
    }
    DeleteObject(dictionary);
  }
  // The child got as far as replacing versions.
  EXPECT_GT(ReadJournal("ENKILL").size(), 5u);
}

}  // namespace
