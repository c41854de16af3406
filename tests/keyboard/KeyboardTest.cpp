// The keyboard loaded through the input panel's host into a test window
// with an EDIT, driven by pen events on the virtual clock: the server, the
// window, the keys and their output, gestures, repeat, the settings and the
// pictures.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/Backend.h"
#include "platform/com/InputPanelHost.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Static.h"
#include "platform/controls/Trackbar.h"
#include "platform/user/WindowSession.h"
#include "platform/Clock.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/support/Golden.h"

namespace {

constexpr CLSID kKeypad = {0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};
constexpr char16_t kClassKey[] = u"CLSID\\{09EE5F37-9A10-4060-BA20-D81361B0DEE9}";

std::u16string DevicePath(const char* posix) {
  std::u16string path = Utf8ToUtf16(posix);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

// The keys' rectangles of the 240 x 81 Spanish panel, as its layout gives
// them (right and bottom exclusive).
RECT EsKey(int key) {
  if (key <= 12)
    return RECT{1 + 17 * key, 1, 17 + 17 * key, 16};
  if (key == 13)
    return RECT{222, 1, 239, 16};
  if (key == 14)
    return RECT{1, 17, 27, 32};
  if (key <= 24)
    return RECT{28 + 18 * (key - 15), 17, 45 + 18 * (key - 15), 32};
  if (key == 25)
    return RECT{208, 17, 223, 32};
  if (key == 26)
    return RECT{224, 17, 239, 32};
  if (key == 27)
    return RECT{1, 33, 30, 48};
  if (key == 28)
    return RECT{31, 33, 47, 48};
  if (key <= 35)
    return RECT{48 + 18 * (key - 29), 33, 65 + 18 * (key - 29), 48};
  static const RECT rest[] = {{174, 33, 189, 48}, {190, 33, 206, 48}, {207, 33, 222, 48}, {223, 33, 239, 48},
                              {1, 49, 35, 64}};
  if (key <= 40)
    return rest[key - 36];
  if (key <= 47)
    return RECT{36 + 18 * (key - 41), 49, 53 + 18 * (key - 41), 64};
  static const RECT last[] = {{162, 49, 178, 64}, {179, 49, 195, 64}, {196, 49, 213, 64}, {214, 49, 239, 64},
                              {1, 65, 26, 80},    {27, 65, 53, 80},   {54, 65, 71, 80},   {72, 65, 149, 80},
                              {150, 65, 167, 80}, {168, 65, 185, 80}, {186, 65, 203, 80}, {204, 65, 221, 80},
                              {222, 65, 239, 80}};
  return last[key - 48];
}
POINT Centre(int key) {
  const RECT r = EsKey(key);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Key indexes used below.
enum : int {
  kQ = 15, kW = 16, kE = 17, kT = 19, kU = 21, kO = 23, kR = 18, kGrave = 25, kCaps = 27, kA = 28, kS = 29,
  kL = 36, kNtilde = 37, kAcute = 38, kShift = 40, kX = 42, kN = 46, kZ = 41, kComma = 48, kCtrl = 52,
  kSwitch = 53, kSpace = 55, kBack = 13, kQuestion = 11, kInvertedQuestion = 12,
};

// A headless screen of the size on the virtual clock, the test window and
// the keyboard loaded through the input panel's host.
class KeyboardFixture : public ::testing::Test {
protected:
  explicit KeyboardFixture(SIZE screen) : m_screen(screen) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = u"Plain";
    RegisterClassW(&cls);
  }
  ~KeyboardFixture() override {
    RunThreadEndHooks();
    UnregisterClassW(u"Plain", nullptr);
  }
  HWND Make(LPCWSTR title, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExW(0, u"Plain", title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CHeadlessBackend& Screen() { return m_screen.Backend(); }

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kskbXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "kestrelon").c_str());
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    RegisterControlClasses();
    m_path = DevicePath(KESTRELON_KEYPAD);
    HMODULE library = LoadLibraryW(m_path.c_str());
    ASSERT_NE(library, nullptr);
    auto enroll = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library, "DllRegisterServer"));
    ASSERT_NE(enroll, nullptr);
    ASSERT_EQ(enroll(), S_OK);
    FreeLibrary(library);
  }
  void TearDown() override {
    StopInputPanelHost();
    for (HWND window : m_windows)
      DestroyWindow(window);
    RunThreadEndHooks();
    CoFreeUnusedLibraries();
    UnregisterControlClasses();
    ResetInputPanelState();
    CoUninitialize();
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  // The test window with a focused EDIT and the keyboard up below it.
  void Start() {
    m_frame = Make(u"Frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 240, 200);
    m_windows.push_back(m_frame);
    m_edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 230, 24,
                             m_frame, reinterpret_cast<HMENU>(static_cast<intptr_t>(10)), nullptr, nullptr);
    SetFocus(m_edit);
    CLSID keypad = kKeypad;
    ASSERT_TRUE(SipSetCurrentIM(&keypad));
    ASSERT_TRUE(StartInputPanelHost(nullptr));
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    Pump();
    ASSERT_TRUE(IsEqualCLSID(GetLoadedInputMethod(), kKeypad));
    m_keys = GetWindow(GetInputPanelWindow(), GW_CHILD);
    ASSERT_NE(m_keys, nullptr);
    m_timerWindow = Make(u"Timer", WS_OVERLAPPED, 0, 0, 10, 10);
    m_windows.push_back(m_timerWindow);
  }
  POINT ToScreen(POINT p) const {
    ClientToScreen(m_keys, &p);
    return p;
  }
  void Pen(EPointerAction action, POINT client) {
    GetWindowSystem()->PointerInput(action, ToScreen(client));
    Pump();
  }
  // Lets the clock run for the time, serving messages and timers.
  void RunFor(DWORD milliseconds) {
    SetTimer(m_timerWindow, 77, milliseconds, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      if (msg.message == WM_TIMER && msg.hwnd == m_timerWindow && msg.wParam == 77)
        break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    KillTimer(m_timerWindow, 77);
  }
  // A tap: down and up at one point, a moment apart.
  void TapAt(POINT client) {
    Pen(EPointerAction::Down, client);
    RunFor(50);
    Pen(EPointerAction::Up, client);
    RunFor(600);  // past the double-tap time
  }
  void Tap(int key) { TapAt(Centre(key)); }
  void DoubleTap(int key) {
    Pen(EPointerAction::Down, Centre(key));
    Pen(EPointerAction::Up, Centre(key));
    RunFor(50);
    Pen(EPointerAction::Down, Centre(key));
    Pen(EPointerAction::Up, Centre(key));
    RunFor(600);
  }
  void Stroke(POINT from, POINT to) {
    Pen(EPointerAction::Down, from);
    Pen(EPointerAction::Move, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Pen(EPointerAction::Move, to);
    Pen(EPointerAction::Up, to);
    RunFor(600);
  }
  std::u16string Text() const {
    WCHAR text[256] = {};
    const int length = GetWindowTextW(m_edit, text, 256);
    return std::u16string(text, static_cast<size_t>(length));
  }
  void ClearText() { SetWindowTextW(m_edit, u""); }
  // The keyboard window's pixels.
  CSurface Shot() {
    RunFor(10);
    UpdateWindow(m_keys);
    RECT place{};
    GetWindowRect(m_keys, &place);
    CSurface screen = Screen().Composite();
    CSurface out(place.right - place.left, place.bottom - place.top);
    out.CopyFrom(screen, place, 0, 0);
    return out;
  }
  static void SetDword(const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tesvar\\Keypad Es", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
  }

  CHeadlessScreen m_screen;
  std::filesystem::path m_root;
  std::u16string m_path;
  HWND m_frame = nullptr;
  HWND m_edit = nullptr;
  HWND m_keys = nullptr;
  HWND m_timerWindow = nullptr;
  std::vector<HWND> m_windows;
};

class KeyboardTest : public KeyboardFixture {
protected:
  KeyboardTest() : KeyboardFixture(SIZE{240, 320}) {}
};

class LargeKeyboardTest : public KeyboardFixture {
protected:
  LargeKeyboardTest() : KeyboardFixture(SIZE{480, 640}) {}
};

class LandscapeKeyboardTest : public KeyboardFixture {
protected:
  LandscapeKeyboardTest() : KeyboardFixture(SIZE{640, 480}) {}
};

TEST_F(KeyboardTest, RegistersItsClassAsAnInputMethod) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR text[300] = {};
  DWORD size = sizeof(text);
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Keypad Es");
  size = sizeof(text);
  ASSERT_EQ(RegQueryValueExW(key, u"Desc", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Pembrolite Keypad Es.");
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (std::u16string(kClassKey) + u"\\DefaultIcon").c_str(), 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  size = sizeof(text);
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), m_path + u",0");
  RegCloseKey(key);
}

TEST_F(KeyboardTest, ServesOnlyItsClassAndCountsLocks) {
  HMODULE library = LoadLibraryW(m_path.c_str());
  ASSERT_NE(library, nullptr);
  auto getClass = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(library, "DllGetClassObject"));
  auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(library, "DllCanUnloadNow"));
  ASSERT_TRUE(getClass != nullptr && canUnload != nullptr);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClass(CLSID_StandardKeyboard, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClass(kKeypad, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(canUnload(), S_OK);
  factory->LockServer(TRUE);
  EXPECT_EQ(canUnload(), S_FALSE) << "a lock without any object";
  factory->LockServer(FALSE);
  EXPECT_EQ(canUnload(), S_OK);
  IInputMethod2* first = nullptr;
  IInputMethod* second = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IInputMethod2, reinterpret_cast<void**>(&first)), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_EQ(static_cast<IInputMethod*>(first), second) << "one object per factory";
  first->Release();
  second->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "the factory still holds it";
  factory->Release();
  EXPECT_EQ(canUnload(), S_OK);
  FreeLibrary(library);
}

