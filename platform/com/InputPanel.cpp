#include "platform/com/InputPanel.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/Registry.h"
#include "platform/user/User.h"

namespace {

struct SPanelState {
  DWORD flags = SIPF_DOCKED;
  RECT visibleDesktop = {0, 0, 0, 0};
  RECT panel = {0, 0, 0, 0};
  CLSID current = CLSID_StandardKeyboard;
};

std::mutex& PanelLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
SPanelState& Panel() {
  static SPanelState* state = new SPanelState;
  return *state;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// WM_SETTINGCHANGE to every top-level window, as the device's shell
// broadcasts it; a program of the session whose panel did not change reads
// the same state again.
InputPanelListener g_listener = nullptr;

void TellWindows(UINT action) {
  if (g_listener != nullptr)
    g_listener(action);
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, action, 0);
}

bool ClassName(HKEY clsidKey, const WCHAR* name, std::u16string& text) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(clsidKey, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  HKEY marker = nullptr;
  const bool isMethod = RegOpenKeyExW(key, u"IsSIPInputMethod", 0, KEY_READ, &marker) == ERROR_SUCCESS;
  if (isMethod)
    RegCloseKey(marker);
  WCHAR buffer[MAX_PATH];
  DWORD size = sizeof(buffer);
  DWORD type = REG_NONE;
  text.clear();
  if (isMethod && RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                      ERROR_SUCCESS &&
      type == REG_SZ && size >= sizeof(WCHAR))
    text.assign(buffer, size / sizeof(WCHAR) - 1);
  RegCloseKey(key);
  return isMethod;
}

}  // namespace

bool IsInputMethodClass(REFCLSID clsid) {
  const std::u16string name = GuidToString(clsid);
  HKEY clsidKey = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &clsidKey) != ERROR_SUCCESS)
    return false;
  std::u16string text;
  const bool isMethod = ClassName(clsidKey, name.c_str(), text);
  RegCloseKey(clsidKey);
  return isMethod;
}

BOOL SHSipInfo(UINT action, UINT, LPVOID pvParam, UINT) {
  if (pvParam == nullptr)
    return FALSE;
  switch (action) {
  case SPI_GETSIPINFO: {
    auto* info = static_cast<SIPINFO*>(pvParam);
    if (info->cbSize != sizeof(SIPINFO))
      return FALSE;
    std::lock_guard<std::mutex> guard(PanelLock());
    const SPanelState& state = Panel();
    info->fdwFlags = state.flags;
    info->rcVisibleDesktop = state.visibleDesktop;
    info->rcSipRect = state.panel;
    info->dwImDataSize = 0;
    info->pvImData = nullptr;
    return TRUE;
  }
  case SPI_SETSIPINFO: {
    const auto* info = static_cast<const SIPINFO*>(pvParam);
    if (info->cbSize != sizeof(SIPINFO))
      return FALSE;
    bool changed = false;
    {
      std::lock_guard<std::mutex> guard(PanelLock());
      SPanelState& state = Panel();
      changed = state.flags != info->fdwFlags || !SameRect(state.visibleDesktop, info->rcVisibleDesktop) ||
                !SameRect(state.panel, info->rcSipRect);
      state.flags = info->fdwFlags;
      state.visibleDesktop = info->rcVisibleDesktop;
      state.panel = info->rcSipRect;
    }
    if (changed)
      TellWindows(SPI_SETSIPINFO);
    return TRUE;
  }
  case SPI_GETCURRENTIM: {
    std::lock_guard<std::mutex> guard(PanelLock());
    *static_cast<CLSID*>(pvParam) = Panel().current;
    return TRUE;
  }
  case SPI_SETCURRENTIM: {
    const CLSID wanted = *static_cast<const CLSID*>(pvParam);
    if (!IsEqualCLSID(wanted, CLSID_StandardKeyboard) && !IsInputMethodClass(wanted))
      return FALSE;
    bool changed = false;
    {
      std::lock_guard<std::mutex> guard(PanelLock());
      changed = !IsEqualCLSID(Panel().current, wanted);
      Panel().current = wanted;
    }
    if (changed)
      TellWindows(SPI_SETCURRENTIM);
    return TRUE;
  }
  default:
    return FALSE;
  }
}

BOOL SipGetInfo(SIPINFO* info) { return SHSipInfo(SPI_GETSIPINFO, 0, info, 0); }
BOOL SipSetInfo(SIPINFO* info) { return SHSipInfo(SPI_SETSIPINFO, 0, info, 0); }

BOOL SipShowIM(DWORD flags) {
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  if (!SipGetInfo(&info))
    return FALSE;
  info.fdwFlags = (info.fdwFlags & ~SIPF_ON) | (flags & SIPF_ON);
  return SipSetInfo(&info);
}

BOOL SipGetCurrentIM(CLSID* clsid) { return SHSipInfo(SPI_GETCURRENTIM, 0, clsid, 0); }
BOOL SipSetCurrentIM(CLSID* clsid) { return SHSipInfo(SPI_SETCURRENTIM, 0, clsid, 0); }

int SipEnumIM(IMENUMPROC callback) {
  HKEY clsidKey = nullptr;
  if (callback == nullptr ||
      RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &clsidKey) != ERROR_SUCCESS)
    return 0;
  int seen = 0;
  for (DWORD index = 0;; ++index) {
    WCHAR name[64];
    DWORD length = 64;
    const LONG result = RegEnumKeyExW(clsidKey, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == static_cast<LONG>(ERROR_MORE_DATA))
      continue;
    if (result != ERROR_SUCCESS)
      break;
    IMENUMINFO info{};
    std::u16string text;
    if (CLSIDFromString(name, &info.clsid) != NOERROR || !ClassName(clsidKey, name, text))
      continue;
    text.copy(info.szName, std::min<size_t>(text.size(), MAX_PATH - 1));
    ++seen;
    if (callback(&info) == 0)
      break;
  }
  RegCloseKey(clsidKey);
  return seen;
}

void SetInputPanelListener(InputPanelListener listener) { g_listener = listener; }

void ResetInputPanelState() {
  std::lock_guard<std::mutex> guard(PanelLock());
  Panel() = SPanelState{};
}
