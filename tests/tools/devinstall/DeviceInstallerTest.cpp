// The device installer on a device tree in a temporary folder with the
// translator package's hook library: an installation and its undoing, a
// hook that stops the installation, a refused manifest.
#include "tools/devinstall/DeviceInstaller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/Version.h"

namespace {

namespace fs = std::filesystem;

void DumpKey(HKEY root, const std::string& rootName, const std::u16string& path, std::vector<std::string>& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  std::string path8;
  Utf16ToUtf8(path.data(), path.size(), path8);
  out.push_back(rootName + "\\" + path8);
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD length = 256;
    BYTE data[1024];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueW(key, index, name, &length, nullptr, &type, data, &size) != ERROR_SUCCESS)
      break;
    std::string name8;
    Utf16ToUtf8(name, length, name8);
    out.push_back(rootName + "\\" + path8 + " [" + name8 + "] " + std::to_string(type) + " " +
                  std::string(reinterpret_cast<char*>(data), size));
  }
  std::vector<std::u16string> children;
  for (DWORD index = 0;; ++index) {
    WCHAR name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    children.push_back(path.empty() ? std::u16string(name, length) : path + u"\\" + std::u16string(name, length));
  }
  RegCloseKey(key);
  for (const std::u16string& child : children)
    DumpKey(root, rootName, child, out);
}

