#include "speech/SpeechFront.h"

#include "platform/CodePage.h"
#include "speech/InputReader.h"
#include "speech/Normaliser.h"
#include "speech/WordPhonemes.h"

#include <cstdio>
#include <cstring>

namespace speech {

namespace {

SpeechFrontState g_state;

}  // namespace

SpeechFrontState& FrontState() { return g_state; }

void StartSpeechFront(const uint8_t* text, int length) {
  SetSourceText(text, length);
  ResetInputReader();
  ResetNormaliser();
  g_state.slotsFull = false;
  g_state.markBase = -1;
  g_state.markOpen = 0;
  g_state.lettersWithoutRule = 0;
  g_state.unitsCut = 0;
}

void RestartSpeechFront() {
  // The text source keeps its place and the output keeps what this token
  // has written; everything else starts again.
  int putback = g_state.source.putback;
  ResetInputReader();
  g_state.source.putback = putback;
  g_state.tokenClass = 0;
  g_state.previousClass = 0;
  g_state.openingMark = false;
  g_state.pendingCurrency = 0;
  g_state.singular = false;
}

int ReadSpeechUnit(uint8_t* unit) {
  int kind = ClassifyNormalisedToken(unit);
  if (kind == kUnitWord) {
    ConvertWordToPhonemes(unit);
    kind = kUnitPhonemes;
  }
  return kind;
}

int FormatSpeechUnit(int kind, const uint8_t* unit, char* text, size_t size) {
  if (size == 0)
    return 0;
  size_t n = 0;
  auto put = [&](const char* s) {
    while (*s != 0 && n + 1 < size)
      text[n++] = *s++;
  };
  char buf[32];
  switch (kind) {
    case kUnitCommand:
      std::snprintf(buf, sizeof buf, "command: %c %d %d", unit[0] >= 32 && unit[0] < 127 ? unit[0] : '?',
                    static_cast<int16_t>((unit[2] << 8) | unit[3]),
                    static_cast<int16_t>((unit[4] << 8) | unit[5]));
      put(buf);
      break;
    case kUnitPhonemes: {
      put("phonemes:");
      if (unit[1] != 0 && !IsWordClassCode(unit[1])) {
        std::snprintf(buf, sizeof buf, " [flag %d]", unit[1]);
        put(buf);
      }
      for (int s = 0; s < unit[0]; ++s) {
        int code = unit[2 + s];
        if (code == 0)
          continue;
        put(" ");
        const char* name = code < 112 ? kSpeechSymbolNames[code] : nullptr;
        if (name != nullptr) {
          put(name);
        } else {
          std::snprintf(buf, sizeof buf, "<%d>", code);
          put(buf);
        }
      }
      break;
    }
    case kUnitPunctuation:
      if (unit[0] >= 32 && unit[0] < 127) {
        std::snprintf(buf, sizeof buf, "punctuation: %c", unit[0]);
      } else {
        std::snprintf(buf, sizeof buf, "punctuation: <%d>", unit[0]);
      }
      put(buf);
      break;
    case kUnitMark: {
      put("mark: ");
      put(unit[0] < 112 && kSpeechSymbolNames[unit[0]] ? kSpeechSymbolNames[unit[0]] : "?");
      for (int i = 1; i <= 2; ++i) {
        if (unit[i] != 0 && unit[i] < 112 && kSpeechSymbolNames[unit[i]] != nullptr) {
          put(" ");
          put(kSpeechSymbolNames[unit[i]]);
        }
      }
      break;
    }
    default: put("end"); break;
  }
  text[n] = 0;
  return static_cast<int>(n);
}

void ConvertCp1252ToCp850(uint8_t* text, int length) {
  for (int i = 0; i < length; ++i) {
    WCHAR unit = AnsiByteToWide(text[i]);
    BYTE b = '?';
    if (!WideToOem850Byte(unit, &b))
      b = '?';
    text[i] = b;
  }
}

}  // namespace speech
