#include "platform/user/MessageQueue.h"

#include <gtest/gtest.h>

#include "platform/Sync.h"
#include "platform/backend/InputTranslation.h"
#include "tests/platform/user/UserFixture.h"

namespace {

using MessageQueueTest = UserTest;

const std::vector<UINT> kPainting = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                     WM_KILLFOCUS};

TEST_F(MessageQueueTest, MessagesComeOutPostedFirstThenInputQuitPaintAndTimers) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetFocus(window);
  Pump();
  SetTimer(window, 7, 10, nullptr);
  Sleep(20);
  InvalidateRect(window, nullptr, FALSE);
  PostQuitMessage(3);
  Screen().Key('A');
  PostMessageW(window, WM_USER, 1, 2);
  std::vector<UINT> order;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_TIMER)
      KillTimer(window, 7);
    if (msg.message != WM_QUIT)
      DispatchMessageW(&msg);
    else
      EXPECT_EQ(msg.wParam, 3u);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueueTest, FiltersLeaveOtherMessagesWaiting) {
  HWND a = Make(u"a", WS_POPUP, 0, 0, 5, 5);
  HWND b = Make(u"b", WS_POPUP, 0, 0, 5, 5);
  PostMessageW(a, WM_USER, 0, 0);
  PostMessageW(b, WM_USER + 1, 0, 0);
  PostMessageW(nullptr, WM_USER + 2, 0, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x44), 0, 0), -1);
}

TEST_F(MessageQueueTest, BroadcastReachesEveryTopLevelWindowAndNoChild) {
  HWND a = Make(u"a", WS_POPUP, 0, 0, 5, 5);
  HWND b = Make(u"b", WS_POPUP, 0, 0, 5, 5);
  HWND child = Make(u"c", WS_CHILD, 0, 0, 5, 5, a, 1, WS_EX_NOPARENTNOTIFY);
  g_log.Clear();
  PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  Pump();
  SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(g_log.MessagesOf(a, kPainting), (std::vector<UINT>{WM_SETTINGCHANGE, WM_FONTCHANGE}));
  EXPECT_EQ(g_log.MessagesOf(b, kPainting), (std::vector<UINT>{WM_SETTINGCHANGE, WM_FONTCHANGE}));
  EXPECT_EQ(g_log.MessagesOf(child, kPainting), std::vector<UINT>{});
}

TEST_F(MessageQueueTest, TimersFireByIdOnTheClockAndRestartWhenSetAgain) {
  HWND window = Make(u"w", WS_POPUP, 0, 0, 5, 5);
  const DWORD start = GetTickCount();
  EXPECT_EQ(SetTimer(window, 10, 100, nullptr), 10u);
  EXPECT_EQ(SetTimer(window, 11, 250, nullptr), 11u);
  std::vector<std::pair<UINT_PTR, DWORD>> fired;
  MSG msg;
  while (fired.size() < 4 && GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) {
      fired.emplace_back(msg.wParam, GetTickCount() - start);
      if (msg.wParam == 11)
        SetTimer(window, 10, 100, nullptr);  // restarts 10
    }
  }
  const std::vector<std::pair<UINT_PTR, DWORD>> expected = {{10, 100}, {10, 200}, {11, 250}, {10, 350}};
  EXPECT_EQ(fired, expected);
  EXPECT_TRUE(KillTimer(window, 10));
  EXPECT_FALSE(KillTimer(window, 10));
  KillTimer(window, 11);
}

int g_timerProcCalls = 0;
void CountTimer(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER)
    ++g_timerProcCalls;
}

