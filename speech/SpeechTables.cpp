#include "speech/SpeechTables.h"

namespace speech {

const unsigned char* WordCodes(SpeechWord word) {
  return kPhonemePool + kSpeechWords[static_cast<int>(word)];
}

const unsigned char* CharacterNameCodes(int c) {
  if (c < 0 || c > 255 || kCharacterNames[c] == 0xFFFF)
    return nullptr;
  return kPhonemePool + kCharacterNames[c];
}

int LookupSpeechSymbol(const char* name, int length) {
  for (int code = 1; code <= kSymbolCount; ++code) {
    const char* s = kSpeechSymbolNames[code];
    if (s == nullptr)
      continue;
    int i = 0;
    while (i < length && s[i] != 0 && s[i] == name[i])
      ++i;
    if (i == length && s[i] == 0)
      return code;
  }
  return 0;
}

}  // namespace speech
