// The input panel's state: the record's size check, input methods from the
// registry, and the notes every top-level window gets of a change.

#include "platform/com/InputPanel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/Registry.h"
#include "tests/platform/user/UserFixture.h"

namespace {

class InputPanelTest : public UserTest {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ksipXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder((m_root / "kestrelon").c_str());
  }
  void TearDown() override {
    ResetInputPanelState();
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  static void AddClass(const std::u16string& clsid, const std::u16string& name, bool inputMethod) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (u"CLSID\\" + clsid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * 2));
    if (inputMethod) {
      HKEY marker = nullptr;
      RegCreateKeyExW(key, u"IsSIPInputMethod", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &marker, nullptr);
      RegCloseKey(marker);
    }
    RegCloseKey(key);
  }

  std::vector<UINT> SettingChanges(HWND window) const {
    std::vector<UINT> actions;
    for (const SLogged& entry : g_log.entries) {
      if (entry.window == window && entry.message == WM_SETTINGCHANGE)
        actions.push_back(static_cast<UINT>(entry.wParam));
    }
    return actions;
  }

  std::filesystem::path m_root;
};

TEST_F(InputPanelTest, ARecordOfAnotherSizeIsRefused) {
  for (DWORD size : {DWORD{0}, DWORD{48 - 1}, DWORD{sizeof(SIPINFO) + 1}, DWORD{sizeof(SIPINFO) - 4}}) {
    SIPINFO info{};
    info.cbSize = size;
    EXPECT_FALSE(SipGetInfo(&info)) << size;
    EXPECT_FALSE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0)) << size;
  }
  EXPECT_FALSE(SipGetInfo(nullptr));
  EXPECT_FALSE(SHSipInfo(0x1234, 0, nullptr, 0));
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  ASSERT_TRUE(SipGetInfo(&info));
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u) << "down at first";
}

TEST_F(InputPanelTest, AChangeIsToldToEveryTopLevelWindowOnce) {
  HWND first = Make(u"first", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND second = Make(u"second", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND child = Make(u"child", WS_CHILD, 0, 0, 10, 10, first);
  SIPINFO info{};
  info.cbSize = sizeof(SIPINFO);
  ASSERT_TRUE(SipGetInfo(&info));
  info.fdwFlags |= SIPF_ON;
  info.rcSipRect = RECT{0, 240, 240, 320};
  info.rcVisibleDesktop = RECT{0, 26, 240, 240};
  ASSERT_TRUE(SipSetInfo(&info));
  ASSERT_TRUE(SipSetInfo(&info)) << "the same again changes nothing";
  SIPINFO read{};
  read.cbSize = sizeof(SIPINFO);
  ASSERT_TRUE(SipGetInfo(&read));
  EXPECT_EQ(read.fdwFlags, info.fdwFlags);
  EXPECT_EQ(read.rcSipRect.top, 240);
  EXPECT_EQ(read.rcVisibleDesktop.bottom, 240);
  ASSERT_TRUE(SipShowIM(SIPF_OFF));

  EXPECT_EQ(SettingChanges(first), (std::vector<UINT>{SPI_SETSIPINFO, SPI_SETSIPINFO}));
  EXPECT_EQ(SettingChanges(second), (std::vector<UINT>{SPI_SETSIPINFO, SPI_SETSIPINFO}));
  EXPECT_TRUE(SettingChanges(child).empty());
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(InputPanelTest, InputMethodsAreTheMarkedClasses) {
  AddClass(u"{8E2C2A30-5B1D-4C8A-9F31-0A1B2C3D4E5F}", u"Letters", true);
  AddClass(u"{8E2C2A31-5B1D-4C8A-9F31-0A1B2C3D4E5F}", u"Not a method", false);
  AddClass(u"NotAnId", u"Odd", true);
  AddClass(u"{8E2C2A32-5B1D-4C8A-9F31-0A1B2C3D4E5F}", u"Numbers", true);
  static std::vector<std::u16string> names;
  names.clear();
  EXPECT_EQ(SipEnumIM([](IMENUMINFO* info) {
              names.push_back(info->szName);
              return 1;
            }),
            2);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Letters", u"Numbers"}));
  EXPECT_EQ(SipEnumIM([](IMENUMINFO*) { return 0; }), 1) << "stops when told";

  HWND window = Make(u"main", WS_OVERLAPPED, 0, 0, 100, 100);
  CLSID clsid{};
  ASSERT_TRUE(SipGetCurrentIM(&clsid));
  EXPECT_EQ(clsid, CLSID_StandardKeyboard);
  ASSERT_EQ(CLSIDFromString(u"{8E2C2A31-5B1D-4C8A-9F31-0A1B2C3D4E5F}", &clsid), NOERROR);
  EXPECT_FALSE(SipSetCurrentIM(&clsid)) << "not an input method";
  ASSERT_EQ(CLSIDFromString(u"{8E2C2A32-5B1D-4C8A-9F31-0A1B2C3D4E5F}", &clsid), NOERROR);
  ASSERT_TRUE(SipSetCurrentIM(&clsid));
  CLSID current{};
  ASSERT_TRUE(SipGetCurrentIM(&current));
  EXPECT_EQ(current, clsid);
  EXPECT_EQ(SettingChanges(window), (std::vector<UINT>{SPI_SETCURRENTIM}));
  DestroyWindow(window);
}

}  // namespace
