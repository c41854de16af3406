#include "platform/backend/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/PathNames.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/x11/X11Clipboard.h"

namespace {

// Window styles the screen reads from a window's record.
constexpr DWORD kStylePopup = 0x80000000;    // WS_POPUP
constexpr DWORD kStyleCaption = 0x00C00000;  // WS_CAPTION
constexpr DWORD kExTopmost = 0x00000008;     // WS_EX_TOPMOST

// The keys of the display's keyboard that have a virtual key, both ways.
struct SKeyName {
  KeySym keysym;
  BYTE virtualKey;
};
constexpr SKeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},  {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},      {XK_Alt_R, VK_MENU},       {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},      {XK_Prior, VK_PRIOR},      {XK_Next, VK_NEXT},        {XK_End, VK_END},
    {XK_Home, VK_HOME},        {XK_Left, VK_LEFT},        {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},        {XK_Insert, VK_INSERT},    {XK_Delete, VK_DELETE},    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},      {XK_equal, VK_OEM_PLUS},   {XK_plus, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
    {XK_less, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},  {XK_underscore, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},    {XK_question, VK_OEM_2},   {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3}, {XK_bracketleft, VK_OEM_4}, {XK_braceleft, VK_OEM_4}, {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},        {XK_bracketright, VK_OEM_6}, {XK_braceright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
};

BYTE VirtualKeyOf(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z)
    return static_cast<BYTE>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z)
    return static_cast<BYTE>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9)
    return static_cast<BYTE>('0' + (keysym - XK_0));
  if (keysym >= XK_F1 && keysym <= XK_F12)
    return static_cast<BYTE>(VK_F1 + (keysym - XK_F1));
  for (const SKeyName& key : kKeys)
    if (key.keysym == keysym)
      return key.virtualKey;
  return 0;
}

KeySym KeysymOf(BYTE virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return XK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9')
    return XK_0 + (virtualKey - '0');
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12)
    return XK_F1 + (virtualKey - VK_F1);
  for (const SKeyName& key : kKeys)
    if (key.virtualKey == virtualKey)
      return key.keysym;
  return NoSymbol;
}

// The character of a keysym when no input method is open: Latin-1 keysyms
// are their code points, and 0x01000000 + U is U.
char32_t CharacterOfKeysym(KeySym keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<char32_t>(keysym);
  if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
    return static_cast<char32_t>(keysym - 0x01000000);
  switch (keysym) {
  case XK_BackSpace:
    return 0x08;
  case XK_Tab:
    return 0x09;
  case XK_Return:
  case XK_KP_Enter:
    return 0x0D;
  case XK_Escape:
    return 0x1B;
  default:
    return 0;
  }
}

std::u16string Utf16Of(char32_t c) {
  std::u16string out;
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else if (c != 0) {
    out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

// X errors: logged, and the resource remembered as gone; never an exit.
std::mutex g_goneLock;
std::set<XID>* g_gone = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof(text));
  std::fprintf(stderr, "x11: %s (request %d, resource 0x%lx)\n", text, error->request_code, error->resourceid);
  std::lock_guard<std::mutex> guard(g_goneLock);
  if (g_gone == nullptr)
    g_gone = new std::set<XID>;  // kept for the process: the handler may run at any time
  if (g_gone->size() < 4096)
    g_gone->insert(error->resourceid);
  return 0;
}

bool TakeGone(XID id) {
  std::lock_guard<std::mutex> guard(g_goneLock);
  return g_gone != nullptr && g_gone->erase(id) != 0;
}

int EnvironmentScale() {
  const char* text = getenv("KESTRELON_SCALE");
  return text != nullptr && std::strcmp(text, "2") == 0 ? 2 : 1;
}

