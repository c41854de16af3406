// The rule machine: runs compiled rulesets over the tree of one sentence.
//
// A run starts one ruleset (the rules pass starts "main" on the sentence
// root); its code calls further rulesets by name, each in a frame of its
// own (CRuleFrame) chained to its caller. The procedure kind of a ruleset
// decides how the machine walks the tree for it: once, over every node
// depth first, over the start node's children left to right or right to
// left, or bottom up (RuleMachineCalls.cpp).
//
// The interpreter decodes each procedure once (CPreparedCode) and then
// dispatches one step per instruction on the opcode. Every operand is held
// to its bounds: an instruction cut off by the end of the code, a path of
// more than 48 indexes, a jump outside the code, a value stack over- or
// underflow, a rack slot above 31 and every opcode without an
// implementation stop the run with kerr::kBadOpcode, so damaged rules
// cannot reach outside the machine's memory. Runs that would never end stop
// the same way, with a message: more than kMaxRuleFirings successful rules,
// more than kMaxAddedNodes nodes added, more than kMaxRepeats walk restarts
// and backward jumps, or calls nested deeper than kMaxCallDepth.
//
// States: idle after creation, running after StartRuleset, stopped when the
// loop answered, finished after Finish. A machine runs one sentence once.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/AntecedentTable.h"
#include "engine/model/Lexicon.h"
#include "engine/model/NodePath.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/LookupList.h"
#include "engine/rules/RuleCache.h"
#include "engine/rules/RuleFrame.h"
#include "engine/rules/RuleStore.h"

enum ERuleMachineState : int32_t {
  kMachineIdle = 0,
  kMachineRunning = 1,
  kMachineStopped = 2,
  kMachineFinished = 3,
};

// Answers of the interpreter loop.
enum ERunAnswer : int32_t {
  kRunContinues = 0,     // (inside the loop only) go on with the next step
  kRunStoppedAfterRule = 2,
  kRunEnded = 3,  // the run is complete, or the machine has an error
};

class CRuleMachine : public CEngineObject {
public:
  // Bounds of one run (see above); no real sentence comes near them.
  static constexpr uint32_t kMaxRuleFirings = 100000;
  // Nodes one run may add (a sentence of the longest, 10,240 characters,
  // has some 5,000 words): past it the rules are taken to run away.
  static constexpr uint32_t kMaxAddedNodes = 20000;
  static constexpr uint32_t kMaxRepeats = 10000000;
  static constexpr uint32_t kMaxCallDepth = 1000;

  // The context (may be null) stays the caller's; its first antecedent
  // table is copied now and written back by Finish.
  CRuleMachine(const CLexiconRef& source, const CLexiconRef& target, CContextRef* context,
               CRulesetCache* rulesetCache, CKeyedRuleCache* keyedCache);
  CRuleMachine(const CRuleMachine&) = delete;
  CRuleMachine& operator=(const CRuleMachine&) = delete;
  // Destroys the running chain of frames.
  ~CRuleMachine();

  // Builds the first frame for `name` on the start node. Error
  // kerr::kMachineStart (false) without store, name or start node, or when
  // the machine is not idle; the frame's error (kerr::kNoRuleset,
  // kerr::kNoFrame) or kerr::kOutOfMemory when it cannot be built. The
  // start node is stored whatever follows.
  bool StartRuleset(CRuleStore* store, const CPoolString& name, const CNodeRef& start,
                    bool stopAfterRule);
  // Runs the top frame when the machine has no error and is running; the
  // state becomes stopped. Answers the loop's answer, or kRunEnded.
  int32_t RunTopFrame();
  // In state stopped only: finished, and without error the context takes
  // the machine's antecedent table. False in any other state.
  bool Finish();
  // StartRuleset, RunTopFrame, and Finish when the loop stopped after a
  // rule (its answer is the result); false otherwise, the machine left
  // stopped (so a complete run answers false).
  bool RunRuleset(CRuleStore* store, const CPoolString& name, const CNodeRef& start,
                  bool stopAfterRule);

