#include "engine/lexicon/RecordDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordFile.h"
#include "tests/engine/lexicon/RecordDictTestTree.h"
#include "tests/engine/lexicon/TestDictionary.h"

namespace {

class RecordDictionaryTest : public RecordDictTestTree {
protected:
  // A second user of the dictionary's files, as another program would be.
  CIsamRecordFile* OtherUser(const std::string& name, CEntryRecord& record) {
    const CPoolString path = DataPath(name);
    return NewObject<CIsamRecordFile>(path + ".CDS", path + ".CDD", path + ".CDI", &record,
                                      EmptyHeaderFieldList());
  }
};

TEST_F(RecordDictionaryTest, OpenModesTreatAbsentAndExistingFiles) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\n");
  struct Case {
    const char* label;
    std::string path;
    int32_t mode;
    int32_t error;
    bool open;
    std::string openedPath;
  };
  const std::string data = kDataFolder;
  for (const Case& c : {
           Case{"mode 0, present", data + "ENMY", 0, 0, true, data + "ENMY"},
           Case{"mode 0 looks in the data folder", "\\Elsewhere\\ENMY", 0, 0, true, data + "ENMY"},
           Case{"mode 0, absent everywhere", "\\Elsewhere\\ENNONE", 0, krd::kAbsent, false, ""},
           Case{"mode 2, absent", data + "ENNEW", 2, 0, false, data + "ENNEW"},
           Case{"mode 3, present", data + "ENMY", 3, krd::kExists, false, ""},
           Case{"mode 25 does not look again", "\\Elsewhere\\ENMY", 25, krd::kAbsent, false, ""},
           Case{"mode 3, absent", data + "ENMADE", 3, 0, true, data + "ENMADE"},
       }) {
    CRecordDictionary* dictionary = NewObject<CRecordDictionary>(
        kLanguageEnglish, kLanguageSpanish, c.path.c_str(), c.mode, CPoolString("Made here"));
    EXPECT_EQ(dictionary->GetError(), c.error) << c.label;
    EXPECT_EQ(dictionary->IsOpen(), c.open) << c.label;
    if (!c.openedPath.empty()) {
      EXPECT_STREQ(dictionary->GetPath().GetText(), c.openedPath.c_str()) << c.label;
    }
    DeleteObject(dictionary);
  }
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "ENMADE.CDS"));

  // A made dictionary carries the version and the description.
  CRecordDictionary* made = OpenRecord("ENMADE");
  ASSERT_TRUE(made->IsOpen());
  EXPECT_STREQ(made->GetRecordFile()->GetHeaderField(kHeaderVersion).GetText(),
               "Dravenlok Dictionary Ver. CT1.02");
  EXPECT_STREQ(made->GetInfo().m_description.GetText(), "Made here");
  EXPECT_TRUE(made->HasFormIndex());
  DeleteObject(made);
}

TEST_F(RecordDictionaryTest, AnAbsentDictionaryIsMadeByItsFirstStore) {
  CRecordDictionary* dictionary = OpenRecord("ENUSER", CRecordDictionary::kOpenOrLater);
  ASSERT_EQ(dictionary->GetError(), 0);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_FALSE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(dictionary->GetError(), 0);
  EXPECT_TRUE(dictionary->IsWritable());
  EXPECT_FALSE(dictionary->HasFormIndex());
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "ENUSER.CDS"));

  CTranslationRef casa = MakeList({{"casa", "house"}});
  ASSERT_TRUE(dictionary->StoreEntry(casa)) << dictionary->GetError();
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "ENUSER.CDS"));
  EXPECT_TRUE(dictionary->HasFormIndex());
  EXPECT_FALSE(dictionary->HasJournal());  // a new file's "journal" is empty
  ASSERT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"house"}));
  EXPECT_EQ(dictionary->GetEntryCount(), 1u);
  DeleteObject(dictionary);

  dictionary = OpenRecord("ENUSER");
  ASSERT_EQ(dictionary->GetError(), 0);
  EXPECT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_STREQ(dictionary->GetRecordFile()->GetHeaderField(kHeaderDesc).GetText(), "Customization");
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, HeaderFieldsNameAndJournal) {
  for (auto [value, journal] :
       {std::pair<const char*, bool>{"1", true}, {"1 ", false}, {"", false}, {"0", false}}) {
    WriteRecordDictionary("ESMYWORDS", "casa\tNoun\t0\thouse\n");
    {
      CRecordDictionary* dictionary = OpenRecord("ESMYWORDS");
      ASSERT_TRUE(dictionary->GetRecordFile()->UpdateHeaderField(
          CHeaderField(kHeaderJournal, "journal", value, 0)));
      DeleteObject(dictionary);
    }
    CRecordDictionary* dictionary = OpenRecord("ESMYWORDS");
    EXPECT_EQ(dictionary->HasJournal(), journal) << '"' << value << '"';
    EXPECT_EQ(dictionary->GetInfo().m_journal, journal ? 1 : 0) << '"' << value << '"';
    EXPECT_STREQ(dictionary->GetInfo().m_name.GetText(), "MYWORDS");
    DeleteObject(dictionary);
    std::filesystem::remove(m_root / kDataPosix / "ESMYWORDS.CDS");
  }
}

