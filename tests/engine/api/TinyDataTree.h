// A temporary device tree whose program folder "\Program Files\Kv" holds
// the tiny data set of the build as its "DATA" folder, a registry of its
// own, and the host's command line set to the program. Tests alter the
// folder before they start an engine over it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/api/ModuleRegistryValue.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/engine/base/FileTestTree.h"

class TinyDataTree : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    std::filesystem::copy(KESTRELON_TINY_DATA_DIR, m_root / "Program Files" / "Kv" / "DATA",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    m_registry = m_root / "registry";
    std::filesystem::create_directories(m_registry);
    SetRegistryFolder(m_registry.c_str());
    static const char* const kArguments[] = {"\\Program Files\\Kv\\Wendrel.exe"};
    SetCommandLineForTests(kArguments, 1);
  }
  void TearDown() override {
    SetCommandLineForTests(nullptr, 0);
    SetRegistryFolder(nullptr);
    FileTestTree::TearDown();
  }

  // A file of the data folder, by name.
  std::filesystem::path Data(const std::string& name) const {
    return m_root / "Program Files" / "Kv" / "DATA" / name;
  }
  void RemoveData(const std::string& name) { std::filesystem::remove(Data(name)); }

  // A module registry value of the engine in the tree's program folder.
  static void StoreValue(const std::u16string& name, const std::u16string& text) {
    const CWideString full =
        ModuleRegistryValueName(CWideString(u"\\Program Files\\Kv\\kestrelon"), CWideString(name.c_str()));
    const std::u16string key(full.GetText(), static_cast<size_t>(full.GetLength()));
    ASSERT_EQ(RegSetValueExW(HKEY_CLASSES_ROOT, key.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * 2)),
              ERROR_SUCCESS);
  }

  std::filesystem::path m_registry;
};
