// The device's start-up list, HKEY_LOCAL_MACHINE "init": Launch<n> values
// (REG_SZ, a program) and Depend<n> values (REG_BINARY, 16-bit launch
// numbers that must have started first), and the order the start program
// runs them in.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Types.h"

struct SStartupEntry {
  DWORD number = 0;
  std::u16string program;
  std::vector<DWORD> depends;
};

// The entries in ascending launch number. A Launch value of another type,
// an empty program or a name whose number does not read is left out; an
// odd last byte of a Depend value is ignored.
std::vector<SStartupEntry> ReadStartupList();

// The shell, which has no program here: counted started at once.
bool IsShellEntry(const SStartupEntry& entry);

// Whether every launch number the entry depends on has started.
bool DependsMet(const SStartupEntry& entry, const std::set<DWORD>& started);

// A device's first registry: the key "init" with Launch50 = "shell32.exe"
// when the key is missing, and the key CLSID of HKEY_CLASSES_ROOT. Answers
// whether anything was written.
bool SeedFirstRegistry();
