#include "engine/rules/RuleFrame.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/rules/VerbFrame.h"

namespace {

void Report(const char* what, const CPoolString& name) {
  const CPoolString text = CPoolString(what) + name;
  ReportMessage(text.GetText());
}

}  // namespace

CRuleFrame::CRuleFrame(CRuleStore* store, const CPoolString& name, CRuleFrame* caller,
                       const CNodeRef& start, CRulesetCache* rulesetCache,
                       CKeyedRuleCache* keyedCache)
    : m_rulesetCache(rulesetCache),
      m_keyedCache(keyedCache),
      m_caller(caller),
      m_store(store),
      m_start(start),
      m_name(name),
      m_walk(start),
      m_action(start) {
  Load(name);
  if (m_error == 0)
    PlaceCursors();
}

void CRuleFrame::Load(const CPoolString& name) {
  if (m_store == nullptr) {
    Report("Ruleset not found: ", name);
    m_error = kerr::kNoRuleset;
    return;
  }
  const int32_t source = m_store->GetSourceLanguage();
  const int32_t target = m_store->GetTargetLanguage();
  if (m_rulesetCache != nullptr) {
    m_rulesetCache->CheckGeneration(m_store->GetGeneration());
    if (m_rulesetCache->Contains(name, source, target))
      m_procedure = m_rulesetCache->Get(name, source, target);
  }
  if (m_procedure.IsEmpty()) {
    m_procedure = CRuleProcedureRef::Create();
    if (m_procedure.IsEmpty()) {
      Report("Out of memory: ", name);
      m_error = kerr::kNoRuleset;
      return;
    }
    const CBlockDyn image = m_store->GetImage(name);
    if (image.IsEmpty()) {
      Report("Ruleset not found: ", name);
      m_error = kerr::kNoRuleset;
      m_procedure.Release();
      return;
    }
    // A damaged image leaves its error in the procedure; such a procedure
    // is neither cached nor run.
    if (!m_procedure->LoadImage(image)) {
      Report("Ruleset cannot be loaded: ", name);
      m_error = kerr::kNoRuleset;
      m_procedure.Release();
      return;
    }
    if (m_rulesetCache != nullptr)
      (void)m_rulesetCache->Add(name, m_procedure, source, target, m_store->GetGeneration());
  }
  if (m_procedure->GetError() != 0 || m_procedure->GetCodeLength() == 0) {
    Report("Ruleset cannot be loaded: ", name);
    m_error = kerr::kNoRuleset;
    m_procedure.Release();
    return;
  }
  m_code = CPreparedCode::For(*m_procedure.Get());
  if (m_code == nullptr) {
    Report("Out of memory: ", name);
    m_error = kerr::kNoRuleset;
    m_procedure.Release();
    return;
  }
  m_position = m_procedure->GetStartOffset();
}

CRuleFrame::~CRuleFrame() {
  DeleteObject(m_verbFrame);
}

void CRuleFrame::PlaceCursors() {
  switch (m_procedure->GetKind()) {
    case kKindProcedure:
    case kKindRightReduce:
    case kKindReduceSet:
    case kKindSingleInstruction:
      m_walk.SetCurrent(m_start.GetLastChild());
      m_action = m_walk;
      m_walk.Previous();
      break;
    case kKindDepthTraverse:
    case kKindTopTraverse:
    case kKindVerbFrame:
      m_walk.SetCurrent(m_start.GetFirstChild());
      m_action = m_walk;
      m_walk.Previous();
      break;
    case kKindBottomUp: {
      CNodeRef node = m_start.GetLastChild();
      while (node.GetChildCount() != 0)
        node = node.GetLastChild();
      m_walk.SetCurrent(node);
      m_action = m_walk;
      break;
    }
    default:
      ReportMessage("not supported yet!");
      m_error = kerr::kNoFrame;
      break;
  }
}
