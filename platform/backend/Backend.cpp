#include "platform/backend/Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/DeviceContext.h"

namespace {

std::atomic<CBackend*> g_backend{nullptr};
std::atomic<CWindowSystem*> g_windowSystem{nullptr};

// The drawing layer's display (LOGPIXELSY, the system font) follows the
// screen shown.
void ShowDisplayOf(const CBackend& backend) {
  const SIZE size = backend.ScreenSize();
  SetDisplayMetrics(size.cx, size.cy, ScreenScale(size));
}

CBackend& DefaultBackend() {
  // Kept for the life of the process: windows may change at exit.
  static CHeadlessBackend* backend = [] {
    auto* made = new CHeadlessBackend(ScreenSizeFromEnvironment());
    ShowDisplayOf(*made);
    return made;
  }();
  return *backend;
}

}  // namespace

CBackend& CurrentBackend() {
  CBackend* backend = g_backend.load();
  return backend != nullptr ? *backend : DefaultBackend();
}

void InstallBackend(CBackend* backend) {
  g_backend.store(backend);
  ShowDisplayOf(CurrentBackend());
}

int ScreenScale(SIZE screen) { return screen.cx >= 480 ? 2 : 1; }

void SetWindowSystem(CWindowSystem* system) { g_windowSystem.store(system); }
CWindowSystem* GetWindowSystem() { return g_windowSystem.load(); }

SIZE ScreenSizeFromEnvironment() {
  SIZE size{240, 320};
  const char* text = getenv("KESTRELON_SCREEN");
  if (text == nullptr)
    return size;
  char* end = nullptr;
  const long width = strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X'))
    return size;
  const char* second = end + 1;
  const long height = strtol(second, &end, 10);
  if (end == second || *end != '\0' || width < 16 || height < 16 || width > 4096 || height > 4096)
    return size;
  return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}