// A top-level window as shown on the display.
struct SShown {
  Window xid = None;
  bool mapped = false;    // asked to be mapped
  bool viewable = false;  // MapNotify seen
  bool wasActive = false;
  bool overrideRedirect = false;
  RECT screen{};
  std::u16string title;
  HWND owner = nullptr;
  bool transientSet = false;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

struct CX11Backend::SImpl {
  Display* display = nullptr;  // the event thread's
  Display* request = nullptr;  // questions from other threads, under requestLock
  std::mutex requestLock;
  int screenNumber = 0;
  Window root = None;
  Visual* visual = nullptr;
  int depth = 0;
  bool directPixels = false;  // the visual takes 0x00RRGGBB as it is
  Window clipboardOwner = None;
  Window requestor = None;
  XIM inputMethod = nullptr;
  Atom netWmName = None;
  Atom utf8String = None;
  Atom wmDeleteWindow = None;
  Atom wmProtocols = None;
  bool xtest = false;

  SIZE size{240, 320};
  int scale = 1;
  POINT origin{};

  int wake = -1;  // eventfd
  std::thread thread;
  std::atomic<bool> stopping{false};

  std::mutex lock;  // guards what follows
  std::condition_variable changed;
  std::set<HWND> dirty;
  std::set<HWND> destroyed;
  bool syncAll = true;
  std::deque<std::function<void()>> calls;
  std::map<HWND, SShown> shown;          // event thread only, copies of xids below
  std::map<HWND, Window> mappedXids;     // guarded by lock
  std::set<Window> ownXids;              // guarded by lock
  unsigned long puts = 0;
  std::map<Window, XIC> contexts;  // event thread only

  std::unique_ptr<CX11Clipboard> clipboard;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool reportTiming = false;
  bool reportedFirstMap = false;
  Window lastFocus = None;
  HWND lastForeign = nullptr;

  // Activation moves on a thread of its own: it sends the window layer's
  // activation messages and waits for them, which the event thread must
  // never do (a program may wait for the event thread meanwhile). Its
  // state is shared with it, so that a thread still waiting on a program
  // that stopped reading its messages can be left behind at the end.
  struct SActivations {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::pair<HWND, HWND>> pending;
    bool stopping = false;
    bool finished = false;
  };
  std::shared_ptr<SActivations> activations = std::make_shared<SActivations>();
  void Activate(HWND top, HWND other) {
    {
      std::lock_guard<std::mutex> guard(activations->lock);
      activations->pending.emplace_back(top, other);
    }
    activations->changed.notify_all();
  }
  static void RunActivations(const std::shared_ptr<SActivations>& state) {
    std::unique_lock<std::mutex> guard(state->lock);
    for (;;) {
      state->changed.wait(guard, [&] { return state->stopping || !state->pending.empty(); });
      if (state->stopping)
        break;
      const auto [top, other] = state->pending.front();
      state->pending.pop_front();
      guard.unlock();
      if (CWindowSystem* system = GetWindowSystem())
        system->ScreenActivation(top, other);
      guard.lock();
    }
    state->finished = true;
    state->changed.notify_all();
  }

  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wake, &one, sizeof(one));
  }

  void RunOnEventThread(const std::function<void()>& call) {
    if (std::this_thread::get_id() == thread.get_id()) {
      call();
      return;
    }
    struct SCall {
      std::function<void()> call;
      bool done = false;
    };
    auto shared = std::make_shared<SCall>();
    shared->call = call;
    std::unique_lock<std::mutex> guard(lock);
    calls.push_back([this, shared] {
      shared->call();
      std::lock_guard<std::mutex> inner(lock);
      shared->done = true;
      changed.notify_all();
    });
    Wake();
    changed.wait_for(guard, std::chrono::milliseconds(2000), [&] { return shared->done || stopping.load(); });
  }

  static constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                     ButtonReleaseMask | PointerMotionMask | FocusChangeMask | StructureNotifyMask;
  bool inputMethodTried = false;
  std::string ctypeBefore;  // the character type locale, put back at the end
  void OpenInputMethod();
  void AttachInputContext(Window xid);
  void Run();
  void Sync();
  void Show(HWND window, SShown& item, const RECT* part);
  void HandleEvent(XEvent& event);
  void HandleKey(XKeyEvent& key);
  void NoteFocus();
  HWND WindowOfXid(Window xid) const {
    for (const auto& [window, item] : shown)
      if (item.xid == xid)
        return window;
    return nullptr;
  }
  POINT LogicalPoint(int rootX, int rootY) const {
    return POINT{(rootX - origin.x) / scale, (rootY - origin.y) / scale};
  }
  Window ForeignTopOf(Window xid);
};

