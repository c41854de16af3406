#include "setup/SetupSteps.h"

#include <cstdio>
#include <vector>

#include "platform/CharCase.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/DeviceStart.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Registry.h"
#include "platform/Resource.h"
#include "platform/Sync.h"
#include "platform/com/InputPanel.h"
#include "platform/gdi/FaceTable.h"
#include "platform/user/User.h"
#include "setup/AutoRegKey.h"
#include "setup/InstallDataFile.h"

namespace {

constexpr DWORD kActivationWait = 10000;
constexpr DWORD kActivationPause = 100;
constexpr DWORD kRebootWait = 5000;
constexpr int kFontListRoom = 1024;
constexpr char16_t kDawnrunName[] = u"\\Dawnrun.exe";
constexpr char16_t kStartupKey[] = u"init";

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerCaseUnit(a[i]) != LowerCaseUnit(b[i]))
      return false;
  return true;
}

bool StartsIgnoringCase(const std::u16string& text, const std::u16string& prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9')
    return unit - u'0';
  if (unit >= u'a' && unit <= u'f')
    return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F')
    return unit - u'A' + 10;
  return -1;
}

// The number behind a six-character value-name prefix, read as decimal
// digits (none: 0).
DWORD NumberBehindPrefix(const std::u16string& name) {
  DWORD number = 0;
  for (size_t i = 6; i < name.size() && name[i] >= u'0' && name[i] <= u'9' && number < 100000000; ++i)
    number = number * 10 + static_cast<DWORD>(name[i] - u'0');
  return number;
}

std::u16string NumberedName(const char16_t* prefix, DWORD number) {
  std::u16string name = prefix;
  for (char c : std::to_string(number))
    name.push_back(static_cast<char16_t>(c));
  return name;
}

struct SValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

std::vector<SValue> ReadValues(HKEY key) {
  std::vector<SValue> values;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[1024];
    DWORD size = sizeof data;
    const LONG result = RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size);
    if (result == ERROR_NO_MORE_ITEMS)
      break;
    if (result != ERROR_SUCCESS)
      continue;
    values.push_back(SValue{std::u16string(name, nameLength), type, std::vector<BYTE>(data, data + size)});
  }
  return values;
}

std::u16string StringData(const SValue& value) {
  std::u16string text;
  for (size_t i = 0; i + 1 < value.data.size(); i += 2)
    text.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
  while (!text.empty() && text.back() == 0)
    text.pop_back();
  return text;
}

void BroadcastFontChange() { SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); }

std::u16string FaceOf(const std::u16string& fontFile, const SFontBuild& build) {
  static const struct {
    const char16_t* file;
    const char16_t* face;
  } kFaces[] = {{u"tahoma.ttf", u"Tahoma"},
                {u"cour.ttf", u"Courier New"},
                {u"sildunir.ttf", u"SILDoulosUnicodeIPA"},
                {u"tahomabd.ttf", u"Tahoma Bold"}};
  for (const auto& each : kFaces)
    if (SameIgnoringCase(fontFile, each.file))
      return each.face;
  if (build.arialFace && SameIgnoringCase(fontFile, u"arial.ttf"))
    return u"Arial";
  return std::u16string();
}

void SetString(HKEY key, const std::u16string& name, const std::u16string& text) {
  RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

}  // namespace

bool ParseGuid(const std::u16string& text, CLSID& id) {
  if (text.size() < kGuidTextLength || text[0] != u'{' || text[37] != u'}')
    return false;
  static const int kDashes[] = {9, 14, 19, 24};
  for (int dash : kDashes)
    if (text[static_cast<size_t>(dash)] != u'-')
      return false;
  std::vector<int> digits;
  for (size_t i = 1; i < 37; ++i) {
    if (i == 9 || i == 14 || i == 19 || i == 24)
      continue;
    const int value = HexValue(text[i]);
    if (value < 0)
      return false;
    digits.push_back(value);
  }
  auto take = [&](size_t from, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
      value = (value << 4) | static_cast<uint32_t>(digits[from + i]);
    return value;
  };
  CLSID parsed{};
  parsed.Data1 = take(0, 8);
  parsed.Data2 = static_cast<WORD>(take(8, 4));
  parsed.Data3 = static_cast<WORD>(take(12, 4));
  for (size_t i = 0; i < 8; ++i)
    parsed.Data4[i] = static_cast<BYTE>(take(16 + 2 * i, 2));
  id = parsed;
  return true;
}

std::u16string GuidText(REFCLSID id) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return std::u16string(text, text + kGuidTextLength);
}

std::u16string FolderWithoutSlash(const std::u16string& folder) {
  std::u16string path = folder;
  while (!path.empty() && path.back() == u'\\')
    path.pop_back();
  return path;
}

void ActivateKeyboards(const std::u16string& ids) {
  Sleep(kActivationWait);
  HANDLE lock = CreateMutexW(nullptr, FALSE, kKbdActivationLock);
  if (lock == nullptr)
    return;
  WaitForSingleObject(lock, INFINITE);
  CLSID saved = GUID_NULL;
  SHSipInfo(SPI_GETCURRENTIM, 0, &saved, 0);
  SIPINFO panel{};
  panel.cbSize = sizeof panel;
  const bool panelRead = SHSipInfo(SPI_GETSIPINFO, 0, &panel, 0) != FALSE;
  for (size_t at = 0; at + kGuidTextLength <= ids.size(); at += kGuidTextLength) {
    CLSID id{};
    if (ParseGuid(ids.substr(at, kGuidTextLength), id))
      SHSipInfo(SPI_SETCURRENTIM, 0, &id, 0);
  }
  SHSipInfo(SPI_SETCURRENTIM, 0, &saved, 0);
  Sleep(kActivationPause);
  if (panelRead)
    SHSipInfo(SPI_SETSIPINFO, 0, &panel, 0);
  ReleaseMutex(lock);
  CloseHandle(lock);
}

