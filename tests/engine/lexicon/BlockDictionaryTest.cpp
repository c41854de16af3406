#include "engine/lexicon/BlockDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/lexicon/DictFileTestTree.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

// One source entry: the fields as the entry line gives them (UTF-8).
struct SSource {
  SSource(std::string h, std::string p, int c, std::string t, std::string v = "",
          std::string co = "", std::string a = "")
      : headword(std::move(h)),
        pos(std::move(p)),
        cls(c),
        translation(std::move(t)),
        values(std::move(v)),
        comment(std::move(co)),
        extraA(std::move(a)) {}
  std::string headword;
  std::string pos;
  int cls;
  std::string translation;
  std::string values;
  std::string comment;
  std::string extraA;
};

std::string Line(const SSource& e) {
  return e.headword + "\t" + e.pos + "\t" + std::to_string(e.cls) + "\t" + e.translation + "\t0\t" +
         e.values + "\t" + e.comment + "\t" + e.extraA + "\n";
}

// Windows-1252 of a UTF-8 text of Latin-1 letters.
std::string Ansi(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3 && i + 1 < utf8.size()) {
      out.push_back(static_cast<char>(0xC0 + (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string KeyOf(const std::string& utf8) {
  return MakeDictionaryKey(CPoolString(Ansi(utf8).c_str()), kLanguageEnglish).GetText();
}

// The entries of a list, field by field, as one text each.
std::vector<std::string> Fields(const CLexEntryRef& entries) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CDictEntryRef& e = entries.GetEntry(i);
    out.push_back(std::string(e.GetSecondText().GetText()) + "|" +
                  std::to_string(e.GetPartOfSpeech()) + "|" + std::to_string(e.GetFirstFlag()) +
                  "|" + e.GetBaseText().GetText() + "|" + e.GetNamedValues().ToText().GetText() +
                  "|" + e.GetNote().GetText() + "|" + e.GetLabel().GetText());
  }
  return out;
}

std::string Fields(const SSource& e, int pos) {
  return Ansi(e.headword) + "|" + std::to_string(pos) + "|" + std::to_string(e.cls) + "|" +
         Ansi(e.translation) + "|" + e.values + "|" + Ansi(e.comment) + "|" + Ansi(e.extraA);
}

// Lower-case headwords first, each group in source order, as a record reads.
bool StartsLower(const std::string& ansi) {
  CPoolString word(ansi.c_str());
  return word.CharAt(0) != word.Upper().CharAt(0);
}

// The source of the round trips: N = 47, keys that share more than 11
// characters across blocks, two 40-character keys, written forms of one key
// that differ in case or accent, several entries under one key.
std::vector<SSource> RoundTripSource() {
  std::vector<SSource> s = {
      {"apple", "Noun", 1, "manzana", "+gender=f", "fruit", "A"},
      {"Apple", "Noun", 2, "Apple", "", "company", ""},
      {"résumé", "Noun", 0, "currículum", "", "", ""},
      {"resume", "Verb", 3, "reanudar", "+tr", "", "B"},
      {"Resume", "Verb", 3, "Reanudar", "", "", ""},
      {"counterrevolution", "Noun", 0, "contrarrevolución"},
      {"counterrevolutionary", "Adjective", 0, "contrarrevolucionario"},
      {"counterrevolutionaries", "Noun", 0, "contrarrevolucionarios"},
      {"counterrevolutions", "Noun", 0, "contrarrevoluciones"},
      {"counterrevolutionist", "Noun", 0, "contrarrevolucionista"},
      {std::string(40, 'x'), "Noun", 0, "forty"},
      {std::string(39, 'x') + "y", "Noun", 0, "forty too"},
      {"run", "Verb", 4, "correr", "", "", ""},
      {"run", "Noun", 1, "carrera", "", "", ""},
      {"ñandú", "Noun", 0, "rhea"},
  };
  for (int i = 0; i < 36; ++i)
    s.push_back(SSource{"word" + std::to_string(100 + i * 7), "Adverb", i % 5,
                        "palabra" + std::to_string(i)});
  return s;
}

class BlockDictionaryTest : public DictFileTestTree {
protected:
  CBlockDictionary* Open(const char* path = "\\Program Files\\Kv\\DATA\\ENGEN") {
    CBlockDictionary* dictionary =
        NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, CPoolString(path));
    return dictionary;
  }
};

std::vector<std::string> g_messages;
void Collect(const char* text) {
  g_messages.push_back(text);
}

}  // namespace

