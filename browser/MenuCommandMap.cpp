#include "browser/MenuCommandMap.h"

#include <new>

bool CMenuCommandMap::Put(DWORD id, const std::u16string& value) {
  try {
    std::u16string copy = value;
    m_values[id] = std::move(copy);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const std::u16string* CMenuCommandMap::Find(DWORD id) const {
  const auto found = m_values.find(id);
  return found != m_values.end() ? &found->second : nullptr;
}
