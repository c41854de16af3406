// A small X client standing for another program: a window of class
// "KvKeyCounter" titled "Key counter" that takes the focus once mapped and
// writes each key event to the file named on its command line, a line
// each ("focus", "press <keysym> <state>", "release <keysym> <state>").
// With --hold-clipboard it also takes CLIPBOARD and never answers for it
// ("clipboard" once it owns it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: keycounter LOG [--hold-clipboard]\n");
    return 2;
  }
  const bool holdClipboard = argc > 2 && std::strcmp(argv[2], "--hold-clipboard") == 0;
  FILE* log = std::fopen(argv[1], "w");
  Display* display = XOpenDisplay(nullptr);
  if (log == nullptr || display == nullptr)
    return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 600, 100, 200, 100, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  char name[] = "keycounter";
  char cls[] = "KvKeyCounter";
  XClassHint hint{name, cls};
  XSetClassHint(display, window, &hint);
  XStoreName(display, window, "Key counter");
  const char title[] = "Key counter";
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
      if (holdClipboard) {
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        if (XGetSelectionOwner(display, clipboard) == window)
          std::fprintf(log, "clipboard\n");
      }
    } else if (event.type == FocusIn) {
      std::fprintf(log, "focus\n");
    } else if (event.type == KeyPress || event.type == KeyRelease) {
      const KeySym keysym = XLookupKeysym(&event.xkey, 0);
      const char* keyName = XKeysymToString(keysym);
      std::fprintf(log, "%s %s %u\n", event.type == KeyPress ? "press" : "release",
                   keyName != nullptr ? keyName : "?", event.xkey.state);
    }
    std::fflush(log);
  }
}
