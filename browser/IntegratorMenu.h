// The menu entries that installed products write under the "Integrator"
// key of the current user: groups (sub-keys of the root), each holding
// items (sub-keys of the group) whose default value names the program to
// start, optionally followed by '_' and the translation direction. What
// both menu classes share: reading an item, its menu text, splitting its
// value, the command lines and the start of the program.
#pragma once

#include <string>

#include "platform/Registry.h"
#include "platform/Types.h"

inline constexpr char16_t kIntegratorRoot[] = u"Software\\Tesvar\\Integrator\\Explorer\\";
// The one group of the file list's menu, and that menu's popup text.
inline constexpr char16_t kExplorerGroup[] = u"Translate the text";
inline constexpr char16_t kClipboardLabel[] = u"MT_IE_LABEL";

// An item's value holds at most this many characters (its buffer of 255
// bytes holds them and the NUL).
inline constexpr size_t kMaxCommandValue = 126;
// A menu text holds at most this many characters (a buffer of 32).
inline constexpr size_t kMaxMenuText = 31;
// A group's or item's name is read with room for 255 characters and the
// NUL; a group's key path (root and name) with room for 255 characters.
inline constexpr DWORD kNameRoom = 256;
inline constexpr size_t kMaxKeyPath = 255;
// The command line of the file list's program holds at most this many.
inline constexpr size_t kMaxExplorerCommandLine = 255;

struct SIntegratorItem {
  std::u16string menuText;
  std::u16string commandValue;
};

// Reads the item `name` of the open group: false when its key cannot be
// opened, its default value cannot be read or holds more than
// kMaxCommandValue characters, or its program file is missing.
bool ReadIntegratorItem(HKEY group, const std::u16string& name, SIntegratorItem& item);

// The item's name as its menu text: each '-' not followed by '>' becomes
// "->"; cut to kMaxMenuText characters (never inside an arrow).
std::u16string MenuTextOfItem(const std::u16string& name);

// A command value split into its program path and direction: with '_' as
// its second-to-last character, the path before it and the last character;
// otherwise the whole value and no direction.
struct SCommandValue {
  std::u16string path;
  bool hasDirection = false;
  char16_t direction = 0;
};
SCommandValue SplitCommandValue(const std::u16string& value);

// The browser's command line: the direction (if any), then " MT_IE_LABEL"
// when the program's file name (after the last '\') begins with "mt_" in
// any case.
std::u16string BrowserCommandLine(const SCommandValue& command);

// The file list's command line: the direction and one blank (if any), then
// the file's path unquoted. False when it would pass
// kMaxExplorerCommandLine characters.
bool ExplorerCommandLine(const SCommandValue& command, const std::u16string& file, std::u16string& line);

// Starts the program with the command line and closes its handles at
// once; false when it cannot be started (nothing is reported).
bool StartIntegratorProgram(const std::u16string& path, const std::u16string& commandLine);

// The command identifier an InvokeCommand verb names: the 32-bit value,
// low byte first, at the verb's address, or, for a verb that is an integer
// offset, `first` plus the offset.
DWORD CommandIdFromVerb(const char* verb, DWORD first);

// GetCommandString for the kinds both classes answer alike: the verb (the
// identifier's four bytes, low byte first) and the empty help text.
// E_NOTIMPL for any other kind.
HRESULT CommonCommandString(UINT_PTR idCmd, UINT type, char* name, UINT room);
