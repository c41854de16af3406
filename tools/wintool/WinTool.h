// wintool: the windows of a window session from the command line.
//   wintool [--session NAME] list
//   wintool [--session NAME] send|post HWND MSG WPARAM LPARAM
//   wintool [--session NAME] text HWND
//   wintool [--session NAME] shot HWND FILE.png
// HWND, MSG, WPARAM and LPARAM are numbers (0x for hex); MSG may also be
// one of a few names (WM_CLOSE, WM_SETTINGCHANGE, ...); HWND may be
// "broadcast". Without --session, KESTRELON_SESSION's session or the
// display's. Answers the exit status.
#pragma once

int WinToolMain(int argc, char** argv);
