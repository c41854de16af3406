// The engine's identity: the names under which a component registration
// would know the engine and its translation directions (names, versioned
// names, class-identifier texts, titles), with a few plain queries of the
// engine. Nothing is registered; the identity only answers.
//
// The identity does not use the engine object of the library's exported
// functions: it asks a shared engine of its own, which GetSharedEngine
// creates and starts on first use (so the data files are loaded a second
// time, and only when asked). Until then its text queries answer an empty
// text and its number queries the fixed values given below.
#pragma once

#include <cstdint>

#include "engine/base/WideString.h"

class CMTEngine;

// The sixteen operations, in slot order.
class CEngineIdentityBase {
public:
  virtual void Release() = 0;
  virtual CWideString GetEngineName(int32_t value) = 0;
  virtual CWideString GetLegalNotice(int32_t value) = 0;
  virtual CWideString GetVersionText() = 0;
  virtual int32_t GetVersionNumber() = 0;
  virtual int32_t GetDirectionCount() = 0;
  virtual CWideString GetDirectionProgId(int32_t direction) = 0;
  virtual CWideString GetDirectionVersionedProgId(int32_t direction) = 0;
  virtual CWideString GetDirectionClassId(int32_t direction) = 0;
  virtual CWideString GetProgId() = 0;
  virtual CWideString GetVersionedProgId() = 0;
  virtual CWideString GetClassId() = 0;
  virtual int32_t GetDirectionSource(int32_t direction) = 0;
  virtual int32_t GetDirectionTarget(int32_t direction) = 0;
  virtual CWideString GetDirectionTitle(int32_t direction, int32_t uiLangId) = 0;
  virtual ~CEngineIdentityBase() = default;
};

class CEngineIdentity : public CEngineIdentityBase {
public:
  // Does nothing: the identity lives as long as the library.
  void Release() override {}
  // The engine's name and legal-notice line (the value is not used).
  CWideString GetEngineName(int32_t value) override;
  CWideString GetLegalNotice(int32_t value) override;
  CWideString GetVersionText() override;
  // 0 without engine.
  int32_t GetVersionNumber() override;
  int32_t GetDirectionCount() override;
  // "Kestrelon." + the English names of the direction's source and target
  // languages joined by '.'; empty when either id is below 1.
  CWideString GetDirectionProgId(int32_t direction) override;
  // The direction's name (through the table of operations) + ".1".
  CWideString GetDirectionVersionedProgId(int32_t direction) override;
  // The class-identifier text of the direction's language pair; empty for
  // any pair other than English-Spanish and Spanish-English.
  CWideString GetDirectionClassId(int32_t direction) override;
  // "Kestrelon", "Kestrelon.1" and the engine's class-identifier text,
  // with or without engine.
  CWideString GetProgId() override;
  CWideString GetVersionedProgId() override;
  CWideString GetClassId() override;
  // The Windows language ids of the direction; -1 without engine or
  // direction.
  int32_t GetDirectionSource(int32_t direction) override;
  int32_t GetDirectionTarget(int32_t direction) override;
  // Source name + '/' + target name in the interface language; empty when
  // either id is below 1.
  CWideString GetDirectionTitle(int32_t direction, int32_t uiLangId) override;
};

// The library's one identity object.
CEngineIdentity* GetEngineIdentity();
// The shared engine, created and started (Init with an empty text) on the
// first call; the text is not used. Null when memory fails; the next call
// tries again. The engine lives until the library unloads.
CMTEngine* GetSharedEngine(const CWideString& text);
// The shared engine when it has been created, else null.
CMTEngine* FindSharedEngine();
