// The edit demonstration: a framed window filling the screen with one
// multi-line edit control (id 100, DejaVu Sans, its own scroll bar) that
// takes the focus. The title is "Edit demo".
#pragma once

#include "platform/Types.h"

inline constexpr int kEditDemoEditId = 100;

int EditDemoMain(HINSTANCE instance, LPCWSTR commandLine, int show);
