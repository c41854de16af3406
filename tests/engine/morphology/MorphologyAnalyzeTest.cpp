#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AgreementTables.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/morphology/InflectionGuesser.h"
#include "engine/morphology/Morphology.h"
#include "platform/Heap.h"
#include "tests/engine/morphology/HeadwordDictionary.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// The Spanish test tables with whole-word patterns for ser and ir (so that
// analysis restores their lemmas), a feminine noun class whose plural is
// sub-form 4, a pair ending, an ending searched anywhere, and a class row.
std::string SpanishAnalysisSource() {
  std::string source = kSpanishSource;
  auto replaceIn = [&source](const char* paradigm, const char* from, const char* to) {
    size_t at = source.find(paradigm);
    const size_t end = source.find("paradigm", at + 1);
    while ((at = source.find(from, at)) != std::string::npos && at < end)
      source.replace(at, std::strlen(from), to);
  };
  replaceIn("paradigm Verb 5", "step ! ;", "step ser! ;");
  replaceIn("paradigm Verb 6", "step ! ;", "step ir! ;");
  source +=
      "paradigm Noun 4\n"
      "form 1\n"
      "step $ ; ; ; ; s\n"
      "ending ie,o ; 4 ; e,ar$\n"
      "ending ue ; ; o\n"
      "classrow -ar ; Verb ; 1 ; 2\n";
  return source;
}

// The headword dictionary, recording every look-up.
class CAnalysisDictionary : public CHeadwordDictionary {
public:
  using CHeadwordDictionary::CHeadwordDictionary;

  bool Lookup(CPoolString word, CLexEntryRef& entries) override {
    lookups.push_back(word.GetText());
    return CDictionary::Lookup(word, entries);
  }

  std::vector<std::string> lookups;
};

// The codes of a reading as "form/sub-form" pieces.
std::string CodesOf(const CLexEntryRef& readings, uint32_t i) {
  std::string codes;
  const CTextItemArray& items = readings.GetEntry(i).GetTextItems();
  for (uint32_t k = 0; k < items.GetCount(); ++k) {
    if (!codes.empty())
      codes += " ";
    codes += std::to_string(items.At(k).codeA) + "/" + std::to_string(items.At(k).codeB);
  }
  return codes;
}

struct SReading {
  std::string lemma;
  uint8_t partOfSpeech;
  std::string codes;
};

std::vector<SReading> ReadingsOf(const CLexEntryRef& readings) {
  std::vector<SReading> out;
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    if (readings.GetEntryMark(i) != 0)
      continue;
    out.push_back(SReading{readings.GetEntryText(i, false).GetText(),
                           readings.GetEntryPos(i, false), CodesOf(readings, i)});
  }
  return out;
}

class AnalysisTest : public MorphologyTree {
protected:
  void Start(int32_t language) {
    m_dictionary = NewObject<CAnalysisDictionary>(language);
    if (language == kLanguageSpanish) {
      PutTables("Spanish.VER", WriteTables(SpanishAnalysisSource().c_str()));
      m_dictionary->Add("hablar", kPosVerb, 1);
      m_dictionary->Add("comer", kPosVerb, 2);
      m_dictionary->Add("vivir", kPosVerb, 3);
      m_dictionary->Add("pensar", kPosVerb, 4);
      m_dictionary->Add("ser", kPosVerb, 5);
      m_dictionary->Add("ir", kPosVerb, 6);
      m_dictionary->Add("casa", kPosNoun, 4);
      m_dictionary->Add("mirar", kPosVerb, 0);
    } else {
      PutTables("English.VER", WriteTables(kEnglishSource));
      m_dictionary->Add("stop", kPosVerb, 1);
      m_dictionary->Add("go", kPosVerb, 41);
      m_dictionary->Add("be", kPosVerb, 32);
      m_dictionary->Add("house", kPosNoun, 1);
      m_dictionary->Add("house", kPosVerb, 1);
    }
    m_handle.Create(&m_reader, m_dictionary, language);
    ASSERT_EQ(m_handle.GetError(), 0) << CapturedMessages();
    m_language = language;
  }
  void TearDown() override {
    m_handle.Release();
    DeleteObject(m_dictionary);
    MorphologyTree::TearDown();
  }
  CMorphology& Morphology() { return *m_handle.GetMorphology(); }
  CLangString Word(const char* utf8) const {
    CLangString word(m_language);
    word.SetText(CPoolString(Ansi(utf8).c_str()));
    return word;
  }
  // The readings that analysis finds for the word, from an empty list.
  std::vector<SReading> Analyze(const char* utf8, bool* found = nullptr) {
    CTranslationRef readings(1, m_language, kLanguageEnglish);
    bool answer = Morphology().AnalyzeWord(Word(utf8), readings);
    if (found != nullptr)
      *found = answer;
    m_last = readings;
    return ReadingsOf(readings);
  }
  // The number (from 1) of the ending record of a text and restore pattern.
  uint32_t EndingNumber(const char* text, const char* pattern) {
    const CGrowArray<CEndingRule>& endings = Morphology().GetEndings();
    for (uint32_t i = 0; i < endings.GetCount(); ++i) {
      const CEndingRule& ending = endings.At(i);
      const CPoolString restore =
          Morphology().GetLemmaPatterns().At(ending.patternNumber - 1u).text;
      if (ending.text.Compare(Ansi(text).c_str()) == kCompareEqual &&
          restore.Compare(pattern) == kCompareEqual)
        return i + 1;
    }
    ADD_FAILURE() << "no ending " << text << " ; " << pattern;
    return 0;
  }

