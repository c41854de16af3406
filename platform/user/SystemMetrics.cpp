// Metrics of the logical screen.
#include "platform/user/Window.h"

#include <cstring>
#include <mutex>

#include "platform/Error.h"
#include "platform/backend/Backend.h"

namespace {

std::mutex g_workAreaLock;
bool g_workAreaSet = false;
RECT g_workArea{};

int Scale() { return ScreenScale(CurrentBackend().ScreenSize()); }

}  // namespace

int GetSystemMetrics(int index) {
  const SIZE screen = CurrentBackend().ScreenSize();
  const int scale = Scale();
  switch (index) {
  case SM_CXSCREEN:
  case SM_CXFULLSCREEN:
    return screen.cx;
  case SM_CYSCREEN:
  case SM_CYFULLSCREEN:
    return screen.cy;
  case SM_CXVSCROLL:
  case SM_CXHSCROLL:
  case SM_CYHSCROLL:
  case SM_CYVSCROLL:
  case SM_CYVTHUMB:
  case SM_CXHTHUMB:
    return 13 * scale;
  case SM_CYCAPTION:
    return 18 * scale;
  case SM_CXBORDER:
  case SM_CYBORDER:
    return 1;
  case SM_CXDLGFRAME:
  case SM_CYDLGFRAME:
    return 1;
  case SM_CXEDGE:
  case SM_CYEDGE:
    return 2;
  case SM_CXICON:
  case SM_CYICON:
  case SM_CXCURSOR:
  case SM_CYCURSOR:
    return 32 * scale;
  case SM_CXSMICON:
  case SM_CYSMICON:
    return 16 * scale;
  case SM_CYMENU:
    return 26 * scale;
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK:
    return 8 * scale;
  default:
    return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT) {
  switch (action) {
  case SPI_GETWORKAREA: {
    if (pvParam == nullptr)
      break;
    std::lock_guard<std::mutex> guard(g_workAreaLock);
    const SIZE screen = CurrentBackend().ScreenSize();
    *static_cast<RECT*>(pvParam) = g_workAreaSet ? g_workArea : RECT{0, 0, screen.cx, screen.cy};
    return TRUE;
  }
  case SPI_SETWORKAREA: {
    std::lock_guard<std::mutex> guard(g_workAreaLock);
    g_workAreaSet = pvParam != nullptr;
    if (pvParam != nullptr)
      g_workArea = *static_cast<const RECT*>(pvParam);
    return TRUE;
  }
  case SPI_GETPLATFORMTYPE: {
    static constexpr char16_t kPlatformType[] = u"PocketPC";
    if (pvParam == nullptr)
      break;
    if (uiParam < sizeof(kPlatformType)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::memcpy(pvParam, kPlatformType, sizeof(kPlatformType));
    return TRUE;
  }
  default:
    break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT GetDoubleClickTime() { return 500; }
