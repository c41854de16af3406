// The tab control: its items, the row of tabs at the top or bottom, the
// display area, and selection notifications only for the user's taps.
#include "platform/controls/TabControl.h"

#include <string>
#include <vector>

#include "tests/platform/controls/CommonControlsFixture.h"
#include "tests/support/Golden.h"

namespace {

constexpr int kTabId = 300;

class TabControlTest : public CommonControlsTest {
protected:
  HWND MakeTabs(DWORD style, std::vector<std::u16string> texts) {
    HWND tabs = CreateWindowExW(0, kTabControlClass, nullptr, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 120,
                                m_parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabId)), nullptr, nullptr);
    EXPECT_NE(tabs, nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
      TCITEMW item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = texts[i].data();
      item.lParam = static_cast<LPARAM>(1000 + i);
      EXPECT_EQ(Send(tabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item)), static_cast<LRESULT>(i));
    }
    return tabs;
  }
  static RECT TabRect(HWND tabs, int index) {
    RECT r{};
    EXPECT_TRUE(Send(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  TabControlTest() {
    // The header lives only during the call: note it there.
    g_log.answer = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
      if (window != m_parent || message != WM_NOTIFY)
        return false;
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      EXPECT_EQ(wParam, static_cast<WPARAM>(kTabId));
      EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(kTabId));
      m_codes.push_back(header->code);
      m_from.push_back(header->hwndFrom);
      answer = m_refuse && header->code == TCN_SELCHANGING ? TRUE : FALSE;
      return true;
    };
  }
  // The notification codes the parent got since the last call.
  std::vector<UINT> Codes(HWND tabs) {
    for (HWND from : m_from)
      EXPECT_EQ(from, tabs);
    std::vector<UINT> codes = m_codes;
    m_codes.clear();
    m_from.clear();
    return codes;
  }
  void TapTab(HWND tabs, int index) {
    const RECT r = TabRect(tabs, index);
    TapClient(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  std::vector<UINT> m_codes;
  std::vector<HWND> m_from;
  bool m_refuse = false;
};

}  // namespace

TEST_F(TabControlTest, ItemsAndTheirRectangles) {
  HWND tabs = MakeTabs(0, {u"General", u"Speech"});
  EXPECT_EQ(Send(tabs, TCM_GETITEMCOUNT), 2);
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 0);  // the first tab inserted is selected
  // Inserting before the selection keeps the same tab selected.
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::u16string text = u"Layout";
  item.pszText = text.data();
  EXPECT_EQ(Send(tabs, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(Send(tabs, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item)), 3);  // past the end appends
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
  WCHAR buffer[4] = {};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = buffer;
  item.cchTextMax = 4;
  EXPECT_TRUE(Send(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(buffer), u"Gen");  // cut to the room given
  EXPECT_EQ(item.lParam, 1000);
  EXPECT_FALSE(Send(tabs, TCM_GETITEM, 4, reinterpret_cast<LPARAM>(&item)));
  // Tabs sit side by side along the top, as wide as their texts.
  const RECT first = TabRect(tabs, 0);
  const RECT second = TabRect(tabs, 1);
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.top, first.top);
  EXPECT_GT(second.right - second.left, first.right - first.left);  // "General" is longer than "Layout"
  RECT none{};
  EXPECT_FALSE(Send(tabs, TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&none)));
  // The display area is below the row, within the border; and back again.
  RECT area{0, 0, 200, 120};
  Send(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, first.bottom + kTabBorder);
  EXPECT_EQ(area.left, kTabBorder);
  EXPECT_EQ(area.bottom, 120 - kTabBorder);
  Send(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.bottom, 120);
  // With TCS_BOTTOM the row is at the bottom and the area above it.
  HWND bottom = MakeTabs(TCS_BOTTOM, {u"One"});
  EXPECT_EQ(TabRect(bottom, 0).bottom, 120);
  RECT lower{0, 0, 200, 120};
  Send(bottom, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&lower));
  EXPECT_EQ(lower.top, kTabBorder);
  EXPECT_EQ(lower.bottom, TabRect(bottom, 0).top - kTabBorder);
}

TEST_F(TabControlTest, OnlyTapsNotify) {
  HWND tabs = MakeTabs(0, {u"General", u"Speech", u"Layout"});
  EXPECT_EQ(Send(tabs, TCM_SETCURSEL, 2), 0);
  EXPECT_EQ(Send(tabs, TCM_SETCURSEL, 5), -1);
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 2);
  EXPECT_TRUE(Codes(tabs).empty());
  TapTab(tabs, 1);
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
  EXPECT_EQ(Codes(tabs), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  // A tap on the selected tab, or beside the tabs, says nothing.
  TapTab(tabs, 1);
  TapClient(tabs, 190, 5);
  TapClient(tabs, 100, 100);
  EXPECT_TRUE(Codes(tabs).empty());
  // A parent that answers TCN_SELCHANGING with TRUE keeps the selection.
  m_refuse = true;
  TapTab(tabs, 0);
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
  EXPECT_EQ(Codes(tabs), (std::vector<UINT>{TCN_SELCHANGING}));
  // Deleting the selected tab selects its neighbour.
  EXPECT_TRUE(Send(tabs, TCM_DELETEITEM, 1));
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
  EXPECT_TRUE(Send(tabs, TCM_DELETEALLITEMS));
  EXPECT_EQ(Send(tabs, TCM_GETCURSEL), -1);
}

TEST_F(TabControlTest, PicturesWidenTheirTabs) {
  HWND tabs = MakeTabs(0, {u"A", u"B"});
  const int plain = TabRect(tabs, 0).right;
  HIMAGELIST list = MaskedList(12, {RGB(200, 0, 0), RGB(0, 0, 200)});
  EXPECT_EQ(Send(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)), 0);
  TCITEMW item{};
  item.mask = TCIF_IMAGE;
  item.iImage = 1;
  EXPECT_TRUE(Send(tabs, TCM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  const RECT r = TabRect(tabs, 0);
  EXPECT_GT(r.right, plain + 12);
  UpdateWindow(tabs);
  EXPECT_EQ(ClientPixel(tabs, r.left + 6 + 6, (r.top + r.bottom) / 2), RGB(0, 0, 200));
}

TEST_F(TabControlTest, TheBottomTabStripGolden) {
  HWND tabs = MakeTabs(TCS_BOTTOM, {u"General", u"Speech", u"Layout"});
  Send(tabs, TCM_SETCURSEL, 1);
  UpdateWindow(tabs);
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), std::string(KESTRELON_GOLDEN_DIR) + "/tabs-bottom-240x320.png"));
}