  CAnalysisDictionary* m_dictionary = nullptr;
  CMorphologyRef m_handle;
  CTranslationRef m_last;
  int32_t m_language = kLanguageNone;
};

}  // namespace

TEST_F(AnalysisTest, SpanishWordsByEndings) {
  Start(kLanguageSpanish);
  struct Case {
    const char* word;
    std::string lemma;
    std::string codes;
  };
  const Case cases[] = {
      // Keys ignore accents, so hablo also reads as the preterite hab-ló.
      {"hablo", "hablar", "2/1 3/3"},
      {"comieron", "comer", "3/6"},
      {"vivimos", "vivir", "2/4 3/4"},
      {"casas", "casa", "1/4"},
      {"es", "ser", "2/3"},
      {"son", "ser", "2/6"},
      {"fui", "ser", "3/1"},
      {"hablábamos", "hablar", "4/4"},
  };
  for (const Case& c : cases) {
    bool found = false;
    std::vector<SReading> readings = Analyze(c.word, &found);
    EXPECT_TRUE(found) << c.word;
    ASSERT_GE(readings.size(), 1u) << c.word;
    EXPECT_EQ(readings[0].lemma, c.lemma) << c.word;
    EXPECT_EQ(readings[0].codes, c.codes) << c.word;
  }
  // fui is also a form of ir.
  std::vector<SReading> fui = Analyze("fui");
  ASSERT_EQ(fui.size(), 2u);
  EXPECT_EQ(fui[1].lemma, "ir");
  EXPECT_EQ(fui[1].codes, "3/1");
}

TEST_F(AnalysisTest, CodesBecomeTheFormFlagSetThatAgreementReads) {
  Start(kLanguageSpanish);
  Analyze("casas");
  ASSERT_EQ(m_last.GetCount(), 1u);
  const CFeatureSet flags = m_last.GetEntryFeatures(0);
  EXPECT_EQ(flags.Get(1), 8);
  const CAgreementTables& spanish = GetAgreementTables(kLanguageSpanish);
  EXPECT_TRUE(spanish.AllowsValue(kPosNoun, kFormPlural, flags));
  EXPECT_TRUE(spanish.AllowsValue(kPosNoun, kFormFeminineMorph, flags));
  EXPECT_FALSE(spanish.AllowsValue(kPosNoun, kFormSingular, flags));
  EXPECT_FALSE(spanish.AllowsValue(kPosNoun, kFormMasculineMorph, flags));

  Analyze("vivimos");
  ASSERT_EQ(m_last.GetCount(), 1u);
  EXPECT_EQ(m_last.GetEntryFeatures(0).Get(2), 8);
  EXPECT_EQ(m_last.GetEntryFeatures(0).Get(3), 8);
}

TEST_F(AnalysisTest, TwoEndingsToOneLemmaLookItUpOnce) {
  Start(kLanguageSpanish);
  Analyze("hablo");
  // "o" and "ó" both restore hablar; the pair ending ie,o and the ending
  // ue do not occur in the word and make no candidate.
  EXPECT_EQ(m_dictionary->lookups, (std::vector<std::string>{"HABLAR", "HABLER", "HABLIR"}));
  const CEndingRule& pair = Morphology().GetEndings().At(EndingNumber("ie,o", "e,ar$") - 1);
  const CEndingRule& anywhere = Morphology().GetEndings().At(EndingNumber("ue", "o") - 1);
  CLangString word = Word("HABLO");
  EXPECT_EQ(Morphology().FindEnding(pair, word, true), kNoEndingPosition);
  EXPECT_EQ(Morphology().FindEnding(anywhere, word, false), kNoEndingPosition);
  EXPECT_FALSE(Morphology().EndingApplies(1, word, pair));
  // Where the texts occur, they rewrite the word.
  EXPECT_EQ(Morphology().FindEnding(pair, Word("PIENSO"), true), 1);
  CLangString pienso = Word("PIENSO");
  EXPECT_TRUE(Morphology().EndingApplies(1, pienso, pair));
  CLangString pattern = Word("E,AR$");
  EXPECT_TRUE(Morphology().ApplyEndingPair(pienso, pattern, pair));
  EXPECT_STREQ(pienso.GetText(), "PENSO");
  m_dictionary->lookups.clear();
  Analyze("puedo");
  EXPECT_EQ(m_dictionary->lookups,
            (std::vector<std::string>{"PUEDAR", "PUEDER", "PUEDIR", "PODO"}));
}

