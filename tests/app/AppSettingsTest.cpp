#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/AppTestSupport.h"

namespace {

const char16_t kKey[] = u"Software\\Pembrolite\\MTENES";

class CAppSettingsTest : public CAppFolderTest {
protected:
  void SetUp() override {
    CAppFolderTest::SetUp();
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, 0, nullptr, &m_key, nullptr), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(m_key);
    CAppFolderTest::TearDown();
  }
  void StoreDword(const char16_t* name, DWORD value) {
    RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  void StoreText(const char16_t* name, const std::u16string& text) {
    RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
  }
  // The stored DWORD, or -1 when there is none of that type.
  int64_t Stored(const char16_t* name) {
    DWORD type = 0, value = 0, size = 4;
    if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      return -1;
    return value;
  }
  DWORD ValueCount() {
    DWORD values = 0;
    RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    return values;
  }
  HKEY m_key = nullptr;
};

TEST_F(CAppSettingsTest, FreshInstallationRunsWithDefaultsAndWritesNothing) {
  CAppSettings s(kKey, 240);
  EXPECT_EQ(ValueCount(), 0u);
  EXPECT_EQ(s.MiddleYKbd.Value(), 114);
  EXPECT_EQ(s.MiddleYNoKbd.Value(), 153);
  EXPECT_EQ(s.MiddleYKbdRotated.Value(), 85);
  EXPECT_EQ(s.MiddleYNoKbdRotated.Value(), 114);
  EXPECT_EQ(s.MiddleX.Value(), 120);
  EXPECT_FALSE(s.VerticalSplitter);
  EXPECT_TRUE(s.AutoTranslate);
  EXPECT_EQ(s.LangIndex.Value(), 0);
  EXPECT_EQ(s.TargLangIndex.Value(), 1);
  EXPECT_EQ(std::u16string(s.Font1), u"Tahoma");
  EXPECT_EQ(s.FontSize1.Value(), 14);
  EXPECT_EQ(std::u16string(s.Font2), u"Tahoma");
  EXPECT_EQ(s.FontSize2.Value(), 14);
  EXPECT_EQ(s.InterfaceLang.Value(), 1033);
  EXPECT_EQ(std::u16string(s.LogFileName), u"");
  EXPECT_EQ(std::u16string(s.RecentFile[4]), u"");
  EXPECT_TRUE(s.Popup_Enabled);
  EXPECT_FALSE(s.Popup_InTop);
  EXPECT_EQ(s.Popup_X.Value(), 20);
  EXPECT_EQ(s.Popup_Y.Value(), 30);
  EXPECT_TRUE(s.HT);
  EXPECT_TRUE(s.SourceToolbar);
  EXPECT_TRUE(s.TargetToolbar);
  EXPECT_EQ(s.UnfoundSelection.Value(), 0);
  EXPECT_EQ(s.UnderLineColor.Value(), 0);
  EXPECT_TRUE(s.ShowTips);
  EXPECT_FALSE(s.AutoTranslateTimer);
  const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};
  for (int i = 0; i < kUnderlineColorCount; ++i)
    EXPECT_EQ(s.UnderlineColors[i], colours[i]);
  EXPECT_EQ(ValueCount(), 0u);
}

TEST_F(CAppSettingsTest, SplitDefaultsFollowTheScreen) {
  CAppSettings wide(kKey, 480);
  EXPECT_EQ(wide.MiddleYKbd.Value(), 228);
  EXPECT_EQ(wide.MiddleYNoKbd.Value(), 306);
  EXPECT_EQ(wide.MiddleYKbdRotated.Value(), 170);
  EXPECT_EQ(wide.MiddleYNoKbdRotated.Value(), 228);
  EXPECT_EQ(wide.MiddleX.Value(), 240);
  EXPECT_EQ(ValueCount(), 0u);
}

TEST_F(CAppSettingsTest, StoredZeroSplitIsReplacedAndWrittenBack) {
  for (int width : {240, 480}) {
    StoreDword(u"MiddleYKbd", 0);
    StoreDword(u"MiddleX", 77);
    CAppSettings s(kKey, width);
    int expected = width == 240 ? 114 : 228;
    EXPECT_EQ(s.MiddleYKbd.Value(), expected);
    EXPECT_EQ(Stored(u"MiddleYKbd"), expected);
    EXPECT_EQ(s.MiddleX.Value(), 77);
    EXPECT_EQ(Stored(u"MiddleYNoKbd"), -1);
  }
}

TEST_F(CAppSettingsTest, ReadingClampsInMemoryOnly) {
  StoreDword(u"FontSize1", 100);
  StoreDword(u"Popup_X", static_cast<DWORD>(-50));
  CAppSettings s(kKey, 240);
  EXPECT_EQ(s.FontSize1.Value(), 72);
  EXPECT_EQ(Stored(u"FontSize1"), 100);
  EXPECT_EQ(s.Popup_X.Value(), -10);
  s.FontSize1 = s.FontSize1.Value();
  EXPECT_EQ(Stored(u"FontSize1"), 72);
}