TEST_F(KeyboardTest, UnregisteringKeepsASharedLibrary) {
  HMODULE library = LoadLibraryW(m_path.c_str());
  auto unregister = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library, "DllUnregisterServer"));
  auto enroll = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library, "DllRegisterServer"));
  HKEY shared = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Apps\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &shared, nullptr),
            ERROR_SUCCESS);
  const DWORD two = 2;
  RegSetValueExW(shared, m_path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), sizeof(two));
  EXPECT_EQ(unregister(), S_OK);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  const DWORD one = 1;
  RegSetValueExW(shared, m_path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  RegCloseKey(shared);
  CLSID keypad = kKeypad;
  SipSetCurrentIM(&keypad);
  EXPECT_EQ(unregister(), S_OK);
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  CLSID current = GUID_NULL;
  SipGetCurrentIM(&current);
  EXPECT_TRUE(IsEqualCLSID(current, CLSID_StandardKeyboard)) << "the standard keyboard first";
  EXPECT_EQ(enroll(), S_OK);
  EXPECT_EQ(enroll(), S_OK);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  FreeLibrary(library);
}

TEST_F(KeyboardTest, PlacesItsWindowAboveTheMenuBar) {
  Start();
  RECT place{};
  GetClientRect(m_keys, &place);
  EXPECT_EQ(place.right, 240);
  EXPECT_EQ(place.bottom, 81);
  RECT panel{};
  GetWindowRect(GetInputPanelWindow(), &panel);
  EXPECT_EQ(panel.left, 0);
  EXPECT_EQ(panel.bottom, 320 - GetSystemMetrics(SM_CYMENU));
  IMINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_EQ(InputPanelGetInfo(&info), S_OK);
  EXPECT_EQ(info.rcSipRect.right, 239);
  EXPECT_EQ(info.fdwFlags, SIPF_DOCKED | SIPF_ON);
}

