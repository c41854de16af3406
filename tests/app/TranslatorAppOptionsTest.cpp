// The Options dialog: opening and switching pages, Done writing every
// setting of the three pages and applying them, the unknown-word sample,
// the font sizes, the General page's columns and the pages' scrolling with
// the input panel up.
#include <string>

#include "app/OptionsSheet.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TabControl.h"
#include "platform/gdi/Gdi.h"
#include "tests/app/TranslatorAppTestFixture.h"
#include "tests/support/Golden.h"

namespace {

constexpr UINT kOptionsCommand = 45006;

// Counts what Done applies.
class COptionsTranslator : public CTestTranslator {
public:
  explicit COptionsTranslator(const CProductInfo& product) : CTranslatorApp(), CTestTranslator(product) {}
  bool LoadInterfaceLanguage(int languageId, bool rebuild) override {
    ++languageLoads;
    return CTestTranslator::LoadInterfaceLanguage(languageId, rebuild);
  }
  void SetDirection(int direction) override {
    ++directionChanges;
    CTestTranslator::SetDirection(direction);
  }
  int languageLoads = 0;
  int directionChanges = 0;
};

class OptionsTest : public TranslatorAppTest {
protected:
  explicit OptionsTest(SIZE screen = SIZE{240, 320}) : TranslatorAppTest(screen) {}
  ~OptionsTest() override { ResetInputPanelState(); }

  COptionsTranslator& MakeOptionsApp() {
    auto app = std::make_unique<COptionsTranslator>(m_product);
    COptionsTranslator& ref = *app;
    m_app = std::move(app);
    EXPECT_TRUE(ref.CreateWindows());
    Pump();
    return ref;
  }

  HWND Open() {
    SendMessageW(m_app->m_mainWindow, WM_COMMAND, kOptionsCommand, 0);
    Pump();
    return OptionsSheet().Window();
  }
  static HWND PageWindow(int index) { return OptionsSheet().Page(index).window; }
  static void Done() {
    SendMessageW(OptionsSheet().Window(), WM_COMMAND, IDOK, 0);
    Pump();
  }
  // A tap on a tab, as the user makes it.
  static void TapTab(int index) {
    HWND tab = OptionsSheet().TabControl();
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tab, WM_LBUTTONUP, 0, at);
    Pump();
  }
  // A list's choice, as the user makes it (the selection and CBN_SELCHANGE).
  static void Choose(HWND page, int id, int item) {
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    Pump();
  }
  static RECT ControlRect(HWND page, int id) { return PageControlRect(page, id); }
  static int ClientHeight(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r.bottom;
  }
};

TEST_F(OptionsTest, OpensOnGeneralSwitchesToFontAndOpensOnGeneralAfterDone) {
  MakeOptionsApp();
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(OptionsSheet().CurrentPage(), 0);
  EXPECT_TRUE(IsWindowVisible(PageWindow(0)));
  EXPECT_FALSE(IsWindowVisible(PageWindow(1)));

  TapTab(1);
  EXPECT_EQ(OptionsSheet().CurrentPage(), 1);
  EXPECT_TRUE(IsWindowVisible(PageWindow(1)));
  EXPECT_FALSE(IsWindowVisible(PageWindow(0)));
  EXPECT_FALSE(IsWindowVisible(PageWindow(2)));
  EXPECT_EQ(SendMessageW(OptionsSheet().TabControl(), TCM_GETCURSEL, 0, 0), 1);

  Done();
  EXPECT_FALSE(IsWindow(sheet));
  EXPECT_EQ(OptionsSheet().Window(), nullptr);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(OptionsSheet().CurrentPage(), 0);
  EXPECT_TRUE(IsWindowVisible(PageWindow(0)));
  EXPECT_FALSE(IsWindowVisible(PageWindow(1)));
  Done();
}

TEST_F(OptionsTest, AMissingTemplateGivesNoWindow) {
  MakeOptionsApp();
  EXPECT_EQ(OptionsSheet().Create(m_app->m_mainWindow, 9999, m_app.get()), nullptr);
  EXPECT_EQ(OptionsSheet().Window(), nullptr);
}

// The header band and the tab pictures follow the screen's width.
class OptionsScreenTest : public OptionsTest, public ::testing::WithParamInterface<SIZE> {
protected:
  OptionsScreenTest() : OptionsTest(GetParam()) {}
};

