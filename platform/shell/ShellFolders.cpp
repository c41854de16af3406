#include "platform/shell/ShellFolders.h"

#include <cstring>
#include <string>

#include "platform/Error.h"
#include "platform/File.h"

namespace {

struct SSpecialFolder {
  int id;
  const char16_t* path;
};

constexpr SSpecialFolder kSpecialFolders[] = {
    {CSIDL_PERSONAL, u"\\My Documents"},
    {CSIDL_WINDOWS, u"\\Windows"},
    {CSIDL_PROGRAM_FILES, u"\\Program Files"},
};

}  // namespace

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int folder, BOOL create) {
  const SSpecialFolder* found = nullptr;
  for (const SSpecialFolder& entry : kSpecialFolders)
    if (entry.id == folder)
      found = &entry;
  if (path == nullptr || found == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (create && GetFileAttributesW(found->path) == INVALID_FILE_ATTRIBUTES &&
      !CreateDirectoryW(found->path, nullptr))
    return FALSE;
  std::u16string text(found->path);
  std::memcpy(path, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL SHCloseApps(DWORD) {
  return TRUE;
}
