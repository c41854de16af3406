// The keyed record store (ISAM): record files made of a data part
// (variable-length records and named resources) and an index part
// (fixed-length keys, one per record), each standing alone in a store file
// of its own or as members of a superfile, a store file that holds several.
//
// Files are addressed by small file numbers, as the device's store does:
// the caller asks for a free number and opens or creates a file under it.
// Names are Windows-style paths; a member is named by its superfile's name,
// "!" and the member's own name ("\DATA\ENGSPA.CDS!ENGSPA.CDD"). A data file
// standing alone is the store file; its index lives inside it and is opened
// through the data file's number.
//
// Keys are compared byte by byte over their full fixed length. Records sit at
// positions (non-zero 32-bit numbers); a position is never reused within one
// data file, so a stale position finds nothing rather than another record.
//
// Every change is committed before the call returns, unless a transaction of
// the store file is open (IsamBeginTransaction); a crash never leaves half a
// change behind. A store file being created stays inside its creation
// transaction until IsamCommitTransaction: closing it before, or a crash,
// leaves no file that cannot be opened or created again.
//
// Functions answer ISAM_OK (0) or one of the result numbers below.
// The store serves one thread; record locks are advisory between the file
// numbers of this process.
#pragma once

#include "platform/Types.h"

// Result numbers.
inline constexpr int32_t ISAM_OK = 0;
inline constexpr int32_t ISAM_KEY_EXISTS = 2;          // the key is already in the index
inline constexpr int32_t ISAM_NO_KEY = 4;              // the key is not in the index
inline constexpr int32_t ISAM_NO_FILE = 12;            // the file or member does not exist
inline constexpr int32_t ISAM_BAD_FILE = 13;           // not a store file, or damaged
inline constexpr int32_t ISAM_ACCESS_DENIED = 14;      // the file cannot be opened for writing
inline constexpr int32_t ISAM_CANNOT_CREATE = 16;      // the file cannot be made
inline constexpr int32_t ISAM_FILE_EXISTS = 18;        // create: the file or member exists already
inline constexpr int32_t ISAM_WRONG_KIND = 20;         // a file of another kind under that name
inline constexpr int32_t ISAM_NUMBER_IN_USE = 22;      // the file number is taken
inline constexpr int32_t ISAM_NO_RECORD = 29;          // no record at that position
inline constexpr int32_t ISAM_READ_FAILED = 36;        // the store could not read
inline constexpr int32_t ISAM_WRITE_FAILED = 37;       // the store could not write
inline constexpr int32_t ISAM_NOT_LOCKED = 41;         // no lock of this file on the record
inline constexpr int32_t ISAM_LOCKED = 42;             // another file number holds the lock
inline constexpr int32_t ISAM_FILE_TABLE_FULL = 47;    // no free file number
inline constexpr int32_t ISAM_NOT_OPEN = 48;           // no open file of that kind under the number
inline constexpr int32_t ISAM_BUSY = 86;               // another process holds the store file
inline constexpr int32_t ISAM_STORE_FULL = 147;        // no room left on the medium
inline constexpr int32_t ISAM_BUFFER_TOO_SMALL = 153;  // the record does not fit the buffer
inline constexpr int32_t ISAM_READ_ONLY = 159;         // the file is open read-only
inline constexpr int32_t ISAM_BAD_ARGUMENT = 160;      // a null pointer, a bad length or mode
inline constexpr int32_t ISAM_IN_TRANSACTION = 161;    // a transaction is (or is not) open
inline constexpr int32_t ISAM_NO_MEMORY = 162;         // the store ran out of memory
inline constexpr int32_t ISAM_BAD_RESOURCE = 401;      // malformed resource bytes
inline constexpr int32_t ISAM_RESOURCE_EXISTS = 405;   // add: the resource exists already
inline constexpr int32_t ISAM_NO_RESOURCE = 408;       // the resource does not exist

// Open modes.
inline constexpr DWORD ISAM_READ_WRITE = 0;
inline constexpr DWORD ISAM_READ_ONLY_MODE = 1;

// Longest key an index may have.
inline constexpr DWORD ISAM_MAX_KEY_LENGTH = 255;

// Starts the store with room for `files` open file numbers (at most 32767).
// Buffers and sectors are accepted for the device store's sake and not used.
// Starting again changes nothing. Answers ISAM_OK.
int32_t IsamStartInstance(int32_t buffers, int32_t files, int32_t sectors);
// The result number of the last failed call (kept until the next failure or
// IsamFreeFileNumber's success).
int32_t IsamLastError();

// Test hook: after `skip` further statements of the store have run, the
// next one fails with `result` (once; skip < 0 clears the hook).
void IsamSetStepFailure(long skip, int32_t result);

// Holds reads (hold = true) until as many calls with hold = false: reads of
// a store file outside a transaction then share one read transaction, so
// that a run of look-ups takes the file's lock once and sees one state of
// it. Any change, in this process, ends the shared reads first; a writer
// in another process waits for the hold's end.
void IsamHoldReads(bool hold);