TEST_P(OptionsScreenTest, TheHeaderAndTheTabPicturesFollowTheScreen) {
  MakeOptionsApp();
  const bool wide = GetParam().cx >= 480;
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(OptionsSheet().ImageList(), &cx, &cy));
  EXPECT_EQ(cx, wide ? 30 : 15);
  EXPECT_EQ(ImageList_GetImageCount(OptionsSheet().ImageList()), 3);
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  RECT client;
  GetClientRect(sheet, &client);
  SendMessageW(sheet, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  const int header = wide ? 40 : 20;
  RECT tab;
  GetWindowRect(OptionsSheet().TabControl(), &tab);
  MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&tab), 2);
  EXPECT_EQ(tab.left, -1);
  EXPECT_EQ(tab.top, header);
  EXPECT_EQ(tab.right, client.right + 1);
  EXPECT_EQ(tab.bottom, client.bottom + 1);
  RECT page;
  GetWindowRect(PageWindow(0), &page);
  MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&page), 2);
  EXPECT_EQ(page.left, 0);
  EXPECT_EQ(page.top, header + 1);
  EXPECT_EQ(page.right, client.right);
  EXPECT_EQ(page.bottom, header + 1 + (client.bottom - header + 1) - (wide ? 44 : 22));
  Done();
}
INSTANTIATE_TEST_SUITE_P(Screens, OptionsScreenTest, ::testing::Values(SIZE{240, 320}, SIZE{480, 640}));

TEST_F(OptionsTest, TheCommandWhileOpenKeepsTheOneSheet) {
  MakeOptionsApp();
  HWND sheet = Open();
  ASSERT_NE(sheet, nullptr);
  HWND general = PageWindow(0);
  EXPECT_EQ(Open(), sheet);
  EXPECT_EQ(PageWindow(0), general);
  Done();
}

