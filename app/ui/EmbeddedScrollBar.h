// A vertical scroll bar drawn from bitmaps, laid over the right edge of an
// EDIT control in place of the edit's own bar.
//
// The bar keeps no scroll state: it reads the edit's vertical scroll
// information whenever it paints or is updated, and scrolls the edit by
// sending it WM_VSCROLL, so the edit stays the owner of the position. The
// canvas is a child of the edit's parent, of the class
// "CEmbeddedScrollBar_Canvas".
//
// Pen handling on the canvas (while the edit's text does not fit its page):
// a pen-down picks an action by HitTest, sends its request at once and,
// for every action but the thumb, starts timer 777 (400 ms); that one gives
// way to timer 778, which repeats the request every 100 ms while the pen
// stays on the part it went down on (leaving it stops the repeat for good).
// A pen-down on the thumb drags it: each move sends SB_THUMBTRACK, and a
// move out of the bar sideways or the pen-up ends the drag with
// SB_THUMBPOSITION and SB_ENDSCROLL.
//
// A part whose bitmap cannot be loaded keeps its size and paints nothing.
#pragma once

#include <cstdint>

#include "platform/Types.h"

// Part numbers of CEmbeddedScrollBar::SetPartBitmaps.
inline constexpr int kScrollBarUpArrow = 0;
inline constexpr int kScrollBarDownArrow = 1;
inline constexpr int kScrollBarTrack = 2;
inline constexpr int kScrollBarThumb = 3;
inline constexpr int kScrollBarPartCount = 4;

// Actions of a pen-down (CEmbeddedScrollBar::HitTest), with the request
// each sends to the edit.
inline constexpr int kScrollActionNone = -1;
inline constexpr int kScrollActionLineUp = 0;    // up arrow: SB_LINEUP
inline constexpr int kScrollActionPageUp = 1;    // track above the thumb: SB_PAGEUP
inline constexpr int kScrollActionThumb = 2;     // thumb: SB_THUMBTRACK, drag
inline constexpr int kScrollActionPageDown = 3;  // track below the thumb: SB_PAGEDOWN
inline constexpr int kScrollActionLineDown = 4;  // down arrow: SB_LINEDOWN

inline constexpr UINT_PTR kScrollFirstRepeatTimer = 777;
inline constexpr UINT kScrollFirstRepeatDelay = 400;  // ms
inline constexpr UINT_PTR kScrollRepeatTimer = 778;
inline constexpr UINT kScrollRepeatInterval = 100;  // ms

inline constexpr WCHAR kScrollBarCanvasClass[] = u"CEmbeddedScrollBar_Canvas";

// The bitmap ids and size of one part, as a caller gives them.
struct ScrollBarPartIds {
  UINT normalId;
  UINT pressedId;   // 0 or a missing bitmap: the normal one
  UINT disabledId;  // 0 or a missing bitmap: the normal one
  int32_t width;
  int32_t height;
};

struct ScrollBarPart {
  UINT normalId = 0;
  UINT pressedId = 0;
  UINT disabledId = 0;
  int32_t width = 0;
  int32_t height = 0;
  HBITMAP normal = nullptr;
  HBITMAP pressed = nullptr;   // may be the normal bitmap
  HBITMAP disabled = nullptr;  // may be the normal bitmap
  bool isPressed = false;      // the arrows only
};

// The text pane's parts, indexed by [wide screen][part]: 14-pixel pictures
// on screens under 480 pixels wide, 28-pixel ones from 480 on.
inline constexpr ScrollBarPartIds kPaneScrollBarParts[2][kScrollBarPartCount] = {
    {{702, 706, 709, 14, 13}, {703, 707, 710, 14, 13}, {704, 704, 711, 14, 14}, {705, 708, 712, 14, 12}},
    {{713, 717, 720, 28, 26}, {714, 718, 721, 28, 26}, {715, 715, 722, 28, 28}, {716, 719, 723, 28, 24}},
};

class CEmbeddedScrollBar {
public:
  // No windows yet; the width is the system's vertical scroll-bar width.
  explicit CEmbeddedScrollBar(HINSTANCE instance);
  // Deletes the bitmaps and destroys the canvas when it is still a window.
  virtual ~CEmbeddedScrollBar();
  CEmbeddedScrollBar(const CEmbeddedScrollBar&) = delete;
  CEmbeddedScrollBar& operator=(const CEmbeddedScrollBar&) = delete;

  // Stores the part's ids and size and loads its bitmaps from the
  // instance. False for a part out of 0..3, a normal id of 0, a size not
  // above 0, or a normal bitmap that cannot be loaded (the part then
  // paints nothing).
  bool SetPartBitmaps(int part, UINT normalId, UINT pressedId, UINT disabledId, int32_t width, int32_t height);
  bool SetPartBitmaps(int part, const ScrollBarPartIds& ids) {
    return SetPartBitmaps(part, ids.normalId, ids.pressedId, ids.disabledId, ids.width, ids.height);
  }
  // All four parts of the text pane's set; false when any part failed.
  bool SetPaneParts(bool wideScreen);

  // Creates the canvas over the edit (a child of the edit's parent) and
  // places it. False without an instance or an edit, or when the canvas
  // cannot be made; the edit's own bar then stays in sight.
  bool Attach(HWND edit);
  // Places the canvas over the edit's right edge (inside its border), on
  // top of its siblings, and shows it.
  void Reposition();
  // Re-reads whether the text fits and repaints the canvas at once.
  void Update();

  // The edit's text fits its page: the bar is drawn disabled, without a
  // thumb, and ignores the pen.
  bool IsInactive() const;
  // The y of the thumb's top in the canvas.
  int ThumbTop() const;
  // The scroll position that puts the thumb's middle at y.
  int PositionFromY(int y) const;
  // The part under (x, y); stores the action of a pen-down there.
  int HitTest(int x, int y);
  // Whether (x, y) lies in the area of the action, with the thumb's top at
  // thumbTop (half-open rectangles).
  bool PartContains(int action, int thumbTop, int x, int y) const;
  // Sends the request of the pressed action, then Update.
  void ScrollStep();
  // Ends a drag (SB_THUMBPOSITION) or a press, then sends SB_ENDSCROLL.
  void EndPress(int x, int y);
  // Draws the whole bar into the context (canvas coordinates).
  void Paint(HDC dc);

  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Canvas() const { return m_canvas; }
  HWND Edit() const { return m_edit; }
  int32_t Width() const { return m_width; }
  int32_t CanvasWidth() const { return m_canvasWidth; }
  int32_t CanvasHeight() const { return m_canvasHeight; }
  bool IsDragging() const { return m_dragging; }
  bool IsShownInactive() const { return m_inactive; }
  int32_t PressedAction() const { return m_pressedAction; }
  // The running repeat timer, 0 for none.
  UINT_PTR Timer() const { return m_timer; }
  const ScrollBarPart& Part(int part) const { return m_parts[part]; }

private:
  void SendScroll(WORD request, int position) const;
  void StopTimer();
  void StartTimer(UINT_PTR id, UINT milliseconds);
  void RepaintTrack();
  void DeletePartBitmaps(ScrollBarPart& part);

  HWND m_canvas = nullptr;
  HWND m_edit = nullptr;
  HINSTANCE m_instance = nullptr;
  int32_t m_width = 0;
  int32_t m_canvasWidth = 0;
  int32_t m_canvasHeight = 0;
  bool m_dragging = false;
  bool m_inactive = false;
  int32_t m_pressedAction = kScrollActionNone;
  UINT_PTR m_timer = 0;
  ScrollBarPart m_parts[kScrollBarPartCount];
};
