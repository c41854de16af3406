// A device tree of its own for each test (a translator program, another
// program and a text file), a registry of its own with the Integrator
// entries the test writes (and the whole of it as text), the launch log,
// and the menus as text.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "browser/IntegratorMenu.h"
#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/com/ContextMenu.h"
#include "platform/user/Menu.h"
#include "tests/platform/com/RegistryFixture.h"

inline constexpr char16_t kTranslator[] = u"\\Program Files\\Pembrolite Translator\\mt_wendrel.exe";
inline constexpr char16_t kShoutingTranslator[] = u"\\Program Files\\Pembrolite Translator\\MT_Loud.exe";
inline constexpr char16_t kOtherProgram[] = u"\\Windows\\viewer.exe";
inline constexpr char16_t kBrowserGroup[] = u"Show Word translation";

class CBrowserFixture : public CRegistryFixture {
protected:
  void SetUp() override {
    CRegistryFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "kbrowserXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_device = pattern;
    std::filesystem::create_directories(m_device / "Program Files" / "Pembrolite Translator");
    std::filesystem::create_directories(m_device / "Windows");
    std::filesystem::create_directories(m_device / "My Documents" / "two words");
    for (const char* program : {"Program Files/Pembrolite Translator/mt_wendrel.exe",
                                "Program Files/Pembrolite Translator/MT_Loud.exe", "Windows/viewer.exe"}) {
      const std::filesystem::path path = m_device / program;
      std::ofstream(path) << "#!/bin/sh\nexit 0\n";
      chmod(path.c_str(), 0700);
    }
    std::ofstream(m_device / "My Documents" / "two words" / "a b.txt") << "The house.\n";
    const char* log = getenv("KESTRELON_LAUNCH_LOG");
    if (log != nullptr)
      m_savedLog = log;
    setenv("KESTRELON_LAUNCH_LOG", (m_device / "launch.log").c_str(), 1);
    SetFileSystemRoot(m_device.c_str());
  }
  void TearDown() override {
    SetFileSystemRoot(nullptr);
    if (m_savedLog)
      setenv("KESTRELON_LAUNCH_LOG", m_savedLog->c_str(), 1);
    else
      unsetenv("KESTRELON_LAUNCH_LOG");
    std::filesystem::remove_all(m_device);
    CRegistryFixture::TearDown();
  }

  // Writes the item of the group with its command value.
  static void AddItem(const std::u16string& group, const std::u16string& item, const std::u16string& value) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(kIntegratorRoot) + group + u"\\" + item;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // A group key without items.
  static void AddEmptyGroup(const std::u16string& group) {
    HKEY key = nullptr;
    const std::u16string path = std::u16string(kIntegratorRoot) + group;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The menu as text: "text=id" for an item, "-" for a separator,
  // "text[...]" for a popup with its items.
  static std::string Describe(HMENU menu) {
    std::string out;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      if (i != 0)
        out += ' ';
      WCHAR text[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
      std::string utf8;
      Utf16ToUtf8(text, std::char_traits<char16_t>::length(text), utf8);
      const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      if ((state & MF_SEPARATOR) != 0) {
        out += "-";
      } else if (HMENU sub = GetSubMenu(menu, i); sub != nullptr) {
        out += utf8 + "[" + Describe(sub) + "]";
      } else {
        out += utf8 + "=" + std::to_string(GetMenuItemID(menu, i));
      }
    }
    return out;
  }

  // The started programs' words after the program's own path, one line a
  // start: "<device path>|<word>|<word>...".
  std::vector<std::string> Launches() const {
    std::vector<std::string> lines;
    std::ifstream in(m_device / "launch.log");
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::stringstream split(line);
      std::string field;
      while (std::getline(split, field, '\t'))
        fields.push_back(field);
      std::string joined = fields.empty() ? std::string() : fields[0];
      for (size_t i = 2; i < fields.size(); ++i)
        joined += "|" + fields[i];
      lines.push_back(joined);
    }
    return lines;
  }

  // InvokeCommand with the verb GetCommandString gave for the identifier.
  static HRESULT Invoke(IContextMenu* menu, UINT id) {
    char verb[4] = {};
    EXPECT_EQ(menu->GetCommandString(id, GCS_VERBA, nullptr, verb, sizeof(verb)), S_OK);
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.lpVerb = verb;
    return menu->InvokeCommand(&info);
  }

  std::filesystem::path m_device;
  std::optional<std::string> m_savedLog;
};
