#include "app/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <string>

#include "app/CoreHelpers.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "tests/app/AppTestSupport.h"

namespace {

TEST(UiLanguages, TableRowsInOrder) {
  const DWORD ids[] = {1033, 1031, 1036, 1049, 1034, 1043, 1040, 1045, 1046, 1055};
  const char16_t* suffixes[] = {u".htm", u"_ger.htm", u"_fre.htm", u"_rus.htm", u"_spa.htm",
                                u".htm", u".htm",     u".htm",     u".htm",     u".htm"};
  for (int i = 0; i < kUiLanguageCount; ++i) {
    const UiLanguageRecord* row = GetUiLanguageRow(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->languageId, ids[i]);
    EXPECT_EQ(std::u16string(row->pageSuffix), suffixes[i]);
    EXPECT_EQ(row->available, 1);
    EXPECT_EQ(FindUiLanguage(ids[i]), row);
  }
  EXPECT_EQ(std::u16string(GetUiLanguageRow(1)->library), u"mt_loc_ger_8.dll");
  EXPECT_EQ(std::u16string(GetUiLanguageRow(2)->name), u"Fran\u00E7ais");
  EXPECT_EQ(GetUiLanguageRow(10), nullptr);
  EXPECT_EQ(GetUiLanguageRow(-1), nullptr);
  EXPECT_EQ(FindUiLanguage(2057), nullptr);
}

// A device tree of the test's own: the program in
// \Program Files\Pembrolite Translator, the shared folder beside it.
class CUiLibraryTest : public CAppFolderTest {
protected:
  void SetUp() override {
    CAppFolderTest::SetUp();
    SetFileSystemRoot(m_root.c_str());
    SetModuleFileNameForTests(u"\\Program Files\\Pembrolite Translator\\mt_wendrel.exe");
    WriteBytes("Program Files/Pembrolite Translator/mt_wendrel.exe", "program");
    WriteBytes("Program Files/Pembrolite Shared/readme.txt", "shared");
  }
  void TearDown() override {
    for (HMODULE module : m_loaded)
      FreeLibrary(module);
    SetFileSystemRoot(nullptr);
    CAppFolderTest::TearDown();
  }
  HMODULE Load(DWORD languageId) {
    const UiLanguageRecord* row = FindUiLanguage(languageId);
    HMODULE module = row != nullptr ? LoadUiLanguageLibrary(*row) : nullptr;
    if (module != nullptr)
      m_loaded.push_back(module);
    return module;
  }
  static std::string Bytes(HMODULE module) {
    const BYTE* bytes = nullptr;
    SIZE_T size = 0;
    if (!GetDataFileImage(module, &bytes, &size))
      return "";
    return std::string(reinterpret_cast<const char*>(bytes), size);
  }
  std::vector<HMODULE> m_loaded;
};

TEST_F(CUiLibraryTest, SharedFolderFirstThenTheProgramsOwn) {
  WriteBytes("Program Files/Pembrolite Translator/mt_loc_ger_8.dll", "own german");
  HMODULE german = Load(1031);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(Bytes(german), "own german");
  WriteBytes("Program Files/Pembrolite Shared/mt_loc_ger_8.dll", "shared german");
  HMODULE shared = Load(1031);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(Bytes(shared), "shared german");
}

TEST_F(CUiLibraryTest, NoLibraryAnywhereOrNoRowLeavesTheProgramsOwn) {
  EXPECT_EQ(Load(1033), nullptr);
  WriteBytes("Program Files/Pembrolite Translator/mt_loc_eng_8.dll", "x");
  EXPECT_EQ(Load(2057), nullptr);
}

TEST(Caption, ShortNamesOfTheDirection) {
  EXPECT_EQ(std::u16string(BuildCaption(nullptr, 0, 361, 367).Get()), u"Translator Eng-Spa");
  EXPECT_EQ(std::u16string(BuildCaption(nullptr, 1, 361, 367).Get()), u"Translator Spa-Eng");
  EXPECT_EQ(std::u16string(BuildCaption(nullptr, 5, 361, 367).Get()), u"");
  EXPECT_EQ(std::u16string(BuildCaption(nullptr, -1, 361, 367).Get()), u"");
}

TEST(HelpCommandLine, TopicsAndPages) {
  struct Case {
    const char16_t* topic;
    const char16_t* page;
    const char16_t* line;
  };
  const Case cases[] = {
      {nullptr, u"mtEnEs.htm", u"PegHelp.exe file:\\Windows\\mtEnEs.htm#Main_Contents"},
      {u"Options", u"mtEnEs.htm", u"PegHelp.exe file:\\Windows\\mtEnEs.htm#Options"},
      {u"O", u"mtEnEs.htm", u"PegHelp.exe file:\\Windows\\mtEnEs.htm"},
      {u"", u"mtEnEs-Related.htm", u"PegHelp.exe file:\\Windows\\mtEnEs-Related.htm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(BuildHelpCommandLine(c.topic, c.page).Get()), c.line);
  EXPECT_EQ(HelpCodePageFor(1049), 1251u);
  EXPECT_EQ(HelpCodePageFor(3098), 1251u);
  EXPECT_EQ(HelpCodePageFor(1026), 1251u);
  EXPECT_EQ(HelpCodePageFor(1033), 1252u);
  WCHAR stem[32];
  EXPECT_EQ(std::u16string(HelpPageStem(u"mtEnEs.htm", stem)), u"mtEnEs");
  EXPECT_EQ(std::u16string(HelpPageStem(u"", stem)), u"");
  EXPECT_EQ(HelpPageStem(u"a.htm", nullptr), nullptr);
}

TEST(CoreHelpers, ResourceStringsAndSearches) {
  CResString spa = LoadResString(nullptr, 367);
  ASSERT_NE(spa.GetValueField(), nullptr);
  EXPECT_EQ(std::u16string(spa.GetValueField()), u"Spa");
  EXPECT_EQ(LoadResString(nullptr, 9999).GetValueField(), nullptr);
  const char16_t text[] = u"a.b.c";
  EXPECT_EQ(FindFirstChar(text, u'.'), text + 1);
  EXPECT_EQ(FindLastChar(text, u'.'), text + 3);
  EXPECT_EQ(FindFirstChar(text, u'x'), nullptr);
  EXPECT_EQ(FindLastChar(nullptr, u'x'), nullptr);
  CLSID a = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  CLSID b = a;
  EXPECT_FALSE(ClsidDiffers(a, b));
  b.Data4[7] = 0;
  EXPECT_TRUE(ClsidDiffers(a, b));
  CCoreHeap heap;
  auto* block = static_cast<BYTE*>(heap.Alloc(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(block[i], 0);
  heap.Free(block);
  heap.Free(nullptr);
}

}  // namespace
