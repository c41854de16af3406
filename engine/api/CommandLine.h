// The engine's start-up parameters: eleven switches and the folders of the
// data files.
//
// Parameters are texts by index; an index past the end reads as empty. A
// switch is on when its text is not empty ("T" when set on). Indexes 0 to
// 10 are the switches; the folder parameters are:
//   11  the data folder: the host program's folder and "DATA", no '\' at
//       the end
//   12  the /D folder (file area 2), empty by default
//   13  the /Q folder (file area 6), by default the data folder with '\'
//   14  the /A folder, which replaces the data folder of file area 1;
//       empty by default
#pragma once

#include <cstdint>

#include "engine/base/ArgumentList.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

// The switches by their parameter index. The engine reads and writes only
// LOCALIZED (set off before the data files load), BTREE (the main
// dictionary of a pair is a record dictionary) and LIVE (a pair's own
// stack is its main record dictionary alone).
enum class CommandLineSwitch : uint32_t {
  DEVELOP = 0,
  ADVANCED = 1,
  ORVA = 2,
  DUMP = 3,
  BACKGROUND = 4,
  LOCALIZED = 5,
  BTREE = 6,
  LIVE = 7,
  KESTRELON = 8,
  AUTOMATION = 9,
  EMBEDDING = 10,
};

inline constexpr uint32_t kDataFolderParameter = 11;
inline constexpr uint32_t kSwitchDFolderParameter = 12;
inline constexpr uint32_t kSwitchQFolderParameter = 13;
inline constexpr uint32_t kSwitchAFolderParameter = 14;

class CCommandLine : public CArgumentList {
public:
  CCommandLine() = default;

  // Fixes the data folder below the host program's folder and points the
  // file areas at it: 0 and 1 the data folder with '\' (1 the /A folder
  // when one is given), 2 the /D folder, 4 the program folder with '\', 5
  // the data folder, 6 the /Q folder upper-cased with '\'. The words of
  // the host's command line are not used. Answers 1.
  //
  // The host program's path is taken whole, however long, or not at all:
  // when the platform cannot give it whole (or it holds a character that
  // engine text has not), "Engine initialization failed" is reported, the
  // error word is 1, no folder is set and the answer is 0. When the file
  // system does not start, "MT File System" is reported and the error word
  // is 1; the folders are still set. 3000 when the parameters cannot be
  // stored.
  int32_t SetUpFolders(int32_t wordCount, const char* const* words, const char* firstWord);

  bool IsSwitchSet(uint32_t index) const;
  bool IsSwitchSet(CommandLineSwitch which) const {
    return IsSwitchSet(static_cast<uint32_t>(which));
  }
  // "T" or the empty text at the index (the list grows as needed).
  void SetSwitch(uint32_t index, bool on);
  void SetSwitch(CommandLineSwitch which, bool on) { SetSwitch(static_cast<uint32_t>(which), on); }
  // Empty past the end.
  CPoolString GetParameter(uint32_t index) const;
  void SetParameter(uint32_t index, const CPoolString& text);
};

// The full path of the host program's file in engine text. False when the
// platform cannot give it whole, or when it holds a character that
// Windows-1252 has not: a cut or altered path would name another folder.
bool ReadHostProgramPath(CPoolString& path);
