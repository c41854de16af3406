#include "platform/shell/Gesture.h"

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

namespace {

bool WithinSlop(HWND client, const MSG& msg, POINT down) {
  POINT at{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
  if (msg.hwnd != client)
    MapWindowPoints(msg.hwnd, client, &at, 1);
  return std::labs(at.x - down.x) <= kTapAndHoldSlop && std::labs(at.y - down.y) <= kTapAndHoldSlop;
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (info == nullptr || info->cbSize != sizeof(SHRGINFO) || !IsWindow(info->hwndClient))
    return 0;
  const HWND client = info->hwndClient;
  const DWORD start = GetTickCount();
  const UINT_PTR timer = SetTimer(nullptr, 0, kTapAndHoldMilliseconds, nullptr);
  bool held = false;
  for (;;) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0)
        PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
      held = true;
      break;
    }
    const bool lifted = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
    if (lifted && msg.time - start >= kTapAndHoldMilliseconds) {
      // Lifted at the very end: held. The lift stays for the menu to see.
      PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      held = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (lifted || (msg.message == WM_MOUSEMOVE && !WithinSlop(client, msg, info->ptDown)) ||
        !IsWindow(client))
      break;
  }
  KillTimer(nullptr, timer);
  if (!held)
    return 0;
  if ((info->dwFlags & SHRG_NOTIFYPARENT) != 0) {
    if (const HWND parent = GetParent(client); parent != nullptr) {
      NMRGINFO notice{};
      notice.hdr.hwndFrom = client;
      notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(client));
      notice.hdr.code = GN_CONTEXTMENU;
      notice.ptAction = info->ptDown;
      ClientToScreen(client, &notice.ptAction);
      SendMessageW(parent, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    }
  }
  return GN_CONTEXTMENU;
}