  // --- Inspection of a started machine ---
  // Steps from the start node to the node under the innermost frame's
  // action cursor; empty without frame or when the cursor is at no node.
  CPathStepsRef GetCurrentPath() const;
  // Steps to the node the next instruction will examine, when the machine
  // has no error, is running and that instruction is a node test.
  CPathStepsRef GetTestedNode() const;
  // Name of the innermost frame; empty without frame.
  CPoolString GetRulesetName() const;
  // The machine's state in two lines (RuleTrace.cpp): "At Start" before a
  // start, "Finished" after a stop or an error, else the innermost frame's
  // ruleset, rule number, next instruction and the bottom stack values.
  CPoolString FormatTrace() const;
  // The innermost frame of the run; null before a start.
  const CRuleFrame* GetTopFrame() const { return m_entryFrame; }

  int32_t GetState() const { return m_state; }
  const CNodeRef& GetStartNode() const { return m_startNode; }
  const CAntecedentTableRef& GetAntecedents() const { return m_antecedents; }
  const CLexiconRef& GetSourceLexicon() const { return m_sourceLexicon; }
  const CLexiconRef& GetTargetLexicon() const { return m_targetLexicon; }
  // Successful rules of the run so far.
  uint32_t GetRuleFirings() const { return m_firings; }

  // The sentence's look-up list, read by the lexical phrase stage; the
  // machine shares it until it is destroyed. None by default.
  void SetLookupList(const CLookupListRef& list) { m_lookupList = list; }

  // --- The lexical phrase stage (LexicalPhraseStage.cpp) ---
  // Replaces every run of top-level word nodes that spells a phrase of the
  // list by one word node carrying the phrase's entry, longest phrases
  // first. Nothing without a running frame or without records.
  void RunLexicalRules(CLookupList* list);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

  // Reference counting for CRuleMachineRef.
  uint32_t AddReference() { return ++m_references; }
  uint32_t DropReference() { return --m_references; }

private:
  // The running loop: the innermost frame, its code and the rule numbers.
  struct SLoop {
    CRuleFrame* frame = nullptr;
    const CPreparedCode* code = nullptr;
    const SRuleStep* steps = nullptr;
    const SRuleStep* step = nullptr;
    int32_t firstAllowed = 0;
    int32_t currentRule = 0;
  };

  // The interpreter loop over the frame chain whose innermost frame the
  // entry holds; the entry is made to hold the innermost frame again
  // whenever the loop answers.
  int32_t Execute(CRuleFrame*& entry);
  int32_t Loop(SLoop& loop);
  // Continues in the frame at its saved position.
  static void Enter(SLoop& loop, CRuleFrame* frame);
  int32_t Fail(int32_t error);
  int32_t Runaway(const char* what, const SLoop& loop);

  // Operands.
  const CNodePath& PathConstant(const SLoop& loop, int32_t n) const;
  const CRuleValue& ValueConstant(const SLoop& loop, int32_t n) const;
  CNodeRef NodeAt(const SLoop& loop, int32_t pathNumber) const;
  // The same node borrowed from the tree's own link (an empty handle when
  // there is none): for the tests and reads that change neither the tree
  // nor the cursor while they hold it.
  const CNodeRef& NodeLinkAt(const SLoop& loop, int32_t pathNumber) const {
    const CNodeRef* link = loop.frame->m_action.LinkAtKey(loop.code->GetIndexPath(pathNumber));
    return link != nullptr ? *link : kNoNode;
  }
  static const CNodeRef kNoNode;

  // Tests and attribute actions (RuleMachineTests.cpp).
  bool Test(const SLoop& loop, const SRuleStep& step);
  // Test for the node-type tests of a node without path steps, the most
  // frequent test of all, made in the loop itself (RuleMachineExecute.cpp).
  bool TypeTest(const SLoop& loop, const SRuleStep& step);
  void SetAttribute(const SLoop& loop, const SRuleStep& step);

  // Tree actions (RuleMachineActions.cpp): kRunContinues, or the loop's
  // answer when an operand is out of bounds (nothing changed then).
  int32_t TreeAction(SLoop& loop, const SRuleStep& step);
  int32_t MoveGroup(SLoop& loop);
  // The built-in procedures and the rules keyed to the words
  // (RuleMachineIntrinsics.cpp).
  void CallIntrinsic(const SLoop& loop, int32_t code);
  void ApplyLexItem(const CNodeRef& node, const CLexItemRef& item) const;
  int32_t CallKeyedRules(SLoop& loop, const SRuleStep& step);
  // Phrase items (LexicalPhraseStage.cpp).
  static bool MatchPhraseItem(CTreeCursor& cursor, const CLookupRecord& record);
  static void MarkPhraseItem(const CNodeRef& node, const CLookupRecord& record);
  // False when the record runs out of items (the stage then ends).
  bool ReplacePhrase(const CTreeCursor& position, CLookupRecord& record);