TEST_F(CAppSettingsTest, AssignmentClampsAndWritesAtOnce) {
  CAppSettings s(kKey, 240);
  struct Case {
    CRangedIntSetting* setting;
    const char16_t* name;
    int32_t assigned, stored;
  };
  const Case cases[] = {
      {&s.LangIndex, u"LangIndex", -5, 0},    {&s.LangIndex, u"LangIndex", 400, 100},
      {&s.Popup_Y, u"Popup_Y", 400, 320},     {&s.Popup_Y, u"Popup_Y", -11, -10},
      {&s.FontSize2, u"FontSize2", 7, 8},     {&s.FontSize2, u"FontSize2", 20, 20},
  };
  for (const Case& c : cases) {
    *c.setting = c.assigned;
    EXPECT_EQ(c.setting->Value(), c.stored) << c.assigned;
    EXPECT_EQ(static_cast<int32_t>(Stored(c.name)), c.stored) << c.assigned;
  }
  s.TargLangIndex = s.LangIndex;
  EXPECT_EQ(Stored(u"TargLangIndex"), 100);
}

TEST_F(CAppSettingsTest, UnchangedAssignmentWritesAgain) {
  CAppSettings s(kKey, 240);
  s.ShowTips = true;
  EXPECT_EQ(Stored(u"ShowTips"), 1);
  RegDeleteValueW(m_key, u"ShowTips");
  s.ShowTips = true;
  EXPECT_EQ(Stored(u"ShowTips"), 1);
  s.InterfaceLang = 1033;
  EXPECT_EQ(Stored(u"InterfaceLang"), 1033);
}

TEST_F(CAppSettingsTest, ValuesOfTheWrongTypeReadTheirDefaults) {
  StoreDword(u"Font1", 5);
  StoreText(u"FontSize2", u"30");
  StoreText(u"AutoTranslate", u"0");
  BYTE bytes[4] = {1, 0, 0, 0};
  RegSetValueExW(m_key, u"InterfaceLang", 0, REG_BINARY, bytes, 4);
  StoreDword(u"VerticalSplitter", 7);
  CAppSettings s(kKey, 240);
  EXPECT_EQ(std::u16string(s.Font1), u"Tahoma");
  EXPECT_EQ(s.FontSize2.Value(), 14);
  EXPECT_TRUE(s.AutoTranslate);
  EXPECT_EQ(s.InterfaceLang.Value(), 1033);
  EXPECT_TRUE(s.VerticalSplitter);
  s.VerticalSplitter = true;
  EXPECT_EQ(Stored(u"VerticalSplitter"), 1);
}

TEST_F(CAppSettingsTest, TextsAreWrittenWithTheirNulAndReadBack) {
  {
    CAppSettings s(kKey, 240);
    s.Font1 = u"Courier New";
    s.RecentFile[2] = u"\\My Documents\\a.txt";
    s.LogFileName = nullptr;
    s.Font2 = s.Font2;
  }
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(m_key, u"Font1", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, (11u + 1) * 2);
  CAppSettings again(kKey, 240);
  EXPECT_EQ(std::u16string(again.Font1), u"Courier New");
  EXPECT_EQ(std::u16string(again.RecentFile[2]), u"\\My Documents\\a.txt");
  EXPECT_EQ(std::u16string(again.LogFileName), u"");
  EXPECT_EQ(std::u16string(again.Font2), u"Tahoma");
}

TEST_F(CAppSettingsTest, TimesAreEightBinaryBytesLowHalfFirst) {
  const FILETIME zero = {0, 0};
  {
    CFileTimeSetting t(m_key, u"LFTUP", zero);
    t = FILETIME{0x04030201, 0x08070605};
  }
  BYTE data[16] = {};
  DWORD type = 0, size = sizeof(data);
  ASSERT_EQ(RegQueryValueExW(m_key, u"LFTUP", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  ASSERT_EQ(size, 8u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(data[i], i + 1);
  CFileTimeSetting back(m_key, u"LFTUP", zero);
  EXPECT_EQ(back.Value().dwLowDateTime, 0x04030201u);
  EXPECT_EQ(back.Value().dwHighDateTime, 0x08070605u);
  StoreDword(u"LFTCHK", 3);
  CFileTimeSetting wrong(m_key, u"LFTCHK", FILETIME{9, 9});
  EXPECT_EQ(wrong.Value().dwLowDateTime, 9u);
}

TEST_F(CAppSettingsTest, ReloadTakesOverWhatChanged) {
  CAppSettings s(kKey, 240);
  EXPECT_FALSE(s.Reload());
  StoreDword(u"LangIndex", 1);
  StoreText(u"Font2", u"Arial");
  StoreDword(u"Popup_Y", 999);
  EXPECT_TRUE(s.Reload());
  EXPECT_EQ(s.LangIndex.Value(), 1);
  EXPECT_EQ(std::u16string(s.Font2), u"Arial");
  EXPECT_EQ(s.Popup_Y.Value(), 320);
  EXPECT_FALSE(s.Reload());
}

TEST_F(CAppSettingsTest, WithoutAKeyEverythingReadsDefaultsAndWritesAreLost) {
  CAppSettings s(u"", 240);
  EXPECT_EQ(s.Key(), nullptr);
  s.LangIndex = 1;
  EXPECT_EQ(s.LangIndex.Value(), 1);
  EXPECT_EQ(ValueCount(), 0u);
}

}  // namespace
