// The X11 screen on a display of each test's own (Xvfb): the sample
// program shown, titled and typed into with xdotool; popups and owned
// windows as the display sees them; the pointer; the clipboard both ways
// with xclip; another program's window with the focus, named and sent keys.
// Every test skips when Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Memory.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"
#include "tests/x11/XProbe.h"
#include "tests/x11/XvfbSession.h"

namespace {

constexpr int kWait = 10000;  // ms: what a slow machine under the sanitizers may need

std::string TempPath(const char* name) {
  return std::string(testing::TempDir()) + "/x11-" + std::to_string(getpid()) + "-" + name;
}

// What the test windows were sent.
struct SSeen {
  std::vector<WPARAM> characters;
  std::vector<std::pair<WPARAM, LPARAM>> activations;
  std::vector<std::pair<UINT, POINT>> buttons;
};
SSeen* g_seen = nullptr;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_seen != nullptr) {
    if (message == WM_CHAR)
      g_seen->characters.push_back(wParam);
    if (message == WM_ACTIVATE)
      g_seen->activations.emplace_back(wParam, lParam);
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
      g_seen->buttons.emplace_back(message, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class X11Test : public testing::Test {
protected:
  void SetUp() override {
    if (!CXvfbSession::Available())
      GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(m_session.Start(why)) << why;
  }

  // The window layer on the display, in this process.
  void OpenScreen() {
    m_backend = CX11Backend::Open(m_session.Name());
    ASSERT_NE(m_backend, nullptr);
    InstallBackend(m_backend.get());
    InstallClipboardBridge(&m_backend->Clipboard());
    g_seen = &m_seen;
    WNDCLASSW cls{};
    cls.lpfnWndProc = RecordingProcedure;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    cls.lpszClassName = u"KvX11Test";
    ASSERT_NE(RegisterClassW(&cls), 0);
    m_registered = true;
    m_probe = std::make_unique<CXProbe>(m_session.Name());
    ASSERT_TRUE(m_probe->Open());
  }

  void TearDown() override {
    for (HWND window : m_windows)
      if (IsWindow(window))
        DestroyWindow(window);
    Pump();
    if (m_registered)
      UnregisterClassW(u"KvX11Test", nullptr);
    if (m_backend) {
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
      InstallClipboardBridge(nullptr);
      InstallBackend(nullptr);
      m_backend.reset();
    }
    g_seen = nullptr;
    m_probe.reset();
  }

  HWND Make(DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND owner = nullptr) {
    HWND window = CreateWindowExW(exStyle, u"KvX11Test", u"Test window", style, x, y, width, height, owner,
                                  nullptr, nullptr, nullptr);
    m_windows.push_back(window);
    return window;
  }

  uint64_t Mapped(HWND window) {
    uint64_t xid = 0;
    WaitFor([&] { return (xid = m_backend->WaitMapped(window, 5)) != 0; }, kWait, Pump);
    return xid;
  }

  POINT OnDisplay(POINT logical) const {
    const POINT origin = m_backend->Origin();
    return POINT{origin.x + logical.x * m_backend->Scale(), origin.y + logical.y * m_backend->Scale()};
  }

  CXvfbSession m_session;
  std::unique_ptr<CX11Backend> m_backend;
  std::unique_ptr<CXProbe> m_probe;
  std::vector<HWND> m_windows;
  bool m_registered = false;
  SSeen m_seen;
};

TEST_F(X11Test, SampleIsShownTitledAndTakesAccentedCharacters) {
  const std::string log = TempPath("chars.txt");
  std::remove(log.c_str());
  ASSERT_NE(m_session.Spawn({KESTRELON_SAMPLE}, {"KESTRELON_CHAR_LOG=" + log}), 0);
  std::string found;
  ASSERT_EQ(m_session.Run({"xdotool", "search", "--sync", "--class", "KvSample"}, found, "", kWait), 0);
  const std::string xid = found.substr(0, found.find('\n'));
  ASSERT_FALSE(xid.empty());
  std::string name;
  ASSERT_TRUE(WaitFor(
      [&] {
        m_session.Run({"xdotool", "getwindowname", xid}, name);
        return name.rfind("Sample ", 0) == 0;
      },
      kWait));
  // The window takes the focus when it is shown; typing goes to the focus.
  std::string focus;
  ASSERT_TRUE(WaitFor(
      [&] {
        m_session.Run({"xdotool", "getwindowfocus"}, focus);
        return focus.substr(0, focus.find('\n')) == xid;
      },
      kWait));
  // The accented letters and two dead keys get keys of their own first:
  // xdotool binds a missing one only for the moment of its stroke, which
  // races with any client reading the new binding.
  CXProbe probe(m_session.Name());
  ASSERT_TRUE(probe.BindKeysyms({"eacute", "ntilde", "udiaeresis", "dead_acute", "dead_tilde"}));
  std::string ignored;
  ASSERT_EQ(m_session.Run({"xdotool", "type", "--delay", "5", "é ñ ü"}, ignored), 0);
  // Dead keys compose through the input method.
  ASSERT_EQ(m_session.Run({"xdotool", "key", "--delay", "5", "dead_acute", "a", "dead_tilde", "n"}, ignored), 0);
  ASSERT_TRUE(WaitFor([&] { return LinesOf(log).size() >= 7; }, kWait)) << testing::PrintToString(LinesOf(log));
  EXPECT_EQ(LinesOf(log),
            (std::vector<std::string>{"U+00E9", "U+0020", "U+00F1", "U+0020", "U+00FC", "U+00E1", "U+00F1"}));
  std::remove(log.c_str());
}

TEST_F(X11Test, PopupsAreOverrideRedirectAtTheirPlaceAndOwnedWindowsTransient) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 200, 150);
  HWND tip = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, WS_EX_TOPMOST, 30, 40, 100, 20, main);
  HWND owned = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 50, 60, 120, 80, main);
  const uint64_t mainXid = Mapped(main);
  const uint64_t tipXid = Mapped(tip);
  const uint64_t ownedXid = Mapped(owned);
  ASSERT_NE(mainXid, 0u);
  ASSERT_NE(tipXid, 0u);
  ASSERT_NE(ownedXid, 0u);

  const CXProbe::SWindowFacts popup = m_probe->Facts(tipXid);
  EXPECT_TRUE(popup.overrideRedirect);
  const POINT at = OnDisplay(POINT{30, 40});
  EXPECT_EQ(popup.x, at.x);
  EXPECT_EQ(popup.y, at.y);
  EXPECT_EQ(popup.width, 100 * m_backend->Scale());

  const CXProbe::SWindowFacts framed = m_probe->Facts(ownedXid);
  EXPECT_FALSE(framed.overrideRedirect);
  EXPECT_EQ(framed.transientFor, mainXid);
  EXPECT_EQ(m_probe->Facts(mainXid).className, "KvX11Test");

  // A new title arrives as _NET_WM_NAME in UTF-8 and as WM_NAME.
  SetWindowTextW(main, u"Señal");
  EXPECT_TRUE(WaitFor([&] { return m_probe->Facts(mainXid).netWmName == "Se\xC3\xB1" "al"; }, kWait, Pump))
      << m_probe->Facts(mainXid).netWmName;
  EXPECT_FALSE(m_probe->Facts(mainXid).wmName.empty());

  // Hiding unmaps.
  ShowWindow(tip, SW_HIDE);
  EXPECT_TRUE(WaitFor([&] { return !m_probe->Facts(tipXid).mapped; }, kWait, Pump));
}

