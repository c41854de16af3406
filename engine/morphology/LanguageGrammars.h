// The grammars of the languages that have a morphology: they own the
// language's morphology object, its inflection-code table and the
// inflection guesser attached to the morphology, and answer the lexicon's
// analysis, form and class questions through them.
//
// CMorphologyGrammarFactory makes them (English 1000 and Spanish 1001);
// the engine installs it with SetGrammarFactory.
#pragma once

#include <cstdint>

#include "engine/model/LanguageGrammar.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/morphology/InflectionGuesser.h"
#include "engine/morphology/Morphology.h"

class CDictEntryRef;
class CNodeRef;
class CTableFile;

class CMorphologyGrammar : public CLanguageGrammar {
public:
  // Creates the morphology (its error, if any, becomes the grammar's and no
  // code table is made), then the code table (its error becomes the
  // grammar's); attaches the guesser to the morphology and gives the
  // morphology the guesser.
  CMorphologyGrammar(CDictionary* dictionaries, CTableFile* tables, int32_t language);
  ~CMorphologyGrammar() override;

  bool HasMorphology() const override;
  bool AnalyzeWord(const CLangString& word, CLexEntryRef& entries) override;
  bool AnalyzeWordAs(const CLangString& form, CLexEntryRef& entries,
                     const CPoolString& lemma) override;
  bool AttachFeatureSets(CLexEntryRef& entries, int32_t index) override;
  bool VerifyReadingsByFormList(const CLangString& key, const CTextItemArray& formList,
                                CLexEntryRef& entries, CPoolStringArray& forms) override;
  void ListForms(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                 const CNamedValuesList& values, CPoolStringArray& forms) override;
  void ListFormsWithCodes(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                          const CNamedValuesList& values, CTextItemArray& forms) override;
  void ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                        const CNamedValuesList& values, uint8_t form, uint8_t subForm,
                        CTextItemArray& forms) override;
  void AssignClasses(CLexEntryRef& entries) override;
  uint8_t GuessClass(const CPoolString& word, uint8_t partOfSpeech,
                     const CAttrBitSet& attributes) override;
  // The clitic and contraction splitters of the lexicon's language.
  bool SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                    CLangString& rest) override;
  bool SplitContraction(CLexicon& lexicon, const CPoolString& word, CPoolString parts[3],
                        uint8_t codes[3]) override;

  const CMorphologyRef& GetMorphology() const { return m_morphology; }
  const CInflectionCodeTableRef& GetCodeTable() const { return m_codes; }

protected:
  // The common steps of a word's inflection (InflectWord): a word node's
  // preceding and trailing words, its agreement node, the '*' marks of a
  // target expression and the compound prefix; each word to inflect goes to
  // InflectOne. Number nodes get an ordinal ending when ordinals is set and
  // the rules asked for one; otherwise they are left alone.
  void InflectTargetWord(const CNodeRef& node, const CNodeRef& root, CLexiconRef* target,
                         bool ordinals);
  // The form of one word for the agreement node; empty when the paradigm
  // lacks it. The word itself here.
  virtual CPoolString InflectOne(const CPoolString& word, const CDictEntryRef& record,
                                 const CNodeRef& node, const CNodeRef& agreement);

private:
  CMorphologyRef m_morphology;
  CInflectionCodeTableRef m_codes;
  CInflectionGuesser m_guesser;
};

class CEnglishGrammar : public CMorphologyGrammar {
public:
  CEnglishGrammar(CDictionary* dictionaries, CTableFile* tables);
  ~CEnglishGrammar() override;
  bool StripReflexive(CPoolString& headword) override;
  bool GetLanguageFlag() override;
  // The word's surface text from the rules' attributes (numbers as
  // ordinals, nouns, adjectives, adverbs and personal pronouns in their
  // forms, marked words of target expressions).
  void InflectWord(const CNodeRef& word, const CNodeRef& root, CLexiconRef* target,
                   CLexiconRef* source) override;
  // The verb group: auxiliaries, modal, do-support, "not", the finite form
  // of the first verb; Aux and TargetWord of the node.
  void BuildVerbGroup(const CNodeRef& verb, const CNodeRef& root, CLexiconRef* target,
                      CLexiconRef* source) override;

