// The resource ids of the keyboard library: pictures, the options dialog
// and its controls. Shared by the sources and the resource script.
#pragma once

// The input-panel button: narrow and wide image lists, normal and large.
#define IDB_SIP_NARROW 2503
#define IDB_SIP_WIDE 2504
#define IDB_SIP_WIDE_LARGE 2910
#define IDB_SIP_NARROW_LARGE 2911

// The special-key faces, normal screens.
#define IDB_SHIFT 51
#define IDB_DELETE 2510
#define IDB_BACKSPACE 2511
#define IDB_TAB 2512
#define IDB_CAPS 2513
#define IDB_CTRL 2517
#define IDB_DOWN 2518
#define IDB_UP 2519
#define IDB_LEFT 2522
#define IDB_RIGHT 2524
#define IDB_ALT 2525
#define IDB_ENTER 2526
// Large screens.
#define IDB_FRAME 2869
#define IDB_BACKSPACE_LARGE 2872
#define IDB_CAPS_LARGE 2873
#define IDB_CTRL_LARGE 2874
#define IDB_DOWN_LARGE 2875
#define IDB_ENTER_LARGE 2876
#define IDB_UP_LARGE 2877
#define IDB_TAB_LARGE 2878
#define IDB_SHIFT_LARGE 2879
#define IDB_RIGHT_LARGE 2880
#define IDB_LEFT_LARGE 2881
#define IDB_ALT_LARGE 2882
#define IDB_DELETE_LARGE 2883

// The options dialog.
#define IDD_OPTIONS 2520
#define IDC_REPEAT_DELAY 2000
#define IDC_REPEAT_RATE 2001
#define IDC_REPEAT 2002
#define IDC_DELAY_LABEL 2004
#define IDC_RATE_LABEL 2005
#define IDC_DELAY_LONG 2006
#define IDC_DELAY_SHORT 2007
#define IDC_RATE_SLOW 2008
#define IDC_RATE_FAST 2009
#define IDC_COLORED 2010
#define IDC_TITLE 2011
#define IDC_AUTOBIND 2012
