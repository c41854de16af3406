// The word stage: Spanish letter-to-sound rules, edited by the
// pronunciation lexicon, write a word as a phoneme unit: byte 0 the number
// of slots, byte 1 a flag byte, then the slots. A vowel, $W and $D take four
// slots (the code and three mark slots); everything else one.
#pragma once

#include <cstdint>

namespace speech {

void StartPhonemeUnit(uint8_t* unit);
void WritePhonemeSlot(int code, uint8_t* unit);
// A word unit (0, the small letters, 0) becomes a phoneme unit.
void ConvertWordToPhonemes(uint8_t* unit);
// The lexicon entry of a word, or -1.
int LookupLexiconWord(const uint8_t* letters, int count);
void ApplyLexiconItems(int entry, uint8_t* unit);
// The normaliser action of phonetic input: one symbol name per token.
bool ReadPhoneticSymbol(int c);

}  // namespace speech
