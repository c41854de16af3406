// The grammar of one language, owned by that language's lexicon: the
// operations through which the engine reaches the language's synthesis and
// analysis. The base class gives every operation its neutral answer, but
// strips the reflexive endings of English and Spanish; the grammars of the
// languages replace the rest.
//
// The lexicon reaches the language's morphology only through its grammar:
// the analysis and form operations below answer here as a morphology
// without tables does (entries found in the dictionaries stay found, no
// word has forms), the clitic and contraction splitters split nothing.
// The grammars that own a real morphology (engine/morphology) replace
// them.
//
// Grammars are made by CLanguageGrammarRef::Create through the installed
// grammar factory (SetGrammarFactory); without one the base grammar of the
// language is made.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"

class CAttrBitSet;
class CLexiconDataFiles;
class CDictionary;
class CLexEntryRef;
class CLexicon;
class CLexiconRef;
class CNodeRef;

class CLanguageGrammar : public CEngineObject {
public:
  explicit CLanguageGrammar(int32_t language) : m_language(language) {}
  virtual ~CLanguageGrammar() = default;
  CLanguageGrammar(const CLanguageGrammar&) = delete;
  CLanguageGrammar& operator=(const CLanguageGrammar&) = delete;

  // Inflects the target word of the node in place.
  virtual void InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* target,
                           CLexiconRef* source);
  // Builds the verb group of the node in the target tree.
  virtual void BuildVerbGroup(const CNodeRef& verb, const CNodeRef& second, CLexiconRef* target,
                              CLexiconRef* source);
  // Removes the language's reflexive ending from a head word (English and
  // Spanish; other languages have none); true when the word was changed.
  virtual bool StripReflexive(CPoolString& headword);
  virtual bool IsNonFinite(CLexEntryRef& entries);
  virtual int32_t RestrictToForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t form);
  virtual CPoolString GetFormName(uint8_t partOfSpeech, uint8_t form);
  virtual CPoolString GetFormText(uint8_t partOfSpeech, uint8_t form);
  virtual bool GetLanguageFlag();
  virtual bool HasForm(CLexEntryRef& entries, uint8_t partOfSpeech, uint8_t form);

  // --- What the lexicon asks of the language's morphology ---
  // Whether the grammar has a morphology object; false here.
  virtual bool HasMorphology() const;
  // The readings of an inflected form: here the entries given, which stay
  // found (false for an empty word or an empty list).
  virtual bool AnalyzeWord(const CLangString& word, CLexEntryRef& entries);
  // The readings of form as a form of lemma: false for an empty form; when
  // the list has entries and the form is the lemma's text, those entries
  // (their feature sets attached); otherwise the readings that generate
  // the form, none here.
  virtual bool AnalyzeWordAs(const CLangString& form, CLexEntryRef& entries,
                             const CPoolString& lemma);
  // Attaches the paradigm feature sets (index -1: every entry); true and no
  // change here.
  virtual bool AttachFeatureSets(CLexEntryRef& entries, int32_t index);
  // Confirms the readings one of whose listed forms has the key; appends
  // the confirmed surface forms. No forms here: false.
  virtual bool VerifyReadingsByFormList(const CLangString& key, const CTextItemArray& formList,
                                        CLexEntryRef& entries, CPoolStringArray& forms);
  // Every generated form of the lemma; nothing here.
  virtual void ListForms(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                         const CNamedValuesList& values, CPoolStringArray& forms);
  // Every form other than the lemma as {0, form, sub-form, text}; nothing
  // here.
  virtual void ListFormsWithCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                  uint8_t inflectionClass, const CNamedValuesList& values,
                                  CTextItemArray& forms);
  // The items of ListFormsWithCodes whose codes are (form, sub-form), in
  // the same order; here picked from the whole list, a grammar with its
  // own tables makes only that form.
  virtual void ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech,
                                uint8_t inflectionClass, const CNamedValuesList& values,
                                uint8_t form, uint8_t subForm, CTextItemArray& forms);
  // The inflection guesser: classes for entries without one (nothing
  // here), the class of a headword (255, none found, here).
  virtual void AssignClasses(CLexEntryRef& entries);
  virtual uint8_t GuessClass(const CPoolString& word, uint8_t partOfSpeech,
                             const CAttrBitSet& attributes);
  // Looks the word up without its enclitic pronouns into the entries; on
  // success the word is left without them and rest holds them. Sets the
  // lexicon's clitic mark (0, or 14 after a split). Splits nothing here.
  virtual bool SplitClitics(CLexicon& lexicon, CLexEntryRef& entries, CLangString& word,
                            CLangString& rest);
  // The parts (in text order, unused ones empty) and part-of-speech hints
  // (0 none) of a contracted word; false here.
  virtual bool SplitContraction(CLexicon& lexicon, const CPoolString& word, CPoolString parts[3],
                                uint8_t codes[3]);

  int32_t GetLanguage() const { return m_language; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  int32_t m_error = 0;
  int32_t m_language;
};

// Counted handle of a grammar. Copies share the grammar; the last release
// destroys it.
class CLanguageGrammarRef {
public:
  CLanguageGrammarRef() = default;
  // Takes a grammar made with NewObject; the handle holds its first
  // reference.
  explicit CLanguageGrammarRef(CLanguageGrammar* grammar);
  CLanguageGrammarRef(const CLanguageGrammarRef& other);
  // Nothing when both already hold the same grammar (the error word is then
  // not copied).
  CLanguageGrammarRef& operator=(const CLanguageGrammarRef& other);
  ~CLanguageGrammarRef() { Release(); }

  void Release();
  bool IsEmpty() const { return m_grammar == nullptr; }
  CLanguageGrammar* GetGrammar() const { return m_grammar; }

  // Releases what the handle holds and makes the grammar of the language
  // through the installed factory (the base grammar without one): English
  // (1000) and Spanish (1001) only; any other language leaves the handle
  // empty with error 3000, as does memory that fails. A grammar's own
  // error word moves into the handle; the grammar stays attached.
  void Create(CDictionary* dictionaries, CLexiconDataFiles* files, int32_t language);

  // Forwarders: nothing, or false, without grammar.
  void InflectWord(const CNodeRef& word, const CNodeRef& second, CLexiconRef* target,
                   CLexiconRef* source) const;
  void BuildVerbGroup(const CNodeRef& verb, const CNodeRef& second, CLexiconRef* target,
                      CLexiconRef* source) const;
  bool StripReflexive(CPoolString& headword) const;

  // The handle that stands in where a lexicon has no grammar.
  static const CLanguageGrammarRef& Empty();

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CLanguageGrammar* m_grammar = nullptr;
};

// The maker of the grammars of the languages. The layer that knows the
// morphologies implements it; the engine (or a test) installs it.
class CGrammarFactory {
public:
  virtual ~CGrammarFactory() = default;
  // A grammar made with NewObject, or null when memory fails.
  virtual CLanguageGrammar* MakeGrammar(CDictionary* dictionaries, CLexiconDataFiles* files,
                                        int32_t language) = 0;
};

// Installs the factory (not owned; null returns to the base grammar) and
// answers the one installed before.
CGrammarFactory* SetGrammarFactory(CGrammarFactory* factory);

// The reflexive endings of the two grammars of the engine:
// English loses a final " oneself" ("wash oneself" -> "wash");
// Spanish: a word of at least four characters ending in "arse", "erse" or
// "irse" loses its last two characters ("lavarse" -> "lavar").
bool StripEnglishReflexive(CPoolString& headword);
bool StripSpanishReflexive(CPoolString& headword);
