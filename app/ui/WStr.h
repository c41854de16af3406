// CWStr: the program's minimal owning UTF-16 text, one pointer to a heap
// copy with its terminating NUL. Copies are deep; a null text gives the
// empty text; assigning a text to itself does nothing.
#pragma once

#include "platform/Types.h"

class CWStr {
public:
  CWStr();
  CWStr(LPCWSTR text);  // NOLINT: a text converts
  CWStr(LPCWSTR text, size_t length);
  CWStr(const CWStr& other);
  CWStr(CWStr&& other) noexcept;
  ~CWStr();
  CWStr& operator=(const CWStr& other);
  CWStr& operator=(CWStr&& other) noexcept;
  CWStr& operator=(LPCWSTR text);

  // Never null: the empty text when nothing is held (or memory was short).
  LPCWSTR Get() const;
  LPCWSTR c_str() const { return Get(); }
  operator LPCWSTR() const { return Get(); }  // NOLINT
  size_t Length() const;
  bool IsEmpty() const { return Length() == 0; }
  bool Equals(LPCWSTR text) const;
  // Appends a text (null: nothing).
  void Append(LPCWSTR text);

private:
  void Assign(LPCWSTR text, size_t length);
  WCHAR* m_text = nullptr;
};

// Length of a NUL-terminated UTF-16 text (0 for null).
size_t WideLength(LPCWSTR text);
