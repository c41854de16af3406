// The marks of a text pane: keeping them in step with edits, marking a
// word by its item index, and the underlines drawn over the edit.
#include <string>
#include <utility>

#include "app/ui/TextEntry.h"
#include "tests/app/ui/TextEntryTestFixture.h"

namespace {

constexpr uint32_t kRedPixel = 0x00FF0000;  // as the screen holds it

// A row of red pixels: its y and its first and last x in the edit.
struct SRow {
  int y, first, last;
  bool operator==(const SRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SRow& r) {
  return out << "row " << r.y << " x " << r.first << ".." << r.last;
}

using Marks = std::vector<std::pair<int, int>>;

class PaneMarksTest : public TextEntryTest {
protected:
  PaneMarksTest() {
    EXPECT_TRUE(m_pane.Create(m_parent, 0, 0, 240, 150));
    m_pane.SetFontFace(u"Tahoma", 12, true);
    m_pane.Layout(0, 0, 240, 150);
  }
  Marks MarkList() const {
    Marks out;
    for (int i = 0; i < m_pane.Marks().GetSize(); ++i)
      out.emplace_back(m_pane.Marks().GetAt(i).start, m_pane.Marks().GetAt(i).end);
    return out;
  }
  void SetMarks(const Marks& marks) {
    m_pane.Marks().RemoveAll();
    for (auto [start, end] : marks)
      m_pane.Marks().Add(start, end);
  }
  // Paints the edit now; the rows of its client area that hold red pixels
  // (each red from its first to its last x).
  std::vector<SRow> RedRows() {
    InvalidateRect(m_pane.Edit(), nullptr, TRUE);
    UpdateWindow(m_pane.Edit());
    RECT client{};
    GetClientRect(m_pane.Edit(), &client);
    POINT origin{0, 0};
    ClientToScreen(m_pane.Edit(), &origin);
    const CSurface screen = Screen().Composite();
    std::vector<SRow> rows;
    for (int y = 0; y < client.bottom; ++y) {
      SRow row{y, -1, -1};
      int count = 0;
      for (int x = 0; x < client.right; ++x)
        if (screen.Pixel(origin.x + x, origin.y + y) == kRedPixel) {
          if (row.first < 0)
            row.first = x;
          row.last = x;
          ++count;
        }
      if (count > 0) {
        EXPECT_EQ(count, row.last - row.first + 1) << "a gap in row " << y;
        rows.push_back(row);
      }
    }
    return rows;
  }
  // The underline of text[from..to], all on one line: along the bottom
  // row of its text, as wide as the characters.
  SRow Expected(int from, int to) {
    const std::u16string text = Text();
    HDC dc = GetDC(m_pane.Edit());
    HGDIOBJ old = SelectObject(dc, m_pane.Font());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str() + from, to - from + 1, &extent);
    SelectObject(dc, old);
    ReleaseDC(m_pane.Edit(), dc);
    const LRESULT place = Send(m_pane.Edit(), EM_POSFROMCHAR, static_cast<WPARAM>(from));
    const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD_PTR>(place)));
    const int y = static_cast<int16_t>(HIWORD(static_cast<DWORD_PTR>(place)));
    return SRow{y + extent.cy - 1, x, x + extent.cx - 1};
  }
  std::u16string Text() const {
    std::u16string text(static_cast<size_t>(m_pane.GetTextLength()) + 1, u'\0');
    m_pane.GetText(text.data(), static_cast<int32_t>(text.size()));
    text.resize(text.size() - 1);
    return text;
  }

  CTextEntry m_pane;
};

}  // namespace

TEST_F(PaneMarksTest, RemovingARangeTakesTheMarksThatTouchIt) {
  struct Case {
    int start, end;
    Marks kept;
  };
  const Marks marks{{0, 4}, {10, 14}, {20, 24}};
  for (const Case& c : {
           Case{12, 12, {{0, 4}, {20, 24}}},
           Case{5, 9, marks},
           Case{4, 10, {{20, 24}}},
           Case{14, 20, {{0, 4}}},
           Case{-5, -1, marks},
           Case{0, 100, {}},
       }) {
    SetMarks(marks);
    m_pane.RemoveMarksInRange(c.start, c.end);
    EXPECT_EQ(MarkList(), c.kept) << c.start << ".." << c.end;
  }
}

