// The engine's part of the translation with alignment.
#include "engine/api/MTEngine.h"

#include "engine/rules/RulesPass.h"

CPoolString CMTEngine::TranslateSourceWords(int32_t session, const CStringPairListRef& sourceWords,
                                            CStringPairListRef& outputWords) {
  CPairSession* record = GetSession(session);
  if (record == nullptr)
    return CPoolString();
  RefreshPairSession(session);
  CContextRef context;
  CRulesPass* pass = record->m_binding.GetTranslator();
  if (pass == nullptr) {
    record->m_status = 1;
    return CPoolString();
  }
  pass->Run(record, sourceWords, outputWords, &context, CNodeRef(), &record->m_options, 0, 0);
  if (pass->GetError() != 0) {
    pass->ClearError();
    record->m_status = 11;
  }
  return AssembleOutput(outputWords, context, CPoolString(), CPoolString(), false);
}