TEST_F(X11Test, PointerButtonsArriveInClientCoordinates) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 20, 30, 200, 150);
  ASSERT_NE(Mapped(main), 0u);
  const POINT at = OnDisplay(POINT{20 + 15, 30 + 25});
  std::string ignored;
  ASSERT_EQ(m_session.Run({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}, ignored),
            0);
  ASSERT_TRUE(WaitFor([&] { return m_seen.buttons.size() >= 2; }, kWait, Pump));
  EXPECT_EQ(m_seen.buttons[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(m_seen.buttons[1].first, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(m_seen.buttons[0].second.x, 15);
  EXPECT_EQ(m_seen.buttons[0].second.y, 25);
}

// The screen's scale (KESTRELON_SCALE) as the display sees it: the window
// and each of its pixels doubled.
class X11ScaleTest : public X11Test, public testing::WithParamInterface<int> {};

TEST_P(X11ScaleTest, SurfaceIsShownAtTheScale) {
  const char* before = std::getenv("KESTRELON_SCALE");
  const std::string kept = before != nullptr ? before : "";
  setenv("KESTRELON_SCALE", std::to_string(GetParam()).c_str(), 1);
  OpenScreen();
  if (before != nullptr)
    setenv("KESTRELON_SCALE", kept.c_str(), 1);
  else
    unsetenv("KESTRELON_SCALE");
  ASSERT_EQ(m_backend->Scale(), GetParam());
  HBRUSH red = CreateSolidBrush(RGB(0xFF, 0x00, 0x00));
  WNDCLASSW cls{};
  cls.lpfnWndProc = RecordingProcedure;
  cls.hbrBackground = red;
  cls.lpszClassName = u"KvX11Red";
  ASSERT_NE(RegisterClassW(&cls), 0);
  HWND window = CreateWindowExW(0, u"KvX11Red", u"", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr, nullptr,
                                nullptr, nullptr);
  m_windows.push_back(window);
  const uint64_t xid = Mapped(window);
  ASSERT_NE(xid, 0u);
  const int scale = GetParam();
  EXPECT_TRUE(WaitFor([&] { return m_probe->Pixel(xid, 40 * scale - 1, 30 * scale - 1) == 0xFF0000; }, kWait, Pump));
  EXPECT_EQ(m_probe->Pixel(xid, 0, 0), 0xFF0000u);
  EXPECT_EQ(m_probe->Facts(xid).width, 40 * scale);
  EXPECT_EQ(m_probe->Facts(xid).height, 30 * scale);
  DestroyWindow(window);
  Pump();
  UnregisterClassW(u"KvX11Red", nullptr);
  DeleteObject(red);
}

INSTANTIATE_TEST_SUITE_P(Scales, X11ScaleTest, testing::Values(1, 2));

TEST_F(X11Test, WindowOutlivesOtherClientsAndClosesWhenAsked) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
  const uint64_t first = Mapped(main);
  ASSERT_NE(first, 0u);
  m_probe->Destroy(first);
  uint64_t again = 0;
  EXPECT_TRUE(WaitFor([&] { return (again = m_backend->WaitMapped(main, 5)) != 0 && again != first; }, kWait, Pump));
  EXPECT_TRUE(m_probe->Facts(again).mapped);
  // A foreign handle for a window that never was: an X error, logged, and
  // the answers of a window that is gone.
  HWND bogus = ForeignWindowHandle(0x3FFFFFF);
  WCHAR name[16] = {};
  EXPECT_EQ(GetClassNameW(bogus, name, 16), 0);
  EXPECT_TRUE(IsWindow(main));
  // A window manager's close button: WM_CLOSE, which destroys it.
  m_probe->RequestClose(again);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(main); }, kWait, Pump));
}

