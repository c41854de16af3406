#include "platform/controls/Edit.h"

#include <algorithm>

#include "platform/Memory.h"
#include "platform/backend/InputTranslation.h"
#include "tests/platform/controls/EditFixture.h"

namespace {

// 130 units: a paragraph of 91, CR LF, a Spanish line of 35, CR LF and the
// empty last line.
const char16_t kParagraph[] =
    u"The quick brown fox jumps over the lazy dog while the translator keeps every word in "
    u"place.\r\n"
    u"Segunda l\u00EDnea: \u00BFd\u00F3nde est\u00E1 el ni\u00F1o?\r\n";

class EditKeysTest : public EditTest {
protected:
  HWND Focused(DWORD style, const char16_t* text, int width = 200, int height = 100) {
    HWND edit = MakeEdit(style, width, height, text);
    SetFocus(edit);
    Pump();
    return edit;
  }
  void Key(BYTE key) {
    Screen().Key(key);
    Pump();
  }
  void With(BYTE modifier, BYTE key) {
    GetWindowSystem()->KeyInput(modifier, 0, true);
    Pump();
    Key(key);
    GetWindowSystem()->KeyInput(modifier, 0, false);
    Pump();
  }
  void Type(const std::u16string& text) {
    Screen().Type(text);
    Pump();
  }
  size_t Changes(HWND edit) const {
    const std::vector<WORD> codes = Notifications(edit);
    return static_cast<size_t>(std::count(codes.begin(), codes.end(), EN_CHANGE));
  }
  static void PutOnClipboard(const char16_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t count = std::char_traits<char16_t>::length(text);
    HLOCAL block = LocalAlloc(LMEM_FIXED, (count + 1) * sizeof(WCHAR));
    std::copy_n(text, count + 1, static_cast<WCHAR*>(block));
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
  }
  static std::u16string FromClipboard() {
    std::u16string text;
    if (!OpenClipboard(nullptr))
      return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
      text = static_cast<const WCHAR*>(data);
    CloseClipboard();
    return text;
  }
};

TEST_F(EditTest, MeasuringAnswersAtThreeWrapWidths) {
  struct SChar {
    int position, line, x, y;
  };
  struct SCase {
    int width;
    std::vector<std::pair<int, int>> lines;  // EM_LINEINDEX, EM_LINELENGTH
    std::vector<SChar> chars;                // EM_LINEFROMCHAR, EM_POSFROMCHAR
  } const cases[] = {
      {100,
       {{0, 10},
        {10, 10},
        {20, 11},
        {31, 13},
        {44, 10},
        {54, 11},
        {65, 12},
        {77, 14},
        {93, 8},
        {101, 14},
        {115, 13},
        {130, 0}},
       {{0, 0, 0, 0},
        {10, 1, 0, 16},
        {44, 4, 0, 64},
        {60, 5, 40, 80},
        {93, 8, 0, 128},
        {94, 8, 9, 128},
        {100, 8, 63, 128},
        {125, 10, 64, 160},
        {126, 10, 73, 160},
        {130, 11, 0, 176}}},
      {150,
       {{0, 20}, {20, 20}, {40, 14}, {54, 17}, {71, 20}, {93, 15}, {108, 20}, {130, 0}},
       {{0, 0, 0, 0},
        {10, 0, 73, 0},
        {44, 2, 31, 32},
        {60, 3, 40, 48},
        {93, 5, 0, 80},
        {94, 5, 9, 80},
        {100, 5, 63, 80},
        {125, 6, 120, 96},
        {126, 6, 129, 96},
        {130, 7, 0, 112}}},
      {226,
       {{0, 31}, {31, 23}, {54, 31}, {85, 6}, {93, 30}, {123, 5}, {130, 0}},
       {{0, 0, 0, 0},
        {10, 0, 73, 0},
        {44, 1, 90, 16},
        {60, 2, 40, 32},
        {93, 4, 0, 64},
        {94, 4, 9, 64},
        {100, 4, 63, 64},
        {125, 5, 13, 80},
        {126, 5, 22, 80},
        {130, 6, 0, 96}}},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, m_font);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.width);
    HWND edit = MakeEdit(ES_MULTILINE, c.width, 200, kParagraph);
    ASSERT_EQ(Send(edit, EM_GETLINECOUNT), static_cast<LRESULT>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(Send(edit, EM_LINEINDEX, i), c.lines[i].first) << "line " << i;
      EXPECT_EQ(Send(edit, EM_LINELENGTH, static_cast<WPARAM>(c.lines[i].first)), c.lines[i].second)
          << "line " << i;
      // Each soft line fits without its blanks, and its next word would not.
      const int start = c.lines[i].first;
      const int length = c.lines[i].second;
      const bool soft = i + 1 < c.lines.size() && c.lines[i + 1].first == start + length;
      if (!soft)
        continue;
      int shown = length;
      while (shown > 0 && kParagraph[start + shown - 1] == u' ')
        --shown;
      SIZE size{};
      GetTextExtentPoint32W(dc, kParagraph + start, shown, &size);
      EXPECT_LE(size.cx, c.width) << "line " << i;
      int next = start + length;
      while (kParagraph[next] != u' ' && kParagraph[next] != u'\r')
        ++next;
      GetTextExtentPoint32W(dc, kParagraph + start, next - start, &size);
      EXPECT_GT(size.cx, c.width) << "line " << i;
    }
    for (const SChar& ch : c.chars) {
      EXPECT_EQ(Send(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(ch.position)), ch.line)
          << "char " << ch.position;
      const POINT at = PosFromChar(edit, ch.position);
      EXPECT_EQ(at.x, ch.x) << "char " << ch.position;
      EXPECT_EQ(at.y, ch.y) << "char " << ch.position;
      // The point answers its character back.
      const auto back = static_cast<DWORD>(Send(edit, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y)));
      EXPECT_EQ(LOWORD(back), ch.position);
      EXPECT_EQ(HIWORD(back), ch.line);
    }
    DestroyWindow(edit);
  }
  DeleteDC(dc);
}

