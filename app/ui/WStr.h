// A wide string that owns a heap copy of its text.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Types.h"

class CWStr {
public:
  // A copy of the text; empty when the text is null.
  explicit CWStr(const WCHAR* text = nullptr);

  const WCHAR* c_str() const { return m_text.c_str(); }
  operator const WCHAR*() const { return m_text.c_str(); }
  size_t Length() const { return m_text.size(); }
  bool IsEmpty() const { return m_text.empty(); }

private:
  std::u16string m_text;
};