TEST_F(KeyboardTest, TypesTheWordsOfTheKeys) {
  Start();
  for (int key : {kE, kS, kNtilde, kA, kComma, kSpace})
    Tap(key);
  EXPECT_EQ(Text(), u"es\u00F1a, ");
}

TEST_F(KeyboardTest, DeadKeysCombineOrStandAlone) {
  Start();
  const struct {
    std::vector<int> keys;
    const char16_t* typed;
  } cases[] = {
      {{kAcute, kA}, u"\u00E1"},           {{kAcute, kX}, u"\u00B4x"}, {{kAcute, kSpace}, u"\u00B4"},
      {{kAcute, kAcute, kA}, u"a"},         {{kAcute, kGrave, kO}, u"\u00F2"},
      {{kShift, kAcute, kU}, u"\u00FC"},   {{kShift, kGrave, kE}, u"\u00EA"},
  };
  for (const auto& entry : cases) {
    ClearText();
    for (int key : entry.keys)
      Tap(key);
    EXPECT_EQ(Text(), entry.typed) << entry.keys.size();
  }
}

TEST_F(KeyboardTest, ShiftIsOneShotUnlessDoubleTapped) {
  Start();
  Tap(kShift);
  Tap(kQ);
  Tap(kW);
  EXPECT_EQ(Text(), u"Qw");
  ClearText();
  DoubleTap(kShift);
  Tap(kQ);
  Tap(kW);
  Tap(kShift);
  Tap(kE);
  EXPECT_EQ(Text(), u"QWe");
}

