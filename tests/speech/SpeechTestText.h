// Helpers of the speech tests: UTF-8 test texts in code page 850, and the
// unit stream of a text as the lines of speechfront's formatter.
#pragma once

#include "platform/CodePage.h"
#include "speech/Normaliser.h"
#include "speech/SpeechFront.h"
#include "speech/WordPhonemes.h"

#include <string>
#include <vector>

namespace speech_test {

inline std::vector<uint8_t> ToOem850(const std::string& utf8) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned unit = c;
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : 2;
    if (extra > 0)
      unit = c & (extra == 1 ? 0x1F : 0x0F);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    WCHAR wide[2] = {static_cast<WCHAR>(unit), 0};
    char b[2] = {};
    WideCharToMultiByte(CP_850, 0, wide, 1, b, 2, nullptr, nullptr);
    out.push_back(static_cast<uint8_t>(b[0]));
  }
  return out;
}

// The units of a text, one formatted unit after the other joined by " | ",
// without the closing "end".
inline std::string Units(const std::string& utf8) {
  std::vector<uint8_t> text = ToOem850(utf8);
  speech::StartSpeechFront(text.data(), static_cast<int>(text.size()));
  std::string result;
  uint8_t unit[speech::kUnitSize];
  char line[512];
  for (int guard = 0; guard < 10000; ++guard) {
    int kind = speech::ReadSpeechUnit(unit);
    if (kind == speech::kUnitEnd)
      break;
    speech::FormatSpeechUnit(kind, unit, line, sizeof line);
    if (!result.empty())
      result += " | ";
    result += line;
  }
  return result;
}

// The phonemes of one word through the word stage alone.
inline std::string WordStage(const std::string& utf8) {
  std::vector<uint8_t> letters = ToOem850(utf8);
  uint8_t unit[speech::kUnitSize] = {};
  for (size_t i = 0; i < letters.size() && i < 99; ++i)
    unit[1 + i] = letters[i];
  speech::ConvertWordToPhonemes(unit);
  char line[512];
  speech::FormatSpeechUnit(speech::kUnitPhonemes, unit, line, sizeof line);
  return line;
}

}  // namespace speech_test