TEST_F(AnalysisTest, VerificationKeepsOnlyReadingsOfListedEndings) {
  Start(kLanguageSpanish);
  auto verify = [this](std::vector<uint32_t> numbers) {
    CGrowArray<uint32_t> endings;
    for (uint32_t n : numbers)
      endings.Append(n);
    CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
    m_dictionary->Lookup(CPoolString("HABLAR"), readings);
    const bool kept = Morphology().VerifyReadings(Word("HABLO"), endings, readings);
    return std::make_pair(kept, readings.GetEntryMark(0) == 0 ? CodesOf(readings, 0) : "marked");
  };
  // The ending of comer's present rewrote a candidate, but hablar gives
  // hablo only through endings that did not.
  EXPECT_EQ(verify({EndingNumber("o", "er$")}), std::make_pair(false, std::string("marked")));
  EXPECT_EQ(verify({EndingNumber("o", "er$"), EndingNumber("o", "ar$")}),
            std::make_pair(true, std::string("2/1")));
  EXPECT_EQ(verify({}), std::make_pair(true, std::string("2/1 3/3")));
}

TEST_F(AnalysisTest, MarkingSharedCodesAndPartsOfSpeechWithoutForms) {
  Start(kLanguageSpanish);
  CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
  auto add = [&readings](const char* text, uint8_t pos, uint8_t inflectionClass,
                         const char* formNames = "") {
    CDictEntryRef entry;
    entry.CreateWith(CPoolString(text), pos, inflectionClass, CFeatureSet(0), CAttrBitSet(),
                     CPoolString(text), CPoolString(), CPoolString(formNames));
    readings.AddEntry(entry);
  };
  add("hablar", kPosVerb, 1);
  add("hablar", kPosVerb, 1);           // a second sense: the same codes
  add("hablar", kPosPreposition, 1);    // no forms: marked
  add("hablar", kPosVerb, 0);           // no class: marked
  add("hablar", kPosVerb, 0, "Forms");  // no class, but an inflected form: left
  add("hablar", kPosPhrase, 1);         // a phrase: left
  add("hablar", kPosVerb, 200);         // no paradigm: marked
  const CGrowArray<uint32_t> none;
  EXPECT_TRUE(Morphology().VerifyReadings(Word("hablo"), none, readings));
  const uint8_t marks[] = {0, 0, 1, 1, 0, 0, 1};
  for (uint32_t i = 0; i < 7; ++i)
    EXPECT_EQ(readings.GetEntryMark(i), marks[i]) << i;
  EXPECT_EQ(CodesOf(readings, 0), "2/1 3/3");
  EXPECT_EQ(CodesOf(readings, 1), "2/1 3/3");
  EXPECT_EQ(CodesOf(readings, 4), "");

  // Without forms, the surface form is the text itself, accents ignored.
  CTranslationRef preposition(1, kLanguageSpanish, kLanguageEnglish);
  CDictEntryRef entry;
  const CPoolString segun(Ansi("según").c_str());
  entry.CreateWith(segun, kPosPreposition, 0, CFeatureSet(0), CAttrBitSet(), segun, CPoolString(),
                   CPoolString());
  preposition.AddEntry(entry);
  EXPECT_TRUE(Morphology().MatchSurfaceForm(Word("segun"), preposition, 0));
  EXPECT_FALSE(Morphology().MatchSurfaceForm(Word("sobre"), preposition, 0));
}

