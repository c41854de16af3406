// The command values of an object's menus by command identifier. Entries
// of earlier menus stay for the object's life; an identifier used again
// replaces its value.
#pragma once

#include <map>
#include <string>

#include "platform/Types.h"

class CMenuCommandMap {
public:
  // False when memory is refused (the map is as it was).
  bool Put(DWORD id, const std::u16string& value);
  // The value of the identifier, or null.
  const std::u16string* Find(DWORD id) const;
  bool IsEmpty() const { return m_values.empty(); }
  size_t Size() const { return m_values.size(); }

private:
  std::map<DWORD, std::u16string> m_values;
};
