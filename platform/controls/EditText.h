// The text of an edit control and its lines: one UTF-16 buffer in which a
// hard line break is CR LF; soft breaks, where words wrap at the width,
// are kept only in the line table. A change lays the lines out again from
// the line before the edited one until the lines meet the old ones.
//
// Widths come from a measure: each unit's advance, and tab stops every
// `tabWidth` pixels from the line's start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

class CEditMeasure {
public:
  virtual ~CEditMeasure() = default;
  virtual int Advance(char16_t unit) = 0;
  virtual int TabWidth() = 0;
};

struct SEditLine {
  int start = 0;
  int length = 0;       // the units shown, without the CR LF that ends a hard line
  int breakLength = 0;  // 2 after a hard line, 0 after a soft one and at the end
  int width = 0;        // pixels
};

class CEditText {
public:
  explicit CEditText(CEditMeasure& measure);

  const std::u16string& Text() const { return m_text; }
  int Length() const { return static_cast<int>(m_text.size()); }
  // Wrapping at `width` pixels (0 or less: no wrapping); lays out again.
  void SetWrapWidth(int width);
  int WrapWidth() const { return m_wrapWidth; }
  // The measure changed (a new font): lays out again.
  void Remeasure();
  void SetText(std::u16string_view text);
  // Replaces [from, to) with the units; answers the first and last line
  // the layout changed (the lines after `last` kept their look, if
  // `tailMoved` is false, or moved up or down).
  struct SChange {
    int firstLine = 0;
    int lastLine = 0;
    bool tailMoved = false;
  };
  SChange Replace(int from, int to, std::u16string_view with);

  int LineCount() const { return static_cast<int>(m_lines.size()); }
  const SEditLine& Line(int index) const { return m_lines[static_cast<size_t>(index)]; }
  // The line holding the position (one at a soft break is the next line's
  // first); positions past the end give the last line.
  int LineOf(int position) const;
  // Pixels from the line's start to the position in it.
  int XInLine(int line, int position) const;
  // The position in the line nearest to x pixels from its start.
  int PositionAtX(int line, int x) const;
  // The widest line.
  int WidestLine() const;
  // A place in the line to start walking from towards x pixels (or the
  // position): a position at or before it and its x; the line's start
  // unless a long line was walked before.
  struct SPlace {
    int position = 0;
    int x = 0;
  };
  SPlace PlaceBefore(int line, int x, int position) const;
  // The advance of a unit at x pixels from the line's start (tabs depend on it).
  int Advance(char16_t unit, int x) const {
    if (unit < kQuickUnits && unit != u'\t') {
      int16_t& known = m_quick[unit];
      if (known < 0)
        known = static_cast<int16_t>(m_measure.Advance(unit));
      return known;
    }
    return OtherAdvance(unit, x);
  }

private:
  // The line that starts at `start`.
  SEditLine NextLine(int start) const;
  void LayoutAll();

  // The units below kQuickUnits keep their advance here, the rest ask.
  static constexpr char16_t kQuickUnits = 0x3000;
  int OtherAdvance(char16_t unit, int x) const;

  // Marks every kMarkStep units along the last long line walked (x from
  // its start), so walks in a long line start near where they go.
  static constexpr int kMarkStep = 2048;
  void ForgetMarksAfter(int position) const;

  CEditMeasure& m_measure;
  mutable int m_markedLine = -1;     // its start; -1: none
  mutable std::vector<int> m_marks;  // x at start + (i + 1) * kMarkStep
  mutable std::vector<int16_t> m_quick = std::vector<int16_t>(kQuickUnits, -1);
  std::u16string m_text;
  std::vector<SEditLine> m_lines;
  int m_wrapWidth = 0;
};
