// The install data file of an installer package ("config.txt",
// "config.ini"): 8-bit text lines of a key, '=' and a value.
//
// A line holds at most kLineBytes bytes: the rest of a longer line, up to
// its line feed, is dropped (it does not become a line of its own). The key
// is the text before the first '='; a line without '=' is skipped; the
// value ends at the line feed (a carriage return just before it is the
// text mode's line end, not part of the value) or at a NUL. Keys compare
// exactly; a later line of a key overrides an earlier one.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Types.h"

class CInstallDataFile {
public:
  static constexpr size_t kLineBytes = 511;
  // Text values hold at most this many UTF-16 units (256 with the NUL).
  static constexpr size_t kValueUnits = 255;
  // The largest file read; the bytes after it are not looked at.
  static constexpr DWORD kFileLimit = 1024 * 1024;

  // Reads the file at the device path; false (nothing kept) when it does
  // not open.
  bool Read(LPCWSTR path);
  // Takes the lines of `bytes`, adding to what is kept.
  void Parse(const char* bytes, size_t size);

  bool Has(std::string_view key) const { return m_values.find(std::string(key)) != m_values.end(); }
  // The value as it stands in the file (bytes), empty when absent.
  std::string Bytes(std::string_view key) const;
  // The value converted from the ANSI code page, cut to kValueUnits.
  std::u16string Text(std::string_view key) const;

private:
  void TakeLine(std::string_view line);
  std::map<std::string, std::string, std::less<>> m_values;
};