HLOCAL TextBlock(const std::u16string& text) {
  const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
  HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
  std::memcpy(block, text.c_str(), bytes);
  return block;
}

TEST_F(X11Test, ClipboardTextCrossesBothWays) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
  ASSERT_NE(Mapped(main), 0u);

  // Another program's text arrives as CF_UNICODETEXT.
  const std::string file = TempPath("clip.txt");
  std::ofstream(file) << "h\xC3\xA9llo \xC3\xB1";
  const pid_t xclip = m_session.Spawn({"xclip", "-quiet", "-selection", "clipboard", "-i", file});
  ASSERT_NE(xclip, 0);
  std::u16string got;
  EXPECT_TRUE(WaitFor(
      [&] {
        if (!OpenClipboard(nullptr))
          return false;
        if (auto* text = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT)))
          got = text;
        CloseClipboard();
        return got == u"héllo ñ";
      },
      kWait));
  m_session.Stop(xclip);
  std::remove(file.c_str());

  // Ours is read by another program, text and a registered format.
  const UINT card = RegisterClipboardFormatW(u"Kestrelon Card");
  ASSERT_TRUE(OpenClipboard(main));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"Grüße")), nullptr);
  HLOCAL bytes = LocalAlloc(LMEM_FIXED, 3);
  std::memcpy(bytes, "\x01\x02\x03", 3);
  ASSERT_NE(SetClipboardData(card, bytes), nullptr);
  ASSERT_TRUE(CloseClipboard());
  std::string out;
  EXPECT_EQ(m_session.Run({"xclip", "-o", "-selection", "clipboard"}, out), 0);
  EXPECT_EQ(out, "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(m_session.Run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, out), 0);
  EXPECT_NE(out.find("UTF8_STRING"), std::string::npos) << out;
  EXPECT_NE(out.find("application/x-kestrelon-Kestrelon Card"), std::string::npos) << out;
  EXPECT_EQ(
      m_session.Run({"xclip", "-o", "-selection", "clipboard", "-t", "application/x-kestrelon-Kestrelon Card"}, out),
      0);
  EXPECT_EQ(out, std::string("\x01\x02\x03"));
}