TEST_F(EditTest, BadQueriesAnswerTheirEdges) {
  HWND edit = MakeEdit(ES_MULTILINE, 150, 100, kParagraph);
  const int length = 130;
  EXPECT_EQ(Send(edit, EM_LINEINDEX, 8), -1);
  EXPECT_EQ(Send(edit, EM_LINEINDEX, 7), length);
  EXPECT_EQ(Send(edit, EM_LINELENGTH, length + 1), 0);
  EXPECT_EQ(Send(edit, EM_POSFROMCHAR, length + 1), -1);
  EXPECT_NE(Send(edit, EM_POSFROMCHAR, length), -1);
  EXPECT_EQ(Send(edit, EM_LINEFROMCHAR, length + 50), 7);

  // EM_SETSEL clamps, keeps reversed ends, and -1 drops the selection.
  Send(edit, EM_SETSEL, 5, 500);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{5, length}));
  Send(edit, EM_SETSEL, 20, 10);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{10, 20}));
  EXPECT_EQ(Send(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 0);
  Send(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, length}));
  Send(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Selection(edit).first, Selection(edit).second);

  // WM_SETTEXT stops at the first NUL.
  const char16_t withNul[] = u"abc\0def";
  SetText(edit, withNul);
  EXPECT_EQ(Text(edit), u"abc");
  EXPECT_EQ(Send(edit, EM_GETLINECOUNT), 1);
  SetText(edit, u"");
  EXPECT_EQ(Send(edit, EM_GETLINECOUNT), 1);
  EXPECT_EQ(Send(edit, EM_LINELENGTH, 0), 0);
  EXPECT_EQ(PosFromChar(edit, 0).x, 0);
}

