// The input panel's host: the order it drives an input method in, the
// panel placed by the method, keys typed into the focused window, the
// fallback to the standard keyboard, the built-in keyboard and SIPPREF.

#include "platform/com/InputPanelHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/controls/ControlClasses.h"
#include "tests/platform/com/servers/TestMethodIds.h"
#include "tests/platform/user/UserFixture.h"

namespace {

std::u16string DevicePath(const char* posix) {
  std::u16string path = Utf8ToUtf16(posix);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

class InputPanelHostTest : public UserTest {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ksihXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "kestrelon").c_str());
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    RegisterControlClasses();
    m_library = LoadLibraryW(DevicePath(KESTRELON_COM_TEST_METHOD).c_str());
    ASSERT_NE(m_library, nullptr);
    auto enroll = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(m_library, "DllRegisterServer"));
    ASSERT_NE(enroll, nullptr);
    ASSERT_EQ(enroll(), S_OK);
    m_calls = reinterpret_cast<TestMethodCallsFunction>(GetProcAddress(m_library, "TestMethodCalls"));
    m_clear = reinterpret_cast<TestMethodClearFunction>(GetProcAddress(m_library, "TestMethodClear"));
    m_type = reinterpret_cast<TestMethodTypeFunction>(GetProcAddress(m_library, "TestMethodType"));
    ASSERT_TRUE(m_calls != nullptr && m_clear != nullptr && m_type != nullptr);
    m_clear();
  }
  void TearDown() override {
    StopInputPanelHost();
    for (HWND window : m_windows)
      DestroyWindow(window);
    RunThreadEndHooks();
    UnregisterControlClasses();
    ResetInputPanelState();
    if (m_library != nullptr) {
      m_clear();
      FreeLibrary(m_library);
    }
    CoUninitialize();
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  static void MakeCurrent(CLSID clsid) { ASSERT_TRUE(SipSetCurrentIM(&clsid)); }
  static CLSID Current() {
    CLSID clsid = GUID_NULL;
    SipGetCurrentIM(&clsid);
    return clsid;
  }
  std::string TakeCalls() {
    std::string calls = m_calls();
    m_clear();
    return calls;
  }
  // A top-level window holding an edit that has the focus.
  HWND FocusedEdit() {
    HWND frame = Top(Make(u"Frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 200, nullptr, 0, 0, u"Plain"));
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 200, 24, frame,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(10)), nullptr, nullptr);
    SetFocus(edit);
    return edit;
  }
  // Kept for destruction at the end.
  HWND Top(HWND window) {
    m_windows.push_back(window);
    return window;
  }
  static std::u16string Text(HWND window) {
    WCHAR text[64] = {};
    const int length = GetWindowTextW(window, text, 64);
    return std::u16string(text, static_cast<size_t>(length));
  }
  static bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  // Taps the built-in keyboard's key in the row and column.
  static void TapKey(int row, int column) {
    HWND keys = GetWindow(GetInputPanelWindow(), GW_CHILD);
    ASSERT_NE(keys, nullptr);
    RECT area{};
    GetClientRect(keys, &area);
    const int x = column * area.right / 10 + area.right / 20;
    const int y = row * area.bottom / 4 + area.bottom / 8;
    SendMessageW(keys, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(keys, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }

  std::filesystem::path m_root;
  HMODULE m_library = nullptr;
  TestMethodCallsFunction m_calls = nullptr;
  TestMethodClearFunction m_clear = nullptr;
  TestMethodTypeFunction m_type = nullptr;
  std::vector<HWND> m_windows;
};

TEST_F(InputPanelHostTest, DrivesTheMethodInTheDevicesOrder) {
  MakeCurrent(CLSID_TestMethod);
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  EXPECT_FALSE(StartInputPanelHost(nullptr)) << "one host per process";
  EXPECT_EQ(TakeCalls(), "RegisterCallback2;Select;GetInfo;");
  EXPECT_EQ(GetLoadedInputMethod(), CLSID_TestMethod);

  HWND panel = GetInputPanelWindow();
  EXPECT_FALSE(IsWindowVisible(panel));
  RECT place{};
  GetWindowRect(panel, &place);
  EXPECT_TRUE(SameRect(place, RECT{10, 200, 230, 280})) << "SetImInfo places the panel";
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  ASSERT_TRUE(SipGetInfo(&info));
  EXPECT_TRUE(SameRect(info.rcSipRect, place));

  SipShowIM(SIPF_ON);
  EXPECT_TRUE(IsWindowVisible(panel));
  SipShowIM(SIPF_ON);
  SipShowIM(SIPF_OFF);
  EXPECT_FALSE(IsWindowVisible(panel));
  EXPECT_EQ(InputPanelOptions(nullptr), S_OK);
  EXPECT_EQ(TakeCalls(), "Showing;Hiding;UserOptionsDlg;");

  SipShowIM(SIPF_ON);
  MakeCurrent(CLSID_StandardKeyboard);
  EXPECT_EQ(TakeCalls(), "Showing;Hiding;Deselect;");
  EXPECT_EQ(GetLoadedInputMethod(), CLSID_StandardKeyboard);
  EXPECT_TRUE(IsWindowVisible(panel)) << "the panel stays up with the new method";

  MakeCurrent(CLSID_TestMethod);
  StopInputPanelHost();
  EXPECT_EQ(TakeCalls(), "RegisterCallback2;Select;GetInfo;Showing;Hiding;Deselect;");
  EXPECT_EQ(GetInputPanelWindow(), nullptr);
}

TEST_F(InputPanelHostTest, OnlyAnExactUnloadReachesTheMethodAsUnload) {
  MakeCurrent(CLSID_TestMethod);
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  TakeCalls();
  const struct {
    const char16_t* text;
    DWORD size;
    const char* calls;
  } cases[] = {{u"Unload", 14, "SetImData;Unload;"},
               {u"Unload", 13, "SetImData;"},
               {u"unload", 14, "SetImData;"},
               {u"Unloaded", 18, "SetImData;"}};
  for (const auto& entry : cases) {
    std::u16string data = entry.text;
    EXPECT_EQ(InputPanelSetImData(entry.size, data.data()), S_OK);
    EXPECT_EQ(TakeCalls(), entry.calls) << entry.size;
  }
}

TEST_F(InputPanelHostTest, CharEventsTypeIntoTheFocusedEdit) {
  MakeCurrent(CLSID_TestMethod);
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  HWND edit = FocusedEdit();
  ASSERT_EQ(GetFocus(), edit);
  EXPECT_EQ(m_type(u"\u00F1and\u00FA"), S_OK);
  EXPECT_EQ(Text(edit), u"\u00F1and\u00FA");
}

TEST_F(InputPanelHostTest, AMethodWhoseSelectFailsGivesWayToTheStandardKeyboard) {
  MakeCurrent(CLSID_FailingMethod);
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  EXPECT_EQ(TakeCalls(), "RegisterCallback2;Select;Deselect;");
  EXPECT_EQ(Current(), CLSID_StandardKeyboard);
  EXPECT_EQ(GetLoadedInputMethod(), CLSID_StandardKeyboard);

  MakeCurrent(CLSID_TestMethod);
  TakeCalls();
  MakeCurrent(CLSID_FailingMethod);
  EXPECT_EQ(TakeCalls(), "Deselect;RegisterCallback2;Select;Deselect;");
  EXPECT_EQ(Current(), CLSID_StandardKeyboard);
  EXPECT_EQ(GetLoadedInputMethod(), CLSID_StandardKeyboard);
  EXPECT_NE(GetWindow(GetInputPanelWindow(), GW_CHILD), nullptr) << "the built-in keys are up";
}

TEST_F(InputPanelHostTest, TheBuiltInKeyboardTypesByTaps) {
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  ASSERT_EQ(GetLoadedInputMethod(), CLSID_StandardKeyboard);
  SipShowIM(SIPF_ON);
  HWND edit = FocusedEdit();
  TapKey(2, 5);  // h
  TapKey(1, 7);  // i
  TapKey(3, 9);  // space
  TapKey(2, 9);  // backspace
  TapKey(0, 0);  // 1
  EXPECT_EQ(Text(edit), u"hi1");

  HWND logged = Top(Make(u"Logged", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100));
  SetFocus(logged);
  g_log.Clear();
  TapKey(1, 0);  // q
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const SLogged& entry : g_log.entries) {
    if (entry.window == logged && (entry.message == WM_KEYDOWN || entry.message == WM_CHAR ||
                                   entry.message == WM_KEYUP))
      keys.emplace_back(entry.message, entry.wParam);
  }
  const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, 'Q'}, {WM_CHAR, 'q'}, {WM_KEYUP, 'Q'}};
  EXPECT_EQ(keys, expected);
}

