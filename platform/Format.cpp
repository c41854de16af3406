#include "platform/Format.h"

#include <cstdint>

namespace {

bool IsDigit(WCHAR unit) { return unit >= u'0' && unit <= u'9'; }

bool IsBlank(WCHAR unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\v' ||
         unit == u'\f';
}

struct SField {
  bool left = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
};

void Pad(std::u16string& out, size_t count, WCHAR unit) { out.append(count, unit); }

void PutField(std::u16string& out, const SField& field, const std::u16string& body) {
  size_t width = field.width > 0 ? static_cast<size_t>(field.width) : 0;
  size_t fill = body.size() < width ? width - body.size() : 0;
  if (!field.left)
    Pad(out, fill, u' ');
  out += body;
  if (field.left)
    Pad(out, fill, u' ');
}

void PutNumber(std::u16string& out, const SField& field, bool negative, uint32_t magnitude,
               unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<WCHAR>(digits[magnitude % base]));
    magnitude /= base;
  } while (magnitude != 0);
  if (field.precision >= 0 && text.size() < static_cast<size_t>(field.precision))
    text.insert(0, static_cast<size_t>(field.precision) - text.size(), u'0');
  if (field.precision == 0 && text == u"0")
    text.clear();
  std::u16string sign = negative ? u"-" : u"";
  // Zeros fill the width between the sign and the digits, unless a
  // precision says how many digits there are.
  if (field.zero && !field.left && field.precision < 0) {
    size_t width = static_cast<size_t>(field.width);
    if (sign.size() + text.size() < width)
      text.insert(0, width - sign.size() - text.size(), u'0');
  }
  PutField(out, field, sign + text);
}

}  // namespace

std::u16string FormatText(LPCWSTR format, va_list arguments) {
  std::u16string out;
  if (format == nullptr)
    return out;
  for (const WCHAR* at = format; *at != 0; ++at) {
    if (*at != u'%') {
      out += *at;
      continue;
    }
    const WCHAR* start = at++;
    SField field;
    for (;; ++at) {
      if (*at == u'-')
        field.left = true;
      else if (*at == u'0')
        field.zero = true;
      else
        break;
    }
    if (*at == u'*') {
      field.width = va_arg(arguments, int);
      if (field.width < 0) {
        field.left = true;
        field.width = -field.width;
      }
      ++at;
    } else {
      for (; IsDigit(*at); ++at)
        field.width = field.width * 10 + (*at - u'0');
    }
    if (*at == u'.') {
      ++at;
      field.precision = 0;
      if (*at == u'*') {
        field.precision = va_arg(arguments, int);
        ++at;
      } else {
        for (; IsDigit(*at); ++at)
          field.precision = field.precision * 10 + (*at - u'0');
      }
    }
    while (*at == u'h' || *at == u'l')
      ++at;
    switch (*at) {
      case u'%':
        out += u'%';
        break;
      case u'c':
        PutField(out, field, std::u16string(1, static_cast<WCHAR>(va_arg(arguments, int))));
        break;
      case u's': {
        LPCWSTR text = va_arg(arguments, LPCWSTR);
        if (text == nullptr)
          text = u"(null)";
        size_t length = 0;
        while (text[length] != 0 &&
               (field.precision < 0 || length < static_cast<size_t>(field.precision)))
          ++length;
        PutField(out, field, std::u16string(text, length));
        break;
      }
      case u'd':
      case u'i': {
        int value = va_arg(arguments, int);
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value)
                                       : static_cast<uint32_t>(value);
        PutNumber(out, field, value < 0, magnitude, 10, false);
        break;
      }
      case u'u':
        PutNumber(out, field, false, va_arg(arguments, unsigned), 10, false);
        break;
      case u'x':
      case u'X':
        PutNumber(out, field, false, va_arg(arguments, unsigned), 16, *at == u'X');
        break;
      default:
        // Not a conversion of this set: written as it stands.
        out.append(start, static_cast<size_t>(at - start) + (*at != 0 ? 1 : 0));
        if (*at == 0)
          return out;
        break;
    }
  }
  return out;
}

namespace {

int StoreCut(LPWSTR buffer, int size, const std::u16string& text) {
  if (buffer == nullptr || size <= 0)
    return 0;
  size_t count = text.size() < static_cast<size_t>(size) ? text.size() : static_cast<size_t>(size) - 1;
  text.copy(buffer, count);
  buffer[count] = 0;
  return static_cast<int>(count);
}

}  // namespace

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments) {
  return StoreCut(buffer, kFormatBufferUnits, FormatText(format, arguments));
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::u16string text = FormatText(format, arguments);
  va_end(arguments);
  return StoreCut(buffer, kFormatBufferUnits, text);
}