TEST_F(AnalysisTest, SurfaceFormsSetTheSubFormMasks) {
  Start(kLanguageSpanish);
  CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
  m_dictionary->Lookup(CPoolString("HABLAR"), readings);
  EXPECT_TRUE(Morphology().MatchSurfaceForm(Word("hable"), readings, 0));
  const CFeatureSet flags = readings.GetEntryFeatures(0);
  EXPECT_EQ(flags.Get(3), 1);      // hablé, accents ignored
  EXPECT_EQ(flags.Get(7), 1 | 4);  // hable, first and third person
  EXPECT_EQ(flags.Get(9), 4);      // the imperative's third person
  EXPECT_EQ(flags.Get(2), 0);
  uint8_t mask = 0xFF;
  EXPECT_FALSE(Morphology().MatchSubForms(Word("xyz"), readings, 0, 2, mask));
  EXPECT_EQ(mask, 0);
}

TEST_F(AnalysisTest, TheFullFormIndexGivesTheCandidates) {
  Start(kLanguageSpanish);
  m_dictionary->withIndex = true;
  m_dictionary->AddForm("pienso", 2, 1, "pensar");
  m_dictionary->AddForm("pienso", 7, 1, "pensar");  // a code that does not fit
  std::vector<SReading> readings = Analyze("pienso");
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].lemma, "pensar");
  EXPECT_EQ(readings[0].codes, "2/1");
  // Consecutive candidates of one lemma are looked up once.
  EXPECT_EQ(m_dictionary->lookups, std::vector<std::string>{"PENSAR"});
  // With an index, endings are not tried.
  bool found = true;
  EXPECT_TRUE(Analyze("hablo", &found).empty());
  EXPECT_FALSE(found);
}

TEST_F(AnalysisTest, EnglishWordsAndTheBePlaceholders) {
  Start(kLanguageEnglish);
  std::vector<SReading> houses = Analyze("houses");
  ASSERT_EQ(houses.size(), 2u);
  EXPECT_EQ(houses[0].codes, "1/2");  // the noun's plural
  EXPECT_EQ(houses[1].codes, "1/2");  // the verb's third person
  std::vector<SReading> stopped = Analyze("stopped");
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].lemma, "stop");
  EXPECT_EQ(stopped[0].codes, "1/3 1/4");

  m_dictionary->withIndex = true;
  m_dictionary->AddForm("went", 1, 3, "go");
  for (const char* be : {"is", "am", "are", "be"})
    m_dictionary->AddForm(be, 1, 2, "be");
  std::vector<SReading> went = Analyze("went");
  ASSERT_EQ(went.size(), 1u);
  EXPECT_EQ(went[0].lemma, "go");
  EXPECT_EQ(went[0].codes, "1/3");
  for (const char* be : {"is", "am", "are"}) {
    std::vector<SReading> readings = Analyze(be);
    ASSERT_EQ(readings.size(), 1u) << be;
    EXPECT_EQ(readings[0].lemma, "be");
    EXPECT_EQ(readings[0].codes, "1/2");
    // The code carries the word itself.
    EXPECT_EQ(std::string(m_last.GetEntry(0).GetTextItems().At(0).text.GetText()),
              CPoolString(be).Upper().GetText());
  }
  bool found = true;
  EXPECT_TRUE(Analyze("be", &found).empty());
  EXPECT_FALSE(found);

  // MatchSurfaceForm reads "@be" the same way.
  CTranslationRef readings(1, kLanguageEnglish, kLanguageSpanish);
  m_dictionary->Lookup(CPoolString("BE"), readings);
  EXPECT_TRUE(Morphology().MatchSurfaceForm(Word("is"), readings, 0));
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), 2);
  EXPECT_TRUE(Morphology().MatchSurfaceForm(Word("were"), readings, 0));
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), 4);
  EXPECT_TRUE(Morphology().MatchSurfaceForm(Word("be"), readings, 0));
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), 1);
  EXPECT_FALSE(Morphology().MatchSurfaceForm(Word("bees"), readings, 0));
}

TEST_F(AnalysisTest, AFinalApostropheTriesEveryForm) {
  Start(kLanguageEnglish);
  m_dictionary->withIndex = true;
  // The index codes only the singular; the word is the plural possessive.
  m_dictionary->AddForm("houses'", 1, 1, "house");
  std::vector<SReading> readings = Analyze("houses'");
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].lemma, "house");
  EXPECT_EQ(readings[0].codes, "1/4");
}

TEST_F(AnalysisTest, NoEndingNoIndexAndTheFoundValuePassedIn) {
  Start(kLanguageSpanish);
  for (bool given : {false, true}) {
    CTranslationRef result(1, kLanguageSpanish, kLanguageEnglish);
    bool found = given;
    EXPECT_EQ(Morphology().AnalyzeByEndings(Word("xyzq"), result, found), given);
    EXPECT_EQ(found, given);
    EXPECT_EQ(result.GetCount(), 0u);
  }
  EXPECT_TRUE(m_dictionary->lookups.empty());
  bool found = true;
  EXPECT_TRUE(Analyze("", &found).empty());
  EXPECT_FALSE(found);
}

