// The text pane: its windows and class, the layout of edit and toolbar
// at each position, toolbar visibility, the active pane's colours, the
// command handler and the edit procedure.
#include "app/ui/TextEntry.h"

#include <algorithm>
#include <memory>
#include <string>

#include "tests/app/ui/TextEntryTestFixture.h"

namespace {

class PaneLayoutTest : public TextEntryTest {
protected:
  // A pane of eight 18-pixel buttons in the parent at (0, 0, w, h).
  void MakePane(CTextEntry& pane, int w, int h) {
    ASSERT_TRUE(pane.Create(m_parent, 0, 0, w, h));
    const std::vector<TBBUTTON> buttons = Buttons(8);
    pane.AddToolbarButtons(nullptr, 641, 642, buttons.data(), 8, 0);
    pane.Layout(0, 0, w, h);
  }
};

}  // namespace

TEST_F(PaneLayoutTest, CreateMakesTheWindowsWithTheirIds) {
  CTextEntry pane;
  EXPECT_FALSE(pane.IsCreated());
  ASSERT_TRUE(pane.Create(m_parent, 0, 0, 200, 150));
  EXPECT_TRUE(pane.IsCreated());
  WCHAR name[64];
  GetClassNameW(pane.Container(), name, 64);
  EXPECT_EQ(std::u16string(name), u"CTEXTENTRY_CONTAINER");
  EXPECT_EQ(GetParent(pane.Container()), m_parent);
  EXPECT_EQ(GetDlgCtrlID(pane.Edit()), kTextEntryEditId);
  EXPECT_EQ(GetDlgCtrlID(pane.CommandBar()), kTextEntryCommandBarId);
  EXPECT_EQ(GetDlgCtrlID(pane.Toolbar()), kTextEntryToolbarId);
  EXPECT_EQ(GetParent(pane.Toolbar()), pane.CommandBar());
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_ID | RBBIM_CHILD;
  ASSERT_TRUE(Send(pane.CommandBar(), RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&band)));
  EXPECT_EQ(band.wID, kTextEntryBandId);
  EXPECT_EQ(band.hwndChild, pane.Toolbar());
  EXPECT_EQ(pane.ToolbarPosition(), kToolbarBottom);
  EXPECT_EQ(pane.BarThickness(), 16);
  ASSERT_NE(pane.ScrollBar(), nullptr);
  EXPECT_TRUE(IsWindow(pane.ScrollBar()->Canvas()));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(pane.Edit(), GWL_STYLE));
  EXPECT_EQ(style & (ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL),
            ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL);
}

TEST_F(PaneLayoutTest, TwoPanesRegisterTheClassOnceWithALastingOrangeBrush) {
  auto first = std::make_unique<CTextEntry>();
  CTextEntry second;
  ASSERT_TRUE(first->Create(m_parent, 0, 0, 100, 100));
  ASSERT_TRUE(second.Create(m_parent, 0, 100, 100, 100));
  WNDCLASSW cls{};
  ASSERT_TRUE(GetClassInfoW(nullptr, kTextEntryClass, &cls));
  const HBRUSH brush = cls.hbrBackground;
  first.reset();
  ASSERT_TRUE(GetClassInfoW(nullptr, kTextEntryClass, &cls));
  EXPECT_EQ(cls.hbrBackground, brush);
  LOGBRUSH description{};
  ASSERT_NE(GetObjectW(brush, sizeof(description), &description), 0);
  EXPECT_EQ(description.lbColor, RGB(255, 160, 0));
}

TEST_F(PaneLayoutTest, PaneListKeepsCreationOrderAndForgetsEndedPanes) {
  const size_t before = CTextEntry::PaneList().size();
  auto a = std::make_unique<CTextEntry>();
  auto b = std::make_unique<CTextEntry>();
  auto c = std::make_unique<CTextEntry>();
  ASSERT_TRUE(b->Create(m_parent, 0, 0, 50, 50));
  ASSERT_TRUE(a->Create(m_parent, 0, 50, 50, 50));
  ASSERT_TRUE(c->Create(m_parent, 0, 100, 50, 50));
  std::vector<CTextEntry*> expected{b.get(), a.get(), c.get()};
  EXPECT_EQ(std::vector<CTextEntry*>(CTextEntry::PaneList().begin() + static_cast<long>(before),
                                     CTextEntry::PaneList().end()),
            expected);
  a.reset();
  expected = {b.get(), c.get()};
  EXPECT_EQ(std::vector<CTextEntry*>(CTextEntry::PaneList().begin() + static_cast<long>(before),
                                     CTextEntry::PaneList().end()),
            expected);
  b.reset();
  c.reset();
  EXPECT_EQ(CTextEntry::PaneList().size(), before);
}