TEST_F(KeyboardTest, CapsTurnsKey13IntoDelete) {
  Start();
  for (int key : {kA, kS})
    Tap(key);
  SendMessageW(m_edit, EM_SETSEL, 0, 0);
  Tap(kCaps);
  Tap(kBack);  // Delete with Caps on
  EXPECT_EQ(Text(), u"s");
  Tap(kShift);
  Tap(kBack);  // Backspace with both: nothing before the caret
  EXPECT_EQ(Text(), u"s");
}

TEST_F(KeyboardTest, UpwardStrokesOfMoreThan20PixelsGiveCapitals) {
  Start();
  const POINT q = Centre(kQ);
  // From the lower edge of q upward: 25 pixels leave the panel above.
  Stroke(POINT{q.x, 31}, POINT{q.x, 6});
  Stroke(POINT{q.x, 31}, POINT{q.x, 11});
  EXPECT_EQ(Text(), u"Qq");
}

TEST_F(KeyboardTest, StrokesOutsideTheKeysAreGestures) {
  Start();
  Tap(kA);
  Tap(kS);
  Stroke(POINT{20, 70}, POINT{100, 70});   // right: Space
  Stroke(POINT{150, 40}, POINT{110, 40});  // left: Backspace
  EXPECT_EQ(Text(), u"as");
  Stroke(POINT{100, 2}, POINT{130, 32});  // diagonal: nothing
  EXPECT_EQ(Text(), u"as");
}

TEST_F(KeyboardTest, PointsBesideTheKeysSendNothing) {
  Start();
  TapAt(POINT{239, 8});
  TapAt(POINT{17, 8});
  EXPECT_EQ(Text(), u"");
  TapAt(POINT{16, 8});
  EXPECT_EQ(Text(), u"\u00BA");
}

TEST_F(KeyboardTest, AHeldKeyRepeatsAfter400ThenEvery140Ms) {
  Start();
  Pen(EPointerAction::Down, Centre(kA));
  RunFor(390);
  EXPECT_EQ(Text(), u"");
  RunFor(20);
  EXPECT_EQ(Text(), u"a");
  RunFor(140);
  EXPECT_EQ(Text(), u"aa");
  Pen(EPointerAction::Up, Centre(kA));
  RunFor(600);
  EXPECT_EQ(Text(), u"aa") << "not again at pen-up";
}

TEST_F(KeyboardTest, ARepeatDelayOutOfRangeIsClamped) {
  SetDword(u"KbdRepeatDelay", 12);  // read as 9: 200 ms
  Start();
  Pen(EPointerAction::Down, Centre(kA));
  RunFor(210);
  Pen(EPointerAction::Up, Centre(kA));
  EXPECT_EQ(Text(), u"a");
}

TEST_F(KeyboardTest, SwitchingPanelsReleasesALockedShift) {
  Start();
  DoubleTap(kShift);
  Tap(kSwitch);
  Tap(kQ);  // the En panel starts without Shift
  EXPECT_EQ(Text(), u"q");
  Tap(kSwitch);
  Tap(kQ);
  EXPECT_EQ(Text(), u"qq");
}

TEST_F(KeyboardTest, UnloadFreesTheLibraryOneSecondLater) {
  Start();
  ASSERT_NE(GetModuleHandleW(m_path.c_str()), nullptr);
  std::u16string lower = u"unload";
  EXPECT_EQ(InputPanelSetImData(14, lower.data()), S_OK);
  std::u16string exact = u"Unload";
  EXPECT_EQ(InputPanelSetImData(13, exact.data()), S_OK);
  RunFor(2000);
  EXPECT_NE(GetModuleHandleW(m_path.c_str()), nullptr);
  EXPECT_EQ(InputPanelSetImData(14, exact.data()), S_OK);
  CLSID standard = CLSID_StandardKeyboard;
  SipSetCurrentIM(&standard);
  Pump();
  EXPECT_NE(GetModuleHandleW(m_path.c_str()), nullptr);
  RunFor(1500);
  EXPECT_EQ(GetModuleHandleW(m_path.c_str()), nullptr) << "the library is gone";
}

