// The grammar of one language, owned by that language's lexicon: the
// operations through which the engine reaches the language's synthesis and
// analysis. The base class gives every operation its neutral answer, but
// strips the reflexive endings of English and Spanish; the grammars of the
// languages replace the rest.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

class CLexEntryRef;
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

// The reflexive endings of the two grammars of the engine:
// English loses a final " oneself" ("wash oneself" -> "wash");
// Spanish: a word of at least four characters ending in "arse", "erse" or
// "irse" loses its last two characters ("lavarse" -> "lavar").
bool StripEnglishReflexive(CPoolString& headword);
bool StripSpanishReflexive(CPoolString& headword);