TEST_F(EditKeysTest, CaretAndSelectionFollowTheKeys) {
  HWND edit = Focused(ES_MULTILINE, u"one two\r\nthree");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));
  Key(VK_END);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{7, 7}));
  Key(VK_RIGHT);  // over the CR LF at once
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{9, 9}));
  With(VK_SHIFT, VK_END);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{9, 14}));
  Key(VK_LEFT);  // collapses to the start
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{9, 9}));
  Key(VK_UP);
  EXPECT_EQ(Send(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 0);
  With(VK_CONTROL, VK_END);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{14, 14}));
  With(VK_SHIFT, VK_HOME);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{9, 14}));
  With(VK_CONTROL, VK_HOME);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 0}));
  With(VK_CONTROL, VK_RIGHT);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 4}));

  // Enter puts in CR LF: the caret moves by two.
  Type(u"\r");
  EXPECT_EQ(Text(edit), u"one \r\ntwo\r\nthree");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{6, 6}));
  // Backspace takes the break back whole; Delete takes one character.
  Type(u"\b");
  EXPECT_EQ(Text(edit), u"one two\r\nthree");
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), u"one wo\r\nthree");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 4}));
  // Typing replaces the selection.
  Send(edit, EM_SETSEL, 0, 3);
  Type(u"Uno");
  EXPECT_EQ(Text(edit), u"Uno wo\r\nthree");

  // A single-line control takes no Enter.
  HWND single = Focused(0, u"abc");
  Type(u"\r");
  EXPECT_EQ(Text(single), u"abc");
}

TEST_F(EditKeysTest, UndoTakesBackATypedRunAndItsSelection) {
  HWND edit = Focused(ES_MULTILINE, u"abc def");
  Send(edit, EM_SETSEL, 4, 7);
  Type(u"xyz");
  Type(u"\b");
  Type(u"w");
  EXPECT_EQ(Text(edit), u"abc xyw");
  EXPECT_TRUE(Send(edit, EM_CANUNDO));
  EXPECT_TRUE(Send(edit, EM_UNDO));
  EXPECT_EQ(Text(edit), u"abc def");
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{4, 7}));
  // Undoing again does the run again.
  EXPECT_TRUE(Send(edit, EM_UNDO));
  EXPECT_EQ(Text(edit), u"abc xyw");
  Send(edit, EM_EMPTYUNDOBUFFER);
  EXPECT_FALSE(Send(edit, EM_CANUNDO));
  EXPECT_FALSE(Send(edit, EM_UNDO));
  EXPECT_EQ(Text(edit), u"abc xyw");

  // EM_REPLACESEL is one step of its own and marks the text modified.
  Send(edit, EM_SETMODIFY, FALSE);
  Send(edit, EM_SETSEL, 0, 3);
  Send(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"ABC"));
  EXPECT_EQ(Text(edit), u"ABC xyw");
  EXPECT_TRUE(Send(edit, EM_GETMODIFY));
  Send(edit, EM_UNDO);
  EXPECT_EQ(Text(edit), u"abc xyw");
}

