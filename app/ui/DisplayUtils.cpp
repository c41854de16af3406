#include "app/ui/DisplayUtils.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/File.h"
#include "platform/Module.h"
#include "platform/Registry.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/ComboBox.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/Version.h"
#include "platform/user/User.h"

namespace {

struct SArabicRow {
  WCHAR letter, isolated, final, medial, initial;
};

constexpr SArabicRow kArabicForms[] = {
#define ARABIC_FORM(letter, isolated, final, medial, initial) {letter, isolated, final, medial, initial},
#include "app/ui/ArabicForms.def"
#undef ARABIC_FORM
};
static_assert(std::size(kArabicForms) == 85);

struct SHebrewForm {
  WCHAR letter, first, second, form;
};

// Per letter in ascending order, each letter's list in the order it is tried.
constexpr SHebrewForm kHebrewForms[] = {
#define HEBREW_FORM(letter, first, second, form) {letter, first, second, form},
#include "app/ui/HebrewForms.def"
#undef HEBREW_FORM
};

WCHAR Lower(WCHAR c) {
  if (c >= u'A' && c <= u'Z')
    return static_cast<WCHAR>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<WCHAR>(c + 32);
  return c;
}

size_t Length(const WCHAR* text) {
  size_t n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

bool IsAsciiAlnum(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The point columns of the offset table.
int PointColumn(WCHAR point) {
  if (point >= 0x05B0 && point <= 0x05B9)
    return point - 0x05B0;
  switch (point) {
    case 0x05BB: return 10;
    case 0x05BC: return 11;
    case 0x05C1: return 12;
    case 0x05BA:
    case 0x05C4: return 13;
    default: return -1;
  }
}

// The one value of each base letter's row (columns 0 to 8 and 10; 13 adds
// 1460). Letters the fonts need no offset for stand at 0.
int RowValue(WCHAR letter) {
  switch (letter) {
    case 0x05D0: return 627;
    case 0x05D1: return 489;
    case 0x05D2: return -210;
    case 0x05D5: return -1025;
    case 0x05E9: return 1218;
    default: return 0;
  }
}

}  // namespace

const WCHAR* FindTextNoCase(const WCHAR* text, const WCHAR* pattern) {
  if (text == nullptr)
    return nullptr;
  if (pattern == nullptr || pattern[0] == 0)
    return text;
  for (const WCHAR* start = text; *start != 0; ++start) {
    size_t i = 0;
    while (pattern[i] != 0 && start[i] != 0 && Lower(start[i]) == Lower(pattern[i]))
      ++i;
    if (pattern[i] == 0)
      return start;
  }
  return nullptr;
}

bool IsArabicLetter(WCHAR c) {
  return (c >= 0x0621 && c < 0x0700) || (c >= 0xFB50 && c < 0xFE00) || (c >= 0xFE70 && c < 0xFEFD);
}

WCHAR GetArabicForm(WCHAR c, int form) {
  for (const SArabicRow& row : kArabicForms) {
    if (row.letter != c && row.isolated != c && row.final != c && row.medial != c && row.initial != c)
      continue;
    WCHAR answer = row.letter;
    switch (form) {
      case kArabicIsolated: answer = row.isolated; break;
      case kArabicInitial: answer = row.initial; break;
      case kArabicMedial: answer = row.medial; break;
      case kArabicFinal: answer = row.final; break;
      default: break;
    }
    return answer != 0 ? answer : row.letter;
  }
  return c;
}

bool IsArabicNonJoiner(WCHAR c) {
  if (!IsArabicLetter(c))
    return true;
  const WCHAR letter = GetArabicForm(c, kArabicLetter);
  if ((letter >= 0x0621 && letter <= 0x0625) || letter == 0x0627 || letter == 0x0629 ||
      (letter >= 0x062F && letter <= 0x0632) || letter == 0x0648 || letter == 0x0649)
    return true;
  return letter == 0xFD3D || letter == 0xFEF5 || letter == 0xFEF7 || letter == 0xFEF9 || letter == 0xFEFB;
}

void ReverseLatinRuns(WCHAR* text) {
  size_t i = 0;
  while (text[i] != 0) {
    if (!IsAsciiAlnum(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (text[end] != 0 && IsAsciiAlnum(text[end]))
      ++end;
    std::reverse(text + i, text + end);
    i = end;
  }
}

void ShapeArabic(WCHAR* text) {
  const size_t n = Length(text);
  std::reverse(text, text + n);
  ReverseLatinRuns(text);
  // Alef then lam (in the reversed text) become their ligature.
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    const WCHAR letter = GetArabicForm(text[i], kArabicLetter);
    if (i + 1 < n && GetArabicForm(text[i + 1], kArabicLetter) == 0x0644) {
      WCHAR ligature = 0;
      switch (letter) {
        case 0x0627: ligature = 0xFEFB; break;
        case 0x0625: ligature = 0xFEF9; break;
        case 0x0623: ligature = 0xFEF7; break;
        case 0x0622: ligature = 0xFEF5; break;
        default: break;
      }
      if (ligature != 0) {
        text[out++] = ligature;
        ++i;
        continue;
      }
    }
    text[out++] = text[i];
  }
  text[out] = 0;
  // Forms from the neighbours: n (after) is the logically preceding letter,
  // p (before) the following one. Decided on the unshaped neighbours.
  WCHAR previous = 0;
  for (size_t i = 0; i < out; ++i) {
    const WCHAR c = text[i];
    const WCHAR next = i + 1 < out ? text[i + 1] : 0;
    if (!IsArabicLetter(c)) {
      previous = c;
      continue;
    }
    const bool before = i > 0 && IsArabicLetter(previous);
    WCHAR shaped;
    if (IsArabicNonJoiner(next))
      shaped = GetArabicForm(c, before ? kArabicInitial : kArabicIsolated);
    else
      shaped = GetArabicForm(c, before ? kArabicMedial : kArabicFinal);
    previous = c;
    text[i] = shaped;
  }
}

void UnshapeArabic(WCHAR* text, size_t room) {
  if (room == 0)
    return;
  size_t n = Length(text);
  if (n >= room)
    n = room - 1;
  text[n] = 0;
  std::reverse(text, text + n);
  for (size_t i = 0; i < n; ++i) {
    WCHAR alef = 0;
    switch (text[i]) {
      case 0xFEF5: case 0xFEF6: alef = 0x0622; break;
      case 0xFEF7: case 0xFEF8: alef = 0x0623; break;
      case 0xFEF9: case 0xFEFA: alef = 0x0625; break;
      case 0xFEFB: case 0xFEFC: alef = 0x0627; break;
      default: break;
    }
    if (alef == 0)
      continue;
    // The text grows by one: what does not fit at its end is cut.
    const size_t kept = n + 1 < room ? n + 1 : room - 1;
    for (size_t j = kept; j > i + 1; --j)
      text[j - 1] = text[j - 2];
    text[i] = 0x0644;
    if (i + 1 < kept)
      text[i + 1] = alef;
    n = kept;
    text[n] = 0;
    ++i;
  }
  for (size_t i = 0; i < n; ++i)
    text[i] = GetArabicForm(text[i], kArabicLetter);
}

bool IsHebrewPoint(WCHAR c) { return c >= 0x05B0 && c <= 0x05C2; }

void StripHebrewPoints(WCHAR* text) {
  // One pass that keeps what is not a point; a point at the start is
  // removed like any other.
  size_t out = 0;
  for (size_t i = 0; text[i] != 0; ++i)
    if (!IsHebrewPoint(text[i]))
      text[out++] = text[i];
  text[out] = 0;
}

WCHAR* ComposeHebrew(const WCHAR* input, WCHAR* output, size_t room) {
  if (output == nullptr || room == 0)
    return output;
  size_t out = 0;
  for (size_t i = 0; input != nullptr && input[i] != 0 && out + 1 < room;) {
    const WCHAR c = input[i];
    WCHAR form = 0;
    size_t used = 1;
    if (c >= 0x05D0 && c <= 0x05F2) {
      const SHebrewForm* first = std::lower_bound(
          std::begin(kHebrewForms), std::end(kHebrewForms), c,
          [](const SHebrewForm& row, WCHAR letter) { return row.letter < letter; });
      for (const SHebrewForm* row = first; row != std::end(kHebrewForms) && row->letter == c; ++row) {
        if (input[i + 1] != row->first)
          continue;
        if (row->second != 0 && input[i + 2] != row->second)
          continue;
        form = row->form;
        used = row->second != 0 ? 3 : 2;
        break;
      }
    }
    output[out++] = form != 0 ? form : c;
    i += used;
  }
  output[out] = 0;
  return output;
}

WCHAR HebrewFormOfPair(WCHAR letter, WCHAR point) {
  for (const SHebrewForm& row : kHebrewForms) {
    // The yod-hiriq form and the alef-lamed ligature are not drawn from
    // pairs.
    if (row.form == 0xFB1D || row.form == 0xFB4F || row.second != 0)
      continue;
    if (row.letter == letter && row.first == point)
      return row.form;
  }
  return 0;
}

WCHAR HebrewFormOfTriple(WCHAR letter, WCHAR first, WCHAR second) {
  for (const SHebrewForm& row : kHebrewForms) {
    if (row.second == 0 || row.letter != letter)
      continue;
    if ((row.first == first && row.second == second) || (row.first == second && row.second == first))
      return row.form;
  }
  return 0;
}

bool HebrewPointOffset(WCHAR letter, WCHAR point, int& offset) {
  const int column = PointColumn(point);
  if (column < 0 || letter < 0x05D0 || letter > 0x05EA)
    return false;
  const int value = RowValue(letter);
  if (column == 9 || column == 11 || column == 12)
    offset = 0;
  else if (column == 13)
    offset = value + 1460;
  else if (letter == 0x05D0 && (column == 7 || column == 8))
    offset = 0;
  else
    offset = value;
  return true;
}

// --- Fonts, files and the input panel ---

namespace {

int AddFaceToCombo(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM combo) {
  SendMessageW(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  return 1;
}

struct SFaceSearch {
  const WCHAR* face;
  bool found;
};

bool SameFace(const WCHAR* a, const WCHAR* b) {
  size_t i = 0;
  for (; a[i] != 0 && b[i] != 0; ++i) {
    if (Lower(a[i]) != Lower(b[i]))
      return false;
  }
  return a[i] == b[i];
}

int StopAtFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* search = reinterpret_cast<SFaceSearch*>(data);
  if (!SameFace(font->lfFaceName, search->face))
    return 1;
  search->found = true;
  return 0;
}

// The panel's record as the shell answers it; false when it cannot.
bool ReadSipInfo(SIPINFO& info) {
  info = SIPINFO{};
  info.cbSize = sizeof(SIPINFO);
  return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) != FALSE;
}

}  // namespace

void EnumFontsIntoCombo(HDC dc, HWND combo) {
  EnumFontsW(dc, nullptr, AddFaceToCombo, reinterpret_cast<LPARAM>(combo));
}

CWStr GetAvailableFontFace(const WCHAR* face) {
  if (face == nullptr)
    return CWStr(u"Tahoma");
  SFaceSearch search{face, false};
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, nullptr, StopAtFace, reinterpret_cast<LPARAM>(&search));
  ReleaseDC(nullptr, screen);
  return CWStr(search.found ? face : u"Tahoma");
}

bool CanOpenFile(const WCHAR* path) {
  if (path == nullptr)
    return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

bool IsSipVisible() {
  SIPINFO info;
  return ReadSipInfo(info) && (info.fdwFlags & SIPF_ON) != 0;
}

void ShowSip(bool show) {
  SIPINFO info;
  if (!ReadSipInfo(info))
    return;
  info.fdwFlags = show ? SIPF_ON : SIPF_OFF;
  SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
}

// --- Fills ---

void FillRectSolid(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, u"", 0, nullptr);
}

void FillRectXYWH(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  const RECT rect{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                  std::max(y, y + height)};
  FillRectSolid(dc, rect, colour);
}

void DrawFrame3D(HDC dc, int x, int y, int width, int height, COLORREF light, COLORREF dark) {
  FillRectXYWH(dc, x, y, width - 1, 1, light);
  FillRectXYWH(dc, x, y, 1, height - 1, light);
  FillRectXYWH(dc, x + width, y, -1, height, dark);
  FillRectXYWH(dc, x, y + height, width, -1, dark);
}

// --- Folders ---

bool GetModuleFolderPath(WCHAR* buffer, const WCHAR* fileName) {
  if (buffer == nullptr)
    return false;
  buffer[0] = 0;
  WCHAR program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  size_t folder = length;
  while (folder > 0 && program[folder - 1] != u'\\')
    --folder;
  if (folder == 0)
    return false;
  const size_t nameLength = fileName != nullptr ? Length(fileName) : 0;
  if (folder + nameLength + 1 > MAX_PATH)
    return false;
  std::copy(program, program + folder, buffer);
  std::copy(fileName, fileName + nameLength, buffer + folder);
  buffer[folder + nameLength] = 0;
  return true;
}

void GetProgramFilesFolder(WCHAR* buffer) {
  if (buffer == nullptr)
    return;
  buffer[0] = 0;
  SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_PROGRAM_FILES, FALSE);
}

