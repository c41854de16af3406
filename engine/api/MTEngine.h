// The engine object as far as its per-direction dictionary operations
// reach: the pair sessions (each bound to a direction's source and target
// lexicon, with a status word, an interface language and a dictionary
// order), the data-file set, the three query caches and the cache of
// language definitions. It serves a host that holds the engine itself (a
// dictionary editor); of these operations the translation road runs only
// RefreshPairSession, before every sentence.
//
// Session frame: an index outside the session array gives the operation's
// empty answer and leaves every status alone; a session bound to no
// direction gets status 1; otherwise the operation's pending error (0, or
// -1 when the direction has no lexicon) is left in the session's status,
// which GetSessionStatus reads and clears.
//
// Texts cross as wide strings, converted through the fixed Windows-1252
// tables.
#pragma once

#include <cstdint>

#include "engine/api/PairBinding.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/base/WideString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryInfo.h"
#include "engine/lexicon/FormEntry.h"
#include "engine/lexicon/LookupPosition.h"
#include "engine/lexicon/QueryCache.h"
#include "engine/model/AttrNameEntry.h"
#include "engine/model/StringPairList.h"

class CDataFileSet;
class CDirectionLexicon;
class CDictionaryList;
class CInflectionCodeTableRef;
class CLanguageDefinition;
class CLexiconRef;
class CNamedValuesList;
class CWordRef;

// One translation session of the engine.
class CPairSession : public CEngineObject {
public:
  CPairSession() = default;

  CPairBinding m_binding;
  int32_t m_status = 0;
  int32_t m_interfaceLanguage = 9;  // Windows primary language id
  CDictionaryStateArray m_states;
};

class CMTEngine : public CEngineObject {
public:
  explicit CMTEngine(CDataFileSet* files = nullptr);
  virtual ~CMTEngine();
  CMTEngine(const CMTEngine&) = delete;
  CMTEngine& operator=(const CMTEngine&) = delete;

  // --- Sessions ---
  // A new unbound session: its index, or -1 when memory fails.
  int32_t AddSession();
  // The session, or null for an invalid index.
  CPairSession* GetSession(int32_t session) const;
  int32_t GetSessionCount() const { return static_cast<int32_t>(m_sessions.GetCount()); }
  // The status word, which is then 0; 0 for an invalid index.
  int32_t GetSessionStatus(int32_t session);
  CDataFileSet* GetDataFiles() const { return m_files; }

  // Applies the session's order to the source list and carries its enabled
  // flags by dictionary name to the reverse direction's list. Status 1
  // when the session is bound to no direction. For a valid index.
  void RefreshPairSession(int32_t session);

  // --- Parts of speech and attributes ---
  virtual uint8_t GetLanguageIndex(int32_t langId);
  virtual int32_t GetPartOfSpeechCount();
  virtual CStringPair GetPartOfSpeechNames(int32_t session, int32_t partOfSpeech);
  virtual uint32_t GetPosAttributeCount(int32_t session, int32_t partOfSpeech);
  virtual CAttrNameEntry GetPosAttribute(int32_t session, int32_t partOfSpeech, int32_t index);
  virtual bool IsGermanNoun(int32_t session, int32_t partOfSpeech);

  // --- Word forms ---
  virtual uint32_t CountInflectionCodes(int32_t session, CWideString word, int32_t partOfSpeech,
                                        int32_t genderKind);
  virtual CFormEntry GetInflectionCode(int32_t session, int32_t partOfSpeech, CWideString word,
                                       int32_t genderKind, int32_t index);
  virtual uint8_t GuessInflectionClass(int32_t session, CWideString word, int32_t partOfSpeech,
                                       int32_t genderKind);
  virtual uint32_t CountWordForms(int32_t session, CWideString word, int32_t partOfSpeech,
                                  uint8_t wordClass, const CNamedValuesList* names);
  virtual CWideString GetWordForm(int32_t session, CWideString word, int32_t partOfSpeech,
                                  uint8_t wordClass, const CNamedValuesList* names, int32_t index);

  // --- Dictionaries ---
  virtual int32_t GetDictionaryCount(int32_t session);
  virtual CDictionaryInfo GetDictionaryInfo(int32_t session, int32_t n);
  virtual int32_t CreateDictionary(int32_t session, CWideString name, int32_t shared,
                                   CWideString description);
  virtual CDictionaryStateArray GetSessionDictionaryStates(int32_t session);
  virtual int32_t SetSessionDictionaryStates(int32_t session, CDictionaryStateArray states);
  virtual int32_t IgnoreDictionaryRequest(int32_t session, int32_t value, CWideString text);
  virtual bool HasExactHeadword(int32_t session, int32_t member, CWideString word);
  virtual CLookupPosition GetTranslations(int32_t session, int32_t member, CWideString word);
  virtual CLookupPosition GetTranslationsLocked(int32_t session, int32_t member, CWideString word);

