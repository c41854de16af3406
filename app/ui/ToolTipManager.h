// A small owner-drawn tooltip: a top-most popup of the class
// "CExtToolTipClassName" showing lines of text, each with its own font and
// colours, inside a one-pixel black frame.
//
// The caller fills the lines and shows the tip at a point of the owner's
// client area; the tip sizes itself to its lines (the widest + 16 across,
// the heights + 3 down), sits centred above the point with its bottom edge
// on it, kept on the screen on the left and right and not above the top
// limit. It hides itself when it loses activation, on a pen tap on it
// (at pen-up), on a settings change or cancel-mode message, and when asked.
//
// Tips entered in the process's owner map (Register) can also be shown by
// hovering: BeginHover waits 2000 ms on timer 54321, then notifies the
// notify window with WM_USER + 221 and shows the tip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

inline constexpr WCHAR kToolTipClass[] = u"CExtToolTipClassName";
inline constexpr UINT_PTR kToolTipHoverTimer = 54321;
inline constexpr UINT kToolTipHoverDelay = 2000;  // ms
// To the notify window when a hover wait ends: wParam the owner, lParam
// the last position (x low word, y high word).
inline constexpr UINT kToolTipHoverMessage = 0x0400 + 221;  // WM_USER + 221
// A line's colour that stands for the default (black text, the system's
// info-tip background).
inline constexpr COLORREF kToolTipDefaultColour = 0xFFFFFFFF;
// Line flag: the text sits at the right edge.
inline constexpr UINT kToolTipAlignRight = 0x0001;

struct ToolTipLine {
  std::u16string text;
  HFONT font = nullptr;  // none: the context's current font
  COLORREF textColour = kToolTipDefaultColour;
  COLORREF backColour = kToolTipDefaultColour;
  UINT flags = 0;
  int32_t index = 0;  // the number of lines before it when it was added
};

class CToolTipManager {
public:
  // No window and no lines; the wide-screen flag from the screen width.
  CToolTipManager();
  // Stops the hover timer, destroys the window and leaves the owner map.
  virtual ~CToolTipManager();
  CToolTipManager(const CToolTipManager&) = delete;
  CToolTipManager& operator=(const CToolTipManager&) = delete;

  // Makes the (hidden) popup, replacing one made before. bottomLimit 0
  // stands for the screen height. False when the class cannot be
  // registered or the window cannot be made.
  bool Create(HWND owner, int32_t topLimit, int32_t bottomLimit);
  // Enters the tip in the owner map under its owner; unless keepNotify,
  // the notify window becomes the owner.
  bool Register(bool keepNotify = false);
  bool Unregister();

  // Appends a line with a copy of the text (null: empty).
  bool AddLine(LPCWSTR text, HFONT font = nullptr, COLORREF textColour = kToolTipDefaultColour,
               COLORREF backColour = kToolTipDefaultColour, UINT flags = 0);
  void ClearLines();
  // Sizes, places and shows the popup without activating it, at a point of
  // the owner's client area (-1 stands for 0). Does nothing without lines.
  void ShowAt(int x, int y);
  void Hide();

  // The hover of the tip registered for the window (none: nothing).
  // position: x in the low word, y in the high word.
  static void BeginHover(HWND window, WPARAM unused, LPARAM position);
  static void EndHover(HWND window);
  static CToolTipManager* FindForWindow(HWND window);

  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND window);

  HWND Window() const { return m_window; }
  HWND Owner() const { return m_owner; }
  HWND NotifyWindow() const { return m_notify; }
  void SetNotifyWindow(HWND window) { m_notify = window; }
  const std::vector<ToolTipLine>& Lines() const { return m_lines; }
  // Screen position of the last showing: x low 16 bits, y high; all bits
  // set before the first.
  uint32_t LastPosition() const { return m_lastPosition; }
  bool IsHovering() const { return m_hovering; }
  int32_t TopLimit() const { return m_topLimit; }
  int32_t BottomLimit() const { return m_bottomLimit; }
  bool IsWideScreen() const { return m_wideScreen; }

private:
  void OnHoverTimer();

  HWND m_owner = nullptr;
  HWND m_notify = nullptr;
  HWND m_window = nullptr;
  std::vector<ToolTipLine> m_lines;
  uint32_t m_lastPosition = 0xFFFFFFFF;
  bool m_hovering = false;
  int32_t m_topLimit = 0;
  int32_t m_bottomLimit = 0;
  bool m_wideScreen = false;
};