TEST_F(RecordDictionaryTest, FrequentWordsAreCachedAndFollowEdits) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\nperro\tNoun\t0\tdog\n");
  Put(std::string(kDataPosix) + "ENMY.frq", "casa \t\nunknown\n\n  perro\r\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  ASSERT_EQ(dictionary->GetError(), 0);
  EXPECT_EQ(dictionary->GetFrequentCount(), 2u);  // CASA and PERRO; unknown adds nothing
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"house"}));

  // A store of a cached word is answered, and so is its delete.
  CTranslationRef home = MakeList({{"casa", "home"}});
  ASSERT_TRUE(dictionary->StoreEntry(home));
  ASSERT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"home"}));
  ASSERT_TRUE(dictionary->DeleteEntry("CASA"));
  EXPECT_FALSE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(dictionary->GetError(), 0);

  // A caller's change of its answer leaves the cache as it was.
  ASSERT_TRUE(dictionary->Lookup("PERRO", entries));
  entries.SetEntryText(0, "changed");
  CTranslationRef again(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(dictionary->Lookup("PERRO", again));
  EXPECT_EQ(HeadwordsOf(again), (std::vector<std::string>{"perro"}));
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, LongestPrefixIsTheLongestKeyThatBeginsTheText) {
  struct Case {
    const char* source;
    const char* text;
    bool found;
    uint32_t length;
    const char* headword;
  };
  for (const Case& c : {
           Case{"new\tNoun\t0\tx\nnew york\tNoun\t0\ty\nnews\tNoun\t0\tz\n", "NEW YORK CITY", true,
                8, "new york"},
           Case{"new\tNoun\t0\tx\nnew jersey\tNoun\t0\ty\n", "NEW YORK CITY", true, 3, "new"},
           Case{"ab\tNoun\t0\tx\naba\tNoun\t0\ty\n", "ABCD", true, 2, "ab"},
           Case{"ab\tNoun\t0\tx\n", "AB ", true, 2, "ab"},
           Case{"ab\tNoun\t0\tx\n", "XAB", false, 0, ""},
       }) {
    WriteRecordDictionary("ENPRE", c.source);
    CRecordDictionary* dictionary = OpenRecord("ENPRE");
    CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
    uint32_t length = 0;
    EXPECT_EQ(dictionary->FindLongestPrefix(c.text, length, entries), c.found) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
    if (c.found) {
      EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{c.headword})) << c.text;
    }
    EXPECT_EQ(dictionary->GetError(), 0);
    DeleteObject(dictionary);
    std::filesystem::remove(m_root / kDataPosix / "ENPRE.CDS");
  }
}

