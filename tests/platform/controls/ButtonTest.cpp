// BUTTON on the headless screen: check boxes and radio groups of the
// General page, the click on release inside, owner drawing and keys.
#include <string>

#include "tests/platform/controls/ControlsFixture.h"

namespace {

class ButtonTest : public ControlsTest {
protected:
  ButtonTest() {
    m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    m_page = Dialog(2006, m_owner);
    ShowWindow(m_page, SW_SHOW);
    PumpDialog(m_page);
  }
  HWND Item(int id) const { return GetDlgItem(m_page, id); }
  UINT Checked(int id) const { return IsDlgButtonChecked(m_page, id); }
  int Clicks(int id) const {
    int count = 0;
    for (WPARAM command : g_dialogLog.Commands())
      if (command == MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED))
        ++count;
    return count;
  }
  void TapItem(int id) {
    TapOn(Item(id));
    PumpDialog(m_page);
  }
  void Key(BYTE key) {
    Press(key);
    PumpDialog(m_page);
  }
  HWND m_owner = nullptr;
  HWND m_page = nullptr;
};

TEST_F(ButtonTest, TapsToggleAutomaticCheckBoxesAndOnlyTellAPlainOne) {
  TapItem(520);
  EXPECT_EQ(Checked(520), BST_CHECKED);
  TapItem(520);
  EXPECT_EQ(Checked(520), BST_UNCHECKED);
  EXPECT_EQ(Clicks(520), 2);
  // "Show tips" is a plain check box: its owner sets it.
  TapItem(570);
  EXPECT_EQ(Checked(570), BST_UNCHECKED);
  EXPECT_EQ(Clicks(570), 1);
  EXPECT_TRUE(CheckDlgButton(m_page, 570, BST_CHECKED));
  EXPECT_EQ(Checked(570), BST_CHECKED);
  EXPECT_EQ(GetFocus(), Item(570));
}

TEST_F(ButtonTest, ARadioButtonClearsTheOthersOfItsGroupOnly) {
  CheckRadioButton(m_page, 552, 554, 552);
  CheckDlgButton(m_page, 548, BST_CHECKED);
  EXPECT_EQ(Checked(552), BST_CHECKED);
  TapItem(554);
  EXPECT_EQ(Checked(554), BST_CHECKED);
  EXPECT_EQ(Checked(552), BST_UNCHECKED);
  EXPECT_EQ(Checked(548), BST_CHECKED);
  EXPECT_EQ(Clicks(554), 1);
  // Arrows move inside the group and check as they go.
  Key(VK_LEFT);
  EXPECT_EQ(GetFocus(), Item(552));
  EXPECT_EQ(Checked(552), BST_CHECKED);
  EXPECT_EQ(Checked(554), BST_UNCHECKED);
  Key(VK_RIGHT);
  EXPECT_EQ(GetFocus(), Item(554));
  EXPECT_EQ(Checked(554), BST_CHECKED);
}