// Keys go through the input method of the user's locale (its character
// type only), so that dead keys and composed characters arrive whole. It
// is opened once the first window is mapped (reading the compose tables
// takes a while); keys before that are looked up without it.
void CX11Backend::SImpl::OpenInputMethod() {
  inputMethodTried = true;
  if (!XSupportsLocale())
    return;
  XSetLocaleModifiers("");
  inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  if (inputMethod == nullptr) {
    XSetLocaleModifiers("@im=none");
    inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  for (const auto& [window, item] : shown)
    AttachInputContext(item.xid);
}

void CX11Backend::SImpl::AttachInputContext(Window xid) {
  if (inputMethod == nullptr || contexts.count(xid) != 0)
    return;
  XIC context = XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xid,
                          XNFocusWindow, xid, nullptr);
  if (context == nullptr)
    return;
  contexts[xid] = context;
  long filter = 0;
  XGetICValues(context, XNFilterEvents, &filter, nullptr);
  XSelectInput(display, xid, kEventMask | filter);
}

void CX11Backend::SImpl::Run() {
  const int connection = ConnectionNumber(display);
  while (!stopping.load()) {
    pollfd waits[2] = {{connection, POLLIN, 0}, {wake, POLLIN, 0}};
    if (XPending(display) == 0)
      poll(waits, 2, -1);
    if (waits[1].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t got = read(wake, &count, sizeof(count));
    }
    bool focusMoved = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (XFilterEvent(&event, None))
        continue;
      if (event.type == FocusIn || event.type == FocusOut)
        focusMoved = true;
      HandleEvent(event);
    }
    std::deque<std::function<void()>> pending;
    {
      std::lock_guard<std::mutex> guard(lock);
      pending.swap(calls);
    }
    for (auto& call : pending)
      call();
    Sync();
    if (focusMoved)
      NoteFocus();
  }
}