TEST_F(X11Test, ClipboardOwnerThatNeverAnswersReadsAsEmpty) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
  ASSERT_NE(Mapped(main), 0u);
  ASSERT_TRUE(OpenClipboard(main));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"ours")), nullptr);
  ASSERT_TRUE(CloseClipboard());

  const std::string log = TempPath("silent.txt");
  std::remove(log.c_str());
  ASSERT_NE(m_session.Spawn({KESTRELON_KEYCOUNTER, log, "--hold-clipboard"}), 0);
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string& line : LinesOf(log))
          if (line == "clipboard")
            return true;
        return false;
      },
      kWait));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
  std::remove(log.c_str());
}

TEST_F(X11Test, ForeignWindowWithTheFocusIsNamedAndTakesKeys) {
  OpenScreen();
  HWND main = Make(WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
  const uint64_t mainXid = Mapped(main);
  ASSERT_NE(mainXid, 0u);
  // Our window has the display's focus before the other program takes it.
  std::string focus;
  ASSERT_TRUE(WaitFor(
      [&] {
        m_session.Run({"xdotool", "getwindowfocus"}, focus);
        return std::strtoull(focus.c_str(), nullptr, 10) == mainXid;
      },
      kWait, Pump));
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }, kWait, Pump));

  const std::string log = TempPath("keys.txt");
  std::remove(log.c_str());
  ASSERT_NE(m_session.Spawn({KESTRELON_KEYCOUNTER, log}), 0);
  ASSERT_TRUE(WaitFor([&] { return !LinesOf(log).empty(); }, kWait, Pump));  // it has the focus

  HWND foreground = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (foreground = GetForegroundWindow()) != main && foreground != nullptr; }, kWait,
                      Pump));
  EXPECT_FALSE(IsWindow(foreground));
  WCHAR text[64] = {};
  EXPECT_EQ(GetClassNameW(foreground, text, 64), 12);
  EXPECT_EQ(std::u16string(text), u"KvKeyCounter");
  EXPECT_GT(GetWindowTextW(foreground, text, 64), 0);
  EXPECT_EQ(std::u16string(text), u"Key counter");

  // Our window learnt it lost the activation to that window.
  ASSERT_TRUE(WaitFor([&] { return !m_seen.activations.empty() && LOWORD(m_seen.activations.back().first) == WA_INACTIVE; },
                      kWait, Pump));
  EXPECT_EQ(reinterpret_cast<HWND>(m_seen.activations.back().second), foreground);

  // Ctrl+C from keybd_event reaches it.
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  const auto keyLines = [&] {
    std::vector<std::string> keys;
    for (const std::string& line : LinesOf(log))
      if (line.rfind("press ", 0) == 0 || line.rfind("release ", 0) == 0)
        keys.push_back(line);
    return keys;
  };
  ASSERT_TRUE(WaitFor([&] { return keyLines().size() >= 4; }, kWait, Pump));
  const std::vector<std::string> lines = keyLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("press Control_L", 0), 0u) << lines[0];
  // The C comes with Control held (state bit 4).
  EXPECT_EQ(lines[1], "press c 4");
  EXPECT_EQ(lines[2], "release c 4");
  EXPECT_EQ(lines[3].rfind("release Control_L", 0), 0u) << lines[3];
  EXPECT_TRUE(m_seen.characters.empty());
  std::remove(log.c_str());
}

}  // namespace
