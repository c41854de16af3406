// The text pane: a container window of the class "CTEXTENTRY_CONTAINER"
// holding a multi-line EDIT (id 110), a one-band command bar (id 104,
// band 101) with a wrapping toolbar (id 100), a bitmap scroll bar laid
// over the edit's right edge, a press-and-hold tooltip for the buttons and
// the underlines of marked words.
//
// The pane knows nothing of what its text means. Its owner creates it,
// lays it out (Layout) whenever its own window changes, hands it fonts and
// text and gets the toolbar's commands and the edit's notifications
// through a command handler (SetNotifyTarget); without a handler they go
// to the container's parent. The active pane (ActivatePane) draws its
// edit on pale yellow.
//
// Layout: the toolbar sits on the left (0), the right (1), the top (2) or
// at the bottom (3, the default and any other value) and wraps its buttons
// into as many columns or rows as the pane needs; the bar is that many
// rows (columns) thick plus 3 pixels (6 on screens at least 480 pixels
// wide), and 0 when the pane is narrower than one button.
//
// Marks: character ranges of the edit's text, both ends inclusive, drawn
// as one underline per line segment with the underline pen (1 pixel, 2 on
// wide screens) after the edit has painted. A mark's end past the text is
// cut to the text; a mark whose start is not below its end draws nothing.
//
// Toolbar: at most 12 buttons, drawn from two strips of the program's
// bitmaps (normal and disabled) with the mask colour 0xFFB76B. Holding the
// pen on a button for 1000 ms (timer 10 of the toolbar) shows the button's
// name centred above it; lifting the pen or sliding off the button hides
// it and raises the shell's input-panel button to the top-most band again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/EmbeddedScrollBar.h"
#include "app/ui/RangeArray.h"
#include "app/ui/TextEntryFile.h"
#include "app/ui/ToolTipManager.h"
#include "platform/Types.h"
#include "platform/controls/Toolbar.h"
#include "platform/user/WindowTypes.h"

inline constexpr WCHAR kTextEntryClass[] = u"CTEXTENTRY_CONTAINER";
inline constexpr int kTextEntryEditId = 110;
inline constexpr int kTextEntryCommandBarId = 104;
inline constexpr int kTextEntryToolbarId = 100;
inline constexpr UINT kTextEntryBandId = 101;
inline constexpr UINT_PTR kTextEntryHoldTimer = 10;
inline constexpr UINT kTextEntryHoldDelay = 1000;  // ms
inline constexpr int kTextEntryMaxButtons = 12;
inline constexpr int kTextEntryTipLength = 64;  // characters, the terminator included
inline constexpr COLORREF kToolbarMaskColour = 0xFFB76B;

// Toolbar positions.
inline constexpr uint32_t kToolbarLeft = 0;
inline constexpr uint32_t kToolbarRight = 1;
inline constexpr uint32_t kToolbarTop = 2;
inline constexpr uint32_t kToolbarBottom = 3;

// Gets the WM_COMMAND wParam of the pane and the handler's context;
// answers the message result.
using PaneCommandHandler = LRESULT (*)(WPARAM wParam, LONG_PTR context);

class CTextEntry {
public:
  // Toolbar at the bottom and shown, red underline pen, no windows.
  CTextEntry();
  // Releases what the pane owns and leaves the pane list. Windows that
  // still exist keep living (their owner destroys them) but no longer
  // reach the pane.
  virtual ~CTextEntry();
  CTextEntry(const CTextEntry&) = delete;
  CTextEntry& operator=(const CTextEntry&) = delete;

  // Every pane in creation order.
  static const std::vector<CTextEntry*>& PaneList();

  // Makes the container, edit, command bar, toolbar, tooltip and scroll
  // bar as children of `owner`. False when the scroll bar could not be
  // attached (the edit's own bar then shows); IsCreated tells whether the
  // other windows exist.
  bool Create(HWND owner, int32_t x, int32_t y, int32_t width, int32_t height);
  bool IsCreated() const;
  // Places the container at (x, y, width, height) of the owner's client
  // area and everything inside it.
  void Layout(int32_t x, int32_t y, int32_t width, int32_t height);
  // Both re-lay the pane at its place; nothing when unchanged.
  void SetToolbarPosition(uint32_t position);
  void ShowToolbar(bool visible);

  // Takes ownership of the font (the caller must not delete it).
  void SetFont(HFONT font);
  // A font of the face, `size` pixels high (twice that on wide screens).
  void SetFontFace(LPCWSTR face, int32_t size, bool clearType);
  // False when no pen could be made.
  bool SetUnderlineColor(COLORREF colour);

  int32_t GetTextLength() const;
  // The text cut to capacity - 1 characters and terminated; the count
  // copied.
  int32_t GetText(LPWSTR buffer, int32_t capacity) const;
  void SetText(LPCWSTR text);
  void Refresh();

  void SetNotifyTarget(PaneCommandHandler handler, LONG_PTR context);
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // Makes `pane` the active one among all panes; a pane whose state
  // changes (every pane when forced) is laid out again.
  static void ActivatePane(CTextEntry* pane, bool force);
  // Re-lays the pane when forced or when `active` differs from its flag;
  // the flag itself is left to ActivatePane.
  void UpdateActiveFrame(bool active, bool force);

  // Installs `procedure` on the edit with `userData` as the edit's user
  // data; answers the procedure it replaced, to which the new one passes
  // what it does not handle.
  WNDPROC SetEditProc(WNDPROC procedure, LONG_PTR userData);
  // After a resize the scroll bar is placed again and the edit's
  // formatting rectangle kept clear of it; either way the bar is updated.
  void SyncScrollBar(bool afterResize);