void CX11Backend::SImpl::Sync() {
  std::set<HWND> changedWindows;
  std::set<HWND> gone;
  bool all = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    changedWindows.swap(dirty);
    gone.swap(destroyed);
    all = syncAll;
    syncAll = false;
  }
  for (HWND window : gone) {
    auto found = shown.find(window);
    if (found == shown.end())
      continue;
    if (auto context = contexts.find(found->second.xid); context != contexts.end()) {
      XDestroyIC(context->second);
      contexts.erase(context);
    }
    XDestroyWindow(display, found->second.xid);
    {
      std::lock_guard<std::mutex> guard(lock);
      mappedXids.erase(window);
      ownXids.erase(found->second.xid);
    }
    shown.erase(found);
  }
  if (changedWindows.empty() && !all)
    return;
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  const std::vector<SWindowRecord> records = system->Windows();
  std::vector<Window> stack;
  bool shownPut = false;
  for (auto backwards = records.rbegin(); backwards != records.rend(); ++backwards) {
    const SWindowRecord& record = *backwards;
    if (record.depth != 0)
      continue;
    auto found = shown.find(record.window);
    if (found != shown.end() && TakeGone(found->second.xid)) {
      // The display refused the window: it is made again below.
      std::lock_guard<std::mutex> guard(lock);
      mappedXids.erase(record.window);
      ownXids.erase(found->second.xid);
      shown.erase(found);
      found = shown.end();
    }
    if (!record.visible) {
      if (found != shown.end() && found->second.mapped) {
        XUnmapWindow(display, found->second.xid);
        found->second.mapped = false;
        found->second.viewable = false;
        std::lock_guard<std::mutex> guard(lock);
        mappedXids.erase(record.window);
      }
      continue;
    }
    const int width = std::max<int>(1, (record.screen.right - record.screen.left) * scale);
    const int height = std::max<int>(1, (record.screen.bottom - record.screen.top) * scale);
    const int x = origin.x + record.screen.left * scale;
    const int y = origin.y + record.screen.top * scale;
    if (found == shown.end()) {
      SShown item;
      const bool popup = (record.style & kStylePopup) != 0 && (record.style & kStyleCaption) != kStyleCaption &&
                         ((record.exStyle & kExTopmost) != 0 || record.owner == nullptr);
      XSetWindowAttributes attributes{};
      attributes.background_pixmap = None;
      attributes.override_redirect = popup ? True : False;
      attributes.event_mask = kEventMask;
      item.xid = XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               depth, InputOutput, visual, CWBackPixmap | CWOverrideRedirect | CWEventMask,
                               &attributes);
      item.overrideRedirect = popup;
      item.screen = record.screen;
      std::string className = Utf8(record.className);
      XClassHint hint{className.data(), className.data()};
      XSetClassHint(display, item.xid, &hint);
      XSizeHints sizes{};
      sizes.flags = USPosition | USSize | PPosition | PSize;
      sizes.x = x;
      sizes.y = y;
      sizes.width = width;
      sizes.height = height;
      XSetWMNormalHints(display, item.xid, &sizes);
      XSetWMProtocols(display, item.xid, &wmDeleteWindow, 1);
      const long pid = static_cast<long>(getpid());
      XChangeProperty(display, item.xid, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
      AttachInputContext(item.xid);
      {
        std::lock_guard<std::mutex> guard(lock);
        ownXids.insert(item.xid);
      }
      found = shown.emplace(record.window, item).first;
      found->second.title = record.title + u"\x1";  // differs: the title is set below
    }
    SShown& item = found->second;
    if (record.owner != nullptr && !item.transientSet) {
      // Windows are made from the back, owners (behind) first; an owner
      // not shown yet is named once it is.
      auto owner = shown.find(record.owner);
      if (owner != shown.end()) {
        XSetTransientForHint(display, item.xid, owner->second.xid);
        item.transientSet = true;
      }
    }
    if (item.title != record.title) {
      item.title = record.title;
      const std::string title = Utf8(record.title);
      XChangeProperty(display, item.xid, netWmName, utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
      XStoreName(display, item.xid, title.c_str());
    }
    if (item.screen.left != record.screen.left || item.screen.top != record.screen.top ||
        item.screen.right != record.screen.right || item.screen.bottom != record.screen.bottom) {
      const bool resized = item.screen.right - item.screen.left != record.screen.right - record.screen.left ||
                           item.screen.bottom - item.screen.top != record.screen.bottom - record.screen.top;
      item.screen = record.screen;
      XMoveResizeWindow(display, item.xid, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
      if (resized)
        changedWindows.insert(record.window);
    }
    if (!item.mapped) {
      XMapWindow(display, item.xid);
      item.mapped = true;
    }
    stack.push_back(item.xid);
    if (item.viewable && changedWindows.count(record.window) != 0) {
      Show(record.window, item, nullptr);
      shownPut = true;
    }
    if (record.active && !item.wasActive && item.viewable && lastFocus != item.xid)
      XSetInputFocus(display, item.xid, RevertToPointerRoot, CurrentTime);
    if (item.viewable)
      item.wasActive = record.active;
  }
  std::reverse(stack.begin(), stack.end());  // from the front
  if (stack.size() > 1)
    XRestackWindows(display, stack.data(), static_cast<int>(stack.size()));
  // The server has taken the pixels when this answers: a shown surface is
  // on the display, and a busy program cannot run ahead of it.
  XSync(display, False);
  if (shownPut)
    changed.notify_all();
}

void CX11Backend::SImpl::Show(HWND window, SShown& item, const RECT* part) {
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  system->WithSurface(window, [&](const CSurface& surface) {
    if (surface.IsEmpty())
      return;
    RECT area{0, 0, surface.Width(), surface.Height()};
    if (part != nullptr) {
      area.left = std::max<LONG>(0, part->left / scale);
      area.top = std::max<LONG>(0, part->top / scale);
      area.right = std::min<LONG>(surface.Width(), (part->right + scale - 1) / scale);
      area.bottom = std::min<LONG>(surface.Height(), (part->bottom + scale - 1) / scale);
      if (area.left >= area.right || area.top >= area.bottom)
        return;
    }
    const int width = (area.right - area.left) * scale;
    const int height = (area.bottom - area.top) * scale;
    const GC gc = DefaultGC(display, screenNumber);
    if (scale == 1 && directPixels) {
      XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                   reinterpret_cast<char*>(const_cast<uint32_t*>(surface.Row(0))),
                                   static_cast<unsigned>(surface.Width()), static_cast<unsigned>(surface.Height()),
                                   32, surface.Width() * 4);
      if (image == nullptr)
        return;
      XPutImage(display, item.xid, gc, image, area.left, area.top, area.left, area.top,
                static_cast<unsigned>(width), static_cast<unsigned>(height));
      image->data = nullptr;  // the surface's own pixels
      XDestroyImage(image);
    } else {
      std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
      for (int y = 0; y < height; ++y) {
        const uint32_t* row = surface.Row(area.top + y / scale);
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
          out[x] = row[area.left + x / scale];
      }
      XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                   reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 32, width * 4);
      if (image == nullptr)
        return;
      if (!directPixels)
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            XColor color{};
            color.red = static_cast<unsigned short>(((p >> 16) & 0xFF) * 257);
            color.green = static_cast<unsigned short>(((p >> 8) & 0xFF) * 257);
            color.blue = static_cast<unsigned short>((p & 0xFF) * 257);
            XAllocColor(display, DefaultColormap(display, screenNumber), &color);
            XPutPixel(image, x, y, color.pixel);
          }
      XPutImage(display, item.xid, gc, image, 0, 0, area.left * scale, area.top * scale,
                static_cast<unsigned>(width), static_cast<unsigned>(height));
      image->data = nullptr;
      XDestroyImage(image);
    }
  });
  std::lock_guard<std::mutex> guard(lock);
  ++puts;
}

