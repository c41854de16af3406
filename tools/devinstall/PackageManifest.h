// The package manifest of the device installer: a UTF-8 text file
// "package.txt" in the package's folder, one directive a line, its fields
// parted by tabs. Blank lines and lines that begin with '#' are comments.
//
//   product   NAME                 the product (no '\', '/' or control characters)
//   folder    DEVICE-FOLDER        the install folder (a device path, from '\')
//   hooks     FILE                 the hook library in the package
//   file      FILE  DEVICE-PATH    a file of the package copied there
//   tree      FOLDER  DEVICE-PATH  a folder of the package copied there whole
//   reg       ROOT KEY NAME TYPE DATA
//                                  a value: ROOT HKCR, HKCU, HKLM; an empty NAME is
//                                  the key's default; TYPE REG_SZ (text), REG_DWORD
//                                  (decimal or 0x hexadecimal) or REG_BINARY (pairs of
//                                  hexadecimal digits)
//   shortcut  DEVICE-PATH  DEVICE-PATH
//                                  a shortcut (.lnk) to a program
//   register  DEVICE-PATH          a COM library installed by the package, registered
//                                  by its DllRegisterServer
//
// Package names are relative paths with '/' that stay in the package (no
// "..", no leading '/'). "%InstallDir%" in a device path or a REG_SZ value
// stands for the install folder, so the folder line must come first. The
// installer's own record of an installation uses the same lines and adds
//   made-folder  DEVICE-PATH       a folder the installation created
//   made-key     ROOT  KEY         a key the installation created
// A line that breaks these rules is refused with its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

struct SManifestFile {
  std::string source;  // in the package, '/' between names
  std::u16string destination;
  bool tree = false;
};

struct SManifestValue {
  HKEY root = nullptr;
  std::u16string key;
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct SManifestShortcut {
  std::u16string link;
  std::u16string target;
};

struct SManifestKey {
  HKEY root = nullptr;
  std::u16string key;
};

struct SPackageManifest {
  std::u16string product;
  std::u16string folder;
  std::string hooks;
  std::vector<SManifestFile> files;
  std::vector<SManifestValue> values;
  std::vector<SManifestShortcut> shortcuts;
  std::vector<std::u16string> servers;
  // Only in an installation record.
  std::vector<std::u16string> madeFolders;
  std::vector<SManifestKey> madeKeys;
};

enum class EManifestKind {
  Package,  // a package's manifest
  Record,   // the installer's record: made-folder and made-key allowed
};

// Reads the text; false with the 1-based number of the first bad line and
// a message (line 0: something missing at the end).
bool ReadPackageManifest(std::string_view text, EManifestKind kind, SPackageManifest& manifest, int& badLine,
                         std::string& message);

// The root's name in a manifest (HKCR, HKCU, HKLM), empty for another.
std::string RootName(HKEY root);
// A value's data as a manifest writes it (REG_SZ without its NUL).
std::string ValueDataText(const SManifestValue& value);
