#include "platform/gdi/DrawText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Text.h"

namespace {

struct SLine {
  size_t start;  // in the prepared text
  size_t length;
  int width;
};

class CTextLayout {
public:
  CTextLayout(HDC dc, UINT format) : m_dc(dc), m_format(format) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    m_tabWidth = std::max<LONG>(1, 8 * metrics.tmAveCharWidth);
  }

  int LineHeight() const { return m_lineHeight; }

  // Width of a run, tabs expanded when asked.
  int Measure(const char16_t* text, size_t length) const {
    int width = 0;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i) {
      if (i < length && !(text[i] == u'\t' && (m_format & DT_EXPANDTABS)))
        continue;
      SIZE size{};
      if (i > start)
        GetTextExtentPoint32W(m_dc, text + start, static_cast<int>(i - start), &size);
      width += size.cx;
      if (i < length)
        width = (width / m_tabWidth + 1) * m_tabWidth;
      start = i + 1;
    }
    return width;
  }

  void Draw(int x, int y, const char16_t* text, size_t length, const RECT* clip) const {
    int offset = 0;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i) {
      if (i < length && !(text[i] == u'\t' && (m_format & DT_EXPANDTABS)))
        continue;
      if (i > start) {
        ExtTextOutW(m_dc, x + offset, y, clip ? ETO_CLIPPED : 0, clip, text + start, static_cast<UINT>(i - start),
                    nullptr);
        offset += Measure(text + start, i - start);
      }
      if (i < length)
        offset = (offset / m_tabWidth + 1) * m_tabWidth;
      start = i + 1;
    }
  }

  // Cuts a paragraph into lines no wider than width (a word that is wider
  // keeps a line of its own); the spaces at a break are left out.
  void Wrap(const std::u16string& text, size_t start, size_t end, int width, std::vector<SLine>& lines) const {
    if (!(m_format & DT_WORDBREAK) || (m_format & DT_SINGLELINE)) {
      lines.push_back({start, end - start, Measure(text.data() + start, end - start)});
      return;
    }
    size_t lineStart = start;
    while (true) {
      size_t lineEnd = lineStart;  // end of the last word that fits
      size_t i = lineStart;
      while (i < end) {
        size_t wordEnd = i;
        while (wordEnd < end && text[wordEnd] == u' ')
          ++wordEnd;
        while (wordEnd < end && text[wordEnd] != u' ')
          ++wordEnd;
        const int w = Measure(text.data() + lineStart, wordEnd - lineStart);
        if (w > width && lineEnd > lineStart)
          break;
        lineEnd = wordEnd;
        i = wordEnd;
        if (w > width)
          break;
      }
      if (lineEnd == lineStart)
        lineEnd = end;
      size_t visibleEnd = lineEnd;
      while (visibleEnd > lineStart && text[visibleEnd - 1] == u' ')
        --visibleEnd;
      lines.push_back({lineStart, visibleEnd - lineStart, Measure(text.data() + lineStart, visibleEnd - lineStart)});
      lineStart = lineEnd;
      while (lineStart < end && text[lineStart] == u' ')
        ++lineStart;
      if (lineStart >= end)
        return;
    }
  }

private:
  HDC m_dc;
  UINT m_format;
  int m_lineHeight = 0;
  int m_tabWidth = 1;
};

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  if (!CDeviceContext::FromHandle(dc) || !rect || (!text && count != 0))
    return 0;
  size_t length = 0;
  if (count < 0) {
    while (text[length])
      ++length;
  } else {
    length = static_cast<size_t>(count);
  }

  // The text as drawn: prefixes taken out, the underlined unit noted.
  std::u16string prepared;
  size_t underlined = std::u16string::npos;
  for (size_t i = 0; i < length; ++i) {
    char16_t unit = text[i];
    if (unit == u'&' && !(format & DT_NOPREFIX)) {
      if (i + 1 >= length)
        continue;
      unit = text[++i];
      if (unit != u'&')
        underlined = prepared.size();
    }
    prepared.push_back(unit);
  }

  CTextLayout layout(dc, format);
  const int width = rect->right - rect->left;
  std::vector<SLine> lines;
  if (format & DT_SINGLELINE) {
    std::u16string single;
    for (char16_t unit : prepared)
      if (unit != u'\r' && unit != u'\n')
        single.push_back(unit);
    if (underlined != std::u16string::npos) {
      size_t removed = 0;
      for (size_t i = 0; i < underlined; ++i)
        removed += prepared[i] == u'\r' || prepared[i] == u'\n';
      underlined -= removed;
    }
    prepared = single;
    layout.Wrap(prepared, 0, prepared.size(), width, lines);
  } else {
    size_t start = 0;
    for (size_t i = 0; i <= prepared.size(); ++i) {
      if (i < prepared.size() && prepared[i] != u'\r' && prepared[i] != u'\n')
        continue;
      layout.Wrap(prepared, start, i, width, lines);
      if (i < prepared.size() && prepared[i] == u'\r' && i + 1 < prepared.size() && prepared[i + 1] == u'\n')
        ++i;
      start = i + 1;
    }
  }

  const int lineHeight = layout.LineHeight();
  const int height = lineHeight * static_cast<int>(lines.size());
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (format & DT_BOTTOM)
      top = rect->bottom - height;
  }

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const SLine& line : lines)
      widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
  } else {
    const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    int y = top;
    for (const SLine& line : lines) {
      int x = rect->left;
      if (format & DT_CENTER)
        x = rect->left + (width - line.width) / 2;
      else if (format & DT_RIGHT)
        x = rect->right - line.width;
      layout.Draw(x, y, prepared.data() + line.start, line.length, clip);
      if (underlined != std::u16string::npos && underlined >= line.start && underlined < line.start + line.length) {
        const int before = layout.Measure(prepared.data() + line.start, underlined - line.start);
        const int through = layout.Measure(prepared.data() + line.start, underlined - line.start + 1);
        gdi::DrawTextUnderline(dc, x + before, y, through - before);
      }
      y += lineHeight;
    }
    SetTextAlign(dc, align);
  }
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
    return top - rect->top + height;
  return height;
}
