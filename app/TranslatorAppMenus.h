// The owner-drawn menus' texts and banner as the main window's procedure
// reaches them while a menu opens.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

class CTranslatorApp;

// Writes `text` (at most 63 characters) into the text block of the
// owner-drawn item `command` of `menu`; a plain string item takes it as
// its string.
void SetOwnerDrawnItemText(CTranslatorApp* core, HMENU menu, UINT command, LPCWSTR text);
// Refills the banner's order from `menu`.
void RebuildMenuImages(CTranslatorApp* core, HMENU menu);
// A copy of `text` on the menu heap (at least 64 characters of room), null
// without a heap or memory.
WCHAR* CopyMenuText(CTranslatorApp* core, LPCWSTR text);
// Gives a block of CopyMenuText back; nothing for another heap's block.
void FreeMenuText(CTranslatorApp* core, WCHAR* text);
