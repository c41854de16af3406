#include "platform/controls/EditText.h"

#include <algorithm>
#include <climits>

CEditText::CEditText(CEditMeasure& measure) : m_measure(measure) {
  LayoutAll();
}

void CEditText::SetWrapWidth(int width) {
  width = std::max(width, 0);
  if (width == m_wrapWidth)
    return;
  m_wrapWidth = width;
  LayoutAll();
}

void CEditText::Remeasure() {
  std::fill(m_quick.begin(), m_quick.end(), static_cast<int16_t>(-1));
  LayoutAll();
}

void CEditText::SetText(std::u16string_view text) {
  m_text.assign(text.begin(), text.end());
  LayoutAll();
}

int CEditText::OtherAdvance(char16_t unit, int x) const {
  if (unit == u'\t') {
    const int tab = std::max(m_measure.TabWidth(), 1);
    return tab - x % tab;
  }
  return m_measure.Advance(unit);
}

SEditLine CEditText::NextLine(int start) const {
  const int end = Length();
  int x = 0;
  int lastBreak = -1;
  int xAtBreak = 0;
  for (int i = start; i < end; ++i) {
    const char16_t unit = m_text[static_cast<size_t>(i)];
    if (unit == u'\r' && i + 1 < end && m_text[static_cast<size_t>(i) + 1] == u'\n')
      return SEditLine{start, i - start, 2, x};
    const int advance = Advance(unit, x);
    // Blanks hang past the edge; anything else that does not fit starts a
    // new line after the last blank, or here when the word alone is wider.
    if (m_wrapWidth > 0 && unit != u' ' && x + advance > m_wrapWidth && i > start) {
      if (lastBreak > start)
        return SEditLine{start, lastBreak - start, 0, xAtBreak};
      return SEditLine{start, i - start, 0, x};
    }
    x += advance;
    if (unit == u' ' || unit == u'\t') {
      lastBreak = i + 1;
      xAtBreak = x;
    }
  }
  return SEditLine{start, end - start, 0, x};
}

void CEditText::LayoutAll() {
  m_markedLine = -1;
  m_marks.clear();
  m_lines.clear();
  int position = 0;
  for (;;) {
    const SEditLine line = NextLine(position);
    m_lines.push_back(line);
    const int next = line.start + line.length + line.breakLength;
    if (line.breakLength == 0 && next >= Length())
      break;
    position = next;
  }
}

CEditText::SChange CEditText::Replace(int from, int to, std::u16string_view with) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  const int oldCount = LineCount();
  // The line before may take the start of an edited word back.
  const int first = std::max(LineOf(from) - 1, 0);
  const int delta = static_cast<int>(with.size()) - (to - from);
  ForgetMarksAfter(from);
  m_text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), with.data(),
                 with.size());
  const int editEnd = from + static_cast<int>(with.size());
  std::vector<SEditLine> fresh;
  int position = m_lines[static_cast<size_t>(first)].start;
  int meets = -1;  // the old line the new layout meets
  for (;;) {
    const SEditLine line = NextLine(position);
    fresh.push_back(line);
    const int next = line.start + line.length + line.breakLength;
    if (line.breakLength == 0 && next >= Length())
      break;
    position = next;
    // From a line start in the unchanged tail on, the lines are the old ones.
    if (position >= editEnd) {
      const int old = position - delta;
      const auto at = std::lower_bound(m_lines.begin() + first + 1, m_lines.end(), old,
                                       [](const SEditLine& l, int p) { return l.start < p; });
      if (at != m_lines.end() && at->start == old) {
        meets = static_cast<int>(at - m_lines.begin());
        break;
      }
    }
  }
  std::vector<SEditLine> tail;
  if (meets >= 0) {
    tail.assign(m_lines.begin() + meets, m_lines.end());
    for (SEditLine& line : tail)
      line.start += delta;
  }
  m_lines.resize(static_cast<size_t>(first));
  m_lines.insert(m_lines.end(), fresh.begin(), fresh.end());
  m_lines.insert(m_lines.end(), tail.begin(), tail.end());
  SChange change;
  change.firstLine = first;
  change.lastLine = first + static_cast<int>(fresh.size()) - 1;
  change.tailMoved =
      meets >= 0 ? first + static_cast<int>(fresh.size()) != meets : LineCount() != oldCount;
  return change;
}

int CEditText::LineOf(int position) const {
  const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), position,
                                   [](int p, const SEditLine& l) { return p < l.start; });
  return std::max(static_cast<int>(at - m_lines.begin()) - 1, 0);
}

void CEditText::ForgetMarksAfter(int position) const {
  if (m_markedLine < 0)
    return;
  const size_t keep =
      position <= m_markedLine ? 0 : static_cast<size_t>((position - m_markedLine) / kMarkStep);
  if (keep < m_marks.size())
    m_marks.resize(keep);
}

CEditText::SPlace CEditText::PlaceBefore(int line, int x, int position) const {
  const SEditLine& l = Line(line);
  if (l.length < 2 * kMarkStep)
    return SPlace{l.start, 0};
  if (m_markedLine != l.start) {
    m_markedLine = l.start;
    m_marks.clear();
  }
  const int end = std::min(position, l.start + l.length);
  // Lay marks up to the position (each walked once).
  int at = l.start + static_cast<int>(m_marks.size()) * kMarkStep;
  int atX = m_marks.empty() ? 0 : m_marks.back();
  while (at + kMarkStep <= end) {
    for (int i = at; i < at + kMarkStep; ++i)
      atX += Advance(m_text[static_cast<size_t>(i)], atX);
    at += kMarkStep;
    m_marks.push_back(atX);
  }
  // The last mark at or before both the position and x.
  size_t count = std::min(m_marks.size(), static_cast<size_t>((end - l.start) / kMarkStep));
  count = static_cast<size_t>(
      std::upper_bound(m_marks.begin(), m_marks.begin() + static_cast<long>(count), x) -
      m_marks.begin());
  if (count == 0)
    return SPlace{l.start, 0};
  return SPlace{l.start + static_cast<int>(count) * kMarkStep, m_marks[count - 1]};
}

int CEditText::XInLine(int line, int position) const {
  const SEditLine& l = Line(line);
  const int end = std::clamp(position, l.start, l.start + l.length);
  const SPlace place = PlaceBefore(line, INT_MAX, end);
  int x = place.x;
  for (int i = place.position; i < end; ++i)
    x += Advance(m_text[static_cast<size_t>(i)], x);
  return x;
}

int CEditText::PositionAtX(int line, int x) const {
  const SEditLine& l = Line(line);
  int end = l.start + l.length;
  // At a soft break the end is the next line's start: stay before it.
  if (l.breakLength == 0 && line + 1 < LineCount() && l.length > 0)
    --end;
  const SPlace place = PlaceBefore(line, x, end);
  int at = place.x;
  for (int i = place.position; i < end; ++i) {
    const int advance = Advance(m_text[static_cast<size_t>(i)], at);
    if (x < at + (advance + 1) / 2)
      return i;
    at += advance;
  }
  return end;
}

int CEditText::WidestLine() const {
  int widest = 0;
  for (const SEditLine& line : m_lines)
    widest = std::max(widest, line.width);
  return widest;
}
