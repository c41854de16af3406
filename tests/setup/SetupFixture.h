// A device tree in a temporary folder on the virtual clock (a headless
// screen): its registry, its named mutexes, a launch log, the answers to
// message boxes, the requests to the device's start program and the hook
// libraries loaded from the tree as the installer loads them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceStart.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Version.h"
#include "platform/gdi/FaceTable.h"

struct SAsked {
  std::u16string caption;
  std::u16string text;
  UINT type;
};

struct SDeviceRequest {
  EDeviceStartRequest request;
  DWORD number;
  DWORD tick;
};

class SetupFixture : public ::testing::Test {
protected:
  SetupFixture() : m_screen(SIZE{240, 320}) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kssetupXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "device" / "Windows");
    std::filesystem::create_directories(m_root / "mutexes");
    SetFileSystemRoot((m_root / "device").c_str());
    SetRegistryFolder((m_root / "device").c_str());
    SetNamedObjectFolderForTests((m_root / "mutexes").c_str());
    const char* log = getenv("KESTRELON_LAUNCH_LOG");
    m_hadLog = log != nullptr;
    if (m_hadLog)
      m_savedLog = log;
    setenv("KESTRELON_LAUNCH_LOG", (m_root / "launch.log").c_str(), 1);
    // The device's uninstall program: a program that does nothing.
    PutFile("Windows/unload.exe", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(m_root / "device" / "Windows" / "unload.exe", std::filesystem::perms::owner_all);
    SetMessageBoxAnswerer([this](HWND, const std::u16string& text, const std::u16string& caption, UINT type) {
      m_asked.push_back(SAsked{caption, text, type});
      if (m_answers.empty())
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
      const int answer = m_answers.front();
      m_answers.erase(m_answers.begin());
      return answer;
    });
    SetDeviceStartReporterForTests([this](EDeviceStartRequest request, DWORD number) {
      m_requests.push_back(SDeviceRequest{request, number, GetTickCount()});
      return true;
    });
  }

  void TearDown() override {
    for (HMODULE library : m_libraries)
      FreeLibrary(library);
    SetMessageBoxAnswerer(nullptr);
    SetDeviceStartReporterForTests(nullptr);
    SetInputPanelListener(nullptr);
    SetVersionForTests(0, 0);
    ResetInputPanelState();
    RunThreadEndHooks();
    SetNamedObjectFolderForTests(nullptr);
    SetRegistryFolder(nullptr);
    SetFileSystemRoot(nullptr);
    if (m_hadLog)
      setenv("KESTRELON_LAUNCH_LOG", m_savedLog.c_str(), 1);
    else
      unsetenv("KESTRELON_LAUNCH_LOG");
    std::filesystem::remove_all(m_root);
  }

  // A file of the device tree (a path with '/' below the device's '\').
  void PutFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path posix = m_root / "device" / path;
    std::filesystem::create_directories(posix.parent_path());
    std::ofstream(posix, std::ios::binary) << bytes;
  }
  std::string GetFile(const std::string& path) const {
    std::ifstream in(m_root / "device" / path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(m_root / "device" / path); }
  std::string LaunchLog() const {
    std::ifstream in(m_root / "launch.log", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // A library of the build copied into the device's \lib\ and loaded.
  HMODULE LoadFromDevice(const char* buildFile, const std::string& name) {
    std::filesystem::create_directories(m_root / "device" / "lib");
    std::filesystem::copy_file(buildFile, m_root / "device" / "lib" / name,
                               std::filesystem::copy_options::overwrite_existing);
    const std::u16string path = u"\\lib\\" + Utf8ToUtf16(name);
    HMODULE library = LoadLibraryW(path.c_str());
    if (library != nullptr)
      m_libraries.push_back(library);
    return library;
  }

  // An input method class the panel accepts.
  static void RegisterInputMethod(const std::u16string& id) {
    HKEY key = nullptr;
    const std::u16string path = u"CLSID\\" + id + u"\\IsSIPInputMethod";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static std::vector<std::pair<std::u16string, std::vector<BYTE>>> StartupValues() {
    std::vector<std::pair<std::u16string, std::vector<BYTE>>> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return values;
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      DWORD length = 256;
      BYTE data[512];
      DWORD size = sizeof data;
      if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, data, &size) != ERROR_SUCCESS)
        break;
      values.emplace_back(std::u16string(name, length), std::vector<BYTE>(data, data + size));
    }
    RegCloseKey(key);
    return values;
  }
  static void SetStartupString(const std::u16string& name, const std::u16string& text) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
  }
  static void SetStartupBinary(const std::u16string& name, std::vector<BYTE> bytes) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }

  CHeadlessScreen m_screen;
  std::filesystem::path m_root;
  std::vector<SAsked> m_asked;
  std::vector<int> m_answers;
  std::vector<SDeviceRequest> m_requests;
  std::vector<HMODULE> m_libraries;
  bool m_hadLog = false;
  std::string m_savedLog;
};