int ProcessConfigFile(const std::u16string& filePath, bool uninstallMode, const SConfigSteps& steps) {
  CInstallDataFile file;
  if (!file.Read(filePath.c_str()))
    return 0;
  if (file.Has("Uninstall") && file.Bytes("Uninstall") != "0")
    uninstallMode = true;
  if (uninstallMode) {
    std::u16string product = file.Text("ProductName");
    PROCESS_INFORMATION process{};
    if (CreateProcessW(kUninstallProgram, product.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    return 0;
  }
  if (steps.fontStep && file.Has("Font")) {
    const std::u16string font = FolderWithoutSlash(steps.fontFolder) + u"\\" + file.Text("Font");
    AddFontResourceW(font.c_str());
    BroadcastFontChange();
  }
  if (file.Has("KbdGuid"))
    ActivateKeyboards(file.Text("KbdGuid"));
  return 0;
}

void InstallFonts(HMODULE module, bool install, const SFontBuild& build) {
  WCHAR room[kFontListRoom] = {};
  const int length = LoadStringW(module, kFontListString, room, kFontListRoom);
  const std::u16string list(room, static_cast<size_t>(length > 0 ? length : 0));
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(u';', at);
    if (end == std::u16string::npos)
      end = list.size();
    const std::u16string pair = list.substr(at, end - at);
    at = end + 1;
    const size_t equals = pair.find(u'=');
    if (equals == std::u16string::npos)
      continue;
    const std::u16string packed = pair.substr(0, equals);
    const std::u16string fontFile = pair.substr(equals + 1);
    const std::u16string a = u"\\Windows\\" + packed;
    const std::u16string b = u"\\Windows\\" + fontFile;
    const size_t dot = a.rfind(u'.');
    const std::u16string c = (dot == std::u16string::npos ? a : a.substr(0, dot)) + u".ttf";
    const std::u16string face = FaceOf(fontFile, build);
    if (install) {
      if (!MoveFileW(a.c_str(), b.c_str()) && MoveFileW(a.c_str(), c.c_str()) && !face.empty()) {
        CAutoRegKey gdi(HKEY_LOCAL_MACHINE, u"SYSTEM\\GDI");
        if (gdi.Get() != nullptr) {
          const DWORD method = 3;
          RegSetValueExW(gdi.Get(), u"FontLinkMethods", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&method),
                         sizeof method);
        }
        CAutoRegKey links(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\FontLink\\SystemLink");
        if (links.Get() != nullptr)
          SetString(links.Get(), face, c + u"," + face);
      }
      if (build.addToFontTable) {
        AddFontResourceW(b.c_str());
        BroadcastFontChange();
      }
    } else {
      DeleteFileW(a.c_str());
      HANDLE probe = CreateFileW(c.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      if (probe == INVALID_HANDLE_VALUE) {
        MoveFileW(b.c_str(), a.c_str());
      } else {
        CloseHandle(probe);
        if (!face.empty()) {
          HKEY links = nullptr;
          if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\FontLink\\SystemLink", 0, KEY_ALL_ACCESS,
                            &links) == ERROR_SUCCESS) {
            RegDeleteValueW(links, face.c_str());
            RegCloseKey(links);
          }
        }
        MoveFileW(c.c_str(), a.c_str());
      }
    }
  }
}

void RemoveStartupEntry(const std::u16string& installFolder) {
  CAutoRegKey key(HKEY_LOCAL_MACHINE, kStartupKey);
  if (key.Get() == nullptr)
    return;
  const std::u16string path = FolderWithoutSlash(installFolder) + kDawnrunName;
  bool found = false;
  DWORD number = 0;
  for (const SValue& value : ReadValues(key.Get())) {
    if (value.type == REG_SZ && StartsIgnoringCase(value.name, u"Launch") &&
        SameIgnoringCase(StringData(value), path)) {
      found = true;
      number = NumberBehindPrefix(value.name);
    }
  }
  if (found) {
    RegDeleteValueW(key.Get(), NumberedName(u"Launch", number).c_str());
    RegDeleteValueW(key.Get(), NumberedName(u"Depend", number).c_str());
  }
}

int RegisterStartupEntry(const std::u16string& installFolder) {
  RemoveStartupEntry(installFolder);
  const std::u16string path = FolderWithoutSlash(installFolder) + kDawnrunName;
  CAutoRegKey key(HKEY_LOCAL_MACHINE, kStartupKey);
  if (key.Get() == nullptr)
    return 0;
  DWORD highest = 1;
  DWORD shell = 0;
  for (const SValue& value : ReadValues(key.Get())) {
    const bool depend = value.type == REG_BINARY && StartsIgnoringCase(value.name, u"Depend");
    const bool launch = value.type == REG_SZ && StartsIgnoringCase(value.name, u"Launch");
    if (!depend && !launch)
      continue;
    const DWORD number = NumberBehindPrefix(value.name);
    if (number >= highest)
      highest = number;
    if (launch && SameIgnoringCase(StringData(value), u"shell32.exe"))
      shell = number;
  }
  const DWORD next = highest + 1;
  SetString(key.Get(), NumberedName(u"Launch", next), path);
  const BYTE depends[2] = {static_cast<BYTE>(shell & 0xFF), static_cast<BYTE>((shell >> 8) & 0xFF)};
  RegSetValueExW(key.Get(), NumberedName(u"Depend", next).c_str(), 0, REG_BINARY, depends, sizeof depends);
  return 1;
}

int RebootDevice() {
  KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
  Sleep(kRebootWait);
  return 0;
}
