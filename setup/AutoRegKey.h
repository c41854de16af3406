// One registry key, created or opened at construction and closed at the
// end of its holder's scope.
#pragma once

#include "platform/Registry.h"

class CAutoRegKey {
public:
  CAutoRegKey(HKEY root, LPCWSTR subKey);
  ~CAutoRegKey();
  CAutoRegKey(const CAutoRegKey&) = delete;
  CAutoRegKey& operator=(const CAutoRegKey&) = delete;

  // Null when the key could not be created or opened.
  HKEY Get() const { return m_key; }

private:
  HKEY m_key = nullptr;
};