void CX11Backend::SImpl::HandleKey(XKeyEvent& key) {
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  const bool down = key.type == KeyPress;
  KeySym keysym = NoSymbol;
  std::u16string text;
  auto context = contexts.find(key.window);
  if (down && context != contexts.end()) {
    char buffer[64];
    Status status = 0;
    const int length = Xutf8LookupString(context->second, &key, buffer, sizeof(buffer) - 1, &keysym, &status);
    if (status == XLookupChars || status == XLookupBoth)
      text = Utf8ToUtf16(std::string(buffer, static_cast<size_t>(std::max(length, 0))));
    if (status == XLookupChars)
      keysym = NoSymbol;
  } else {
    char buffer[16];
    XLookupString(&key, buffer, sizeof(buffer), &keysym, nullptr);
    if (down) {
      char32_t c = CharacterOfKeysym(keysym);
      if (c >= 0x40 && c < 0x80 && (key.state & ControlMask))
        c &= 0x1F;
      text = Utf16Of(c);
    }
  }
  if (!down)
    keysym = XLookupKeysym(&key, 0);
  const BYTE virtualKey = VirtualKeyOf(keysym);
  if (!down) {
    // A key without a virtual key went up with its press.
    if (virtualKey != 0)
      system->KeyInput(virtualKey, 0, false);
    return;
  }
  if (virtualKey != 0 && text.size() <= 1) {
    system->KeyInput(virtualKey, text.empty() ? 0 : text[0], true);
    return;
  }
  // Characters the keyboard has no virtual key for (or composed ones):
  // each a stroke of its own.
  for (char16_t unit : text) {
    system->KeyInput(VK_PACKET, unit, true);
    system->KeyInput(VK_PACKET, 0, false);
  }
}