TEST_F(RecordDictionaryTest, LookupsOnAnEmptyOrClosedDictionary) {
  CRecordDictionary* dictionary = OpenRecord("ENEMPTY", CRecordDictionary::kCreate);
  ASSERT_EQ(dictionary->GetError(), 0);
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_FALSE(dictionary->Seek("A", entries));
  EXPECT_EQ(dictionary->GetError(), 0);
  EXPECT_FALSE(dictionary->GetNeighbour(1, 0, entries));
  uint8_t main = 9;
  EXPECT_STREQ(dictionary->GetNextKey("A", main).GetText(), "");
  EXPECT_EQ(dictionary->GetError(), 0);
  CTranslationRef none(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_FALSE(dictionary->StoreEntry(none));
  EXPECT_EQ(dictionary->GetError(), krd::kNoEntries);
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, LockedTranslationsStayLockedUntilStoredOrReleased) {
  WriteRecordDictionary("ENMY", "apple\tNoun\t0\tmanzana\ncasa\tNoun\t0\thouse\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  CEntryRecord otherRecord(kLanguageEnglish, 1);
  otherRecord.SetVersion(kRecordDictionaryVersion);
  CIsamRecordFile* other = OtherUser("ENMY", otherRecord);
  ASSERT_TRUE(other->IsOpen());
  auto otherLocks = [&](const char* key) {
    other->Find(key);
    other->LockRecord();
    const int32_t error = other->GetError();
    other->ClearError();
    if (error == 0)
      other->UnlockRecord();
    other->ClearError();
    return error;
  };

  CLookupPosition position = dictionary->GetTranslationsLocked(0, "casa");
  ASSERT_EQ(position.GetCount(), 1u);
  EXPECT_EQ(otherLocks("CASA"), krf::kLocked);
  EXPECT_EQ(otherLocks("APPLE"), 0);
  CTranslationRef home = MakeList({{"casa", "home"}});
  ASSERT_TRUE(dictionary->StoreEntry(home));
  EXPECT_EQ(otherLocks("CASA"), 0);

  position = dictionary->GetTranslationsLocked(0, "casa");
  EXPECT_EQ(otherLocks("CASA"), krf::kLocked);
  dictionary->ReleaseRecordLock();
  EXPECT_EQ(dictionary->GetError(), 0);
  EXPECT_EQ(otherLocks("CASA"), 0);

  // A key holding other written forms only: nothing answered, nothing locked.
  position = dictionary->GetTranslationsLocked(0, "Apple");
  EXPECT_EQ(position.GetCount(), 0u);
  EXPECT_EQ(otherLocks("APPLE"), 0);
  EXPECT_EQ(dictionary->GetError(), 0);

  // A store refused by another user's lock keeps the old record.
  other->Find("CASA");
  other->LockRecord();
  ASSERT_EQ(other->GetError(), 0);
  CTranslationRef refused = MakeList({{"casa", "refused"}});
  EXPECT_FALSE(dictionary->StoreEntry(refused));
  EXPECT_EQ(dictionary->GetError(), krf::kLocked);
  other->UnlockRecord();
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(dictionary->Lookup("CASA", entries));
  EXPECT_EQ(TranslationsOf(entries), (std::vector<std::string>{"home"}));
  DeleteObject(other);
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, AbbreviationsFollowStoresAndDeletes) {
  WriteRecordDictionary("ENMY", "casa\tNoun\t0\thouse\nEtc.\tNoun\t0\tetc\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  EXPECT_TRUE(dictionary->GetAbbreviations().Contains("ETC."));
  CTranslationRef abbr = MakeList({{"abbr.", "abreviatura"}});
  ASSERT_TRUE(dictionary->StoreEntry(abbr));
  ASSERT_TRUE(dictionary->StoreEntry(abbr));
  EXPECT_EQ(dictionary->GetAbbreviations().GetMembers().GetCount(), 2u);
  DeleteObject(dictionary);

  dictionary = OpenRecord("ENMY");
  EXPECT_TRUE(dictionary->GetAbbreviations().Contains("ABBR."));
  // A key in another case deletes nothing.
  EXPECT_FALSE(dictionary->DeleteEntry("Abbr."));
  EXPECT_EQ(dictionary->GetError(), krf::kKeyAbsent);
  ASSERT_TRUE(dictionary->DeleteEntry("ABBR."));
  EXPECT_FALSE(dictionary->GetAbbreviations().Contains("ABBR."));
  DeleteObject(dictionary);

  dictionary = OpenRecord("ENMY");
  EXPECT_FALSE(dictionary->GetAbbreviations().Contains("ABBR."));
  EXPECT_STREQ(dictionary->GetRecordFile()->GetHeaderField(kHeaderAbbr).GetText(), "ETC.");
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, RemoveWordTakesTheWordsOwnEntries) {
  WriteRecordDictionary("ENMY",
                        "apple\tNoun\t0\tmanzana\nApple\tNoun\t0\tApple Inc.\n"
                        "pear\tNoun\t0\tpera\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  EXPECT_EQ(dictionary->RemoveWord(0, "APPLE"), krd::kNoEntries);  // no entry written so
  EXPECT_EQ(dictionary->RemoveWord(0, "Apple"), 0);
  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apple"}));
  EXPECT_EQ(dictionary->RemoveWord(0, "apple"), 0);
  EXPECT_FALSE(dictionary->Contains("APPLE"));
  EXPECT_EQ(dictionary->RemoveWord(0, "apple"), krd::kNoEntries);
  EXPECT_EQ(dictionary->GetEntryCount(), 1u);
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, FormUpdatesReplaceTheHeadwordsItems) {
  WriteRecordDictionary("ENMY",
                        "go\tVerb\t0\tir\nwent\tVerb\t0\tx\n"
                        "%form\twent\tGO\t5\t1\n%form\twent\tWENT\t1\t1\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  auto formsOf = [&](const char* word) {
    CTextItemArray items;
    std::vector<std::string> texts;
    if (dictionary->GetWordForms(word, items))
      for (uint32_t i = 0; i < items.GetCount(); ++i)
        texts.push_back(std::string(items.At(i).text.GetText()) + "/" +
                        std::to_string(items.At(i).codeA));
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  ASSERT_EQ(formsOf("WENT"), (std::vector<std::string>{"GO/5", "WENT/1"}));
  auto form = [](const char* formKey, const char* headword, uint8_t code) {
    CTextPairItem item;
    item.text = formKey;
    item.secondText = headword;
    item.codeA = code;
    item.codeB = 1;
    return item;
  };
  CTextPairItemArray oldForms;
  oldForms.Append(form("WENT", "GO", 5));
  CTextPairItemArray newForms;
  newForms.Append(form("GOES", "GO", 3));
  newForms.Append(form("WENT", "GO", 6));
  CLookupPosition position;
  EXPECT_EQ(dictionary->ReplaceWordForms(0, "go", position, newForms, oldForms), 0);
  EXPECT_EQ(formsOf("WENT"), (std::vector<std::string>{"GO/6", "WENT/1"}));
  EXPECT_EQ(formsOf("GOES"), (std::vector<std::string>{"GO/3"}));
  EXPECT_EQ(dictionary->RemoveWordForms(0, "go", newForms), 0);
  EXPECT_EQ(formsOf("WENT"), (std::vector<std::string>{"WENT/1"}));
  EXPECT_EQ(formsOf("GOES"), (std::vector<std::string>{}));
  EXPECT_EQ(dictionary->AddWordForms(0, "go", position, oldForms, CTextPairItemArray()), 0);
  EXPECT_EQ(formsOf("WENT"), (std::vector<std::string>{"GO/5", "WENT/1"}));
  DeleteObject(dictionary);

  // Without a form index nothing is done, and the answer says so.
  CRecordDictionary* absent = OpenRecord("ENNONE", CRecordDictionary::kOpenOrLater);
  EXPECT_EQ(absent->AddWordForms(0, "go", position, oldForms, CTextPairItemArray()),
            krd::kNoFormIndex);
  DeleteObject(absent);
}

TEST_F(RecordDictionaryTest, BrowsingOverWrittenFormsKeysAndForms) {
  WriteRecordDictionary("ENMY",
                        "Apple\tNoun\t0\tApple Inc.\napple\tNoun\t0\tmanzana\n"
                        "apply\tVerb\t0\taplicar\nbanana\tNoun\t0\tplatano\n"
                        "%form\tapples\tAPPLE\t2\t1\n%form\tbananas\tBANANA\t2\t1\n");
  CRecordDictionary* dictionary = OpenRecord("ENMY");
  ASSERT_EQ(dictionary->GetError(), 0);
  // apple and Apple collate equal: from either the next written form is in
  // the next key.
  EXPECT_STREQ(dictionary->GetNextHeadword(0, "apple").GetText(), "apply");
  EXPECT_STREQ(dictionary->GetNextHeadword(0, "Apple").GetText(), "apply");
  EXPECT_STREQ(dictionary->GetNextHeadword(0, "apply").GetText(), "banana");
  EXPECT_STREQ(dictionary->GetPreviousHeadword(0, "banana").GetText(), "apply");
  EXPECT_STREQ(dictionary->GetNextHeadwordAll("banana").GetText(), "");
  EXPECT_STREQ(dictionary->GetPreviousHeadwordAll("apple").GetText(), "");
  EXPECT_TRUE(dictionary->HasExactHeadword(0, "Apple"));
  EXPECT_FALSE(dictionary->HasExactHeadword(0, "APPLE"));
  CLookupPosition position = dictionary->GetTranslations(0, "Apple");
  ASSERT_EQ(position.GetCount(), 1u);
  EXPECT_STREQ(position.At(0).GetRecord()->GetSecondString().GetText(), "Apple Inc.");

  uint8_t main = 9;
  EXPECT_TRUE(dictionary->ContainsKey("apples", main));
  EXPECT_EQ(main, 0);
  EXPECT_TRUE(dictionary->ContainsKey("\xC4pple", main));
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary->GetNextKey("apple", main).GetText(), "APPLES");
  EXPECT_EQ(main, 0);
  EXPECT_STREQ(dictionary->GetNextKey("apples", main).GetText(), "APPLY");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary->GetPreviousKey("banana", main).GetText(), "APPLY");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary->GetNextKey("zebra", main).GetText(), "");
  EXPECT_EQ(dictionary->GetError(), 0);
  EXPECT_STREQ(dictionary->FindKey("apple", main).GetText(), "APPLE");
  EXPECT_STREQ(dictionary->FindKey("applez", main).GetText(), "APPLY");
  EXPECT_EQ(main, 1);
  EXPECT_STREQ(dictionary->FindKey("bananaz", main).GetText(), "BANANAS");
  EXPECT_EQ(main, 0);

  // Neighbours with and without a part-of-speech filter.
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  ASSERT_TRUE(dictionary->GetNeighbour(1, 0, entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apply"}));
  ASSERT_TRUE(dictionary->Lookup("APPLE", entries));
  ASSERT_TRUE(dictionary->GetNeighbour(1, 1, entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"banana"}));
  EXPECT_FALSE(dictionary->GetNeighbour(1, 1, entries));
  entries = MakeList({{"applz", "none"}});  // from a word that is no key
  ASSERT_TRUE(dictionary->GetNeighbour(-1, 0, entries));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apply"}));

  // The cursor.
  CDictionaryCursor* cursor = dictionary->NewCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetOrigin(), 2);
  ASSERT_TRUE(cursor->Seek(entries, "APPLF"));
  EXPECT_EQ(HeadwordsOf(entries), (std::vector<std::string>{"apply"}));
  ASSERT_TRUE(cursor->Next(entries));
  CTranslationRef current(1, kLanguageEnglish, kLanguageSpanish);
  ASSERT_TRUE(cursor->ReadCurrent(current));
  EXPECT_EQ(HeadwordsOf(current), HeadwordsOf(entries));
  EXPECT_FALSE(cursor->Next(entries));
  EXPECT_EQ(cursor->GetError(), 0);
  DeleteObject(cursor);
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, KeyQueriesFoldBeforeTheyUpperCase) {
  CRecordDictionary* dictionary =
      NewObject<CRecordDictionary>(kLanguageGerman, kLanguageEnglish, DataPath("DEMY"),
                                   CRecordDictionary::kCreate, CPoolString());
  ASSERT_EQ(dictionary->GetError(), 0);
  CTranslationRef street = MakeList({{"Stra\xDF"
                                      "e",
                                      "street"}},
                                    kLanguageGerman);
  ASSERT_TRUE(dictionary->StoreEntry(street));
  uint8_t main = 9;
  EXPECT_TRUE(
      dictionary->ContainsKey("Stra\xDF"
                              "e",
                              main));
  EXPECT_EQ(main, 1);
  EXPECT_TRUE(dictionary->Contains("STRASSE"));
  EXPECT_STREQ(dictionary
                   ->FindKey("Stra\xDF"
                             "e",
                             main)
                   .GetText(),
               "STRASSE");
  DeleteObject(dictionary);
}

}  // namespace

namespace {

TEST_F(RecordDictionaryTest, TheWriterMakesTheHeaderFieldsAndTheFormIndex) {
  WriteRecordDictionary("ENWRIT",
                        "%description\tTravel words\netc.\tNoun\t0\tetc\nvs.\tNoun\t0\tcontra\n"
                        "go\tVerb\t0\tir\n%form\twent\tgo\t5\t1\n",
                        true);
  CRecordDictionary* dictionary = OpenRecord("ENWRIT");
  ASSERT_EQ(dictionary->GetError(), 0);
  const CRecordFile* file = dictionary->GetRecordFile();
  EXPECT_STREQ(file->GetHeaderField(kHeaderVersion).GetText(), kRecordDictionaryVersion);
  EXPECT_STREQ(file->GetHeaderField(kHeaderJournal).GetText(), "1");
  EXPECT_STREQ(file->GetHeaderField(kHeaderDesc).GetText(), "Travel words");
  EXPECT_TRUE(dictionary->GetAbbreviations().Contains("ETC."));
  EXPECT_TRUE(dictionary->GetAbbreviations().Contains("VS."));
  EXPECT_EQ(dictionary->GetAbbreviations().GetMembers().GetCount(), 2u);
  EXPECT_TRUE(dictionary->HasJournal());
  EXPECT_EQ(dictionary->GetEntryCount(), 3u);
  CTextItemArray forms;
  ASSERT_TRUE(dictionary->GetWordForms("WENT", forms));
  ASSERT_EQ(forms.GetCount(), 1u);
  EXPECT_STREQ(forms.At(0).text.GetText(), "GO");
  EXPECT_EQ(forms.At(0).codeA, 5);
  DeleteObject(dictionary);

  // A dictionary is never written over.
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.AddSource("go\tVerb\t0\tir\n"));
  std::string message;
  EXPECT_FALSE(
      CRecordDictWriter::Write(writer, DataPath("ENWRIT"), kLanguageSpanish, false, message));
  EXPECT_NE(message.find("cannot create"), std::string::npos) << message;
}

}  // namespace