TEST_F(KeyboardTest, PanelPictures) {
  Start();
  EXPECT_TRUE(MatchesGolden(Shot(), KESTRELON_KEYBOARD_GOLDEN_DIR "/es-plain-240x81.png"));
  Tap(kShift);
  EXPECT_TRUE(MatchesGolden(Shot(), KESTRELON_KEYBOARD_GOLDEN_DIR "/es-shift-240x81.png"));
  Tap(kShift);
  Tap(kAcute);
  EXPECT_TRUE(MatchesGolden(Shot(), KESTRELON_KEYBOARD_GOLDEN_DIR "/es-acute-240x81.png"));
}

}  // namespace

namespace {

TEST_F(LargeKeyboardTest, TheEnglishPanelOfALargeScreen) {
  Start();
  RECT place{};
  GetClientRect(m_keys, &place);
  EXPECT_EQ(place.right, 480);
  EXPECT_EQ(place.bottom, 162);
  const POINT switchKey = Centre(kSwitch);
  TapAt(POINT{switchKey.x * 2, switchKey.y * 2});
  // The lower half of the L-shaped Enter held down: both halves show pressed.
  Pen(EPointerAction::Down, POINT{226 * 2, 56 * 2});
  EXPECT_TRUE(MatchesGolden(Shot(), KESTRELON_KEYBOARD_GOLDEN_DIR "/en-enter-480x162.png"));
  Pen(EPointerAction::Up, POINT{226 * 2, 56 * 2});
}

}  // namespace

namespace {

// The options dialog, driven from a timer of the test window while it
// runs modal: each step sees the dialog as the active window.
struct SDialogRun {
  std::function<void(HWND)> step;
  bool ran = false;
};
SDialogRun* g_dialogRun = nullptr;

void DialogStep(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  if (g_dialogRun == nullptr)
    return;
  HWND dialog = GetActiveWindow();
  g_dialogRun->ran = true;
  g_dialogRun->step(dialog);
}

class OptionsDialogTest : public KeyboardTest {
protected:
  // Opens the dialog, runs `step` in it, and answers whether it closed
  // with OK.
  void RunDialog(const std::function<void(HWND)>& step) {
    SDialogRun run{step, false};
    g_dialogRun = &run;
    SetTimer(m_frame, 5, 100, &DialogStep);
    EXPECT_EQ(InputPanelOptions(m_frame), S_OK);
    g_dialogRun = nullptr;
    EXPECT_TRUE(run.ran);
  }
  static std::u16string ItemText(HWND dialog, int id) {
    WCHAR text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
  }
  static DWORD ReadDword(const char16_t* name) {
    HKEY key = nullptr;
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof(value);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tesvar\\Keypad Es", 0, KEY_READ, &key) == ERROR_SUCCESS) {
      RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      RegCloseKey(key);
    }
    return value;
  }
};

TEST_F(OptionsDialogTest, ShowsTheSettingsInTheInterfaceLanguage) {
  SetDword(u"KbdRepeatDelay", 9);
  Start();
  RunDialog([&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, 2002), u"Character repeating");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 2002), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 2000, TBM_GETPOS, 0, 0), 8) << "the trackbar ends at 8";
    EXPECT_EQ(SendDlgItemMessageW(dialog, 2001, TBM_GETPOS, 0, 0), 4);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 2012))) << "auto-bind only for 1025 and 1065";
    UpdateWindow(dialog);
    RECT place{};
    GetWindowRect(dialog, &place);
    CSurface screen = Screen().Composite();
    CSurface shot(place.right - place.left, place.bottom - place.top);
    shot.CopyFrom(screen, place, 0, 0);
    EXPECT_TRUE(MatchesGolden(shot, KESTRELON_KEYBOARD_GOLDEN_DIR "/options-240x320.png"));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ReadDword(u"KbdRepeatDelay"), 8u);
  EXPECT_EQ(ReadDword(u"KbdRepeat"), 1u);
}

TEST_F(OptionsDialogTest, UncheckingRepeatGreysItsControlsAndOkStoresIt) {
  Start();
  RunDialog([&](HWND dialog) {
    SendDlgItemMessageW(dialog, 2002, BM_CLICK, 0, 0);
    for (int id : {2000, 2001, 2004, 2005, 2006, 2007, 2008, 2009})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 2010)));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ReadDword(u"KbdRepeat"), 0u);
  // Without repeat a held key types once.
  SetFocus(m_edit);
  Pen(EPointerAction::Down, Centre(kA));
  RunFor(1000);
  Pen(EPointerAction::Up, Centre(kA));
  EXPECT_EQ(Text(), u"a");
}

