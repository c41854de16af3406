// Accelerator tables: keys that stand for commands. TranslateAcceleratorW
// turns a key message that matches an entry into WM_COMMAND for the
// window, so the message loop passes the key no further.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

#include <cstddef>

// ACCEL.fVirt.
inline constexpr BYTE FVIRTKEY = 0x01;  // key is a virtual key, else a character
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
using LPACCEL = ACCEL*;

// A table of copies of the entries; null with ERROR_INVALID_PARAMETER for
// no entries.
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries and answers how many were copied; with a
// null `entries`, answers the table's size.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);

// A table from the bytes of an RT_ACCELERATOR resource: entries of eight
// bytes (flags word, key, command, a padding word), the last with 0x80 in
// its flags. Null with ERROR_INVALID_DATA when the bytes end before the
// last entry or an entry has flags beyond FVIRTKEY ... FALT and 0x80;
// bytes after the last entry are ignored.
HACCEL LoadAcceleratorsSized(const void* data, size_t size);
// The RT_ACCELERATOR resource of the module (null: the program).
HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);

// For WM_KEYDOWN / WM_SYSKEYDOWN the virtual-key entries, for WM_CHAR /
// WM_SYSCHAR the character entries are compared; Shift, Ctrl and Alt (as
// the messages read so far left them) must be exactly those the entry
// asks for virtual keys, and Alt for characters. A match sends WM_COMMAND
// (the command in the low word, 1 in the high word, lParam 0) to the
// window and answers 1; the caller then does not translate or dispatch
// the message. 0 for no match.
int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message);