TEST_F(BlockDictionaryTest, WrittenDictionariesReadBackKeyByKey) {
  const std::vector<SSource> source = RoundTripSource();
  std::map<std::string, std::vector<const SSource*>> byKey;
  for (const SSource& e : source)
    byKey[KeyOf(e.headword)].push_back(&e);
  ASSERT_EQ(byKey.size(), 47u);
  std::vector<std::string> keys;
  for (const auto& [key, entries] : byKey)
    keys.push_back(key);
  std::vector<std::string> merged = keys;
  merged.push_back("RAN");
  merged.push_back("RESUMES");
  std::sort(merged.begin(), merged.end());
  const std::map<std::string, int> posCodes = {
      {"Noun", 1}, {"Verb", 3}, {"Adjective", 4}, {"Adverb", 5}};

  for (const char* version : {"CT1.02", "CT1.01"})
    for (int k : {4, 5, 7, 64}) {
      std::string text = std::string("%version\t") + version + "\n%fanout\t" + std::to_string(k) +
                         "\n%description\tEnglish-Spanish\n" + "%abbreviations\tetc.| e.g. ||Mr.\n";
      for (const SSource& e : source)
        text += Line(e);
      text += "%form\tran\trun\t2\t1\n%form\tRésumés\trésumé\t1\t2\n%form\tresumes\tresume\t1\t2\n";
      BuildDictionary("ENGEN", text);
      CBlockDictionary* dictionary = Open();
      ASSERT_EQ(dictionary->GetError(), 0) << version << " " << k;
      ASSERT_EQ(dictionary->GetEntryCount(), keys.size());
      EXPECT_STREQ(dictionary->GetInfo().m_description.GetText(), "English-Spanish");
      EXPECT_STREQ(dictionary->GetInfo().m_name.GetText(), "GEN");
      EXPECT_STREQ(dictionary->GetAbbreviations().Join().GetText(), "etc.|e.g.|Mr.");

      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        SCOPED_TRACE(std::string(version) + " K=" + std::to_string(k) + " " + key);
        CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
        ASSERT_TRUE(dictionary->Lookup(key.c_str(), entries));
        std::vector<std::string> expected;
        for (bool lower : {true, false})
          for (const SSource* e : byKey[key])
            if (StartsLower(Ansi(e->headword)) == lower)
              expected.push_back(Fields(*e, posCodes.at(e->pos)));
        EXPECT_EQ(Fields(entries), expected);
        EXPECT_STREQ(dictionary->GetKeyAtPosition(static_cast<uint32_t>(i)).GetText(), key.c_str());
        // The key queries join the headword keys and the form keys.
        const size_t at = std::find(merged.begin(), merged.end(), key) - merged.begin();
        uint8_t main = 9;
        EXPECT_STREQ(dictionary->GetNextKey(key.c_str(), main).GetText(),
                     at + 1 < merged.size() ? merged[at + 1].c_str() : "");
        if (at + 1 < merged.size()) {
          EXPECT_EQ(main, byKey.count(merged[at + 1]));
        }
        main = 9;
        EXPECT_STREQ(dictionary->GetPreviousKey(key.c_str(), main).GetText(),
                     at > 0 ? merged[at - 1].c_str() : "");
        if (at > 0) {
          EXPECT_EQ(main, byKey.count(merged[at - 1]));
        }
      }

      // A cursor walks every key both ways.
      CDictionaryCursor* cursor = dictionary->NewCursor();
      ASSERT_NE(cursor, nullptr);
      CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
      ASSERT_TRUE(cursor->Seek(entries, keys[0].c_str()));
      std::vector<std::string> walked = {entries.GetFirstEntryKey().GetText()};
      while (cursor->Next(entries))
        walked.push_back(entries.GetFirstEntryKey().GetText());
      EXPECT_EQ(walked, keys);
      std::vector<std::string> back;
      do
        back.push_back(entries.GetFirstEntryKey().GetText());
      while (cursor->Previous(entries));
      std::reverse(back.begin(), back.end());
      EXPECT_EQ(back, keys);
      EXPECT_EQ(cursor->GetError(), 0);
      DeleteObject(cursor);

      // Forms of one key that differ in case or accent share one record.
      CTextItemArray forms;
      ASSERT_TRUE(dictionary->GetWordForms("RESUMES", forms));
      ASSERT_EQ(forms.GetCount(), 2u);
      EXPECT_STREQ(forms.At(0).text.GetText(), "RESUME");
      EXPECT_EQ(dictionary->GetError(), 0);
      DeleteObject(dictionary);
    }
}

