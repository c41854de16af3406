#include "platform/backend/Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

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

// Foreign handles are odd numbers from their own range, so that they
// never meet the window layer's handles (multiples of four).
constexpr uintptr_t kFirstForeignHandle = 0x7F000001;

struct SForeignHandles {
  std::mutex lock;
  std::map<uint64_t, uintptr_t> byId;
  std::map<uintptr_t, uint64_t> byHandle;
  uintptr_t next = kFirstForeignHandle;
};

SForeignHandles& ForeignHandles() {
  static SForeignHandles* handles = new SForeignHandles;  // kept for the process: handles stay valid
  return *handles;
}

}  // namespace

HWND ForeignWindowHandle(uint64_t foreignId) {
  if (foreignId == 0)
    return nullptr;
  SForeignHandles& handles = ForeignHandles();
  std::lock_guard<std::mutex> guard(handles.lock);
  auto found = handles.byId.find(foreignId);
  if (found != handles.byId.end())
    return reinterpret_cast<HWND>(found->second);
  const uintptr_t handle = handles.next;
  handles.next += 4;
  handles.byId[foreignId] = handle;
  handles.byHandle[handle] = foreignId;
  return reinterpret_cast<HWND>(handle);
}

namespace {

uint64_t ForeignIdOf(HWND window) {
  SForeignHandles& handles = ForeignHandles();
  std::lock_guard<std::mutex> guard(handles.lock);
  auto found = handles.byHandle.find(reinterpret_cast<uintptr_t>(window));
  return found != handles.byHandle.end() ? found->second : 0;
}

}  // namespace

bool IsForeignWindow(HWND window) { return ForeignIdOf(window) != 0; }

bool DescribeForeignWindow(HWND window, std::u16string& className, std::u16string& title) {
  const uint64_t id = ForeignIdOf(window);
  return id != 0 && CurrentBackend().DescribeForeign(id, className, title);
}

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
