// The translation engine as one object: its start from the host
// program's folder (Init: the engine file system, the command line with
// the data folders, the archive "engspa.lex", the data-file set with every
// dictionary, rules pass and option file), the table of the directions
// the data-file set registers, and the pair sessions, each bound to one
// direction with its own option values, dictionary order, interface
// language, status word and step-by-step sentence state. Besides, the
// three query caches and the cache of language definitions.
//
// Start: Init installs the morphologies' grammar factory, the rule
// compiler and the sentence pipeline (the maker of the passes' sentence
// texts), reads the host program's path (engine/api/CommandLine.h), and
// answers nothing; a failed step shows as no command line, no data-file
// set or no direction.
//
// Sessions: OpenSession takes the lowest closed record (reset) or a new
// one, bound to the default binding (direction 0, or an empty binding)
// with the option file's default values; CloseSession only marks the
// record free; SelectDirection binds a direction, resets the options and
// takes the direction's stored dictionary order.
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

#include "engine/api/DataFileSet.h"
#include "engine/api/EngineInterface.h"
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
#include "engine/model/LanguageGrammar.h"
#include "engine/model/OptionSet.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/SentenceText.h"

class CCommandLine;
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

  uint8_t m_inUse = 1;
  CPairBinding m_binding;
  COptionSet m_options;
  int32_t m_status = 0;
  int32_t m_interfaceLanguage = 9;  // Windows primary language id
  CDictionaryStateArray m_states;
  // The step-by-step sentence run.
  CStringPairListRef m_inputWords;
  CStringPairListRef m_outputWords;
  CContextRef m_context;
  CNodeRef m_root;
  // The machine of a stepped run, for inspection; none unless a stepping
  // start handed one back.
  CRuleMachineRef m_machine;
  // The tokenizer texts.
  CPoolString m_tokenText1;
  CPoolString m_tokenText2;
};

class CMTEngine : public CEngineInterface {
public:
  // An engine not started: no command line, no data-file set and no
  // direction; the dictionary states of the sessions come from the given
  // files (not owned) until Init loads the engine's own.
  explicit CMTEngine(CLexiconDataFiles* files = nullptr);
  ~CMTEngine() override;
  CMTEngine(const CMTEngine&) = delete;
  CMTEngine& operator=(const CMTEngine&) = delete;

  // --- Start-up ---
  // Starts the engine from the host program's folder; the text is not
  // used.
  // Slot 138, after the table of CEngineInterface; slot 139 is
  // SetSessionTokenTexts.
  virtual void Init(CWideString text);
  // Slot 0: does nothing (the engine object stays alive).
  void Dispose() override {}
  // The host's command line: the folders set up from it. 1, or 0 when the
  // command line cannot be made or reports an error.
  int32_t ReadCommandLine();
  // Creates the data-file set and registers its directions: 1, or 0 when
  // memory fails or the set reports an error (no direction then).
  int32_t LoadDataFiles();
  CCommandLine* GetCommandLine() const { return m_commandLine; }
  CDataFileSet* GetDataFileSet() const { return m_dataFiles; }

  // --- Engine information (engine/api/MTEngineInfo.cpp) ---
  // "Kestrelon" and the legal-notice line; the value is not used.
  CWideString GetName(int32_t value) override;
  CWideString GetLegalNotice(int32_t value) override;
  // "2.0.0, VC5.0, 0, 0" and 2.
  CWideString GetVersionText() override;
  int32_t GetVersionNumber() override;

  // --- Directions ---
  int32_t GetDirectionCount() override;
  // The source (target) Windows language id; -1 out of range.
  int32_t GetDirectionSource(int32_t direction) override;
  int32_t GetDirectionTarget(int32_t direction) override;
  // The first direction with exactly these ids; -1 when none.
  int32_t FindDirection(int32_t sourceLangId, int32_t targetLangId) override;
  // The language's name in the interface language (Windows ids).
  CWideString GetLanguageDisplayName(int32_t langId, int32_t uiLangId) override;

