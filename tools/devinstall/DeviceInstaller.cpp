#include "tools/devinstall/DeviceInstaller.h"

#include <algorithm>
#include <vector>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "tools/devinstall/PackageManifest.h"

namespace {

constexpr char16_t kAppManager[] = u"\\Windows\\AppMgr";
constexpr DWORD kManifestLimit = 1024 * 1024;

using InstallInitHook = int (*)(HWND, BOOL, BOOL, LPCWSTR);
using InstallExitHook = int (*)(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD);
using UninstallInitHook = int (*)(HWND, LPCWSTR);
using UninstallExitHook = int (*)(HWND);
using ServerHook = HRESULT (*)();

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::u16string ParentOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos || slash == 0 ? std::u16string() : path.substr(0, slash);
}

// Makes the folder and those on its way, noting each one made.
bool MakeFolders(const std::u16string& folder, std::vector<std::u16string>& made) {
  if (folder.empty() || IsFolder(folder))
    return true;
  if (!MakeFolders(ParentOf(folder), made))
    return false;
  if (!CreateDirectoryW(folder.c_str(), nullptr))
    return false;
  made.push_back(folder);
  return true;
}

bool ReadBytes(const std::u16string& path, std::string& bytes, DWORD limit) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  bytes.clear();
  char chunk[65536];
  DWORD got = 0;
  bool ok = true;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    bytes.append(chunk, got);
    if (bytes.size() > limit) {
      ok = false;
      break;
    }
  }
  CloseHandle(file);
  return ok;
}

bool WriteBytes(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

std::u16string PackagePath(const std::u16string& packageFolder, const std::string& name) {
  std::u16string path = packageFolder;
  path.push_back(u'\\');
  for (char16_t unit : Utf8ToUtf16(name))
    path.push_back(unit == u'/' ? u'\\' : unit);
  return path;
}

bool KeyExists(HKEY root, const std::u16string& key) {
  HKEY open = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS)
    return false;
  RegCloseKey(open);
  return true;
}

// A copy of a package folder: every file below it, with the folders made.
bool CopyTree(const std::u16string& from, const std::u16string& to, SPackageManifest& record) {
  if (!MakeFolders(to, record.madeFolders))
    return false;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((from + u"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return true;
  bool ok = true;
  do {
    const std::u16string name = found.cFileName;
    const std::u16string source = from + u"\\" + name;
    const std::u16string target = to + u"\\" + name;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      ok = CopyTree(source, target, record);
    } else {
      ok = CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
      if (ok)
        record.files.push_back(SManifestFile{"-", target, false});
    }
  } while (ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

// The device's shortcut file: the length of the command, '#' and the
// quoted program, in code page 1252.
bool WriteShortcut(const SManifestShortcut& shortcut) {
  const std::u16string command = u"\"" + shortcut.target + u"\"";
  std::string bytes = std::to_string(command.size()) + "#";
  for (char16_t unit : command) {
    BYTE byte = '?';
    WideToAnsiByte(unit, &byte);
    bytes.push_back(static_cast<char>(byte));
  }
  return WriteBytes(shortcut.link, bytes);
}

std::string RecordText(const SPackageManifest& record) {
  std::string text = "# Written by the device installer: what the installation put on the device.\n";
  text += "product\t" + Utf8(record.product) + "\n";
  text += "folder\t" + Utf8(record.folder) + "\n";
  text += "hooks\t" + record.hooks + "\n";
  for (const std::u16string& folder : record.madeFolders)
    text += "made-folder\t" + Utf8(folder) + "\n";
  for (const SManifestFile& file : record.files)
    text += "file\t-\t" + Utf8(file.destination) + "\n";
  for (const SManifestKey& key : record.madeKeys)
    text += "made-key\t" + RootName(key.root) + "\t" + Utf8(key.key) + "\n";
  for (const SManifestValue& value : record.values) {
    const char* type = value.type == REG_SZ ? "REG_SZ" : value.type == REG_DWORD ? "REG_DWORD" : "REG_BINARY";
    text += "reg\t" + RootName(value.root) + "\t" + Utf8(value.key) + "\t" + Utf8(value.name) + "\t" + type + "\t" +
            ValueDataText(value) + "\n";
  }
  for (const SManifestShortcut& shortcut : record.shortcuts)
    text += "shortcut\t" + Utf8(shortcut.link) + "\t" + Utf8(shortcut.target) + "\n";
  for (const std::u16string& server : record.servers)
    text += "register\t" + Utf8(server) + "\n";
  return text;
}

void CallServer(const std::u16string& path, const char* entry) {
  HMODULE library = LoadLibraryW(path.c_str());
  if (library == nullptr)
    return;
  auto call = reinterpret_cast<ServerHook>(GetProcAddress(library, entry));
  if (call != nullptr)
    call();
  FreeLibrary(library);
}

// Every key below the root, as paths.
void CollectKeys(HKEY root, const std::u16string& path, std::vector<std::u16string>& keys) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  std::vector<std::u16string> children;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD length = 256;
    const LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS)
      break;
    if (result == ERROR_SUCCESS)
      children.push_back(path.empty() ? std::u16string(name, length) : path + u"\\" + std::u16string(name, length));
  }
  RegCloseKey(key);
  for (const std::u16string& child : children) {
    keys.push_back(child);
    CollectKeys(root, child, keys);
  }
}