// --- The browser's code page and the platform ---

namespace {

constexpr const WCHAR* kIeInternationalKey = u"SOFTWARE\\Microsoft\\Internet Explorer\\International";
constexpr const WCHAR* kIeCodePageValue = u"Default_CodePage";

HKEY IeRoot() { return IsPalmPc2Platform() || IsPocketPcPlatform() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

bool IsPlatformType(const WCHAR* wanted) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_CE)
    return false;
  WCHAR type[260] = {};
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(type), type, 0))
    return false;
  type[259] = 0;
  return SameFace(type, wanted);
}

}  // namespace

UINT ReadIeDefaultCodePage() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(IeRoot(), kIeInternationalKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return kDefaultIeCodePage;
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof(value);
  const LONG result = RegQueryValueExW(key, kIeCodePageValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
    return kDefaultIeCodePage;
  return value;
}

int WriteIeDefaultCodePage(UINT codePage) {
  const HKEY root = IeRoot();
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, kIeInternationalKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD value = codePage;
    if (RegSetValueExW(key, kIeCodePageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
        ERROR_SUCCESS)
      RegFlushKey(root);
    RegCloseKey(key);
  }
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 1);
  return 1;
}

bool IsPalmPc2Platform() { return IsPlatformType(u"Palm PC2"); }