  // --- Sessions ---
  // A session bound to the default binding: its index, or -1 when memory
  // fails.
  int32_t OpenSession() override;
  // A copy of the session (status included): its index; -1 for an invalid
  // index or when memory fails.
  int32_t CloneSession(int32_t session) override;
  // Marks the record free; it keeps its contents until it is taken again.
  void CloseSession(int32_t session) override;
  // Status 12 for a direction out of range; otherwise binds it, resets the
  // options and takes the direction's dictionary order.
  void SelectDirection(int32_t session, int32_t direction) override;
  // Status 10 for a language other than English and Spanish (by primary
  // id); otherwise the option names follow it and the values stay.
  void SetSessionUiLanguage(int32_t session, int32_t langId) override;
  int32_t GetSessionUiLanguage(int32_t session) override;
  // The Windows language id of the binding's source (target) lexicon; 0
  // without one; -1 for an invalid session.
  int32_t GetSessionSourceLanguage(int32_t session) override;
  int32_t GetSessionTargetLanguage(int32_t session) override;
  // 1 when the whole text is an entry of the session's source
  // dictionaries and in their merged abbreviation set, else 0; status 11
  // when the source lexicon is missing or reported an error.
  int32_t LookupSentence(int32_t session, CWideString text) override;

  // --- Options ---
  int32_t GetOptionCount(int32_t session) override;
  CWideString GetOptionName(int32_t session, int32_t option) override;
  int32_t GetOptionValueCount(int32_t session, int32_t option) override;
  CWideString GetOptionValueName(int32_t session, int32_t option, int32_t value) override;
  int32_t GetOptionValue(int32_t session, int32_t option) override;
  void SetOptionValue(int32_t session, int32_t option, int32_t value) override;
  // The name of the option's current value in the interface language.
  CWideString GetOptionValueText(int32_t session, int32_t option) override;
  // Sets the value named in the interface language, when the option has a
  // name in it.
  void SetOptionValueByText(int32_t session, int32_t option, CWideString valueText) override;
  // The option's flag, 0 or 1; 0 for an invalid session.
  int32_t GetOptionFlag(int32_t session, int32_t option) override;

  // --- Source look-ups and tokenizer texts ---
  // The text looked up in the session's source lexicon (empty when its
  // first word is unknown); status 11 when the lexicon is missing or
  // reported an error.
  CGrowArray<CWordRef> LookupSourceText(int32_t session, CWideString text) override;
  // Both tokenizer texts become empty when either text is empty, else the
  // two texts. 1; 0 for an invalid session.
  virtual int32_t SetSessionTokenTexts(int32_t session, CWideString first, CWideString second);
  // The session's markers: always -1 (no index check).
  int32_t GetSessionMarkerA(int32_t session) override;
  int32_t GetSessionMarkerB(int32_t session) override;

  // One word per reading that the session's source lexicon gives the word
  // (none for a word no dictionary knows); status 11 as LookupSourceText.
  CGrowArray<CWordRef> LookupSourceWord(int32_t session, CWideString word) override;
  // The display names of the parts of speech 0 to 20 in the session's
  // interface language: 21 texts; none for an invalid session.
  CGrowArray<CWideString> GetPartOfSpeechNames(int32_t session) override;

  // --- Reserved operations: fixed answers, arguments unused ---
  int32_t QueryText(CWideString text) override;                                         // 0
  int32_t Reserved31(int32_t session, CWideString first, CWideString second) override;  // -1
  int32_t Reserved32() override;                                                        // -1
  int32_t Reserved33() override;                                                        // -1
  int32_t Reserved36(int32_t session, CWideString text) override;                       // 0
  int32_t Reserved37() override;                                                        // 1
  int32_t QuerySessionText(int32_t session, CWideString text) override;                 // 0
  CWideString Reserved85(int32_t session, CWordRef word) override;                      // empty
  int32_t Reserved87() override;                                                        // 0
  void Reserved88(int32_t session, CWideString text) override;                          // nothing
  CWideString Reserved89() override;                                                    // empty
  int32_t Reserved90() override;                                                        // 1
  CWideString Reserved91() override;                                                    // empty
  CWideString Reserved92() override;                                                    // empty
  CNodeRef Reserved93() override;                                                       // empty
  void Reserved96() override;                                                           // nothing

