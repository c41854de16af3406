#include "platform/user/Window.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/Thread.h"
#include "platform/backend/Backend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/UserErrors.h"
#include "platform/user/WindowSession.h"
#include "platform/user/WindowTree.h"

namespace {

struct SUserState {
  std::unordered_map<HWND, std::unique_ptr<CWindow>> windows;
  std::vector<CWindow*> topLevels;
  std::map<std::u16string, std::shared_ptr<SWindowClass>> classes;  // by folded name
  ATOM nextAtom = 0xC000;
  uintptr_t nextHandle = 0x10010;
};

// Kept for the process: threads end and windows go after static objects.
SUserState& State() {
  static SUserState* state = new SUserState;
  return *state;
}

HWND const kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000));

std::u16string Folded(const std::u16string& name) {
  std::u16string out = name;
  for (char16_t& unit : out)
    unit = FoldCase(unit);
  return out;
}

std::shared_ptr<SWindowClass> FindClass(LPCWSTR name) {
  SUserState& state = State();
  if (name == nullptr)
    return nullptr;
  if (IsIntAtom(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& entry : state.classes)
      if (entry.second->atom == atom)
        return entry.second;
    return nullptr;
  }
  auto found = state.classes.find(Folded(name));
  return found != state.classes.end() ? found->second : nullptr;
}

// The pointer-wide value at a byte offset of extra bytes (4 bytes when only
// they fit); false when out of range.
bool ReadExtra(const std::vector<BYTE>& extra, int index, LONG_PTR& value) {
  if (index < 0)
    return false;
  const size_t at = static_cast<size_t>(index);
  if (at + sizeof(LONG_PTR) <= extra.size()) {
    memcpy(&value, extra.data() + at, sizeof value);
    return true;
  }
  if (at + sizeof(LONG) <= extra.size()) {
    LONG narrow = 0;
    memcpy(&narrow, extra.data() + at, sizeof narrow);
    value = narrow;
    return true;
  }
  return false;
}

bool WriteExtra(std::vector<BYTE>& extra, int index, LONG_PTR value) {
  if (index < 0)
    return false;
  const size_t at = static_cast<size_t>(index);
  if (at + sizeof(LONG_PTR) <= extra.size()) {
    memcpy(extra.data() + at, &value, sizeof value);
    return true;
  }
  if (at + sizeof(LONG) <= extra.size()) {
    const LONG narrow = static_cast<LONG>(value);
    memcpy(extra.data() + at, &narrow, sizeof narrow);
    return true;
  }
  return false;
}

// The window's children as they stand now (taken under the lock, so that
// the messages sent to them run without it).
std::vector<HWND> ChildrenNow(HWND window) {
  std::vector<HWND> children;
  UserGuard guard(UserLock());
  if (CWindow* found = WindowOf(window))
    for (CWindow* child : found->children)
      children.push_back(child->handle);
  return children;
}

void SendDestroy(HWND window) {
  SendMessageW(window, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenNow(window))
    SendDestroy(child);
}

void SendNcDestroy(HWND window) {
  for (HWND child : ChildrenNow(window))
    SendNcDestroy(child);
  SendMessageW(window, WM_NCDESTROY, 0, 0);
}

}  // namespace


std::recursive_mutex& UserLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

CWindow* WindowOf(HWND window) {
  auto& windows = State().windows;
  auto found = windows.find(window);
  return found != windows.end() ? found->second.get() : nullptr;
}

CWindow* CheckedWindow(HWND window) {
  CWindow* found = WindowOf(window);
  if (found == nullptr)
    SetLastError(ERROR_INVALID_HANDLE);
  return found;
}

std::vector<CWindow*>& TopLevelWindows() { return State().topLevels; }

std::vector<CWindow*>& SiblingsOf(CWindow* window) {
  return window->parent != nullptr ? window->parent->children : State().topLevels;
}

CWindow* TopLevelOf(CWindow* window) {
  while (window != nullptr && window->parent != nullptr)
    window = window->parent;
  return window;
}

