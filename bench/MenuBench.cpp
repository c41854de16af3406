// Menus on the headless screen: opening a 12-item owner-drawn popup (the
// owner's measuring and drawing included) until Escape leaves it, opening
// a cascade of it and a 12-item owner-drawn submenu, and loading a menu
// template.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

LRESULT Owner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    measure->itemWidth = 120;
    measure->itemHeight = 20;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_MENU));
    DrawTextW(draw->hDC, u"Item", 4, &draw->rcItem, DT_SINGLELINE | DT_VCENTER);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void PressEscape(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

void PressKeys(const std::vector<BYTE>& keys) {
  for (BYTE key : keys) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  }
}

void PressEscapeTwice(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PressKeys({VK_END, VK_RIGHT, VK_ESCAPE, VK_ESCAPE});
}

HMENU OwnerDrawnMenu(UINT_PTR firstCommand) {
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < 12; ++i)
    AppendMenuW(menu, MF_OWNERDRAW, firstCommand + static_cast<UINT_PTR>(i), nullptr);
  return menu;
}

// Opens the menu until the timer's keys leave it: the figure is one whole
// open and close, the loop's wait for the timer included (10 ms of the
// virtual clock, which costs no real time).
void TrackUntil(benchmark::State& state, HMENU menu, TIMERPROC leave) {
  CHeadlessScreen screen(SIZE{240, 320});
  WNDCLASSW cls{};
  cls.lpfnWndProc = Owner;
  cls.lpszClassName = u"MenuBenchOwner";
  RegisterClassW(&cls);
  HWND owner = CreateWindowExW(0, u"MenuBenchOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               nullptr, nullptr);
  SetFocus(owner);
  for (auto _ : state) {
    SetTimer(nullptr, 0, 10, leave);
    benchmark::DoNotOptimize(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner, nullptr));
  }
  DestroyWindow(owner);
  UnregisterClassW(u"MenuBenchOwner", nullptr);
}

void BM_OpenOwnerDrawnMenu(benchmark::State& state) {
  HMENU menu = OwnerDrawnMenu(100);
  TrackUntil(state, menu, PressEscape);
  DestroyMenu(menu);
}
BENCHMARK(BM_OpenOwnerDrawnMenu)->Unit(benchmark::kMicrosecond);

// The last of the twelve items holds a submenu of twelve more: End
// selects it, Right opens the submenu, Escape twice leaves.
void BM_OpenOwnerDrawnCascade(benchmark::State& state) {
  HMENU menu = OwnerDrawnMenu(100);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_SUBMENU;
  info.hSubMenu = OwnerDrawnMenu(200);
  SetMenuItemInfoW(menu, 11, TRUE, &info);
  TrackUntil(state, menu, PressEscapeTwice);
  DestroyMenu(menu);
}
BENCHMARK(BM_OpenOwnerDrawnCascade)->Unit(benchmark::kMicrosecond);

void BM_LoadMenuTemplate(benchmark::State& state) {
  // A popup of twelve items with texts, as a template.
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 0x90, 0, 'F', 0, 0, 0};
  for (int i = 0; i < 12; ++i) {
    const uint8_t flags = i == 11 ? 0x80 : 0;
    for (uint8_t b : {flags, uint8_t{0}, static_cast<uint8_t>(i + 1), uint8_t{0}, uint8_t{'I'}, uint8_t{0},
                      uint8_t{'t'}, uint8_t{0}, uint8_t{0}, uint8_t{0}})
      bytes.push_back(b);
  }
  for (auto _ : state) {
    HMENU menu = LoadMenuIndirectSized(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(menu);
    DestroyMenu(menu);
  }
}
BENCHMARK(BM_LoadMenuTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
