// The engine's operations in the order of its table of virtual operations:
// the slot of an operation is its place in these two classes, base first.
// Hosts that reach the engine through the table (the identity layer, a
// second engine of the library) depend on that order; CMTEngine
// (engine/api/MTEngine.h) implements every slot.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/base/WideString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/DictionaryInfo.h"
#include "engine/lexicon/FormEntry.h"
#include "engine/lexicon/LookupPosition.h"
#include "engine/model/AttrNameEntry.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/RuleMachine.h"

class CNamedValuesList;
class CWordRef;

// Sessions, names and status: slots 0 to 22.
class CEngineBase : public CEngineObject {
public:
  virtual void Dispose() = 0;                                                        // 0
  virtual int32_t OpenSession() = 0;                                                 // 1
  virtual int32_t CloneSession(int32_t session) = 0;                                 // 2
  virtual void CloseSession(int32_t session) = 0;                                    // 3
  virtual CWideString GetName(int32_t value) = 0;                                    // 4
  virtual CWideString GetLegalNotice(int32_t value) = 0;                             // 5
  virtual CWideString GetVersionText() = 0;                                          // 6
  virtual int32_t GetVersionNumber() = 0;                                            // 7
  virtual int32_t GetDirectionCount() = 0;                                           // 8
  virtual int32_t GetDirectionSource(int32_t direction) = 0;                         // 9
  virtual int32_t GetDirectionTarget(int32_t direction) = 0;                         // 10
  virtual int32_t FindDirection(int32_t sourceLangId, int32_t targetLangId) = 0;     // 11
  virtual CWideString GetLanguageDisplayName(int32_t langId, int32_t uiLangId) = 0;  // 12
  virtual int32_t QueryText(CWideString text) = 0;                                   // 13
  virtual void SetSessionUiLanguage(int32_t session, int32_t langId) = 0;            // 14
  virtual int32_t GetSessionUiLanguage(int32_t session) = 0;                         // 15
  virtual void SelectDirection(int32_t session, int32_t direction) = 0;              // 16
  virtual int32_t GetSessionSourceLanguage(int32_t session) = 0;                     // 17
  virtual int32_t GetSessionTargetLanguage(int32_t session) = 0;                     // 18
  virtual CWideString TranslateSentenceText(int32_t session, CWideString text) = 0;  // 19
  virtual int32_t LookupSentence(int32_t session, CWideString text) = 0;             // 20
  virtual int32_t GetSessionStatus(int32_t session) = 0;                             // 21
  virtual ~CEngineBase() = default;                                                  // 22
};