bool IsReallyVisible(const CWindow* window) {
  for (; window != nullptr; window = window->parent)
    if ((window->style & WS_VISIBLE) == 0)
      return false;
  return true;
}

bool IsDescendant(const CWindow* ancestor, const CWindow* window) {
  for (; window != nullptr; window = window->parent)
    if (window == ancestor)
      return true;
  return false;
}

void PlaceAtFront(CWindow* window) {
  std::vector<CWindow*>& siblings = SiblingsOf(window);
  auto found = std::find(siblings.begin(), siblings.end(), window);
  if (found != siblings.end())
    siblings.erase(found);
  auto at = siblings.begin();
  if (window->parent == nullptr && (window->exStyle & WS_EX_TOPMOST) == 0)
    while (at != siblings.end() && ((*at)->exStyle & WS_EX_TOPMOST) != 0)
      ++at;
  siblings.insert(at, window);
}

void CollectWindows(std::vector<CWindow*>& out) {
  struct Walk {
    static void Down(CWindow* window, std::vector<CWindow*>& out) {
      out.push_back(window);
      for (CWindow* child : window->children)
        Down(child, out);
    }
  };
  for (CWindow* top : State().topLevels)
    Walk::Down(top, out);
}

void ScreenChanged(CWindow* window) {
  if (CWindow* top = TopLevelOf(window))
    CurrentBackend().WindowChanged(top->handle);
}