TEST_F(PaneMarksTest, ShiftingMovesOnlyTheMarksWhollyAtOrAfterThePosition) {
  SetMarks({{0, 4}, {8, 12}, {10, 14}, {20, 24}});
  m_pane.ShiftMarks(10, 3);
  EXPECT_EQ(MarkList(), (Marks{{0, 4}, {8, 12}, {13, 17}, {23, 27}}));
  m_pane.ShiftMarks(13, -13);
  EXPECT_EQ(MarkList(), (Marks{{0, 4}, {8, 12}, {0, 4}, {10, 14}}));
}

TEST_F(PaneMarksTest, MarkWordCountsWordsAndPunctuationAsItems) {
  // Items: Hola 0, "," 1, mundo 2, "." 3, "(" 4, gran 5, ")" 6, perro 7.
  m_pane.SetText(u"Hola, mundo. (gran) perro");
  struct Case {
    int item;
    Marks marks;
  };
  for (const Case& c : {
           Case{0, {{0, 3}}},
           Case{2, {{6, 10}}},
           Case{5, {{14, 17}}},
           Case{7, {{20, 24}}},  // ended by the terminator
           Case{1, {}},          // a punctuation item
           Case{8, {}},
           Case{25, {}},
           Case{26, {}},
           Case{-1, {}},
       }) {
    m_pane.Marks().RemoveAll();
    m_pane.MarkWord(c.item);
    EXPECT_EQ(MarkList(), c.marks) << c.item;
  }
  // Characters from U+007B to U+00FF part words.
  m_pane.SetText(u"ca\u00f1o rojo");
  m_pane.Marks().RemoveAll();
  m_pane.MarkWord(1);
  EXPECT_EQ(MarkList(), (Marks{{3, 3}}));
}

TEST_F(PaneMarksTest, AMarkUnderlinesItsCharactersAndAnEmptyOneNothing) {
  m_pane.SetText(u"uno dos tres");
  SetMarks({{4, 4}});
  EXPECT_TRUE(RedRows().empty());
  SetMarks({{4, 5}});
  EXPECT_EQ(RedRows(), std::vector<SRow>{Expected(4, 5)});
  // An end past the text is cut to its last character.
  SetMarks({{8, 500}});
  EXPECT_EQ(RedRows(), std::vector<SRow>{Expected(8, 11)});
  SetMarks({{40, 500}});
  EXPECT_TRUE(RedRows().empty());
  // Without marks the pen draws nothing.
  m_pane.Marks().RemoveAll();
  EXPECT_TRUE(RedRows().empty());
}

TEST_F(PaneMarksTest, AMarkAcrossALineBreakIsOneUnderlinePerLine) {
  // "dos" ends the first line; "tres" begins the second.
  m_pane.SetText(u"uno dos\r\ntres cuatro");
  SetMarks({{4, 12}});
  EXPECT_EQ(RedRows(), (std::vector<SRow>{Expected(4, 6), Expected(9, 12)}));
  // A mark of one word after the break stays under it.
  SetMarks({{14, 19}});
  EXPECT_EQ(RedRows(), std::vector<SRow>{Expected(14, 19)});
}

TEST_F(PaneMarksTest, AMarkThatStartsAboveTheFirstVisibleLineIsNotDrawn) {
  std::u16string text;
  for (int i = 0; i < 30; ++i)
    text += u"linea " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\r\n";
  m_pane.SetText(text.c_str());
  Send(m_pane.Edit(), EM_LINESCROLL, 0, 3);
  ASSERT_EQ(Send(m_pane.Edit(), EM_GETFIRSTVISIBLELINE), 3);
  const int line2 = static_cast<int>(Send(m_pane.Edit(), EM_LINEINDEX, 2));
  const int line4 = static_cast<int>(Send(m_pane.Edit(), EM_LINEINDEX, 4));
  // From line 2 into line 4: nothing; a mark on line 4 itself is drawn.
  SetMarks({{line2, line4 + 4}});
  EXPECT_TRUE(RedRows().empty());
  SetMarks({{line4, line4 + 4}});
  EXPECT_EQ(RedRows(), std::vector<SRow>{Expected(line4, line4 + 4)});
}

TEST_F(PaneMarksTest, ClearingTheEditDropsTheMarks) {
  m_pane.SetText(u"uno dos tres");
  SetMarks({{0, 2}, {4, 6}});
  Send(m_pane.Edit(), EM_SETSEL, 0, 3);
  Send(m_pane.Edit(), WM_CLEAR);
  EXPECT_EQ(m_pane.Marks().GetSize(), 0);
}
