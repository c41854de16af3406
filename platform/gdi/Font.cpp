#include "platform/gdi/Font.h"

#include <cstring>
#include <mutex>

#include "platform/Error.h"
#include "platform/gdi/StockObjects.h"

namespace {

constexpr LONG kSystemFontHeight = -12;

CFont*& SystemFontSlot() {
  static CFont* font = nullptr;
  return font;
}

}  // namespace

int CFont::Describe(int size, void* buffer) const {
  if (!buffer)
    return sizeof(LOGFONTW);
  if (size < static_cast<int>(sizeof(LOGFONTW)))
    return 0;
  std::memcpy(buffer, &m_description, sizeof m_description);
  return sizeof(LOGFONTW);
}

namespace gdi {

void CopyFaceName(WCHAR (&target)[LF_FACESIZE], LPCWSTR face) {
  int i = 0;
  for (; face && face[i] && i < LF_FACESIZE - 1; ++i)
    target[i] = face[i];
  for (; i < LF_FACESIZE; ++i)
    target[i] = 0;
}

CFont* StockSystemFont() {
  static std::once_flag once;
  std::call_once(once, [] {
    LOGFONTW description{};
    description.lfHeight = kSystemFontHeight;
    description.lfWeight = FW_NORMAL;
    description.lfQuality = ANTIALIASED_QUALITY;
    description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CopyFaceName(description.lfFaceName, u"System");
    SystemFontSlot() = gdi::Register(new CFont(description));
    SystemFontSlot()->MakeStock();
  });
  return SystemFontSlot();
}

}  // namespace gdi

void SetSystemFontScale(int scale) {
  gdi::StockSystemFont()->MutableDescription().lfHeight = kSystemFontHeight * (scale < 1 ? 1 : scale);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWidth = width;
  description.lfEscapement = escapement;
  description.lfOrientation = orientation;
  description.lfWeight = weight;
  description.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  description.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  description.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  description.lfCharSet = static_cast<BYTE>(charSet);
  description.lfOutPrecision = static_cast<BYTE>(outPrecision);
  description.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  description.lfQuality = static_cast<BYTE>(quality);
  description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  gdi::CopyFaceName(description.lfFaceName, face);
  return CreateFontIndirectW(&description);
}

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW copy = *description;
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return gdi::HandleOf<HFONT>(gdi::Register(new CFont(copy)));
}
