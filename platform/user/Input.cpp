// What the screen sees of the window layer and the input it hands over:
// pointer input goes to the capture window or the window under it, keys
// to the focus window (or the active one).
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/Thread.h"
#include "platform/backend/Backend.h"
#include "platform/backend/InputTranslation.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"
#include "platform/user/WindowSession.h"
#include "platform/user/WindowTree.h"

void NoteAsyncKey(BYTE virtualKey, bool down);

namespace {

struct SPointerState {
  bool down = false;
  POINT position{};
  HWND lastDownWindow = nullptr;
  DWORD lastDownTime = 0;
  POINT lastDownPoint{};
  bool lastWasDouble = false;
};

LPARAM PointParameter(LONG x, LONG y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

class CWindowLayerSystem final : public CWindowSystem {
public:
  std::vector<SWindowRecord> Windows() override {
    UserGuard guard(UserLock());
    std::vector<CWindow*> all;
    CollectWindows(all);
    const HWND active = GetActiveWindow();
    std::vector<SWindowRecord> records;
    records.reserve(all.size());
    for (CWindow* window : all) {
      SWindowRecord record;
      record.window = window->handle;
      record.parent = window->parent != nullptr ? window->parent->handle : nullptr;
      record.owner = window->owner != nullptr ? window->owner->handle : nullptr;
      record.threadId = window->threadId;
      record.className = window->windowClass->name;
      record.title = window->title;
      record.id = window->parent != nullptr ? static_cast<int>(window->id) : 0;
      const POINT origin = WindowOriginOnScreen(window);
      record.screen = RECT{origin.x, origin.y, origin.x + (window->rect.right - window->rect.left),
                           origin.y + (window->rect.bottom - window->rect.top)};
      record.visible = IsReallyVisible(window);
      record.active = window->handle == active;
      int depth = 0;
      for (CWindow* up = window->parent; up != nullptr; up = up->parent)
        ++depth;
      record.depth = depth;
      record.style = window->style;
      record.exStyle = window->exStyle;
      if (const CRegion* shape = window->shape != nullptr ? RegionOf(window->shape) : nullptr) {
        record.shaped = true;
        record.shape = shape->Rects();
      }
      records.push_back(std::move(record));
    }
    return records;
  }

  bool WithSurface(HWND topLevel, const std::function<void(const CSurface&)>& use) override {
    UserGuard guard(UserLock());
    CWindow* window = WindowOf(topLevel);
    if (window == nullptr || window->parent != nullptr)
      return false;
    use(window->surface);
    return true;
  }

  void PointerInput(EPointerAction action, POINT screen) override {
    UserGuard guard(UserLock());
    m_pointer.position = screen;
    if (action == EPointerAction::Down)
      m_pointer.down = true;
    else if (action == EPointerAction::Up)
      m_pointer.down = false;
    NoteAsyncKey(VK_LBUTTON, m_pointer.down);
    CWindow* target = WindowOf(GetCapture());
    const bool captured = target != nullptr;
    if (target == nullptr)
      target = WindowOf(WindowFromPoint(screen));
    if (target == nullptr)
      return;
    for (CWindow* up = target; up != nullptr; up = up->parent)
      if (up->style & WS_DISABLED)
        return;
    const POINT origin = ClientOriginOnScreen(target);
    const LONG x = screen.x - origin.x;
    const LONG y = screen.y - origin.y;
    const RECT client = ClientArea(target);
    const bool inClient = x >= 0 && y >= 0 && x < client.right - client.left && y < client.bottom - client.top;
    const DWORD now = GetTickCount();
    SQueuedMessage queued;
    WPARAM keys = m_pointer.down ? MK_LBUTTON : 0;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000)
      keys |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000)
      keys |= MK_CONTROL;
    UINT message = 0;
    // The pointer on a scroll bar, or holding one, is the frame's.
    const LRESULT bar = captured ? ScrollTrackHit(target) : inClient ? HTNOWHERE : ScrollBarHit(target, screen);
    if (bar == HTNOWHERE && (captured || inClient)) {
      if (action == EPointerAction::Move) {
        message = WM_MOUSEMOVE;
      } else if (action == EPointerAction::Up) {
        message = WM_LBUTTONUP;
      } else {
        message = WM_LBUTTONDOWN;
        const int slopX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int slopY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if ((target->windowClass->style & CS_DBLCLKS) && !m_pointer.lastWasDouble &&
            m_pointer.lastDownWindow == target->handle && now - m_pointer.lastDownTime <= GetDoubleClickTime() &&
            std::abs(screen.x - m_pointer.lastDownPoint.x) <= slopX &&
            std::abs(screen.y - m_pointer.lastDownPoint.y) <= slopY) {
          message = WM_LBUTTONDBLCLK;
        }
        m_pointer.lastWasDouble = message == WM_LBUTTONDBLCLK;
        m_pointer.lastDownWindow = target->handle;
        m_pointer.lastDownTime = now;
        m_pointer.lastDownPoint = screen;
      }
      queued.msg = MSG{target->handle, message, keys, PointParameter(x, y), now, screen};
    } else {
      message = action == EPointerAction::Move ? WM_NCMOUSEMOVE
                : action == EPointerAction::Down ? WM_NCLBUTTONDOWN
                                                 : WM_NCLBUTTONUP;
      const POINT windowOrigin = WindowOriginOnScreen(target);
      const LONG top = windowOrigin.y + ClientArea(target).top;
      const bool caption = (target->style & WS_CAPTION) == WS_CAPTION && screen.y < top && screen.y > windowOrigin.y;
      const RECT button = CaptionButtonArea(target);
      const bool onButton = screen.x >= windowOrigin.x + button.left && screen.x < windowOrigin.x + button.right &&
                            screen.y >= windowOrigin.y + button.top && screen.y < windowOrigin.y + button.bottom;
      const LRESULT hit = bar != HTNOWHERE ? bar : onButton ? HTCLOSE : caption ? HTCAPTION : HTBORDER;
      queued.msg = MSG{target->handle, message, static_cast<WPARAM>(hit),
                       PointParameter(screen.x, screen.y), now, screen};
    }
    PostInput(target, queued, message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
  }

  void KeyInput(BYTE virtualKey, WCHAR character, bool down) override {
    NoteAsyncKey(virtualKey, down);
    UserGuard guard(UserLock());
    CWindow* target = WindowOf(GetFocus());
    if (target == nullptr)
      target = WindowOf(GetActiveWindow());
    if (target == nullptr)
      return;
    const bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0 && virtualKey != VK_MENU;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM flags = 1;
    if (!down)
      flags |= static_cast<LPARAM>(0xC0000000u);
    SQueuedMessage queued;
    queued.msg = MSG{target->handle, message, virtualKey, flags, GetTickCount(), m_pointer.position};
    queued.character = down ? character : 0;
    PostInput(target, queued, QS_KEY);
  }

  void ScreenActivation(HWND topLevel, HWND other) override { ActivateFromScreen(topLevel, other); }
  void ScreenClose(HWND topLevel) override { PostMessageW(topLevel, WM_CLOSE, 0, 0); }

private:
  SPointerState m_pointer;  // user lock held
};

}  // namespace

void InstallWindowLayer() {
  static std::once_flag once;
  std::call_once(once, [] {
    static CWindowLayerSystem* system = new CWindowLayerSystem;
    SetWindowSystem(system);
    AddThreadEndHook(EndThreadWindows);
  });
  JoinSessionFromEnvironment();
}
