// The word that a sibling program leaves on the clipboard: UTF-16 text
// (CF_UNICODETEXT) or a block of the registered format "Pembrolite
// Exchange", UTF-16 whose first character is not part of the word.
#pragma once

#include <cstddef>

#include "platform/Types.h"

inline constexpr size_t kExchangeWordSize = 255;  // characters, the NUL included
inline constexpr const WCHAR* kExchangeFormatName = u"Pembrolite Exchange";

// Fills word (kExchangeWordSize characters, zeroed first) from a block of
// size bytes. Plain text: its characters up to the first NUL. Exchange
// format: the characters after the first one. At most 254 characters are
// kept; a block without a NUL in it, or without its first character, gives
// an empty word.
void WordFromClipboardBlock(const void* block, size_t size, bool exchangeFormat, WCHAR* word);
// Empties word and fills it from the clipboard, opened for window; a later
// format in the clipboard's order replaces what an earlier one wrote.
void ReadExchangeClipboard(HWND window, WCHAR* word);
