#include "platform/controls/Edit.h"

#include "platform/controls/ControlClasses.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "platform/CharCase.h"
#include "platform/Memory.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/EditText.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

constexpr char16_t kClassName[] = u"EDIT";
// What WM_GETDLGCODE answers.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantAllKeys = 0x0004;
constexpr LRESULT kHasSetSel = 0x0008;
constexpr LRESULT kWantChars = 0x0080;
constexpr int kNoLimit = 0x7FFFFFFE;

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

class CEditControl final : public CEditMeasure {
public:
  explicit CEditControl(HWND window) : m_window(window), m_text(*this) {}
  ~CEditControl() override {
    if (m_measureDc != nullptr)
      DeleteDC(m_measureDc);
  }
  CEditControl(const CEditControl&) = delete;
  CEditControl& operator=(const CEditControl&) = delete;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  int Advance(char16_t unit) override {
    auto& page = m_advances[unit >> 8];
    if (!page) {
      page = std::make_unique<int16_t[]>(256);
      std::fill_n(page.get(), 256, static_cast<int16_t>(-1));
    }
    int16_t& slot = page[unit & 0xFF];
    if (slot < 0) {
      int width = 0;
      GetCharWidth32W(MeasureDc(), unit, unit, &width);
      slot = static_cast<int16_t>(std::clamp(width, 0, 0x7FFF));
    }
    return slot;
  }
  int TabWidth() override { return 8 * std::max(m_averageWidth, 1); }

private:
  enum class EUndoKind { Other, Typing, Backspace };
  struct SUndo {
    bool valid = false;
    int position = 0;
    std::u16string removed;
    int inserted = 0;
    int anchor = 0;
    int caret = 0;
    bool typing = false;
  };

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(m_window, GWL_STYLE)); }
  bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  bool Wraps() const { return Multiline() && (Style() & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0; }
  int SelStart() const { return std::min(m_anchor, m_caret); }
  int SelEnd() const { return std::max(m_anchor, m_caret); }
  int Length() const { return m_text.Length(); }
  int RectWidth() const { return std::max<int>(m_rect.right - m_rect.left, 0); }
  int Visible() const {
    return Multiline() ? std::max<int>(1, (m_rect.bottom - m_rect.top) / std::max(m_lineHeight, 1))
                       : 1;
  }
  int LastFirstLine() const { return std::max(m_text.LineCount() - Visible(), 0); }

  HDC MeasureDc() {
    if (m_measureDc == nullptr) {
      m_measureDc = CreateCompatibleDC(nullptr);
      SelectObject(m_measureDc,
                   m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    }
    return m_measureDc;
  }
  void TakeFont(HFONT font) {
    m_font = font;
    SelectObject(MeasureDc(),
                 font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    for (auto& page : m_advances)
      page.reset();
    TEXTMETRICW metrics{};
    GetTextMetricsW(MeasureDc(), &metrics);
    m_lineHeight = std::max<int>(metrics.tmHeight, 1);
    m_averageWidth = std::max<int>(metrics.tmAveCharWidth, 1);
  }

  // Geometry, in client coordinates.
  int LineTop(int line) const { return m_rect.top + (line - m_firstLine) * m_lineHeight; }
  int LineLeft(int line) const {
    const int width = m_text.Line(line).width;
    int offset = 0;
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (width < RectWidth()) {
      if (align == ES_CENTER)
        offset = (RectWidth() - width) / 2;
      else if (align == ES_RIGHT)
        offset = RectWidth() - width;
    }
    return m_rect.left + offset - m_xScroll;
  }
  POINT PositionPoint(int position) const {
    const int line = m_text.LineOf(position);
    return POINT{LineLeft(line) + m_text.XInLine(line, position), LineTop(line)};
  }
  int LineAtY(int y) const {
    if (!Multiline())
      return 0;
    const int offset = y - m_rect.top;
    const int rows =
        offset >= 0 ? offset / m_lineHeight : -((-offset + m_lineHeight - 1) / m_lineHeight);
    return std::clamp(m_firstLine + rows, 0, m_text.LineCount() - 1);
  }
  int PositionAtPoint(int x, int y) const {
    const int line = LineAtY(y);
    return m_text.PositionAtX(line, x - LineLeft(line));
  }

  // A position never falls between the CR and the LF of a break.
  int Snap(int position, bool forward) const {
    position = std::clamp(position, 0, Length());
    const std::u16string& text = m_text.Text();
    if (position > 0 && position < Length() && text[static_cast<size_t>(position) - 1] == u'\r' &&
        text[static_cast<size_t>(position)] == u'\n')
      return forward ? position + 1 : position - 1;
    return position;
  }
  int Next(int position) const {
    const std::u16string& text = m_text.Text();
    if (position + 1 < Length() && text[static_cast<size_t>(position)] == u'\r' &&
        text[static_cast<size_t>(position) + 1] == u'\n')
      return position + 2;
    return std::min(position + 1, Length());
  }
  int Previous(int position) const {
    const std::u16string& text = m_text.Text();
    if (position >= 2 && text[static_cast<size_t>(position) - 1] == u'\n' &&
        text[static_cast<size_t>(position) - 2] == u'\r')
      return position - 2;
    return std::max(position - 1, 0);
  }
  int WordLeft(int position) const {
    const std::u16string& text = m_text.Text();
    while (position > 0 && IsBlank(text[static_cast<size_t>(position) - 1]))
      --position;
    while (position > 0 && !IsBlank(text[static_cast<size_t>(position) - 1]))
      --position;
    return position;
  }
  int WordRight(int position) const {
    const std::u16string& text = m_text.Text();
    while (position < Length() && !IsBlank(text[static_cast<size_t>(position)]))
      ++position;
    while (position < Length() && IsBlank(text[static_cast<size_t>(position)]))
      ++position;
    return position;
  }
  int LineEnd(int line) const {
    const SEditLine& l = m_text.Line(line);
    return m_text.PositionAtX(line, l.width + 1);
  }

  // Repainting.
  void InvalidateLines(int first, int last) {
    if (last < first)
      std::swap(first, last);
    RECT client{};
    GetClientRect(m_window, &client);
    RECT rows{client.left, std::max<LONG>(LineTop(first), client.top), client.right,
              std::min<LONG>(LineTop(last) + m_lineHeight, client.bottom)};
    if (rows.bottom > rows.top)
      InvalidateRect(m_window, &rows, FALSE);
  }
  void InvalidateFrom(int line) {
    RECT client{};
    GetClientRect(m_window, &client);
    client.top = std::max<LONG>(client.top, LineTop(line));
    if (client.bottom > client.top)
      InvalidateRect(m_window, &client, FALSE);
  }
  void InvalidateAll() { InvalidateRect(m_window, nullptr, FALSE); }

  void Notify(WORD code) {
    if ((Style() & WS_CHILD) == 0)
      return;
    HWND parent = GetParent(m_window);
    if (parent != nullptr)
      SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(m_window)), code),
                   reinterpret_cast<LPARAM>(m_window));
  }

  void UpdateBar() {
    if ((Style() & WS_VSCROLL) == 0 || !Multiline())
      return;
    const int lines = m_text.LineCount();
    const int page = Visible();
    if (lines == m_barLines && page == m_barPage && m_firstLine == m_barPosition)
      return;
    m_barLines = lines;
    m_barPage = page;
    m_barPosition = m_firstLine;
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_ALL | SIF_DISABLENOSCROLL,
                    0,
                    lines - 1,
                    static_cast<UINT>(page),
                    m_firstLine,
                    0};
    SetScrollInfo(m_window, SB_VERT, &info, TRUE);
  }

  // Scrolls so the line is first (clamped); answers the lines moved.
  int ScrollTo(int line) {
    line = std::clamp(line, 0, LastFirstLine());
    const int moved = line - m_firstLine;
    if (moved != 0) {
      m_firstLine = line;
      InvalidateAll();
    }
    UpdateBar();
    return moved;
  }
  void ScrollHorizontally(int x) {
    x = std::max(x, 0);
    if (x != m_xScroll) {
      m_xScroll = x;
      InvalidateAll();
    }
  }
  void ScrollCaret() {
    const int line = m_text.LineOf(m_caret);
    if (Multiline()) {
      if (line < m_firstLine)
        ScrollTo(line);
      else if (line >= m_firstLine + Visible())
        ScrollTo(line - Visible() + 1);
    }
    if (!Wraps()) {
      const int x = m_text.XInLine(line, m_caret) + (LineLeft(line) + m_xScroll - m_rect.left);
      const int width = RectWidth();
      if (x < m_xScroll)
        ScrollHorizontally(x - width / 3);
      else if (x >= m_xScroll + width)
        ScrollHorizontally(x - width + width / 3);
    }
  }

  void SetSelection(int anchor, int caret) {
    anchor = Snap(anchor, false);
    caret = Snap(caret, false);
    if (anchor == m_anchor && caret == m_caret)
      return;
    const int low = std::min({anchor, caret, m_anchor, m_caret});
    const int high = std::max({anchor, caret, m_anchor, m_caret});
    m_anchor = anchor;
    m_caret = caret;
    InvalidateLines(m_text.LineOf(low), m_text.LineOf(high));
  }

  void Relayout(bool redraw = true) {
    m_text.SetWrapWidth(Wraps() ? std::max(RectWidth(), 1) : 0);
    m_firstLine = std::min(m_firstLine, LastFirstLine());
    if (!Multiline())
      m_firstLine = 0;
    UpdateBar();
    if (redraw)
      InvalidateAll();
  }
  void ResetRect() {
    RECT client{};
    GetClientRect(m_window, &client);
    m_rect = client;
  }

  // The units as the style shows them.
  std::u16string Cased(std::u16string_view text) const {
    std::u16string out(text);
    if (Style() & ES_UPPERCASE)
      CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
    else if (Style() & ES_LOWERCASE)
      CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
    return out;
  }

  // Every change of the text goes through here: the undo step, the
  // layout, the repaint and the notifications.
  void Change(int from, int to, std::u16string_view with, EUndoKind kind, bool undoable) {
    if (undoable)
      Record(from, to, with, kind);
    const int oldLow = SelStart();
    const int oldHigh = SelEnd();
    const int oldFirst = m_firstLine;
    const CEditText::SChange change = m_text.Replace(from, to, with);
    m_anchor = m_caret = from + static_cast<int>(with.size());
    m_modified = true;
    m_goalX = -1;
    m_firstLine = std::min(m_firstLine, LastFirstLine());
    UpdateBar();
    Notify(EN_UPDATE);
    if (change.tailMoved)
      InvalidateFrom(change.firstLine);
    else
      InvalidateLines(change.firstLine, change.lastLine);
    (void)oldHigh;
    InvalidateLines(m_text.LineOf(std::min(oldLow, Length())), m_text.LineOf(m_caret));
    if (oldFirst != m_firstLine)
      InvalidateAll();
    ScrollCaret();
    KeepTitle();
    Notify(EN_CHANGE);
  }

  // The window's own copy of the text, which other threads read.
  void KeepTitle() {
    DefWindowProcW(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.Text().c_str()));
  }

  void Record(int from, int to, std::u16string_view with, EUndoKind kind) {
    if (kind == EUndoKind::Typing && m_undo.valid && m_undo.typing && from == to &&
        from == m_undo.position + m_undo.inserted) {
      m_undo.inserted += static_cast<int>(with.size());
      return;
    }
    if (kind == EUndoKind::Backspace && m_undo.valid && m_undo.typing && with.empty() &&
        to == m_undo.position + m_undo.inserted && from >= m_undo.position) {
      m_undo.inserted -= to - from;
      return;
    }
    m_undo.valid = true;
    m_undo.position = from;
    m_undo.removed =
        m_text.Text().substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    m_undo.inserted = static_cast<int>(with.size());
    m_undo.anchor = m_anchor;
    m_undo.caret = m_caret;
    m_undo.typing = kind == EUndoKind::Typing;
  }

  bool Undo() {
    if (!m_undo.valid)
      return false;
    const SUndo step = m_undo;
    const int end = std::min(step.position + step.inserted, Length());
    SUndo redo;
    redo.valid = true;
    redo.position = step.position;
    redo.removed = m_text.Text().substr(static_cast<size_t>(step.position),
                                        static_cast<size_t>(end - step.position));
    redo.inserted = static_cast<int>(step.removed.size());
    redo.anchor = m_anchor;
    redo.caret = m_caret;
    Change(step.position, end, step.removed, EUndoKind::Other, false);
    SetSelection(step.anchor, step.caret);
    ScrollCaret();
    m_undo = redo;
    return true;
  }

  // Replaces the selection, held to the limit; false when nothing could be
  // put in.
  bool ReplaceSelection(std::u16string_view with, EUndoKind kind, bool undoable) {
    std::u16string text = Cased(with);
    const int room = std::max(m_limit - (Length() - (SelEnd() - SelStart())), 0);
    if (static_cast<int>(text.size()) > room) {
      size_t keep = static_cast<size_t>(room);
      // Cut neither a CR LF nor a surrogate pair in two.
      if (keep > 0 && text[keep - 1] == u'\r' && keep < text.size() && text[keep] == u'\n')
        --keep;
      if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
        --keep;
      const bool wanted = !text.empty();
      text.resize(keep);
      Notify(EN_MAXTEXT);
      if (wanted && text.empty())
        return false;
    }
    if (text.empty() && SelStart() == SelEnd())
      return false;
    Change(SelStart(), SelEnd(), text, kind, undoable);
    return true;
  }

  void Copy() {
    if (SelStart() == SelEnd() || !OpenClipboard(m_window))
      return;
    EmptyClipboard();
    const size_t count = static_cast<size_t>(SelEnd() - SelStart());
    HLOCAL block = LocalAlloc(LMEM_FIXED, (count + 1) * sizeof(WCHAR));
    if (block != nullptr) {
      auto* units = static_cast<WCHAR*>(block);
      std::copy_n(m_text.Text().data() + SelStart(), count, units);
      units[count] = 0;
      if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
        LocalFree(block);
    }
    CloseClipboard();
  }
  void Paste() {
    if (ReadOnly() || !OpenClipboard(m_window))
      return;
    std::u16string text;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      const size_t units = LocalSize(data) / sizeof(WCHAR);
      const auto* from = static_cast<const WCHAR*>(data);
      size_t count = 0;
      while (count < units && from[count] != 0)
        ++count;
      // A single line takes the clipboard's first line only.
      if (!Multiline())
        count = static_cast<size_t>(
            std::find_if(from, from + count, [](WCHAR u) { return u == u'\r' || u == u'\n'; }) -
            from);
      text.assign(from, count);
      found = true;
    }
    CloseClipboard();
    if (found)
      ReplaceSelection(text, EUndoKind::Other, true);
  }
  void Clear() {
    if (!ReadOnly() && SelStart() != SelEnd())
      Change(SelStart(), SelEnd(), u"", EUndoKind::Other, true);
  }

  // Input.
  void TypeCharacter(WCHAR unit);
  void KeyDown(WPARAM key);
  void Paint(HDC given);
  HBRUSH ControlColours(HDC dc);
  void DrawSpan(HDC dc, int line, int from, int to, int clipLeft, int clipRight);
  LRESULT VerticalScroll(WORD code, WORD thumb);

  HWND m_window;
  CEditText m_text;
  HFONT m_font = nullptr;
  HDC m_measureDc = nullptr;
  std::array<std::unique_ptr<int16_t[]>, 256> m_advances;
  int m_lineHeight = 1;
  int m_averageWidth = 1;
  RECT m_rect{};
  int m_anchor = 0;
  int m_caret = 0;
  int m_firstLine = 0;
  int m_xScroll = 0;
  int m_goalX = -1;
  bool m_focus = false;
  bool m_dragging = false;
  bool m_modified = false;
  int m_limit = kEditDefaultLimit;
  SUndo m_undo;
  int m_barLines = -1;
  int m_barPage = -1;
  int m_barPosition = -1;
};

