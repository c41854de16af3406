// German test tables made with the writer, a reader that finds them (the
// language table names no German file), and a dictionary whose entries
// carry attributes and named values.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/morphology/GermanMorphology.h"
#include "tests/engine/morphology/MorphologyFixture.h"

// Verbs: 1 strong with the infinitive as its lemma (kommen, lesen, geben),
// 2 weak (machen, studieren), 3 whose infinitive sub-form 2 is not the
// lemma. Nouns: 1 plural by umlaut (Vater), 2 umlaut and -er (Haus), 3
// umlaut and -e (Bahnhof). Adjective 1 (klein) with an adjective ending.
inline constexpr char kGermanSource[] = R"(language German
names Verb Infinitive|Present|Past|||||Past participle
names Noun Forms|Plural
paradigm Unknown 1

paradigm Verb 1
features 1:7 2:63
form 1 lemma
form 2
step en$ ; e ; st ; t ; en ; t ; en
form 7
step $ ; G

paradigm Verb 2
form 1 lemma
form 2
step en$ ; e ; st ; t ; en ; t ; en
form 7
step en$ ; Gt

paradigm Verb 3
features 1:7
form 1
step $ ; ; s

paradigm Noun 1
form 1
step $ ; ; s
form 2
step %,$ ; ", ; ", ; ",n
ending s ; 16 ; $
ending ", ; 20 ; %,$
ending ",n ; 20 ; %,$

paradigm Noun 2
form 2
step %,$ ; ",er

paradigm Noun 3
form 2
step %,$ ; ",e

paradigm Adjective 1
form 1
step $ ; ; er ; e ; es ; en
ending Ast ; ; $
)";

// Opens "German.VER" of the data folder for every morphology.
class CGermanTableFile : public CTableFile {
public:
  int32_t OpenVersionTable(const CMorphology&, CNamedFile*& file) override {
    file = FileOpenRead(kAreaData, CPoolString("German.VER"));
    return file != nullptr ? 1 : 0;
  }
};

// Headwords under their German keys, with attributes and named values;
// every look-up is recorded.
class CGermanDictionary : public CDictionary {
public:
  CGermanDictionary() : CDictionary(kLanguageGerman, kLanguageEnglish) {}

  void Add(const std::string& text, uint8_t partOfSpeech, uint8_t inflectionClass,
           uint32_t attributes = 0, const std::string& values = "") {
    m_keys[Key(text)].push_back(SHeadword{Ansi(text), partOfSpeech, inflectionClass, attributes, values});
  }

  bool Lookup(CPoolString word, CLexEntryRef& entries) override {
    lookups.push_back(word.GetText());
    return CDictionary::Lookup(word, entries);
  }
  bool Seek(CPoolString word, CLexEntryRef& entries) override {
    auto at = m_keys.find(word.GetText());
    if (at == m_keys.end())
      return false;
    entries.Reset();
    for (const SHeadword& headword : at->second) {
      CDictEntryRef entry;
      const CPoolString text(headword.text.c_str());
      entry.CreateWith(text, headword.partOfSpeech, headword.inflectionClass, CFeatureSet(0),
                       CAttrBitSet(headword.attributes), text, CPoolString(), CPoolString());
      entry.EditValueList().FromText(CPoolString(headword.values.c_str()));
      entries.AddEntry(entry);
    }
    return true;
  }
  bool FindLongestPrefix(CPoolString, uint32_t&, CLexEntryRef&) override { return false; }
  bool Contains(const CPoolString& word) override { return m_keys.count(word.GetText()) != 0; }
  bool GetNeighbour(int32_t, uint8_t, CLexEntryRef&) override { return false; }

  std::vector<std::string> lookups;

private:
  struct SHeadword {
    std::string text;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t attributes;
    std::string values;
  };
  std::string Key(const std::string& text) const {
    return MakeDictionaryKey(CPoolString(Ansi(text).c_str()), kLanguageGerman).GetText();
  }
  std::map<std::string, std::vector<SHeadword>> m_keys;
};

// The German tables loaded from the writer's bytes, with the dictionary.
class GermanTables : public MorphologyTree {
protected:
  void SetUp() override {
    MorphologyTree::SetUp();
    PutTables("German.VER", WriteTables(kGermanSource));
    m_dictionary = NewObject<CGermanDictionary>();
    m_handle.Create(&m_germanReader, m_dictionary, kLanguageGerman);
    ASSERT_EQ(m_handle.GetError(), 0) << CapturedMessages();
  }
  void TearDown() override {
    m_handle.Release();
    DeleteObject(m_dictionary);
    MorphologyTree::TearDown();
  }
  CGermanMorphology& German() { return *static_cast<CGermanMorphology*>(m_handle.GetMorphology()); }

  static CLangString Word(const std::string& utf8) {
    CLangString word(kLanguageGerman);
    word.SetText(CPoolString(Ansi(utf8).c_str()));
    return word;
  }

  CGermanTableFile m_germanReader;
  CGermanDictionary* m_dictionary = nullptr;
  CMorphologyRef m_handle;
};