TEST_F(PaneLayoutTest, EightButtonsWrapIntoRowsOrColumnsAsTheSpaceNeeds) {
  struct Case {
    uint32_t position;
    int w, h;
    int bar;
  };
  for (const Case& c : {
           // Five buttons to a row of 100 pixels: two rows, 2 x 18 + 3.
           Case{kToolbarBottom, 100, 200, 39},
           Case{kToolbarBottom, 240, 200, 21},
           // Narrower than one button.
           Case{kToolbarBottom, 10, 200, 0},
           // Eleven to a column of 200 pixels: one column; two of 100.
           Case{kToolbarLeft, 100, 200, 21},
           Case{kToolbarRight, 100, 100, 39},
           Case{kToolbarLeft, 100, 10, 0},
       }) {
    CTextEntry pane;
    pane.SetToolbarPosition(c.position);
    MakePane(pane, c.w, c.h);
    EXPECT_EQ(pane.BarThickness(), c.bar) << c.position << " " << c.w << "x" << c.h;
  }
}

TEST_F(PaneLayoutTest, EditAndBarTakeTheirPlacesAtEachPosition) {
  // 100 x 200, eight buttons; the border allowance is 2 each way.
  struct Case {
    uint32_t position;
    bool shown;
    RECT bar, edit;  // x, y, width, height in the container
  };
  for (const Case& c : {
           Case{kToolbarLeft, true, {0, 0, 21, 198}, {21, 0, 77, 198}},
           Case{kToolbarLeft, false, {0, 0, 21, 198}, {0, 0, 98, 198}},
           Case{kToolbarRight, true, {79, 0, 21, 198}, {0, 0, 79, 198}},
           Case{kToolbarRight, false, {79, 0, 21, 198}, {0, 0, 100, 198}},
           Case{kToolbarBottom, true, {0, 161, 98, 39}, {0, 0, 98, 161}},
           Case{kToolbarBottom, false, {0, 198, 98, 39}, {0, 0, 98, 198}},
           Case{kToolbarTop, true, {0, 0, 98, 39}, {0, 39, 98, 159}},
           // Any other value is the bottom.
           Case{7, true, {0, 161, 98, 39}, {0, 0, 98, 161}},
       }) {
    CTextEntry pane;
    pane.SetToolbarPosition(c.position);
    pane.ShowToolbar(c.shown);
    MakePane(pane, 100, 200);
    EXPECT_EQ(PlaceOf(pane.CommandBar()), c.bar) << c.position << " " << c.shown;
    EXPECT_EQ(PlaceOf(pane.Edit()), c.edit) << c.position << " " << c.shown;
    EXPECT_EQ(IsWindowVisible(pane.CommandBar()) != FALSE, c.shown);
    const RECT bar = PlaceOf(pane.CommandBar());
    RECT toolbar = PlaceOf(pane.Toolbar());
    EXPECT_EQ(toolbar, (RECT{0, 0, bar.right, bar.bottom}));
  }
}

TEST_F(PaneLayoutTest, TheSamePositionOrVisibilityAgainDoesNotLayThePaneOut) {
  CTextEntry pane;
  MakePane(pane, 100, 200);
  // A place no layout gives, to see whether one runs.
  MoveWindow(pane.Edit(), 5, 5, 50, 50, FALSE);
  pane.SetToolbarPosition(kToolbarBottom);
  pane.ShowToolbar(true);
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{5, 5, 50, 50}));
  pane.SetToolbarPosition(kToolbarLeft);
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{21, 0, 77, 198}));
  MoveWindow(pane.Edit(), 5, 5, 50, 50, FALSE);
  pane.ShowToolbar(false);
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{0, 0, 98, 198}));
  EXPECT_EQ(GetWindowLongW(pane.Toolbar(), GWL_STYLE) & CCS_VERT, 0);
  EXPECT_EQ(GetWindowLongW(pane.CommandBar(), GWL_STYLE) & 0xFF,
            static_cast<LONG_PTR>(CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_VERT | CCS_TOP));
}

