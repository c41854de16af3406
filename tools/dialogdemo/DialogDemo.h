// The dialog demo: a main window that opens an options page (check boxes,
// radio buttons, a group box, texts, an owner-drawn button and push
// buttons) as a modal dialog; "Menu..." shows an owner-drawn popup menu
// whose choice the page shows. When the page ends, the main window's title
// tells how ("General: OK 520 548" names the boxes left checked).
#pragma once

#include "platform/Types.h"

int DialogDemoMain(HINSTANCE instance, LPCWSTR commandLine, int show);
