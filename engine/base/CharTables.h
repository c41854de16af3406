// Fixed 256-entry character tables of Windows-1252 text: case, base
// letters and accent marks, alphabet positions, character classes, and the
// maps between DOS code page 437 and Windows-1252.
//
// Every table is indexed by the unsigned byte value of a character; every
// accessor takes a character and uses its low 8 bits.
#pragma once

#include <array>
#include <cstdint>

// One character row: the character, its base letter, its accent mark (a
// printable byte: '`' grave, '/' acute, '^' circumflex, '~' tilde, '"'
// diaeresis, 'o' ring, 'e' joined e, ',' cedilla, '-' stroke, '|' slashed
// or barred, '+' ordinal indicator, 's' for sharp s, ' ' none), and the
// upper-case and vowel flags (0 or 1).
struct SCharRow {
  uint8_t character;
  uint8_t baseLetter;
  uint8_t accentMark;
  uint8_t isUpper;
  uint8_t isVowel;
};

inline constexpr unsigned kCharTableSize = 256;
using CharTable = std::array<uint8_t, kCharTableSize>;

extern const CharTable kUpperCaseTable;
extern const CharTable kLowerCaseTable;
extern const std::array<SCharRow, kCharTableSize> kCharRows;
// 1-26 for letters (accented letters give their base letter's index), 0
// for every other character.
extern const CharTable kAlphabetIndexTable;
// 0 for every character; the key comparison of compressed dictionaries
// reads it too.
extern const CharTable kCharClassTable;
// DOS code page 437 to Windows-1252 and back.
extern const CharTable kDos437To1252;
extern const CharTable k1252ToDos437;

// The Unicode character of a byte in code page 437 and in Windows-1252
// (0 where 1252 defines none); bytes 0x00-0x1F and 0x7F are control codes.
char16_t Dos437CharacterOf(uint8_t byte);
char16_t Ansi1252CharacterOf(uint8_t byte);

inline uint8_t CharIndex(int c) {
  return static_cast<uint8_t>(c & 0xFF);
}

inline signed char ToUpperChar(int c) {
  return static_cast<signed char>(kUpperCaseTable[CharIndex(c)]);
}
inline signed char ToLowerChar(int c) {
  return static_cast<signed char>(kLowerCaseTable[CharIndex(c)]);
}
inline signed char CharBaseLetter(int c) {
  return static_cast<signed char>(kCharRows[CharIndex(c)].baseLetter);
}
inline signed char CharAccentMark(int c) {
  return static_cast<signed char>(kCharRows[CharIndex(c)].accentMark);
}
inline int CharIsUpperFlag(int c) {
  return kCharRows[CharIndex(c)].isUpper;
}
inline int CharIsVowelFlag(int c) {
  return kCharRows[CharIndex(c)].isVowel;
}
// The lower-case form of the character's base letter.
inline signed char ToLowerBaseChar(int c) {
  return ToLowerChar(kCharRows[CharIndex(c)].baseLetter);
}
inline int AlphabetIndex(int c) {
  return kAlphabetIndexTable[CharIndex(c)];
}
// Alphabet index minus 1 (0-25); 0 also for characters whose index is 0.
inline int AlphabetIndex0(int c) {
  int index = AlphabetIndex(c);
  return index > 0 ? index - 1 : 0;
}
inline int CharClassOf(int c) {
  return kCharClassTable[CharIndex(c)];
}

inline uint8_t Dos437To1252(int c) {
  return kDos437To1252[CharIndex(c)];
}
inline uint8_t Ansi1252ToDos437(int c) {
  return k1252ToDos437[CharIndex(c)];
}
