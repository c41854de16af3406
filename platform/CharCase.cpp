#include "platform/CharCase.h"

#include "platform/PathNames.h"

WCHAR UpperCaseUnit(WCHAR unit) { return FoldCase(unit); }

WCHAR LowerCaseUnit(WCHAR unit) {
  if (unit >= u'A' && unit <= u'Z')
    return static_cast<WCHAR>(unit + 0x20);
  if (unit < 0x80)
    return unit;
  if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)
    return static_cast<WCHAR>(unit + 0x20);
  if (unit == 0x178)
    return 0xFF;
  // Latin Extended-A: upper case at the even (or, in two runs, odd) unit.
  if ((unit >= 0x100 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177))
    return static_cast<WCHAR>(unit | 1u);
  if ((unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E))
    return (unit & 1u) ? static_cast<WCHAR>(unit + 1) : unit;
  if (unit >= 0x391 && unit <= 0x3A9 && unit != 0x3A2)
    return static_cast<WCHAR>(unit + 0x20);
  if (unit >= 0x410 && unit <= 0x42F)
    return static_cast<WCHAR>(unit + 0x20);
  if (unit >= 0x400 && unit <= 0x40F)
    return static_cast<WCHAR>(unit + 0x50);
  return unit;
}

DWORD CharLowerBuffW(LPWSTR text, DWORD length) {
  if (text == nullptr)
    return 0;
  for (DWORD i = 0; i < length; ++i)
    text[i] = LowerCaseUnit(text[i]);
  return length;
}

DWORD CharUpperBuffW(LPWSTR text, DWORD length) {
  if (text == nullptr)
    return 0;
  for (DWORD i = 0; i < length; ++i)
    text[i] = UpperCaseUnit(text[i]);
  return length;
}