void CEditControl::TypeCharacter(WCHAR unit) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (unit) {
    case 0x03:
      Copy();
      return;
    case 0x16:
      Paste();
      return;
    case 0x18:
      if (!ReadOnly() && SelStart() != SelEnd()) {
        Copy();
        Clear();
      }
      return;
    case 0x1A:
      if (!ReadOnly())
        Undo();
      return;
    case 0x01:
      SetSelection(0, Length());
      return;
    default:
      break;
  }
  if (ReadOnly())
    return;
  if (unit == 0x08) {
    if (SelStart() != SelEnd()) {
      Change(SelStart(), SelEnd(), u"", EUndoKind::Backspace, true);
    } else if (m_caret > 0) {
      const int from = control ? WordLeft(m_caret) : Previous(m_caret);
      Change(from, m_caret, u"", EUndoKind::Backspace, true);
    }
    return;
  }
  if (unit == u'\r') {
    if (Multiline())
      ReplaceSelection(u"\r\n", EUndoKind::Typing, true);
    return;
  }
  if (unit == u'\t') {
    if (Multiline())
      ReplaceSelection(u"\t", EUndoKind::Typing, true);
    return;
  }
  if (unit < 0x20 || unit == 0x7F)
    return;
  const char16_t one[1] = {static_cast<char16_t>(unit)};
  ReplaceSelection(std::u16string_view(one, 1), EUndoKind::Typing, true);
}