TEST_F(OptionsTest, DoneWritesEverySettingOfTheThreePagesAndAppliesThem) {
  COptionsTranslator& app = MakeOptionsApp();
  CAppSettings& s = app.GetSettings();
  s.AutoTranslate = true;
  s.Popup_Enabled = false;
  s.ShowTips = true;
  s.AutoTranslateTimer = false;
  s.VerticalSplitter = false;
  s.FontSize1 = 12;
  s.FontSize2 = 16;
  s.UseClearType2 = true;
  s.HT = true;
  s.SourceToolbar = true;
  s.TargetToolbar = false;
  s.UnfoundSelection = 0;
  s.UnderLineColor = 2;
  ASSERT_NE(Open(), nullptr);
  HWND general = PageWindow(0), font = PageWindow(1), appearance = PageWindow(2);
  // The pages show the settings.
  EXPECT_EQ(IsDlgButtonChecked(general, 520), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(general, 548), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(general, 552), BST_CHECKED);
  WCHAR text[16] = {};
  SendDlgItemMessageW(font, 531, CB_GETLBTEXT, SendDlgItemMessageW(font, 531, CB_GETCURSEL, 0, 0),
                      reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"12");
  EXPECT_EQ(SendDlgItemMessageW(font, 531, CB_GETCOUNT, 0, 0), 16);
  EXPECT_EQ(SendDlgItemMessageW(appearance, 20030, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(IsDlgButtonChecked(appearance, 20031), BST_UNCHECKED);
  const LRESULT english = SendDlgItemMessageW(general, 543, CB_GETCURSEL, 0, 0);
  ASSERT_GE(english, 0);
  EXPECT_EQ(SendDlgItemMessageW(general, 543, CB_GETITEMDATA, static_cast<WPARAM>(english), 0), 1033);

  // Some changes on every page...
  CheckDlgButton(general, 520, BST_UNCHECKED);
  CheckRadioButton(general, 552, 554, 554);
  Choose(font, 532, 0);  // 8
  CheckDlgButton(appearance, 20032, BST_UNCHECKED);
  CheckDlgButton(appearance, 20033, BST_CHECKED);
  Choose(appearance, 20028, 2);
  Choose(appearance, 20030, 4);
  // ...and every value gone from the store, so that Done must write each.
  static const char16_t* const kNames[] = {
      u"AutoTranslate", u"Popup_Enabled", u"ShowTips",      u"AutoTranslateTimer", u"InterfaceLang",
      u"VerticalSplitter", u"Font1",      u"FontSize1",     u"UseClearType1",      u"Font2",
      u"FontSize2",     u"UseClearType2", u"HT",            u"SourceToolbar",      u"TargetToolbar",
      u"UnderLineColor", u"UnfoundSelection"};
  for (const char16_t* name : kNames)
    RegDeleteValueW(s.Key(), name);
  Done();

  EXPECT_EQ(app.languageLoads, 2);
  EXPECT_EQ(app.directionChanges, 1);
  for (const char16_t* name : kNames)
    EXPECT_EQ(RegQueryValueExW(s.Key(), name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS)
        << std::string(name, name + std::char_traits<char16_t>::length(name));
  CAppSettings stored(m_product.settingsKeyName.Get(), 240);
  EXPECT_FALSE(stored.AutoTranslate.Value());
  EXPECT_FALSE(stored.Popup_Enabled.Value());
  EXPECT_TRUE(stored.ShowTips.Value());
  EXPECT_FALSE(stored.AutoTranslateTimer.Value());
  EXPECT_EQ(stored.InterfaceLang.Value(), 1033);
  EXPECT_TRUE(stored.VerticalSplitter.Value());
  EXPECT_EQ(stored.FontSize1.Value(), 12);
  EXPECT_EQ(stored.FontSize2.Value(), 8);
  EXPECT_TRUE(stored.UseClearType2.Value());
  EXPECT_FALSE(stored.HT.Value());
  EXPECT_TRUE(stored.SourceToolbar.Value());
  EXPECT_FALSE(stored.TargetToolbar.Value());
  EXPECT_EQ(stored.UnfoundSelection.Value(), 2);
  EXPECT_EQ(stored.UnderLineColor.Value(), 4);
  // Applied: the toolbars as chosen; the pages and the sheet gone.
  EXPECT_TRUE(app.m_sourcePane->IsToolbarVisible());
  EXPECT_FALSE(app.m_targetPane->IsToolbarVisible());
  EXPECT_FALSE(IsWindow(general));
  EXPECT_FALSE(IsWindow(appearance));
  EXPECT_EQ(OptionsSheet().Window(), nullptr);
}

TEST_F(OptionsTest, AStarDisablesTheColourAndTheSampleShowsTheMarkWithoutALine) {
  MakeOptionsApp();
  m_app->GetSettings().UnfoundSelection = 0;
  m_app->GetSettings().UnderLineColor = 0;  // red
  ASSERT_NE(Open(), nullptr);
  TapTab(2);
  HWND page = PageWindow(2);
  HWND sample = GetDlgItem(page, 20036);
  ASSERT_NE(sample, nullptr);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 20030)));

  // Where the sample's text lies, as it measures it.
  auto textBox = [&](const char16_t* text) {
    RECT client;
    GetClientRect(sample, &client);
    HDC dc = GetDC(sample);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &extent);
    ReleaseDC(sample, dc);
    POINT origin{client.right / 2 - extent.cx / 2, client.bottom / 2 - extent.cy / 2};
    ClientToScreen(sample, &origin);
    return RECT{origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy};
  };
  auto paint = [&] {
    InvalidateRect(sample, nullptr, FALSE);
    UpdateWindow(sample);
  };
  const COLORREF red = m_app->GetSettings().UnderlineColors[0];
  auto pixel = [&](int x, int y) { return m_screen.Backend().ScreenPixel(x, y); };
  auto inkSpan = [&](const RECT& box) {
    int left = box.right, right = box.left - 1;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left - 8; x < box.right + 8; ++x)
        if (pixel(x, y) != 0xC0FFFF) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair{left, right};
  };

  paint();
  RECT plain = textBox(u"Unknown words");
  for (int x = plain.left; x < plain.right; ++x)
    EXPECT_EQ(pixel(x, plain.bottom), red) << x;

  Choose(page, 20028, 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 20030)));
  paint();
  RECT starred = textBox(u"*Unknown words");
  const auto [left, right] = inkSpan(starred);
  EXPECT_LE(std::abs(left - starred.left), 2);
  EXPECT_LE(std::abs(right - (starred.right - 1)), 2);
  for (int x = starred.left - 4; x < starred.right + 4; ++x)
    EXPECT_NE(pixel(x, starred.bottom), red) << x;

  Choose(page, 20028, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 20030)));
  Choose(page, 20030, 2);
  paint();
  const COLORREF blue = m_app->GetSettings().UnderlineColors[2];
  EXPECT_EQ(pixel((plain.left + plain.right) / 2, plain.bottom), blue);
  Done();
}

TEST_F(OptionsTest, ASizeListWithoutASelectionSavesTheSmallestSize) {
  struct Case {
    int stored;
    bool clearSelection;
  };
  for (const Case c : {Case{19, false}, Case{12, true}}) {
    COptionsTranslator& app = MakeOptionsApp();
    app.GetSettings().FontSize1 = c.stored;
    ASSERT_NE(Open(), nullptr);
    HWND font = PageWindow(1);
    if (c.clearSelection)
      SendDlgItemMessageW(font, 531, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendDlgItemMessageW(font, 531, CB_GETCURSEL, 0, 0), CB_ERR) << c.stored;
    Done();
    CAppSettings stored(m_product.settingsKeyName.Get(), 240);
    EXPECT_EQ(stored.FontSize1.Value(), 8) << c.stored;
    m_app.reset();
  }
}

