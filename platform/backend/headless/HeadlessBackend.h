// The headless screen: surfaces in memory, a composite of the visible
// top-level windows by Z order, PNG output, pixel queries, window look-up
// and input injection. Tests and tools/uiscenario run programs on it.
#pragma once

#include "platform/Types.h"
#include "platform/backend/Backend.h"
#include "platform/gdi/Surface.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CHeadlessBackend : public CBackend {
public:
  explicit CHeadlessBackend(SIZE screen);

  SIZE ScreenSize() const override { return m_size; }
  // Turns or resizes the screen (a rotation): the system metrics follow at
  // once; windows stay where they are until their programs move them.
  void SetScreenSize(SIZE screen) { m_size = screen; }
  void WindowChanged(HWND topLevel) override;
  void WindowDestroyed(HWND window) override;

  // The screen as it is now: the desktop, then every visible top-level
  // window from the back.
  CSurface Composite();
  bool SaveScreenPng(const std::string& posixPath);
  // The screen's pixel as a COLORREF (CLR_INVALID, 0xFFFFFFFF, outside).
  COLORREF ScreenPixel(int x, int y);
  // Times a window changed since the backend was made (for waiting on a
  // first paint).
  unsigned long Changes() const { return m_changes.load(); }

  // Look-up over the window system (null when nothing matches): by class
  // (without regard to case), by exact title, by a child's control id
  // (below `parent`, or anywhere when it is null).
  HWND FindByClass(const std::u16string& className) const;
  HWND FindByTitle(const std::u16string& title) const;
  HWND FindById(int id, HWND parent = nullptr) const;
  // The window's record (false when there is none).
  bool Record(HWND window, SWindowRecord& record) const;
  // The window tree, one window a line, indented by depth.
  std::string Tree() const;

  // Input through the shared translation. A tap is the pointer down and up
  // at a screen point; a hold keeps it down for `milliseconds` of clock.
  void Tap(POINT screen);
  void Hold(POINT screen, DWORD milliseconds);
  void Type(const std::u16string& text);
  void Key(BYTE virtualKey);

private:
  SIZE m_size;
  std::atomic<unsigned long> m_changes{0};
};

// Installs a headless screen and the virtual clock for as long as it
// lives; the creating thread takes part in the clock. Removing it puts the
// default screen and the real clock back.
class CHeadlessScreen {
public:
  explicit CHeadlessScreen(SIZE screen = ScreenSizeFromEnvironment(), uint64_t clockStart = 1000);
  ~CHeadlessScreen();
  CHeadlessScreen(const CHeadlessScreen&) = delete;
  CHeadlessScreen& operator=(const CHeadlessScreen&) = delete;
  CHeadlessBackend& Backend() { return m_backend; }

private:
  CHeadlessBackend m_backend;
};
