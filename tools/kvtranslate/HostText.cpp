#include "tools/kvtranslate/HostText.h"

namespace {

// The Windows-1252 meaning of the bytes 0x80 to 0x9F; the five bytes that
// the code page leaves undefined keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool DecodeUtf8(const std::string& bytes, std::u16string& text) {
  text.clear();
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    char32_t code = 0;
    size_t extra = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      code = lead & 0x1F;
      extra = 1;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      code = lead & 0x0F;
      extra = 2;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      code = lead & 0x07;
      extra = 3;
      least = 0x10000;
    } else {
      return false;
    }
    if (n - i - 1 < extra)
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuation(next))
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    if (code >= 0x10000) {
      code -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
  }
  return true;
}

std::string EncodeUtf8(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

// A mark pair wraps one word: a U+2020 with no partner before the next
// blank is the text's own character (the engine keeps an input U+2020 as
// it is).
std::u16string ApplyUnknownMarks(const std::u16string& translation, EUnknownMarks marks) {
  auto isMark = [](char16_t c) { return c == 0x2020 || c == 0x0086; };
  std::u16string out;
  out.reserve(translation.size() + translation.size() / 8);
  for (size_t i = 0; i < translation.size(); ++i) {
    const char16_t c = translation[i];
    if (isMark(c)) {
      size_t close = i + 1;
      while (close < translation.size() && !isMark(translation[close]) &&
             translation[close] != u' ' && translation[close] != u'\t')
        ++close;
      if (close > i + 1 && close < translation.size() && isMark(translation[close])) {
        if (marks == EUnknownMarks::kStar)
          out.push_back(u'*');
        else if (marks == EUnknownMarks::kBrackets)
          out.push_back(u'[');
        for (size_t k = i + 1; k < close; ++k) {
          const char16_t w = translation[k];
          out.push_back(w >= 0x80 && w <= 0x9F ? kCp1252High[w - 0x80] : w);
        }
        if (marks == EUnknownMarks::kBrackets)
          out.push_back(u']');
        i = close;
        continue;
      }
      out.push_back(u'\u2020');
      continue;
    }
    out.push_back(c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : c);
  }
  return out;
}