void CEditControl::KeyDown(WPARAM key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  int caret = m_caret;
  bool keepGoal = false;
  const bool multiline = Multiline();
  switch (key) {
    case VK_LEFT:
      if (SelStart() != SelEnd() && !shift)
        caret = SelStart();
      else
        caret = control ? WordLeft(m_caret) : Previous(m_caret);
      break;
    case VK_RIGHT:
      if (SelStart() != SelEnd() && !shift)
        caret = SelEnd();
      else
        caret = control ? WordRight(m_caret) : Next(m_caret);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multiline) {
        caret = key == VK_UP ? Previous(m_caret) : key == VK_DOWN ? Next(m_caret) : m_caret;
        break;
      }
      const int line = m_text.LineOf(m_caret);
      if (m_goalX < 0)
        m_goalX = m_text.XInLine(line, m_caret) + LineLeft(line);
      const int step = key == VK_UP      ? -1
                       : key == VK_DOWN  ? 1
                       : key == VK_PRIOR ? -Visible()
                                         : Visible();
      const int target = std::clamp(line + step, 0, m_text.LineCount() - 1);
      if (key == VK_PRIOR || key == VK_NEXT)
        ScrollTo(m_firstLine + step);
      caret = m_text.PositionAtX(target, m_goalX - LineLeft(target));
      keepGoal = true;
      break;
    }
    case VK_HOME:
      caret = control || !multiline ? 0 : m_text.Line(m_text.LineOf(m_caret)).start;
      break;
    case VK_END:
      caret = control || !multiline ? Length() : LineEnd(m_text.LineOf(m_caret));
      break;
    case VK_DELETE:
      if (ReadOnly())
        return;
      if (shift) {
        if (SelStart() != SelEnd()) {
          Copy();
          Clear();
        }
      } else if (SelStart() != SelEnd()) {
        Clear();
      } else if (m_caret < Length()) {
        Change(m_caret, control ? WordRight(m_caret) : Next(m_caret), u"", EUndoKind::Other, true);
      }
      return;
    case VK_INSERT:
      if (control)
        Copy();
      else if (shift)
        Paste();
      return;
    default:
      return;
  }
  SetSelection(shift ? m_anchor : caret, caret);
  if (!keepGoal)
    m_goalX = -1;
  ScrollCaret();
}

