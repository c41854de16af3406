#include "engine/api/ForeignText.h"

#include "platform/CodePage.h"

namespace {

constexpr char16_t kMark = 0x2020;
// The digits of a stand-in's number: consonants that no inflection of
// either language adds, between "qx" and "xq".
constexpr char16_t kDigits[] = u"bcdfghjkmnpqrtvz";
constexpr uint32_t kBase = 16;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

int32_t DigitValue(char16_t c) {
  for (uint32_t d = 0; d < kBase; ++d)
    if (kDigits[d] == Lower(c))
      return static_cast<int32_t>(d);
  return -1;
}

// A letter or digit of the code page, which a stand-in must not touch.
bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c == 0x160 || c == 0x161 ||
         c == 0x152 || c == 0x153 || c == 0x178 || c == 0x17D || c == 0x17E;
}

}  // namespace

bool CForeignText::IsHeld(char16_t c) {
  BYTE byte = 0;
  return c != kMark && WideToAnsiByte(c, &byte);
}

bool CForeignText::AppendStandIn(uint32_t index, CGrowArray<char16_t>& out) {
  char16_t digits[8];
  uint32_t n = 0;
  do {
    digits[n++] = kDigits[index % kBase];
    index /= kBase;
  } while (index > 0 && n < 8);
  bool ok = out.AppendGrowing(u'q') && out.AppendGrowing(u'x');
  while (n > 0)
    ok = ok && out.AppendGrowing(digits[--n]);
  return ok && out.AppendGrowing(u'x') && out.AppendGrowing(u'q');
}

bool CForeignText::ReadStandIn(const char16_t* text, uint32_t length, uint32_t i,
                               uint32_t& index, uint32_t& standInLength) {
  if (i + 5 > length || Lower(text[i]) != u'q' || Lower(text[i + 1]) != u'x')
    return false;
  if (i > 0 && IsWordChar(text[i - 1]))
    return false;
  uint32_t j = i + 2;
  uint64_t value = 0;
  uint32_t digits = 0;
  // "x" ends the number: it is no digit.
  for (; j < length && DigitValue(text[j]) >= 0 && digits < 8; ++j, ++digits)
    value = value * kBase + static_cast<uint32_t>(DigitValue(text[j]));
  if (digits == 0 || j + 2 > length || Lower(text[j]) != u'x' || Lower(text[j + 1]) != u'q')
    return false;
  j += 2;
  if (j < length && IsWordChar(text[j]))
    return false;
  index = static_cast<uint32_t>(value);
  standInLength = j - i;
  return true;
}

bool CForeignText::Substitute(const char16_t* text) {
  m_original.Clear();
  m_text.Clear();
  m_runs.Clear();
  uint32_t length = 0;
  while (text[length] != 0)
    ++length;
  for (uint32_t i = 0; i < length;) {
    if (IsHeld(text[i])) {
      if (!m_text.AppendGrowing(text[i]))
        return false;
      ++i;
      continue;
    }
    SRun run;
    run.start = i;
    while (i < length && !IsHeld(text[i]))
      ++i;
    run.length = i - run.start;
    run.spaceBefore = run.start > 0 && IsWordChar(text[run.start - 1]);
    run.spaceAfter = i < length && IsWordChar(text[i]);
    if (run.spaceBefore && !m_text.AppendGrowing(u' '))
      return false;
    if (!AppendStandIn(m_runs.GetCount(), m_text))
      return false;
    if (run.spaceAfter && !m_text.AppendGrowing(u' '))
      return false;
    if (!m_runs.AppendGrowing(run))
      return false;
  }
  for (uint32_t i = 0; i < length; ++i)
    if (!m_original.AppendGrowing(text[i]))
      return false;
  return m_text.AppendGrowing(0) && m_original.AppendGrowing(0);
}

bool CForeignText::Restore(const CWideString& translation, CWideString& output) const {
  const char16_t* text = translation.GetText();
  const auto length = static_cast<uint32_t>(translation.GetLength());
  CGrowArray<char16_t> out;
  for (uint32_t i = 0; i < length;) {
    uint32_t index = 0;
    uint32_t standIn = 0;
    if (!ReadStandIn(text, length, i, index, standIn) || index >= m_runs.GetCount()) {
      if (!out.AppendGrowing(text[i]))
        return false;
      ++i;
      continue;
    }
    const SRun& run = m_runs.At(index);
    uint32_t end = i + standIn;
    // The marks of an unknown word are the engine's, not the text's.
    const bool marked = out.GetCount() > 0 && out.At(out.GetCount() - 1) == kMark &&
                        end < length && text[end] == kMark;
    if (marked) {
      out.RemoveAt(out.GetCount() - 1);
      ++end;
    }
    for (uint32_t k = 0; k < run.length; ++k)
      if (!out.AppendGrowing(m_original.At(run.start + k)))
        return false;
    i = end;
  }
  if (!out.AppendGrowing(0))
    return false;
  output = CWideString(out.GetData());
  return output.GetLength() + 1 == static_cast<int32_t>(out.GetCount());
}