TEST_F(BlockDictionaryTest, OneKeyHoldsEveryWrittenFormOfAWord) {
  BuildDictionary("ENGEN",
                  "%fanout\t2\nApple\tNoun\t0\tApple Inc.\napple\tNoun\t0\tmanzana\n"
                  "apply\tVerb\t0\taplicar\nbanana\tNoun\t0\tplátano\n"
                  "%form\tapples\tapple\t2\t1\n%form\tbananas\tbanana\t2\t1\n"
                  "%form\tapplied\tapply\t3\t1\n");
  CBlockDictionary* dictionary = Open();
  ASSERT_EQ(dictionary->GetError(), 0);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);

  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apple", "Apple"}));
  EXPECT_TRUE(dictionary->HasExactHeadword(0, "apple"));
  EXPECT_TRUE(dictionary->HasExactHeadword(0, "Apple"));
  EXPECT_FALSE(dictionary->HasExactHeadword(0, "APPLE"));
  CLookupPosition translations = dictionary->GetTranslations(0, "apple");
  ASSERT_EQ(translations.GetCount(), 1u);
  EXPECT_STREQ(translations.At(0).GetRecord()->GetSecondString().GetText(), "manzana");
  EXPECT_EQ(dictionary->GetTranslations(0, "pear").GetCount(), 0u);

  // Not stored, between APPLE and APPLY: Lookup answers false, Seek the slot.
  EXPECT_FALSE(dictionary->Lookup("APPLES", entries));
  EXPECT_FALSE(dictionary->Contains("apples"));
  ASSERT_TRUE(dictionary->Seek("APPLES", entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apply"}));

  // Written forms of one key collate equal: from apple the next is apply.
  EXPECT_STREQ(dictionary->GetNextHeadword(0, "apple").GetText(), "apply");
  EXPECT_STREQ(dictionary->GetNextHeadwordAll("apply").GetText(), "banana");
  EXPECT_STREQ(dictionary->GetNextHeadword(0, "banana").GetText(), "");
  EXPECT_STREQ(dictionary->GetPreviousHeadword(0, "banana").GetText(), "apply");

  // Key queries make keys as stored keys are made: fold, then upper-case.
  uint8_t main = 9;
  EXPECT_TRUE(dictionary->ContainsKey("\xC4pple", main));
  EXPECT_EQ(main, 1);
  EXPECT_TRUE(dictionary->ContainsKey("bananas", main));
  EXPECT_EQ(main, 0);
  main = 9;
  EXPECT_FALSE(dictionary->ContainsKey("cherry", main));
  EXPECT_EQ(main, 9);
  // APPLES (form index) sorts before APPLY (headword).
  EXPECT_STREQ(dictionary->GetNextKey("apple", main).GetText(), "APPLES");
  EXPECT_EQ(main, 0);
  EXPECT_STREQ(dictionary->GetNextKey("applies", main).GetText(), "APPLY");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary->GetPreviousKey("apply", main).GetText(), "APPLIED");
  EXPECT_EQ(main, 0);
  EXPECT_STREQ(dictionary->FindKey("aardvark", main).GetText(), "APPLE");
  EXPECT_STREQ(dictionary->GetNextKey("bananas", main).GetText(), "");

  // Neighbours, with and without a part-of-speech filter.
  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  ASSERT_TRUE(dictionary->GetNeighbour(1, 0, entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apply"}));
  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  ASSERT_TRUE(dictionary->GetNeighbour(1, kPosNoun, entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  EXPECT_FALSE(dictionary->GetNeighbour(1, 0, entries));
  entries.Reset();
  entries.SetKeyText("CHERRY");
  EXPECT_FALSE(dictionary->GetNeighbour(-1, 0, entries));

  // The cursor at the end keeps its place.
  CDictionaryCursor* cursor = dictionary->NewCursor();
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(cursor->Seek(entries, "BANANA"));
  EXPECT_FALSE(cursor->Next(entries));
  EXPECT_EQ(cursor->GetError(), 0);
  dictionary->Lookup("APPLE", entries);  // moves the shared reader
  ASSERT_TRUE(cursor->ReadCurrent(entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  EXPECT_TRUE(cursor->SeekExact(entries, "APPLY"));
  EXPECT_FALSE(cursor->SeekExact(entries, "APPLES"));
  EXPECT_EQ(entries.GetCount(), 0u);
  DeleteObject(cursor);

  // Writes are refused.
  CLookupPosition position;
  CTextPairItemArray none;
  EXPECT_FALSE(dictionary->IsWritable());
  EXPECT_FALSE(dictionary->StoreEntry(entries));
  EXPECT_FALSE(dictionary->DeleteEntry("APPLE"));
  EXPECT_EQ(dictionary->UpdateWordForms(0, "apple", position, none), -1);
  EXPECT_EQ(dictionary->AddWordForms(0, "apple", position, none, none), -1);
  EXPECT_EQ(dictionary->ReplaceWordForms(0, "apple", position, none, none), -1);
  EXPECT_EQ(dictionary->RemoveWordForms(0, "apple", none), -1);
  EXPECT_EQ(dictionary->RemoveWord(0, "apple"), 0);
  EXPECT_TRUE(dictionary->Lookup("APPLE", entries));
  EXPECT_EQ(dictionary->GetError(), 0);
  DeleteObject(dictionary);
}

TEST_F(BlockDictionaryTest, LongestPrefixAnswersKeysShorterThanFourCharacters) {
  BuildDictionary("ENGEN", "ab\tNoun\t0\tx\naba\tNoun\t0\ty\n");
  CBlockDictionary* dictionary = Open();
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  uint32_t length = 0;
  ASSERT_TRUE(dictionary->FindLongestPrefix("ABCD", length, entries));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"ab"}));
  EXPECT_FALSE(dictionary->FindLongestPrefix("XYZ", length, entries));
  DeleteObject(dictionary);
}

// A dictionary whose word-form index is missing, empty or cut would know
// no inflected form: it is refused, with the index file named.
TEST_F(BlockDictionaryTest, WithoutItsFormIndexADictionaryIsRefused) {
  for (int damage = 0; damage < 3; ++damage) {
    SCOPED_TRACE(damage);
    BuildDictionary("ENGEN", "dog\tNoun\t0\tperro\n%form\tdogs\tdog\t2\t1\n");
    const std::filesystem::path index = m_root / kDataPosix / "ENGEN.IID";
    if (damage == 0)
      std::filesystem::remove(index);
    else
      std::filesystem::resize_file(index, damage == 1 ? 0 : std::filesystem::file_size(index) / 2);
    CBlockDictionary* dictionary = Open();
    EXPECT_EQ(dictionary->GetError(), kblk::kNoFormIndex);
    DeleteObject(dictionary);
  }
}

// Damaged copies of a small dictionary: the offsets below are those of its
// layout (K = 2, version "CT1.02", two pages).
TEST_F(BlockDictionaryTest, DamagedFilesGiveTheirErrorWords) {
  BuildDictionary("ENGEN",
                  "%fanout\t2\nant\tNoun\t0\thormiga\nbee\tNoun\t0\tabeja\ncat\tNoun\t0\tgato\n"
                  "dog\tNoun\t0\tperro\neel\tNoun\t0\tanguila\n%form\tdogs\tdog\t2\t1\n");
  const std::vector<uint8_t> good = m_entries;
  const size_t level1 = 3164;
  const size_t pages = level1 + 14 * 2;
  const size_t level3 = pages + 16 * 2 * 2;
  const uint32_t s = good[128] | good[129] << 8;
  using Patch = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* what;
    Patch patch;
    int32_t atOpen;
    int32_t atLookup;
  };
  const std::vector<Case> cases = {
      {"truncated header", [](auto& b) { b.resize(100); }, kcdr::kOpenFailed, 0},
      {"truncated table", [&](auto& b) { b.resize(level1 + 20); }, kcdr::kOpenFailed, 0},
      {"K = 0", [](auto& b) { b[124] = 0; }, kcdr::kOpenFailed, 0},
      {"K = 256",
       [](auto& b) {
         b[124] = 0;
         b[125] = 1;
       },
       kcdr::kOpenFailed, 0},
      {"page not below P", [&](auto& b) { b[level1 + 14 + 12] = 2; }, kcdr::kOpenFailed, 0},
      {"level-1 key of 12", [&](auto& b) { b[level1] = 12; }, kcdr::kOpenFailed, 0},
      {"S past the file", [](auto& b) { b[131] = 0x7F; }, kcdr::kOpenFailed, 0},
      {"N over K cubed", [](auto& b) { b[16] = 9; }, kcdr::kOpenFailed, 0},
      {"unterminated version", [](auto& b) { b[7] = 'X'; }, kcdr::kOpenFailed, 0},
      {"version of 15", [](auto& b) { b[0] = 15; }, kcdr::kOpenFailed, 0},
      {"description of 42", [](auto& b) { b[20] = 42; }, kcdr::kOpenFailed, 0},
      {"offset past S",
       [&](auto& b) {
         b[pages + 12] = static_cast<uint8_t>(s);
         b[pages + 13] = static_cast<uint8_t>(s >> 8);
       },
       0, kcdr::kReadFailed},
      {"level-3 length 0", [&](auto& b) { b[level3] = 0; }, 0, kcdr::kBadEntry},
      {"level-3 length 41", [&](auto& b) { b[level3] = 41; }, 0, kcdr::kBadEntry},
      {"level-3 length 255", [&](auto& b) { b[level3] = 255; }, 0, kcdr::kBadEntry},
      {"prefix count too long", [&](auto& b) { b[level3 + 1] = 2; }, 0, kcdr::kBadEntry},
      {"record past the end", [&](auto& b) { b[level3 + 2 + 3 + 3] = 0x40; }, 0, kcdr::kReadFailed},
      {"coded length past the end", [&](auto& b) { b[level3 + s + 3] = 0x40; }, 0,
       kcdr::kReadFailed},
      {"version naming another layout", [](auto& b) { b[6] = '1'; }, 0, kcdr::kReadFailed},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.patch(bytes);
    PutData("ENGEN.IDD", bytes);
    g_messages.clear();
    MessageHandler previous = SetMessageHandler(Collect);
    CBlockDictionary* dictionary = Open();
    SetMessageHandler(previous);
    EXPECT_EQ(dictionary->GetError(), c.atOpen) << c.what;
    if (c.atOpen != 0) {
      EXPECT_EQ(g_messages,
                std::vector<std::string>{"Error reading \\Program Files\\Kv\\DATA\\ENGEN.IDD"})
          << c.what;
      EXPECT_EQ(dictionary->GetEntryCount(), 0u) << c.what;
    } else {
      CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
      EXPECT_FALSE(dictionary->Lookup("ANT", entries)) << c.what;
      EXPECT_EQ(dictionary->TakeError(), c.atLookup) << c.what;
    }
    DeleteObject(dictionary);
  }
}

TEST_F(BlockDictionaryTest, RandomlyDamagedCopiesAreReadSafely) {
  std::string source = "%fanout\t3\n%abbreviations\tetc.|Mr.\n";
  for (int i = 0; i < 20; ++i)
    source +=
        "w" + std::to_string(i * 13) + "\tNoun\t1\tt" + std::to_string(i) + "\t0\t+gender=m\n";
  for (int i = 0; i < 10; ++i)
    source += "%form\tw" + std::to_string(i * 13) + "s\tw" + std::to_string(i * 13) + "\t2\t1\n";
  BuildDictionary("ENGEN", source);
  const std::vector<uint8_t> entries = m_entries;
  const std::vector<uint8_t> forms = m_forms;
  std::mt19937 random(21);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> idd = entries;
    std::vector<uint8_t> iid = forms;
    std::vector<uint8_t>& target = round % 3 == 0 ? iid : idd;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
      // Mostly past the header's texts, where the numbers are.
      size_t at =
          random() % 4 == 0 ? random() % target.size() : 124 + random() % (target.size() - 124);
      target[at] = static_cast<uint8_t>(random());
    }
    if (random() % 8 == 0)
      target.resize(random() % target.size());
    PutData("ENGEN.IDD", idd);
    PutData("ENGEN.IID", iid);
    CBlockDictionary* dictionary = Open();
    CTranslationRef list(1, kLanguageEnglish, kLanguageSpanish);
    for (int i = 0; i < 22; ++i) {
      const std::string word = "W" + std::to_string(i * 13);
      dictionary->Lookup(word.c_str(), list);
      uint32_t length = 0;
      dictionary->FindLongestPrefix((word + "XYZ").c_str(), length, list);
      CTextItemArray items;
      dictionary->GetWordForms((word + "S").c_str(), items);
      uint8_t main = 0;
      dictionary->GetNextKey(word.c_str(), main);
      dictionary->GetPreviousKey(word.c_str(), main);
      dictionary->GetKeyAtPosition(static_cast<uint32_t>(i));
      dictionary->TakeError();
    }
    CDictionaryCursor* cursor = dictionary->NewCursor();
    if (cursor != nullptr) {
      if (cursor->Seek(list, "W0"))
        for (int i = 0; i < 25 && cursor->Next(list); ++i) {
        }
      DeleteObject(cursor);
    }
    DeleteObject(dictionary);
  }
}

