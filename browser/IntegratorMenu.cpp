#include "browser/IntegratorMenu.h"

#include <new>

#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/com/ContextMenu.h"
#include "platform/com/ComErrors.h"

namespace {

constexpr DWORD kValueRoom = 255;  // bytes

bool ProgramExists(const std::u16string& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return false;
  FindClose(search);
  return true;
}

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

}  // namespace

bool ReadIntegratorItem(HKEY group, const std::u16string& name, SIntegratorItem& item) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(group, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  // Room for 127 units; the last must be the NUL.
  WCHAR value[kValueRoom / 2 + 1] = {};
  DWORD size = kValueRoom;
  DWORD type = 0;
  const LONG read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ)
    return false;
  const size_t units = size / 2;
  if (units == 0 || units > kMaxCommandValue + 1 || value[units - 1] != 0)
    return false;
  try {
    item.commandValue.assign(value, units - 1);
    const SCommandValue command = SplitCommandValue(item.commandValue);
    if (command.path.empty() || !ProgramExists(command.path))
      return false;
    item.menuText = MenuTextOfItem(name);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::u16string MenuTextOfItem(const std::u16string& name) {
  std::u16string text;
  for (size_t i = 0; i < name.size(); ++i) {
    const bool arrow = name[i] == u'-' && (i + 1 >= name.size() || name[i + 1] != u'>');
    const size_t needed = arrow ? 2 : 1;
    if (text.size() + needed > kMaxMenuText)
      break;
    text += name[i];
    if (arrow)
      text += u'>';
  }
  // An arrow already written as "->" is cut whole too.
  if (text.size() == kMaxMenuText && text.back() == u'-')
    text.pop_back();
  return text;
}

SCommandValue SplitCommandValue(const std::u16string& value) {
  SCommandValue command;
  if (value.size() >= 2 && value[value.size() - 2] == u'_') {
    command.path = value.substr(0, value.size() - 2);
    command.hasDirection = true;
    command.direction = value.back();
  } else {
    command.path = value;
  }
  return command;
}

std::u16string BrowserCommandLine(const SCommandValue& command) {
  std::u16string line;
  if (command.hasDirection)
    line += command.direction;
  const size_t slash = command.path.rfind(u'\\');
  if (slash != std::u16string::npos) {
    const std::u16string file = command.path.substr(slash + 1);
    if (file.size() >= 3 && Lower(file[0]) == u'm' && Lower(file[1]) == u't' && file[2] == u'_') {
      line += u' ';
      line += kClipboardLabel;
    }
  }
  return line;
}

bool ExplorerCommandLine(const SCommandValue& command, const std::u16string& file, std::u16string& line) {
  line.clear();
  if (command.hasDirection) {
    line += command.direction;
    line += u' ';
  }
  if (line.size() + file.size() > kMaxExplorerCommandLine) {
    line.clear();
    return false;
  }
  line += file;
  return true;
}

bool StartIntegratorProgram(const std::u16string& path, const std::u16string& commandLine) {
  std::u16string line = commandLine;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process))
    return false;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

DWORD CommandIdFromVerb(const char* verb, DWORD first) {
  if (IsVerbOffset(verb))
    return first + static_cast<DWORD>(reinterpret_cast<uintptr_t>(verb));
  const auto* bytes = reinterpret_cast<const BYTE*>(verb);
  return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
         static_cast<DWORD>(bytes[3]) << 24;
}

HRESULT CommonCommandString(UINT_PTR idCmd, UINT type, char* name, UINT room) {
  if (type == GCS_VERBA) {
    if (name == nullptr || room < 4)
      return E_INVALIDARG;
    const auto id = static_cast<DWORD>(idCmd);
    for (int i = 0; i < 4; ++i)
      name[i] = static_cast<char>(static_cast<BYTE>(id >> (8 * i)));
    return S_OK;
  }
  if (type == GCS_HELPTEXTA) {
    if (name != nullptr && room != 0)
      name[0] = 0;
    return S_OK;
  }
  return E_NOTIMPL;
}