  // Marks.
  CRangeArray& Marks() { return m_marks; }
  const CRangeArray& Marks() const { return m_marks; }
  // Underlines every mark; the edit's font must be selected into dc.
  void PaintMarks(HDC dc);
  // One mark over text (of `length` characters with the terminator).
  void UnderlineRange(HDC dc, LPCWSTR text, int32_t length, int32_t start, int32_t end);
  // Removes the marks that touch [start, end].
  void RemoveMarksInRange(int32_t start, int32_t end);
  // Moves the marks that lie wholly at or after `position` by delta.
  void ShiftMarks(int32_t position, int32_t delta);
  // Marks the item'th item of the text when it is a word. Items are words
  // and the marks . : ? ! ; ) ( , each, counted from 0.
  void MarkWord(int32_t item);

  // Toolbar. `module` holds the tooltip strings (firstTipId + i for button
  // i; 0: none); the strips come from the program's bitmaps.
  void AddToolbarButtons(HINSTANCE module, UINT normalId, UINT disabledId, const TBBUTTON* buttons,
                         int32_t count, UINT firstTipId);
  void LoadToolTipTexts(HINSTANCE module, UINT firstTipId);
  // On wide screens only: 32-pixel strips and buttons.
  void LoadHiResToolbarImages(UINT normalId, UINT disabledId);
  int32_t GetButtonImage(int32_t command) const;
  void SetButtonImage(int32_t command, int32_t image);
  // The button whose rectangle holds the toolbar point, edges included;
  // -1 for none.
  int32_t HitTestButton(int32_t x, int32_t y) const;
  void ShowButtonTip();
  LPCWSTR ToolTipText(int32_t index) const;

  static LRESULT ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Owner() const { return m_owner; }
  HWND Container() const { return m_container; }
  HWND Edit() const { return m_edit; }
  HWND Toolbar() const { return m_toolbar; }
  HWND CommandBar() const { return m_commandBar; }
  uint32_t ToolbarPosition() const { return m_toolbarPosition; }
  bool IsToolbarVisible() const { return m_toolbarVisible; }
  bool IsWideScreen() const { return m_wideScreen; }
  bool IsActive() const { return m_active; }
  int32_t BarThickness() const { return m_barThickness; }
  int32_t LineHeight() const { return m_lineHeight; }
  HFONT Font() const { return m_font; }
  HFONT UnderlinedFont() const { return m_underlinedFont; }
  HPEN UnderlinePen() const { return m_underlinePen; }
  COLORREF UnderlineColor() const { return m_underlineColour; }
  WNDPROC EditClassProc() const { return m_editClassProc; }
  int32_t PressedButton() const { return m_pressedButton; }
  CEmbeddedScrollBar* ScrollBar() const { return m_scrollBar.get(); }
  CToolTipManager& ToolTip() { return m_toolTip; }
  // The path of the text file last opened into or saved from the pane.
  const std::u16string& FileName() const { return m_fileName; }
  void SetFileName(const std::u16string& name) { m_fileName = name; }

  // --- Text files (TextEntryFile.cpp) ---
  // Reads the file into the pane (intoPane: its text, marks emptied)
  // and/or into copyTo; the bytes read, 0 when the file cannot be opened,
  // cannot be read or is empty (then the pane is left as it was). A
  // successful read makes the pane remember the path.
  static DWORD LoadFromFile(CTextFileHost& host, CTextEntry* pane, std::u16string* copyTo, bool intoPane, LPCWSTR path);
  // Writes FF FE and the pane's text (fromPane) or the given length
  // characters of text; the text bytes written, 0 when the file cannot be
  // created or there is nothing to write. The pane remembers the path.
  static DWORD SaveToFile(CTextFileHost& host, CTextEntry* pane, LPCWSTR text, DWORD length, bool fromPane,
                          LPCWSTR path);
  // SaveToFile with the remembered path; 0 without one.
  static DWORD SaveToCurrentFile(CTextFileHost& host, CTextEntry* pane, LPCWSTR text, DWORD length, bool fromPane);
  void ForgetFileName() { m_fileName.clear(); }

private:
  // Loads the two strips as the toolbar's image lists, freeing the old ones.
  void ReplaceToolbarImages(UINT normalId, UINT disabledId, int32_t size, int32_t grow);
  void CreateCommandBar(DWORD positionBits);
  void RelayoutInPlace();
  void UpdateLineHeight();
  void HideTip();
  LRESULT OnContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnToolbarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_owner = nullptr;
  HWND m_container = nullptr;
  HWND m_edit = nullptr;
  HWND m_toolbar = nullptr;
  HWND m_commandBar = nullptr;
  uint32_t m_toolbarPosition = kToolbarBottom;
  bool m_wideScreen = false;
  HFONT m_font = nullptr;
  HFONT m_underlinedFont = nullptr;
  int32_t m_barThickness = 0;
  CRangeArray m_marks;
  int32_t m_lineHeight = 0;
  HPEN m_underlinePen = nullptr;
  COLORREF m_underlineColour = 0;
  WNDPROC m_editClassProc = nullptr;
  bool m_toolbarVisible = true;
  PaneCommandHandler m_handler = nullptr;
  LONG_PTR m_handlerContext = 0;
  bool m_modified = false;
  int32_t m_buttonCount = 0;
  std::array<std::array<WCHAR, kTextEntryTipLength>, kTextEntryMaxButtons> m_tipTexts{};
  std::u16string m_fileName;
  HBRUSH m_activeBrush = nullptr;
  bool m_active = false;
  std::unique_ptr<CEmbeddedScrollBar> m_scrollBar;
  WNDPROC m_toolbarClassProc = nullptr;
  int32_t m_pressedButton = -1;
  HIMAGELIST m_images = nullptr;
  HIMAGELIST m_disabledImages = nullptr;
  CToolTipManager m_toolTip;
};
