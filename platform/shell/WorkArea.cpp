#include "platform/shell/WorkArea.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/user/User.h"

namespace {

struct SShellBar {
  HWND window;
  EShellBarEdge edge;
};

std::mutex g_barsLock;
std::vector<SShellBar>* g_bars = nullptr;  // made with the first bar, freed with the last

// Sets the work area from the bars; called with the lock held.
void ApplyLocked(HWND changing, bool shown) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  RECT work{0, 0, width, height};
  bool any = false;
  if (g_bars != nullptr) {
    for (const SShellBar& bar : *g_bars) {
      const bool visible = bar.window == changing ? shown : IsWindowVisible(bar.window) != FALSE;
      RECT at{};
      if (!visible || !GetWindowRect(bar.window, &at))
        continue;
      any = true;
      if (bar.edge == EShellBarEdge::Top)
        work.top = std::max<LONG>(work.top, std::min<LONG>(at.bottom, height));
      else
        work.bottom = std::min<LONG>(work.bottom, std::max<LONG>(at.top, 0));
    }
  }
  if (work.bottom < work.top)
    work.bottom = work.top;
  SystemParametersInfoW(SPI_SETWORKAREA, 0, any ? &work : nullptr, 0);
}

}  // namespace

void AddShellBar(HWND bar, EShellBarEdge edge) {
  std::lock_guard<std::mutex> guard(g_barsLock);
  if (g_bars == nullptr)
    g_bars = new std::vector<SShellBar>;
  g_bars->push_back(SShellBar{bar, edge});
  ApplyLocked(nullptr, true);
}

void UpdateShellWorkArea(HWND changing, bool shown) {
  std::lock_guard<std::mutex> guard(g_barsLock);
  if (g_bars == nullptr)
    return;
  const bool known = std::any_of(g_bars->begin(), g_bars->end(), [changing](const SShellBar& bar) {
    return bar.window == changing;
  });
  ApplyLocked(known ? changing : nullptr, shown);
}

void RemoveShellBar(HWND bar) {
  std::lock_guard<std::mutex> guard(g_barsLock);
  if (g_bars == nullptr)
    return;
  g_bars->erase(std::remove_if(g_bars->begin(), g_bars->end(),
                               [bar](const SShellBar& entry) { return entry.window == bar; }),
                g_bars->end());
  ApplyLocked(nullptr, true);
  if (g_bars->empty()) {
    delete g_bars;
    g_bars = nullptr;
  }
}