  // --- Sentence translation ---
  // The translation of one sentence with its unknown words marked as the
  // option "Unfound Word Marker" says ("None": the byte 0x86, U+2020 in
  // the answer, around the word; "*" before it; "[]" around it); an empty
  // text for an invalid session. The rules pass's error becomes the
  // session's status; a session without rules pass gets status 1. The
  // text is assembled whatever the status.
  CWideString TranslateSentence(int32_t session, CWideString text);
  // The same, except that "None" gives the bare word.
  CWideString TranslateSentenceText(int32_t session, CWideString text) override;
  // The input words of an 8-bit sentence text: the sentence scanner's
  // tokens with the session's two tokenizer texts; a word's trailing period
  // stays only when LookupSentence knows the word with it.
  CStringPairListRef BuildInputWords(int32_t session, const CPoolString& text);
  // The direction's rules pass run over the given numbered source words
  // instead of a sentence's input words: the output words, and the answer
  // joined from them without unknown-word marks and without their second
  // texts (which carry the source numbers). Status 11 when the pass
  // reports an error, 1 without a rules pass; an empty text for an invalid
  // session.
  CPoolString TranslateSourceWords(int32_t session, const CStringPairListRef& sourceWords,
                                   CStringPairListRef& outputWords);
  // The output text of the output words (see engine/api/OutputText.h).
  static CPoolString AssembleOutput(const CStringPairListRef& outputWords,
                                    const CContextRef& context, const CPoolString& prefix,
                                    const CPoolString& suffix, bool appendSecond);

  // --- Step-by-step run ---
  void SetRunParameters(int32_t first, int32_t second) override;
  // Stores the three in the session and empties its output words.
  void LoadSentenceState(int32_t session, CStringPairListRef inputWords, CContextRef context,
                         CNodeRef root) override;
  // Runs the binding's rules pass over the stored state: 1 when the status
  // is 0 afterwards (status 11 when the pass reported an error).
  int32_t RunSession(int32_t session) override;
  CStringPairListRef GetSessionOutput(int32_t session) override;
  CContextRef GetSessionContext(int32_t session) override;
  // The steps to the node the session's rule machine stands on (the node
  // its next test examines); an empty path without machine or for an
  // invalid session.
  CPathStepsRef GetRuleMachinePath(int32_t session) override;
  CPathStepsRef GetRuleMachineTestedNode(int32_t session) override;