void CX11Backend::SImpl::HandleEvent(XEvent& event) {
  CWindowSystem* system = GetWindowSystem();
  switch (event.type) {
  case Expose: {
    HWND window = WindowOfXid(event.xexpose.window);
    if (window != nullptr) {
      // Surfaces are kept whole: what was exposed is put again from them.
      const RECT part{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                      event.xexpose.y + event.xexpose.height};
      Show(window, shown[window], &part);
    }
    break;
  }
  case MapNotify: {
    HWND window = WindowOfXid(event.xmap.window);
    if (window == nullptr)
      break;
    SShown& item = shown[window];
    item.viewable = true;
    {
      std::lock_guard<std::mutex> guard(lock);
      mappedXids[window] = item.xid;
      dirty.insert(window);
      syncAll = true;
    }
    changed.notify_all();
    if (reportTiming && !reportedFirstMap) {
      reportedFirstMap = true;
      std::fprintf(stderr, "x11: first window mapped %.1f ms after start\n", MillisecondsSince(started));
    }
    if (!inputMethodTried)
      OpenInputMethod();
    break;
  }
  case DestroyNotify: {
    // Another client destroyed one of our windows: it is made again.
    HWND window = WindowOfXid(event.xdestroywindow.window);
    if (window == nullptr)
      break;
    if (auto context = contexts.find(event.xdestroywindow.window); context != contexts.end()) {
      XDestroyIC(context->second);
      contexts.erase(context);
    }
    shown.erase(window);
    std::lock_guard<std::mutex> guard(lock);
    mappedXids.erase(window);
    ownXids.erase(event.xdestroywindow.window);
    syncAll = true;
    break;
  }
  case UnmapNotify: {
    HWND window = WindowOfXid(event.xunmap.window);
    if (window != nullptr)
      shown[window].viewable = false;
    break;
  }
  case KeyPress:
  case KeyRelease:
    HandleKey(event.xkey);
    break;
  case ButtonPress:
  case ButtonRelease:
    if (system != nullptr && event.xbutton.button == Button1) {
      const bool press = event.type == ButtonPress;
      if (press)
        XGrabPointer(display, event.xbutton.window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, event.xbutton.time);
      else
        XUngrabPointer(display, event.xbutton.time);
      system->PointerInput(press ? EPointerAction::Down : EPointerAction::Up,
                           LogicalPoint(event.xbutton.x_root, event.xbutton.y_root));
    }
    break;
  case MotionNotify: {
    XEvent next;
    // Only the latest of a run of moves matters.
    while (XCheckTypedWindowEvent(display, event.xmotion.window, MotionNotify, &next))
      event = next;
    if (system != nullptr)
      system->PointerInput(EPointerAction::Move, LogicalPoint(event.xmotion.x_root, event.xmotion.y_root));
    break;
  }
  case ClientMessage:
    if (static_cast<Atom>(event.xclient.message_type) == wmProtocols &&
        static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow && system != nullptr) {
      if (HWND window = WindowOfXid(event.xclient.window))
        system->ScreenClose(window);
    }
    break;
  case MappingNotify:
    // Programs that type (xdotool) bind spare key codes on the fly.
    if (event.xmapping.request == MappingKeyboard || event.xmapping.request == MappingModifier)
      XRefreshKeyboardMapping(&event.xmapping);
    break;
  case SelectionRequest:
    if (clipboard)
      clipboard->OnSelectionRequest(event.xselectionrequest);
    break;
  case SelectionClear:
    if (clipboard)
      clipboard->OnSelectionClear(event.xselectionclear);
    break;
  default:
    break;
  }
}

Window CX11Backend::SImpl::ForeignTopOf(Window xid) {
  // Up from the focus window to the one that names its class.
  for (int steps = 0; xid != None && xid != PointerRoot && xid != root && steps < 32; ++steps) {
    XClassHint hint{};
    if (XGetClassHint(request, xid, &hint) != 0) {
      XFree(hint.res_name);
      XFree(hint.res_class);
      return xid;
    }
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(request, xid, &rootReturn, &parent, &children, &count) == 0)
      return None;
    if (children != nullptr)
      XFree(children);
    if (parent == rootReturn)
      return xid;
    xid = parent;
  }
  return None;
}

void CX11Backend::SImpl::NoteFocus() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == lastFocus)
    return;
  lastFocus = focus;
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  if (HWND ours = WindowOfXid(focus)) {
    Activate(ours, lastForeign);
    return;
  }
  if (focus == None || focus == PointerRoot)
    return;
  uint64_t foreign = 0;
  {
    std::lock_guard<std::mutex> guard(requestLock);
    foreign = ForeignTopOf(focus);
  }
  lastForeign = ForeignWindowHandle(foreign);
  Activate(nullptr, lastForeign);
}

CX11Backend::CX11Backend(std::unique_ptr<SImpl> impl) : m(std::move(impl)) {}

