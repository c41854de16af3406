#include "setup/AutoRegKey.h"

CAutoRegKey::CAutoRegKey(HKEY root, LPCWSTR subKey) {
  DWORD disposition = 0;
  if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, &disposition) != ERROR_SUCCESS)
    m_key = nullptr;
}

CAutoRegKey::~CAutoRegKey() {
  if (m_key != nullptr)
    RegCloseKey(m_key);
}
