#include "app/ui/WStr.h"

#include <cstring>
#include <new>

namespace {
const WCHAR kEmpty[1] = {0};
}

size_t WideLength(LPCWSTR text) {
  size_t n = 0;
  if (text != nullptr)
    while (text[n] != 0)
      ++n;
  return n;
}

CWStr::CWStr() = default;

CWStr::CWStr(LPCWSTR text) { Assign(text, WideLength(text)); }

CWStr::CWStr(LPCWSTR text, size_t length) { Assign(text, text != nullptr ? length : 0); }

CWStr::CWStr(const CWStr& other) { Assign(other.m_text, WideLength(other.m_text)); }

CWStr::CWStr(CWStr&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }

CWStr::~CWStr() { delete[] m_text; }

CWStr& CWStr::operator=(const CWStr& other) {
  if (this != &other)
    Assign(other.m_text, WideLength(other.m_text));
  return *this;
}

CWStr& CWStr::operator=(CWStr&& other) noexcept {
  if (this != &other) {
    delete[] m_text;
    m_text = other.m_text;
    other.m_text = nullptr;
  }
  return *this;
}

CWStr& CWStr::operator=(LPCWSTR text) {
  if (text != m_text || text == nullptr)
    Assign(text, WideLength(text));
  return *this;
}

LPCWSTR CWStr::Get() const { return m_text != nullptr ? m_text : kEmpty; }

size_t CWStr::Length() const { return WideLength(m_text); }

bool CWStr::Equals(LPCWSTR text) const {
  LPCWSTR a = Get();
  LPCWSTR b = text != nullptr ? text : kEmpty;
  size_t i = 0;
  for (; a[i] != 0 && a[i] == b[i]; ++i) {
  }
  return a[i] == b[i];
}

void CWStr::Append(LPCWSTR text) {
  size_t add = WideLength(text);
  if (add == 0)
    return;
  size_t have = Length();
  WCHAR* joined = new (std::nothrow) WCHAR[have + add + 1];
  if (joined == nullptr)
    return;
  if (have != 0)
    std::memcpy(joined, m_text, have * sizeof(WCHAR));
  std::memcpy(joined + have, text, add * sizeof(WCHAR));
  joined[have + add] = 0;
  delete[] m_text;
  m_text = joined;
}

void CWStr::Assign(LPCWSTR text, size_t length) {
  // The copy is made before the old text goes, so that a part of our own
  // text can be assigned.
  WCHAR* copy = nullptr;
  if (length != 0) {
    copy = new (std::nothrow) WCHAR[length + 1];
    if (copy != nullptr) {
      std::memcpy(copy, text, length * sizeof(WCHAR));
      copy[length] = 0;
    }
  }
  delete[] m_text;
  m_text = copy;
}
