// speechfront: reads a UTF-8 text on stdin, converts it to Windows-1252 and
// then to code page 850 as the speech library does, and prints the front
// end's units, one a line.
#include "platform/CodePage.h"
#include "speech/SpeechFront.h"
#include "speech/Normaliser.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// UTF-8 to UTF-16; a damaged sequence gives U+FFFD.
std::u16string DecodeUtf8(const std::string& in) {
  std::u16string out;
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    unsigned long v = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(in[i + k]);
      ok = ok && (d & 0xC0) == 0x80;
      v = (v << 6) | (d & 0x3F);
    }
    i += ok ? 1 + extra : 1;
    out.push_back(ok && v < 0x10000 ? static_cast<char16_t>(v) : u'\uFFFD');
  }
  return out;
}

}  // namespace

int main() {
  std::string input;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
    input.append(buffer, got);
  if (!input.empty() && input.back() == '\n')
    input.pop_back();
  std::u16string wide = DecodeUtf8(input);
  std::vector<char> ansi(wide.size() + 1);
  int n = wide.empty() ? 0
                       : WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                             static_cast<int>(wide.size()), ansi.data(),
                                             static_cast<int>(ansi.size()), nullptr, nullptr);
  std::vector<uint8_t> text(ansi.begin(), ansi.begin() + n);
  speech::ConvertCp1252ToCp850(text.data(), n);
  speech::StartSpeechFront(text.data(), n);
  uint8_t unit[speech::kUnitSize];
  char line[1024];
  for (;;) {
    int kind = speech::ReadSpeechUnit(unit);
    speech::FormatSpeechUnit(kind, unit, line, sizeof line);
    std::printf("%s\n", line);
    if (kind == speech::kUnitEnd)
      break;
  }
  return 0;
}
