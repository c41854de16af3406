// The rebar control "ReBarWindow32" with one band: the band holds a child
// window (a toolbar) and sizes it to fill the bar, less the gripper
// (RBBS_NOGRIPPER: none), never below the child's minimum size.
//
// The band's thickness is its cyMinChild, or with RBBS_VARIABLEHEIGHT the
// larger of that and the child's height (width with CCS_VERT) as it is.
// Unless CCS_NORESIZE, inserting or changing the band sizes the bar to
// that thickness (and to the parent's width, unless CCS_NOPARENTALIGN);
// a bar sized from outside lays its child over the whole client area.
// CCS_VERT turns the bar on its side: the band runs top to bottom.
// WM_COMMAND and WM_NOTIFY from the child go on to the bar's parent.
// Further bands are refused (RB_INSERTBAND answers FALSE).
#pragma once

#include "platform/Types.h"
#include "platform/controls/CommonControls.h"

inline constexpr const WCHAR* kReBarClass = u"ReBarWindow32";

inline constexpr UINT RBBIM_STYLE = 0x0001;
inline constexpr UINT RBBIM_COLORS = 0x0002;
inline constexpr UINT RBBIM_TEXT = 0x0004;
inline constexpr UINT RBBIM_IMAGE = 0x0008;
inline constexpr UINT RBBIM_CHILD = 0x0010;
inline constexpr UINT RBBIM_CHILDSIZE = 0x0020;
inline constexpr UINT RBBIM_SIZE = 0x0040;
inline constexpr UINT RBBIM_BACKGROUND = 0x0080;
inline constexpr UINT RBBIM_ID = 0x0100;

inline constexpr UINT RBBS_BREAK = 0x0001;
inline constexpr UINT RBBS_FIXEDSIZE = 0x0002;
inline constexpr UINT RBBS_CHILDEDGE = 0x0004;
inline constexpr UINT RBBS_HIDDEN = 0x0008;
inline constexpr UINT RBBS_NOVERT = 0x0010;
inline constexpr UINT RBBS_FIXEDBMP = 0x0020;
inline constexpr UINT RBBS_VARIABLEHEIGHT = 0x0040;
inline constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
inline constexpr UINT RBBS_NOGRIPPER = 0x0100;

struct REBARBANDINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fStyle;
  COLORREF clrFore;
  COLORREF clrBack;
  LPWSTR lpText;
  UINT cch;
  int iImage;
  HWND hwndChild;
  UINT cxMinChild;
  UINT cyMinChild;
  UINT cx;
  HBITMAP hbmBack;
  UINT wID;
  UINT cyChild;
  UINT cyMaxChild;
  UINT cyIntegral;
  UINT cxIdeal;
  LPARAM lParam;
  UINT cxHeader;
};

inline constexpr UINT RB_INSERTBANDW = 0x040A;  // index (-1: the end), REBARBANDINFOW*
inline constexpr UINT RB_INSERTBAND = RB_INSERTBANDW;
inline constexpr UINT RB_DELETEBAND = 0x0402;   // index
inline constexpr UINT RB_SETBANDINFOW = 0x040B;
inline constexpr UINT RB_SETBANDINFO = RB_SETBANDINFOW;
inline constexpr UINT RB_GETBANDCOUNT = 0x040C;
inline constexpr UINT RB_GETROWCOUNT = 0x040D;
inline constexpr UINT RB_GETBARHEIGHT = 0x041B;  // the bar's thickness
inline constexpr UINT RB_GETBANDINFOW = 0x041C;
inline constexpr UINT RB_GETBANDINFO = RB_GETBANDINFOW;

// The gripper's size along the band when the band has one.
inline constexpr int kReBarGripper = 6;

// The class is a row of the controls' class table (ControlClasses.h);
// RegisterReBarClass registers them all.
inline constexpr int kReBarExtraBytes = sizeof(LONG_PTR);
LRESULT ReBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RegisterReBarClass(HINSTANCE instance);
BOOL UnregisterReBarClass(HINSTANCE instance);
