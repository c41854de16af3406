// The registry: named values under keys below a few fixed roots, kept in one
// text file of the user's.
//
// The store is the UTF-8 file "registry.txt" in the folder
// $XDG_CONFIG_HOME/kestrelon/ ($HOME/.config/kestrelon/ when
// XDG_CONFIG_HOME is unset, empty or not absolute). It can be read and
// edited by hand: one line per value, five fields parted by tabs:
//
//   root <TAB> key <TAB> name <TAB> type <TAB> data
//
// root is HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or
// HKEY_USERS; key is the path of the key below the root with '\' between
// its names (empty for a value straight under the root); type is REG_SZ,
// REG_DWORD or REG_BINARY; data is the text (without its NUL), the number
// in decimal (or 0x and hexadecimal digits), or the bytes as pairs of
// hexadecimal digits, blanks between them allowed. A line of only root and
// key records a key without values. In key, name and REG_SZ data a tab,
// line break or other control character, '%' and DEL are written as '%'
// and two hexadecimal digits, and a lone UTF-16 surrogate as "%u" and four.
// Lines that begin with '#' and blank lines are comments.
//
// Keys and value names compare without regard to case and keep the
// spelling of their creator. A value name is one name, whatever it holds:
// a '\' in it is a character, not a path. Of two lines for one value the
// first counts; a write keeps only one.
//
// Reading never creates anything. A missing store answers "not found"; a
// line that cannot be read (a damaged field, an unknown root or type, a
// number out of range, bytes that are not UTF-8, a key or value name with
// a NUL in it) answers "not found" for
// its value and stays in the file as it is, byte for byte (a CR at its end
// included: one CR before the line end is not part of the last field). A
// store that is there but cannot be read (no permission, a read error, not
// a regular file, more than kRegistryStoreLimit bytes) answers "not found"
// for everything and is never written over.
//
// Several processes share the store. A write changes the store of this
// process at once and reaches the file by RegFlushKey, by the close of a
// key written through, at the end of the process, and otherwise at most a
// second after it was made: a process killed loses at most the last second
// of its writes. Writing takes the lock file "registry.txt.lock" beside the
// store (flock), reads the store again when another process changed it
// since, makes this process's changes over it and writes the whole to a
// temporary file in the same folder, synced and then renamed over the
// store, so the file is always whole and no process writes back stale
// lines of another's. Every call sees the file again when it changed.
//
// A call that meets a refused allocation answers ERROR_NOT_ENOUGH_MEMORY
// and changes nothing; no call throws.
//
// Every call is safe from any thread.
#pragma once

#include <string>

#include "platform/Types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
struct FILETIME;
using PFILETIME = FILETIME*;

// The largest store file that is read, in bytes; a write that would make
// the store larger answers ERROR_WRITE_FAULT.
inline constexpr size_t kRegistryStoreLimit = 1u << 20;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Results (LONG): ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_INVALID_HANDLE, ERROR_NOT_ENOUGH_MEMORY, ERROR_INVALID_PARAMETER,
// ERROR_WRITE_FAULT (platform/Error.h) and:
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
// The open key was deleted (by this or another process).
inline constexpr LONG ERROR_KEY_DELETED = 1018;

// Opens an existing key below `key` (a root or an open key); a null or
// empty subKey opens `key` itself again. ERROR_FILE_NOT_FOUND when the key
// is not in the store. Options and access are not checked.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Opens the key, creating it and the keys on its way when it is not in the
// store; disposition (may be null) tells which. The reserved word, class,
// options, access and security are not used.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, LPVOID security, PHKEY result, LPDWORD disposition);

// Frees an open key; a root is left as it is. ERROR_INVALID_HANDLE for
// anything else. Closing a key that was written through writes what this
// process has pending.
LONG RegCloseKey(HKEY key);

// Writes what this process has pending to the file now (whatever key it
// was written through). ERROR_WRITE_FAULT when it cannot; the changes stay
// pending and are tried again.
LONG RegFlushKey(HKEY key);

// Reads the value `name` (null or empty: the key's unnamed value) of the
// key. type (may be null) receives its type. With data null, size receives
// the number of bytes. Otherwise size carries the room of data in bytes in
// and the number of bytes of the value out: ERROR_MORE_DATA, with nothing
// copied, when the room is too small. A REG_SZ value comes with its NUL.
// ERROR_FILE_NOT_FOUND when the value is absent or cannot be read.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);

// Stores the value: REG_SZ (UTF-16 text of an even number of bytes; a
// final NUL is not kept and comes back on reading), REG_DWORD (4 bytes) or
// REG_BINARY. ERROR_INVALID_PARAMETER for another type or size;
// ERROR_WRITE_FAULT when the store cannot be written (its folder cannot be
// made, it cannot be read, or it would pass kRegistryStoreLimit), which
// leaves it as it was; ERROR_KEY_DELETED when the open key was deleted.
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

// Removes the value; ERROR_FILE_NOT_FOUND when it is not there.
LONG RegDeleteValueW(HKEY key, LPCWSTR name);

// Removes the key `subKey` below `key` (null or empty: `key` itself) with
// every key and value below it; the key above it stays.
// ERROR_FILE_NOT_FOUND when it is not there, ERROR_ACCESS_DENIED for a root.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// The index-th sub-key name of the key, in the order of the store's lines
// (each name once, in its first spelling). nameLength carries the room in
// units in (the NUL included) and the units without the NUL out;
// ERROR_MORE_DATA when the name does not fit, ERROR_NO_MORE_ITEMS past the
// last. Keys have no class (an empty one is given back) and no write time
// (0).
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWriteTime);

// The index-th value of the key, in the order of the store's lines: its
// name as RegEnumKeyExW gives names, its type, and its data as
// RegQueryValueExW gives them (data may be null). ERROR_MORE_DATA, with
// nothing copied, when the name or the data does not fit (size receives the
// data's size); ERROR_NO_MORE_ITEMS past the last.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD size);

// Counts of the key's sub-keys and values, the longest sub-key and value
// name (units without the NUL) and the largest value (bytes); any pointer
// may be null. Class, security and time are empty (0).
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorLength, PFILETIME lastWriteTime);

// Points the store at another folder (a POSIX path, UTF-8), for tests; null
// or "" restores the user's config folder. What is pending is written to
// the old folder first; the store is read again on the next call.
void SetRegistryFolder(const char* posixFolder);
// Writes what is pending, ends the thread that writes it, closes every open
// key and frees the folder set for tests (the user's config folder again). Only for the end of the platform
// (ReleasePlatformState).
void ReleaseRegistryState();
// The POSIX path of the store file (empty when no folder can be had).
std::string GetRegistryFilePath();
