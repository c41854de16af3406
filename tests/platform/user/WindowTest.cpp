#include "platform/user/Window.h"

#include <gtest/gtest.h>

#include "platform/Error.h"
#include "tests/platform/user/UserFixture.h"

namespace {

using WindowTest = UserTest;

// An object that keeps `this` in GWL_USERDATA from WM_CREATE on.
struct SObject {
  std::vector<UINT> seen;
  static std::vector<UINT> before;
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SObject*>(GetWindowLongW(window, GWL_USERDATA));
    if (self == nullptr) {
      before.push_back(message);
      return DefWindowProcW(window, message, wParam, lParam);
    }
    self->seen.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
  }
};
std::vector<UINT> SObject::before;

TEST_F(WindowTest, CreationSendsItsMessagesInOrderAndCreateCarriesTheParameter) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = SObject::Procedure;
  cls.lpszClassName = u"Object";
  ASSERT_NE(RegisterClassW(&cls), 0);
  struct Case {
    DWORD style;
    bool child;
    std::vector<UINT> seen;
  };
  const Case cases[] = {
      {WS_VISIBLE | WS_CAPTION,
       false,
       {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
        WM_ACTIVATE, WM_SETFOCUS}},
      {WS_POPUP, false, {WM_CREATE, WM_SIZE, WM_MOVE}},
      {WS_CHILD | WS_VISIBLE, true, {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                     WM_WINDOWPOSCHANGED}},
  };
  HWND parent = Make(u"parent", WS_POPUP, 0, 0, 100, 100);
  for (const Case& c : cases) {
    SObject object;
    SObject::before.clear();
    g_log.Clear();
    HWND window = CreateWindowExW(0, u"Object", u"x", c.style, 1, 2, 30, 40, c.child ? parent : nullptr, nullptr,
                                  nullptr, &object);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SObject::before, (std::vector<UINT>{WM_NCCREATE}));
    EXPECT_EQ(object.seen, c.seen);
    if (c.child) {
      EXPECT_EQ(g_log.MessagesOf(parent), (std::vector<UINT>{WM_PARENTNOTIFY}));
    }
    object.seen.clear();
    DestroyWindow(window);
    EXPECT_NE(std::find(object.seen.begin(), object.seen.end(), WM_DESTROY), object.seen.end());
    EXPECT_EQ(object.seen.back(), WM_NCDESTROY);
  }
  DestroyWindow(parent);
  EXPECT_TRUE(UnregisterClassW(u"Object", nullptr));
}

TEST_F(WindowTest, ACreateAnswerOfMinusOneDestroysTheWindowAgain) {
  g_log.answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& answer) {
    if (message != WM_CREATE)
      return false;
    answer = -1;
    return true;
  };
  EXPECT_EQ(Make(u"refused", WS_POPUP, 0, 0, 10, 10), nullptr);
  ASSERT_GE(g_log.entries.size(), 3u);
  EXPECT_EQ(g_log.entries[g_log.entries.size() - 2].message, WM_DESTROY);
  EXPECT_EQ(g_log.entries.back().message, WM_NCDESTROY);
  EXPECT_EQ(FindWindowW(u"Logged", u"refused"), nullptr);
}

