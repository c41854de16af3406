// The engine object's fixed information texts and its creation.
#include "engine/api/MTEngine.h"

#include "engine/model/LanguageTable.h"

CWideString CMTEngine::GetName(int32_t) {
  return GetEngineName();
}

CWideString CMTEngine::GetLegalNotice(int32_t) {
  return GetEngineLegalNotice();
}

CWideString CMTEngine::GetVersionText() {
  return CWideString("2.0.0, VC5.0, 0, 0");
}

int32_t CMTEngine::GetVersionNumber() {
  return 2;
}

CMTEngine* CreateEngine() {
  return NewObject<CMTEngine>();
}