TEST_F(OptionsDialogTest, ClosingWithoutOkChangesNothing) {
  Start();
  RunDialog([&](HWND dialog) {
    SendDlgItemMessageW(dialog, 2002, BM_CLICK, 0, 0);
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EndDialog(dialog, IDCANCEL);
  });
  EXPECT_EQ(ReadDword(u"KbdRepeat"), 0xFFFFFFFFu) << "nothing written";
}

TEST_F(OptionsDialogTest, RightToLeftLanguagesMirrorTheDialog) {
  SetDword(u"InterfaceLang", 1025);
  Start();
  RunDialog([&](HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    RECT shortText{};
    GetWindowRect(GetDlgItem(dialog, 2007), &shortText);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shortText), 2);
    EXPECT_LT(shortText.right, client.right / 2 + 10) << "Short moved to the left";
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 2007), GWL_STYLE) & SS_RIGHT, 0) << "and is left-aligned";
    EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, 2002), GWL_STYLE) & BS_LEFTTEXT, 0) << "box on the right";
    EXPECT_EQ(ItemText(dialog, 2002), u"Character repeat") << "no texts for 1025";
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
}

}  // namespace

namespace {

// Help from the dialog starts the help viewer (a stand-in on PATH) on the
// page of the interface language, and the browser's code page comes back.
TEST_F(OptionsDialogTest, HelpOpensThePageOfTheInterfaceLanguage) {
  const std::filesystem::path tools = m_root / "tools";
  const std::filesystem::path device = m_root / "device";
  std::filesystem::create_directories(tools);
  std::filesystem::create_directories(device / "windows");
  { std::FILE* page = std::fopen((device / "windows" / "kqRUS.htm").c_str(), "w"); std::fclose(page); }
  { std::FILE* tool = std::fopen((tools / "xdg-open").c_str(), "w"); std::fputs("#!/bin/sh\nexit 0\n", tool); std::fclose(tool); }
  std::filesystem::permissions(tools / "xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("PATH", (tools.string() + ":" + savedPath).c_str(), 1);
  const std::string log = (m_root / "launch.log").string();
  setenv("KESTRELON_LAUNCH_LOG", log.c_str(), 1);
  HKEY browser = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Internet Explorer\\International", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &browser, nullptr),
            ERROR_SUCCESS);
  const DWORD western = 1252;
  RegSetValueExW(browser, u"Default_CodePage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&western),
                 sizeof(western));
  SetDword(u"InterfaceLang", 1049);
  Start();
  SetFileSystemRoot(device.c_str());  // the keyboard is loaded already
  RunDialog([&](HWND dialog) {
    SendMessageW(dialog, WM_HELP, 0, 0);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  SetFileSystemRoot(nullptr);
  setenv("PATH", savedPath.c_str(), 1);
  unsetenv("KESTRELON_LAUNCH_LOG");
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("peghelp"), std::string::npos) << line;
  EXPECT_NE(line.find("windows/kqRUS.htm#keyboard"), std::string::npos) << line;
  DWORD codePage = 0;
  DWORD size = sizeof(codePage);
  RegQueryValueExW(browser, u"Default_CodePage", nullptr, nullptr, reinterpret_cast<BYTE*>(&codePage), &size);
  RegCloseKey(browser);
  EXPECT_EQ(codePage, 1252u) << "the browser's code page is back";
}

}  // namespace

namespace {

TEST_F(LandscapeKeyboardTest, TheSmallerSideDecidesTheLargeScreen) {
  Start();
  RECT place{};
  GetClientRect(m_keys, &place);
  EXPECT_EQ(place.right, 480);
  EXPECT_EQ(place.bottom, 162);
  IMINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_EQ(InputPanelGetInfo(&info), S_OK);
  EXPECT_EQ(info.rcSipRect.left, 80) << "centred";
  EXPECT_EQ(info.rcSipRect.right, 80 + 480 - 1);
  EXPECT_EQ(info.rcSipRect.bottom, 480 - GetSystemMetrics(SM_CYMENU));
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(info.hImageNarrow, &width, &height));
  EXPECT_EQ(width, 32) << "the large narrow button images";
  ASSERT_TRUE(ImageList_GetIconSize(info.hImageWide, &width, &height));
  EXPECT_EQ(width, 64);
}

}  // namespace
