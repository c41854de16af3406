// A headless screen on the virtual clock for each test, a class whose
// procedure logs what it gets, and the end of the test thread's windows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

struct SLogged {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD thread;
};

// The log of every window of the class "Logged"; a test may answer a
// message by setting `answer`.
struct SMessageLog {
  std::vector<SLogged> entries;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> answer;

  std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& ignore = {}) const {
    std::vector<UINT> out;
    for (const SLogged& entry : entries)
      if (entry.window == window &&
          std::find(ignore.begin(), ignore.end(), entry.message) == ignore.end())
        out.push_back(entry.message);
    return out;
  }
  void Clear() { entries.clear(); }
};

inline SMessageLog g_log;

inline LRESULT LoggedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_log.entries.push_back(SLogged{window, message, wParam, lParam, GetCurrentThreadId()});
  LRESULT answer = 0;
  if (g_log.answer && g_log.answer(window, message, wParam, lParam, answer))
    return answer;
  return DefWindowProcW(window, message, wParam, lParam);
}

class UserTest : public ::testing::Test {
protected:
  UserTest() : m_screen(SIZE{240, 320}) {
    g_log = SMessageLog{};
    WNDCLASSW cls{};
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = LoggedProcedure;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    cls.lpszClassName = u"Logged";
    RegisterClassW(&cls);
    cls.style = 0;
    cls.lpszClassName = u"Plain";
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&cls);
  }
  ~UserTest() override {
    RunThreadEndHooks();
    UnregisterClassW(u"Logged", nullptr);
    UnregisterClassW(u"Plain", nullptr);
    g_log = SMessageLog{};
  }

  HWND Make(LPCWSTR title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr, int id = 0,
            DWORD exStyle = 0, LPCWSTR cls = u"Logged") {
    return CreateWindowExW(exStyle, cls, title, style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  // Dispatches everything in the queue now (no waiting).
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CHeadlessBackend& Screen() { return m_screen.Backend(); }

  CHeadlessScreen m_screen;
};