TEST_F(WindowTest, DestroyingAParentSendsDestroyDownAndNcDestroyUp) {
  HWND parent = Make(u"p", WS_POPUP, 0, 0, 100, 100);
  HWND child = Make(u"c", WS_CHILD, 0, 0, 10, 10, parent, 5, WS_EX_NOPARENTNOTIFY);
  HWND grandchild = Make(u"g", WS_CHILD, 0, 0, 5, 5, child, 6, WS_EX_NOPARENTNOTIFY);
  g_log.Clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
      order.emplace_back(entry.window, entry.message);
  const std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY},        {child, WM_DESTROY},     {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},  {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

WNDPROC g_nextOfA = nullptr;
WNDPROC g_nextOfB = nullptr;
std::string g_chain;

LRESULT BaseProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    g_chain += "base";
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT SubclassA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    g_chain += "A>";
    if (wParam == 1)
      return 10;  // consumed here
  }
  return CallWindowProcW(g_nextOfA, window, message, wParam, lParam);
}
LRESULT SubclassB(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER)
    g_chain += "B>";
  return CallWindowProcW(g_nextOfB, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassesChainThroughCallWindowProc) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = BaseProcedure;
  cls.lpszClassName = u"Base";
  RegisterClassW(&cls);
  HWND window = CreateWindowExW(0, u"Base", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_nextOfA = reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassA)));
  g_nextOfB = reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassB)));
  EXPECT_EQ(g_nextOfA, BaseProcedure);
  struct Case {
    WPARAM wParam;
    const char* chain;
    LRESULT answer;
  };
  for (auto [wParam, chain, answer] : {Case{0, "B>A>base", 1}, Case{1, "B>A>", 10}}) {
    g_chain.clear();
    EXPECT_EQ(SendMessageW(window, WM_USER, wParam, 0), answer);
    EXPECT_EQ(g_chain, chain);
  }
  SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_nextOfB));  // B removed
  g_chain.clear();
  SendMessageW(window, WM_USER, 0, 0);
  EXPECT_EQ(g_chain, "A>base");
  DestroyWindow(window);
  UnregisterClassW(u"Base", nullptr);
}

