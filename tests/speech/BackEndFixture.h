// Helpers for the back end's tests: a text's first phrase list, built as the
// synthesis run builds it, and the list written as symbol names.
#pragma once

#include "speech/FrameGenerator.h"
#include "speech/LpcSynthesizer.h"
#include "speech/Normaliser.h"
#include "speech/PhraseList.h"
#include "speech/Prosody.h"
#include "speech/SpeechFront.h"
#include "speech/SpeechTables.h"
#include "speech/SynthesisRun.h"

#include <cstring>
#include <string>

namespace speech::testing {

// Offers the text's units to the scanners up to its first phrase-ending
// punctuation (taken too); prosody is not run.
inline void BuildFirstPhrase(const char* text) {
  static uint8_t buffer[256];
  size_t n = std::strlen(text);
  std::memcpy(buffer, text, n + 1);
  ResetSpeechState();
  StartSpeechFront(buffer, static_cast<int>(n));
  StartPhraseList();
  uint8_t unit[kUnitSize];
  for (int guard = 0; guard < 200; ++guard) {
    int kind = ReadSpeechUnit(unit);
    if (kind == kUnitCommand) {
      ScanCommandUnit(unit);
    } else if (kind == kUnitPhonemes) {
      ScanWordUnit(unit);
    } else if (kind == kUnitPunctuation) {
      ScanPunctuation(unit);
      if (std::strchr(",.?!;:", unit[0]) != nullptr)
        return;
    } else if (kind == kUnitMark) {
      ScanMarkUnit(unit);
    } else {
      return;
    }
  }
}

// The list from index 12 (after the boundary and intonation records) as
// symbol names parted by blanks; command records as [letter].
inline std::string ListText(int from = 12) {
  const PhraseListState& list = PhraseList();
  std::string out;
  for (int i = from; i <= list.cursor; ++i) {
    int c = list.bytes[i];
    if (c == 0)
      continue;
    if (!out.empty())
      out += ' ';
    if (c == kCodeRecord) {
      out += '[';
      out += static_cast<char>(list.bytes[i + 1]);
      out += ']';
      i += 6;
      continue;
    }
    const char* name = c < 112 ? kSpeechSymbolNames[c] : nullptr;
    out += name != nullptr ? name : "<" + std::to_string(c) + ">";
  }
  return out;
}

}  // namespace speech::testing