TEST_F(ButtonTest, TabVisitsTheStopsInTemplateOrderAndEntersARadioGroupAtItsCheck) {
  CheckRadioButton(m_page, 552, 554, 554);
  SetFocus(Item(520));
  const int forward[] = {548, 570, 571, 554, 520};
  for (int id : forward) {
    Key(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  keybd_event(VK_SHIFT, 0, 0, 0);
  Key(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 554);
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  PumpDialog(m_page);
  EnableWindow(Item(548), FALSE);
  SetFocus(Item(520));
  Key(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 570);
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonOnItsRelease) {
  SetFocus(Item(571));
  keybd_event(VK_SPACE, 0, 0, 0);
  PumpDialog(m_page);
  EXPECT_EQ(SendMessageW(Item(571), BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
  EXPECT_EQ(Clicks(571), 0);
  keybd_event(VK_SPACE, 0, KEYEVENTF_KEYUP, 0);
  PumpDialog(m_page);
  EXPECT_EQ(Clicks(571), 1);
  EXPECT_EQ(SendMessageW(Item(571), BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_CHECKED | BST_FOCUS));
}

TEST_F(ButtonTest, KeysTypedTogetherGoWhereTheFocusIsWhenTheyAreRead) {
  SetFocus(Item(570));
  Press(VK_TAB);
  Press(VK_SPACE);
  PumpDialog(m_page);
  EXPECT_EQ(GetFocus(), Item(571));
  EXPECT_EQ(Checked(571), BST_CHECKED);
  EXPECT_EQ(Checked(570), BST_UNCHECKED);
}

TEST_F(ButtonTest, AThreeStateBoxCyclesAndATwoStateOneTakesNoMiddle) {
  HWND three = CreateWindowExW(0, u"BUTTON", u"Three", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 4, 100, 100, 16, m_page,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(600)), nullptr, nullptr);
  const UINT expected[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
  for (UINT check : expected) {
    SendMessageW(three, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), static_cast<LRESULT>(check));
  }
  SendMessageW(Item(520), BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Checked(520), BST_CHECKED);
  // A group box is no check box and takes no taps.
  EXPECT_EQ(SendMessageW(Item(553), BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageW(Item(553), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonTest, LeftTextPutsTheBoxOnTheRight) {
  HWND plain = CreateWindowExW(0, u"BUTTON", u"A", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 4, 100, 80, 16, m_page,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(601)), nullptr, nullptr);
  HWND left = CreateWindowExW(0, u"BUTTON", u"A", WS_CHILD | WS_VISIBLE | BS_CHECKBOX | BS_LEFTTEXT, 4, 120, 80, 16,
                              m_page, reinterpret_cast<HMENU>(static_cast<uintptr_t>(602)), nullptr, nullptr);
  UpdateWindow(plain);
  UpdateWindow(left);
  // The box's frame, a column of the window text colour, at the middle.
  auto frameAt = [&](HWND button, int x) {
    POINT at{x, 8};
    ClientToScreen(button, &at);
    return Screen().ScreenPixel(at.x, at.y) == GetSysColor(COLOR_WINDOWTEXT);
  };
  EXPECT_TRUE(frameAt(plain, 0));
  EXPECT_FALSE(frameAt(plain, 79));
  EXPECT_FALSE(frameAt(left, 0));
  EXPECT_TRUE(frameAt(left, 79));
}

struct SDrawn {
  UINT type;
  UINT action;
  UINT state;
};

TEST_F(ButtonTest, AnOwnerDrawnButtonIsDrawnByItsParentAndClicksOnlyWhenLetGoInside) {
  std::vector<SDrawn> drawn;
  g_dialogLog.handle = [&](HWND, UINT message, WPARAM, LPARAM lParam, INT_PTR& answer) {
    if (message != WM_DRAWITEM)
      return false;
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    EXPECT_EQ(draw->CtlID, 610u);
    drawn.push_back(SDrawn{draw->CtlType, draw->itemAction, draw->itemState});
    answer = TRUE;
    return true;
  };
  HWND button = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 100, 4, 50, 20, m_page,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(610)), nullptr, nullptr);
  UpdateWindow(m_page);
  PumpDialog(m_page);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().type, ODT_BUTTON);
  EXPECT_EQ(drawn.back().action, static_cast<UINT>(ODA_DRAWENTIRE));
  drawn.clear();
  RECT rect{};
  GetWindowRect(button, &rect);
  const POINT inside{rect.left + 5, rect.top + 5};
  const POINT outside{rect.right + 30, rect.top + 5};
  Pointer(EPointerAction::Move, inside);
  Pointer(EPointerAction::Down, inside);
  PumpDialog(m_page);
  EXPECT_EQ(GetCapture(), button);
  bool selected = false;
  for (const SDrawn& d : drawn)
    selected = selected || (d.action == ODA_SELECT && (d.state & ODS_SELECTED) && (d.state & ODS_FOCUS));
  EXPECT_TRUE(selected);
  drawn.clear();
  Pointer(EPointerAction::Move, outside);
  Pointer(EPointerAction::Up, outside);
  PumpDialog(m_page);
  EXPECT_EQ(Clicks(610), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().state & ODS_SELECTED, 0u);
  Pointer(EPointerAction::Move, inside);
  Pointer(EPointerAction::Down, inside);
  Pointer(EPointerAction::Up, inside);
  PumpDialog(m_page);
  EXPECT_EQ(Clicks(610), 1);
  EnableWindow(button, FALSE);
  SendMessageW(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(610), 1);
}

TEST_F(ButtonTest, ButtonsAskTheirParentForTheirBrush) {
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0x20));
  std::vector<UINT> asked;
  g_dialogLog.handle = [&](HWND, UINT message, WPARAM, LPARAM, INT_PTR& answer) {
    if (message != WM_CTLCOLORBTN && message != WM_CTLCOLORSTATIC)
      return false;
    asked.push_back(message);
    answer = reinterpret_cast<INT_PTR>(brush);
    return true;
  };
  HWND push = CreateWindowExW(0, u"BUTTON", u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 150, 60, 40, 16, m_page,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(620)), nullptr, nullptr);
  UpdateWindow(push);
  InvalidateRect(Item(571), nullptr, TRUE);
  UpdateWindow(Item(571));
  EXPECT_NE(std::find(asked.begin(), asked.end(), WM_CTLCOLORBTN), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), WM_CTLCOLORSTATIC), asked.end());
  // The check box's own background, between its box and its label.
  RECT rect{};
  GetWindowRect(Item(571), &rect);
  EXPECT_EQ(Screen().ScreenPixel(rect.left + 14, rect.top + 1), RGB(0x20, 0x80, 0x20));
  DestroyWindow(m_page);
  DeleteObject(brush);
}

}  // namespace