// Takes the window and everything below it out of the tree and frees them
// (user lock held; no messages).
void RemoveWindowTree(CWindow* window) {
  std::vector<CWindow*> all;
  struct Walk {
    static void Down(CWindow* window, std::vector<CWindow*>& out) {
      out.push_back(window);
      for (CWindow* child : window->children)
        Down(child, out);
    }
  };
  Walk::Down(window, all);
  std::vector<CWindow*>& siblings = SiblingsOf(window);
  auto found = std::find(siblings.begin(), siblings.end(), window);
  if (found != siblings.end())
    siblings.erase(found);
  if (window->parent != nullptr && IsReallyVisible(window->parent)) {
    RECT area = window->rect;
    InvalidateWindow(window->parent, &area, true, false);
  }
  ScreenChanged(window->parent != nullptr ? window->parent : window);
  SUserState& state = State();
  for (CWindow* gone : all) {
    ForgetWindowInFocus(gone);
    KillTimersOf(gone);
    for (CWindow* top : state.topLevels)
      if (top->owner == gone)
        top->owner = nullptr;
    --gone->windowClass->windows;
    if (gone->shape != nullptr)
      DeleteObject(gone->shape);
    gone->shape = nullptr;
    CurrentBackend().WindowDestroyed(gone->handle);
  }
  for (CWindow* gone : all)
    state.windows.erase(gone->handle);
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || IsIntAtom(windowClass->lpszClassName) ||
      windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserGuard guard(UserLock());
  SUserState& state = State();
  const std::u16string key = Folded(windowClass->lpszClassName);
  if (state.classes.count(key) != 0) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto made = std::make_shared<SWindowClass>();
  made->name = windowClass->lpszClassName;
  made->atom = state.nextAtom++;
  made->style = windowClass->style;
  made->procedure = windowClass->lpfnWndProc;
  made->classExtra = windowClass->cbClsExtra;
  made->windowExtra = windowClass->cbWndExtra;
  made->instance = windowClass->hInstance;
  made->icon = windowClass->hIcon;
  made->cursor = windowClass->hCursor;
  made->background = windowClass->hbrBackground;
  if (windowClass->lpszMenuName != nullptr && !IsIntAtom(windowClass->lpszMenuName))
    made->menuName = windowClass->lpszMenuName;
  made->extra.assign(static_cast<size_t>(windowClass->cbClsExtra), 0);
  state.classes[key] = made;
  return made->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  UserGuard guard(UserLock());
  std::shared_ptr<SWindowClass> found = FindClass(className);
  if (!found) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (found->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  State().classes.erase(Folded(found->name));
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
  UserGuard guard(UserLock());
  std::shared_ptr<SWindowClass> found = FindClass(className);
  if (!found || windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  *windowClass = WNDCLASSW{found->style,      found->procedure, found->classExtra, found->windowExtra,
                           found->instance,   found->icon,      found->cursor,     found->background,
                           nullptr,           found->name.c_str()};
  return TRUE;
}

namespace {

// Copies text into a caller's buffer of `capacity` units with its NUL.
int CopyOut(const std::u16string& text, LPWSTR out, int capacity) {
  const int count = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.data(), count, out);
  out[count] = 0;
  return count;
}

// What the owner of a window of another process tells of it (false, with
// ERROR_INVALID_HANDLE, when none answers). No lock held.
bool RemoteWindow(HWND window, SSessionWindow& info) {
  if (IsSessionHandle(window) && SessionWindowInfo(window, info))
    return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

bool IsWindowOfThisProcess(HWND window) {
  UserGuard guard(UserLock());
  return WindowOf(window) != nullptr;
}

int GetClassNameW(HWND window, LPWSTR name, int capacity) {
  if (std::u16string foreignClass, foreignTitle; DescribeForeignWindow(window, foreignClass, foreignTitle))
    return name != nullptr && capacity > 0 ? CopyOut(foreignClass, name, capacity) : 0;
  if (!IsWindowOfThisProcess(window)) {
    SSessionWindow info;
    if (name == nullptr || capacity <= 0 || !RemoteWindow(window, info))
      return 0;
    return CopyOut(info.className, name, capacity);
  }
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr || name == nullptr || capacity <= 0)
    return 0;
  const std::u16string& text = found->windowClass->name;
  const int count = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.data(), count, name);
  name[count] = 0;
  return count;
}

LONG_PTR GetClassLongW(HWND window, int index) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  SWindowClass& cls = *found->windowClass;
  switch (index) {
  case GCL_HBRBACKGROUND:
    return reinterpret_cast<LONG_PTR>(cls.background);
  case GCL_HCURSOR:
    return reinterpret_cast<LONG_PTR>(cls.cursor);
  case GCL_HICON:
    return reinterpret_cast<LONG_PTR>(cls.icon);
  case GCL_CBWNDEXTRA:
    return cls.windowExtra;
  case GCL_CBCLSEXTRA:
    return cls.classExtra;
  case GCL_WNDPROC:
    return reinterpret_cast<LONG_PTR>(cls.procedure);
  case GCL_STYLE:
    return static_cast<LONG_PTR>(cls.style);
  default: {
    LONG_PTR value = 0;
    if (!ReadExtra(cls.extra, index, value))
      SetLastError(ERROR_INVALID_INDEX);
    return value;
  }
  }
}