TEST_F(MessageQueueTest, AThreadTimerCallsItsProcedureThroughDispatch) {
  g_timerProcCalls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 50, CountTimer);
  ASSERT_NE(id, 0u);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessageW(&msg);
  EXPECT_EQ(g_timerProcCalls, 1);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageQueueTest, TranslateMakesCharactersFromKeysAndTheScreensText) {
  HWND window = Make(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetFocus(window);
  Pump();
  g_log.Clear();
  Screen().Type(u"aB\u00E9\r");
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  Pump();
  std::u16string typed;
  std::vector<WPARAM> downs;
  for (const SLogged& entry : g_log.entries) {
    if (entry.message == WM_CHAR)
      typed += static_cast<char16_t>(entry.wParam);
    if (entry.message == WM_KEYDOWN)
      downs.push_back(entry.wParam);
  }
  EXPECT_EQ(typed, u"aB\u00E9\r\x03");
  EXPECT_EQ(downs, (std::vector<WPARAM>{'A', VK_SHIFT, 'B', VK_PACKET, VK_RETURN, VK_CONTROL, 'C'}));
}

// --- Across threads ---------------------------------------------------------

struct SWorkerState {
  HWND ui = nullptr;
  HWND own = nullptr;
  LRESULT answer = 0;
  DWORD thread = 0;
};

DWORD SendToUi(LPVOID parameter) {
  auto* state = static_cast<SWorkerState*>(parameter);
  state->thread = GetCurrentThreadId();
  state->own = CreateWindowExW(0, u"Logged", u"worker", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  Sleep(300);
  state->answer = SendMessageW(state->ui, WM_USER + 70, 5, 0);
  return 0;
}

TEST_F(MessageQueueTest, AWorkersSendIsHandledInTheUiLoopAndMaySendOnward) {
  HWND ui = Make(u"ui", WS_POPUP, 0, 0, 50, 50);
  HWND control = Make(u"control", WS_CHILD, 0, 0, 10, 10, ui, 3, WS_EX_NOPARENTNOTIFY);
  SWorkerState state{ui};
  std::vector<std::string> order;
  g_log.answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& answer) {
    if (window == ui && message == WM_USER + 70) {
      order.push_back("ui");
      // Back to the worker's own window while the worker waits in its send,
      // then to a control of this thread.
      const LRESULT back = SendMessageW(state.own, WM_USER + 1, wParam, 0);
      answer = SendMessageW(control, WM_USER + 2, static_cast<WPARAM>(back), 0) + 1;
      return true;
    }
    if (window == state.own && message == WM_USER + 1) {
      order.push_back("worker");
      answer = static_cast<LRESULT>(wParam) * 2;
      return true;
    }
    if (window == control && message == WM_USER + 2) {
      order.push_back("control");
      answer = static_cast<LRESULT>(wParam) + 100;
      return true;
    }
    return false;
  };
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = CreateThread(nullptr, 0, SendToUi, &state, 0, nullptr);
  bool done = false;
  while (!done) {
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &worker, INFINITE, 0x7F, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0)
      break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
  }
  EXPECT_EQ(state.answer, 5 * 2 + 100 + 1);
  EXPECT_EQ(order, (std::vector<std::string>{"ui", "worker", "control"}));
  for (const SLogged& entry : g_log.entries) {
    if (entry.message == WM_USER + 70) {
      EXPECT_EQ(entry.thread, GetCurrentThreadId());
    }
    if (entry.message == WM_USER + 1) {
      EXPECT_EQ(entry.thread, state.thread);
    }
  }
  CloseHandle(worker);
  CloseHandle(event);
}

DWORD MakeWindowAndEnd(LPVOID parameter) {
  *static_cast<HWND*>(parameter) =
      CreateWindowExW(0, u"Logged", u"short", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  return 0;
}

TEST_F(MessageQueueTest, ASendToAWindowWhoseThreadEndedAnswersZeroAtOnce) {
  HWND window = nullptr;
  HANDLE thread = CreateThread(nullptr, 0, MakeWindowAndEnd, &window, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

// --- The program's loop -----------------------------------------------------

struct SIdleLoop {
  HWND window = nullptr;
  HANDLE stop = nullptr;
  DWORD timerAt = 0;
  int wakes = 0;
};

DWORD TypeLater(LPVOID parameter) {
  auto* loop = static_cast<SIdleLoop*>(parameter);
  Sleep(3000);
  PostMessageW(loop->window, WM_USER, 0, 0);
  Sleep(2000);
  keybd_event('K', 0, 0, 0);
  keybd_event('K', 0, KEYEVENTF_KEYUP, 0);
  return 0;
}

TEST_F(MessageQueueTest, TheIdleTimerFiresSevenSecondsAfterTheLastMessage) {
  SIdleLoop loop;
  loop.window = Make(u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  loop.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetFocus(loop.window);
  g_log.answer = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_TIMER && wParam == 10) {
      loop.timerAt = GetTickCount();
      SetEvent(loop.stop);
    }
    return false;
  };
  const DWORD start = GetTickCount();
  HANDLE typist = CreateThread(nullptr, 0, TypeLater, &loop, 0, nullptr);
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &loop.stop, INFINITE, 0x7F, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0)
      break;
    ++loop.wakes;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!(msg.message == WM_TIMER && msg.wParam == 10))
        KillTimer(loop.window, 10);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    SetTimer(loop.window, 10, 7000, nullptr);
  }
  EXPECT_EQ(loop.timerAt - start, 5000u + 7000u);
  EXPECT_GE(loop.wakes, 3);
  WaitForSingleObject(typist, INFINITE);
  CloseHandle(typist);
  CloseHandle(loop.stop);
}

TEST_F(MessageQueueTest, WithoutInputAvailableOnlyNewMessagesWake) {
  HWND window = Make(u"w", WS_POPUP, 0, 0, 5, 5);
  PostMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, 0), WAIT_OBJECT_0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE) == FALSE);  // looked: not new
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_POSTMESSAGE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)) & QS_POSTMESSAGE, QS_POSTMESSAGE);
}

}  // namespace
