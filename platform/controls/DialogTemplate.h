// Dialog templates in memory: DLGTEMPLATE and DLGTEMPLATEEX with their
// items, read field by field (little-endian, items aligned to four bytes
// from the template's start) and checked against the bytes there are.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_NOFAILCREATE = 0x0010;
inline constexpr DWORD DS_LOCALEDIT = 0x0020;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;

// The fixed head of a DLGTEMPLATE (what DialogBoxIndirectParamW points at).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

// A name or a number, as a template holds a menu, a class or a text.
struct SDialogName {
  bool isNumber = false;
  WORD number = 0;
  std::u16string text;
};

struct SDialogItemTemplate {
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  SDialogName windowClass;
  SDialogName title;
  const BYTE* creationData = nullptr;  // inside the template
  WORD creationSize = 0;
};

struct SDialogTemplate {
  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  SDialogName menu;
  SDialogName windowClass;  // empty text and no number: the dialog class
  std::u16string title;
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charSet = 0;
  std::u16string face;
  std::vector<SDialogItemTemplate> items;
  size_t size = 0;  // the bytes the template took, its last item's end
};

// Reads the template in the size bytes at data; false (and `out` left
// empty) when a field, a text or an item runs past them or the extended
// head's version is not 1.
bool ReadDialogTemplate(const void* data, size_t size, SDialogTemplate& out);
