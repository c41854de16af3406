#include "engine/api/EngineIdentity.h"

#include "engine/api/MTEngine.h"
#include "engine/model/LanguageTable.h"

namespace {

constexpr int32_t kEnglishUi = 9;

CMTEngine* g_sharedEngine = nullptr;
CEngineIdentity g_identity;

// Frees the shared engine when the library unloads. Made once the engine
// has started, so that it goes before the statics the start made (the
// store's table of open files among them).
struct SharedEngineOwner {
  ~SharedEngineOwner() {
    DeleteObject(g_sharedEngine);
    g_sharedEngine = nullptr;
  }
};

}  // namespace

CEngineIdentity* GetEngineIdentity() {
  return &g_identity;
}

CMTEngine* GetSharedEngine(const CWideString&) {
  if (g_sharedEngine == nullptr) {
    CMTEngine* engine = CreateEngine();
    if (engine == nullptr)
      return nullptr;
    engine->Init(CWideString());
    g_sharedEngine = engine;
    static SharedEngineOwner owner;
  }
  return g_sharedEngine;
}

CMTEngine* FindSharedEngine() {
  return g_sharedEngine;
}

CWideString CEngineIdentity::GetEngineName(int32_t value) {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetName(value) : CWideString();
}

CWideString CEngineIdentity::GetLegalNotice(int32_t value) {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetLegalNotice(value) : CWideString();
}

CWideString CEngineIdentity::GetVersionText() {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetVersionText() : CWideString();
}

int32_t CEngineIdentity::GetVersionNumber() {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetVersionNumber() : 0;
}

int32_t CEngineIdentity::GetDirectionCount() {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetDirectionCount() : 0;
}

int32_t CEngineIdentity::GetDirectionSource(int32_t direction) {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetDirectionSource(direction) : -1;
}

int32_t CEngineIdentity::GetDirectionTarget(int32_t direction) {
  CMTEngine* engine = FindSharedEngine();
  return engine != nullptr ? engine->GetDirectionTarget(direction) : -1;
}

CWideString CEngineIdentity::GetDirectionProgId(int32_t direction) {
  int32_t source = GetDirectionSource(direction);
  int32_t target = GetDirectionTarget(direction);
  if (source < 1 || target < 1)
    return CWideString();
  return CWideString("Kestrelon.") + GetLanguageDisplayName(source, kEnglishUi) + CWideString(".") +
         GetLanguageDisplayName(target, kEnglishUi);
}

CWideString CEngineIdentity::GetDirectionVersionedProgId(int32_t direction) {
  CWideString name = GetDirectionProgId(direction);
  if (name.GetLength() == 0)
    return CWideString();
  return name + CWideString(".1");
}

CWideString CEngineIdentity::GetDirectionClassId(int32_t direction) {
  return ::GetDirectionClassId(GetDirectionSource(direction), GetDirectionTarget(direction));
}

CWideString CEngineIdentity::GetProgId() {
  return CWideString("Kestrelon");
}

CWideString CEngineIdentity::GetVersionedProgId() {
  return CWideString("Kestrelon.1");
}

CWideString CEngineIdentity::GetClassId() {
  return CWideString("{096146a7-a2a7-11cf-a0a7-00aa006db52a}");
}

CWideString CEngineIdentity::GetDirectionTitle(int32_t direction, int32_t uiLangId) {
  int32_t source = GetDirectionSource(direction);
  int32_t target = GetDirectionTarget(direction);
  if (source < 1 || target < 1)
    return CWideString();
  return GetLanguageDisplayName(source, uiLangId) + CWideString("/") +
         GetLanguageDisplayName(target, uiLangId);
}