  // --- Form-index updates of an edited word ---
  virtual int32_t UpdateWordForms(int32_t session, int32_t member, CWideString word,
                                  CLookupPosition position);
  virtual int32_t AddWordForms(int32_t session, int32_t member, CWideString word,
                               CLookupPosition position);
  virtual int32_t ReplaceWordForms(int32_t session, int32_t member, CWideString word,
                                   CLookupPosition position);
  virtual int32_t RemoveWordForms(int32_t session, int32_t member, CWideString word);

  virtual int32_t RemoveWord(int32_t session, int32_t member, CWideString word);
  virtual CWideString GetNextHeadword(int32_t session, int32_t member, CWideString word);
  virtual CWideString GetPreviousHeadword(int32_t session, int32_t member, CWideString word);
  virtual CWideString GetNextHeadwordAll(int32_t session, CWideString word);
  virtual CWideString GetPreviousHeadwordAll(int32_t session, CWideString word);

  // --- Word browse and abbreviations ---
  virtual int32_t IsKnownWord(int32_t session, CWideString word);
  virtual CWideString LocateWord(int32_t session, CWideString word);
  virtual CWideString GetNextWord(int32_t session, CWideString word);
  virtual CWideString GetPreviousWord(int32_t session, CWideString word);
  virtual CPoolStringArray GetAbbreviations(int32_t session);
  virtual CWideString GetFirstAbbreviation(int32_t session);
  virtual CWideString GetNextAbbreviation(int32_t session, CWideString abbreviation);

  // --- Language definitions ---
  // The cache index of the session's source-language definition (a null
  // entry when it could not be loaded); -1 when the cache cannot grow.
  int32_t GetLanguageDefinition(int32_t session);
  virtual int32_t CountInflections(int32_t session, int32_t partOfSpeech);
  virtual CWideString GetInflectionName(int32_t session, int32_t partOfSpeech, int32_t n);
  virtual int32_t CountForms(int32_t session, int32_t partOfSpeech, int32_t inflection);
  virtual CWideString GetFormName(int32_t session, int32_t partOfSpeech, int32_t inflection,
                                  int32_t n);
  virtual void GetFormAttributes(int32_t session, CWordRef& word, int32_t partOfSpeech,
                                 int32_t inflection, int32_t form);

protected:
  // The code table of a lexicon's grammar, or null (the real grammars'
  // table here).
  virtual const CInflectionCodeTableRef* GetCodeTable(CDirectionLexicon& lexicon);

private:
  // The session's source lexicon and its list: null when the handle holds
  // no lexicon of a direction.
  static CDirectionLexicon* DirectionOf(const CLexiconRef* handle);
  // The valid, bound session's source lexicon, or null; for a bound
  // session without lexicon the status is -1.
  CDirectionLexicon* SourceOf(CPairSession& session);
  // The definition of the session, or null.
  CLanguageDefinition* DefinitionOf(int32_t session);
  // Runs the frame of a dictionary operation: refresh, the call on the
  // source list, the list's error into the status; `empty` when invalid.
  template <typename Result, typename Call>
  Result DictionaryCall(int32_t session, Result empty, Call call);
  template <typename Call>
  int32_t FormIndexCall(int32_t session, CWideString& word, CLookupPosition* position, Call call);
  template <typename Result, typename Call>
  Result BrowseCall(int32_t session, Result empty, Call call);
  bool FillInflectionCodes(CDirectionLexicon* lexicon, const CPoolString& word,
                           uint8_t partOfSpeech, int32_t genderKind, CFormEntryArray& codes);
  CInflectionCacheEntryRef InflectionRecord(int32_t session, const CWideString& word,
                                            int32_t partOfSpeech, int32_t genderKind);
  CWordFormCacheEntryRef WordFormRecord(int32_t session, const CWideString& word,
                                        int32_t partOfSpeech, uint8_t wordClass,
                                        const CNamedValuesList* names);
  CPosAttrListRef AttributeRecord(int32_t session, int32_t partOfSpeech);

  CGrowArray<CPairSession*> m_sessions;
  CDataFileSet* m_files;
  CPosAttrListCache m_attributeCache{20};
  CInflectionCache m_inflectionCache{20};
  CWordFormCache m_wordFormCache{20};
  struct SDefinition {
    int32_t language = 0;
    int32_t interfaceLanguage = 0;
    CLanguageDefinition* definition = nullptr;
  };
  CGrowArray<SDefinition> m_definitions;
};