  // --- The rule store of the session's direction ---
  // Each forwards to one operation of the store behind the binding's rules
  // pass (texts in Windows-1252) and leaves the store's error, also 0, in
  // the session's status. An invalid index gives the answer after "|"
  // and leaves the status alone; a session whose pass has no store gets
  // status 1 and the same answer. Flags come as 0 or 1.
  int32_t RuleStoreCreateFiles(int32_t session, CWideString name) override;    // | -1
  int32_t RuleStoreOp8(int32_t session, CWideString name) override;            // | -1
  CWideString RuleStoreFirstName(int32_t session) override;                    // | empty
  CWideString RuleStoreNextName(int32_t session, CWideString after) override;  // | empty
  int32_t RuleStoreOp12(int32_t session, CWideString name) override;           // | 0
  int32_t RuleStoreOp13(int32_t session, CWideString ruleKey) override;        // | 0
  CWideString RuleStoreOp14(int32_t session, CWideString ruleKey) override;    // | empty
  int32_t RuleStoreOp15(int32_t session, CWideString ruleKey, CWideString text) override;  // | -1
  CWideString RuleStoreOp16(int32_t session, CWideString ruleKey) override;  // | empty
  int32_t RuleStoreOp18(int32_t session, CWideString ruleKey) override;      // | -1
  int32_t RuleStoreOp17(int32_t session, CWideString ruleKey) override;      // | -1
  int32_t RuleStoreOp34(int32_t session, CWideString unused, CWideString ruleKey, CWideString text,
                        int32_t kind) override;                           // | -1
  CWideString RuleStoreOp19(int32_t session, CWideString name) override;  // | empty
  CWideString RuleStoreOp20(int32_t session, CWideString name,
                            CWideString after) override;  // | empty
  int32_t RuleStoreOp21(int32_t session, CWideString name, CWideString ruleKey, CWideString text,
                        int32_t kind) override;                          // | -1
  int32_t RuleStoreOp23(int32_t session, CWideString ruleKey) override;  // | -1
  int32_t RuleStoreOp21B(int32_t session, CWideString name, CWideString ruleKey, CWideString text,
                         int32_t kind) override;  // | -1
  int32_t RuleStoreCompileRule(int32_t session, CWideString ruleKey,
                               uint8_t listing) override;  // | -1
  int32_t RuleStoreCompileRuleText(int32_t session, CWideString ruleKey, CWideString text,
                                   int32_t listing) override;                          // | -1
  CWideString RuleStoreOp26(int32_t session) override;                                 // | empty
  int32_t RuleStoreOp27(int32_t session) override;                                     // | -1
  int32_t RuleStoreOp28(int32_t session, CWideString ruleKey) override;                // | -1
  uint8_t RuleStoreOp30(int32_t session) override;                                     // | 0
  int32_t RuleStoreOp32(int32_t session, CWideString ruleKey) override;                // | -1
  int32_t RuleStoreOp33(int32_t session, CWideString ruleKey, int32_t kind) override;  // | -1
  CWideString RuleStoreFirstKey(int32_t session) override;                             // | empty
  CWideString RuleStoreNextKey(int32_t session, CWideString after) override;           // | empty
  CWideString RuleStoreOp37(int32_t session, CWideString name) override;               // | empty
  CWideString RuleStoreOp38(int32_t session, CWideString name,
                            CWideString after) override;                     // | empty
  CWideString RuleStoreOp39(int32_t session, CWideString ruleKey) override;  // | empty
  CWideString RuleStoreOp40(int32_t session, CWideString ruleKey,
                            CWideString after) override;                     // | empty
  CWideString RuleStoreOp41(int32_t session, CWideString listKey) override;  // | empty
  CWideString RuleStoreOp42(int32_t session, CWideString listKey,
                            CWideString after) override;  // | empty
  int32_t RuleStoreOp44(int32_t session, CWideString ruleKey,
                        CWideString listKey) override;  // | 65535
  int32_t RuleStoreOp45(int32_t session, CWideString ruleKey, CWideString listKey,
                        int32_t stage) override;  // | -1
  int32_t RuleStoreOp46(int32_t session, CWideString ruleKey,
                        CWideString listKey) override;                   // | -1
  int32_t RuleStoreOp47(int32_t session, CWideString ruleKey) override;  // | -1
  // A key that the keyed lists do not hold yet ("_key#" and a number).
  CWideString RuleStoreMakeFreshKey(int32_t session) override;  // | empty

  // A new unbound session (no default binding): its index, or -1 when
  // memory fails.
  int32_t AddSession();
  // The session, or null for an invalid index.
  CPairSession* GetSession(int32_t session) const;
  int32_t GetSessionCount() const { return static_cast<int32_t>(m_sessions.GetCount()); }
  // The status word, which is then 0; 0 for an invalid index.
  int32_t GetSessionStatus(int32_t session) override;
  CLexiconDataFiles* GetDataFiles() const { return m_files; }

  // Applies the session's order to the source list and carries its enabled
  // flags by dictionary name to the reverse direction's list. Status 1
  // when the session is bound to no direction. For a valid index.
  void RefreshPairSession(int32_t session);

  // --- Parts of speech and attributes ---
  uint8_t GetLanguageIndex(int32_t langId) override;
  int32_t GetPartOfSpeechCount() override;
  CStringPair GetPartOfSpeechNames(int32_t session, int32_t partOfSpeech) override;
  uint32_t GetPosAttributeCount(int32_t session, int32_t partOfSpeech) override;
  CAttrNameEntry GetPosAttribute(int32_t session, int32_t partOfSpeech, int32_t index) override;
  bool IsGermanNoun(int32_t session, int32_t partOfSpeech) override;

  // --- Word forms ---
  uint32_t CountInflectionCodes(int32_t session, CWideString word, int32_t partOfSpeech,
                                int32_t genderKind) override;
  CFormEntry GetInflectionCode(int32_t session, int32_t partOfSpeech, CWideString word,
                               int32_t genderKind, int32_t index) override;
  uint8_t GuessInflectionClass(int32_t session, CWideString word, int32_t partOfSpeech,
                               int32_t genderKind) override;
  uint32_t CountWordForms(int32_t session, CWideString word, int32_t partOfSpeech,
                          uint8_t wordClass, const CNamedValuesList* names) override;
  CWideString GetWordForm(int32_t session, CWideString word, int32_t partOfSpeech,
                          uint8_t wordClass, const CNamedValuesList* names, int32_t index) override;