  // The verb-frame opcodes (RuleMachineFrames.cpp); same answers as
  // TreeAction.
  int32_t FrameOpcode(SLoop& loop, const SRuleStep& step);

  // Control (RuleMachineCalls.cpp). Each answers kRunContinues with the
  // loop placed on the step to run next, or the loop's answer.
  int32_t Call(SLoop& loop, const SRuleStep& step);
  int32_t Return(SLoop& loop, const SRuleStep& step);
  int32_t RuleSucceed(SLoop& loop, const SRuleStep& step);
  int32_t Again(SLoop& loop);
  int32_t End(SLoop& loop);

  // The answers of the attribute tests since the last step that may change
  // a node, the tree or the cursors: rules tried one after another at one
  // node ask the same tests again. Every step other than a test, a jump, a
  // rule number or a push of a constant, global or attribute forgets them
  // (ForgetTests), and so does the start of a run. A small table placed by
  // a hash of the test's node, path, value and kinds; an answer taken from
  // it is the one the test gave at the same node, path and value.
  struct STestAnswer {
    const CTreeNode* node = nullptr;
    const CNodePath* path = nullptr;
    const CRuleValue* value = nullptr;
    int32_t kinds = 0;
    uint32_t generation = 0;
    bool result = false;
  };
  static constexpr uint32_t kTestAnswerSlots = 128;
  void ForgetTests() { ++m_testGeneration; }
  // The attribute test of the step on the (present) node, answered from
  // the table when it was asked since the last change.
  bool AttrTest(const SLoop& loop, const SRuleStep& step, const CNodeRef& node);

  STestAnswer m_testAnswers[kTestAnswerSlots] = {};
  uint32_t m_testGeneration = 1;

  int32_t m_error = 0;
  uint32_t m_references = 0;
  CLexiconRef m_sourceLexicon;
  CLexiconRef m_targetLexicon;
  CRuleStore* m_store = nullptr;
  // The frame entry: the innermost frame of the running chain.
  CRuleFrame* m_entryFrame = nullptr;
  CNodeRef m_entryNode;
  bool m_stopAfterRule = false;
  CContextRef* m_context;
  CAntecedentTableRef m_antecedents;
  CNodeRef m_startNode;
  int32_t m_state = kMachineIdle;
  CRulesetCache* m_rulesetCache;
  CKeyedRuleCache* m_keyedCache;
  uint32_t m_firings = 0;
  uint32_t m_addedNodes = 0;
  uint32_t m_repeats = 0;
  uint32_t m_callDepth = 0;
  CLookupListRef m_lookupList;
};

// Counted handle of a machine; copies share it, the last release destroys
// it.
class CRuleMachineRef {
public:
  CRuleMachineRef() = default;
  CRuleMachineRef(const CRuleMachineRef& other);
  CRuleMachineRef& operator=(const CRuleMachineRef& other);
  ~CRuleMachineRef() { Release(); }

  // A new idle machine; out of memory leaves the handle empty with error
  // kerr::kOutOfMemory.
  static CRuleMachineRef Create(const CLexiconRef& source, const CLexiconRef& target,
                                CContextRef* context, CRulesetCache* rulesetCache,
                                CKeyedRuleCache* keyedCache);

  void Release();
  void Reset() { Release(); }
  bool IsEmpty() const { return m_machine == nullptr; }
  CRuleMachine* Get() const { return m_machine; }
  CRuleMachine* operator->() const { return m_machine; }

  // The handle's or the machine's error is set.
  bool HasError() const;
  // The low 8 bits of the handle's error, else of the machine's; the word
  // taken is cleared. 0 when neither is set.
  int32_t TakeError();

  // Forward to the machine; false without one.
  bool StartRuleset(CRuleStore* store, const CPoolString& name, const CNodeRef& start,
                    bool stopAfterRule);
  bool RunRuleset(CRuleStore* store, const CPoolString& name, const CNodeRef& start,
                  bool stopAfterRule);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CRuleMachine* m_machine = nullptr;
};
