// The toolbar: wrapping into rows, button states and their pictures,
// check buttons and the commands taps send; the look as goldens.
#include "platform/controls/Toolbar.h"

#include <string>
#include <vector>

#include "platform/controls/ReBar.h"
#include "tests/platform/controls/CommonControlsFixture.h"
#include "tests/support/Golden.h"

namespace {

constexpr UINT kToolbarId = 100;
constexpr int kFirstCommand = 200;
const std::vector<COLORREF> kColours{RGB(200, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 200),   RGB(200, 200, 0),
                                     RGB(0, 200, 200), RGB(200, 0, 200), RGB(100, 50, 0),  RGB(50, 0, 100)};
constexpr COLORREF kGrey = RGB(128, 128, 128);

class ToolbarTest : public CommonControlsTest {
protected:
  // Eight 18-pixel buttons; button 2 is a check button.
  HWND MakeToolbar(HWND parent, DWORD style, int width, int height) {
    std::vector<TBBUTTON> buttons(8);
    for (int i = 0; i < 8; ++i) {
      buttons[static_cast<size_t>(i)] = TBBUTTON{i, kFirstCommand + i, TBSTATE_ENABLED,
                                                 static_cast<BYTE>(i == 2 ? TBSTYLE_CHECK : TBSTYLE_BUTTON), {}, 0, 0};
    }
    HWND toolbar = CreateToolbarEx(parent, WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                               CCS_NOPARENTALIGN | CCS_NODIVIDER | style,
                                   kToolbarId, 0, nullptr, 0, nullptr, 0, 0, 0, 0, 0, sizeof(TBBUTTON));
    EXPECT_NE(toolbar, nullptr);
    Send(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(18, 18));
    Send(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(18, 18));
    Send(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(MaskedList(18, kColours)));
    Send(toolbar, TB_SETDISABLEDIMAGELIST, 0,
         reinterpret_cast<LPARAM>(MaskedList(18, std::vector<COLORREF>(8, kGrey))));
    EXPECT_TRUE(Send(toolbar, TB_ADDBUTTONS, 8, reinterpret_cast<LPARAM>(buttons.data())));
    MoveWindow(toolbar, 0, 0, width, height, TRUE);
    Pump();
    return toolbar;
  }
  static RECT ItemRect(HWND toolbar, int index) {
    RECT r{-1, -1, -1, -1};
    EXPECT_TRUE(Send(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // The colour at the middle of a button as the screen shows it.
  COLORREF ButtonPixel(HWND toolbar, int index) {
    UpdateWindow(toolbar);
    const RECT r = ItemRect(toolbar, index);
    return ClientPixel(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  std::vector<WPARAM> Commands() const { return ParentGot(WM_COMMAND); }
};

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

TEST_F(ToolbarTest, EightButtonsOfEighteenPixelsWrapToTheBand) {
  struct Case {
    DWORD style;
    int width, height;
    int rows;
    RECT fifth, last;  // buttons 5 and 7
  };
  for (const Case& c : {
           // Five to a row in 100 pixels (and in exactly 90), two rows.
           Case{TBSTYLE_WRAPABLE, 100, 39, 2, {0, 18, 18, 36}, {36, 18, 54, 36}},
           Case{TBSTYLE_WRAPABLE, 90, 39, 2, {0, 18, 18, 36}, {36, 18, 54, 36}},
           Case{TBSTYLE_WRAPABLE, 200, 18, 1, {90, 0, 108, 18}, {126, 0, 144, 18}},
           // Narrower than a button: one to a row.
           Case{TBSTYLE_WRAPABLE, 10, 200, 8, {0, 90, 18, 108}, {0, 126, 18, 144}},
           // Not wrapable: one row whatever the width.
           Case{0, 100, 39, 1, {90, 0, 108, 18}, {126, 0, 144, 18}},
           // Vertical: two to a column of 40 pixels, four columns.
           Case{TBSTYLE_WRAPABLE | CCS_VERT, 80, 40, 4, {36, 18, 54, 36}, {54, 18, 72, 36}},
       }) {
    HWND toolbar = MakeToolbar(m_parent, c.style, c.width, c.height);
    EXPECT_EQ(Send(toolbar, TB_GETROWS), c.rows) << c.width;
    EXPECT_EQ(Text(ItemRect(toolbar, 5)), Text(c.fifth)) << c.width;
    EXPECT_EQ(Text(ItemRect(toolbar, 7)), Text(c.last)) << c.width;
    EXPECT_EQ(Text(ItemRect(toolbar, 0)), Text(RECT{0, 0, 18, 18})) << c.width;
    DestroyWindow(toolbar);
  }
}

TEST_F(ToolbarTest, ButtonSizesSeparatorsAndHiddenButtons) {
  HWND toolbar = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 100, 40);
  EXPECT_EQ(Send(toolbar, TB_BUTTONCOUNT), 8);
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONSIZE), static_cast<LRESULT>(MAKELONG(18, 18)));
  // A bigger bitmap grows the buttons with it.
  Send(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(20, 19));
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONSIZE), static_cast<LRESULT>(MAKELONG(20, 19)));
  EXPECT_EQ(Text(ItemRect(toolbar, 5)), Text(RECT{0, 19, 20, 38}));  // five to a row of 100
  Send(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(18, 18));
  // Hidden buttons take no room; a separator is 8 pixels, or its iBitmap.
  Send(toolbar, TB_HIDEBUTTON, kFirstCommand, TRUE);
  EXPECT_EQ(Text(ItemRect(toolbar, 1)), Text(RECT{0, 0, 18, 18}));
  const TBBUTTON separators[] = {TBBUTTON{0, 0, 0, TBSTYLE_SEP, {}, 0, 0}, TBBUTTON{4, 0, 0, TBSTYLE_SEP, {}, 0, 0}};
  Send(toolbar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(separators));
  EXPECT_EQ(Text(ItemRect(toolbar, 8)), Text(RECT{36, 18, 44, 36}));
  EXPECT_EQ(Text(ItemRect(toolbar, 9)), Text(RECT{44, 18, 48, 36}));
  RECT none{};
  EXPECT_FALSE(Send(toolbar, TB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&none)));
  // TB_AUTOSIZE without CCS_NORESIZE fits the height to the rows, the width to the parent.
  HWND sized = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 100, 5);
  SetWindowLongW(sized, GWL_STYLE, GetWindowLongW(sized, GWL_STYLE) & ~static_cast<LONG_PTR>(CCS_NORESIZE | CCS_NOPARENTALIGN));
  Send(sized, TB_AUTOSIZE);
  RECT client{};
  GetClientRect(sized, &client);
  EXPECT_EQ(Text(client), Text(RECT{0, 0, 240, 18}));
}