TEST_F(EditKeysTest, ClipboardCutCopyPasteAndTheLimit) {
  HWND edit = Focused(ES_MULTILINE, u"alpha beta");
  g_log.Clear();
  // A cut of nothing changes nothing.
  Send(edit, EM_SETSEL, 3, 3);
  Send(edit, WM_CUT);
  EXPECT_EQ(Text(edit), u"alpha beta");
  EXPECT_EQ(Changes(edit), 0u);

  Send(edit, EM_SETSEL, 0, 6);
  Send(edit, WM_CUT);
  EXPECT_EQ(Text(edit), u"beta");
  EXPECT_EQ(FromClipboard(), u"alpha ");
  Send(edit, EM_SETSEL, 4, 4);
  Send(edit, WM_PASTE);
  EXPECT_EQ(Text(edit), u"betaalpha ");
  With(VK_CONTROL, 'A');
  Send(edit, WM_COPY);
  EXPECT_EQ(FromClipboard(), u"betaalpha ");
  EXPECT_EQ(Changes(edit), 2u);

  // No text on the clipboard: nothing happens.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  Send(edit, WM_PASTE);
  EXPECT_EQ(Text(edit), u"betaalpha ");

  // A paste beyond the limit is cut at it, with EN_MAXTEXT.
  Send(edit, EM_LIMITTEXT, 12);
  Send(edit, EM_SETSEL, 0, 0);
  PutOnClipboard(u"0123456789");
  g_log.Clear();
  Send(edit, WM_PASTE);
  EXPECT_EQ(Text(edit), u"01betaalpha ");
  const std::vector<WORD> codes = Notifications(edit);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
  Type(u"z");
  EXPECT_EQ(Text(edit), u"01betaalpha ");
  EXPECT_EQ(Send(edit, EM_GETLIMITTEXT), 12);

  // A single line takes the first line of what is pasted.
  HWND single = Focused(0, u"");
  PutOnClipboard(u"first\r\nsecond");
  Send(single, WM_PASTE);
  EXPECT_EQ(Text(single), u"first");
}

TEST_F(EditKeysTest, ReadOnlyRefusesEveryChangeButCopies) {
  HWND edit = Focused(ES_MULTILINE | ES_READONLY, u"fixed text");
  PutOnClipboard(u"pasted");
  g_log.Clear();
  Send(edit, EM_SETSEL, 0, 5);
  Type(u"x\b");
  Key(VK_DELETE);
  Send(edit, WM_PASTE);
  Send(edit, WM_CUT);
  Send(edit, WM_CLEAR);
  EXPECT_EQ(Text(edit), u"fixed text");
  EXPECT_EQ(Changes(edit), 0u);
  Send(edit, WM_COPY);
  EXPECT_EQ(FromClipboard(), u"fixed");
  // Read-only fields ask their parent for the static colours.
  g_log.Clear();
  InvalidateRect(edit, nullptr, TRUE);
  UpdateWindow(edit);
  EXPECT_FALSE(g_log.MessagesOf(m_parent).empty());
  const std::vector<UINT> asked = g_log.MessagesOf(m_parent);
  EXPECT_NE(std::find(asked.begin(), asked.end(), WM_CTLCOLORSTATIC), asked.end());
  EXPECT_EQ(std::find(asked.begin(), asked.end(), WM_CTLCOLOREDIT), asked.end());
  // Upper-case fields take what they are given in capitals.
  HWND upper = Focused(ES_UPPERCASE, u"mixed");
  EXPECT_EQ(Text(upper), u"MIXED");
  Key(VK_END);
  Type(u" \u00F1o");
  EXPECT_EQ(Text(upper), u"MIXED \u00D1O");
}

TEST_F(EditKeysTest, OneChangeNotificationPerChange) {
  HWND edit = Focused(ES_MULTILINE, u"");
  g_log.Clear();
  SetText(edit, u"start");
  EXPECT_EQ(Changes(edit), 1u);
  EXPECT_FALSE(Send(edit, EM_GETMODIFY));
  Send(edit, EM_SETSEL, 5, 5);
  Type(u"ab");
  EXPECT_EQ(Changes(edit), 3u);
  EXPECT_TRUE(Send(edit, EM_GETMODIFY));
  Key(VK_DELETE);  // at the end: nothing to delete
  EXPECT_EQ(Changes(edit), 3u);
  Send(edit, EM_UNDO);
  EXPECT_EQ(Changes(edit), 4u);
  Send(edit, EM_SETSEL, 0, 2);
  Send(edit, WM_CLEAR);
  EXPECT_EQ(Changes(edit), 5u);
  // Each change tells EN_UPDATE first.
  const std::vector<WORD> codes = Notifications(edit);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_UPDATE), 5);
  // Focus changes are told too.
  g_log.Clear();
  SetFocus(m_parent);
  EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_KILLFOCUS}));
}