int wnsprintfW(LPWSTR buffer, int size, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::u16string text = FormatText(format, arguments);
  va_end(arguments);
  return StoreCut(buffer, size, text);
}

namespace {

int DigitValue(WCHAR unit, unsigned base) {
  int value = -1;
  if (unit >= u'0' && unit <= u'9')
    value = unit - u'0';
  else if (unit >= u'a' && unit <= u'f')
    value = unit - u'a' + 10;
  else if (unit >= u'A' && unit <= u'F')
    value = unit - u'A' + 10;
  return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

// Reads a number of at most `width` units (0: no limit); false when no
// digit is there.
bool ReadNumber(const WCHAR*& at, size_t width, unsigned base, bool allowSign, uint32_t& value) {
  size_t left = width > 0 ? width : SIZE_MAX;
  bool negative = false;
  if (allowSign && left > 0 && (*at == u'-' || *at == u'+')) {
    negative = *at == u'-';
    ++at;
    --left;
  }
  if (base == 16 && left >= 3 && at[0] == u'0' && (at[1] == u'x' || at[1] == u'X') &&
      DigitValue(at[2], 16) >= 0) {
    at += 2;
    left -= 2;
  }
  uint32_t number = 0;
  bool any = false;
  while (left > 0 && DigitValue(*at, base) >= 0) {
    number = number * base + static_cast<uint32_t>(DigitValue(*at, base));
    any = true;
    ++at;
    --left;
  }
  value = negative ? 0u - number : number;
  return any;
}

}  // namespace

int vswscanf(const WCHAR* text, const WCHAR* format, va_list arguments) {
  if (text == nullptr || format == nullptr)
    return -1;
  const WCHAR* at = text;
  int stored = 0;
  bool converted = false;
  for (const WCHAR* field = format; *field != 0; ++field) {
    if (IsBlank(*field)) {
      while (IsBlank(*at))
        ++at;
      continue;
    }
    if (*field != u'%' || field[1] == u'%') {
      if (*field == u'%')
        ++field;
      if (*at == 0 && !converted)
        return -1;
      if (*at != *field)
        break;
      ++at;
      continue;
    }
    ++field;
    bool store = true;
    if (*field == u'*') {
      store = false;
      ++field;
    }
    size_t width = 0;
    for (; IsDigit(*field); ++field)
      width = width * 10 + static_cast<size_t>(*field - u'0');
    int shorts = 0;
    for (; *field == u'h' || *field == u'l'; ++field)
      shorts += *field == u'h' ? 1 : 0;
    WCHAR conversion = *field;
    if (conversion == 0)
      break;
    if (conversion != u'c')
      while (IsBlank(*at))
        ++at;
    if (*at == 0)
      return converted || stored > 0 ? stored : -1;
    converted = true;
    if (conversion == u'c') {
      size_t count = width > 0 ? width : 1;
      WCHAR* out = store ? va_arg(arguments, WCHAR*) : nullptr;
      size_t taken = 0;
      for (; taken < count && at[taken] != 0; ++taken)
        if (out != nullptr)
          out[taken] = at[taken];
      if (taken < count)
        break;
      at += count;
      stored += store ? 1 : 0;
    } else if (conversion == u's') {
      WCHAR* out = store ? va_arg(arguments, WCHAR*) : nullptr;
      size_t taken = 0;
      while (*at != 0 && !IsBlank(*at) && (width == 0 || taken < width)) {
        if (out != nullptr)
          out[taken] = *at;
        ++taken;
        ++at;
      }
      if (out != nullptr)
        out[taken] = 0;
      stored += store ? 1 : 0;
    } else if (conversion == u'd' || conversion == u'i' || conversion == u'u' ||
               conversion == u'x' || conversion == u'X') {
      unsigned base = conversion == u'x' || conversion == u'X' ? 16 : 10;
      uint32_t value = 0;
      if (!ReadNumber(at, width, base, base == 10, value))
        break;
      if (store) {
        if (shorts >= 2)
          *va_arg(arguments, BYTE*) = static_cast<BYTE>(value);
        else if (shorts == 1)
          *va_arg(arguments, WORD*) = static_cast<WORD>(value);
        else if (conversion == u'd' || conversion == u'i')
          *va_arg(arguments, int*) = static_cast<int>(value);
        else
          *va_arg(arguments, unsigned*) = value;
        ++stored;
      }
    } else {
      break;
    }
  }
  return stored;
}

int swscanf(const WCHAR* text, const WCHAR* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int stored = vswscanf(text, format, arguments);
  va_end(arguments);
  return stored;
}
