#include "setup/InstallDataFile.h"

#include <vector>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Handle.h"

bool CInstallDataFile::Read(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  std::vector<char> bytes;
  char chunk[4096];
  DWORD got = 0;
  while (bytes.size() < kFileLimit && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  CloseHandle(file);
  if (bytes.size() > kFileLimit)
    bytes.resize(kFileLimit);
  Parse(bytes.data(), bytes.size());
  return true;
}

void CInstallDataFile::Parse(const char* bytes, size_t size) {
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && bytes[end] != '\n')
      ++end;
    const bool ended = end < size;
    std::string_view line(bytes + at, end - at);
    if (ended && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() > kLineBytes)
      line = line.substr(0, kLineBytes);
    TakeLine(line);
    at = end + 1;
  }
}

void CInstallDataFile::TakeLine(std::string_view line) {
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos)
    line = line.substr(0, nul);
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return;
  m_values.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
}

std::string CInstallDataFile::Bytes(std::string_view key) const {
  const auto found = m_values.find(key);
  return found == m_values.end() ? std::string() : found->second;
}

std::u16string CInstallDataFile::Text(std::string_view key) const {
  const std::string bytes = Bytes(key);
  std::u16string text;
  for (size_t i = 0; i < bytes.size() && text.size() < kValueUnits; ++i)
    text.push_back(AnsiByteToWide(static_cast<BYTE>(bytes[i])));
  return text;
}
