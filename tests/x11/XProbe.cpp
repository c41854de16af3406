#include "tests/x11/XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
Display* Of(void* display) { return static_cast<Display*>(display); }
}  // namespace

CXProbe::CXProbe(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}

CXProbe::~CXProbe() {
  if (m_display != nullptr)
    XCloseDisplay(Of(m_display));
}

CXProbe::SWindowFacts CXProbe::Facts(uint64_t window) {
  SWindowFacts facts;
  Display* display = Of(m_display);
  const Window xid = static_cast<Window>(window);
  XWindowAttributes attributes{};
  if (display == nullptr || XGetWindowAttributes(display, xid, &attributes) == 0)
    return facts;
  facts.exists = true;
  facts.overrideRedirect = attributes.override_redirect != 0;
  facts.mapped = attributes.map_state != IsUnmapped;
  facts.width = attributes.width;
  facts.height = attributes.height;
  Window child = None;
  XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &facts.x, &facts.y, &child);
  Window owner = None;
  if (XGetTransientForHint(display, xid, &owner) != 0)
    facts.transientFor = owner;
  XClassHint hint{};
  if (XGetClassHint(display, xid, &hint) != 0) {
    facts.className = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xid, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    facts.netWmName.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  char* name = nullptr;
  if (XFetchName(display, xid, &name) != 0 && name != nullptr) {
    facts.wmName = name;
    XFree(name);
  }
  return facts;
}

bool CXProbe::BindKeysyms(const std::vector<std::string>& names) {
  Display* display = Of(m_display);
  if (display == nullptr)
    return false;
  int low = 0, high = 0;
  XDisplayKeycodes(display, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
  if (map == nullptr)
    return false;
  size_t next = 0;
  bool bound = true;
  for (int code = high; code >= low && next < names.size(); --code) {
    bool spare = true;
    for (int i = 0; i < perCode; ++i)
      spare = spare && map[(code - low) * perCode + i] == NoSymbol;
    if (!spare)
      continue;
    const KeySym keysym = XStringToKeysym(names[next].c_str());
    if (keysym == NoSymbol) {
      bound = false;
      break;
    }
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, code, 2, both, 1);
    ++next;
  }
  XFree(map);
  XSync(display, False);
  return bound && next == names.size();
}

uint32_t CXProbe::Pixel(uint64_t window, int x, int y) {
  Display* display = Of(m_display);
  if (display == nullptr)
    return 0xFFFFFFFF;
  XImage* image = XGetImage(display, static_cast<Window>(window), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr)
    return 0xFFFFFFFF;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void CXProbe::Destroy(uint64_t window) {
  Display* display = Of(m_display);
  if (display == nullptr)
    return;
  XDestroyWindow(display, static_cast<Window>(window));
  XSync(display, False);
}

void CXProbe::RequestClose(uint64_t window) {
  Display* display = Of(m_display);
  if (display == nullptr)
    return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, static_cast<Window>(window), False, NoEventMask, &event);
  XSync(display, False);
}