class DeviceInstallerTest : public ::testing::Test {
protected:
  DeviceInstallerTest() : m_screen(SIZE{240, 320}) {}
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ksinstXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    fs::create_directories(m_root / "device" / "Windows");
    SetFileSystemRoot((m_root / "device").c_str());
    SetRegistryFolder((m_root / "device").c_str());
    HKEY init = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"init", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &init, nullptr);
    const char16_t shell[] = u"shell32.exe";
    RegSetValueExW(init, u"Launch50", 0, REG_SZ, reinterpret_cast<const BYTE*>(shell), sizeof shell);
    RegCloseKey(init);
    SetMessageBoxAnswerer([this](HWND, const std::u16string&, const std::u16string& caption, UINT type) {
      m_captions.push_back(caption);
      if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
      }
      return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    // The package: its hook library, a program, a folder of data.
    const fs::path package = m_root / "package";
    fs::create_directories(package / "bin");
    fs::create_directories(package / "DATA" / "sub");
    fs::copy_file(KESTRELON_SETUP_MT, package / "setup_mt.dll");
    Put(package / "bin" / "tool.exe", "#!/bin/sh\nexit 0\n");
    fs::permissions(package / "bin" / "tool.exe", fs::perms::owner_all);
    Put(package / "DATA" / "a.txt", "a");
    Put(package / "DATA" / "sub" / "b.txt", "b");
    m_package = u"\\host" + Utf8ToUtf16(package.string());
    for (char16_t& unit : m_package)
      if (unit == u'/')
        unit = u'\\';
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    SetVersionForTests(0, 0);
    RunThreadEndHooks();
    SetRegistryFolder(nullptr);
    SetFileSystemRoot(nullptr);
    fs::remove_all(m_root);
  }
  static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  void WriteManifest(const std::string& extra = std::string()) {
    Put(m_root / "package" / "package.txt",
        "product\tTool\nfolder\t\\Program Files\\Tool\nhooks\tsetup_mt.dll\n"
        "file\tbin/tool.exe\t%InstallDir%\\tool.exe\n"
        "tree\tDATA\t%InstallDir%\\DATA\n"
        "reg\tHKCU\tSoftware\\Tesvar\\Integrator\\Explorer\\Translate the text\\English-Spanish\t\tREG_SZ\t"
        "%InstallDir%\\tool.exe_0\n"
        "shortcut\t\\Windows\\Start Menu\\Programs\\Tool.lnk\t%InstallDir%\\tool.exe\n" +
            extra);
  }
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "device")) {
      const std::string name = fs::relative(entry.path(), m_root / "device").string();
      if (name.rfind("registry.txt", 0) != 0)
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Registry() {
    std::vector<std::string> lines;
    DumpKey(HKEY_CLASSES_ROOT, "HKCR", u"", lines);
    DumpKey(HKEY_CURRENT_USER, "HKCU", u"", lines);
    DumpKey(HKEY_LOCAL_MACHINE, "HKLM", u"", lines);
    return lines;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(m_root / "device" / path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  CHeadlessScreen m_screen;
  fs::path m_root;
  std::u16string m_package;
  std::vector<std::u16string> m_captions;
  std::vector<int> m_answers;
};

TEST_F(DeviceInstallerTest, InstallsAPackageAndUninstallsItBackToTheTreeAndRegistryBefore) {
  WriteManifest();
  const std::vector<std::string> treeBefore = Tree();
  const std::vector<std::string> registryBefore = Registry();
  CDeviceInstaller installer;
  ASSERT_EQ(installer.Install(m_package), EInstallOutcome::Done) << installer.Message();
  EXPECT_EQ(Read("Program Files/Tool/DATA/sub/b.txt"), "b");
  EXPECT_TRUE((fs::status(m_root / "device" / "Program Files" / "Tool" / "tool.exe").permissions() &
               fs::perms::owner_exec) != fs::perms::none);
  EXPECT_EQ(Read("Windows/Start Menu/Programs/Tool.lnk"), "30#\"\\Program Files\\Tool\\tool.exe\"");
  EXPECT_TRUE(fs::exists(m_root / "device" / "Windows" / "AppMgr" / "Tool.dll"));
  const std::vector<std::string> registry = Registry();
  EXPECT_NE(std::find(registry.begin(), registry.end(),
                      "HKCU\\Software\\Tesvar\\Integrator\\Explorer\\Translate the text\\English-Spanish"),
            registry.end());
  EXPECT_EQ(m_captions, (std::vector<std::u16string>{u"Pembrolite Installation"}));

  // Again over it: the hook hears of the earlier installation.
  ASSERT_EQ(installer.Install(m_package), EInstallOutcome::Done) << installer.Message();

  m_captions.clear();
  ASSERT_EQ(installer.Uninstall(u"Tool"), EInstallOutcome::Done) << installer.Message();
  EXPECT_EQ(m_captions, (std::vector<std::u16string>{u"Pembrolite Translator 2008"}));
  EXPECT_EQ(Tree(), treeBefore);
  EXPECT_EQ(Registry(), registryBefore);
  EXPECT_EQ(installer.Uninstall(u"Tool"), EInstallOutcome::NotInstalled);
}

TEST_F(DeviceInstallerTest, AHookThatAnswersOneLeavesTheTreeAndRegistryAsTheyWere) {
  WriteManifest();
  SetVersionForTests(3, 0);
  m_answers = {IDNO};
  const std::vector<std::string> treeBefore = Tree();
  const std::vector<std::string> registryBefore = Registry();
  CDeviceInstaller installer;
  EXPECT_EQ(installer.Install(m_package), EInstallOutcome::StoppedByHook);
  EXPECT_EQ(m_captions, (std::vector<std::u16string>{u"Installation"}));
  EXPECT_EQ(Tree(), treeBefore);
  EXPECT_EQ(Registry(), registryBefore);
}

TEST_F(DeviceInstallerTest, ABadManifestIsRefusedWithItsLineBeforeAnythingHappens) {
  WriteManifest("file\t../outside\t\\x\n");
  const std::vector<std::string> treeBefore = Tree();
  CDeviceInstaller installer;
  EXPECT_EQ(installer.Install(m_package), EInstallOutcome::BadPackage);
  EXPECT_EQ(installer.Message().rfind("package.txt:8: ", 0), 0u) << installer.Message();
  EXPECT_TRUE(m_captions.empty());
  EXPECT_EQ(Tree(), treeBefore);
  EXPECT_EQ(installer.Install(u"\\host\\nowhere"), EInstallOutcome::BadPackage);
}

}  // namespace