  // The finite form of a verb. "be" takes its own forms whatever its
  // record's class; another verb without class (0) keeps its lemma.
  CPoolString FiniteForm(const CPoolString& word, const CDictEntryRef& record, int32_t tense,
                         int32_t mood, uint32_t person);

protected:
  CPoolString InflectOne(const CPoolString& word, const CDictEntryRef& record,
                         const CNodeRef& node, const CNodeRef& agreement) override;

private:
  void Generate(CPoolString& word, const CDictEntryRef& record, uint8_t subForm);
  CPoolString WordForm(const CPoolString& word, const CDictEntryRef& record,
                       const CNodeRef& node, const CNodeRef& agreement);
  CPoolString ParticipleForm(const CPoolString& word, const CDictEntryRef& record, int32_t code);
};

// The English word of a modal value ("used to", "to"; empty for others).
CPoolString EnglishModalWord(int32_t modal);
// "do not" -> "don't", "will not" -> "won't", "does not" -> "doesn't",
// "did not" -> "didn't"; any other text unchanged.
CPoolString EnglishNegativeContraction(const CPoolString& text);
// The digits with their ordinal ending: 1st, 2nd, 3rd, 4th, 11th, 12th,
// 13th, 111th, 21st.
CPoolString EnglishOrdinal(const CPoolString& digits);

class CSpanishGrammar : public CMorphologyGrammar {
public:
  CSpanishGrammar(CDictionary* dictionaries, CTableFile* tables);
  ~CSpanishGrammar() override;
  bool StripReflexive(CPoolString& headword) override;
  // Whether a reading has the form code of the part of speech (the Spanish
  // form-code table; a list that stands for one word record is tested on
  // the record's form flags in any slot).
  bool HasForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t form) override;
  // A verb reading that is an infinitive, gerund or participle (form codes
  // 17, 11, 10).
  bool IsNonFinite(CLexEntryRef& entries) override;
  // Answers 1 and leaves the list as it is: the readings are not narrowed.
  int32_t RestrictToForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t form) override;
  // "Forms" for form 1 of nouns, adjectives, demonstratives and possessive
  // adjectives; the morphology's name of a verb form; else empty.
  CPoolString GetFormName(uint8_t partOfSpeech, uint8_t form) override;
  // Words in gender and number with their agreement node; numbers stay.
  void InflectWord(const CNodeRef& word, const CNodeRef& root, CLexiconRef* target,
                   CLexiconRef* source) override;
  // The verb group with estar, ser, haber, ir a and the modal verbs, the
  // object clitics (in front, or attached with the written accent), "se"
  // and "no"; Aux and TargetWord of the node.
  void BuildVerbGroup(const CNodeRef& verb, const CNodeRef& root, CLexiconRef* target,
                      CLexiconRef* source) override;
  // The clitic of a pronoun node in its case; empty for none.
  CPoolString PronounForm(const CNodeRef& pronoun);

protected:
  CPoolString InflectOne(const CPoolString& word, const CDictEntryRef& record,
                         const CNodeRef& node, const CNodeRef& agreement) override;

private:
  CPoolString Generate(const CPoolString& word, const CDictEntryRef& record, uint8_t form,
                       uint8_t subForm);
  CPoolString ParticipleForm(const CPoolString& word, const CDictEntryRef& record, int32_t code,
                             bool agree, uint32_t gender, uint32_t number);
  CPoolString FiniteForm(const CPoolString& word, const CDictEntryRef& record, int32_t tense,
                         int32_t mood, uint32_t person, bool agree, uint32_t gender,
                         uint32_t number);
};

// Makes the grammar of English or Spanish over the tables of the reader
// that the lexicon's data-file set is (the engine's set derives from
// CTableFile), else over those of the reader given here.
class CMorphologyGrammarFactory : public CGrammarFactory {
public:
  explicit CMorphologyGrammarFactory(CTableFile* tables = nullptr) : m_tables(tables) {}
  CLanguageGrammar* MakeGrammar(CDictionary* dictionaries, CLexiconDataFiles* files,
                                int32_t language) override;

private:
  CTableFile* m_tables;
};

// The Spanish verb of a modal value and its inflection class ("querer" for
// the want-to modal; empty and 255 for values without verb).
CPoolString SpanishModalVerb(int32_t modal);
uint8_t SpanishModalClass(int32_t modal);
