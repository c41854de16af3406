#include "app/ExchangeClipboard.h"

#include <algorithm>

#include "app/TranslatorApp.h"
#include "platform/Memory.h"
#include "platform/user/Clipboard.h"

void WordFromClipboardBlock(const void* block, size_t size, bool exchangeFormat, WCHAR* word) {
  std::fill(word, word + kExchangeWordSize, WCHAR{0});
  if (block == nullptr)
    return;
  const auto* units = static_cast<const WCHAR*>(block);
  const size_t count = size / sizeof(WCHAR);
  size_t length = 0;
  while (length < count && units[length] != 0)
    ++length;
  if (length == count)
    return;  // no NUL inside the block
  const size_t first = exchangeFormat ? 1 : 0;
  if (length < first)
    return;
  const size_t n = std::min(length - first, kExchangeWordSize - 1);
  std::copy(units + first, units + first + n, word);
}

void ReadExchangeClipboard(HWND window, WCHAR* word) {
  word[0] = 0;
  if (!OpenClipboard(window))
    return;
  const UINT exchange = RegisterClipboardFormatW(kExchangeFormatName);
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (format != CF_UNICODETEXT && format != exchange)
      continue;
    HANDLE data = GetClipboardData(format);
    if (data != nullptr)
      WordFromClipboardBlock(data, LocalSize(data), format == exchange, word);
  }
  CloseClipboard();
}

// The core offers the reading; it answers whether a word was there.
bool CTranslatorApp::ReadExchangeClipboard() {
  WCHAR word[kExchangeWordSize];
  ::ReadExchangeClipboard(m_mainWindow, word);
  return word[0] != 0;
}
