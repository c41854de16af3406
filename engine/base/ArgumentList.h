// The base of the engine's command-line object: an error word and the
// parameter texts. Parse is where a derived object reads its arguments;
// the base has nothing to read and answers true.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

class CArgumentList : public CEngineObject {
public:
  CArgumentList() = default;
  CArgumentList(const CArgumentList&) = delete;
  CArgumentList& operator=(const CArgumentList&) = delete;
  virtual ~CArgumentList();

  virtual bool Parse();

  uint32_t GetParameterCount() const { return m_parameters.GetCount(); }
  CGrowArray<CPoolString>& GetParameters() { return m_parameters; }
  const CGrowArray<CPoolString>& GetParameters() const { return m_parameters; }
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = kerr::kNone; }

protected:
  int32_t m_error = kerr::kNone;
  CGrowArray<CPoolString> m_parameters;
};
