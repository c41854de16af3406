// The screen under the window layer.
//
// A backend shows the window layer's top-level windows (each with its own
// surface) on one logical device screen and feeds input back. The window
// layer implements CWindowSystem and installs it on first use; a backend
// asks it for the windows and their surfaces and hands it pointer and key
// input. No file above this folder knows which backend runs.
#pragma once

#include "platform/Types.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <string>
#include <vector>

// One window as the screen sees it.
struct SWindowRecord {
  HWND window = nullptr;
  HWND parent = nullptr;  // null for a top-level window
  HWND owner = nullptr;
  DWORD threadId = 0;
  std::u16string className;
  std::u16string title;
  int id = 0;        // a child's control id
  RECT screen{};     // the whole window, in screen coordinates
  bool visible = false;  // the window and every ancestor have WS_VISIBLE
  bool active = false;
  int depth = 0;     // 0 for top-level windows
  DWORD style = 0;
  DWORD exStyle = 0;
  // A window shaped by a region shows only these rectangles (window
  // coordinates); an unshaped one shows all of itself.
  bool shaped = false;
  std::vector<RECT> shape;
};

enum class EPointerAction { Move, Down, Up };

// Implemented by the window layer.
class CWindowSystem {
public:
  virtual ~CWindowSystem() = default;
  // Every window: the top-level ones from the front, each followed by its
  // children from the front (depth first).
  virtual std::vector<SWindowRecord> Windows() = 0;
  // Runs `use` with a top-level window's surface while it cannot change;
  // false for a window that has none.
  virtual bool WithSurface(HWND topLevel, const std::function<void(const CSurface&)>& use) = 0;
  // Pointer input at a screen point (the left button, or a pen).
  virtual void PointerInput(EPointerAction action, POINT screen) = 0;
  // A key going down or up: its virtual key and, when the keyboard gave
  // one, the character it types (0 when TranslateMessage is to make it).
  virtual void KeyInput(BYTE virtualKey, WCHAR character, bool down) = 0;
  // The screen moved the activation: to one of the top-level windows, or
  // (null) away to another program's window, which is then `other` (the
  // other window of WM_ACTIVATE; null when the screen names none).
  virtual void ScreenActivation(HWND, HWND) {}
  // The screen asks a top-level window to close (a window manager's close
  // button): it gets WM_CLOSE.
  virtual void ScreenClose(HWND) {}
};

class CBackend {
public:
  virtual ~CBackend() = default;
  // The logical device screen in pixels.
  virtual SIZE ScreenSize() const = 0;
  // A top-level window was shown, hidden, moved, restacked or painted.
  virtual void WindowChanged(HWND topLevel) = 0;
  // A window went away.
  virtual void WindowDestroyed(HWND window) = 0;

  // Another program's window, for a screen shared with other programs.
  // The window that has the screen's focus when it is another program's
  // (0 when it is one of ours, or on a screen of its own).
  virtual uint64_t ForeignFocus() { return 0; }
  // What the screen tells of another program's window: its class and
  // title; false when it is gone.
  virtual bool DescribeForeign(uint64_t, std::u16string&, std::u16string&) { return false; }
  // A key stroke for another program's window with the focus: true when
  // it went there, false when the focus is ours (the window layer takes it).
  virtual bool ForeignKey(BYTE, bool) { return false; }
};

// The handle that stands for another program's window, known by the
// screen's number for it (the same handle each time); null for 0. Such a
// handle answers IsForeignWindow and names the window through
// DescribeForeignWindow.
HWND ForeignWindowHandle(uint64_t foreignId);
bool IsForeignWindow(HWND window);
// Its class and title as the screen tells them now; false for a handle
// that is not a foreign window, or one that went away.
bool DescribeForeignWindow(HWND window, std::u16string& className, std::u16string& title);

// The installed backend; without one, a headless screen on the real clock.
CBackend& CurrentBackend();
// Installs a backend (null: back to the default). The caller keeps it.
// The drawing layer's display metrics follow the installed screen.
void InstallBackend(CBackend* backend);
// The scale of sizes on a screen: 2 on one 480 or more pixels wide, else 1.
int ScreenScale(SIZE screen);

void SetWindowSystem(CWindowSystem* system);
// Null until the window layer has made its first queue or window.
CWindowSystem* GetWindowSystem();

// The screen size asked by KESTRELON_SCREEN ("480x640"); 240x320 when it
// is missing or not two sizes from 16 to 4096.
SIZE ScreenSizeFromEnvironment();
