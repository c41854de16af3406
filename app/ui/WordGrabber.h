// The word grabber: a small top-most button shown while another program is
// in front. A tap on the button copies that program's selection and brings
// the translator forward; holding it for a second copies without switching.
// The 9-pixel grip at its left edge drags it anywhere on the screen, or up
// into the task bar ("HHTaskBar"), where it docks as a child of the bar.
//
// The popup is two windows of the class "RV_PopUpWnd" sharing one object:
// a floating top-level window and a docked child of the task bar; only one
// of them is shown. Its picture strip holds two frames side by side, the
// normal and the pressed look; white (the mask colour the core gives) is
// transparent. Both windows are shaped: cut corners and a notch at the
// seam between grip and button, and the pressed shape lowers the button's
// top edge by a pixel.
#pragma once

#include "platform/Types.h"
#include "platform/controls/ImageList.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/WindowTypes.h"

inline constexpr const WCHAR* kWordGrabberClass = u"RV_PopUpWnd";
// The grip is the popup's left strip: a pen-down left of this x drags.
inline constexpr int kWordGrabberGripWidth = 10;
// The long press: timer 1 of the pressed window.
inline constexpr UINT_PTR kWordGrabberTimerId = 1;
inline constexpr UINT kWordGrabberHoldMs = 1000;
// How long GrabSelection gives the program in front to answer its Ctrl+C.
inline constexpr DWORD kGrabSelectionWaitMs = 700;
// The browser's command sent before the copy keys.
inline constexpr UINT kBrowserGrabCommand = 5022;

// Registers "RV_PopUpWnd" once per process and keeps the module, from
// which CWordGrabber::Create loads its bitmap. True when registered now;
// false when it was registered before or registration failed.
bool RegisterWordGrabberClass(HINSTANCE module);
// Removes the class and forgets the module (tests: leave the process as
// it was; no popup may be left).
void UnregisterWordGrabberClass();

// Copies the selection of the window in front: the browser first gets its
// grab command, then Ctrl+C is typed into whichever window has the focus
// (another program's through the screen), composition is ended everywhere,
// and after kGrabSelectionWaitMs the clipboard's UTF-16 text is read for
// `owner` (the caller reads the clipboard itself when it needs the text).
void GrabSelection(HWND owner);

// The popup's two shapes for a client rectangle, in window coordinates
// (new regions the caller owns).
HRGN MakeWordGrabberShape(const RECT& client, bool pressed);

class CWordGrabber {
public:
  CWordGrabber() = default;
  ~CWordGrabber();
  CWordGrabber(const CWordGrabber&) = delete;
  CWordGrabber& operator=(const CWordGrabber&) = delete;

  // Makes both windows, hidden, for `owner` with the bitmap resource of
  // the registered module at (x, y), docked or floating. False, with
  // nothing left behind, without the class, the bitmap or a window.
  // Without a task bar only the floating window is made: the popup then
  // never docks.
  bool Create(HWND owner, UINT bitmapId, int x, int y, bool docked, COLORREF maskColour);
  // Shows the docked window and hides the floating one when docked, the
  // reverse otherwise. Answers 1.
  int Show();
  // Hides both windows. Answers 1.
  int Hide();
  // Frees the drawing surface, the bitmap, the image list and the shapes
  // and destroys both windows. Answers 1.
  int Destroy();

  // The position last reported by a move of either window (the docked
  // one's is within the task bar) and the docked state.
  int X() const { return m_x; }
  int Y() const { return m_y; }
  bool Docked() const { return m_docked; }
  HWND FloatingWindow() const { return m_floatingWindow; }
  HWND DockedWindow() const { return m_dockedWindow; }
  // The pressed frame is drawn (the pen is held on the button).
  bool PressedLook() const { return m_pressedLook; }
  int TaskBarHeight() const { return m_taskBarHeight; }

  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnPenDown(HWND window, int x, int y);
  void OnPenMove(HWND window, int x, int y);
  void OnPenUp(HWND window);
  void OnLongPress(HWND window);
  void Paint(HWND window);
  // Gives each window a fresh copy of the normal or pressed shape.
  void GiveShape(bool pressed, bool redraw);
  void StopHoldTimer();
  void Repaint(bool now);

  HBITMAP m_bitmap = nullptr;
  HWND m_owner = nullptr;
  int m_x = 0;
  int m_y = 0;
  bool m_docked = false;
  HWND m_floatingWindow = nullptr;
  HWND m_dockedWindow = nullptr;
  bool m_dragging = false;
  bool m_pressed = false;
  bool m_pressedLook = false;
  int m_penDownX = 0;
  int m_penDownY = 0;
  HDC m_memoryDc = nullptr;
  HBITMAP m_memoryBitmap = nullptr;
  HGDIOBJ m_memoryPrevious = nullptr;
  HIMAGELIST m_images = nullptr;
  int m_taskBarHeight = 0;
  int m_width = 0;
  int m_height = 0;
};
