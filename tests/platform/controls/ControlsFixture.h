// The window layer's test screen with the control classes registered, a
// dialog procedure that logs what it gets, and helpers that act while a
// modal loop runs.
#pragma once

#include <functional>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/Controls.h"
#include "tests/platform/user/UserFixture.h"

struct SDialogLog {
  std::vector<SLogged> entries;
  // A test may handle a message: answer true and set the dialog's answer.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)> handle;

  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const SLogged& entry : entries)
      if (entry.message == WM_COMMAND)
        out.push_back(entry.wParam);
    return out;
  }
};

inline SDialogLog g_dialogLog;
inline std::vector<std::function<void()>> g_whenIdle;

inline INT_PTR LoggedDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_dialogLog.entries.push_back(SLogged{dialog, message, wParam, lParam, GetCurrentThreadId()});
  INT_PTR answer = 0;
  if (g_dialogLog.handle && g_dialogLog.handle(dialog, message, wParam, lParam, answer))
    return answer;
  if (message == WM_INITDIALOG)
    return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDYES ||
                                LOWORD(wParam) == IDNO)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Runs the next step; the one after waits for the thread to be idle again.
inline void RunWhenIdle(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (g_whenIdle.empty())
    return;
  std::function<void()> step = std::move(g_whenIdle.front());
  g_whenIdle.erase(g_whenIdle.begin());
  if (!g_whenIdle.empty())
    SetTimer(nullptr, 0, 10, RunWhenIdle);
  step();
}

class ControlsTest : public UserTest {
protected:
  ControlsTest() {
    g_dialogLog = SDialogLog{};
    g_whenIdle.clear();
    RegisterControlClasses();
  }
  ~ControlsTest() override {
    RunThreadEndHooks();
    UnregisterControlClasses();
    g_dialogLog = SDialogLog{};
    g_whenIdle.clear();
  }

  // Runs the steps one by one, each once the thread waits for messages
  // again (inside a modal loop when one runs).
  void WhenIdle(std::vector<std::function<void()>> steps) {
    g_whenIdle = std::move(steps);
    SetTimer(nullptr, 0, 10, RunWhenIdle);
  }
  static void Press(BYTE key) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  }
  // Dispatches what is queued, through the dialog's keys.
  void PumpDialog(HWND dialog) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  // A tap in the middle of a window.
  void TapOn(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    Screen().Tap(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }
  static void Pointer(EPointerAction action, POINT at) { GetWindowSystem()->PointerInput(action, at); }
  // Top-level windows there are now.
  static int TopLevelCount() {
    int count = 0;
    HWND any = FindWindowW(nullptr, nullptr);
    for (HWND at = any != nullptr ? GetWindow(any, GW_HWNDFIRST) : nullptr; at != nullptr;
         at = GetWindow(at, GW_HWNDNEXT))
      ++count;
    return count;
  }
  static HWND Dialog(WORD id, HWND owner) {
    return CreateDialogParamW(nullptr, MAKEINTRESOURCEW(id), owner, LoggedDialogProcedure, 0);
  }
};
