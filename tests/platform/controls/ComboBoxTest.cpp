// The drop-down list combo box: its items, searches and selection, the
// notifications it sends and its popup list driven by taps and keys.
#include "platform/controls/ComboBox.h"

#include <string>
#include <vector>

#include "platform/backend/InputTranslation.h"
#include "tests/platform/user/UserFixture.h"
#include "tests/support/Golden.h"

namespace {

constexpr int kComboId = 101;
constexpr BYTE kF4 = 0x73;

class ComboBoxTest : public UserTest {
protected:
  ComboBoxTest() {
    EXPECT_TRUE(RegisterComboBoxClass(nullptr));
    EXPECT_TRUE(RegisterComboBoxClass(nullptr));  // again: still fine
    m_parent = Make(u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    Pump();
  }
  ~ComboBoxTest() override {
    DestroyWindow(m_parent);
    EXPECT_TRUE(UnregisterComboBoxClass(nullptr));
  }

  HWND MakeCombo(DWORD style = 0, int height = 100) {
    HWND combo = CreateWindowExW(0, kComboBoxClass, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | style,
                                 10, 20, 120, height, m_parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kComboId)), nullptr, nullptr);
    EXPECT_NE(combo, nullptr);
    return combo;
  }
  static LRESULT Send(HWND combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(combo, message, wParam, lParam);
  }
  static LRESULT Add(HWND combo, const char16_t* text) {
    return Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  static std::u16string Item(HWND combo, int index) {
    const LRESULT length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
      return u"<none>";
    std::u16string text(static_cast<size_t>(length) + 1, u'?');
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())), length);
    EXPECT_EQ(text.back(), u'\0');
    text.pop_back();
    return text;
  }
  static std::vector<std::u16string> Items(HWND combo) {
    std::vector<std::u16string> out;
    for (int i = 0; i < Send(combo, CB_GETCOUNT); ++i)
      out.push_back(Item(combo, i));
    return out;
  }
  // The notification codes the parent got from the combo box.
  std::vector<WORD> Codes(HWND combo) const {
    std::vector<WORD> codes;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_parent && entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == combo) {
        EXPECT_EQ(LOWORD(entry.wParam), kComboId);
        codes.push_back(HIWORD(entry.wParam));
      }
    return codes;
  }
  void Press(BYTE key, bool alt = false) {
    if (alt)
      keybd_event(VK_MENU, 0, 0, 0);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    if (alt)
      keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    Pump();
  }
  void TapClient(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    Screen().Tap(at);
    Pump();
  }
  // A tap on the middle of the open list's row (counted from its top row).
  void TapRow(HWND combo, int row) {
    HWND list = FindWindowW(kComboListClass, nullptr);
    ASSERT_NE(list, nullptr);
    const int height = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
    TapClient(list, 20, row * height + height / 2);
  }

  HWND m_parent = nullptr;
};

}  // namespace

