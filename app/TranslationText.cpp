#include "app/TranslationText.h"

#include "app/ui/RangeArray.h"

namespace {
// Windows-1252 from 0x80 to 0x9F; 0 where the code page leaves the code
// undefined.
const WCHAR kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};
}  // namespace

bool IsUnknownWordMark(WCHAR c) { return c == kUnknownWordMark || c == 0x0086; }

WCHAR Cp1252ToUnicodeChar(WCHAR c) {
  if (c < 0x80 || c > 0x9F)
    return c;
  WCHAR mapped = kCp1252High[c - 0x80];
  return mapped != 0 ? mapped : u'?';
}

BYTE UnicodeToCp1252Char(WCHAR c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return static_cast<BYTE>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] != 0 && kCp1252High[i] == c)
      return static_cast<BYTE>(0x80 + i);
  return '?';
}

DWORD ConvertTranslationResult(const WCHAR* result, DWORD length, int marking, WCHAR* output,
                               CRangeArray* ranges) {
  DWORD j = 0;
  bool open = false;
  DWORD openAt = 0;
  for (DWORD i = 0; i < length; ++i) {
    WCHAR c = result[i];
    if (!IsUnknownWordMark(c)) {
      output[j++] = Cp1252ToUnicodeChar(c);
      continue;
    }
    if (!open) {
      // The mark before a word.
      if (marking == kMarkAsterisk)
        output[j++] = u'*';
      else if (marking == kMarkBrackets)
        output[j++] = u'[';
      open = true;
      openAt = j;
      continue;
    }
    // The mark after a word.
    if (marking == kMarkUnderline && ranges != nullptr) {
      int32_t start = static_cast<int32_t>(openAt);
      int32_t end = static_cast<int32_t>(j) - 1;
      if (end == start)
        end = start + 1;  // one letter: a range that is not empty
      ranges->Add(TextRange{start, end});
    } else if (marking == kMarkBrackets) {
      output[j++] = u']';
    }
    open = false;
  }
  return j;
}

int DecodeUtf8(const char* source, WCHAR* destination) {
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  WCHAR* out = destination;
  for (;;) {
    unsigned lead = s[0];
    if (lead == 0) {
      *out = 0;
      return 1;
    }
    if (lead < 0x80) {
      *out++ = static_cast<WCHAR>(lead);
      s += 1;
      continue;
    }
    unsigned second = s[1];
    if (lead >= 0xC2 && lead <= 0xDF && second >= 0x80 && second <= 0xBF) {
      *out++ = static_cast<WCHAR>(((lead & 0x1F) << 6) + (second & 0x3F));
      s += 2;
      continue;
    }
    bool threeByteLead = false;
    if (lead == 0xE0)
      threeByteLead = second >= 0xA0 && second <= 0xBF;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
      threeByteLead = second >= 0x80 && second <= 0xBF;
    else if (lead == 0xED)
      threeByteLead = second >= 0x80 && second <= 0x9F;
    // The third byte is read only after a second byte that is not the NUL.
    if (threeByteLead) {
      unsigned third = s[2];
      if (third >= 0x80 && third <= 0xBF) {
        *out++ = static_cast<WCHAR>(((lead & 0x0F) << 12) + ((second & 0x3F) << 6) + (third & 0x3F));
        s += 3;
        continue;
      }
    }
    *out = 0;
    return 0;
  }
}
