// How Windows-style paths reach the POSIX file system (used inside
// platform/ only).
//
// A path such as "\Program Files\App\DATA\x.lex" is cut at '\' (or '/')
// into names; "." is dropped and a path with ".." in it names nothing, so
// no name leaves the folder it is given in. Every path lives below the root
// folder (platform/FileSystemRoot.h), with or without a leading '\'.
// Each name is looked up in its folder without regard to case: an exact
// entry wins, otherwise the listing of the folder is searched and, of
// several entries that differ only in case, the first in byte order is
// taken. A name that is not there keeps the case it was given, so a new
// file takes the spelling of its creator.
//
// One name is set apart: a path whose first name is "host" (without case)
// lies in this machine's own tree, "\host\etc\hostname" being
// "/etc/hostname", so that the file dialogs can reach the machine's files.
// ".." is refused there as everywhere, and code (libraries, programs) is
// never taken from there (EPathReach::DeviceOnly). A device folder named
// "host" is hidden by it.
//
// Names cross the interface as UTF-16 and are stored as UTF-8. A byte of an
// on-disk name that is not valid UTF-8 is read as the lone unit U+DC00 +
// byte and written back as that byte, so every on-disk name can be found
// and opened again.
#pragma once

#include <string>

#include "platform/Types.h"

// UTF-16 to UTF-8; false (out unspecified) when the text holds a lone
// surrogate that does not stand for an undecodable byte.
bool Utf16ToUtf8(const WCHAR* text, size_t count, std::string& out);
// UTF-8 to UTF-16 (undecodable bytes as U+DC00 + byte).
std::u16string Utf8ToUtf16(const std::string& text);

// The upper-case form of a unit, for comparisons without regard to case
// (Latin, Greek and Cyrillic letters; every other unit is its own form).
WCHAR FoldCase(WCHAR unit);
bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b);
// '*' matches any run, '?' any one unit, other units themselves without
// regard to case; "*.*" matches every name.
bool MatchWildcard(const std::u16string& pattern, const std::u16string& name);

struct SResolvedPath {
  std::string posix;    // the POSIX path to use
  std::string folder;   // the POSIX path of the folder that holds it
  std::u16string leaf;  // the last name as found on disk (or as given)
  bool exists = false;  // the last name is present on disk
  bool isRoot = false;  // the path names the root folder itself (or "\host")
  bool onHost = false;  // the path lies below "\host"
};

// Whether a path may lie below "\host" (files) or must stay in the
// device's own tree (what is loaded or run as code).
enum class EPathReach { DeviceAndHost, DeviceOnly };

// The first name of the paths into this machine's own tree.
inline constexpr const WCHAR* kHostFolderName = u"host";

// ERROR_SUCCESS when every folder on the way exists (the last name may be
// missing: see exists); ERROR_PATH_NOT_FOUND when a folder is missing or is
// a file, or the path cannot be encoded, and for a path below "\host" when
// the reach is DeviceOnly.
DWORD ResolveWindowsPath(LPCWSTR path, SResolvedPath& resolved, EPathReach reach = EPathReach::DeviceAndHost);