TEST_F(ToolbarTest, StatesAndTheirPictures) {
  HWND toolbar = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 200, 18);
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand + 1), TBSTATE_ENABLED);
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, 999), -1);
  EXPECT_FALSE(Send(toolbar, TB_SETSTATE, 999, TBSTATE_ENABLED));
  EXPECT_EQ(ButtonPixel(toolbar, 1), kColours[1]);
  // Disabled and indeterminate buttons come from the disabled list.
  EXPECT_TRUE(Send(toolbar, TB_ENABLEBUTTON, kFirstCommand + 1, FALSE));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand + 1), 0);
  EXPECT_FALSE(Send(toolbar, TB_ISBUTTONENABLED, kFirstCommand + 1));
  EXPECT_EQ(ButtonPixel(toolbar, 1), kGrey);
  Send(toolbar, TB_SETSTATE, kFirstCommand + 3, TBSTATE_ENABLED | TBSTATE_INDETERMINATE);
  EXPECT_EQ(ButtonPixel(toolbar, 3), kGrey);
  Send(toolbar, TB_SETSTATE, kFirstCommand + 3, TBSTATE_ENABLED);
  EXPECT_EQ(ButtonPixel(toolbar, 3), kColours[3]);
  // Checked buttons are drawn sunken: the picture one pixel down and right,
  // on the light colour.
  EXPECT_TRUE(Send(toolbar, TB_CHECKBUTTON, kFirstCommand + 4, TRUE));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand + 4), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_TRUE(Send(toolbar, TB_ISBUTTONCHECKED, kFirstCommand + 4));
  UpdateWindow(toolbar);
  const RECT r = ItemRect(toolbar, 4);
  EXPECT_EQ(ClientPixel(toolbar, r.left + 2, r.top + 2), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(ClientPixel(toolbar, r.left + 3, r.top + 3), kColours[4]);
  // Without a disabled list a disabled button keeps its own picture.
  Send(toolbar, TB_SETDISABLEDIMAGELIST, 0, 0);
  EXPECT_EQ(ButtonPixel(toolbar, 1), kColours[1]);
}