TEST_F(BlockDictionaryTest, AnOpenedFileNotInTheSharedFolderIsNotMarkedShared) {
  BuildDictionary("ENGEN", "dog\tNoun\t0\tperro\n");
  SetSharedFolder("\\Shared");
  CBlockDictionary* dictionary = Open();
  EXPECT_EQ(dictionary->IsInSharedFolder(), 0);
  DeleteObject(dictionary);
  Put("Shared/ENGEN.IDD", AsString(m_entries));
  Put("Shared/ENGEN.IID", AsString(m_forms));
  dictionary = Open("\\SHARED\\ENGEN");
  EXPECT_EQ(dictionary->GetError(), 0);
  EXPECT_EQ(dictionary->IsInSharedFolder(), 1);
  EXPECT_EQ(dictionary->GetInfo().m_shared, 1);
  DeleteObject(dictionary);
}

TEST_F(BlockDictionaryTest, KeyQueriesFoldBeforeTheyUpperCase) {
  // German keys spell the sharp s out: Straße is filed under STRASSE.
  BuildDictionary("DEGEN", "%language\t1002\nStraße\tNoun\t0\tstreet\nStrom\tNoun\t0\tcurrent\n");
  CBlockDictionary* dictionary =
      NewObject<CBlockDictionary>(kLanguageGerman, kLanguageEnglish, CPoolString("DEGEN"));
  ASSERT_EQ(dictionary->GetError(), 0);
  uint8_t main = 9;
  EXPECT_TRUE(
      dictionary->ContainsKey("Stra\xDF"
                              "e",
                              main));
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary
                   ->GetNextKey("Stra\xDF"
                                "e",
                                main)
                   .GetText(),
               "STROM");
  EXPECT_STREQ(dictionary->GetPreviousKey("Strom", main).GetText(), "STRASSE");
  // The nearest key is the one before, else the one after.
  EXPECT_STREQ(dictionary
                   ->FindKey("Stra\xDF"
                             "e",
                             main)
                   .GetText(),
               "STROM");
  EXPECT_STREQ(dictionary->FindKey("Strud", main).GetText(), "STROM");
  EXPECT_TRUE(dictionary->HasExactHeadword(0,
                                           "Stra\xDF"
                                           "e"));
  DeleteObject(dictionary);
}
