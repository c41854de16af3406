// A registry of its own for each test, and the whole of it as text lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/PathNames.h"
#include "platform/Registry.h"

class CRegistryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kcomXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "kestrelon").c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  // Every key and value, one line each: "root\key" or "root\key|name|type|data".
  static std::set<std::string> Dump() {
    std::set<std::string> lines;
    const struct {
      HKEY key;
      const char* name;
    } roots[] = {{HKEY_CLASSES_ROOT, "HKCR"}, {HKEY_CURRENT_USER, "HKCU"},
                 {HKEY_LOCAL_MACHINE, "HKLM"}, {HKEY_USERS, "HKU"}};
    for (const auto& root : roots)
      DumpKey(root.key, root.name, lines);
    return lines;
  }

  static std::u16string Text(HKEY root, const std::u16string& key, const char16_t* name = nullptr) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
      return u"<no key>";
    WCHAR buffer[512];
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || type != REG_SZ)
      return u"<no text>";
    return std::u16string(buffer, size / 2 - 1);
  }

  static void SetText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }

  std::filesystem::path m_root;

private:
  static std::string Utf8(const std::u16string& text) {
    std::string out;
    Utf16ToUtf8(text.data(), text.size(), out);
    return out;
  }

  static void DumpKey(HKEY key, const std::string& path, std::set<std::string>& lines) {
    lines.insert(path);
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      DWORD nameLength = 256;
      BYTE data[1024];
      DWORD size = sizeof(data);
      DWORD type = 0;
      if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
        break;
      std::string text;
      if (type == REG_SZ)
        text = Utf8(std::u16string(reinterpret_cast<const char16_t*>(data), size / 2 - 1));
      else if (type == REG_DWORD)
        text = std::to_string(*reinterpret_cast<const DWORD*>(data));
      lines.insert(path + "|" + Utf8(std::u16string(name, nameLength)) + "|" + std::to_string(type) +
                   "|" + text);
    }
    for (DWORD index = 0;; ++index) {
      WCHAR name[256];
      DWORD nameLength = 256;
      if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      HKEY sub = nullptr;
      const std::u16string subName(name, nameLength);
      if (RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS)
        continue;
      DumpKey(sub, path + "\\" + Utf8(subName), lines);
      RegCloseKey(sub);
    }
  }
};