TEST_F(EditKeysTest, ScrollingAgreesWithTheScrollBar) {
  std::u16string text;
  for (int i = 0; i < 40; ++i)
    text += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
  HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                       150 + GetSystemMetrics(SM_CXVSCROLL), 160, text.c_str());
  ASSERT_EQ(Send(edit, EM_GETLINECOUNT), 41);
  auto agree = [&](int first) {
    const LRESULT lines = Send(edit, EM_GETLINECOUNT);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    EXPECT_EQ(Send(edit, EM_GETFIRSTVISIBLELINE), first);
    EXPECT_EQ(info.nPos, first);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, lines - 1);
    EXPECT_EQ(info.nPage, 10u);  // 160 / 16
  };
  agree(0);
  Send(edit, WM_VSCROLL, SB_LINEDOWN);
  agree(1);
  Send(edit, WM_VSCROLL, SB_PAGEDOWN);
  agree(11);
  Send(edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 31));
  agree(31);
  Send(edit, WM_VSCROLL, SB_PAGEDOWN);  // no further than the last page
  agree(31);
  EXPECT_EQ(PosFromChar(edit, static_cast<int>(Send(edit, EM_LINEINDEX, 31))).y, 0);
  EXPECT_EQ(Send(edit, EM_SCROLL, SB_PAGEUP), MAKELONG(static_cast<WORD>(-10), TRUE));
  agree(21);
  Send(edit, EM_LINESCROLL, 0, -20);
  agree(1);
  // The caret brought into view scrolls too.
  Send(edit, EM_SETSEL, text.size(), text.size());
  Send(edit, EM_SCROLLCARET);
  agree(31);
  // Typing at the end keeps the caret in view.
  SetFocus(edit);
  Type(u"more\rand more");
  EXPECT_EQ(Send(edit, EM_GETLINECOUNT), 42);
  agree(32);

  // The pointer on the bar's lower arrow scrolls by a line.
  RECT frame{};
  GetWindowRect(edit, &frame);
  Screen().Tap(POINT{frame.right - 3, frame.bottom - 3});
  Pump();
  agree(32);
  Screen().Tap(POINT{frame.right - 3, frame.top + 3});
  Pump();
  agree(31);

  // A narrower formatting rectangle wraps more.
  SetText(edit, kParagraph);
  RECT rect{};
  Send(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(rect.right - rect.left, 150);
  EXPECT_EQ(Send(edit, EM_GETLINECOUNT), 8);
  rect.right = rect.left + 100;
  Send(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(Send(edit, EM_GETLINECOUNT), 12);
  RECT back{};
  Send(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.right, rect.right);
}

TEST_F(EditKeysTest, ThePointerPlacesSelectsAndDoubleTapsWords) {
  HWND edit = MakeEdit(ES_MULTILINE, 200, 100, u"hola mundo bonito");
  RECT frame{};
  GetWindowRect(edit, &frame);
  const POINT bonito = PosFromChar(edit, 13);
  const POINT mundo = PosFromChar(edit, 6);
  Screen().Tap(POINT{frame.left + mundo.x, frame.top + mundo.y + 5});
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{6, 6}));
  Screen().Tap(POINT{frame.left + mundo.x, frame.top + mundo.y + 5});
  Pump();
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{5, 10}));
  // A drag selects from where it went down.
  Sleep(1000);
  CWindowSystem* system = GetWindowSystem();
  system->PointerInput(EPointerAction::Move, POINT{frame.left + 1, frame.top + 5});
  system->PointerInput(EPointerAction::Down, POINT{frame.left + 1, frame.top + 5});
  Pump();
  system->PointerInput(EPointerAction::Move, POINT{frame.left + bonito.x, frame.top + 5});
  Pump();
  EXPECT_EQ(GetCapture(), edit);
  system->PointerInput(EPointerAction::Up, POINT{frame.left + bonito.x, frame.top + 5});
  Pump();
  EXPECT_EQ(Selection(edit), (std::pair<int, int>{0, 13}));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
