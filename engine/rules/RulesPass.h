// The rules pass of one direction: translates one sentence at a time.
//
// For every sentence the pass has the source tree built from the input
// words (CSentenceText), sets the sentence globals of the address form, the
// author's gender and the audience from the direction's options, runs the
// ruleset "main" over the tree in a new rule machine and has the output
// words assembled from the tree the rules left. Nothing of one sentence
// stays in the pass but what the shared rule caches keep and what the
// machine writes back into the caller's sentence context.
//
// Error word: 0, or the code of the failure of the last sentence, which
// the caller reads and clears after each sentence; while it is set the pass
// does nothing. A failure of the rule machine comes as the low 8 bits of
// the machine's code (3000 gives 184, 5001 gives 137); a code whose low 8
// bits are 0 comes whole, so that it still reads as a failure.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/Lexicon.h"
#include "engine/model/OptionSet.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/RuleCache.h"
#include "engine/rules/RuleMachine.h"
#include "engine/rules/RuleStore.h"

class CPairSession;

// Sentence globals the pass sets, and their values.
inline constexpr int32_t kGlobalAddressType = 5;
inline constexpr int32_t kGlobalAuthorGender = 6;
inline constexpr int32_t kGlobalAudience = 7;
inline constexpr int32_t kAuthorFeminine = 1042;
inline constexpr int32_t kAuthorMasculine = 1043;
inline constexpr int32_t kAudienceDirect = 1087;
inline constexpr int32_t kAudienceIndirect = 1088;

// The base of per-sentence passes; its operations do nothing.
class CSentencePass : public CEngineObject {
public:
  CSentencePass() = default;
  CSentencePass(const CSentencePass&) = delete;
  CSentencePass& operator=(const CSentencePass&) = delete;
  virtual ~CSentencePass() = default;

  // Translates the input words into the output words. The session, the
  // node and the two trailing words are carried for the interface.
  virtual void Run(CPairSession* session, const CStringPairListRef& inputWords,
                   CStringPairListRef& outputWords, CContextRef* context, const CNodeRef& node,
                   const COptionSet* options, int32_t first, int32_t second);
  // Prepares the sentence and hands the rule machine, started and not run,
  // to the caller for inspection.
  virtual void Start(CPairSession* session, const CStringPairListRef& inputWords, int32_t first,
                     CContextRef* context, int32_t second, CRuleMachineRef& machine,
                     const COptionSet* options);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
};

class CRulesPass : public CSentencePass {
public:
  // Opens the direction's rule store (OpenRuleStore). No store: error
  // kerr::kOutOfMemory; otherwise the store's own error word (normally 0).
  // The caches stay the caller's and must outlive the pass.
  CRulesPass(const CPoolString& name, int32_t sourceLanguage, int32_t targetLanguage,
             CRulesetCache* rulesetCache, CKeyedRuleCache* keyedCache);
  // Destroys the store.
  ~CRulesPass() override;

  void SetSourceLexicon(const CLexiconRef& lexicon) { m_sourceLexicon = lexicon; }
  void SetTargetLexicon(const CLexiconRef& lexicon) { m_targetLexicon = lexicon; }

  // Without error and with a store: builds the tree, sets the globals, runs
  // "main", and, when the machine ends without error, writes its antecedents
  // back into the context, copies the input list's extra text to the output
  // list and appends the output words. A machine error leaves the output
  // list as it was.
  void Run(CPairSession* session, const CStringPairListRef& inputWords,
           CStringPairListRef& outputWords, CContextRef* context, const CNodeRef& node,
           const COptionSet* options, int32_t first, int32_t second) override;
  // As Run up to the start of "main" (whose result is not used): the
  // machine the handle held is released first and the new one, started on
  // the sentence root, comes back in it. A machine that cannot be created
  // leaves its whole error word in the pass's.
  void Start(CPairSession* session, const CStringPairListRef& inputWords, int32_t first,
             CContextRef* context, int32_t second, CRuleMachineRef& machine,
             const COptionSet* options) override;

  // Writes the tree below the root to "treedump.txt" of the data folder:
  // one line per node in depth-first order, its address, two blanks and its
  // brief description. Nothing when the file cannot be made.
  static void DumpTree(const CNodeRef& root);

  // Sets the globals of the address form, the author's gender and the
  // audience on the root from the options (exact texts; null options count
  // as an option set without those options).
  static void SetSentenceGlobals(const CNodeRef& root, const COptionSet* options);
  // The pass error of a machine code (see above).
  static int32_t PassErrorOf(int32_t machineError);

  const CPoolString& GetName() const { return m_name; }
  CRuleStore* GetStore() const { return m_store; }
  // Puts the store (from NewObject; may be null) in place of the one the
  // pass opened, which is destroyed: for a host, or a test, that brings a
  // store of its own. The pass's error word stays.
  void AdoptStore(CRuleStore* store);
  int32_t GetSourceLanguage() const { return m_sourceLanguage; }
  int32_t GetTargetLanguage() const { return m_targetLanguage; }

private:
  CRuleStore* m_store = nullptr;
  CPoolString m_name;
  CLexiconRef m_sourceLexicon;
  CLexiconRef m_targetLexicon;
  int32_t m_sourceLanguage;
  int32_t m_targetLanguage;
  CRulesetCache* m_rulesetCache;
  CKeyedRuleCache* m_keyedCache;
};