std::unique_ptr<CX11Backend> CX11Backend::Open(const std::string& displayName) {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetErrorHandler(OnXError);
  });
  auto impl = std::make_unique<SImpl>();
  const char* name = displayName.empty() ? nullptr : displayName.c_str();
  impl->display = XOpenDisplay(name);
  if (impl->display == nullptr)
    return nullptr;
  impl->request = XOpenDisplay(name);
  if (impl->request == nullptr) {
    XCloseDisplay(impl->display);
    return nullptr;
  }
  SImpl& x = *impl;
  x.screenNumber = DefaultScreen(x.display);
  x.root = RootWindow(x.display, x.screenNumber);
  x.visual = DefaultVisual(x.display, x.screenNumber);
  x.depth = DefaultDepth(x.display, x.screenNumber);
  x.directPixels = x.depth == 24 && x.visual->red_mask == 0xFF0000 && x.visual->green_mask == 0xFF00 &&
                   x.visual->blue_mask == 0xFF && ImageByteOrder(x.display) == LSBFirst;
  x.netWmName = XInternAtom(x.display, "_NET_WM_NAME", False);
  x.utf8String = XInternAtom(x.display, "UTF8_STRING", False);
  x.wmDeleteWindow = XInternAtom(x.display, "WM_DELETE_WINDOW", False);
  x.wmProtocols = XInternAtom(x.display, "WM_PROTOCOLS", False);
  int event = 0, error = 0, major = 0, minor = 0;
  x.xtest = XTestQueryExtension(x.request, &event, &error, &major, &minor) != 0;

  x.scale = EnvironmentScale();
  const int displayWidth = DisplayWidth(x.display, x.screenNumber);
  const int displayHeight = DisplayHeight(x.display, x.screenNumber);
  if (getenv("KESTRELON_SCREEN") != nullptr)
    x.size = ScreenSizeFromEnvironment();
  else
    x.size = displayHeight >= 640 * x.scale ? SIZE{480, 640} : SIZE{240, 320};
  x.origin = POINT{std::max(0, (displayWidth - x.size.cx * x.scale) / 2),
                   std::max(0, (displayHeight - x.size.cy * x.scale) / 2)};

  // The input method reads the character type of the user's locale (C
  // becomes C.UTF-8); it is set here, before the backend's threads run.
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  x.ctypeBefore = ctype != nullptr ? ctype : "C";
  if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }

  x.clipboardOwner = XCreateSimpleWindow(x.display, x.root, -10, -10, 1, 1, 0, 0, 0);
  x.requestor = XCreateSimpleWindow(x.request, RootWindow(x.request, DefaultScreen(x.request)), -10, -10, 1, 1, 0,
                                    0, 0);
  XSelectInput(x.request, x.requestor, PropertyChangeMask);
  XSync(x.request, False);
  XSync(x.display, False);
  x.reportTiming = getenv("KESTRELON_X11_TIMING") != nullptr;
  if (const char* start = getenv("KESTRELON_START_NS")) {
    // The caller's wall clock when it started the program.
    const long long startNs = std::atoll(start);
    const long long nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    if (startNs > 0 && nowNs > startNs)
      x.started -= std::chrono::nanoseconds(nowNs - startNs);
  }
  x.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (x.wake < 0) {
    XCloseDisplay(x.request);
    XCloseDisplay(x.display);
    return nullptr;
  }
  SImpl* raw = impl.get();
  x.clipboard = std::make_unique<CX11Clipboard>(x.display, x.clipboardOwner, x.request, x.requestor, x.requestLock,
                                                [raw](std::function<void()> call) { raw->RunOnEventThread(call); });
  x.thread = std::thread([raw] { raw->Run(); });
  std::thread([state = x.activations] { SImpl::RunActivations(state); }).detach();
  return std::unique_ptr<CX11Backend>(new CX11Backend(std::move(impl)));
}