namespace {

// The members of a set (a removed member leaves an empty slot).
uint32_t MemberCount(const CStringSet& set) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < set.GetMembers().GetCount(); ++i)
    count += set.GetMembers().At(i).IsEmpty() ? 0 : 1;
  return count;
}

TEST_F(RecordDictionaryTest, AnAbbreviationTheHeaderCannotKeepLeavesNoRecordEither) {
  CRecordDictionary* dictionary = OpenRecord("ENABBR", CRecordDictionary::kCreate);
  ASSERT_EQ(dictionary->GetError(), 0);
  // 39-character abbreviations: the joined set outgrows the header field.
  std::string refused;
  uint32_t kept = 0;
  for (int n = 0; n < 200 && refused.empty(); ++n) {
    std::string word = "abbreviation" + std::to_string(1000 + n) + std::string(22, 'x') + ".";
    CTranslationRef entries = MakeList({{word, "long"}});
    if (dictionary->StoreEntry(entries)) {
      ++kept;
    } else {
      refused = word;
      EXPECT_EQ(dictionary->GetError(), krf::kHeaderRefused) << n;
    }
  }
  ASSERT_FALSE(refused.empty());
  const CPoolString key = CPoolString(refused.c_str()).Upper();
  // Neither the record nor the abbreviation: not in memory, not on file.
  EXPECT_FALSE(dictionary->Contains(key));
  EXPECT_FALSE(dictionary->GetAbbreviations().Contains(key));
  EXPECT_EQ(MemberCount(dictionary->GetAbbreviations()), kept);
  DeleteObject(dictionary);
  dictionary = OpenRecord("ENABBR");
  EXPECT_FALSE(dictionary->Contains(key));
  EXPECT_FALSE(dictionary->GetAbbreviations().Contains(key));
  EXPECT_EQ(MemberCount(dictionary->GetAbbreviations()), kept);
  EXPECT_EQ(dictionary->GetEntryCount(), kept);
  DeleteObject(dictionary);
}

TEST_F(RecordDictionaryTest, AHeadwordOfMoreThanFortyCharactersIsStoredUnderItsFirstForty) {
  CRecordDictionary* dictionary = OpenRecord("ENLONG", CRecordDictionary::kCreate);
  ASSERT_EQ(dictionary->GetError(), 0);
  const std::string headword(45, 'w');
  CTranslationRef entries = MakeList({{headword, "largo"}});
  ASSERT_TRUE(dictionary->StoreEntry(entries)) << dictionary->GetError();
  EXPECT_TRUE(dictionary->Contains(CPoolString(std::string(40, 'W').c_str())));
  EXPECT_TRUE(dictionary->Contains(CPoolString((std::string(40, 'W') + "ZZ").c_str())));
  DeleteObject(dictionary);
}

}  // namespace
