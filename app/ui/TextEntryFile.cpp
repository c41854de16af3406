#include "app/ui/TextEntryFile.h"

#include <vector>

#include "app/ui/TextEntry.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/Handle.h"

std::u16string DecodeTextFile(const BYTE* bytes, size_t count, UINT codePage, bool* converted) {
  std::u16string text;
  const bool utf16 = count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  if (converted != nullptr)
    *converted = !utf16;
  if (utf16) {
    const size_t units = count / 2;
    text.reserve(units - 1);
    for (size_t i = 1; i < units; ++i)
      text.push_back(static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return text;
  }
  if (count == 0 || count > 0x7FFFFFFF)
    return text;
  const auto* source = reinterpret_cast<LPCSTR>(bytes);
  const int needed = MultiByteToWideChar(codePage, 0, source, static_cast<int>(count), nullptr, 0);
  if (needed <= 0)
    return text;  // a conversion failure gives an empty text
  text.resize(static_cast<size_t>(needed));
  const int done = MultiByteToWideChar(codePage, 0, source, static_cast<int>(count), text.data(), needed);
  text.resize(done > 0 ? static_cast<size_t>(done) : 0);
  return text;
}

DWORD CTextEntry::LoadFromFile(CTextFileHost& host, CTextEntry* pane, std::u16string* copyTo, bool intoPane,
                               LPCWSTR path) {
  host.LogText(u">>Attempt to get text from ");
  host.LogText(path);
  host.LogText(u"\r\n");
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 0;
  const DWORD size = GetFileSize(file, nullptr);
  std::vector<BYTE> bytes;
  DWORD read = 0;
  bool ok = size != INVALID_FILE_SIZE && size != 0;
  if (ok) {
    bytes.assign(static_cast<size_t>(size) + 2, 0);
    ok = ReadFile(file, bytes.data(), size, &read, nullptr) != FALSE && read != 0;
  }
  if (!ok) {
    // An unreadable or empty file leaves the pane as it was.
    host.LogText(u"\r\n>>0 byte readed\r\n");
    CloseHandle(file);
    return 0;
  }
  bool converted = false;
  const UINT codePage = host.SourceCodePage();
  const std::u16string text = DecodeTextFile(bytes.data(), read, codePage, &converted);
  if (converted) {
    WCHAR line[96];
    wsprintfW(line, u">>UNICODE label not found, converting (codepage %d)", static_cast<int>(codePage));
    host.LogText(line);
  }
  if (pane != nullptr) {
    pane->SetFileName(path);
    if (intoPane) {
      pane->Marks().RemoveAll();
      pane->SetText(text.c_str());
    }
  }
  if (copyTo != nullptr)
    *copyTo = text;
  host.LogText(text.c_str());
  host.LogText(u"\r\n");
  CloseHandle(file);
  return read;
}

DWORD CTextEntry::SaveToFile(CTextFileHost& host, CTextEntry* pane, LPCWSTR text, DWORD length, bool fromPane,
                             LPCWSTR path) {
  std::u16string copy;
  if (fromPane) {
    if (pane == nullptr)
      return 0;
    const int32_t count = pane->GetTextLength();
    copy.assign(static_cast<size_t>(count) + 1, u'\0');
    copy.resize(static_cast<size_t>(pane->GetText(copy.data(), count + 1)));
  } else {
    if (text == nullptr || length == 0)
      return 0;
    copy.assign(text, length);
  }
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 0;
  host.LogText(u">>Save text to file ");
  host.LogText(path);
  host.LogText(u"\r\n");
  if (pane != nullptr)
    pane->SetFileName(path);
  // Little-endian whatever the machine: written unit by unit.
  std::vector<BYTE> bytes;
  bytes.reserve(copy.size() * 2);
  for (char16_t unit : copy) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  static const BYTE kMark[2] = {0xFF, 0xFE};
  DWORD written = 0;
  WriteFile(file, kMark, 2, &written, nullptr);
  written = 0;
  if (!bytes.empty())
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  host.LogText(copy.c_str());
  host.LogText(u"\r\n");
  CloseHandle(file);
  return written;
}

DWORD CTextEntry::SaveToCurrentFile(CTextFileHost& host, CTextEntry* pane, LPCWSTR text, DWORD length,
                                    bool fromPane) {
  if (pane == nullptr || pane->FileName().empty())
    return 0;
  const std::u16string path = pane->FileName();
  return SaveToFile(host, pane, text, length, fromPane, path.c_str());
}
