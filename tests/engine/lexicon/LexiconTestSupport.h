// Doubles for the lexicon tests: a grammar whose morphology answers from
// tables the test fills (inflected forms, confirmed references, generated
// forms, clitic groups, contractions), its factory with an installing
// scope, and a device tree with writer-made block dictionaries in a
// dictionary list.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageGrammar.h"
#include "tests/engine/lexicon/DictFileTestTree.h"

struct STestMorphology {
  struct SForm {
    std::string lemma;  // key form
    uint8_t form;
    uint8_t subForm;
    std::string itemText = "";  // the code's text; the lemma when empty
  };
  struct SConfirmed {
    std::string form;  // key forms
    std::string lemma;
    uint8_t formCode;
    uint8_t subForm;
  };
  struct SGenerated {
    uint8_t form;
    uint8_t subForm;
    std::string text;
  };
  struct SClitics {
    std::string stem;
    std::string pronouns;
  };
  struct SContraction {
    std::string parts[3];
    uint8_t codes[3];
  };
  // Key of an inflected form -> its analyses.
  std::map<std::string, std::vector<SForm>> inflected;
  // What AnalyzeWordAs confirms; each confirmed entry gets the code
  // {0, form, sub-form, form key}.
  std::vector<SConfirmed> confirmed;
  // Lemma -> its generated forms.
  std::map<std::string, std::vector<SGenerated>> generated;
  std::map<std::string, SClitics> clitics;
  std::map<std::string, SContraction> contractions;
  std::vector<std::string> analyzed;  // every word AnalyzeWord was asked
};

class CTestGrammar : public CLanguageGrammar {
public:
  CTestGrammar(int32_t language, CDictionary* dictionaries, STestMorphology* morphology)
      : CLanguageGrammar(language), m_dictionaries(dictionaries), m_morphology(morphology) {}

  bool HasMorphology() const override { return true; }

  bool AnalyzeWord(const CLangString& word, CLexEntryRef& entries) override {
    m_morphology->analyzed.push_back(word.GetText());
    bool found = entries.GetCount() != 0;
    auto at = m_morphology->inflected.find(word.GetText());
    if (at == m_morphology->inflected.end() || m_dictionaries == nullptr)
      return found;
    for (const STestMorphology::SForm& form : at->second) {
      CEntryListRef lemma(GetLanguage(), kLanguageNone);
      if (!m_dictionaries->Lookup(CPoolString(form.lemma.c_str()), lemma))
        continue;
      for (uint32_t i = 0; i < lemma.GetCount(); ++i) {
        CDictEntryRef entry = lemma.GetEntry(i);
        CTextItemArray& items = entry.EditTextItems();
        CTextItem item;
        item.codeA = form.form;
        item.codeB = form.subForm;
        item.text = CPoolString((form.itemText.empty() ? form.lemma : form.itemText).c_str());
        items.Append(item);
        entries.AddEntry(entry);
        found = true;
      }
    }
    return found;
  }

  bool AnalyzeWordAs(const CLangString& form, CLexEntryRef& entries,
                     const CPoolString& lemma) override {
    if (form.GetString().Compare(lemma) == kCompareEqual)
      return entries.GetCount() != 0;
    for (const STestMorphology::SConfirmed& c : m_morphology->confirmed) {
      if (c.form != form.GetText() || c.lemma != lemma.GetText())
        continue;
      for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        CDictEntryRef entry = entries.GetEntry(i);
        CTextItem item;
        item.codeA = c.formCode;
        item.codeB = c.subForm;
        item.text = CPoolString(c.form.c_str());
        entry.EditTextItems().Append(item);
        entries.SetEntry(i, entry);
      }
      return entries.GetCount() != 0;
    }
    return false;
  }

  void ListFormsWithCodes(const CPoolString& lemma, uint8_t, uint8_t, const CNamedValuesList&,
                          CTextItemArray& forms) override {
    auto at = m_morphology->generated.find(lemma.GetText());
    if (at == m_morphology->generated.end())
      return;
    for (const STestMorphology::SGenerated& g : at->second) {
      CTextItem item;
      item.codeA = g.form;
      item.codeB = g.subForm;
      item.text = CPoolString(g.text.c_str());
      forms.Append(item);
    }
  }

  bool SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                    CLangString& rest) override {
    lexicon.SetCliticPartOfSpeech(0);
    auto at = m_morphology->clitics.find(word.GetText());
    if (at == m_morphology->clitics.end())
      return false;
    CLangString stem(GetLanguage());
    stem.SetText(MakeKeyForm(CPoolString(at->second.stem.c_str()), GetLanguage()));
    if (!lexicon.LookupWordForm(stem, entries))
      return false;
    word.SetText(CPoolString(at->second.stem.c_str()));
    rest.SetText(CPoolString(at->second.pronouns.c_str()));
    lexicon.SetCliticPartOfSpeech(14);
    return true;
  }

  bool SplitContraction(CLexicon&, const CPoolString& word, CPoolString parts[3],
                        uint8_t codes[3]) override {
    auto at = m_morphology->contractions.find(word.GetText());
    if (at == m_morphology->contractions.end())
      return false;
    for (int i = 0; i < 3; ++i) {
      parts[i] = CPoolString(at->second.parts[i].c_str());
      codes[i] = at->second.codes[i];
    }
    return true;
  }