TEST_F(InputPanelHostTest, AnEditOfADialogWithSipPrefRaisesThePanel) {
  ASSERT_TRUE(StartInputPanelHost(nullptr));
  HWND dialog = Top(Make(u"Dialog", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 200, nullptr, 0, 0, u"Plain"));
  ASSERT_NE(CreateWindowExW(0, kSipPreferenceClass, u"", 0x46C00000, 0, 0, 8, 8, dialog,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(0xFFFF)), nullptr, nullptr),
            nullptr);
  HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 5, 5, 200, 24, dialog,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(10)), nullptr, nullptr);
  HWND other = Make(u"Other", WS_CHILD | WS_VISIBLE, 5, 40, 50, 20, dialog);
  SetFocus(edit);
  EXPECT_TRUE(IsWindowVisible(GetInputPanelWindow()));
  SetFocus(other);
  EXPECT_FALSE(IsWindowVisible(GetInputPanelWindow()));

  HWND plain = Top(Make(u"No preference", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 200, nullptr, 0, 0, u"Plain"));
  HWND plainEdit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 5, 5, 200, 24, plain, nullptr,
                                   nullptr, nullptr);
  SetFocus(plainEdit);
  EXPECT_FALSE(IsWindowVisible(GetInputPanelWindow())) << "only dialogs holding SIPPREF";

}

}  // namespace
