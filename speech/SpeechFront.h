// The front end as a whole: a text in code page 850 in, phoneme units out.
//
//   StartSpeechFront(text, length);
//   uint8_t unit[kUnitSize];
//   while ((kind = ReadSpeechUnit(unit)) != kUnitEnd) ...
//
// Unit kinds (Normaliser.h): 1 command {kind character, 2, first number,
// second number, high bytes first}; 3 phonemes {slot count, flag, slots};
// 4 punctuation {the character}; 5 mark {$-mark code, two levels}; 6 end.
// Nothing is allocated; the state is the module's one front-end state.
#pragma once

#include "speech/SpeechState.h"

#include <cstddef>

namespace speech {

// Resets every stage and makes the text the input. The text must stay
// alive while it is read.
void StartSpeechFront(const uint8_t* text, int length);
// Resets every stage but keeps the text being read (inline command C 1,2).
void RestartSpeechFront();
// The next unit; words come back as phoneme units (kind 3).
int ReadSpeechUnit(uint8_t* unit);

// One unit as a line of text (no line end): "phonemes: k a ' s a",
// "punctuation: ,", "mark: $W", "command: ~ 24 0", "end". Answers the
// length written (the text is cut to fit and always terminated).
int FormatSpeechUnit(int kind, const uint8_t* unit, char* text, size_t size);

// Windows-1252 to code page 850 in place, as the speech library does
// before synthesis; characters 850 lacks become '?'.
void ConvertCp1252ToCp850(uint8_t* text, int length);

}  // namespace speech