LONG_PTR SetClassLongW(HWND window, int index, LONG_PTR value) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  SWindowClass& cls = *found->windowClass;
  const LONG_PTR old = GetClassLongW(window, index);
  switch (index) {
  case GCL_HBRBACKGROUND:
    cls.background = reinterpret_cast<HBRUSH>(value);
    break;
  case GCL_HCURSOR:
    cls.cursor = reinterpret_cast<HCURSOR>(value);
    break;
  case GCL_HICON:
    cls.icon = reinterpret_cast<HICON>(value);
    break;
  case GCL_WNDPROC:
    cls.procedure = reinterpret_cast<WNDPROC>(value);
    break;
  case GCL_STYLE:
    cls.style = static_cast<UINT>(value);
    break;
  default:
    if (!WriteExtra(cls.extra, index, value)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
  }
  return old;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  HWND handle = nullptr;
  bool child = false;
  CREATESTRUCTW create{};
  {
    UserGuard guard(UserLock());
    SUserState& state = State();
    std::shared_ptr<SWindowClass> cls = FindClass(className);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    CWindow* parentWindow = nullptr;
    if (parent != nullptr && parent != kDesktop) {
      parentWindow = CheckedWindow(parent);
      if (parentWindow == nullptr)
        return nullptr;
    }
    child = (style & WS_CHILD) != 0;
    if (child && parentWindow == nullptr) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (!child) {
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      if (x == CW_USEDEFAULT) {
        x = work.left;
        y = work.top;
      }
      if (width == CW_USEDEFAULT) {
        width = work.right - work.left;
        height = work.bottom - work.top;
      }
    } else {
      if (x == CW_USEDEFAULT)
        x = y = 0;
      if (width == CW_USEDEFAULT)
        width = height = 0;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    auto made = std::make_unique<CWindow>();
    CWindow* window = made.get();
    handle = reinterpret_cast<HWND>(WindowHandleTag() | state.nextHandle);
    state.nextHandle += 4;
    window->handle = handle;
    window->windowClass = cls;
    window->queue = queue;
    window->threadId = GetCurrentThreadId();
    window->procedure = cls->procedure;
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->scrollBars = style & (WS_VSCROLL | WS_HSCROLL);
    window->title = windowName != nullptr ? windowName : u"";
    window->rect = RECT{x, y, x + width, y + height};
    window->instance = instance;
    window->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    if (child) {
      window->parent = parentWindow;
      window->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
      window->owner = TopLevelOf(parentWindow);
      window->surface.Resize(width, height);
    }
    ++cls->windows;
    state.windows[handle] = std::move(made);
    PlaceAtFront(window);
    create = CREATESTRUCTW{parameter, instance, menu,  parent, height,     width,
                           y,         x,        static_cast<LONG>(style), windowName, className, exStyle};
  }
  if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    UserGuard guard(UserLock());
    if (CWindow* window = WindowOf(handle))
      RemoveWindowTree(window);
    return nullptr;
  }
  {
    UserGuard guard(UserLock());
    if (CWindow* window = WindowOf(handle))
      window->created = true;
  }
  if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  RECT client{};
  GetClientRect(handle, &client);
  SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  POINT origin{0, 0};
  MapWindowPoints(handle, parent == kDesktop || !child ? nullptr : parent, &origin, 1);
  SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if (child && (exStyle & WS_EX_NOPARENTNOTIFY) == 0)
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(reinterpret_cast<UINT_PTR>(menu))),
                 reinterpret_cast<LPARAM>(handle));
  if (!IsWindow(handle))
    return nullptr;
  if (style & WS_VISIBLE)
    ShowWindow(handle, child || (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  std::vector<HWND> owned;
  HWND parent = nullptr;
  UINT_PTR id = 0;
  bool notify = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    if (found->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (found->destroying)
      return TRUE;
    found->destroying = true;
    for (CWindow* top : State().topLevels)
      if (top->owner == found && !top->destroying)
        owned.push_back(top->handle);
    if (found->parent != nullptr) {
      parent = found->parent->handle;
      id = found->id;
      notify = (found->exStyle & WS_EX_NOPARENTNOTIFY) == 0;
    }
  }
  for (HWND each : owned)
    DestroyWindow(each);
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr)
      return TRUE;
    if (found->style & WS_VISIBLE) {
      found->style &= ~WS_VISIBLE;
      if (found->parent != nullptr && IsReallyVisible(found->parent)) {
        RECT area = found->rect;
        InvalidateWindow(found->parent, &area, true, false);
      }
      ScreenChanged(found);
    }
  }
  ActivateAnotherThan(nullptr);
  if (notify)
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(id)),
                 reinterpret_cast<LPARAM>(window));
  SendDestroy(window);
  SendNcDestroy(window);
  UserGuard guard(UserLock());
  if (CWindow* found = WindowOf(window))
    RemoveWindowTree(found);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  if (IsWindowOfThisProcess(window))
    return TRUE;
  SSessionWindow info;
  return IsSessionHandle(window) && SessionWindowInfo(window, info) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND window) {
  UserGuard guard(UserLock());
  CWindow* up = WindowOf(parent);
  CWindow* down = WindowOf(window);
  return up != nullptr && down != nullptr && up != down && IsDescendant(up, down) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return nullptr;
  if (found->parent != nullptr)
    return found->parent->handle;
  return found->owner != nullptr ? found->owner->handle : nullptr;
}

