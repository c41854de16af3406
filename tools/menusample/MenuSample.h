// The menu sample program: a window with a combo box of languages (its
// choice goes into the title, "Menus: Spanish") and, where the rest of the
// window is tapped, an owner-drawn popup menu with two submenus: the
// direction (checked as chosen) and the options (plain text items). A
// chosen command goes into the title too; the item under the selection is
// described on the window's bottom line.
#pragma once

#include "platform/Types.h"

int MenuSampleMain(HINSTANCE instance, LPCWSTR commandLine, int show);