CX11Backend::~CX11Backend() {
  m->stopping.store(true);
  m->Wake();
  {
    std::lock_guard<std::mutex> guard(m->lock);
    m->changed.notify_all();
  }
  m->thread.join();
  {
    // The activation thread ends once it is not waiting on a program; one
    // that still is after a while is left to end by itself.
    std::unique_lock<std::mutex> guard(m->activations->lock);
    m->activations->stopping = true;
    m->activations->changed.notify_all();
    m->activations->changed.wait_for(guard, std::chrono::seconds(1), [&] { return m->activations->finished; });
  }
  for (auto& [xid, context] : m->contexts)
    XDestroyIC(context);
  if (m->inputMethod != nullptr)
    XCloseIM(m->inputMethod);
  std::setlocale(LC_CTYPE, m->ctypeBefore.c_str());
  m->clipboard.reset();
  XCloseDisplay(m->request);
  XCloseDisplay(m->display);
  close(m->wake);
}

SIZE CX11Backend::ScreenSize() const { return m->size; }
int CX11Backend::Scale() const { return m->scale; }
POINT CX11Backend::Origin() const { return m->origin; }
CClipboardBridge& CX11Backend::Clipboard() { return *m->clipboard; }

void CX11Backend::WindowChanged(HWND topLevel) {
  {
    std::lock_guard<std::mutex> guard(m->lock);
    m->dirty.insert(topLevel);
    m->syncAll = true;
  }
  m->Wake();
}

void CX11Backend::WindowDestroyed(HWND window) {
  {
    std::lock_guard<std::mutex> guard(m->lock);
    m->destroyed.insert(window);
  }
  m->Wake();
}

uint64_t CX11Backend::ForeignFocus() {
  std::lock_guard<std::mutex> guard(m->requestLock);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m->request, &focus, &revert);
  if (focus == None || focus == PointerRoot)
    return 0;
  {
    std::lock_guard<std::mutex> inner(m->lock);
    if (m->ownXids.count(focus) != 0)
      return 0;
  }
  return m->ForeignTopOf(focus);
}

bool CX11Backend::DescribeForeign(uint64_t foreignId, std::u16string& className, std::u16string& title) {
  std::lock_guard<std::mutex> guard(m->requestLock);
  const Window xid = static_cast<Window>(foreignId);
  XClassHint hint{};
  if (XGetClassHint(m->request, xid, &hint) == 0)
    return false;
  className = Utf8ToUtf16(hint.res_class != nullptr ? hint.res_class : "");
  XFree(hint.res_name);
  XFree(hint.res_class);
  title.clear();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m->request, xid, m->netWmName, 0, 4096, False, m->utf8String, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 8) {
    title = Utf8ToUtf16(std::string(reinterpret_cast<char*>(data), count));
  } else {
    char* name = nullptr;
    if (XFetchName(m->request, xid, &name) != 0 && name != nullptr) {
      for (const char* at = name; *at != 0; ++at)
        title.push_back(static_cast<char16_t>(static_cast<unsigned char>(*at)));
      XFree(name);
    }
  }
  if (data != nullptr)
    XFree(data);
  return true;
}

bool CX11Backend::FakeKey(unsigned long keysym, bool down) {
  std::lock_guard<std::mutex> guard(m->requestLock);
  if (!m->xtest)
    return false;
  const KeyCode code = XKeysymToKeycode(m->request, static_cast<KeySym>(keysym));
  if (code == 0)
    return false;
  XTestFakeKeyEvent(m->request, code, down ? True : False, CurrentTime);
  XFlush(m->request);
  return true;
}

bool CX11Backend::ForeignKey(BYTE virtualKey, bool down) {
  if (ForeignFocus() == 0)
    return false;
  const KeySym keysym = KeysymOf(virtualKey);
  if (keysym != NoSymbol)
    FakeKey(keysym, down);
  return true;  // the key was for the other program, even one it has no key for
}

uint64_t CX11Backend::WaitMapped(HWND topLevel, DWORD milliseconds) {
  std::unique_lock<std::mutex> guard(m->lock);
  m->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                      [&] { return m->mappedXids.count(topLevel) != 0; });
  auto found = m->mappedXids.find(topLevel);
  return found != m->mappedXids.end() ? found->second : 0;
}

unsigned long CX11Backend::WaitShown(unsigned long after, DWORD milliseconds) {
  std::unique_lock<std::mutex> guard(m->lock);
  m->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return m->puts > after; });
  return m->puts;
}

unsigned long CX11Backend::Shown() const {
  std::lock_guard<std::mutex> guard(m->lock);
  return m->puts;
}
