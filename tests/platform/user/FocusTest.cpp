#include "platform/user/Window.h"

#include <gtest/gtest.h>

#include "platform/Sync.h"
#include "tests/platform/user/UserFixture.h"

namespace {

using FocusTest = UserTest;

struct SStep {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<SStep> Steps(const std::vector<UINT>& kinds) {
  std::vector<SStep> out;
  for (const SLogged& entry : g_log.entries)
    if (std::find(kinds.begin(), kinds.end(), entry.message) != kinds.end())
      out.push_back(SStep{entry.window, entry.message, entry.wParam, entry.lParam});
  return out;
}

void ExpectSteps(const std::vector<SStep>& got, const std::vector<SStep>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].window, expected[i].window) << i;
    EXPECT_EQ(got[i].message, expected[i].message) << i;
    EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
    EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
  }
}

const std::vector<UINT> kFocusMessages = {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};

TEST_F(FocusTest, ActivationTellsEachWindowTheOtherAndMovesTheFocus) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(GetActiveWindow(), b);
  g_log.Clear();
  EXPECT_EQ(SetActiveWindow(a), b);
  auto lp = [](HWND w) { return reinterpret_cast<LPARAM>(w); };
  auto wp = [](HWND w) { return reinterpret_cast<WPARAM>(w); };
  ExpectSteps(Steps(kFocusMessages), {
                                         {b, WM_NCACTIVATE, FALSE, 0},
                                         {b, WM_ACTIVATE, WA_INACTIVE, lp(a)},
                                         {a, WM_NCACTIVATE, TRUE, 0},
                                         {a, WM_ACTIVATE, WA_ACTIVE, lp(b)},
                                         {b, WM_KILLFOCUS, wp(a), 0},
                                         {a, WM_SETFOCUS, wp(b), 0},
                                     });
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(GetForegroundWindow(), a);
}

TEST_F(FocusTest, FocusOnAChildOfAnInactiveWindowActivatesItFirst) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND child = Make(u"c", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a, 1);
  g_log.Clear();
  EXPECT_EQ(SetFocus(child), a);  // a had it after its activation
  auto lp = [](HWND w) { return reinterpret_cast<LPARAM>(w); };
  auto wp = [](HWND w) { return reinterpret_cast<WPARAM>(w); };
  ExpectSteps(Steps(kFocusMessages), {
                                         {b, WM_NCACTIVATE, FALSE, 0},
                                         {b, WM_ACTIVATE, WA_INACTIVE, lp(a)},
                                         {a, WM_NCACTIVATE, TRUE, 0},
                                         {a, WM_ACTIVATE, WA_ACTIVE, lp(b)},
                                         {b, WM_KILLFOCUS, wp(a), 0},
                                         {a, WM_SETFOCUS, wp(b), 0},
                                         {a, WM_KILLFOCUS, wp(child), 0},
                                         {child, WM_SETFOCUS, wp(a), 0},
                                     });
}

struct SWorker {
  HANDLE ready;
  HWND window = nullptr;
  DWORD thread = 0;
};

DWORD WorkerWithWindow(LPVOID parameter) {
  auto* worker = static_cast<SWorker*>(parameter);
  worker->thread = GetCurrentThreadId();
  worker->window = CreateWindowExW(0, u"Logged", u"worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
  SetEvent(worker->ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchMessageW(&msg);
  return 0;
}

TEST_F(FocusTest, ActivatingAnotherThreadsWindowSendsToThatThread) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SWorker worker{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, WorkerWithWindow, &worker, 0, nullptr);
  WaitForSingleObject(worker.ready, INFINITE);
  g_log.Clear();
  EXPECT_EQ(SetActiveWindow(worker.window), a);
  bool sawActivate = false;
  for (const SLogged& entry : g_log.entries)
    if (entry.window == worker.window && entry.message == WM_ACTIVATE) {
      sawActivate = true;
      EXPECT_EQ(entry.thread, worker.thread);
      EXPECT_EQ(entry.lParam, reinterpret_cast<LPARAM>(a));
    } else if (entry.window == a && entry.message == WM_ACTIVATE) {
      EXPECT_EQ(entry.thread, GetCurrentThreadId());
      EXPECT_EQ(entry.lParam, reinterpret_cast<LPARAM>(worker.window));
    }
  EXPECT_TRUE(sawActivate);
  PostThreadMessageW(worker.thread, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(worker.ready);
  EXPECT_FALSE(IsWindow(worker.window));
}

TEST_F(FocusTest, CaptureTakesThePointerAndTellsTheWindowThatLosesIt) {
  HWND a = Make(u"a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(u"b", WS_POPUP | WS_VISIBLE, 120, 0, 100, 100);
  EXPECT_EQ(SetCapture(a), nullptr);
  Pump();
  g_log.Clear();
  Screen().Tap(POINT{150, 10});  // over b, captured by a
  Pump();
  ASSERT_EQ(g_log.MessagesOf(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(g_log.MessagesOf(b, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
            std::vector<UINT>{});
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_LBUTTONDOWN) {
      EXPECT_EQ(entry.lParam, MAKELPARAM(150, 10));
    }
  g_log.Clear();
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(ReleaseCapture(), TRUE);
  ExpectSteps(Steps({WM_CAPTURECHANGED}), {{a, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(b)},
                                           {b, WM_CAPTURECHANGED, 0, 0}});
  g_log.Clear();
  Screen().Tap(POINT{10, 10});
  Pump();
  EXPECT_EQ(g_log.MessagesOf(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_NCPAINT, WM_ERASEBKGND,
                                 WM_PAINT}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
