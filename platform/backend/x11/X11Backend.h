// The X11 screen: the logical device screen placed on an X display, one X
// window for each top-level window, input from the display fed to the
// window layer, the focus shared with the display's other programs and the
// CLIPBOARD selection as the system clipboard (X11Clipboard).
//
// One thread of the backend owns the display connection that shows the
// windows and reads their events; the window layer only notes changes, so
// no window-layer call waits on the display. Questions the window layer
// asks of the display (the focus, another program's window, a key for it,
// the clipboard of another program) go over a second connection.
#pragma once

#include "platform/Types.h"
#include "platform/backend/Backend.h"
#include "platform/backend/ClipboardBridge.h"

#include <cstdint>
#include <memory>
#include <string>

class CX11Backend : public CBackend {
public:
  // Opens the display (empty: $DISPLAY); null when it cannot be opened or
  // this build has no X11.
  static std::unique_ptr<CX11Backend> Open(const std::string& displayName = std::string());
  ~CX11Backend() override;
  CX11Backend(const CX11Backend&) = delete;
  CX11Backend& operator=(const CX11Backend&) = delete;

  SIZE ScreenSize() const override;
  void WindowChanged(HWND topLevel) override;
  void WindowDestroyed(HWND window) override;
  uint64_t ForeignFocus() override;
  bool DescribeForeign(uint64_t foreignId, std::u16string& className, std::u16string& title) override;
  bool ForeignKey(BYTE virtualKey, bool down) override;

  // The bridge between the window layer's clipboard and CLIPBOARD.
  CClipboardBridge& Clipboard();
  // Display pixels for each logical pixel (KESTRELON_SCALE, 1 or 2).
  int Scale() const;
  // Where the logical screen's origin is on the display.
  POINT Origin() const;

  // For tests and benchmarks. The X window showing a top-level window
  // once it is mapped (0 before). Waits up to `milliseconds` of real time.
  uint64_t WaitMapped(HWND topLevel, DWORD milliseconds);
  // How many times a window's surface was put on the display; waits up to
  // `milliseconds` for the count to pass `after`.
  unsigned long WaitShown(unsigned long after, DWORD milliseconds);
  unsigned long Shown() const;
  // Sends a key press (down and up) of the X key code for the keysym as if
  // typed on the display's keyboard (XTest).
  bool FakeKey(unsigned long keysym, bool down);

  struct SImpl;

private:
  explicit CX11Backend(std::unique_ptr<SImpl> impl);
  std::unique_ptr<SImpl> m;
};

// The screen for an interactive program, chosen by KESTRELON_BACKEND:
// "x11", "headless", or unset for X11 when $DISPLAY is set. An X display
// that cannot be opened leaves the headless screen (with a line on
// stderr). Installs the backend and its clipboard for as long as it lives.
class CProgramScreen {
public:
  CProgramScreen();
  ~CProgramScreen();
  CProgramScreen(const CProgramScreen&) = delete;
  CProgramScreen& operator=(const CProgramScreen&) = delete;
  // Null on the headless screen.
  CX11Backend* X11() { return m_x11.get(); }

private:
  std::unique_ptr<CX11Backend> m_x11;
};
