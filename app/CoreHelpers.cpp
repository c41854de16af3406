#include "app/CoreHelpers.h"

#include <cstring>

#include "platform/Heap.h"
#include "platform/Memory.h"
#include "platform/Resource.h"
#include "platform/shell/ShellFolders.h"

bool ClsidDiffers(const CLSID& a, const CLSID& b) { return std::memcmp(&a, &b, sizeof(CLSID)) != 0; }

CResString& CResString::operator=(CResString&& other) noexcept {
  if (this != &other) {
    if (m_text != nullptr)
      LocalFree(m_text);
    m_text = other.m_text;
    other.m_text = nullptr;
  }
  return *this;
}

CResString::~CResString() {
  if (m_text != nullptr)
    LocalFree(m_text);
}

CResString LoadResString(HMODULE module, UINT id) {
  const WCHAR* text = nullptr;
  int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr)
    return CResString();
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR)));
  if (copy == nullptr)
    return CResString();
  std::memcpy(copy, text, static_cast<size_t>(length) * sizeof(WCHAR));
  copy[length] = 0;
  return CResString(copy);
}

const WCHAR* FindFirstChar(const WCHAR* text, WCHAR c) {
  if (text == nullptr)
    return nullptr;
  for (; *text != 0; ++text)
    if (*text == c)
      return text;
  return nullptr;
}

const WCHAR* FindLastChar(const WCHAR* text, WCHAR c) {
  const WCHAR* found = nullptr;
  if (text != nullptr)
    for (; *text != 0; ++text)
      if (*text == c)
        found = text;
  return found;
}

CCoreHeap::~CCoreHeap() {
  if (m_heap != nullptr)
    HeapDestroy(m_heap);
}

void* CCoreHeap::Alloc(SIZE_T size) {
  if (m_heap == nullptr)
    m_heap = HeapCreate(0, 0, 0);
  return m_heap != nullptr ? HeapAlloc(m_heap, HEAP_ZERO_MEMORY, size) : nullptr;
}

void CCoreHeap::Free(void* block) {
  if (block != nullptr && m_heap != nullptr)
    HeapFree(m_heap, 0, block);
}
