#include "engine/rules/RulesPass.h"

#include <cstring>

#include "engine/base/BufferedFile.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/RuleValue.h"
#include "engine/model/TreeCursor.h"
#include "engine/rules/SentenceText.h"

namespace {

struct SOptionValue {
  const char* text;
  int32_t value;
};

// "Address": the form of address; any other text leaves the global unset.
constexpr SOptionValue kAddressTypes[] = {
    {"Formal", 1066},           {"Familiar", 1067},
    {"Formal Plural", 1068},    {"Familiar Plural", 1069},
    {"Informal", 1092},         {"Informal Plural", 1093},
    {"Formal Masculine", 1094}, {"Formal Masculine Plural", 1095},
    {"Formal Feminine", 1096},  {"Formal Feminine Plural", 1097},
};

const CPoolString kMainRuleset("main");

CPoolString OptionText(const COptionSet* options, const char* name) {
  return options != nullptr ? options->GetValueText(CPoolString(name)) : CPoolString();
}

bool IsText(const CPoolString& text, const char* expected) {
  return std::strcmp(text.GetText(), expected) == 0;
}

// The handle's error word, else the machine's: the whole code.
int32_t MachineError(const CRuleMachineRef& machine) {
  if (machine.GetError() != 0)
    return machine.GetError();
  return machine.IsEmpty() ? 0 : machine->GetError();
}

}  // namespace

// --- CSentencePass ---

void CSentencePass::Run(CPairSession*, const CStringPairListRef&, CStringPairListRef&, CContextRef*,
                        const CNodeRef&, const COptionSet*, int32_t, int32_t) {}

void CSentencePass::Start(CPairSession*, const CStringPairListRef&, int32_t, CContextRef*, int32_t,
                          CRuleMachineRef&, const COptionSet*) {}

// --- CRulesPass ---

CRulesPass::CRulesPass(const CPoolString& name, int32_t sourceLanguage, int32_t targetLanguage,
                       CRulesetCache* rulesetCache, CKeyedRuleCache* keyedCache)
    : m_name(name),
      m_sourceLanguage(sourceLanguage),
      m_targetLanguage(targetLanguage),
      m_rulesetCache(rulesetCache),
      m_keyedCache(keyedCache) {
  m_store = OpenRuleStore(sourceLanguage, targetLanguage);
  m_error = m_store == nullptr ? kerr::kOutOfMemory : m_store->TakeError();
}

CRulesPass::~CRulesPass() {
  DeleteObject(m_store);
}

int32_t CRulesPass::PassErrorOf(int32_t machineError) {
  const int32_t low = machineError & 0xFF;
  return low != 0 ? low : machineError;
}

void CRulesPass::SetSentenceGlobals(const CNodeRef& root, const COptionSet* options) {
  const bool feminine = IsText(OptionText(options, "Author Gender"), "Feminine");
  root.SetGlobal(kGlobalAuthorGender,
                 CRuleValue::FromInt(feminine ? kAuthorFeminine : kAuthorMasculine));
  const bool direct = IsText(OptionText(options, "Audience"), "Direct Audience");
  root.SetGlobal(kGlobalAudience,
                 CRuleValue::FromInt(direct ? kAudienceDirect : kAudienceIndirect));
  const CPoolString address = OptionText(options, "Address");
  for (const SOptionValue& row : kAddressTypes) {
    if (IsText(address, row.text)) {
      root.SetGlobal(kGlobalAddressType, CRuleValue::FromInt(row.value));
      break;
    }
  }
}

void CRulesPass::Run(CPairSession*, const CStringPairListRef& inputWords,
                     CStringPairListRef& outputWords, CContextRef* context, const CNodeRef&,
                     const COptionSet* options, int32_t, int32_t) {
  if (m_error != 0 || m_store == nullptr)
    return;
  // Preparation rewrites the context's word items; a failed run puts the
  // caller's context back, so that it hands nothing on.
  const CContextRef before = context != nullptr ? *context : CContextRef();
  CSentenceTextRef text =
      CreateSentenceText(m_sourceLanguage, m_targetLanguage, m_sourceLexicon, context);
  if (!text.IsEmpty())
    PrepareSourceSentence(*text.Get(), inputWords);

  CRuleMachineRef machine = CRuleMachineRef::Create(m_sourceLexicon, m_targetLexicon, context,
                                                    m_rulesetCache, m_keyedCache);
  if (machine.HasError()) {
    m_error = PassErrorOf(MachineError(machine));
    if (context != nullptr)
      *context = before;
    return;
  }
  const CNodeRef root = text.GetRoot();
  SetSentenceGlobals(root, options);
  if (!text.IsEmpty())
    machine->SetLookupList(text.Get()->GetLookupList());
  (void)machine.RunRuleset(m_store, kMainRuleset, root, false);
  if (machine.HasError()) {
    m_error = PassErrorOf(MachineError(machine));
    if (context != nullptr)
      *context = before;
    return;
  }
  // A complete run leaves the machine stopped, not finished; finishing it
  // is what hands the antecedents the rules found to the next sentence.
  machine->Finish();

  outputWords.SetExtra(inputWords.GetExtra());
  if (!text.IsEmpty())
    AssembleTargetSentence(*text.Get(), outputWords);
}

void CRulesPass::Start(CPairSession*, const CStringPairListRef& inputWords, int32_t,
                       CContextRef* context, int32_t, CRuleMachineRef& machine,
                       const COptionSet* options) {
  machine.Release();
  if (m_error != 0 || m_store == nullptr)
    return;
  CSentenceTextRef text =
      CreateSentenceText(m_sourceLanguage, m_targetLanguage, m_sourceLexicon, context);
  if (!text.IsEmpty())
    PrepareSourceSentence(*text.Get(), inputWords);

  machine = CRuleMachineRef::Create(m_sourceLexicon, m_targetLexicon, context, m_rulesetCache,
                                    m_keyedCache);
  if (machine.HasError()) {
    m_error = MachineError(machine);
    return;
  }
  const CNodeRef root = text.GetRoot();
  SetSentenceGlobals(root, options);
  if (!text.IsEmpty())
    machine->SetLookupList(text.Get()->GetLookupList());
  (void)machine.StartRuleset(m_store, kMainRuleset, root, false);
}

void CRulesPass::AdoptStore(CRuleStore* store) {
  if (store == m_store)
    return;
  DeleteObject(m_store);
  m_store = store;
}

void CRulesPass::DumpTree(const CNodeRef& root) {
  CBufferedFile* file = BufferedCreate(kAreaData, CPoolString("treedump.txt"), 't', 0);
  if (file == nullptr)
    return;
  if (file->GetStatus() == kFileOk) {
    CTreeCursor cursor(root);
    cursor.Restart();
    for (bool more = cursor.IsAtNode(); more; more = cursor.NextInTree()) {
      const CNodeRef node = cursor.GetCurrent();
      CPoolString line = node.GetAddress();
      line.Append("  ");
      line.Append(node.Describe(true));
      file->WriteLine(line);
    }
  }
  file->Close();
  DeleteObject(file);
}