private:
  CDictionary* m_dictionaries;
  STestMorphology* m_morphology;
};

class CTestGrammarFactory : public CGrammarFactory {
public:
  explicit CTestGrammarFactory(STestMorphology* morphology) : m_morphology(morphology) {}
  CLanguageGrammar* MakeGrammar(CDictionary* dictionaries, CLexiconDataFiles*,
                                int32_t language) override {
    ++made;
    return NewObject<CTestGrammar>(language, dictionaries, m_morphology);
  }
  int made = 0;

private:
  STestMorphology* m_morphology;
};

// Installs a factory for its lifetime.
class CGrammarFactoryScope {
public:
  explicit CGrammarFactoryScope(CGrammarFactory* factory)
      : m_previous(SetGrammarFactory(factory)) {}
  ~CGrammarFactoryScope() { SetGrammarFactory(m_previous); }
  CGrammarFactoryScope(const CGrammarFactoryScope&) = delete;
  CGrammarFactoryScope& operator=(const CGrammarFactoryScope&) = delete;

private:
  CGrammarFactory* m_previous;
};

// A dictionary list of writer-made block dictionaries and a lexicon over
// it, with the test grammar installed.
class LexiconFixture : public DictFileTestTree {
protected:
  void TearDown() override {
    m_lexicon.Release();
    if (m_list != nullptr)
      DeleteObject(m_list);
    m_list = nullptr;
    DictFileTestTree::TearDown();
  }

  // Builds the dictionary from the source lines and adds it to the list
  // (the list is made at the first call).
  void AddDictionary(const std::string& name, const std::string& source,
                     int32_t language = kLanguageEnglish, int32_t other = kLanguageSpanish) {
    BuildDictionary(name, "%language\t" + std::to_string(language) + "\n" + source);
    if (m_list == nullptr)
      m_list = NewObject<CDictionaryList>(language, other);
    CBlockDictionary* dictionary = NewObject<CBlockDictionary>(
        language, other, CPoolString(("\\Program Files\\Kv\\DATA\\" + name).c_str()));
    ASSERT_EQ(dictionary->GetError(), 0);
    ASSERT_TRUE(m_list->AddMember(dictionary, CPoolString(name.c_str()), kAddAsFurther));
  }

  CDirectionLexicon* MakeLexicon(int32_t language = kLanguageEnglish,
                                 int32_t other = kLanguageSpanish) {
    CDirectionLexicon::Create(m_lexicon, &m_files, language, other, m_list);
    return static_cast<CDirectionLexicon*>(m_lexicon.GetLexicon());
  }

  STestMorphology m_morphology;
  CTestGrammarFactory m_factory{&m_morphology};
  CGrammarFactoryScope m_scope{&m_factory};
  CLexiconDataFileTable m_files;
  CDictionaryList* m_list = nullptr;
  CLexiconRef m_lexicon;
};

// The headwords (second texts) of a list's entries.
inline std::vector<std::string> Headwords(const CLexEntryRef& entries) {
  std::vector<std::string> words;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    words.push_back(entries.GetEntry(i).GetSecondText().GetText());
  return words;
}

inline std::vector<std::string> Translations(const CLexEntryRef& entries) {
  std::vector<std::string> words;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    words.push_back(entries.GetEntry(i).GetBaseText().GetText());
  return words;
}