TEST_F(ComboBoxTest, SortedComboBoxesInsertWithoutRegardToCaseAfterEqualItems) {
  struct Case { const char16_t* text; LRESULT index; };
  HWND sorted = MakeCombo(CBS_SORT);
  for (auto [text, index] : {Case{u"banana", 0}, {u"Apple", 0}, {u"cherry", 2}, {u"apple", 1}, {u"Banana", 3},
                             {u"", 0}, {u"b", 3}})
    EXPECT_EQ(Add(sorted, text), index) << std::string(text, text + std::char_traits<char16_t>::length(text));
  EXPECT_EQ(Items(sorted), (std::vector<std::u16string>{u"", u"Apple", u"apple", u"b", u"banana", u"Banana",
                                                        u"cherry"}));
  // Inserting never sorts; -1 appends and past the end is refused.
  EXPECT_EQ(Send(sorted, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"zebra")), 1);
  EXPECT_EQ(Send(sorted, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"aardvark")), 8);
  EXPECT_EQ(Send(sorted, CB_INSERTSTRING, 10, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
  EXPECT_EQ(Send(sorted, CB_GETCOUNT), 9);

  HWND plain = MakeCombo();
  for (auto [text, index] : {Case{u"b", 0}, {u"a", 1}, {u"c", 2}})
    EXPECT_EQ(Add(plain, text), index);
  EXPECT_EQ(Items(plain), (std::vector<std::u16string>{u"b", u"a", u"c"}));
}

TEST_F(ComboBoxTest, SelectStringMatchesAPrefixOverTheWholeListStartingAfterTheIndex) {
  HWND combo = MakeCombo();
  for (const char16_t* text : {u"Spanish", u"English", u"Spain", u"Swedish", u"espa\u00f1ol"})
    Add(combo, text);
  struct Case { int start; const char16_t* prefix; LRESULT found; };
  for (auto [start, prefix, found] : {Case{-1, u"sp", 0}, {0, u"sp", 2}, {2, u"SP", 0}, {3, u"esp", 4},
                                      {4, u"E", 1}, {1, u"spanish", 0}, {-1, u"", 0}, {4, u"", 0}}) {
    Send(combo, CB_SETCURSEL, 3);
    EXPECT_EQ(Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(prefix)), found)
        << start;
    EXPECT_EQ(Send(combo, CB_GETCURSEL), found) << start;
  }
  // No match: CB_ERR and the selection stays.
  Send(combo, CB_SETCURSEL, 3);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"French")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
  // The find messages select nothing; exact finds want the whole text.
  EXPECT_EQ(Send(combo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"spa")), 2);
  EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"SPAIN")), 2);
  EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Spa")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
  // The window text is the selected item's; setting it selects the item.
  WCHAR text[8] = {};
  EXPECT_EQ(GetWindowTextW(combo, text, 8), 7);
  EXPECT_EQ(std::u16string(text), u"Swedish");
  EXPECT_TRUE(SetWindowTextW(combo, u"english"));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  Send(combo, CB_RESETCONTENT);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
}

TEST_F(ComboBoxTest, ItemDataRoundTripsAndFollowsItsItem) {
  HWND combo = MakeCombo(CBS_SORT);
  const LRESULT b = Add(combo, u"b");
  EXPECT_EQ(Send(combo, CB_SETITEMDATA, static_cast<WPARAM>(b), static_cast<LPARAM>(0x7FFF1234)), TRUE);
  const LRESULT a = Add(combo, u"a");  // goes before b
  EXPECT_EQ(Send(combo, CB_SETITEMDATA, static_cast<WPARAM>(a), -5), TRUE);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 1), 0x7FFF1234);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 0), -5);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 2), CB_ERR);
  EXPECT_EQ(Send(combo, CB_SETITEMDATA, static_cast<WPARAM>(-1), 1), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, 2), CB_ERR);
  // Deleting moves the later items and the selection up; deleting the
  // selected item clears it.
  Send(combo, CB_SETCURSEL, 1);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 0), 1);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  EXPECT_EQ(Send(combo, CB_GETITEMDATA, 0), 0x7FFF1234);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 0), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Send(combo, CB_DELETESTRING, 0), CB_ERR);
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 0), CB_ERR);
}