HWND SetParent(HWND window, HWND newParent) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return nullptr;
  CWindow* target = nullptr;
  if (newParent != nullptr && newParent != kDesktop) {
    target = CheckedWindow(newParent);
    if (target == nullptr || IsDescendant(found, target))
      return nullptr;
  }
  HWND old = found->parent != nullptr ? found->parent->handle : nullptr;
  std::vector<CWindow*>& siblings = SiblingsOf(found);
  siblings.erase(std::find(siblings.begin(), siblings.end(), found));
  if (found->parent != nullptr) {
    RECT area = found->rect;
    InvalidateWindow(found->parent, &area, true, false);
  }
  ScreenChanged(found);
  found->parent = target;
  if (target == nullptr)
    found->surface.Resize(found->rect.right - found->rect.left, found->rect.bottom - found->rect.top);
  else
    found->surface = CSurface();
  PlaceAtFront(found);
  InvalidateWindow(found, nullptr, true, true);
  ScreenChanged(found);
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return nullptr;
  std::vector<CWindow*>& siblings = SiblingsOf(found);
  auto at = std::find(siblings.begin(), siblings.end(), found);
  switch (relation) {
  case GW_HWNDFIRST:
    return siblings.front()->handle;
  case GW_HWNDLAST:
    return siblings.back()->handle;
  case GW_HWNDNEXT:
    return at + 1 != siblings.end() ? (*(at + 1))->handle : nullptr;
  case GW_HWNDPREV:
    return at != siblings.begin() ? (*(at - 1))->handle : nullptr;
  case GW_OWNER:
    return found->owner != nullptr ? found->owner->handle : nullptr;
  case GW_CHILD:
    return found->children.empty() ? nullptr : found->children.front()->handle;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
}

HWND GetDesktopWindow() { return kDesktop; }

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  if (!IsWindowOfThisProcess(window)) {
    SSessionWindow info;
    if (!RemoteWindow(window, info))
      return 0;
    if (processId != nullptr)
      *processId = info.processId;
    return info.threadId;
  }
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  if (processId != nullptr)
    *processId = GetCurrentProcessId();
  return found->threadId;
}

int GetDlgCtrlID(HWND window) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  return found != nullptr && found->parent != nullptr ? static_cast<int>(found->id) : 0;
}

HWND FindChildById(HWND parent, int id) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(parent);
  if (found == nullptr)
    return nullptr;
  std::vector<CWindow*> level = found->children;
  while (!level.empty()) {
    std::vector<CWindow*> next;
    for (CWindow* child : level) {
      if (static_cast<int>(child->id) == id)
        return child->handle;
      next.insert(next.end(), child->children.begin(), child->children.end());
    }
    level.swap(next);
  }
  return nullptr;
}

LONG_PTR GetWindowLongW(HWND window, int index) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  switch (index) {
  case GWL_WNDPROC:
    return reinterpret_cast<LONG_PTR>(found->procedure);
  case GWL_HINSTANCE:
    return reinterpret_cast<LONG_PTR>(found->instance);
  case GWL_HWNDPARENT:
    return reinterpret_cast<LONG_PTR>(found->parent != nullptr ? found->parent->handle
                                      : found->owner != nullptr ? found->owner->handle
                                                                : nullptr);
  case GWL_ID:
    return static_cast<LONG_PTR>(found->id);
  case GWL_STYLE:
    return static_cast<LONG_PTR>(found->style);
  case GWL_EXSTYLE:
    return static_cast<LONG_PTR>(found->exStyle);
  case GWL_USERDATA:
    return found->userData;
  default: {
    LONG_PTR value = 0;
    if (!ReadExtra(found->extra, index, value))
      SetLastError(ERROR_INVALID_INDEX);
    return value;
  }
  }
}

LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT change{};
    {
      UserGuard guard(UserLock());
      CWindow* found = CheckedWindow(window);
      if (found == nullptr)
        return 0;
      change.styleOld = index == GWL_STYLE ? found->style : found->exStyle;
    }
    change.styleNew = static_cast<DWORD>(value);
    SendMessageW(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    {
      UserGuard guard(UserLock());
      CWindow* found = WindowOf(window);
      if (found == nullptr)
        return 0;
      (index == GWL_STYLE ? found->style : found->exStyle) = change.styleNew;
    }
    SendMessageW(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG_PTR>(change.styleOld);
  }
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  if (found == nullptr)
    return 0;
  LONG_PTR old = 0;
  switch (index) {
  case GWL_WNDPROC:
    old = reinterpret_cast<LONG_PTR>(found->procedure);
    found->procedure = reinterpret_cast<WNDPROC>(value);
    return old;
  case GWL_HINSTANCE:
    old = reinterpret_cast<LONG_PTR>(found->instance);
    found->instance = reinterpret_cast<HINSTANCE>(value);
    return old;
  case GWL_ID:
    old = static_cast<LONG_PTR>(found->id);
    found->id = static_cast<UINT_PTR>(value);
    return old;
  case GWL_USERDATA:
    old = found->userData;
    found->userData = value;
    return old;
  default:
    if (!ReadExtra(found->extra, index, old) || !WriteExtra(found->extra, index, value)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return old;
  }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int capacity) {
  if (text == nullptr || capacity <= 0)
    return 0;
  if (std::u16string foreignClass, foreignTitle; DescribeForeignWindow(window, foreignClass, foreignTitle))
    return CopyOut(foreignTitle, text, capacity);
  if (!IsWindowOfThisProcess(window)) {
    SSessionWindow info;
    if (!RemoteWindow(window, info)) {
      text[0] = 0;
      return 0;
    }
    return CopyOut(info.title, text, capacity);
  }
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr) {
      text[0] = 0;
      return 0;
    }
    if (found->threadId != GetCurrentThreadId()) {
      const int count = std::min(static_cast<int>(found->title.size()), capacity - 1);
      std::copy_n(found->title.data(), count, text);
      text[count] = 0;
      return count;
    }
  }
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
  if (!IsWindowOfThisProcess(window)) {
    SSessionWindow info;
    return RemoteWindow(window, info) ? static_cast<int>(info.title.size()) : 0;
  }
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return 0;
    if (found->threadId != GetCurrentThreadId())
      return static_cast<int>(found->title.size());
  }
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  {
    UserGuard guard(UserLock());
    std::shared_ptr<SWindowClass> cls;
    if (className != nullptr)
      cls = FindClass(className);
    if (className == nullptr || cls) {
      for (CWindow* top : State().topLevels) {
        if (cls && top->windowClass != cls)
          continue;
        if (windowName != nullptr && top->title != windowName)
          continue;
        return top->handle;
      }
    }
  }
  // Then the other processes of the session, when this one is in one.
  return FindSessionWindow(className, windowName);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    wasDisabled = (found->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
      return wasDisabled ? TRUE : FALSE;
    if (enable)
      found->style &= ~WS_DISABLED;
    else
      found->style |= WS_DISABLED;
  }
  if (!enable) {
    HWND focus = GetFocus();
    if (focus != nullptr && (focus == window || IsChild(window, focus)))
      SetFocus(nullptr);
  }
  SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  return found != nullptr && (found->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  UserGuard guard(UserLock());
  CWindow* found = CheckedWindow(window);
  return found != nullptr && IsReallyVisible(found) ? TRUE : FALSE;
}

void EndThreadWindows(DWORD threadId) {
  {
    UserGuard guard(UserLock());
    SUserState& state = State();
    std::vector<HWND> roots;
    for (auto& entry : state.windows) {
      CWindow* window = entry.second.get();
      if (window->threadId == threadId && (window->parent == nullptr || window->parent->threadId != threadId))
        roots.push_back(entry.first);
    }
    for (HWND root : roots)
      if (CWindow* window = WindowOf(root))
        RemoveWindowTree(window);
  }
  std::shared_ptr<CMessageQueue> queue = QueueOfThread(threadId);
  if (queue)
    EndQueue(queue);
}
