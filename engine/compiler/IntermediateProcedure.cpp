#include "engine/compiler/IntermediateProcedure.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/compiler/ListingCodeGenerator.h"
#include "engine/compiler/RuleCodeGenerator.h"

namespace {

bool g_compilationListing = false;

}  // namespace

void SetCompilationListing(bool listing) {
  g_compilationListing = listing;
}

bool IsCompilationListing() {
  return g_compilationListing;
}

// ---------------------------------------------------------------------------
// CIntermediateProcedure

bool CIntermediateProcedure::Reserve(uint32_t n) {
  if (n > kMaxIntermediateRules) {
    ReportMessage("Too many rules in intermediate");
    m_error = kerr::kListTooLarge;
    m_rules.Clear();
    return false;
  }
  if (m_rules.Reserve(GrowthFor(n, m_rules.GetCapacity())))
    return true;
  m_error = kerr::kOutOfMemory;
  m_rules.ClearError();
  return false;
}

void CIntermediateProcedure::AddIntermediateRule(const CIntermediateRule& rule) {
  if (Reserve(GetRuleCount() + 1))
    m_rules.Append(rule);
}

void CIntermediateProcedure::InsertRuleAfter(uint32_t i, const CIntermediateRule& rule) {
  if (GetRuleCount() == 0 && i == 0) {
    AddIntermediateRule(rule);
    return;
  }
  if (i >= GetRuleCount())
    return;
  if (Reserve(GetRuleCount() + 1))
    m_rules.InsertAt(i + 1, rule);
}

void CIntermediateProcedure::ExpandOptionalNodes() {
  bool changed = true;
  while (changed && m_error == 0) {
    changed = false;
    for (uint32_t i = 0; i < GetRuleCount() && m_error == 0; ++i) {
      CIntermediateRule variant = m_rules.At(i);
      CNodeIndexPath optional;
      if (!variant.GetPatterns().FindOptional(optional))
        continue;
      m_rules.ElementAt(i).Patterns().SetOptionalMarks(optional, 0);
      variant.Patterns().RemovePosition(optional);
      variant.Actions().RemovePosition(optional);
      InsertRuleAfter(i, variant);
      changed = true;
    }
  }
}

// ---------------------------------------------------------------------------
// Generation

namespace {

void TakeGeneratorError(CIntermediateProcedure& procedure, CRuleCodeGenerator& generator) {
  if (generator.GetError() != 0)
    procedure.SetError(generator.GetError());
}

}  // namespace

CRuleCodeGenerator* GeneratePatternCode(CIntermediateProcedure& procedure) {
  procedure.ExpandOptionalNodes();
  CRuleCodeGenerator* generator =
      IsCompilationListing() ? NewObject<CListingCodeGenerator>() : NewObject<CRuleCodeGenerator>();
  if (generator == nullptr) {
    procedure.SetError(kerr::kOutOfMemory);
    return nullptr;
  }
  generator->SetKind(procedure.GetKind());
  generator->SetName(procedure.GetName());
  generator->SetPool(procedure.GetPool());
  generator->Generate(procedure);
  TakeGeneratorError(procedure, *generator);
  return generator;
}

CRuleCodeGenerator* GenerateFrameCode(CIntermediateProcedure& procedure) {
  CRuleCodeGenerator* generator = NewObject<CRuleCodeGenerator>();
  if (generator == nullptr) {
    procedure.SetError(kerr::kOutOfMemory);
    return nullptr;
  }
  generator->SetKind(procedure.GetKind());
  generator->SetName(procedure.GetName());
  generator->SetPool(procedure.GetPool());
  generator->GenerateFrameProcedure(procedure);
  TakeGeneratorError(procedure, *generator);
  return generator;
}