TEST_F(OptionsTest, TheGeneralCheckBoxesStandInTwoColumnsExactlyWhenTheyFit) {
  MakeOptionsApp();
  ASSERT_NE(Open(), nullptr);
  HWND page = PageWindow(0);
  const int ids[] = {520, 548, 570, 571};
  int widest = 0;
  for (int id : ids) {
    const RECT r = ControlRect(page, id);
    widest = std::max(widest, static_cast<int>(r.right - r.left));
  }
  const int x = ControlRect(page, 520).left;
  const int fits = (widest + x) * 2 + 7;
  RECT placed;
  GetWindowRect(page, &placed);
  MapWindowPoints(nullptr, OptionsSheet().Window(), reinterpret_cast<POINT*>(&placed), 2);

  // Tall enough not to scroll: the width is the client width.
  MoveWindow(page, placed.left, placed.top, fits, 600, FALSE);
  RECT first = ControlRect(page, 520), second = ControlRect(page, 548), third = ControlRect(page, 570),
       fourth = ControlRect(page, 571);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(fourth.top, third.top);
  EXPECT_GT(third.top, first.top);
  EXPECT_EQ(second.left, (fits - 2 * x) / 2 + 7);
  EXPECT_EQ(fourth.left, second.left);
  EXPECT_EQ(third.left, x);
  const int step = third.top - first.bottom;

  MoveWindow(page, placed.left, placed.top, fits - 1, 600, FALSE);
  int top = first.top;
  for (int id : ids) {
    const RECT r = ControlRect(page, id);
    EXPECT_EQ(r.left, x) << id;
    EXPECT_EQ(r.top, top) << id;
    top = r.bottom + step;
  }
  // And back to two columns.
  MoveWindow(page, placed.left, placed.top, fits, 600, FALSE);
  EXPECT_EQ(ControlRect(page, 548).top, ControlRect(page, 520).top);
  Done();
}

TEST_F(OptionsTest, WithThePanelUpAPageScrollsAndEnlargingLeavesNoEmptyBand) {
  MakeOptionsApp();
  ASSERT_NE(Open(), nullptr);
  TapTab(2);
  HWND page = PageWindow(2);
  const int fullHeight = ClientHeight(page);
  const RECT firstAtStart = ControlRect(page, 20034);
  const int contentBottom = ControlRect(page, 20032).bottom;

  // The panel of 80 pixels above the menu bar.
  SIPINFO sip{};
  sip.cbSize = sizeof sip;
  ASSERT_TRUE(SipGetInfo(&sip));
  sip.fdwFlags |= SIPF_ON;
  sip.rcSipRect = RECT{0, 214, 240, 294};
  ASSERT_TRUE(SipSetInfo(&sip));
  Pump();
  const int shortHeight = ClientHeight(page);
  EXPECT_EQ(shortHeight, fullHeight - 80 + 1);
  ASSERT_LT(shortHeight, contentBottom) << "the content fits the short page";
  EXPECT_NE(GetWindowLongW(page, GWL_STYLE) & WS_VSCROLL, 0);

  // Line down moves every control up by 10.
  SendMessageW(page, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ControlRect(page, 20034).top, firstAtStart.top - 10);
  EXPECT_EQ(ControlRect(page, 20033).top, ControlRect(page, 20032).top);
  SendMessageW(page, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_LE(ControlRect(page, 20032).bottom, shortHeight);
  EXPECT_GE(ControlRect(page, 20032).bottom, shortHeight - 1);
  // Tracking does nothing.
  const RECT atBottom = ControlRect(page, 20034);
  SendMessageW(page, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  EXPECT_EQ(ControlRect(page, 20034).top, atBottom.top);

  // The panel goes down: the page grows back and the content follows it.
  ASSERT_TRUE(SipShowIM(SIPF_OFF));
  Pump();
  const int grown = ClientHeight(page);
  EXPECT_GT(grown, shortHeight);
  if (contentBottom <= grown) {
    EXPECT_EQ(ControlRect(page, 20034).top, firstAtStart.top);
    EXPECT_EQ(GetWindowLongW(page, GWL_STYLE) & WS_VSCROLL, 0);
  } else {
    EXPECT_EQ(ControlRect(page, 20032).bottom, grown);
  }
  Done();
}

TEST_F(OptionsTest, TheFontPageLooksAsItShould) {
  MakeOptionsApp();
  ASSERT_NE(Open(), nullptr);
  TapTab(1);
  Pump();
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), std::string(KESTRELON_APP_GOLDEN_DIR) +
                                                                 "/options-font-240x320.png"));
  Done();
}

TEST_F(OptionsTest, TheAppearancePageLooksAsItShouldWithTheSample) {
  MakeOptionsApp();
  ASSERT_NE(Open(), nullptr);
  TapTab(2);
  Pump();
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), std::string(KESTRELON_APP_GOLDEN_DIR) +
                                                                 "/options-appearance-240x320.png"));
  Done();
}

}  // namespace
