// The toolbar control "ToolbarWindow32": a row of picture buttons drawn
// from an image list, flat in the system colours.
//
// Layout: buttons of the button size run left to right (CCS_VERT: top to
// bottom); with TBSTYLE_WRAPABLE a button that would pass the client's
// right (bottom) edge starts a new row (column), unless it is the first
// of its row. A separator (TBSTYLE_SEP) is as wide as its iBitmap, 8 when
// that is 0. Hidden buttons take no room. The layout follows every change
// of size, buttons or button size; TB_AUTOSIZE also sizes the toolbar to
// its rows, unless CCS_NORESIZE, and places it at the parent's top, unless
// CCS_NOPARENTALIGN.
//
// Pictures: enabled buttons draw their image from the image list; disabled
// and indeterminate buttons draw it from the disabled image list (from the
// image list when there is none). A checked button, and a button held
// down, is drawn sunken. TBSTYLE_TOOLTIPS is kept and nothing more.
//
// Input: a tap on an enabled button presses it (TBSTATE_PRESSED) while the
// pointer stays on it; lifting it there toggles a TBSTYLE_CHECK button and
// sends WM_COMMAND (command id, BN_CLICKED; the toolbar in lParam) to the
// toolbar's parent (TB_SETPARENT changes it).
#pragma once

#include "platform/Types.h"
#include "platform/controls/CommonControls.h"

inline constexpr const WCHAR* kToolbarClass = u"ToolbarWindow32";

// Button styles (fsStyle) and toolbar styles.
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;

// Button states (fsState).
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;

struct TBBUTTON {
  int iBitmap;  // image index; a separator's width
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  LONG_PTR iString;
};

inline constexpr DWORD TBIF_IMAGE = 0x00000001;
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_STATE = 0x00000004;
inline constexpr DWORD TBIF_STYLE = 0x00000008;
inline constexpr DWORD TBIF_LPARAM = 0x00000010;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;
inline constexpr DWORD TBIF_SIZE = 0x00000040;
inline constexpr DWORD TBIF_BYINDEX = 0x80000000;  // wParam is the index, not the command

struct TBBUTTONINFOW {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;
  int cchText;
};

// Messages. "Command" is a button's command id; TB_GETITEMRECT takes an index.
inline constexpr UINT TB_ENABLEBUTTON = 0x0401;      // command, LOWORD(lParam) TRUE enables
inline constexpr UINT TB_CHECKBUTTON = 0x0402;       // command, LOWORD(lParam) TRUE checks
inline constexpr UINT TB_PRESSBUTTON = 0x0403;
inline constexpr UINT TB_HIDEBUTTON = 0x0404;
inline constexpr UINT TB_INDETERMINATE = 0x0405;
inline constexpr UINT TB_ISBUTTONENABLED = 0x0409;
inline constexpr UINT TB_ISBUTTONCHECKED = 0x040A;
inline constexpr UINT TB_SETSTATE = 0x0411;          // command, LOWORD(lParam) the state
inline constexpr UINT TB_GETSTATE = 0x0412;          // the state, -1 for no such button
inline constexpr UINT TB_ADDBUTTONS = 0x0414;        // count, TBBUTTON array
inline constexpr UINT TB_ADDBUTTONSW = 0x0444;       // the same
inline constexpr UINT TB_DELETEBUTTON = 0x0416;      // index
inline constexpr UINT TB_GETBUTTON = 0x0417;         // index, TBBUTTON*
inline constexpr UINT TB_BUTTONCOUNT = 0x0418;
inline constexpr UINT TB_COMMANDTOINDEX = 0x0419;
inline constexpr UINT TB_GETITEMRECT = 0x041D;       // index, RECT* (client terms)
inline constexpr UINT TB_BUTTONSTRUCTSIZE = 0x041E;  // sizeof(TBBUTTON)
inline constexpr UINT TB_SETBUTTONSIZE = 0x041F;     // MAKELPARAM(cx, cy)
inline constexpr UINT TB_SETBITMAPSIZE = 0x0420;     // MAKELPARAM(cx, cy)
inline constexpr UINT TB_AUTOSIZE = 0x0421;
inline constexpr UINT TB_SETPARENT = 0x0425;         // the new notify window; answers the old
inline constexpr UINT TB_GETROWS = 0x0428;
inline constexpr UINT TB_SETIMAGELIST = 0x0430;      // answers the previous list
inline constexpr UINT TB_GETIMAGELIST = 0x0431;
inline constexpr UINT TB_SETDISABLEDIMAGELIST = 0x0436;
inline constexpr UINT TB_GETDISABLEDIMAGELIST = 0x0437;
inline constexpr UINT TB_SETSTYLE = 0x0438;
inline constexpr UINT TB_GETSTYLE = 0x0439;
inline constexpr UINT TB_GETBUTTONSIZE = 0x043A;     // MAKELONG(cx, cy)
inline constexpr UINT TB_GETBUTTONINFOW = 0x043F;    // command, TBBUTTONINFOW*; the index or -1
inline constexpr UINT TB_SETBUTTONINFOW = 0x0440;

// A toolbar child of `parent`: the styles given (WS_CHILD added), then
// the button record size, bitmap and button sizes (0: keep the defaults,
// 16 x 15 and 24 x 22), the first `bitmaps` pictures of bitmap resource
// `bitmapId` of `module` as its image list (when bitmapId is not 0; the
// toolbar owns that list), the buttons, and TB_AUTOSIZE.
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE module, UINT_PTR bitmapId,
                     const TBBUTTON* buttons, int count, int buttonWidth, int buttonHeight, int bitmapWidth,
                     int bitmapHeight, UINT structSize);

// The class is a row of the controls' class table (ControlClasses.h);
// RegisterToolbarClass registers them all.
inline constexpr int kToolbarExtraBytes = sizeof(LONG_PTR);
LRESULT ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterToolbarClass(HINSTANCE instance);
BOOL UnregisterToolbarClass(HINSTANCE instance);
