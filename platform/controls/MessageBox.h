// MessageBoxW: a modal dialog of the layer's own with the text, a simple
// icon and the buttons the type asks for, centred on the work area.
//
// Enter answers the default button (the first, or the one MB_DEFBUTTON2/3
// names), Escape answers IDCANCEL when there is a Cancel button and IDOK
// for a lone OK button (with Yes and No only, Escape does nothing). Tab
// moves between the buttons. MB_TOPMOST keeps it above other windows,
// MB_SETFOREGROUND brings it to the front. Answers the button's id, or 0
// when the dialog could not be made.
#pragma once

#include <functional>
#include <string>

#include "platform/Types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// The id of the message text's static in the box.
inline constexpr int kMessageBoxTextId = 0xFFFF;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Answers message boxes without showing them: while set, MessageBoxW asks
// it and answers what it answers (a host that runs without a person, such
// as an installer given its answers, and tests). An empty function shows
// them again.
using MessageBoxAnswerer =
    std::function<int(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
