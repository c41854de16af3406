// The one state of the speech front end. The synthesizer speaks one text at
// a time on its caller's thread, so the state is module-level; every stage
// is reset at the start of a text.
#pragma once

#include <cstdint>

namespace speech {

inline constexpr int kInputWindowSize = 512;
inline constexpr int kInputWindowTop = kInputWindowSize - 1;
inline constexpr int kCommandRecordSize = 5;
inline constexpr int kCommandMark = 127;
inline constexpr int kOutputSize = 2048;
inline constexpr int kUnitSize = 204;     // 2 header bytes, 196 slots and a last vowel's marks
inline constexpr int kMaxSlots = 196;
inline constexpr int kMaxWordLetters = 99;

enum class InputMode : uint8_t { Text = 0, Phonetic = 1, Skip = 2 };

// The reading options set by the inline commands n and z.
struct ReadingOptions {
  uint8_t n[15];   // n1 .. n14 (index 0 unused)
  uint8_t z[21];   // z1 .. z7 and z20
  uint8_t stop;    // command Q
  uint16_t output; // command o
};

struct InputWindow {
  uint8_t bytes[kInputWindowSize];
  int cursor;         // the last character read
  int pending;        // characters above the cursor to be read again
  int tokenStart;
  int currentRecord;  // the record of the last command mark read
  int stackLimit;     // the lowest command record
  int previousChar;   // the last character before the latest compaction
  int charBeforePrevious;
  bool parsing;       // a command is being parsed
  bool closed;        // the text was cut: only the closing characters follow
  int closeStep;
  int commandLength;
};

struct TextSource {
  const uint8_t* text;
  int length;
  int index;
  int putback;   // -2 when empty
  int endStep;   // the closing ".", " ", " " after the text
};

struct NormaliserOutput {
  uint8_t bytes[kOutputSize];
  int count;
  int position;
  bool overflow;
  int lastByte;
  int readingMode;  // 254 phoneme mode, 255 text mode
  int rawDue;
  bool endOfText;
};

struct SpeechFrontState {
  TextSource source;
  InputWindow window;
  uint8_t commandChar;
  InputMode inputMode;
  ReadingOptions options;

  int machineState;
  int tokenClass;
  int previousClass;
  bool openingMark;
  int pendingCurrency;
  bool singular;
  int stateIndex[54];
  NormaliserOutput output;

  // The word stage's slot writer.
  bool slotsFull;
  int markBase;       // unit index of the open segment's first mark slot, -1 none
  int markOpen;       // bits 0-2: which of its three mark slots are free

  // Counts since the start of the text: letters for which no rule matched,
  // and units that reached the last slot.
  int lettersWithoutRule;
  int unitsCut;

  // The token reader's one-byte putback.
  bool tokenPutback;
  int putbackByte;
  int putbackKind;
};

SpeechFrontState& FrontState();

}  // namespace speech