TEST_F(AnalysisTest, GivenReadingsGetTheirFeatureSetsAndTheGuesserClasses) {
  Start(kLanguageSpanish);
  // A word found as it stands keeps its reading, with its paradigm's
  // feature set; a class without paradigm marks it.
  CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
  m_dictionary->Lookup(CPoolString("HABLAR"), readings);
  CDictEntryRef odd;
  odd.CreateWith(CPoolString("hablar"), kPosNoun, 200, CFeatureSet(0), CAttrBitSet(),
                 CPoolString("hablar"), CPoolString(), CPoolString());
  readings.AddEntry(odd);
  EXPECT_TRUE(Morphology().AnalyzeWord(Word("hablar"), readings));
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(1), 31);
  EXPECT_EQ(readings.GetEntryFeatures(0).Get(2), 63);
  EXPECT_NE(readings.GetEntryMark(1), 0);

  // mirar has no class in the dictionary: without a guesser no reading of
  // miro is confirmed; with one it gets the class of -ar verbs.
  EXPECT_TRUE(Analyze("miro").empty());
  CInflectionGuesser guesser;
  guesser.Attach(m_handle);
  Morphology().SetInflectionGuesser(&guesser);
  std::vector<SReading> miro = Analyze("miro");
  Morphology().SetInflectionGuesser(nullptr);
  ASSERT_EQ(miro.size(), 1u);
  EXPECT_EQ(miro[0].lemma, "mirar");
  EXPECT_EQ(miro[0].codes, "2/1 3/3");
}

TEST_F(AnalysisTest, AnalysisAsALemmaAndByAFormList) {
  Start(kLanguageSpanish);
  CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
  m_dictionary->Lookup(CPoolString("HABLAR"), readings);
  EXPECT_TRUE(Morphology().AnalyzeWordAs(Word("hablar"), readings, CPoolString("hablar")));
  EXPECT_EQ(CodesOf(readings, 0), "");
  EXPECT_TRUE(Morphology().AnalyzeWordAs(Word("hablaste"), readings, CPoolString("hablar")));
  EXPECT_EQ(CodesOf(readings, 0), "3/2");

  CTextItemArray formList;
  formList.Append(CTextItem{0, 2, 1, CPoolString("hablar")});
  formList.Append(CTextItem{0, 3, 3, CPoolString("hablar")});
  formList.Append(CTextItem{0, 4, 1, CPoolString("hablar")});
  CPoolStringArray forms;
  CTranslationRef fresh(1, kLanguageSpanish, kLanguageEnglish);
  m_dictionary->Lookup(CPoolString("HABLAR"), fresh);
  EXPECT_TRUE(Morphology().VerifyReadingsByFormList(Word("hablo"), formList, fresh, forms));
  ASSERT_EQ(forms.GetCount(), 2u);
  EXPECT_STREQ(forms.At(0).GetText(), "hablo");
  EXPECT_STREQ(forms.At(1).GetText(), Ansi("habló").c_str());

  // The handle asks its morphology; an empty handle confirms nothing.
  CPoolStringArray byHandle;
  CTranslationRef again(1, kLanguageSpanish, kLanguageEnglish);
  m_dictionary->Lookup(CPoolString("HABLAR"), again);
  EXPECT_TRUE(m_handle.VerifyReadingsByFormList(Word("hablo"), formList, again, byHandle));
  EXPECT_EQ(byHandle.GetCount(), 2u);
  CPoolStringArray none;
  EXPECT_FALSE(CMorphologyRef().VerifyReadingsByFormList(Word("hablo"), formList, again, none));
  EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(AnalysisTest, LongWordsAndMemoryFailure) {
  Start(kLanguageSpanish);
  const std::string stem(299, 'x');
  m_dictionary->Add(stem + "ar", kPosVerb, 1);
  std::vector<SReading> readings = Analyze((stem + "o").c_str());
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].lemma, stem + "ar");
  EXPECT_EQ(readings[0].codes, "2/1 3/3");
  EXPECT_TRUE(Analyze(std::string(300, 'q').c_str()).empty());

  CTranslationRef result(1, kLanguageSpanish, kLanguageEnglish);
  bool found = true;
  const CLangString hablo = Word("hablo");
  {
    CAllocationFailureScope refuse(0, 1);
    EXPECT_FALSE(Morphology().AnalyzeByEndings(hablo, result, found));
  }
  EXPECT_FALSE(found);
  EXPECT_EQ(Morphology().GetError(), kerr::kOutOfMemory);
  Morphology().ClearError();
}