  // --- Dictionaries ---
  int32_t GetDictionaryCount(int32_t session) override;
  CDictionaryInfo GetDictionaryInfo(int32_t session, int32_t n) override;
  int32_t CreateDictionary(int32_t session, CWideString name, int32_t shared,
                           CWideString description) override;
  CDictionaryStateArray GetSessionDictionaryStates(int32_t session) override;
  int32_t SetSessionDictionaryStates(int32_t session, CDictionaryStateArray states) override;
  int32_t IgnoreDictionaryRequest(int32_t session, int32_t value, CWideString text) override;
  bool HasExactHeadword(int32_t session, int32_t member, CWideString word) override;
  CLookupPosition GetTranslations(int32_t session, int32_t member, CWideString word) override;
  CLookupPosition GetTranslationsLocked(int32_t session, int32_t member, CWideString word) override;

  // --- Form-index updates of an edited word ---
  int32_t UpdateWordForms(int32_t session, int32_t member, CWideString word,
                          CLookupPosition position) override;
  int32_t AddWordForms(int32_t session, int32_t member, CWideString word,
                       CLookupPosition position) override;
  int32_t ReplaceWordForms(int32_t session, int32_t member, CWideString word,
                           CLookupPosition position) override;
  int32_t RemoveWordForms(int32_t session, int32_t member, CWideString word) override;

  int32_t RemoveWord(int32_t session, int32_t member, CWideString word) override;
  CWideString GetNextHeadword(int32_t session, int32_t member, CWideString word) override;
  CWideString GetPreviousHeadword(int32_t session, int32_t member, CWideString word) override;
  CWideString GetNextHeadwordAll(int32_t session, CWideString word) override;
  CWideString GetPreviousHeadwordAll(int32_t session, CWideString word) override;

  // --- Word browse and abbreviations ---
  int32_t IsKnownWord(int32_t session, CWideString word) override;
  CWideString LocateWord(int32_t session, CWideString word) override;
  CWideString GetNextWord(int32_t session, CWideString word) override;
  CWideString GetPreviousWord(int32_t session, CWideString word) override;
  CPoolStringArray GetAbbreviations(int32_t session) override;
  CWideString GetFirstAbbreviation(int32_t session) override;
  CWideString GetNextAbbreviation(int32_t session, CWideString abbreviation) override;

  // --- Language definitions ---
  // The cache index of the session's source-language definition (a null
  // entry when it could not be loaded); -1 when the cache cannot grow.
  int32_t GetLanguageDefinition(int32_t session);
  int32_t CountInflections(int32_t session, int32_t partOfSpeech) override;
  CWideString GetInflectionName(int32_t session, int32_t partOfSpeech, int32_t n) override;
  int32_t CountForms(int32_t session, int32_t partOfSpeech, int32_t inflection) override;
  CWideString GetFormName(int32_t session, int32_t partOfSpeech, int32_t inflection,
                          int32_t n) override;
  void GetFormAttributes(int32_t session, CWordRef& word, int32_t partOfSpeech, int32_t inflection,
                         int32_t form) override;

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

  // The frame of the rule-store operations.
  template <typename Result, typename Call>
  Result RuleStoreCall(int32_t session, Result invalid, Call call);
  template <typename Call>
  CWideString RuleStoreText(int32_t session, Call call);
  CWideString TranslateWithMarks(int32_t session, const CWideString& text, bool noneIsBare);
  // The option set a new session starts with.
  COptionSet DefaultOptions() const;
  CPairSession* TakeFreeRecord();

  CGrowArray<CPairSession*> m_sessions;
  CLexiconDataFiles* m_files;
  CCommandLine* m_commandLine = nullptr;
  // What stood before Init installed the engine's services.
  bool m_servicesInstalled = false;
  CGrammarFactory* m_previousGrammars = nullptr;
  CProcedureCompiler* m_previousCompiler = nullptr;
  CSentenceTextMaker* m_previousMaker = nullptr;
  CDataFileSet* m_dataFiles = nullptr;
  CGrowArray<SEngineDirection> m_directions;
  CPairBinding m_defaultBinding;
  int32_t m_runFirst = 0;
  int32_t m_runSecond = 0;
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

// A new engine, not started (Init must run once before anything else); null
// when memory fails.
CMTEngine* CreateEngine();