std::vector<SManifestKey> AllKeys() {
  std::vector<SManifestKey> all;
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    std::vector<std::u16string> keys;
    CollectKeys(root, std::u16string(), keys);
    for (std::u16string& key : keys)
      all.push_back(SManifestKey{root, std::move(key)});
  }
  return all;
}

bool SameKey(const SManifestKey& a, const SManifestKey& b) { return a.root == b.root && EqualIgnoringCase(a.key, b.key); }

void RemoveEmptyFolders(const std::vector<std::u16string>& folders) {
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    RemoveDirectoryW(it->c_str());
}

void RemoveEmptyKeys(const std::vector<SManifestKey>& keys) {
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    HKEY open = nullptr;
    if (RegOpenKeyExW(it->root, it->key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS)
      continue;
    DWORD subKeys = 0;
    DWORD values = 0;
    const bool empty = RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                        nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                       subKeys == 0 && values == 0;
    RegCloseKey(open);
    if (empty)
      RegDeleteKeyW(it->root, it->key.c_str());
  }
}

bool Below(const std::u16string& path, const std::u16string& folder) {
  return path.size() > folder.size() && path[folder.size()] == u'\\' &&
         EqualIgnoringCase(path.substr(0, folder.size()), folder);
}

// Folders and keys an installation made that still hold what another
// installation put there become that installation's to remove.
void HandOver(const std::vector<std::u16string>& folders, const std::vector<SManifestKey>& keys,
              const std::u16string& ownRecord) {
  std::vector<std::u16string> left;
  for (const std::u16string& folder : folders)
    if (IsFolder(folder))
      left.push_back(folder);
  std::vector<SManifestKey> leftKeys;
  for (const SManifestKey& key : keys)
    if (KeyExists(key.root, key.key))
      leftKeys.push_back(key);
  if (left.empty() && leftKeys.empty())
    return;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((std::u16string(kAppManager) + u"\\*.txt").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::u16string> records;
  do {
    const std::u16string path = std::u16string(kAppManager) + u"\\" + found.cFileName;
    if (!EqualIgnoringCase(path, ownRecord))
      records.push_back(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::u16string& path : records) {
    std::string text;
    SPackageManifest record;
    int line = 0;
    std::string problem;
    if (!ReadBytes(path, text, kManifestLimit) ||
        !ReadPackageManifest(text, EManifestKind::Record, record, line, problem))
      continue;
    bool changed = false;
    for (auto folder = left.rbegin(); folder != left.rend(); ++folder) {
      bool holds = std::any_of(record.files.begin(), record.files.end(),
                               [&](const SManifestFile& file) { return Below(file.destination, *folder); }) ||
                   std::any_of(record.madeFolders.begin(), record.madeFolders.end(),
                               [&](const std::u16string& made) { return Below(made, *folder); });
      if (holds && std::none_of(record.madeFolders.begin(), record.madeFolders.end(),
                                [&](const std::u16string& made) { return EqualIgnoringCase(made, *folder); })) {
        record.madeFolders.insert(record.madeFolders.begin(), *folder);
        changed = true;
      }
    }
    for (auto key = leftKeys.rbegin(); key != leftKeys.rend(); ++key) {
      auto under = [&](HKEY root, const std::u16string& other) {
        return root == key->root && (Below(other, key->key) || EqualIgnoringCase(other, key->key));
      };
      bool holds = std::any_of(record.values.begin(), record.values.end(),
                               [&](const SManifestValue& value) { return under(value.root, value.key); }) ||
                   std::any_of(record.madeKeys.begin(), record.madeKeys.end(),
                               [&](const SManifestKey& made) { return under(made.root, made.key); });
      if (holds && std::none_of(record.madeKeys.begin(), record.madeKeys.end(), [&](const SManifestKey& made) {
            return made.root == key->root && EqualIgnoringCase(made.key, key->key);
          })) {
        record.madeKeys.insert(record.madeKeys.begin(), *key);
        changed = true;
      }
    }
    if (changed)
      WriteBytes(path, RecordText(record));
  }
}

}  // namespace

std::u16string CDeviceInstaller::RecordPath(const std::u16string& product) {
  return std::u16string(kAppManager) + u"\\" + product + u".txt";
}

std::u16string CDeviceInstaller::HookPath(const std::u16string& product) {
  return std::u16string(kAppManager) + u"\\" + product + u".dll";
}

void CDeviceInstaller::Report(const std::string& line) const {
  if (m_report)
    m_report(line);
}

EInstallOutcome CDeviceInstaller::Fail(EInstallOutcome outcome, const std::string& message) {
  m_message = message;
  return outcome;
}

EInstallOutcome CDeviceInstaller::Install(const std::u16string& packageFolder) {
  m_message.clear();
  std::string text;
  if (!ReadBytes(packageFolder + u"\\package.txt", text, kManifestLimit))
    return Fail(EInstallOutcome::BadPackage, "no package.txt of at most 1 MiB in the package");
  SPackageManifest manifest;
  int badLine = 0;
  std::string problem;
  if (!ReadPackageManifest(text, EManifestKind::Package, manifest, badLine, problem))
    return Fail(EInstallOutcome::BadPackage,
                "package.txt" + (badLine > 0 ? ":" + std::to_string(badLine) : std::string()) + ": " + problem);
  if (manifest.hooks.empty())
    return Fail(EInstallOutcome::BadPackage, "package.txt: no hooks line");

  SPackageManifest record;
  record.product = manifest.product;
  record.folder = manifest.folder;
  record.hooks = Utf8(manifest.product) + ".dll";
  const std::u16string recordPath = RecordPath(manifest.product);
  const std::u16string hookPath = HookPath(manifest.product);
  const bool previouslyInstalled = Exists(recordPath);
  SPackageManifest earlier;
  if (previouslyInstalled) {
    std::string old;
    int line = 0;
    if (ReadBytes(recordPath, old, kManifestLimit))
      ReadPackageManifest(old, EManifestKind::Record, earlier, line, problem);
  }

  // The hook library, where it stays for the uninstallation.
  std::vector<std::u16string> hookFolders;
  if (!MakeFolders(kAppManager, hookFolders))
    return Fail(EInstallOutcome::Failed, "cannot make \\Windows\\AppMgr");
  const bool hookWasThere = Exists(hookPath);
  std::string oldHook;
  if (hookWasThere)
    ReadBytes(hookPath, oldHook, 64u * 1024 * 1024);
  if (!CopyFileW(PackagePath(packageFolder, manifest.hooks).c_str(), hookPath.c_str(), FALSE)) {
    RemoveEmptyFolders(hookFolders);
    return Fail(EInstallOutcome::BadPackage, "cannot copy the hook library " + manifest.hooks);
  }
  auto undoHook = [&] {
    if (hookWasThere)
      WriteBytes(hookPath, oldHook);
    else
      DeleteFileW(hookPath.c_str());
    RemoveEmptyFolders(hookFolders);
  };
  HMODULE hooks = LoadLibraryW(hookPath.c_str());
  auto installInit = reinterpret_cast<InstallInitHook>(GetProcAddress(hooks, "Install_Init"));
  auto installExit = reinterpret_cast<InstallExitHook>(GetProcAddress(hooks, "Install_Exit"));
  if (hooks == nullptr || installInit == nullptr || installExit == nullptr) {
    if (hooks != nullptr)
      FreeLibrary(hooks);
    undoHook();
    return Fail(EInstallOutcome::BadPackage, "the hook library has no Install_Init and Install_Exit");
  }
  Report("Install_Init");
  if (installInit(nullptr, TRUE, previouslyInstalled ? TRUE : FALSE, manifest.folder.c_str()) != 0) {
    FreeLibrary(hooks);
    undoHook();
    return Fail(EInstallOutcome::StoppedByHook, "the package's hook stopped the installation");
  }
  // Folders made by an earlier installation stay the installation's.
  record.madeFolders = earlier.madeFolders;
  record.madeKeys = earlier.madeKeys;
  for (const std::u16string& folder : hookFolders)
    record.madeFolders.insert(record.madeFolders.begin(), folder);

  WORD failedFolders = 0, failedFiles = 0, failedKeys = 0, failedValues = 0, failedShortcuts = 0;
  if (!MakeFolders(manifest.folder, record.madeFolders))
    ++failedFolders;
  for (const SManifestFile& file : manifest.files) {
    const std::u16string source = PackagePath(packageFolder, file.source);
    if (!MakeFolders(ParentOf(file.destination), record.madeFolders)) {
      ++failedFolders;
      continue;
    }
    if (file.tree) {
      if (!CopyTree(source, file.destination, record))
        ++failedFiles;
    } else if (CopyFileW(source.c_str(), file.destination.c_str(), FALSE)) {
      record.files.push_back(SManifestFile{"-", file.destination, false});
    } else {
      ++failedFiles;
    }
  }
  Report("copied " + std::to_string(record.files.size()) + " files");
  for (const SManifestValue& value : manifest.values) {
    size_t at = 0;
    for (;;) {
      at = value.key.find(u'\\', at);
      const std::u16string part = at == std::u16string::npos ? value.key : value.key.substr(0, at);
      if (!KeyExists(value.root, part))
        record.madeKeys.push_back(SManifestKey{value.root, part});
      if (at == std::u16string::npos)
        break;
      ++at;
    }
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(value.root, value.key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition) !=
        ERROR_SUCCESS) {
      ++failedKeys;
      continue;
    }
    if (RegSetValueExW(key, value.name.empty() ? nullptr : value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS)
      record.values.push_back(value);
    else
      ++failedValues;
    RegCloseKey(key);
  }
  for (const SManifestShortcut& shortcut : manifest.shortcuts) {
    if (MakeFolders(ParentOf(shortcut.link), record.madeFolders) && WriteShortcut(shortcut))
      record.shortcuts.push_back(shortcut);
    else
      ++failedShortcuts;
  }
  // The keys a registration makes are the installation's too.
  const std::vector<SManifestKey> keysBefore = manifest.servers.empty() ? std::vector<SManifestKey>() : AllKeys();
  for (const std::u16string& server : manifest.servers) {
    Report("registering " + Utf8(server));
    CallServer(server, "DllRegisterServer");
    record.servers.push_back(server);
  }
  if (!manifest.servers.empty()) {
    for (const SManifestKey& key : AllKeys()) {
      auto known = [&](const SManifestKey& other) { return SameKey(key, other); };
      if (std::none_of(keysBefore.begin(), keysBefore.end(), known) &&
          std::none_of(record.madeKeys.begin(), record.madeKeys.end(), known))
        record.madeKeys.push_back(key);
    }
  }
  if (!WriteBytes(recordPath, RecordText(record)))
    Report("the installation record could not be written");
  RegFlushKey(HKEY_LOCAL_MACHINE);
  Report("Install_Exit");
  installExit(nullptr, manifest.folder.c_str(), failedFolders, failedFiles, failedKeys, failedValues,
              failedShortcuts);
  RegFlushKey(HKEY_LOCAL_MACHINE);
  FreeLibrary(hooks);
  return EInstallOutcome::Done;
}

EInstallOutcome CDeviceInstaller::Uninstall(const std::u16string& product) {
  m_message.clear();
  const std::u16string recordPath = RecordPath(product);
  std::string text;
  if (!ReadBytes(recordPath, text, kManifestLimit))
    return Fail(EInstallOutcome::NotInstalled, Utf8(product) + " is not installed");
  SPackageManifest record;
  int badLine = 0;
  std::string problem;
  if (!ReadPackageManifest(text, EManifestKind::Record, record, badLine, problem))
    return Fail(EInstallOutcome::Failed, "the installation record, line " + std::to_string(badLine) + ": " + problem);
  const std::u16string hookPath = HookPath(product);
  HMODULE hooks = LoadLibraryW(hookPath.c_str());
  auto uninstallInit = reinterpret_cast<UninstallInitHook>(GetProcAddress(hooks, "Uninstall_Init"));
  auto uninstallExit = reinterpret_cast<UninstallExitHook>(GetProcAddress(hooks, "Uninstall_Exit"));
  Report("Uninstall_Init");
  if (uninstallInit != nullptr && uninstallInit(nullptr, record.folder.c_str()) != 0) {
    FreeLibrary(hooks);
    return Fail(EInstallOutcome::StoppedByHook, "the package's hook stopped the uninstallation");
  }
  for (const std::u16string& server : record.servers)
    CallServer(server, "DllUnregisterServer");
  for (const SManifestFile& file : record.files)
    DeleteFileW(file.destination.c_str());
  for (const SManifestShortcut& shortcut : record.shortcuts)
    DeleteFileW(shortcut.link.c_str());
  for (const SManifestValue& value : record.values) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(value.root, value.key.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
      continue;
    RegDeleteValueW(key, value.name.empty() ? nullptr : value.name.c_str());
    RegCloseKey(key);
  }
  RemoveEmptyKeys(record.madeKeys);
  Report("removed " + std::to_string(record.files.size()) + " files");
  if (uninstallExit != nullptr) {
    Report("Uninstall_Exit");
    uninstallExit(nullptr);
  }
  if (hooks != nullptr)
    FreeLibrary(hooks);
  DeleteFileW(recordPath.c_str());
  DeleteFileW(hookPath.c_str());
  RemoveEmptyFolders(record.madeFolders);
  HandOver(record.madeFolders, record.madeKeys, recordPath);
  RemoveDirectoryW(kAppManager);  // when no other package is left
  RegFlushKey(HKEY_LOCAL_MACHINE);
  return EInstallOutcome::Done;
}
