// The device's own programs that have no file on this machine (the
// browser, the help viewer, the mail program) and the desktop tools that
// stand in for them. CreateProcessW looks a program up here before it
// looks for a file.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

enum class EDeviceLaunch {
  NotADeviceProgram,  // look for a file of that name instead
  Ready,              // `argv` holds the tool and its one argument
  Refused,            // a device program, but its address cannot be opened
};

// Looks up `program` (as named: "\Windows\iexplore.exe", "PegHelp.exe",
// "peghelp", "\Windows\tmail.exe"; case does not matter) and turns the
// address in `argumentText` into the stand-in's argument: an http(s)
// address as it is, a "file:" address of a device file as the file URL of
// the mapped file, a "mailto:" address as it is (spaces escaped). Refused,
// with `error` set, for an address of another scheme or with control
// characters, and for a file whose folder is missing.
EDeviceLaunch PrepareDeviceLaunch(const std::u16string& program, const std::u16string& argumentText,
                                  std::vector<std::string>& argv, DWORD& error);

// Appends one line for a started program to the file named by
// KESTRELON_LAUNCH_LOG, when set: the program as named, then each word
// started, separated by tabs (control characters written as '?').
void LogProcessLaunch(const std::u16string& program, const std::vector<std::string>& argv);