HBRUSH CEditControl::ControlColours(HDC dc) {
  const bool enabled = IsWindowEnabled(m_window) != FALSE;
  const bool still = ReadOnly() || !enabled;
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(still ? COLOR_STATIC : COLOR_WINDOW));
  HWND parent = GetParent(m_window);
  HWND asked = parent != nullptr ? parent : m_window;
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(asked, still ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(m_window)));
  return brush != nullptr ? brush : GetSysColorBrush(still ? COLOR_STATIC : COLOR_WINDOW);
}

// Draws the units [from, to) of the line that fall between the clip's
// left and right (client x), walking from the line's start (or a mark) so
// tabs land right.
void CEditControl::DrawSpan(HDC dc, int line, int from, int to, int clipLeft, int clipRight) {
  const std::u16string& text = m_text.Text();
  const int left = LineLeft(line);
  const int top = LineTop(line);
  // A long line is walked from a mark before what shows (units before
  // `from` are passed over).
  const CEditText::SPlace place = m_text.PlaceBefore(line, clipLeft - left - 1, to);
  int x = place.x;
  int run = -1;
  int runX = 0;
  auto flush = [&](int end) {
    if (run >= 0 && end > run)
      TextOutW(dc, left + runX, top, text.data() + run, end - run);
    run = -1;
  };
  for (int i = place.position; i < to; ++i) {
    const char16_t unit = text[static_cast<size_t>(i)];
    const int advance = m_text.Advance(unit, x);
    const bool shown =
        i >= from && unit != u'\t' && left + x + advance >= clipLeft && left + x <= clipRight;
    if (shown && run < 0) {
      run = i;
      runX = x;
    } else if (!shown) {
      flush(i);
    }
    x += advance;
    if (left + x > clipRight) {
      flush(i + 1);
      return;
    }
  }
  flush(to);
}