TEST_F(ComboBoxTest, SelChangeIsSentOnlyForTheUsersChanges) {
  HWND combo = MakeCombo();
  for (const char16_t* text : {u"One", u"Two", u"Three"})
    Add(combo, text);
  SetFocus(combo);
  g_log.Clear();
  Send(combo, CB_SETCURSEL, 2);
  Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"One"));
  SetWindowTextW(combo, u"Two");
  EXPECT_TRUE(Codes(combo).empty());

  Press(VK_DOWN);  // Two -> Three
  Press(VK_DOWN);  // at the end: no change
  Press('O');      // the next item starting with O: One
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);

  g_log.Clear();
  TapClient(combo, 10, 5);
  TapRow(combo, 1);
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  // Choosing the selected item again changes nothing.
  g_log.Clear();
  TapClient(combo, 10, 5);
  TapRow(combo, 1);
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, TheListOpensByATapAndClosesByATapOutsideKeepingTheSelection) {
  HWND combo = MakeCombo();
  for (const char16_t* text : {u"One", u"Two", u"Three"})
    Add(combo, text);
  Send(combo, CB_SETCURSEL, 0);
  g_log.Clear();
  TapClient(combo, 10, 5);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), TRUE);
  EXPECT_EQ(GetFocus(), combo);
  HWND list = FindWindowW(kComboListClass, nullptr);
  ASSERT_NE(list, nullptr);
  RECT field{}, shown{}, told{};
  GetWindowRect(combo, &field);
  GetWindowRect(list, &shown);
  Send(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&told));
  EXPECT_EQ(shown.top, field.bottom);
  EXPECT_EQ(shown.left, field.left);
  EXPECT_EQ(shown.right, field.right);
  EXPECT_EQ(told.top, shown.top);
  EXPECT_EQ(told.bottom, shown.bottom);
  // Three rows of items (and the border) fit the dropped height.
  EXPECT_EQ(shown.bottom - shown.top, 3 * Send(combo, CB_GETITEMHEIGHT, 0) + 2);

  TapClient(m_parent, 200, 300);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
  EXPECT_EQ(FindWindowW(kComboListClass, nullptr), nullptr);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  // The tap gave the combo box the focus first.
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // A tap on the field while open closes it too; the messages open and close it.
  TapClient(combo, 10, 5);
  TapClient(combo, 10, 5);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
  EXPECT_EQ(Send(combo, CB_SHOWDROPDOWN, TRUE), TRUE);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), TRUE);
  EXPECT_EQ(Send(combo, CB_SHOWDROPDOWN, FALSE), TRUE);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
}

TEST_F(ComboBoxTest, KeysOpenTheListScrollItAndChooseOrCancel) {
  HWND combo = MakeCombo();
  for (int i = 0; i < 12; ++i) {
    const std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    Add(combo, text.c_str());
  }
  SetFocus(combo);
  Send(combo, CB_SETCURSEL, 0);
  struct Case { const char* what; std::vector<std::pair<BYTE, bool>> keys; LRESULT selected; bool open; };
  const std::vector<Case> cases = {
      {"F4 opens", {{kF4, false}}, 0, true},
      {"Alt+Down opens", {{VK_DOWN, true}}, 0, true},
      {"Enter chooses the highlight", {{kF4, false}, {VK_DOWN, false}, {VK_DOWN, false}, {VK_RETURN, false}}, 2,
       false},
      {"Escape keeps the selection", {{kF4, false}, {VK_DOWN, false}, {VK_ESCAPE, false}}, 0, false},
      {"F4 again chooses", {{kF4, false}, {VK_END, false}, {kF4, false}}, 11, false},
      {"closed keys move the selection", {{VK_DOWN, false}, {VK_DOWN, false}, {VK_UP, false}}, 1, false},
  };
  for (const Case& c : cases) {
    Send(combo, CB_SHOWDROPDOWN, FALSE);
    Send(combo, CB_SETCURSEL, 0);
    for (auto [key, alt] : c.keys)
      Press(key, alt);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), c.selected) << c.what;
    EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), c.open ? TRUE : FALSE) << c.what;
  }
  // The list shows fewer rows than items and scrolls to keep the
  // highlight in view.
  Send(combo, CB_SHOWDROPDOWN, FALSE);
  Send(combo, CB_SETCURSEL, 0);
  Press(kF4);
  EXPECT_EQ(Send(combo, CB_GETTOPINDEX), 0);
  for (int i = 0; i < 11; ++i)
    Press(VK_DOWN);
  const LRESULT top = Send(combo, CB_GETTOPINDEX);
  EXPECT_GT(top, 0);
  TapRow(combo, 11 - static_cast<int>(top));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 11);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
}

TEST_F(ComboBoxTest, FocusIsNotifiedAndLosingItClosesTheList) {
  HWND combo = MakeCombo();
  Add(combo, u"One");
  HWND other = Make(u"Other", WS_CHILD | WS_VISIBLE, 10, 200, 50, 20, m_parent, 7);
  g_log.Clear();
  SetFocus(combo);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  SetFocus(other);
  EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP,
                                             CBN_KILLFOCUS}));
  EXPECT_EQ(FindWindowW(kComboListClass, nullptr), nullptr);
}

