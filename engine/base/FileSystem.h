// The engine's file system: files named by a folder kind (FileArea) and a
// name, opened as engine file objects, also from inside registered ".lex"
// archives.
//
// Areas and their folders (each folder is a plain prefix: the completed
// name is folder + name, nothing is put between them):
//   0 kAreaData       the data folder with '\' (FileSystemStart); the only
//                     area whose names FileExists also finds in archives
//   1 kAreaDataFile   the data folder with '\' (FileSystemStart,
//                     SetDataFolder); names already complete are opened here
//   2 kAreaSwitchD    empty after FileSystemStart; SetSwitchDFolder
//   3 kAreaAsGiven    no folder: names are used as they are
//   4 kAreaProgram    the previous area 1 folder (FileSystemStart), so the
//                     program folder with '\' after the second start
//   5 kAreaDataPlain  the folder given to FileSystemStart, without '\'
//   6 kAreaSwitchQ    SetSwitchQFolder: folder with '\', upper-cased
//   7 kAreaShared     SetSharedFolder: folder with '\', upper-cased; while
//                     it is empty, a bare name opened for reading here
//                     (FileOpenRead, BufferedOpenRead) names no file
//
// A name that holds '\' or ':' is already complete and is used as it is.
// Every operation below completes its name first.
//
// The open-file list keeps every open disk file, most recently opened or
// recycled first. When the system refuses a handle, FileFreeHandle closes
// the oldest open disk file, which reopens itself at its position on its
// next access.
//
// The folders, the archive list, the open-file list and the one directory
// search are process-wide and unguarded: the engine is entered by one
// thread at a time.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CArchiveMember;
class CBufferedFile;
class CEngineFile;
class CLexArchive;
class CListNode;
class CNamedFile;

using FileArea = uint32_t;

inline constexpr FileArea kAreaData = 0;
inline constexpr FileArea kAreaDataFile = 1;
inline constexpr FileArea kAreaSwitchD = 2;
inline constexpr FileArea kAreaAsGiven = 3;
inline constexpr FileArea kAreaProgram = 4;
inline constexpr FileArea kAreaDataPlain = 5;
inline constexpr FileArea kAreaSwitchQ = 6;
inline constexpr FileArea kAreaShared = 7;
inline constexpr FileArea kAreaCount = 8;

// --- Set-up and folders ---

// Area 4 = the current area 1 folder, area 5 = folder, areas 0 and 1 =
// folder with '\', area 2 cleared. The first call also makes the open-file
// list; when it cannot, "Out of memory!!!" is reported and it answers 0.
// Answers 1 otherwise.
int32_t FileSystemStart(const CPoolString& folder);
void SetDataFolder(const CPoolString& folder);
void SetSwitchDFolder(const CPoolString& folder);
void SetSwitchQFolder(const CPoolString& folder);
void SetSharedFolder(const CPoolString& folder);
CPoolString GetBaseFolder();
CPoolString GetDataFolder();
CPoolString GetSwitchDFolder();
CPoolString GetSwitchQFolder();
CPoolString GetSharedFolder();
// The folder of any area (empty for area 3 and values above 7).
CPoolString GetAreaFolder(FileArea area);

// The folder of the host program's file, without '\' at the end, in the
// system code page; empty when it cannot be had.
CPoolString GetHostProgramFolder();

// Completes a bare name (no '\' or ':') with the folder of areas 0-2 and
// 4-7; other names and areas are left as they are.
void FileResolvePath(FileArea area, CPoolString& name);

// --- Opening: each answers a new object that the caller owns (delete it
// with DeleteObject), or null. ---

// The disk file for reading, shared; when it is not on disk, the first
// member of that name in an archive that lies in the same folder.
CNamedFile* FileOpenRead(FileArea area, CPoolString name);
// The disk file for reading and writing (not shared in area 0); when it is
// not on disk, the first member of that name in any archive (members
// cannot be written).
CNamedFile* FileOpenUpdate(FileArea area, CPoolString name);
// The existing disk file for reading and writing, shared.
CNamedFile* FileOpenReadWrite(FileArea area, CPoolString name);
// A new or emptied disk file for reading and writing, shared. The flag is
// not used.
CNamedFile* FileCreate(FileArea area, CPoolString name, int32_t flag);

// Buffered files in mode 'b' (binary) or any other character (text).
CBufferedFile* BufferedOpenRead(FileArea area, CPoolString name, char mode);
CBufferedFile* BufferedOpenReadWrite(FileArea area, CPoolString name, char mode);
// Opens nothing yet: the first access opens it for update.
CBufferedFile* BufferedOpenWrite(FileArea area, CPoolString name, char mode);
CBufferedFile* BufferedCreate(FileArea area, CPoolString name, char mode, int32_t flag);
// Opens the existing file (the buffered file is then in the open-file
// list), or else creates it in the same mode.
CBufferedFile* BufferedOpenOrCreate(FileArea area, CPoolString name, char mode);

// --- Queries and changes ---

// An empty name names no file (not the area's folder): each query below
// answers its failure value for it (0, or -1 for the size).
//
// 1 when the path exists on disk; in area 0 also when an archive's
// directory holds its file name (exactly: directories are upper-case).
int32_t FileExists(FileArea area, CPoolString name);
// Size of the disk file, or -1.
int32_t FileGetSize(FileArea area, CPoolString name);
int32_t FileDelete(FileArea area, CPoolString name);
int32_t FileMove(FileArea area, CPoolString from, CPoolString to);
int32_t FileIsFolder(FileArea area, CPoolString name);

// --- Open-file list ---

void FileRegisterOpen(CEngineFile* file);
// Closes the handle of the open disk file registered or recycled longest
// ago and moves it to the front of the list.
void FileFreeHandle();
void FileCloseAllHandles();
// The head of the open-file list (null before FileSystemStart).
CListNode* GetOpenFileList();

// --- Archives (engine/base/LexArchive.h) ---

// Appends a registered archive; false when the list cannot grow.
bool FileAddArchive(CLexArchive* archive);
uint32_t GetArchiveCount();
CLexArchive* GetArchive(uint32_t index);

// --- Directory search: one at a time for the whole engine ---

// Closes a search still open and searches the pattern (a full path with
// wildcards, not completed). name = the first entry's file name in the
// system code page, or empty when nothing matches.
void FileFindFirst(const CPoolString& pattern, CPoolString& name);
// The next entry's file name, or empty at the end.
void FileFindNext(CPoolString& name);
// -1 when no search was open, else the platform's answer (1 or 0).
int32_t FileFindClose();

// --- Disk primitives on a complete path ---

// 0 deleted, -1 failed.
int32_t DeleteDiskFile(const CPoolString& path);
// 0 moved, -1 failed.
int32_t MoveDiskFile(const CPoolString& from, const CPoolString& to);
// Mode 0: 0 when the path exists (file or folder); any other mode: 0 when
// it exists and is not a folder. -1 otherwise.
int32_t DiskFileAccess(const CPoolString& path, int32_t mode);

// Unloading: ends the search, destroys the registered archives and empties
// the folders. The open-file list stays. Tests call it to start afresh.
void FileSystemShutdown();
// Unloading the library, once the engine is gone: FileSystemShutdown, then
// every handle of the open-file list closed and the list freed. Files
// still in it stand alone afterwards; FileSystemStart makes a new list.
void FileSystemRelease();
