// Error words of the lexicon: the record files and record buffers, which the
// rule store and the dictionaries share, and the dictionaries. Generic words
// (kerr) are in engine/base/Errors.h.
#pragma once

#include <cstdint>

#include "engine/base/Errors.h"

// Error words of a record file.
namespace krf {
inline constexpr int32_t kNoKeyToMoveTo = 2;       // Seek (also: not open), Next
inline constexpr int32_t kKeyAbsent = 3;           // Find (also: not open), First, Last, GetKeyAt
inline constexpr int32_t kNoKeyBefore = 4;         // Previous
inline constexpr int32_t kStoreNotStarted = 9;     // the store instance could not be started
inline constexpr int32_t kNoMemory = 15;           // the record buffer could not grow
inline constexpr int32_t kFileTableFull = 17;      // no free file number: the table is full
inline constexpr int32_t kNoFileNumber = 18;       // no free file number
inline constexpr int32_t kHeaderBadResource = 20;  // header fields: bad resource or file number
inline constexpr int32_t kHeaderRefused = 21;  // writing header fields: refused (exists, too long)
inline constexpr int32_t kHeaderMissing = 23;  // updating a field the file does not have
inline constexpr int32_t kOpenWrongKind = 24;  // opening: a file of another kind
inline constexpr int32_t kFileAbsent = kerr::kFileAbsent;  // opening: the file is absent
inline constexpr int32_t kOpenBadFile = 26;                // opening: not a record file, or damaged
inline constexpr int32_t kOpenDenied = 27;    // opening: no write access; also: no record space
inline constexpr int32_t kReadNoRecord = 28;  // ReadRecord: no record at the position
inline constexpr int32_t kWriteFailed = 29;   // writing a record or header field failed
inline constexpr int32_t kReadFailed = 30;    // ReadRecord: the store could not read
inline constexpr int32_t kReadBadFile = 32;   // ReadRecord: bad file number or damaged file
inline constexpr int32_t kLockBusy = 33;      // locks: bad file number, or the file is busy
inline constexpr int32_t kNotLocked = 34;     // UnlockRecord: nothing to unlock
inline constexpr int32_t kLocked = 35;  // LockRecord, DeleteRecord, StoreRecord: locked elsewhere
inline constexpr int32_t kCreateFailed = 36;     // creating: the file cannot be made
inline constexpr int32_t kCreateExists = 37;     // creating: the file exists already
inline constexpr int32_t kCreateWrongKind = 38;  // creating: bad name or kind
inline constexpr int32_t kDeleteNoKey = 41;      // DeleteRecord: the key is not the record's
inline constexpr int32_t kDeleteNoRecord = 42;   // DeleteRecord: no record at the position
inline constexpr int32_t kStoreFailed = 43;      // StoreRecord: writing the record failed
inline constexpr int32_t kKeyExists = 44;        // StoreRecord: the key is there already
inline constexpr int32_t kDeleteFailed = 47;     // DeleteRecord: removing the record failed
inline constexpr int32_t kKeyTooLong = 48;       // StoreRecord, DeleteRecord: a key of more than 40
inline constexpr int32_t kRecordNotBuilt =
    49;                                        // StoreRecord: the buffer could not build the record
inline constexpr int32_t kRecordDamaged = 50;  // ReadRecord: the stored bytes do not parse
// Any other store result r of opening, creating or a record operation is
// reported as r + 100.
inline constexpr int32_t kStoreResultBase = 100;
}  // namespace krf

// Error words of a record buffer.
inline constexpr int32_t kRecordNoMemory = 15;  // the byte block could not grow
inline constexpr int32_t kRecordTooLong = 16;   // Write: a text or count does not fit its field
inline constexpr int32_t kRecordMalformed =
    17;  // Read: counts or lengths run past the stored bytes

namespace klex {
// A dictionary list could not make the working entry list of a look-up.
inline constexpr int32_t kNoWorkingList = 3;
}  // namespace klex

// Error words of a compressed dictionary reader.
namespace kcdr {
inline constexpr int32_t kReadFailed = 1;  // a page, block or record unreadable or damaged
inline constexpr int32_t kOpenFailed = 3;  // no file, or a bad header or level-1 table
inline constexpr int32_t kBadEntry = 6;    // a level-3 entry: impossible length or prefix count
}  // namespace kcdr

// Error words of the block dictionary and its cursor.
namespace kblk {
inline constexpr int32_t kNoReader = 3;      // the dictionary's reader could not be made
inline constexpr int32_t kNoDictionary = 1;  // a cursor made without a dictionary
inline constexpr int32_t kNoFormIndex = 4;   // the word-form index (.IID) missing or damaged
}  // namespace kblk

// Error words of the compressed dictionary writer (besides the record
// buffer's 16 for a record that does not fit its fields).
namespace kcdw {
inline constexpr int32_t kBadLine = 1;      // a source line the formats cannot hold
inline constexpr int32_t kWriteFailed = 2;  // an output file could not be written
inline constexpr int32_t kTooManyKeys = 4;  // more keys or bytes than the file can index
}  // namespace kcdw

// Error words of a record dictionary (besides the record-file words it
// passes on, and the journal's and index member's).
namespace krd {
inline constexpr int32_t kNoEntries = 3;      // no entries given, or the key is absent
inline constexpr int32_t kNoRecordFile = 15;  // the record file could not be made
inline constexpr int32_t kAbsent = 25;        // the dictionary's files are absent
inline constexpr int32_t kExists = 37;        // creating: the dictionary exists already
inline constexpr int32_t kNoFormIndex = 51;   // a form-index update without an open index member
}  // namespace krd

// Error words of the paired dictionary's cursor.
namespace kpair {
inline constexpr int32_t kNoMemberCursor = 1;  // a member cursor could not be made
}  // namespace kpair
