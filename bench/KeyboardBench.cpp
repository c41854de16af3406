// The on-screen keyboard loaded through the input panel's host: a tap on a
// key to the WM_CHAR in the focused edit, a paint from the cached picture
// of the state, and the first paint of a state on a large screen (drawn
// key by key, after the settings changed).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanelHost.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr CLSID kKeypad = {0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};

// A screen, the registry in a temporary folder, a window with a focused
// edit and the keyboard up.
class CKeyboardBed {
public:
  explicit CKeyboardBed(SIZE size) : m_screen(size) {
    m_folder = (std::filesystem::temp_directory_path() / "kkbbenchXXXXXX").string();
    if (mkdtemp(m_folder.data()) == nullptr)
      return;
    SetRegistryFolder(m_folder.c_str());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterControlClasses();
    std::u16string path = Utf8ToUtf16(KESTRELON_KEYPAD);
    for (char16_t& unit : path) {
      if (unit == u'/')
        unit = u'\\';
    }
    HMODULE library = LoadLibraryW(path.c_str());
    auto enroll = library == nullptr
                      ? nullptr
                      : reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library, "DllRegisterServer"));
    if (enroll == nullptr || FAILED(enroll()))
      return;
    FreeLibrary(library);
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = u"BenchFrame";
    RegisterClassW(&cls);
    m_frame = CreateWindowExW(0, u"BenchFrame", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, size.cx, size.cy / 2, nullptr,
                              nullptr, nullptr, nullptr);
    m_edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5,
                             size.cx - 10, 24, m_frame, nullptr, nullptr, nullptr);
    SetFocus(m_edit);
    CLSID keypad = kKeypad;
    SipSetCurrentIM(&keypad);
    StartInputPanelHost(nullptr);
    SipShowIM(SIPF_ON);
    Pump();
    m_keys = GetWindow(GetInputPanelWindow(), GW_CHILD);
    m_ready = m_keys != nullptr;
  }
  ~CKeyboardBed() {
    StopInputPanelHost();
    if (m_frame != nullptr)
      DestroyWindow(m_frame);
    RunThreadEndHooks();
    CoFreeUnusedLibraries();
    UnregisterClassW(u"BenchFrame", nullptr);
    UnregisterControlClasses();
    ResetInputPanelState();
    CoUninitialize();
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  bool Ready() const { return m_ready; }
  HWND Keys() const { return m_keys; }
  HWND Edit() const { return m_edit; }

private:
  CHeadlessScreen m_screen;
  std::string m_folder;
  HWND m_frame = nullptr;
  HWND m_edit = nullptr;
  HWND m_keys = nullptr;
  bool m_ready = false;
};

void TapToCharInTheFocusedEdit(benchmark::State& state) {
  CKeyboardBed bed(SIZE{240, 320});
  if (!bed.Ready()) {
    state.SkipWithError("the keyboard does not load");
    return;
  }
  const LPARAM a = MAKELPARAM(38, 40);  // the key a
  long typed = 0;
  for (auto _ : state) {
    SendMessageW(bed.Keys(), WM_LBUTTONDOWN, MK_LBUTTON, a);
    SendMessageW(bed.Keys(), WM_LBUTTONUP, 0, a);
    if (++typed % 500 == 0) {
      state.PauseTiming();
      SetWindowTextW(bed.Edit(), u"");
      CKeyboardBed::Pump();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(typed);
}
BENCHMARK(TapToCharInTheFocusedEdit);

void PaintFromTheCachedPicture(benchmark::State& state) {
  CKeyboardBed bed(SIZE{static_cast<LONG>(state.range(0)), static_cast<LONG>(state.range(0) * 4 / 3)});
  if (!bed.Ready()) {
    state.SkipWithError("the keyboard does not load");
    return;
  }
  UpdateWindow(bed.Keys());
  for (auto _ : state) {
    InvalidateRect(bed.Keys(), nullptr, FALSE);
    UpdateWindow(bed.Keys());
  }
}
BENCHMARK(PaintFromTheCachedPicture)->Arg(240)->Arg(480);

// The pictures go when a setting changes while the panel is down: each
// round flips the coloured keys, raises the panel and paints it.
void FirstPaintOfAState(benchmark::State& state) {
  CKeyboardBed bed(SIZE{480, 640});
  if (!bed.Ready()) {
    state.SkipWithError("the keyboard does not load");
    return;
  }
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tesvar\\Keypad Es", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  DWORD colored = 1;
  for (auto _ : state) {
    state.PauseTiming();
    SipShowIM(SIPF_OFF);
    colored ^= 1;
    RegSetValueExW(key, u"KbdColored", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&colored), sizeof(colored));
    SipShowIM(SIPF_ON);
    state.ResumeTiming();
    UpdateWindow(bed.Keys());
  }
  RegCloseKey(key);
}
BENCHMARK(FirstPaintOfAState);

}  // namespace
