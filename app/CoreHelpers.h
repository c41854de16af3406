// Small helpers of the program's core.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"

// True when two 16-byte class identifiers differ.
bool ClsidDiffers(const CLSID& a, const CLSID& b);

// A string resource copied into a block of the local heap; no text when
// the string does not exist or memory is short.
class CResString {
public:
  CResString() = default;
  explicit CResString(LPWSTR text) : m_text(text) {}
  CResString(CResString&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
  CResString& operator=(CResString&& other) noexcept;
  CResString(const CResString&) = delete;
  CResString& operator=(const CResString&) = delete;
  ~CResString();
  // The text, or null.
  LPCWSTR GetValueField() const { return m_text; }

private:
  LPWSTR m_text = nullptr;
};
CResString LoadResString(HMODULE module, UINT id);


// The first or the last occurrence of a character, or null.
const WCHAR* FindFirstChar(const WCHAR* text, WCHAR c);
const WCHAR* FindLastChar(const WCHAR* text, WCHAR c);

// A private heap of zeroed blocks, made on first use.
class CCoreHeap {
public:
  CCoreHeap() = default;
  ~CCoreHeap();
  CCoreHeap(const CCoreHeap&) = delete;
  CCoreHeap& operator=(const CCoreHeap&) = delete;
  void* Alloc(SIZE_T size);
  void Free(void* block);

private:
  HANDLE m_heap = nullptr;
};