void CEditControl::Paint(HDC given) {
  PAINTSTRUCT paint{};
  HDC dc = given != nullptr ? given : BeginPaint(m_window, &paint);
  if (dc == nullptr)
    return;
  RECT client{};
  GetClientRect(m_window, &client);
  RECT area = client;
  if (given == nullptr && paint.rcPaint.right > paint.rcPaint.left)
    area = paint.rcPaint;
  const int saved = SaveDC(dc);
  HBRUSH brush = ControlColours(dc);
  FillRect(dc, &area, brush);
  SelectObject(dc, m_font != nullptr ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  const RECT inside{std::max(m_rect.left, client.left), std::max(m_rect.top, client.top),
                    std::min(m_rect.right, client.right), std::min(m_rect.bottom, client.bottom)};
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  const COLORREF textColour = GetTextColor(dc);
  const bool showSelection = SelStart() != SelEnd() && (m_focus || (Style() & ES_NOHIDESEL) != 0);
  const int clipLeft = std::max(area.left, inside.left);
  const int clipRight = std::min(area.right, inside.right);
  HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (int line = m_firstLine; line < m_text.LineCount(); ++line) {
    const int top = LineTop(line);
    if (top >= inside.bottom || top >= area.bottom)
      break;
    if (top + m_lineHeight <= area.top)
      continue;
    const SEditLine& l = m_text.Line(line);
    const int end = l.start + l.length;
    const int low = showSelection ? std::clamp(SelStart(), l.start, end) : end;
    const int high = showSelection ? std::clamp(SelEnd(), l.start, end) : end;
    SetTextColor(dc, textColour);
    DrawSpan(dc, line, l.start, low, clipLeft, clipRight);
    DrawSpan(dc, line, high, end, clipLeft, clipRight);
    if (low < high) {
      const int left = LineLeft(line);
      RECT band{left + m_text.XInLine(line, low), top, left + m_text.XInLine(line, high),
                top + m_lineHeight};
      FillRect(dc, &band, highlight);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawSpan(dc, line, low, high, clipLeft, clipRight);
    }
  }
  if (m_focus && SelStart() == SelEnd() && IsWindowEnabled(m_window)) {
    const POINT at = PositionPoint(m_caret);
    RECT bar{at.x, at.y, at.x + DisplayScale(), at.y + m_lineHeight};
    InvertRect(dc, &bar);
  }
  RestoreDC(dc, saved);
  if (given == nullptr)
    EndPaint(m_window, &paint);
}

LRESULT CEditControl::VerticalScroll(WORD code, WORD thumb) {
  int target = m_firstLine;
  switch (code) {
    case SB_LINEUP:
      --target;
      break;
    case SB_LINEDOWN:
      ++target;
      break;
    case SB_PAGEUP:
      target -= Visible();
      break;
    case SB_PAGEDOWN:
      target += Visible();
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      target = LastFirstLine();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      target = thumb;
      break;
    default:
      return 0;
  }
  return ScrollTo(target);
}

LRESULT CEditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      TakeFont(nullptr);
      ResetRect();
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (create != nullptr && create->lpszName != nullptr && !IsIntAtom(create->lpszName))
        m_text.SetText(Cased(create->lpszName));
      Relayout();
      KeepTitle();
      return 0;
    }
    case WM_SIZE:
      ResetRect();
      Relayout();
      ScrollCaret();
      return 0;
    case WM_STYLECHANGED:
      Relayout();
      return 0;
    case WM_SETFONT:
      TakeFont(reinterpret_cast<HFONT>(wParam));
      m_text.Remeasure();
      Relayout(LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      m_text.SetText(Cased(text != nullptr ? std::u16string_view(text) : std::u16string_view()));
      m_anchor = m_caret = 0;
      m_firstLine = 0;
      m_xScroll = 0;
      m_goalX = -1;
      m_undo = SUndo{};
      m_modified = false;
      Relayout();
      KeepTitle();
      Notify(EN_UPDATE);
      Notify(EN_CHANGE);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      if (out == nullptr || wParam == 0)
        return 0;
      const size_t count = std::min(static_cast<size_t>(Length()), static_cast<size_t>(wParam) - 1);
      std::copy_n(m_text.Text().data(), count, out);
      out[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return Length();
    case WM_CHAR:
      TypeCharacter(static_cast<WCHAR>(wParam));
      return 0;
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    case WM_GETDLGCODE:
      return kWantChars | kHasSetSel | kWantArrows | (Multiline() ? kWantAllKeys : 0);
    case WM_LBUTTONDOWN: {
      if (GetFocus() != m_window)
        SetFocus(m_window);
      const int at =
          PositionAtPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      SetSelection((wParam & MK_SHIFT) ? m_anchor : at, at);
      m_goalX = -1;
      m_dragging = true;
      SetCapture(m_window);
      ScrollCaret();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_dragging && GetCapture() == m_window) {
        const int at =
            PositionAtPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        SetSelection(m_anchor, at);
        ScrollCaret();
      }
      return 0;
    case WM_LBUTTONUP:
      if (m_dragging) {
        m_dragging = false;
        if (GetCapture() == m_window)
          ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      m_dragging = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int at =
          PositionAtPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      const std::u16string& text = m_text.Text();
      const bool blank = at < Length() && IsBlank(text[static_cast<size_t>(at)]);
      int start = at;
      int end = at;
      while (start > 0 && IsBlank(text[static_cast<size_t>(start) - 1]) == blank &&
             text[start - 1] != u'\n')
        --start;
      while (end < Length() && IsBlank(text[static_cast<size_t>(end)]) == blank &&
             text[end] != u'\r')
        ++end;
      SetSelection(start, end);
      m_goalX = -1;
      ScrollCaret();
      return 0;
    }
    case WM_SETFOCUS:
      m_focus = true;
      InvalidateAll();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      m_focus = false;
      m_dragging = false;
      InvalidateAll();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateAll();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_VSCROLL:
      if (Multiline())
        VerticalScroll(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (!Wraps()) {
        const int page = std::max(RectWidth() - m_averageWidth, m_averageWidth);
        switch (LOWORD(wParam)) {
          case SB_LINELEFT:
            ScrollHorizontally(m_xScroll - m_averageWidth);
            break;
          case SB_LINERIGHT:
            ScrollHorizontally(m_xScroll + m_averageWidth);
            break;
          case SB_PAGELEFT:
            ScrollHorizontally(m_xScroll - page);
            break;
          case SB_PAGERIGHT:
            ScrollHorizontally(m_xScroll + page);
            break;
          case SB_LEFT:
            ScrollHorizontally(0);
            break;
          case SB_THUMBTRACK:
          case SB_THUMBPOSITION:
            ScrollHorizontally(HIWORD(wParam));
            break;
          default:
            break;
        }
      }
      return 0;
    case WM_CUT:
      if (!ReadOnly() && SelStart() != SelEnd()) {
        Copy();
        Clear();
      }
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      return !ReadOnly() && Undo() ? TRUE : FALSE;
    case EM_CANUNDO:
      return m_undo.valid ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      m_undo = SUndo{};
      return 0;
    case EM_GETSEL: {
      if (auto* start = reinterpret_cast<DWORD*>(wParam))
        *start = static_cast<DWORD>(SelStart());
      if (auto* end = reinterpret_cast<DWORD*>(lParam))
        *end = static_cast<DWORD>(SelEnd());
      return MAKELONG(static_cast<WORD>(std::min(SelStart(), 0xFFFF)),
                      static_cast<WORD>(std::min(SelEnd(), 0xFFFF)));
    }
    case EM_SETSEL: {
      const int start = static_cast<int>(static_cast<LONG_PTR>(wParam));
      const int end = static_cast<int>(lParam);
      if (start == -1) {
        SetSelection(m_caret, m_caret);
        return 0;
      }
      const int to = end < 0 ? Length() : std::min(end, Length());
      SetSelection(std::clamp(start, 0, Length()), to);
      m_goalX = -1;
      return 0;
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      ReplaceSelection(text != nullptr ? std::u16string_view(text) : std::u16string_view(),
                       EUndoKind::Other, wParam != 0);
      return 0;
    }
    case EM_LIMITTEXT:
      m_limit = wParam == 0 ? kNoLimit : static_cast<int>(std::min<WPARAM>(wParam, kNoLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return m_limit;
    case EM_GETMODIFY:
      return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      m_modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = Style();
      SetWindowLongW(
          m_window, GWL_STYLE,
          static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateAll();
      return TRUE;
    }
    case EM_GETLINECOUNT:
      return m_text.LineCount();
    case EM_LINEFROMCHAR: {
      const LONG_PTR position = static_cast<LONG_PTR>(wParam);
      if (position < 0)
        return m_text.LineOf(SelStart() != SelEnd() ? SelStart() : m_caret);
      return m_text.LineOf(static_cast<int>(std::min<LONG_PTR>(position, Length())));
    }
    case EM_LINEINDEX: {
      const LONG_PTR line = static_cast<LONG_PTR>(wParam);
      if (line < 0)
        return m_text.Line(m_text.LineOf(m_caret)).start;
      return line < m_text.LineCount() ? m_text.Line(static_cast<int>(line)).start : -1;
    }
    case EM_LINELENGTH: {
      const LONG_PTR position = static_cast<LONG_PTR>(wParam);
      if (position < 0) {
        if (SelStart() == SelEnd())
          return m_text.Line(m_text.LineOf(m_caret)).length;
        const SEditLine& first = m_text.Line(m_text.LineOf(SelStart()));
        const SEditLine& last = m_text.Line(m_text.LineOf(SelEnd()));
        return (SelStart() - first.start) + std::max(last.start + last.length - SelEnd(), 0);
      }
      if (position > Length())
        return 0;
      return m_text.Line(m_text.LineOf(static_cast<int>(position))).length;
    }
    case EM_GETLINE: {
      auto* out = reinterpret_cast<WCHAR*>(lParam);
      const LONG_PTR line = static_cast<LONG_PTR>(wParam);
      if (out == nullptr || line < 0 || line >= m_text.LineCount())
        return 0;
      WORD capacity = 0;
      std::memcpy(&capacity, out, sizeof(WORD));
      const SEditLine& l = m_text.Line(static_cast<int>(line));
      const int count = std::min<int>(l.length, capacity);
      std::copy_n(m_text.Text().data() + l.start, count, out);
      return count;
    }
    case EM_GETFIRSTVISIBLELINE:
      if (Multiline())
        return m_firstLine;
      return m_text.PositionAtX(0, m_xScroll);
    case EM_POSFROMCHAR: {
      const LONG_PTR position = static_cast<LONG_PTR>(wParam);
      if (position < 0 || position > Length())
        return -1;
      const POINT at = PositionPoint(static_cast<int>(position));
      const auto x = static_cast<SHORT>(std::clamp<LONG>(at.x, SHRT_MIN, SHRT_MAX));
      const auto y = static_cast<SHORT>(std::clamp<LONG>(at.y, SHRT_MIN, SHRT_MAX));
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
    }
    case EM_CHARFROMPOS: {
      const int x = static_cast<SHORT>(LOWORD(lParam));
      const int y = static_cast<SHORT>(HIWORD(lParam));
      const int line = LineAtY(y);
      const int at = m_text.PositionAtX(line, x - LineLeft(line));
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(at), static_cast<WORD>(line))));
    }
    case EM_GETRECT:
      if (auto* rect = reinterpret_cast<RECT*>(lParam))
        *rect = m_rect;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: {
      if (const auto* rect = reinterpret_cast<const RECT*>(lParam))
        m_rect = *rect;
      else
        ResetRect();
      m_text.SetWrapWidth(Wraps() ? std::max(RectWidth(), 1) : 0);
      m_firstLine = std::min(m_firstLine, LastFirstLine());
      UpdateBar();
      if (message == EM_SETRECT)
        InvalidateAll();
      return 0;
    }
    case EM_SCROLL: {
      if (!Multiline())
        return FALSE;
      const WORD code = static_cast<WORD>(wParam);
      if (code > SB_PAGEDOWN)
        return FALSE;
      const LRESULT moved = VerticalScroll(code, 0);
      return MAKELONG(static_cast<WORD>(static_cast<SHORT>(moved)), TRUE);
    }
    case EM_LINESCROLL:
      if (!Multiline())
        return FALSE;
      ScrollTo(m_firstLine + static_cast<int>(lParam));
      if (!Wraps())
        ScrollHorizontally(m_xScroll +
                           static_cast<int>(static_cast<LONG_PTR>(wParam)) * m_averageWidth);
      return TRUE;
    case EM_SCROLLCARET:
      ScrollCaret();
      return TRUE;
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

CEditControl* ControlOf(HWND window) {
  return reinterpret_cast<CEditControl*>(GetWindowLongW(window, 0));
}

}  // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CEditControl* edit = ControlOf(window);
  if (message == WM_NCCREATE && edit == nullptr) {
    edit = new CEditControl(window);
    SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(edit));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (edit == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongW(window, 0, 0);
    delete edit;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return edit->Handle(message, wParam, lParam);
}

BOOL RegisterEditClass(HINSTANCE) {
  return RegisterControlClasses();
}

void UnregisterEditClass(HINSTANCE instance) {
  UnregisterClassW(kClassName, instance);
}