// A free file number, or -1 (last error ISAM_FILE_TABLE_FULL).
int32_t IsamFreeFileNumber();

// Superfiles.
int32_t IsamOpenSuperfile(int32_t number, LPCSTR name, DWORD mode);
int32_t IsamCreateSuperfile(int32_t number, LPCSTR name);

// Data files: standing alone (a path) or as a member ("super!member"; the
// superfile must be open under some number).
int32_t IsamOpenDataFile(int32_t number, LPCSTR name, DWORD mode);
int32_t IsamCreateDataFile(int32_t number, LPCSTR name);
// The index of an open data file; only the file-name part of the name (after
// the last '\', ':' or '!') is looked at. Opened with the data file's mode.
int32_t IsamOpenIndexFile(int32_t number, int32_t dataNumber, LPCSTR name);
// keyLength 1 to ISAM_MAX_KEY_LENGTH; keyKind is kept with the index.
int32_t IsamCreateIndexFile(int32_t number, int32_t dataNumber, LPCSTR name, DWORD keyLength,
                            DWORD keyKind);

// Closes the file number. Record locks it holds are freed. A store file (or
// member) still inside its creation transaction is discarded. A superfile's
// store file stays open while members opened through it are open.
int32_t IsamCloseFile(int32_t number);

// Transactions of the store file that `number` belongs to. While one is open,
// changes through any number of that store file join it.
int32_t IsamBeginTransaction(int32_t number);
int32_t IsamCommitTransaction(int32_t number);
int32_t IsamAbortTransaction(int32_t number);

// Resources of a data file, exchanged as bytes:
// {type (32-bit LE), number (32-bit LE), name, NUL, value, NUL}. A resource
// is identified by (type, number, name).
int32_t IsamAddResource(int32_t data, LPCVOID bytes, DWORD length);
int32_t IsamUpdateResource(int32_t data, LPCVOID bytes, DWORD length);
// `request` holds {type, number, name, NUL}; the whole resource is written to
// `result` (ISAM_BUFFER_TOO_SMALL when it needs more than `size` bytes).
int32_t IsamGetResource(int32_t data, LPCVOID request, DWORD requestLength, LPVOID result,
                        DWORD size, DWORD* resultLength);

// Keys. `target` and `keyOut` have the index's key length; `keyOut` may be
// null. Each answers the position of the key found and writes the key; 0
// when there is none (IsamLastError tells a failure from an ordinary miss:
// it is set only by a failure, so callers clear it with IsamClearError).
enum IsamSeek : int {
  ISAM_EQUAL,         // exactly the target
  ISAM_AT_OR_AFTER,   // the first key not less than the target
  ISAM_AT_OR_BEFORE,  // the last key not greater than the target
  ISAM_AFTER,         // the first key greater than the target
  ISAM_BEFORE,        // the last key less than the target
  ISAM_FIRST,         // the smallest key (target unused)
  ISAM_LAST,          // the largest key (target unused)
};
DWORD IsamFindKey(int32_t index, IsamSeek how, const BYTE* target, BYTE* keyOut);
void IsamClearError();
int32_t IsamKeyCount(int32_t index, DWORD* count);
// The key at ordinal `n` (0 = the smallest); ISAM_NO_KEY past the end.
int32_t IsamKeyAt(int32_t index, DWORD n, BYTE* keyOut, DWORD* position);
int32_t IsamKeyLength(int32_t index, DWORD* keyLength);

// Records. IsamRecordLength answers ISAM_BAD_FILE for a length longer than
// the store file holds (the file is damaged).
int32_t IsamRecordLength(int32_t data, DWORD position, DWORD* length);
int32_t IsamReadRecord(int32_t data, DWORD position, LPVOID buffer, DWORD size);
// Stores the record of a key, replacing the record the key had, in one step:
// afterwards the key has either its old record or the new one, never neither.
// The new record gets a new position. ISAM_LOCKED when another file number
// holds the lock of the old record.
int32_t IsamWriteRecord(int32_t data, int32_t index, const BYTE* key, LPCVOID bytes, DWORD length,
                        DWORD* position);
// Deletes the record at `position` together with its key `key`, in one step.
int32_t IsamDeleteRecord(int32_t data, int32_t index, const BYTE* key, DWORD position);

// A number that every record or resource write and every record deletion
// of the process raises (also when it then fails): a holder of answers read
// from the store compares it to know that nothing was written since.
uint32_t IsamWriteGeneration();

// Record locks of a data file number.
enum IsamLockMode : int {
  ISAM_UNLOCK = 0,       // free this number's lock on the position
  ISAM_LOCK = 2,         // lock the record at the position
  ISAM_UNLOCK_ALL = 18,  // free every lock of this number (position unused)
};
int32_t IsamLock(int32_t data, IsamLockMode mode, DWORD position);