TEST_F(ComboBoxTest, TheControlTakesTheFieldsHeightAndItemHeightsCanBeSet) {
  HWND combo = MakeCombo(0, 200);
  RECT rect{};
  GetWindowRect(combo, &rect);
  const LRESULT field = Send(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1));
  EXPECT_EQ(rect.bottom - rect.top, field + 6);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, 0, 0), CB_ERR);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, 0, 256), CB_ERR);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
  GetWindowRect(combo, &rect);
  EXPECT_EQ(rect.bottom - rect.top, 36);
  EXPECT_EQ(rect.right - rect.left, 120);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, 0, 40), CB_OKAY);
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, 0), 40);
  // A dropped list of ten items at 40 pixels shows what the 200 pixels
  // less the field hold.
  for (int i = 0; i < 10; ++i)
    Add(combo, u"x");
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  GetWindowRect(FindWindowW(kComboListClass, nullptr), &rect);
  EXPECT_EQ(rect.bottom - rect.top, (200 - static_cast<int>(field) - 6) / 40 * 40 + 2);
}

TEST_F(ComboBoxTest, TheOpenListIsTheGolden) {
  HWND combo = MakeCombo(CBS_SORT);
  for (const char16_t* text : {u"Spanish", u"English", u"French", u"German", u"Italian", u"Portuguese"})
    Add(combo, text);
  Send(combo, CB_SETCURSEL, 3);
  SetFocus(combo);
  Pump();
  TapClient(combo, 10, 5);
  Press(VK_DOWN);
  Pump();
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GOLDEN_DIR) + "/combo-open-240x320.png"));
}

TEST_F(ComboBoxTest, TheParentColoursFieldAndListAndNoScrollBarStyleStays) {
  HBRUSH yellow = CreateSolidBrush(RGB(0xFF, 0xFF, 0x00));
  std::vector<HWND> asked;
  g_log.answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (window != m_parent || message != WM_CTLCOLORLISTBOX)
      return false;
    asked.push_back(reinterpret_cast<HWND>(lParam));
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0x00, 0x00, 0xFF));
    answer = reinterpret_cast<LRESULT>(yellow);
    return true;
  };
  HWND combo = MakeCombo(WS_VSCROLL);
  EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & WS_VSCROLL, 0);
  Add(combo, u"One");
  UpdateWindow(combo);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), combo);
  RECT field{};
  GetWindowRect(combo, &field);
  EXPECT_EQ(Screen().Composite().Pixel(field.left + 4, field.bottom - 4), 0xFFFF00u);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  HWND list = FindWindowW(kComboListClass, nullptr);
  ASSERT_NE(list, nullptr);
  UpdateWindow(list);
  EXPECT_EQ(asked.back(), list);
  g_log.answer = nullptr;
  DestroyWindow(combo);
  EXPECT_EQ(FindWindowW(kComboListClass, nullptr), nullptr);
  DeleteObject(yellow);
}

TEST_F(ComboBoxTest, AParentMayDestroyTheControlWhileHearingOfAChoice) {
  struct Case { const char* what; WORD code; bool byKey; };
  for (auto [what, code, byKey] : {Case{"choice by tap", CBN_SELCHANGE, false}, {"end by tap", CBN_SELENDOK, false},
                                   {"choice by key", CBN_SELCHANGE, true}, {"cancel", CBN_SELENDCANCEL, true},
                                   {"opening", CBN_DROPDOWN, true}}) {
    HWND combo = MakeCombo();
    Add(combo, u"One");
    Add(combo, u"Two");
    SetFocus(combo);
    g_log.answer = [&, code = code](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
      if (window == m_parent && message == WM_COMMAND && HIWORD(wParam) == code)
        DestroyWindow(combo);
      return false;
    };
    if (byKey) {
      Press(kF4);
      Press(VK_DOWN);
      Press(code == CBN_SELENDCANCEL ? VK_ESCAPE : VK_RETURN);
    } else {
      TapClient(combo, 10, 5);
      TapRow(combo, 1);
    }
    EXPECT_FALSE(IsWindow(combo)) << what;
    EXPECT_EQ(FindWindowW(kComboListClass, nullptr), nullptr) << what;
    g_log.answer = nullptr;
  }
}
