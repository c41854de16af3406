#include "platform/CodePage.h"

#include "platform/Error.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the others equal their code point.
// Undefined bytes stand for the C1 control of the same value.
constexpr WCHAR kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool KnownCodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_1252 || codePage == CP_850;
}

WCHAR ByteToWide(UINT codePage, BYTE byte) {
  return codePage == CP_850 ? Oem850ByteToWide(byte) : AnsiByteToWide(byte);
}

bool WideToByte(UINT codePage, WCHAR unit, BYTE* byte) {
  return codePage == CP_850 ? WideToOem850Byte(unit, byte) : WideToAnsiByte(unit, byte);
}

int Length(LPCSTR text) {
  int n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

int Length(LPCWSTR text) {
  int n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

}  // namespace

WCHAR AnsiByteToWide(BYTE byte) {
  if (byte >= 0x80 && byte <= 0x9F)
    return kHighControls[byte - 0x80];
  return byte;
}

bool WideToAnsiByte(WCHAR unit, BYTE* byte) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    *byte = static_cast<BYTE>(unit);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) {
      *byte = static_cast<BYTE>(0x80 + i);
      return true;
    }
  }
  return false;
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR bytes, int byteCount, LPWSTR wide,
                        int wideSize) {
  if (!KnownCodePage(codePage) || bytes == nullptr || byteCount < -1 || wideSize < 0 ||
      (wideSize > 0 && wide == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int count = byteCount == -1 ? Length(bytes) + 1 : byteCount;
  if (wideSize == 0)
    return count;
  if (wideSize < count) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (int i = 0; i < count; ++i)
    wide[i] = ByteToWide(codePage, static_cast<BYTE>(bytes[i]));
  return count;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideCount, LPSTR bytes,
                        int byteSize, LPCSTR defaultChar, BOOL* usedDefault) {
  if (!KnownCodePage(codePage) || wide == nullptr || wideCount < -1 || byteSize < 0 ||
      (byteSize > 0 && bytes == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int count = wideCount == -1 ? Length(wide) + 1 : wideCount;
  if (usedDefault != nullptr)
    *usedDefault = FALSE;
  if (byteSize == 0) {
    if (usedDefault != nullptr) {
      BYTE b;
      for (int i = 0; i < count; ++i)
        if (!WideToByte(codePage, wide[i], &b))
          *usedDefault = TRUE;
    }
    return count;
  }
  if (byteSize < count) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
  for (int i = 0; i < count; ++i) {
    BYTE b;
    if (WideToByte(codePage, wide[i], &b)) {
      bytes[i] = static_cast<char>(b);
    } else {
      bytes[i] = fallback;
      if (usedDefault != nullptr)
        *usedDefault = TRUE;
    }
  }
  return count;
}
