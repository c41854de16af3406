// The browser's menu from the Integrator entries, and what choosing an item
// starts.
#include "browser/IEMenuExtent.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/browser/BrowserFixture.h"

namespace {

class IEMenuExtentTest : public CBrowserFixture {
protected:
  void SetUp() override {
    CBrowserFixture::SetUp();
    IUnknown* inner = CIEMenuExtent::Create(nullptr);
    ASSERT_NE(inner, nullptr);
    void* menu = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IContextMenu, &menu), S_OK);
    inner->Release();
    m_extension = static_cast<IContextMenu*>(menu);
    m_host = CreatePopupMenu();
    AppendMenuW(m_host, MF_STRING, 1, u"Copy");
    AppendMenuW(m_host, MF_STRING, 2, u"Select All");
  }
  void TearDown() override {
    m_extension->Release();
    DestroyMenu(m_host);
    CBrowserFixture::TearDown();
  }
  HRESULT Query(UINT index = 1, UINT first = 100, UINT last = 0x7FFF) {
    return m_extension->QueryContextMenu(m_host, index, first, last, CMF_NORMAL);
  }

  IContextMenu* m_extension = nullptr;
  HMENU m_host = nullptr;
};

TEST_F(IEMenuExtentTest, EnglishSpanishStartsTheTranslatorWithTheClipboardLabel) {
  AddItem(kBrowserGroup, u"Spanish-English", std::u16string(kTranslator) + u"_1");
  AddItem(kBrowserGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  EXPECT_EQ(Query(), 2);
  EXPECT_EQ(Describe(m_host),
            "Copy=1 - Show Word translation[Spanish->English=100 English->Spanish=101] Select All=2");
  EXPECT_EQ(Invoke(m_extension, 101), S_OK);
  const std::vector<std::string> expected = {
      "\\Program Files\\Pembrolite Translator\\mt_wendrel.exe|0|MT_IE_LABEL"};
  EXPECT_EQ(Launches(), expected);
}

TEST_F(IEMenuExtentTest, TheCommandLineFollowsTheProgramsNameAndSuffix) {
  struct Case {
    std::u16string value;
    std::u16string line;
  };
  const Case cases[] = {
      {std::u16string(kTranslator) + u"_0", u"0 MT_IE_LABEL"},
      {std::u16string(kShoutingTranslator) + u"_1", u"1 MT_IE_LABEL"},
      {std::u16string(kOtherProgram) + u"_1", u"1"},
      {std::u16string(kTranslator), u" MT_IE_LABEL"},
      {std::u16string(kOtherProgram), u""},
      {u"mt_wendrel.exe_0", u"0"},  // no folder: no label
      {u"\\Windows\\mt.exe_0", u"0"},
  };
  for (const Case& c : cases) {
    std::string name;
    Utf16ToUtf8(c.value.data(), c.value.size(), name);
    SCOPED_TRACE(name);
    EXPECT_EQ(BrowserCommandLine(SplitCommandValue(c.value)), c.line);
  }
}

TEST_F(IEMenuExtentTest, AProgramWithoutTheLabelGetsTheDirectionAlone) {
  AddItem(kBrowserGroup, u"Shout", std::u16string(kShoutingTranslator) + u"_0");
  AddItem(kBrowserGroup, u"View", std::u16string(kOtherProgram) + u"_1");
  AddItem(kBrowserGroup, u"Plain", std::u16string(kTranslator));
  EXPECT_EQ(Query(), 3);
  for (UINT id : {100u, 101u, 102u})
    EXPECT_EQ(Invoke(m_extension, id), S_OK);
  const std::vector<std::string> expected = {
      "\\Program Files\\Pembrolite Translator\\MT_Loud.exe|0|MT_IE_LABEL",
      "\\Windows\\viewer.exe|1",
      "\\Program Files\\Pembrolite Translator\\mt_wendrel.exe|MT_IE_LABEL",
  };
  EXPECT_EQ(Launches(), expected);
}

TEST_F(IEMenuExtentTest, PositionsSeparatorAndEmptyGroups) {
  AddEmptyGroup(u"Nothing yet");
  AddItem(u"Tools", u"English-Spanish--Fast", std::u16string(kTranslator) + u"_0");
  AddItem(u"Gone", u"Missing", u"\\Windows\\gone.exe_0");
  AddItem(u"Arrows", u"A->B", std::u16string(kOtherProgram));
  EXPECT_EQ(Query(0xFFFFFFFFu), 2);
  // The empty first group gives no separator; once an entry is kept, a
  // group whose programs are missing still gets its (empty) popup.
  EXPECT_EQ(Describe(m_host),
            "Copy=1 Select All=2 Tools[English->Spanish->->Fast=100] Gone[] Arrows[A->B=101]");
}

TEST_F(IEMenuExtentTest, ASecondMenuReplacesThePopupsAndKeepsEarlierEntries) {
  AddItem(kBrowserGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  EXPECT_EQ(Query(0), 1);
  EXPECT_EQ(Describe(m_host), "- Show Word translation[English->Spanish=100] Copy=1 Select All=2");
  HMENU second = CreatePopupMenu();
  EXPECT_EQ(m_extension->QueryContextMenu(second, 0, 200, 300, CMF_NORMAL), 1);
  EXPECT_EQ(Describe(second), "- Show Word translation[English->Spanish=200]");
  // The first menu's identifier still starts its program.
  EXPECT_EQ(Invoke(m_extension, 100), S_OK);
  EXPECT_EQ(Launches().size(), 1u);
  DestroyMenu(second);
}

TEST_F(IEMenuExtentTest, ValuesOf126CharactersAreReadAnd127LeaveTheItemOut) {
  // Programs whose paths take 124 and 125 characters, both there.
  std::u16string paths[2];
  for (size_t extra = 0; extra < 2; ++extra) {
    const std::string name = std::string(111 + extra, 'p') + ".exe";
    std::ofstream(m_device / "Windows" / name) << "#!/bin/sh\n";
    paths[extra] = u"\\Windows\\" + std::u16string(111 + extra, u'p') + u".exe";
  }
  ASSERT_EQ(paths[0].size(), 124u);
  AddItem(kBrowserGroup, u"Fits", paths[0] + u"_0");      // 126 characters
  AddItem(kBrowserGroup, u"Too long", paths[1] + u"_0");  // 127
  AddItem(kBrowserGroup, u"Bare", paths[1]);              // 125, no direction
  EXPECT_EQ(Query(), 2);
  EXPECT_EQ(Describe(m_host), "Copy=1 - Show Word translation[Fits=100 Bare=101] Select All=2");
}

TEST_F(IEMenuExtentTest, SixteenGroupsGetPopupsAndTheSeventeenthNone) {
  for (int g = 0; g < 17; ++g)
    AddItem(u"Group " + std::u16string(1, static_cast<char16_t>(u'A' + g)), u"Item", std::u16string(kOtherProgram));
  EXPECT_EQ(Query(0xFFFFFFFFu), 16);
  EXPECT_EQ(GetMenuItemCount(m_host), 2 + 1 + 16);
  WCHAR last[32] = {};
  GetMenuStringW(m_host, 18, last, 32, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(last), u"Group P");
}

TEST_F(IEMenuExtentTest, LongMenuTextsAreCutTo31Characters) {
  struct Case {
    std::u16string name;
    std::u16string text;
  };
  const Case cases[] = {
      {u"English-Spanish", u"English->Spanish"},
      {u"A--B", u"A->->B"},
      {u"A->B", u"A->B"},
      {u"trailing-", u"trailing->"},
      {std::u16string(40, u'x'), std::u16string(31, u'x')},
      {std::u16string(30, u'x') + u"-y", std::u16string(30, u'x')},  // the arrow does not fit
      {std::u16string(30, u'x') + u"->", std::u16string(30, u'x')},
      {std::u16string(29, u'x') + u"-y", std::u16string(29, u'x') + u"->"},
  };
  for (const Case& c : cases) {
    std::string name;
    Utf16ToUtf8(c.name.data(), c.name.size(), name);
    SCOPED_TRACE(name);
    EXPECT_EQ(MenuTextOfItem(c.name), c.text);
  }
}

TEST_F(IEMenuExtentTest, AnIntegerVerbIsAnOffsetFromTheFirstIdentifier) {
  AddItem(kBrowserGroup, u"View", std::u16string(kOtherProgram) + u"_1");
  AddItem(kBrowserGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  EXPECT_EQ(Query(1, 500), 2);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  info.lpVerb = VerbFromOffset(1);
  EXPECT_EQ(m_extension->InvokeCommand(&info), S_OK);
  const std::vector<std::string> expected = {
      "\\Program Files\\Pembrolite Translator\\mt_wendrel.exe|0|MT_IE_LABEL"};
  EXPECT_EQ(Launches(), expected);
}

TEST_F(IEMenuExtentTest, BadCallsAreRefusedAndUnknownCommandsStartNothing) {
  AddItem(kBrowserGroup, u"View", std::u16string(kOtherProgram) + u"_1");
  EXPECT_EQ(m_extension->QueryContextMenu(m_host, 0, 100, 99, CMF_NORMAL), E_INVALIDARG);
  EXPECT_EQ(GetMenuItemCount(m_host), 2);
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(m_extension->InvokeCommand(nullptr), E_POINTER);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info) - 1;
  info.lpVerb = VerbFromOffset(0);
  EXPECT_EQ(m_extension->InvokeCommand(&info), E_INVALIDARG);
  EXPECT_EQ(Invoke(m_extension, 777), S_OK);
  EXPECT_TRUE(Launches().empty());
}

TEST_F(IEMenuExtentTest, TheRangeOfTheHostIsNotPassed) {
  for (const char16_t* item : {u"One", u"Two", u"Three"})
    AddItem(kBrowserGroup, item, std::u16string(kOtherProgram));
  EXPECT_EQ(Query(1, 100, 101), 2);
  EXPECT_EQ(Describe(m_host), "Copy=1 - Show Word translation[One=100 Two=101] Select All=2");
}

TEST_F(IEMenuExtentTest, CommandStringsGiveTheIdentifierAsTheVerb) {
  char verb[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 0};
  EXPECT_EQ(m_extension->GetCommandString(0x12345678, GCS_VERBA, nullptr, verb, sizeof(verb)), S_OK);
  EXPECT_EQ(std::string(verb, 5), std::string("\x78\x56\x34\x12x", 5));
  EXPECT_EQ(m_extension->GetCommandString(1, GCS_VERBA, nullptr, verb, 3), E_INVALIDARG) << "no room for 4 bytes";
  char help[4] = {'h', 'h', 'h', 0};
  EXPECT_EQ(m_extension->GetCommandString(1, GCS_HELPTEXTA, nullptr, help, sizeof(help)), S_OK);
  EXPECT_EQ(help[0], 0);
  EXPECT_EQ(m_extension->GetCommandString(1, GCS_HELPTEXTA, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(m_extension->GetCommandString(9999, GCS_VALIDATEA, nullptr, nullptr, 0), S_OK);
  for (UINT kind : {GCS_VERBW, GCS_HELPTEXTW, GCS_VALIDATEW, 3u})
    EXPECT_EQ(m_extension->GetCommandString(1, kind, nullptr, verb, sizeof(verb)), E_NOTIMPL);
}

TEST_F(IEMenuExtentTest, AMissingRootGivesAnEmptyMenu) {
  EXPECT_EQ(Query(), 0);
  EXPECT_EQ(Describe(m_host), "Copy=1 Select All=2");
}

}  // namespace