bool IsPocketPcPlatform() { return IsPlatformType(u"PocketPC"); }

// --- The word grabber's regions ---

int CopyPopupRegions(HRGN normalShape, HRGN pressedShape, HRGN& normalCopy, HRGN& pressedCopy) {
  normalCopy = CreateRectRgn(0, 0, 1, 1);
  pressedCopy = CreateRectRgn(0, 0, 1, 1);
  if (normalCopy == nullptr || pressedCopy == nullptr ||
      CombineRgn(normalCopy, normalShape, nullptr, RGN_COPY) == RGN_ERROR ||
      CombineRgn(pressedCopy, pressedShape, nullptr, RGN_COPY) == RGN_ERROR) {
    if (normalCopy != nullptr)
      DeleteObject(normalCopy);
    if (pressedCopy != nullptr)
      DeleteObject(pressedCopy);
    normalCopy = nullptr;
    pressedCopy = nullptr;
    return 0;
  }
  return 1;
}

// --- Pointed Hebrew ---

const WCHAR* DrawPointedHebrew(HDC dc, int x, int y, const RECT* rect, const WCHAR* text, int size) {
  if (text == nullptr || text[0] == 0)
    return text;
  // Fonts without the upper dot draw U+05C4 as the missing-glyph box, the
  // width of U+0007; a font whose U+05C4 is wider than U+05BA draws U+05BA.
  int bell = 0;
  int upperDot = 0;
  int holamHaser = 0;
  GetCharWidth32W(dc, 0x0007, 0x0007, &bell);
  GetCharWidth32W(dc, 0x05C4, 0x05C4, &upperDot);
  GetCharWidth32W(dc, 0x05BA, 0x05BA, &holamHaser);
  const bool upperDotAsHolam = upperDot > holamHaser;
  const bool upperDotMissing = upperDot == bell;

  const UINT options = rect != nullptr ? ETO_CLIPPED : 0;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  auto draw = [&](int at, WCHAR c) { ExtTextOutW(dc, at, y, options, rect, &c, 1, nullptr); };

  const WCHAR base = text[0];
  size_t used = 1;
  WCHAR form = 0;
  if (text[1] != 0) {
    form = HebrewFormOfPair(base, text[1]);
    if (form != 0) {
      used = 2;
    } else if (text[2] != 0) {
      form = HebrewFormOfTriple(base, text[1], text[2]);
      if (form != 0)
        used = 3;
    }
  }
  draw(x, form != 0 ? form : base);
  for (; text[used] >= 0x05B0 && text[used] <= 0x05C4; ++used) {
    WCHAR point = text[used];
    int offset = 0;
    if (!HebrewPointOffset(base, point, offset))
      continue;
    if (point == 0x05C4) {
      if (upperDotMissing)
        continue;
      if (upperDotAsHolam)
        point = 0x05BA;
    }
    draw(x + offset * size / 10000, point);
  }
  SetBkMode(dc, oldMode);
  return text + used;
}
