// The phrase list: the phonemes of one phrase with their stress marks, the
// boundaries between words and phrase parts, the pauses and the commands
// that act on intonation. The synthesis run offers every unit of the front
// end to one of the scanners; at a phrase end prosody takes the list over.
#pragma once

#include <cstdint>

namespace speech {

inline constexpr int kPhraseListSize = 308;

// Codes of the speech symbol table used by the back end.
inline constexpr uint8_t kCodeSilence = 34;     // sl
inline constexpr uint8_t kCodePause = 35;       // -
inline constexpr uint8_t kCodeBoundaryS = 62;   // $S
inline constexpr uint8_t kCodeBoundaryW = 63;   // $W
inline constexpr uint8_t kCodeBoundaryP = 64;   // $P
inline constexpr uint8_t kCodeBoundaryC = 65;   // $C
inline constexpr uint8_t kCodeReduced = 68;     // +dn
inline constexpr uint8_t kCodeSuper = 69;       // +sup
inline constexpr uint8_t kCodeQuestionWord = 75;  // +wh
inline constexpr uint8_t kCodePartEnd = 79;     // ;
inline constexpr uint8_t kCodeRecord = 111;     // command record

struct PhraseListState {
  uint8_t bytes[kPhraseListSize];
  int cursor;      // the last byte written, -1 when empty
  int end;         // one past the last phrase-part end mark, -1 none
  int length;
  int boundary;    // the last boundary record written, -1 after a word
  uint8_t pending[6];  // the boundary record that begins the next list
  uint8_t strength;
  uint8_t terminal;
  uint8_t stressFlags;
};

PhraseListState& PhraseList();

// Back to the start of a text: pending record {$C}, strength 2, terminal 4.
void ResetPhraseList();
void StartPhraseList();
// Each answers 1, or 0 when the list had no room: a forced $P boundary has
// then been appended and the unit must be offered again.
int ScanCommandUnit(const uint8_t* unit);
int ScanWordUnit(uint8_t* unit);
int ScanPunctuation(const uint8_t* unit);
int ScanMarkUnit(const uint8_t* record);

void AppendBoundaryRecord(const uint8_t* record);
void AssignWordStress(uint8_t* first, uint8_t* end);
void SplitCompoundStress(uint8_t* first, uint8_t* end);
int PitchDigitToLevel(int digit);

// Bytes still free in the list.
int PhraseRoom();
// True while the list begins with the intonation record at index 5.
bool HasIntonationRecord();

}  // namespace speech