TEST_F(PaneLayoutTest, OnlyTheActivePaneDrawsItsEditPaleYellow) {
  CTextEntry a, b;
  ASSERT_TRUE(a.Create(m_parent, 0, 0, 240, 150));
  ASSERT_TRUE(b.Create(m_parent, 0, 150, 240, 150));
  a.Layout(0, 0, 240, 150);
  b.Layout(0, 150, 240, 150);
  CTextEntry::ActivatePane(&a, false);
  EXPECT_TRUE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  UpdateWindow(m_parent);
  Pump();
  EXPECT_EQ(ClientPixel(a.Edit(), 60, 60), RGB(255, 255, 192));
  EXPECT_EQ(ClientPixel(b.Edit(), 60, 60), GetSysColor(COLOR_WINDOW));
  // The focus moves the highlight.
  SetFocus(b.Edit());
  Pump();
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  EXPECT_EQ(ClientPixel(a.Edit(), 60, 60), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ClientPixel(b.Edit(), 60, 60), RGB(255, 255, 192));
}

TEST_F(PaneLayoutTest, ActiveFrameLaysOutOnlyOnAChangeOrWhenForced) {
  CTextEntry pane;
  MakePane(pane, 100, 200);
  MoveWindow(pane.Edit(), 5, 5, 50, 50, FALSE);
  pane.UpdateActiveFrame(false, false);  // already inactive
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{5, 5, 50, 50}));
  pane.UpdateActiveFrame(false, true);
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{0, 0, 98, 161}));
  MoveWindow(pane.Edit(), 5, 5, 50, 50, FALSE);
  pane.UpdateActiveFrame(true, false);
  EXPECT_EQ(PlaceOf(pane.Edit()), (RECT{0, 0, 98, 161}));
  EXPECT_FALSE(pane.IsActive());  // the flag is ActivatePane's
}

namespace {

struct SHandled {
  std::vector<WPARAM> commands;
};

LRESULT RecordCommand(WPARAM wParam, LONG_PTR context) {
  reinterpret_cast<SHandled*>(context)->commands.push_back(wParam);
  return 77;
}

}  // namespace

TEST_F(PaneLayoutTest, CommandsGoToTheHandlerOrElseToTheParent) {
  CTextEntry pane;
  MakePane(pane, 200, 200);
  // Without a handler EN_CHANGE reaches the parent and leaves the flag.
  pane.SetText(u"hola");
  Pump();
  const WPARAM change = MAKEWPARAM(kTextEntryEditId, EN_CHANGE);
  EXPECT_NE(std::find(g_parentCommands.begin(), g_parentCommands.end(), change), g_parentCommands.end());
  EXPECT_FALSE(pane.IsModified());
  g_parentCommands.clear();

  SHandled handled;
  pane.SetNotifyTarget(RecordCommand, reinterpret_cast<LONG_PTR>(&handled));
  pane.SetText(u"adiós");
  EXPECT_TRUE(pane.IsModified());
  EXPECT_NE(std::find(handled.commands.begin(), handled.commands.end(), change), handled.commands.end());
  EXPECT_EQ(Send(pane.Container(), WM_COMMAND, MAKEWPARAM(203, 0), 0), 77);
  EXPECT_EQ(handled.commands.back(), MAKEWPARAM(203, 0));
  EXPECT_TRUE(g_parentCommands.empty());
  pane.SetModified(false);
  EXPECT_FALSE(pane.IsModified());
}

TEST_F(PaneLayoutTest, TextGoesInAndComesOutCut) {
  CTextEntry pane;
  MakePane(pane, 200, 200);
  pane.SetText(u"El perro come.");
  EXPECT_EQ(pane.GetTextLength(), 14);
  WCHAR buffer[8];
  EXPECT_EQ(pane.GetText(buffer, 8), 7);
  EXPECT_EQ(std::u16string(buffer), u"El perr");
  EXPECT_EQ(pane.GetText(buffer, 0), 0);
}

namespace {

std::vector<UINT> g_seenByOwnProc;
WNDPROC g_replaced = nullptr;

LRESULT OwnEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seenByOwnProc.push_back(message);
  return CallWindowProcW(g_replaced, window, message, wParam, lParam);
}

}  // namespace

TEST_F(PaneLayoutTest, AnOwnEditProcedureGetsTheMessagesAndItsUserData) {
  CTextEntry pane;
  MakePane(pane, 200, 200);
  g_seenByOwnProc.clear();
  g_replaced = pane.SetEditProc(OwnEditProc, 1234);
  EXPECT_EQ(g_replaced, pane.EditClassProc());
  EXPECT_EQ(GetWindowLongPtrW(pane.Edit(), GWL_USERDATA), 1234);
  SetWindowTextW(pane.Edit(), u"uno");
  EXPECT_NE(std::find(g_seenByOwnProc.begin(), g_seenByOwnProc.end(), WM_SETTEXT), g_seenByOwnProc.end());
  EXPECT_EQ(pane.GetTextLength(), 3);
}