TEST_F(ToolbarTest, TheImageOfAButtonByItsCommand) {
  HWND toolbar = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 200, 18);
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_IMAGE;
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONINFOW, kFirstCommand + 6, reinterpret_cast<LPARAM>(&info)), 6);
  EXPECT_EQ(info.iImage, 6);
  info.iImage = 7;
  EXPECT_TRUE(Send(toolbar, TB_SETBUTTONINFOW, kFirstCommand + 6, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(ButtonPixel(toolbar, 6), kColours[7]);
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONINFOW, 999, reinterpret_cast<LPARAM>(&info)), -1);
  info.cbSize = 4;
  EXPECT_EQ(Send(toolbar, TB_GETBUTTONINFOW, kFirstCommand, reinterpret_cast<LPARAM>(&info)), -1);
}

TEST_F(ToolbarTest, TapsSendTheCommandAndToggleCheckButtons) {
  HWND toolbar = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 200, 18);
  TapClient(toolbar, 9 + 18, 9);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(kFirstCommand + 1, 0)}));
  for (const SLogged& entry : g_log.entries)
    if (entry.message == WM_COMMAND) {
      EXPECT_EQ(reinterpret_cast<HWND>(entry.lParam), toolbar);
    }
  g_log.Clear();
  // The check button toggles at each tap.
  TapClient(toolbar, 9 + 36, 9);
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand + 2), TBSTATE_ENABLED | TBSTATE_CHECKED);
  TapClient(toolbar, 9 + 36, 9);
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand + 2), TBSTATE_ENABLED);
  EXPECT_EQ(Commands().size(), 2u);
  g_log.Clear();
  // Pressed while held; sliding off and lifting sends nothing.
  Send(toolbar, WM_LBUTTONDOWN, 0, MAKELPARAM(9, 9));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand), TBSTATE_ENABLED | TBSTATE_PRESSED);
  Send(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(30, 9));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand), TBSTATE_ENABLED);
  Send(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(10, 9));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand), TBSTATE_ENABLED | TBSTATE_PRESSED);
  Send(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(30, 9));
  Send(toolbar, WM_LBUTTONUP, 0, MAKELPARAM(30, 9));
  EXPECT_EQ(Send(toolbar, TB_GETSTATE, kFirstCommand), TBSTATE_ENABLED);
  EXPECT_EQ(GetCapture(), nullptr);
  // Disabled buttons and the space after the buttons do nothing.
  Send(toolbar, TB_ENABLEBUTTON, kFirstCommand + 3, FALSE);
  TapClient(toolbar, 9 + 54, 9);
  TapClient(toolbar, 190, 9);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, InAOneBandRebarTheToolbarFillsTheBarAndItsCommandsReachTheParent) {
  HWND bar = CreateWindowExW(0, kReBarClass, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN, 0,
                             0, 0, 0, m_parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(104)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  HWND toolbar = MakeToolbar(bar, TBSTYLE_WRAPABLE, 0, 0);
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
  band.fStyle = RBBS_NOGRIPPER | RBBS_VARIABLEHEIGHT;
  band.hwndChild = toolbar;
  band.cxMinChild = 16;
  band.cyMinChild = 16;
  band.cx = 16;
  band.wID = 101;
  EXPECT_TRUE(Send(bar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
  EXPECT_FALSE(Send(bar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
  EXPECT_EQ(Send(bar, RB_GETBANDCOUNT), 1);
  EXPECT_EQ(Send(bar, RB_GETBARHEIGHT), 16);  // the child's minimum height
  // The pane sizes the bar for two rows; the toolbar follows.
  MoveWindow(bar, 0, 100, 100, 39, TRUE);
  Pump();
  RECT client{};
  GetClientRect(toolbar, &client);
  EXPECT_EQ(Text(client), Text(RECT{0, 0, 100, 39}));
  EXPECT_EQ(Send(bar, RB_GETBARHEIGHT), 39);
  EXPECT_EQ(Send(toolbar, TB_GETROWS), 2);
  EXPECT_EQ(Text(ItemRect(toolbar, 7)), Text(RECT{36, 18, 54, 36}));
  // Taps on the toolbar reach the bar's parent.
  TapClient(toolbar, 9 + 18, 9 + 18);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(kFirstCommand + 6, 0)}));
  NMHDR header{toolbar, kToolbarId, 0xFFFFFFF0u};
  Send(bar, WM_NOTIFY, kToolbarId, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(ParentGot(WM_NOTIFY), (std::vector<WPARAM>{kToolbarId}));
  // A gripper takes room at the band's start.
  band.fMask = RBBIM_STYLE;
  band.fStyle = RBBS_VARIABLEHEIGHT;
  EXPECT_TRUE(Send(bar, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&band)));
  RECT placed{};
  GetWindowRect(toolbar, &placed);
  RECT barRect{};
  GetWindowRect(bar, &barRect);
  EXPECT_EQ(placed.left - barRect.left, kReBarGripper);
}

TEST_F(ToolbarTest, AVerticalBarSizesItsWidth) {
  HWND bar = CreateWindowExW(0, kReBarClass, nullptr, WS_CHILD | WS_VISIBLE | CCS_VERT | CCS_NOPARENTALIGN, 0, 0, 0,
                             0, m_parent, nullptr, nullptr, nullptr);
  HWND toolbar = MakeToolbar(bar, TBSTYLE_WRAPABLE | CCS_VERT, 0, 0);
  REBARBANDINFOW band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
  band.fStyle = RBBS_NOGRIPPER | RBBS_VARIABLEHEIGHT;
  band.hwndChild = toolbar;
  band.cxMinChild = 16;
  band.cyMinChild = 16;
  EXPECT_TRUE(Send(bar, RB_INSERTBAND, 0, reinterpret_cast<LPARAM>(&band)));
  EXPECT_EQ(Send(bar, RB_GETBARHEIGHT), 16);
  MoveWindow(bar, 0, 0, 39, 100, TRUE);
  RECT client{};
  GetClientRect(toolbar, &client);
  EXPECT_EQ(Text(client), Text(RECT{0, 0, 39, 100}));
  EXPECT_EQ(Text(ItemRect(toolbar, 7)), Text(RECT{18, 36, 36, 54}));
}

TEST_F(ToolbarTest, TheToolbarGolden) {
  HWND toolbar = MakeToolbar(m_parent, TBSTYLE_WRAPABLE, 100, 39);
  Send(toolbar, TB_CHECKBUTTON, kFirstCommand + 2, TRUE);
  Send(toolbar, TB_ENABLEBUTTON, kFirstCommand + 5, FALSE);
  Send(toolbar, TB_INDETERMINATE, kFirstCommand + 6, TRUE);
  MoveWindow(m_parent, 0, 0, 100, 39, TRUE);
  UpdateWindow(toolbar);
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GOLDEN_DIR) + "/toolbar-240x320.png"));
}
