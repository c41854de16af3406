// The text normaliser: cuts the text read through the input reader into
// tokens with a table-driven machine and writes plain words, punctuation
// and phoneme strings into its output, which the back end reads unit by
// unit through ClassifyNormalisedToken.
#pragma once

#include "speech/SpeechState.h"
#include "speech/SpeechTables.h"

namespace speech {

// Token classes.
inline constexpr int kClassStart = 0;
inline constexpr int kClassBlanks = 2;
inline constexpr int kClassSymbol = 3;
inline constexpr int kClassWord = 4;
inline constexpr int kClassCapitalWord = 5;
inline constexpr int kClassNumber = 6;
inline constexpr int kClassAmount = 7;
inline constexpr int kClassControl = 8;
inline constexpr int kClassDecimals = 9;
inline constexpr int kClassDigits = 10;
inline constexpr int kClassAreaCode = 14;
inline constexpr int kClassJoiningHyphen = 15;

// Unit kinds answered by ClassifyNormalisedToken.
inline constexpr int kUnitCommand = 1;
inline constexpr int kUnitWord = 2;
inline constexpr int kUnitPhonemes = 3;
inline constexpr int kUnitPunctuation = 4;
inline constexpr int kUnitMark = 5;
inline constexpr int kUnitEnd = 6;

void ResetNormaliser();
int RunNormaliser();
int ReadTokenChar(int* kind);
int ClassifyNormalisedToken(uint8_t* unit);

// The output stream.
void EmitOutputByte(int b);
void EmitWordText(const char* text);
void EmitPhonemeCodes(const uint8_t* codes, int count);
void EmitPhonemeString(const unsigned char* codes);
void EmitWord(SpeechWord word);
void SpeakCharacterName(int c);
void SpeakLetterName(int c);
void SpellLetters(int first, int last);

// Shared by the actions.
void SetTokenClass(int tokenClass);
int PeekInputChar();
bool IsGroupSeparator(int c);
bool IsDecimalSeparatorChar(int c);
bool IsTimeSeparator(int c);
void MoveCursorTo(int position);
bool SentenceGoesOnAfterPeriod();
void ReadPlainWord(int first, int last, bool useDictionary);

// Number actions (NumberReader.cpp).
bool TakePendingCurrency(int c);
bool ReadCurrencySign(int c);
bool ReadAreaCode(int c);
bool ReadDecimalNumber(int c);
bool ReadGroupedNumber(int c);
bool ReadTime(int c);
bool ReadHyphenatedDigits(int c);
bool ReadDigitRuns(int c);
bool ReadNumberOrChar(int c);
void ReadDigitString(const uint8_t* digits, int n);
void ReadNumberGroups(const uint8_t* digits, int groups);
void ReadTwoDigits(int tens, int units);
void ReadDigitWord(int digit);
void ReadDigitsSingly(const uint8_t* digits, int n);

// The abbreviation dictionary (AbbreviationDictionary.cpp).
bool LookupAbbreviation(int first, int last);
void EmitDictionaryOutput();

}  // namespace speech