TEST_F(PaneLayoutTest, FontsAndThePenFollowTheScreen) {
  CTextEntry pane;
  MakePane(pane, 200, 200);
  LOGPEN pen{};
  ASSERT_NE(GetObjectW(pane.UnderlinePen(), sizeof(pen), &pen), 0);
  EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_TRUE(pane.SetUnderlineColor(RGB(0, 0, 255)));
  ASSERT_NE(GetObjectW(pane.UnderlinePen(), sizeof(pen), &pen), 0);
  EXPECT_EQ(pen.lopnColor, RGB(0, 0, 255));

  pane.SetFontFace(u"Tahoma", 12, true);
  LOGFONTW font{};
  ASSERT_NE(GetObjectW(pane.Font(), sizeof(font), &font), 0);
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfQuality, CLEARTYPE_QUALITY);
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(pane.Edit(), WM_GETFONT)), pane.Font());
  ASSERT_NE(GetObjectW(pane.UnderlinedFont(), sizeof(font), &font), 0);
  EXPECT_EQ(font.lfUnderline, 1);
  HDC dc = GetDC(pane.Edit());
  SelectObject(dc, pane.Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(pane.Edit(), dc);
  EXPECT_EQ(pane.LineHeight(), metrics.tmHeight + metrics.tmInternalLeading);
}

namespace {

class WidePaneTest : public TextEntryTest {
protected:
  WidePaneTest() : TextEntryTest(SIZE{480, 640}) {}
};

}  // namespace

TEST_F(WidePaneTest, WideScreensPadTheBarAndDoubleThePen) {
  CTextEntry pane;
  EXPECT_TRUE(pane.IsWideScreen());
  ASSERT_TRUE(pane.Create(m_parent, 0, 0, 100, 200));
  const std::vector<TBBUTTON> buttons = Buttons(8);
  pane.AddToolbarButtons(nullptr, 641, 642, buttons.data(), 8, 0);
  pane.Layout(0, 0, 100, 200);
  EXPECT_EQ(pane.BarThickness(), 42);
  LOGPEN pen{};
  ASSERT_NE(GetObjectW(pane.UnderlinePen(), sizeof(pen), &pen), 0);
  EXPECT_EQ(pen.lopnWidth.x, 2);
  // The 32-pixel strips: one row of 32-pixel buttons in 476 pixels.
  pane.LoadHiResToolbarImages(670, 672);
  pane.Layout(0, 0, 480, 200);
  EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(Send(pane.Toolbar(), TB_GETBUTTONSIZE))), 32);
  EXPECT_EQ(pane.BarThickness(), 38);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(Send(pane.Toolbar(), TB_GETIMAGELIST)), &cx, &cy);
  EXPECT_EQ(cx, 32);
  EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(Send(pane.Toolbar(), TB_GETIMAGELIST))), 9);
}

TEST_F(PaneLayoutTest, SyncingAfterAResizeKeepsTheTextClearOfTheScrollBar) {
  CTextEntry pane;
  MakePane(pane, 200, 200);
  CEmbeddedScrollBar* bar = pane.ScrollBar();
  ASSERT_NE(bar, nullptr);
  RECT canvas{}, edit{};
  GetWindowRect(bar->Canvas(), &canvas);
  GetWindowRect(pane.Edit(), &edit);
  EXPECT_EQ(canvas.right, edit.right);
  EXPECT_EQ(canvas.right - canvas.left, bar->Width());
  // A formatting rectangle under the bar is pulled in to its left.
  RECT wide{0, 0, edit.right - edit.left, 100};
  Send(pane.Edit(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&wide));
  pane.SyncScrollBar(true);
  RECT format{};
  Send(pane.Edit(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  MapWindowPoints(pane.Edit(), nullptr, reinterpret_cast<LPPOINT>(&format), 2);
  EXPECT_EQ(format.right, edit.right - bar->Width() - 1);
  // One already clear of it stays.
  RECT narrow{0, 0, 50, 100};
  Send(pane.Edit(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&narrow));
  pane.SyncScrollBar(true);
  Send(pane.Edit(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.right, 50);
}
