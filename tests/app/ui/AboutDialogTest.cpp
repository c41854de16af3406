#include "app/ui/AboutDialog.h"

#include <gtest/gtest.h>

TEST(AboutDialog, VersionFromProductId) {
  struct Case {
    const char16_t* id;
    const char16_t* version;
  };
  for (const Case c : {
           Case{u"MT-RUDI-ENES-T-1234", u"1.2.34"},
           Case{u"MT-RUDI-ENES-T-1114", u"1.1.14"},
           Case{u"-1234", u"1.2.34"},
           Case{u"MT-12345", u"1.2.34"},   // the first four after the '-'
           Case{u"MT1234", u""},           // no '-'
           Case{u"MT-123", u""},           // too short after it
           Case{u"MT-1234-", u"1.2.34"},   // a final '-' is not the one
           Case{u"-", u""},
           Case{u"", u""},
       })
    EXPECT_EQ(VersionFromProductId(c.id), c.version) << std::u16string(c.id).size();
  EXPECT_EQ(VersionFromProductId(nullptr), u"");
}

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/ui/SiteSettings.h"
#include "platform/controls/Dialog.h"
#include "platform/shell/MenuBar.h"
#include "tests/platform/user/UserFixture.h"
#include "tests/support/Golden.h"

namespace {

// Runs a script at the end of the dialog's initialisation, then taps Done.
class CScriptedAbout : public CAboutDialog {
public:
  explicit CScriptedAbout(std::function<void(CScriptedAbout&)> script) : m_script(std::move(script)) {}
  INT_PTR OnInitDialog(LPARAM userValue) override {
    const INT_PTR answer = CAboutDialog::OnInitDialog(userValue);
    if (m_script)
      m_script(*this);
    PostMessageW(GetWindow(), WM_COMMAND, IDOK, 0);
    return answer;
  }
  HWND Control(int id) const { return GetDlgItem(GetWindow(), id); }
  std::u16string Text(int id) const {
    WCHAR text[256] = {};
    GetWindowTextW(Control(id), text, 256);
    return text;
  }
  RECT Place(int id) const {
    RECT r{};
    GetWindowRect(Control(id), &r);
    MapWindowPoints(nullptr, GetWindow(), reinterpret_cast<LPPOINT>(&r), 2);
    return r;
  }
  LONG FontHeight() const {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(Control(kAboutNotice), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  }

private:
  std::function<void(CScriptedAbout&)> m_script;
};

bool Shown(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

constexpr int kAllControls[] = {kAboutTopLogo, kAboutTopLogoWide, kAboutSideLogo, kAboutSideLogoWide,
                                kAboutTitle,   kAboutMoreInfo,    kAboutProductIdLabel, kAboutProductId,
                                kAboutNotice,  kAboutSupportLine, kAboutSupportLink,    kAboutWebLink};

class CAboutDialogTest : public UserTest {
protected:
  ~CAboutDialogTest() override { UnregisterMenuBarClasses(); }
  INT_PTR Run(CScriptedAbout& dialog, int language = 9, LPCWSTR productId = u"MT-RUDI-ENES-T-1234",
              LPCWSTR suffix = u"") {
    dialog.SetContents(u"Pembrolite Translator 2008 English-Spanish", productId, language, suffix);
    const SIZE screen = Screen().ScreenSize();
    HWND owner = Make(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, screen.cx, screen.cy);
    const INT_PTR answer = dialog.DoModal(kAboutDialogTemplate, owner, nullptr, 0);
    DestroyWindow(owner);
    return answer;
  }
  // Turns the screen, puts the dialog's menu bar at the new bottom and
  // tells the dialog, as the shell does.
  void Rotate(CScriptedAbout& dialog, SIZE screen) {
    Screen().SetScreenSize(screen);
    if (HWND bar = Screen().FindByClass(kMenuBarClass)) {
      RECT r{};
      GetWindowRect(bar, &r);
      SetWindowPos(bar, nullptr, 0, screen.cy - (r.bottom - r.top), screen.cx, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(dialog.GetWindow(), WM_SETTINGCHANGE, 0x3002, 0);
  }
};

}  // namespace

TEST(AboutDialog, TextGroupsByLanguage) {
  struct Case {
    int language;
    UINT base;
  };
  for (auto [language, base] : {Case{9, 20200}, Case{7, 20210}, Case{10, 20220}, Case{12, 20230}, Case{25, 20240},
                                Case{19, 20320}, Case{16, 20330}, Case{21, 20340}, Case{22, 20350}, Case{31, 20360},
                                Case{3, 20200}, Case{0, 20200}})
    EXPECT_EQ(AboutTextGroup(language), base) << language;
}

TEST_F(CAboutDialogTest, TheTitleLineCarriesTheVersionAndTheSuffix) {
  std::u16string title, support, notice;
  CScriptedAbout dialog([&](CScriptedAbout& about) {
    title = about.Text(kAboutTitle);
    support = about.Text(kAboutSupportLine);
    notice = about.Text(kAboutNotice);
    EXPECT_EQ(about.Text(kAboutProductId), u"MT-RUDI-ENES-T-1234");
    EXPECT_EQ(about.Text(kAboutSupportLink), site::kSupportAddress);
    EXPECT_EQ(about.Text(kAboutWebLink), site::kWebSiteName);
    EXPECT_TRUE(Shown(about.Control(kAboutTopLogo)));
    EXPECT_FALSE(Shown(about.Control(kAboutSideLogo)));
    EXPECT_FALSE(Shown(about.Control(kAboutTopLogoWide)));
  });
  EXPECT_EQ(Run(dialog, 9, u"MT-RUDI-ENES-T-1234", u" Talking"), 1);
  EXPECT_EQ(title, u"Pembrolite Translator 2008 English-Spanish Version 1.2.34 Talking\n");
  // The address stands on a line of its own; the notice's second line
  // ends with the site's name.
  EXPECT_EQ(support, std::u16string(u"Technical support at\n") + site::kSupportAddress);
  EXPECT_NE(notice.find(std::u16string(site::kWebSiteName) + u"\n"), std::u16string::npos);
}

TEST_F(CAboutDialogTest, TextsFollowTheInterfaceLanguage) {
  struct Case {
    int language;
    const char16_t* version;
    const char16_t* moreInfo;
  };
  for (auto [language, version, moreInfo] :
       {Case{10, u"Versión", u"Más información..."}, Case{7, u"Version", u"Details..."},
        Case{3, u"Version", u"More info..."}}) {
    std::u16string title, link;
    CScriptedAbout dialog([&](CScriptedAbout& about) {
      title = about.Text(kAboutTitle);
      link = about.Text(kAboutMoreInfo);
    });
    Run(dialog, language);
    EXPECT_NE(title.find(std::u16string(u" ") + version + u" 1.2.34"), std::u16string::npos) << language;
    EXPECT_EQ(link, moreInfo) << language;
  }
}

TEST_F(CAboutDialogTest, AnIdentifierWithoutAVersionShowsTheTitleAlone) {
  std::u16string title;
  CScriptedAbout dialog([&](CScriptedAbout& about) { title = about.Text(kAboutTitle); });
  Run(dialog, 9, u"MT1234", u" Talking");
  EXPECT_EQ(title, u"Pembrolite Translator 2008 English-Spanish Talking\n");
}

TEST_F(CAboutDialogTest, TwoRotationsReturnEveryControlToItsPortraitTop) {
  std::vector<LONG> before, landscape, after;
  CScriptedAbout dialog([&](CScriptedAbout& about) {
    for (int id : kAllControls)
      before.push_back(about.Place(id).top);
    Rotate(about, SIZE{320, 240});
    EXPECT_FALSE(about.InPortraitArrangement());
    EXPECT_EQ(about.Place(kAboutTitle).top, 4);
    EXPECT_TRUE(Shown(about.Control(kAboutSideLogo)));
    EXPECT_FALSE(Shown(about.Control(kAboutTopLogo)));
    // The texts stand right of the side logo.
    EXPECT_GT(about.Place(kAboutTitle).left, about.Place(kAboutSideLogo).right);
    Rotate(about, SIZE{240, 320});
    EXPECT_TRUE(about.InPortraitArrangement());
    Rotate(about, SIZE{320, 240});
    Rotate(about, SIZE{240, 320});
    for (int id : kAllControls)
      after.push_back(about.Place(id).top);
  });
  Run(dialog);
  EXPECT_EQ(after, before);
}

TEST_F(CAboutDialogTest, SquareScreensShrinkTheDialogFont) {
  auto fontAt = [&](SIZE screen) {
    Screen().SetScreenSize(screen);
    LONG height = 0;
    CScriptedAbout dialog([&](CScriptedAbout& about) { height = about.FontHeight(); });
    Run(dialog);
    return height;
  };
  const LONG narrow = fontAt(SIZE{240, 320});
  const LONG wide = fontAt(SIZE{480, 640});
  EXPECT_EQ(fontAt(SIZE{240, 240}), narrow - 2);
  EXPECT_EQ(fontAt(SIZE{480, 480}), wide - 3);
  Screen().SetScreenSize(SIZE{240, 320});
}

TEST_F(CAboutDialogTest, ALogoTapOpensTheSiteStartPage) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kabout" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "bin");
  const std::string fake = (folder / "bin" / "xdg-open").string();
  std::ofstream(fake) << "#!/bin/sh\nexit 0\n";
  chmod(fake.c_str(), 0700);
  const char* path = getenv("PATH");
  const std::optional<std::string> savedPath = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
  const char* log = getenv("KESTRELON_LAUNCH_LOG");
  const std::optional<std::string> savedLog = log != nullptr ? std::optional<std::string>(log) : std::nullopt;
  setenv("PATH", ((folder / "bin").string() + ":" + savedPath.value_or("/usr/bin:/bin")).c_str(), 1);
  setenv("KESTRELON_LAUNCH_LOG", (folder / "launch.log").c_str(), 1);

  CScriptedAbout dialog([&](CScriptedAbout& about) {
    SendMessageW(about.Control(kAboutTopLogo), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  });
  Run(dialog);

  std::stringstream text;
  text << std::ifstream(folder / "launch.log").rdbuf();
  const std::string logged = text.str();
  if (savedPath)
    setenv("PATH", savedPath->c_str(), 1);
  if (savedLog)
    setenv("KESTRELON_LAUNCH_LOG", savedLog->c_str(), 1);
  else
    unsetenv("KESTRELON_LAUNCH_LOG");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(logged, "\\Windows\\iexplore.exe\txdg-open\thttps://www.example.com/?mobile=yes\n");
}

TEST_F(CAboutDialogTest, GoldensInPortraitAndLandscape) {
  bool portrait = false, landscape = false;
  CScriptedAbout dialog([&](CScriptedAbout& about) {
    ShowWindow(about.GetWindow(), SW_SHOW);
    RedrawWindow(about.GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    portrait = MatchesGolden(Screen().Composite(), std::string(KESTRELON_PANE_GOLDEN_DIR) + "/about-240x320.png");
    Rotate(about, SIZE{320, 240});
    RedrawWindow(about.GetWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    landscape = MatchesGolden(Screen().Composite(), std::string(KESTRELON_PANE_GOLDEN_DIR) + "/about-320x240.png");
    Screen().SetScreenSize(SIZE{240, 320});
  });
  Run(dialog);
  EXPECT_TRUE(portrait);
  EXPECT_TRUE(landscape);
}