TEST_F(WindowTest, ClassesAreFoundByNameOrAtomAndKeptWhileUsed) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"Twice";
  const ATOM atom = RegisterClassW(&cls);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassW(&cls), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND window = CreateWindowExW(0, MAKEINTATOM(atom), u"t", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  WCHAR name[16] = {};
  EXPECT_EQ(GetClassNameW(window, name, 16), 5);
  EXPECT_EQ(std::u16string(name), u"Twice");
  EXPECT_FALSE(UnregisterClassW(u"TWICE", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(u"twice", nullptr));
  EXPECT_EQ(CreateWindowExW(0, u"Twice", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(Make(u"", WS_CHILD, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(WindowTest, AHandleThatNamesNoWindowFailsEveryCallAndChangesNothing) {
  HWND gone = Make(u"gone", WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(gone);
  RECT rect{};
  POINT point{};
  WCHAR text[4];
  const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
      {"DestroyWindow", [&] { return DestroyWindow(gone) != FALSE; }},
      {"ShowWindow", [&] { return ShowWindow(gone, SW_SHOW) != FALSE; }},
      {"SetWindowPos", [&] { return SetWindowPos(gone, nullptr, 0, 0, 1, 1, 0) != FALSE; }},
      {"MoveWindow", [&] { return MoveWindow(gone, 0, 0, 1, 1, TRUE) != FALSE; }},
      {"GetWindowRect", [&] { return GetWindowRect(gone, &rect) != FALSE; }},
      {"GetClientRect", [&] { return GetClientRect(gone, &rect) != FALSE; }},
      {"ClientToScreen", [&] { return ClientToScreen(gone, &point) != FALSE; }},
      {"SetWindowTextW", [&] { return SetWindowTextW(gone, u"x") != FALSE; }},
      {"GetWindowTextW", [&] { return GetWindowTextW(gone, text, 4) != 0; }},
      {"SetWindowLongW", [&] { return SetWindowLongW(gone, GWL_USERDATA, 1) != 0; }},
      {"GetWindowLongW", [&] { return GetWindowLongW(gone, GWL_STYLE) != 0; }},
      {"EnableWindow", [&] { return EnableWindow(gone, FALSE) != FALSE; }},
      {"PostMessageW", [&] { return PostMessageW(gone, WM_USER, 0, 0) != FALSE; }},
      {"SendMessageW", [&] { return SendMessageW(gone, WM_USER, 0, 0) != 0; }},
      {"InvalidateRect", [&] { return InvalidateRect(gone, nullptr, TRUE) != FALSE; }},
      {"SetTimer", [&] { return SetTimer(gone, 1, 100, nullptr) != 0; }},
      {"SetFocus", [&] { return SetFocus(gone) != nullptr; }},
      {"SetCapture", [&] { return SetCapture(gone) != nullptr; }},
      {"GetDC", [&] { return GetDC(gone) != nullptr; }},
      {"GetParent", [&] { return GetParent(gone) != nullptr; }},
  };
  for (const auto& [name, call] : calls) {
    SetLastError(0);
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << name;
  }
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, LongsTextAndTheTree) {
  HWND top = Make(u"Main", WS_POPUP, 10, 20, 100, 120);
  HWND first = Make(u"one", WS_CHILD, 0, 0, 10, 10, top, 101);
  HWND second = Make(u"two", WS_CHILD, 0, 0, 10, 10, top, 102);
  EXPECT_EQ(GetParent(first), top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), second);  // the newest is in front
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
  EXPECT_EQ(GetDlgCtrlID(first), 101);
  EXPECT_EQ(FindChildById(top, 102), second);
  EXPECT_TRUE(IsChild(top, first));
  EXPECT_EQ(SetWindowLongW(top, GWL_USERDATA, 0x1234567890LL), 0);
  EXPECT_EQ(GetWindowLongW(top, GWL_USERDATA), 0x1234567890LL);
  EXPECT_EQ(GetWindowLongW(top, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  g_log.Clear();
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(top, GWL_STYLE, WS_POPUP | WS_BORDER)), WS_POPUP);
  EXPECT_EQ(g_log.MessagesOf(top), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(SetWindowTextW(top, u"Renamed"));
  WCHAR text[8];
  EXPECT_EQ(GetWindowTextW(top, text, 8), 7);
  EXPECT_EQ(GetWindowTextW(top, text, 4), 3);
  EXPECT_EQ(std::u16string(text), u"Ren");
  EXPECT_EQ(GetWindowTextLengthW(top), 7);
  EXPECT_EQ(FindWindowW(u"logged", u"Renamed"), top);
  EXPECT_EQ(FindWindowW(nullptr, u"Renamed"), top);
  EXPECT_EQ(FindWindowW(u"Logged", u"one"), nullptr);  // children are not found
  EXPECT_EQ(FindWindowW(u"Nothing", nullptr), nullptr);
}

TEST_F(WindowTest, RectanglesAndMappedPointsFollowTheFrame) {
  HWND top = Make(u"t", WS_POPUP | WS_CAPTION, 10, 20, 100, 120);
  HWND child = Make(u"c", WS_CHILD | WS_BORDER, 5, 6, 30, 40, top, 1);
  RECT rect{};
  GetWindowRect(top, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 140);
  GetClientRect(top, &rect);
  EXPECT_EQ(rect.right, 98);
  EXPECT_EQ(rect.bottom, 120 - 2 - GetSystemMetrics(SM_CYCAPTION));
  GetWindowRect(child, &rect);
  const LONG clientTop = 20 + 1 + GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(rect.left, 10 + 1 + 5);
  EXPECT_EQ(rect.top, clientTop + 6);
  POINT points[2] = {{0, 0}, {3, 4}};
  const int shift = MapWindowPoints(child, top, points, 2);
  EXPECT_EQ(points[0].x, 6);
  EXPECT_EQ(points[0].y, 7);
  EXPECT_EQ(points[1].x, 9);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(shift)), 6);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(shift)), 7);
  POINT screen{0, 0};
  ClientToScreen(child, &screen);
  EXPECT_EQ(screen.x, 17);
  EXPECT_EQ(screen.y, clientTop + 7);
  ScreenToClient(child, &screen);
  EXPECT_EQ(screen.x, 0);
}

TEST_F(WindowTest, DisablingTellsTheWindowAndTakesTheFocus) {
  HWND top = Make(u"t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make(u"c", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
  SetFocus(child);
  g_log.Clear();
  EXPECT_FALSE(EnableWindow(child, FALSE));  // was enabled
  EXPECT_TRUE(EnableWindow(child, FALSE));   // was disabled
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(g_log.MessagesOf(child), (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));
}

TEST_F(WindowTest, MetricsFollowTheScreenAndTheWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 240);
  EXPECT_EQ(work.bottom, 320);
  const RECT smaller{0, 26, 240, 294};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&smaller), 0);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.top, 26);
  SystemParametersInfoW(SPI_SETWORKAREA, 0, nullptr, 0);
  CHeadlessBackend large(SIZE{480, 640});
  InstallBackend(&large);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 32);
  InstallBackend(&Screen());
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
}

}  // namespace
