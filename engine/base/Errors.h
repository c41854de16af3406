// Error words of the engine. An object keeps one of these (0 = none) that
// its owner reads and clears after each operation.
#pragma once

#include <cstdint>

namespace kerr {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kNoFrame = 1;          // no frame, or unsupported procedure kind
inline constexpr int32_t kNotFound = 3;         // not found, or tables not loaded
inline constexpr int32_t kBadOpcode = 5;        // bad or unimplemented opcode
inline constexpr int32_t kMachineStart = 10;    // rule machine cannot be started
inline constexpr int32_t kFileAbsent = 25;      // file absent
inline constexpr int32_t kOutOfMemory = 3000;   // out of memory
inline constexpr int32_t kBadSection = 3001;    // bad section or file
inline constexpr int32_t kIndexRange = 3002;    // index out of range
inline constexpr int32_t kListTooLarge = 3050;  // list too large (limit kListLimit)
inline constexpr int32_t kEmptyNode = 5000;     // traversal of an empty node
inline constexpr int32_t kNoRuleset = 5001;     // ruleset not found or cannot be loaded

// Binary archives (CBinaryArchive).
inline constexpr int32_t kArchiveShort = 3200;        // the stream ended inside a stored value
inline constexpr int32_t kArchiveBadCount = 3201;     // a stored count is negative, over the limit
                                                      // or more than the bytes left can hold
inline constexpr int32_t kArchiveBadValue = 3202;     // a stored kind, class id or flag the reader
                                                      // does not know, or an object to store that
                                                      // has no stored form
inline constexpr int32_t kArchiveWriteFailed = 3203;  // the stream refused bytes
inline constexpr int32_t kArchiveTooDeep = 3204;      // objects nested deeper than kMaxNesting

// Moves the error word of a part (anything with GetError and ClearError)
// into its owner's word, and clears the part's; a part without error
// leaves the owner's word as it is.
template <typename Part>
void TakeErrorOf(int32_t& word, Part& part) {
  if (part.GetError() != kNone) {
    word = part.GetError();
    part.ClearError();
  }
}
}  // namespace kerr

// Status words of the engine's files (GetStatus): the first failure since
// the status was last cleared.
inline constexpr int32_t kFileOk = 0;
inline constexpr int32_t kFileReadFailed = 1;   // read failed or nothing left to read
inline constexpr int32_t kFileWriteFailed = 2;  // write failed
inline constexpr int32_t kFileOpenFailed = 3;   // open failed (also: not a ".lex" archive)
inline constexpr int32_t kFileSeekFailed = 4;   // seek failed
inline constexpr int32_t kFileNoMemory = 5;     // no memory for a ".lex" directory

// Largest number of elements an engine list may hold.
inline constexpr uint32_t kListLimit = 32000;

// 65535 stands for "none" in 16-bit positions, slot numbers and hash results.
inline constexpr uint32_t kNone16 = 65535;