// Options, the rule store, the step-by-step run, the dictionary interface
// and the language definitions: slots 23 to 137.
class CEngineInterface : public CEngineBase {
public:
  virtual int32_t GetOptionCount(int32_t session) = 0;                                         // 23
  virtual CWideString GetOptionName(int32_t session, int32_t option) = 0;                      // 24
  virtual int32_t GetOptionValueCount(int32_t session, int32_t option) = 0;                    // 25
  virtual CWideString GetOptionValueName(int32_t session, int32_t option, int32_t value) = 0;  // 26
  virtual CWideString GetOptionValueText(int32_t session, int32_t option) = 0;                 // 27
  virtual int32_t GetOptionValue(int32_t session, int32_t option) = 0;                         // 28
  virtual void SetOptionValueByText(int32_t session, int32_t option,
                                    CWideString valueText) = 0;                               // 29
  virtual void SetOptionValue(int32_t session, int32_t option, int32_t value) = 0;            // 30
  virtual int32_t Reserved31(int32_t session, CWideString first, CWideString second) = 0;     // 31
  virtual int32_t Reserved32() = 0;                                                           // 32
  virtual int32_t Reserved33() = 0;                                                           // 33
  virtual int32_t GetSessionMarkerA(int32_t session) = 0;                                     // 34
  virtual int32_t GetSessionMarkerB(int32_t session) = 0;                                     // 35
  virtual int32_t Reserved36(int32_t session, CWideString text) = 0;                          // 36
  virtual int32_t Reserved37() = 0;                                                           // 37
  virtual int32_t QuerySessionText(int32_t session, CWideString text) = 0;                    // 38
  virtual void SetRunParameters(int32_t first, int32_t second) = 0;                           // 39
  virtual int32_t GetOptionFlag(int32_t /*session*/, int32_t /*option*/) { return 0; }        // 40
  virtual int32_t RuleStoreCreateFiles(int32_t session, CWideString name) = 0;                // 41
  virtual int32_t RuleStoreOp8(int32_t session, CWideString name) = 0;                        // 42
  virtual CWideString RuleStoreFirstName(int32_t session) = 0;                                // 43
  virtual CWideString RuleStoreNextName(int32_t session, CWideString after) = 0;              // 44
  virtual int32_t RuleStoreOp12(int32_t session, CWideString name) = 0;                       // 45
  virtual int32_t RuleStoreOp13(int32_t session, CWideString ruleKey) = 0;                    // 46
  virtual CWideString RuleStoreOp14(int32_t session, CWideString ruleKey) = 0;                // 47
  virtual int32_t RuleStoreOp15(int32_t session, CWideString ruleKey, CWideString text) = 0;  // 48
  virtual CWideString RuleStoreOp16(int32_t session, CWideString ruleKey) = 0;                // 49
  virtual int32_t RuleStoreOp18(int32_t session, CWideString ruleKey) = 0;                    // 50
  virtual int32_t RuleStoreOp17(int32_t session, CWideString ruleKey) = 0;                    // 51
  virtual int32_t RuleStoreOp34(int32_t session, CWideString unused, CWideString ruleKey,
                                CWideString text, int32_t kind) = 0;         // 52
  virtual CWideString RuleStoreOp19(int32_t session, CWideString name) = 0;  // 53
  virtual CWideString RuleStoreOp20(int32_t session, CWideString name,
                                    CWideString after) = 0;  // 54
  virtual int32_t RuleStoreOp21(int32_t session, CWideString name, CWideString ruleKey,
                                CWideString text, int32_t kind) = 0;        // 55
  virtual int32_t RuleStoreOp23(int32_t session, CWideString ruleKey) = 0;  // 56
  virtual int32_t RuleStoreOp21B(int32_t session, CWideString name, CWideString ruleKey,
                                 CWideString text, int32_t kind) = 0;  // 57
  virtual int32_t RuleStoreCompileRule(int32_t session, CWideString ruleKey,
                                       uint8_t listing) = 0;  // 58
  virtual int32_t RuleStoreCompileRuleText(int32_t session, CWideString ruleKey, CWideString text,
                                           int32_t listing) = 0;                          // 59
  virtual CWideString RuleStoreOp26(int32_t session) = 0;                                 // 60
  virtual int32_t RuleStoreOp27(int32_t session) = 0;                                     // 61
  virtual int32_t RuleStoreOp28(int32_t session, CWideString ruleKey) = 0;                // 62
  virtual uint8_t RuleStoreOp30(int32_t session) = 0;                                     // 63
  virtual int32_t RuleStoreOp32(int32_t session, CWideString ruleKey) = 0;                // 64
  virtual int32_t RuleStoreOp33(int32_t session, CWideString ruleKey, int32_t kind) = 0;  // 65
  virtual CWideString RuleStoreFirstKey(int32_t session) = 0;                             // 66
  virtual CWideString RuleStoreNextKey(int32_t session, CWideString after) = 0;           // 67
  virtual CWideString RuleStoreOp37(int32_t session, CWideString name) = 0;               // 68
  virtual CWideString RuleStoreOp38(int32_t session, CWideString name,
                                    CWideString after) = 0;                     // 69
  virtual CWideString RuleStoreOp39(int32_t session, CWideString ruleKey) = 0;  // 70
  virtual CWideString RuleStoreOp40(int32_t session, CWideString ruleKey,
                                    CWideString after) = 0;                     // 71
  virtual CWideString RuleStoreOp41(int32_t session, CWideString listKey) = 0;  // 72
  virtual CWideString RuleStoreOp42(int32_t session, CWideString listKey,
                                    CWideString after) = 0;  // 73
  virtual int32_t RuleStoreOp44(int32_t session, CWideString ruleKey,
                                CWideString listKey) = 0;  // 74
  virtual int32_t RuleStoreOp45(int32_t session, CWideString ruleKey, CWideString listKey,
                                int32_t stage) = 0;  // 75
  virtual int32_t RuleStoreOp46(int32_t session, CWideString ruleKey,
                                CWideString listKey) = 0;                   // 76
  virtual int32_t RuleStoreOp47(int32_t session, CWideString ruleKey) = 0;  // 77
  virtual CWideString RuleStoreMakeFreshKey(int32_t session) = 0;           // 78
  virtual void LoadSentenceState(int32_t session, CStringPairListRef inputWords,
                                 CContextRef context, CNodeRef root) = 0;                // 79
  virtual int32_t RunSession(int32_t session) = 0;                                       // 80
  virtual CStringPairListRef GetSessionOutput(int32_t session) = 0;                      // 81
  virtual CContextRef GetSessionContext(int32_t session) = 0;                            // 82
  virtual CGrowArray<CWordRef> LookupSourceText(int32_t session, CWideString text) = 0;  // 83
  virtual CGrowArray<CWordRef> LookupSourceWord(int32_t session, CWideString word) = 0;  // 84
  virtual CWideString Reserved85(int32_t session, CWordRef word) = 0;                    // 85
  virtual CGrowArray<CWideString> GetPartOfSpeechNames(int32_t session) = 0;             // 86
  virtual int32_t Reserved87() = 0;                                                      // 87
  virtual void Reserved88(int32_t session, CWideString text) = 0;                        // 88
  virtual CWideString Reserved89() = 0;                                                  // 89
  virtual int32_t Reserved90() = 0;                                                      // 90
  virtual CWideString Reserved91() = 0;                                                  // 91
  virtual CWideString Reserved92() = 0;                                                  // 92
  virtual CNodeRef Reserved93() = 0;                                                     // 93
  virtual CPathStepsRef GetRuleMachinePath(int32_t session) = 0;                         // 94
  virtual CPathStepsRef GetRuleMachineTestedNode(int32_t session) = 0;                   // 95
  virtual void Reserved96() = 0;                                                         // 96
  virtual uint8_t GetLanguageIndex(int32_t langId) = 0;                                  // 97
  virtual int32_t GetPartOfSpeechCount() = 0;                                            // 98
  virtual CStringPair GetPartOfSpeechNames(int32_t session, int32_t partOfSpeech) = 0;   // 99
  virtual uint32_t GetPosAttributeCount(int32_t session, int32_t partOfSpeech) = 0;      // 100
  virtual CAttrNameEntry GetPosAttribute(int32_t session, int32_t partOfSpeech,
                                         int32_t index) = 0;             // 101
  virtual bool IsGermanNoun(int32_t session, int32_t partOfSpeech) = 0;  // 102
  virtual uint32_t CountInflectionCodes(int32_t session, CWideString word, int32_t partOfSpeech,
                                        int32_t genderKind) = 0;  // 103
  virtual CFormEntry GetInflectionCode(int32_t session, int32_t partOfSpeech, CWideString word,
                                       int32_t genderKind, int32_t index) = 0;  // 104
  virtual uint8_t GuessInflectionClass(int32_t session, CWideString word, int32_t partOfSpeech,
                                       int32_t genderKind) = 0;  // 105
  virtual uint32_t CountWordForms(int32_t session, CWideString word, int32_t partOfSpeech,
                                  uint8_t wordClass, const CNamedValuesList* names) = 0;  // 106
  virtual CWideString GetWordForm(int32_t session, CWideString word, int32_t partOfSpeech,
                                  uint8_t wordClass, const CNamedValuesList* names,
                                  int32_t index) = 0;                         // 107
  virtual int32_t GetDictionaryCount(int32_t session) = 0;                    // 108
  virtual CDictionaryInfo GetDictionaryInfo(int32_t session, int32_t n) = 0;  // 109
  virtual int32_t CreateDictionary(int32_t session, CWideString name, int32_t shared,
                                   CWideString description) = 0;                  // 110
  virtual CDictionaryStateArray GetSessionDictionaryStates(int32_t session) = 0;  // 111
  virtual int32_t SetSessionDictionaryStates(int32_t session,
                                             CDictionaryStateArray states) = 0;  // 112
  virtual int32_t IgnoreDictionaryRequest(int32_t session, int32_t value,
                                          CWideString text) = 0;                         // 113
  virtual bool HasExactHeadword(int32_t session, int32_t member, CWideString word) = 0;  // 114
  virtual CLookupPosition GetTranslations(int32_t session, int32_t member,
                                          CWideString word) = 0;  // 115
  virtual CLookupPosition GetTranslationsLocked(int32_t session, int32_t member,
                                                CWideString word) = 0;  // 116
  virtual int32_t UpdateWordForms(int32_t session, int32_t member, CWideString word,
                                  CLookupPosition position) = 0;  // 117
  virtual int32_t AddWordForms(int32_t session, int32_t member, CWideString word,
                               CLookupPosition position) = 0;  // 118
  virtual int32_t ReplaceWordForms(int32_t session, int32_t member, CWideString word,
                                   CLookupPosition position) = 0;                          // 119
  virtual int32_t RemoveWordForms(int32_t session, int32_t member, CWideString word) = 0;  // 120
  virtual int32_t RemoveWord(int32_t session, int32_t member, CWideString word) = 0;       // 121
  virtual CWideString GetNextHeadword(int32_t session, int32_t member,
                                      CWideString word) = 0;  // 122
  virtual CWideString GetPreviousHeadword(int32_t session, int32_t member,
                                          CWideString word) = 0;                           // 123
  virtual CWideString GetNextHeadwordAll(int32_t session, CWideString word) = 0;           // 124
  virtual CWideString GetPreviousHeadwordAll(int32_t session, CWideString word) = 0;       // 125
  virtual int32_t IsKnownWord(int32_t session, CWideString word) = 0;                      // 126
  virtual CWideString LocateWord(int32_t session, CWideString word) = 0;                   // 127
  virtual CWideString GetNextWord(int32_t session, CWideString word) = 0;                  // 128
  virtual CWideString GetPreviousWord(int32_t session, CWideString word) = 0;              // 129
  virtual CPoolStringArray GetAbbreviations(int32_t session) = 0;                          // 130
  virtual CWideString GetFirstAbbreviation(int32_t session) = 0;                           // 131
  virtual CWideString GetNextAbbreviation(int32_t session, CWideString abbreviation) = 0;  // 132
  virtual int32_t CountInflections(int32_t session, int32_t partOfSpeech) = 0;             // 133
  virtual CWideString GetInflectionName(int32_t session, int32_t partOfSpeech,
                                        int32_t n) = 0;                                       // 134
  virtual int32_t CountForms(int32_t session, int32_t partOfSpeech, int32_t inflection) = 0;  // 135
  virtual CWideString GetFormName(int32_t session, int32_t partOfSpeech, int32_t inflection,
                                  int32_t n) = 0;  // 136
  virtual void GetFormAttributes(int32_t session, CWordRef& word, int32_t partOfSpeech,
                                 int32_t inflection, int32_t form) = 0;  // 137
};
