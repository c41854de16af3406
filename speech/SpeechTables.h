// The built-in tables of the speech front end (made from speech/tables/ by
// tools/speechtables) and small questions asked of them.
#pragma once

#include "SpeechTableData.h"

namespace speech {

inline constexpr int kSymbolCount = 111;
// The speech symbol table: the name of each code (null: none).
inline constexpr const char* const* SpeechSymbolTable = kSpeechSymbolNames;
inline constexpr unsigned char kCodeVowelMarkAccent = 106;  // $xx
inline constexpr unsigned char kCodeStress = 41;            // '
inline constexpr unsigned char kCodeWordBoundary = 63;      // $W
inline constexpr unsigned char kCodeBoundaryD = 60;         // $D
inline constexpr unsigned char kCodeCommand = 111;          // @
inline constexpr unsigned char kCodeUnstressed = 68;        // +dn

// Character class bits (kCharacterClass).
inline constexpr unsigned char kClassPunctuation = 0x02;
inline constexpr unsigned char kClassDigit = 0x04;
inline constexpr unsigned char kClassLetter = 0x08;
inline constexpr unsigned char kClassVowel = 0x10;
inline constexpr unsigned char kClassCapital = 0x20;

inline bool HasClass(int c, unsigned char bits) {
  return c >= 0 && c < 256 && (kCharacterClass[c] & bits) != 0;
}
inline bool IsLetterChar(int c) { return HasClass(c, kClassLetter); }
inline bool IsDigitChar(int c) { return c >= '0' && c <= '9'; }
inline bool IsCapitalChar(int c) { return HasClass(c, kClassCapital); }
inline int ToSmall(int c) { return c >= 0 && c < 256 ? kLowerCase[c] : c; }

// The 0-terminated codes of a word of the vocabulary, and of a character's
// name (null when it has none).
const unsigned char* WordCodes(SpeechWord word);
const unsigned char* CharacterNameCodes(int c);

// Phoneme class rows.
inline bool IsVowelCode(int code) { return code > 0 && code < 112 && (kPhonemeClassA[code] & 0x80); }
inline bool IsConsonantCode(int code) { return code > 0 && code < 112 && (kPhonemeClassA[code] & 0x01); }
inline bool IsStressCode(int code) { return code > 0 && code < 112 && (kPhonemeClassB[code] & 0x02); }
inline bool IsLevelCode(int code) { return code > 0 && code < 112 && (kPhonemeClassB[code] & 0x04); }
inline bool IsWordClassCode(int code) { return code >= 66 && code <= 78; }

// The code of a symbol name (exact comparison), 0 when there is none.
int LookupSpeechSymbol(const char* name, int length);

}  // namespace speech
