// The text of an edit control and its lines: one UTF-16 buffer in which a
// hard line break is CR LF; soft breaks, where words wrap at the width,
// are kept only in the line table. A change lays the lines out again from
// the line before the edited one until the lines meet the old ones.
//
// Widths come from a measure: each unit's advance, and tab stops every
// `tabWidth` pixels from the line's start.
#pragma once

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
  // The advance of a unit at x pixels from the line's start (tabs depend on it).
  int Advance(char16_t unit, int x) const;

private:
  // The line that starts at `start`.
  SEditLine NextLine(int start) const;
  void LayoutAll();

  CEditMeasure& m_measure;
  std::u16string m_text;
  std::vector<SEditLine> m_lines;
  int m_wrapWidth = 0;
};
