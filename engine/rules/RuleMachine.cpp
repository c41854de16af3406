#include "engine/rules/RuleMachine.h"

#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"

CRuleMachine::CRuleMachine(const CLexiconRef& source, const CLexiconRef& target,
                           CContextRef* context, CRulesetCache* rulesetCache,
                           CKeyedRuleCache* keyedCache)
    : m_sourceLexicon(source),
      m_targetLexicon(target),
      m_context(context),
      m_rulesetCache(rulesetCache),
      m_keyedCache(keyedCache) {
  if (m_context != nullptr)
    m_antecedents = m_context->GetAntecedents1();
}

CRuleMachine::~CRuleMachine() {
  // The entry holds the innermost frame; its callers follow.
  CRuleFrame* frame = m_entryFrame;
  m_entryFrame = nullptr;
  while (frame != nullptr) {
    CRuleFrame* caller = frame->m_caller;
    DeleteObject(frame);
    frame = caller;
  }
}

bool CRuleMachine::StartRuleset(CRuleStore* store, const CPoolString& name,
                                const CNodeRef& start, bool stopAfterRule) {
  m_startNode = start;
  if (store == nullptr || name.IsEmpty() || start.IsEmpty() || m_state != kMachineIdle) {
    m_error = kerr::kMachineStart;
    return false;
  }
  m_store = store;
  m_stopAfterRule = stopAfterRule;
  CRuleFrame* frame =
      NewObject<CRuleFrame>(store, name, nullptr, start, m_rulesetCache, m_keyedCache);
  if (frame == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  if (frame->GetError() != 0) {
    m_error = frame->GetError();
    DeleteObject(frame);
    return false;
  }
  m_entryFrame = frame;
  m_entryNode = start;
  m_state = kMachineRunning;
  return true;
}

int32_t CRuleMachine::RunTopFrame() {
  if (m_error != 0 || m_state != kMachineRunning || m_entryFrame == nullptr)
    return kRunEnded;
  const int32_t answer = Execute(m_entryFrame);
  if (answer == kRunStoppedAfterRule || answer == kRunEnded)
    m_state = kMachineStopped;
  return answer;
}

bool CRuleMachine::Finish() {
  if (m_state != kMachineStopped)
    return false;
  m_state = kMachineFinished;
  if (m_error == 0 && m_context != nullptr) {
    m_context->Detach();
    m_context->SetAntecedents1(m_antecedents);
  }
  return true;
}

bool CRuleMachine::RunRuleset(CRuleStore* store, const CPoolString& name, const CNodeRef& start,
                              bool stopAfterRule) {
  if (!StartRuleset(store, name, start, stopAfterRule))
    return false;
  if (RunTopFrame() != kRunStoppedAfterRule)
    return false;
  return Finish();
}

CPathStepsRef CRuleMachine::GetCurrentPath() const {
  if (m_entryFrame == nullptr)
    return CPathStepsRef();
  const CNodeRef node = m_entryFrame->m_action.GetCurrent();
  if (node.IsEmpty())
    return CPathStepsRef();
  return m_startNode.PathTo(node);
}

CPathStepsRef CRuleMachine::GetTestedNode() const {
  const CRuleFrame* frame = m_entryFrame;
  if (m_error != 0 || m_state != kMachineRunning || frame == nullptr || frame->m_code == nullptr)
    return CPathStepsRef();
  const CPreparedCode& code = *frame->m_code;
  const SRuleStep& step = code.GetSteps()[code.StepAt(frame->m_position)];
  if (!IsNodeTest(step.opcode))
    return CPathStepsRef();
  const CNodeRef node = frame->m_action.NodeAtKey(code.GetIndexPath(step.operand[0]));
  if (node.IsEmpty())
    return CPathStepsRef();
  return m_startNode.PathTo(node);
}

CPoolString CRuleMachine::GetRulesetName() const {
  return m_entryFrame != nullptr ? m_entryFrame->m_name : CPoolString();
}

// --- CRuleMachineRef ---

CRuleMachineRef::CRuleMachineRef(const CRuleMachineRef& other)
    : m_error(other.m_error), m_machine(other.m_machine) {
  if (m_machine != nullptr)
    m_machine->AddReference();
}

CRuleMachineRef& CRuleMachineRef::operator=(const CRuleMachineRef& other) {
  if (this != &other) {
    if (other.m_machine != nullptr)
      other.m_machine->AddReference();
    Release();
    m_machine = other.m_machine;
    m_error = other.m_error;
  }
  return *this;
}

CRuleMachineRef CRuleMachineRef::Create(const CLexiconRef& source, const CLexiconRef& target,
                                        CContextRef* context, CRulesetCache* rulesetCache,
                                        CKeyedRuleCache* keyedCache) {
  CRuleMachineRef ref;
  ref.m_machine = NewObject<CRuleMachine>(source, target, context, rulesetCache, keyedCache);
  if (ref.m_machine == nullptr)
    ref.m_error = kerr::kOutOfMemory;
  else
    ref.m_machine->AddReference();
  return ref;
}

void CRuleMachineRef::Release() {
  if (m_machine != nullptr && m_machine->DropReference() == 0)
    DeleteObject(m_machine);
  m_machine = nullptr;
}

bool CRuleMachineRef::HasError() const {
  return m_error != 0 || (m_machine != nullptr && m_machine->GetError() != 0);
}

int32_t CRuleMachineRef::TakeError() {
  if (m_error != 0) {
    const int32_t error = m_error & 0xFF;
    m_error = 0;
    return error;
  }
  if (m_machine != nullptr) {
    const int32_t error = m_machine->GetError() & 0xFF;
    m_machine->ClearError();
    return error;
  }
  return 0;
}

bool CRuleMachineRef::StartRuleset(CRuleStore* store, const CPoolString& name,
                                   const CNodeRef& start, bool stopAfterRule) {
  return m_machine != nullptr && m_machine->StartRuleset(store, name, start, stopAfterRule);
}

bool CRuleMachineRef::RunRuleset(CRuleStore* store, const CPoolString& name,
                                 const CNodeRef& start, bool stopAfterRule) {
  return m_machine != nullptr && m_machine->RunRuleset(store, name, start, stopAfterRule);
}
