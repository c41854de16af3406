// The input panel's host: the panel window at the bottom of the screen
// above the menu bar, the current input method loaded into it through the
// component layer, and the callback through which the method places the
// panel and types into the program's focused window.
//
// The host drives the method in this order: RegisterCallback2 (or
// RegisterCallback for a method without IInputMethod2), Select with the
// panel window, GetInfo, then Showing and Hiding as SipShowIM raises and
// lowers the panel, and Deselect when another method is made current or
// the host stops. A method whose Select fails is deselected and the
// standard keyboard made current.
//
// The host serves the standard keyboard's class itself (a plain QWERTY
// panel) while it runs, and the window class "SIPPREF": made as a child of
// a dialog, it raises the panel while an edit of that dialog has the focus.
#pragma once

#include "platform/Types.h"
#include "platform/com/InputMethod.h"

inline constexpr WCHAR kInputPanelClass[] = u"SipWndClass";
inline constexpr WCHAR kSipPreferenceClass[] = u"SIPPREF";

// Starts the host on the calling thread (which must have started the
// component layer): the panel window, hidden, and the current method
// loaded. FALSE when it already runs or the window cannot be made.
BOOL StartInputPanelHost(HINSTANCE instance);
// Deselects and frees the method, and removes the window and the classes.
void StopInputPanelHost();

HWND GetInputPanelWindow();
// The class of the method loaded (GUID_NULL when none).
CLSID GetLoadedInputMethod();
// The loaded method's GetInfo, SetImData and UserOptionsDlg; E_UNEXPECTED
// when none is loaded.
HRESULT InputPanelGetInfo(IMINFO* info);
HRESULT InputPanelSetImData(DWORD size, void* data);
HRESULT InputPanelOptions(HWND parent);
