// kvgrabber: a small X client standing for another program whose selection
// the translator's word grabber takes. It shows one line of text as if it
// were selected, takes the X focus once mapped, and on Ctrl+C becomes the
// owner of CLIPBOARD and serves that text (UTF8_STRING, STRING, TEXT) to
// whoever asks. It prints "focus", "copied" and "served <target>" lines.
//   kvgrabber [TEXT]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Serve(Display* display, const XSelectionRequestEvent& request, const std::string& text) {
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom plain = XInternAtom(display, "TEXT", False);
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  const Atom property = request.property != None ? request.property : request.target;
  reply.property = property;
  if (request.target == targets) {
    const Atom offered[] = {targets, utf8, XA_STRING, plain};
    XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 4);
  } else if (request.target == utf8 || request.target == XA_STRING || request.target == plain) {
    XChangeProperty(display, request.requestor, property, request.target == plain ? utf8 : request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  } else {
    reply.property = None;
  }
  XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
  char* name = XGetAtomName(display, request.target);
  std::printf("served %s\n", name != nullptr ? name : "?");
  std::fflush(stdout);
  if (name != nullptr)
    XFree(name);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "The white houses are big.";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "kvgrabber: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const unsigned long black = BlackPixel(display, screen);
  const unsigned long white = WhitePixel(display, screen);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 770, 100, 240, 60, 1, black, white);
  char name[] = "kvgrabber";
  char cls[] = "KvGrabber";
  XClassHint hint{name, cls};
  XSetClassHint(display, window, &hint);
  XStoreName(display, window, "Copy source");
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, KeyPressMask | ExposureMask | StructureNotifyMask | FocusChangeMask);
  XMapWindow(display, window);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  GC gc = XCreateGC(display, window, 0, nullptr);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
    case MapNotify:
      XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
      break;
    case FocusIn:
      std::printf("focus\n");
      break;
    case Expose:
      // The line drawn as a selection: light text on a dark band.
      XSetForeground(display, gc, black);
      XFillRectangle(display, window, gc, 8, 18, 224, 20);
      XSetForeground(display, gc, white);
      XDrawString(display, window, gc, 12, 32, text.c_str(), static_cast<int>(text.size()));
      break;
    case KeyPress:
      if (XLookupKeysym(&event.xkey, 0) == XK_c && (event.xkey.state & ControlMask) != 0) {
        XSetSelectionOwner(display, clipboard, window, event.xkey.time);
        std::printf(XGetSelectionOwner(display, clipboard) == window ? "copied\n" : "not copied\n");
      }
      break;
    case SelectionRequest:
      Serve(display, event.xselectionrequest, text);
      break;
    default:
      break;
    }
    std::fflush(stdout);
  }
}
