// The ids and exports of the test input method library.
#pragma once

#include "platform/com/Com.h"

// Records every call; types what it is told through the host's callback.
inline constexpr CLSID CLSID_TestMethod = {
    0x8E2C2A20, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
// The same, but its Select fails.
inline constexpr CLSID CLSID_FailingMethod = {
    0x8E2C2A21, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

// The calls seen since the last clear, one name each followed by ';'.
using TestMethodCallsFunction = const char* (*)();
using TestMethodClearFunction = void (*)();
// Types the text through the registered callback, a press and a release
// per character; the callback's answer.
using TestMethodTypeFunction = HRESULT (*)(const char16_t* text);
// The panel window the method was selected with.
using TestMethodPanelFunction = HWND (*)();
