// Text files of the panes: UTF-16 little-endian behind the byte-order mark
// FF FE, or 8-bit text in the code page of the current source language.
// The program writes UTF-16 with the mark. The core's session log and its
// code page reach the pane through a CTextFileHost.
#pragma once

#include <string>

#include "platform/Types.h"

class CTextFileHost {
public:
  virtual ~CTextFileHost() = default;
  // Appends a text to the session log.
  virtual void LogText(LPCWSTR text) = 0;
  // The code page of 8-bit files (the current source language's).
  virtual UINT SourceCodePage() = 0;
};

// The text of a file's bytes: after FF FE the UTF-16 characters (an odd
// last byte dropped); otherwise the bytes converted from codePage.
// converted tells which of the two it was.
std::u16string DecodeTextFile(const BYTE* bytes, size_t count, UINT codePage, bool* converted);
