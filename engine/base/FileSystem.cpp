#include "engine/base/FileSystem.h"

#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LexArchive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Module.h"

namespace {

struct SFileSystem {
  CPoolString folders[kAreaCount];
  CGrowArray<CLexArchive*> archives;
  CListNode* openFiles = nullptr;
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found{};

  ~SFileSystem() { Shutdown(); }

  void Shutdown() {
    if (search != INVALID_HANDLE_VALUE)
      FindClose(search);
    search = INVALID_HANDLE_VALUE;
    for (uint32_t i = 0; i < archives.GetCount(); ++i)
      DeleteObject(archives.At(i));
    archives.Clear();
    archives.ClearError();
    for (CPoolString& folder : folders)
      folder.Clear();
  }
};

SFileSystem& State() {
  static SFileSystem state;
  return state;
}

bool HasSeparator(const CPoolString& name) {
  return name.ContainsChar('\\') || name.ContainsChar(':');
}

void WithBackslash(FileArea area, const CPoolString& folder, bool upper) {
  CPoolString value = folder;
  value.AddBackslash();
  if (upper)
    value.MakeUpper();
  State().folders[area] = value;
}

CPoolString WideToEngineName(const WCHAR* wide) {
  char bytes[MAX_PATH * 2];
  int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, bytes, sizeof bytes, nullptr, nullptr);
  if (n <= 0)
    return CPoolString();
  return CPoolString(bytes);
}

// Completes a name for the queries. An empty name names no file: completed,
// it would be the area's folder itself, which FileDelete or FileMove must
// never touch. Answers false for an empty name.
bool ResolveGivenName(FileArea area, CPoolString& name) {
  if (name.IsEmpty())
    return false;
  FileResolvePath(area, name);
  return !name.IsEmpty();
}

// A disk file on the complete path, for writing, shared and for reading,
// that `open` sets up and opens. Answers it registered in the open-file
// list, or null (a file that did not open is deleted).
template <typename Open>
CNamedFile* OpenDiskFile(const CPoolString& path, Open open) {
  auto* file = NewObject<CDiskFile>(path, true, true, true);
  if (file == nullptr)
    return nullptr;
  open(*file);
  if (file->GetStatus() != kFileOk) {
    DeleteObject(file);
    return nullptr;
  }
  FileRegisterOpen(file);
  return file;
}

// The first member called like path in the archives with status 0; with
// sameFolder only in archives whose own folder is path's folder.
CNamedFile* FindMember(const CPoolString& path, bool sameFolder, bool write) {
  CPoolString folder = path.GetDirectory();
  folder.MakeUpper();
  SFileSystem& state = State();
  for (uint32_t i = 0; i < state.archives.GetCount(); ++i) {
    CLexArchive* archive = state.archives.At(i);
    if (archive == nullptr || archive->GetStatus() != kFileOk)
      continue;
    if (sameFolder) {
      CPoolString own = archive->GetName().GetDirectory();
      own.MakeUpper();
      if (own.Compare(folder) != kCompareEqual)
        continue;
    }
    auto* member = NewObject<CArchiveMember>(path, archive, write, true, true);
    if (member == nullptr)
      return nullptr;
    if (member->IsOpenFlagSet())
      return member;
    DeleteObject(member);
  }
  return nullptr;
}

// A buffered file in the mode on the complete path, not opened yet; null
// when memory fails.
CBufferedFile* NewBufferedFile(const CPoolString& path, bool write, bool share, char mode) {
  auto* file = NewObject<CBufferedFile>(path, write, share, true);
  if (file != nullptr)
    file->SetMode(mode);
  return file;
}

CBufferedFile* KeepIfGood(CBufferedFile* file) {
  if (file != nullptr && file->GetStatus() != kFileOk) {
    DeleteObject(file);
    return nullptr;
  }
  return file;
}

// The shared buffered file on the complete path, opened; null (the file
// deleted) when it does not open.
CBufferedFile* OpenBufferedFile(const CPoolString& path, bool write, char mode) {
  CBufferedFile* file = NewBufferedFile(path, write, true, mode);
  if (file != nullptr)
    file->Open();
  return KeepIfGood(file);
}

}  // namespace

// --- Set-up and folders ---

int32_t FileSystemStart(const CPoolString& folder) {
  SFileSystem& state = State();
  state.folders[kAreaProgram] = state.folders[kAreaDataFile];
  state.folders[kAreaDataPlain] = folder;
  WithBackslash(kAreaData, folder, false);
  state.folders[kAreaDataFile] = state.folders[kAreaData];
  state.folders[kAreaSwitchD].Clear();
  if (state.openFiles == nullptr) {
    state.openFiles = NewObject<CListNode>();
    if (state.openFiles == nullptr) {
      ReportMessage("Out of memory!!!");
      return 0;
    }
  }
  return 1;
}

void SetDataFolder(const CPoolString& folder) {
  WithBackslash(kAreaDataFile, folder, false);
}
void SetSwitchDFolder(const CPoolString& folder) {
  WithBackslash(kAreaSwitchD, folder, false);
}
void SetSwitchQFolder(const CPoolString& folder) {
  WithBackslash(kAreaSwitchQ, folder, true);
}
void SetSharedFolder(const CPoolString& folder) {
  WithBackslash(kAreaShared, folder, true);
}

CPoolString GetBaseFolder() {
  return State().folders[kAreaData];
}
CPoolString GetDataFolder() {
  return State().folders[kAreaDataFile];
}
CPoolString GetSwitchDFolder() {
  return State().folders[kAreaSwitchD];
}
CPoolString GetSwitchQFolder() {
  return State().folders[kAreaSwitchQ];
}
CPoolString GetSharedFolder() {
  return State().folders[kAreaShared];
}

CPoolString GetAreaFolder(FileArea area) {
  if (area >= kAreaCount || area == kAreaAsGiven)
    return CPoolString();
  return State().folders[area];
}

CPoolString GetHostProgramFolder() {
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    return CPoolString();
  return WideToEngineName(path).GetDirectory();
}

void FileResolvePath(FileArea area, CPoolString& name) {
  if (HasSeparator(name) || area >= kAreaCount || area == kAreaAsGiven)
    return;
  name = State().folders[area] + name;
}

// --- Opening ---

namespace {
// A bare name in the shared area while no shared folder is set: there is
// no such place, and the name would otherwise be taken as it stands.
bool NamesNoPlace(FileArea area, const CPoolString& name) {
  return area == kAreaShared && State().folders[kAreaShared].IsEmpty() && !HasSeparator(name);
}
}  // namespace

CNamedFile* FileOpenRead(FileArea area, CPoolString name) {
  if (NamesNoPlace(area, name))
    return nullptr;
  FileResolvePath(area, name);
  if (FileExists(kAreaDataFile, name) == 0) {
    if (CNamedFile* member = FindMember(name, true, false))
      return member;
  }
  return OpenDiskFile(name, [](CDiskFile& file) {
    file.SetWrite(false);
    file.OpenExisting();
  });
}

CNamedFile* FileOpenUpdate(FileArea area, CPoolString name) {
  FileResolvePath(area, name);
  if (FileExists(kAreaDataFile, name) == 0) {
    if (CNamedFile* member = FindMember(name, false, true))
      return member;
  }
  return OpenDiskFile(name, [area](CDiskFile& file) {
    if (area == kAreaData)
      file.SetShare(false);
    file.OpenExisting();
  });
}

CNamedFile* FileOpenReadWrite(FileArea area, CPoolString name) {
  FileResolvePath(area, name);
  return OpenDiskFile(name, [](CDiskFile& file) { file.OpenExisting(); });
}

CNamedFile* FileCreate(FileArea area, CPoolString name, int32_t flag) {
  FileResolvePath(area, name);
  return OpenDiskFile(name, [flag](CDiskFile& file) { file.Create(flag); });
}

CBufferedFile* BufferedOpenRead(FileArea area, CPoolString name, char mode) {
  if (NamesNoPlace(area, name))
    return nullptr;
  FileResolvePath(area, name);
  return OpenBufferedFile(name, false, mode);
}

CBufferedFile* BufferedOpenReadWrite(FileArea area, CPoolString name, char mode) {
  FileResolvePath(area, name);
  return OpenBufferedFile(name, true, mode);
}

CBufferedFile* BufferedOpenWrite(FileArea area, CPoolString name, char mode) {
  FileResolvePath(area, name);
  return NewBufferedFile(name, true, false, mode);
}

CBufferedFile* BufferedCreate(FileArea area, CPoolString name, char mode, int32_t flag) {
  FileResolvePath(area, name);
  CBufferedFile* file = NewBufferedFile(name, true, true, mode);
  if (file != nullptr)
    file->Create(flag);
  return KeepIfGood(file);
}

CBufferedFile* BufferedOpenOrCreate(FileArea area, CPoolString name, char mode) {
  FileResolvePath(area, name);
  CBufferedFile* file = NewBufferedFile(name, true, true, mode);
  if (file == nullptr)
    return nullptr;
  file->Open();
  if (file->GetStatus() == kFileOk) {
    FileRegisterOpen(file);
    return file;
  }
  DeleteObject(file);
  // The new file gets the mode asked for: a binary file must not be
  // written with text line ends.
  return BufferedCreate(area, name, mode, 0);
}

// --- Queries and changes ---

int32_t FileExists(FileArea area, CPoolString name) {
  if (!ResolveGivenName(area, name))
    return 0;
  if (DiskFileAccess(name, 0) == 0)
    return 1;
  if (area != kAreaData)
    return 0;
  CPoolString fileName = name.GetFileName();
  SFileSystem& state = State();
  for (uint32_t i = 0; i < state.archives.GetCount(); ++i) {
    CLexArchive* archive = state.archives.At(i);
    if (archive != nullptr && archive->GetStatus() == kFileOk && archive->FindEntry(fileName) >= 0)
      return 1;
  }
  return 0;
}

int32_t FileGetSize(FileArea area, CPoolString name) {
  WCHAR path[MAX_PATH];
  if (!ResolveGivenName(area, name) || !EngineNameToWide(name, path))
    return -1;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 2 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    if (attempt == 1)
      FileFreeHandle();
    handle =
        CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE)
    return -1;
  DWORD size = GetFileSize(handle, nullptr);
  CloseHandle(handle);
  return size == INVALID_FILE_SIZE ? -1 : static_cast<int32_t>(size);
}

int32_t FileDelete(FileArea area, CPoolString name) {
  if (!ResolveGivenName(area, name))
    return 0;
  return DeleteDiskFile(name) == 0 ? 1 : 0;
}

int32_t FileMove(FileArea area, CPoolString from, CPoolString to) {
  if (!ResolveGivenName(area, from) || !ResolveGivenName(area, to))
    return 0;
  return MoveDiskFile(from, to) == 0 ? 1 : 0;
}

int32_t FileIsFolder(FileArea area, CPoolString name) {
  if (!ResolveGivenName(area, name))
    return 0;
  return DiskFileAccess(name, 0) == 0 && DiskFileAccess(name, 2) != 0 ? 1 : 0;
}

// --- Open-file list ---

void FileRegisterOpen(CEngineFile* file) {
  CListNode* head = State().openFiles;
  if (file == nullptr || head == nullptr)
    return;
  head->InsertAfter(file);
}

void FileFreeHandle() {
  CListNode* head = State().openFiles;
  if (head == nullptr)
    return;
  for (CListNode* node = head->Tail(); node != nullptr && node != head; node = node->GetPrev()) {
    auto* file = static_cast<CEngineFile*>(node);
    if (file->IsClosed() || !file->IsDiskFile())
      continue;
    file->Close();
    file->Unlink();
    head->InsertAfter(file);
    return;
  }
}

void FileCloseAllHandles() {
  CListNode* head = State().openFiles;
  if (head == nullptr)
    return;
  // Files over other files first: closing one writes its window out and
  // can open the disk file under it again.
  for (bool disk : {false, true})
    for (CListNode* node = head->Tail(); node != nullptr && node != head; node = node->GetPrev()) {
      auto* file = static_cast<CEngineFile*>(node);
      if (file->IsDiskFile() == disk && !file->IsClosed())
        file->Close();
    }
}

CListNode* GetOpenFileList() {
  return State().openFiles;
}

// --- Archives ---

bool FileAddArchive(CLexArchive* archive) {
  CGrowArray<CLexArchive*>& archives = State().archives;
  archives.ClearError();
  return archive != nullptr && archives.Append(archive);
}

uint32_t GetArchiveCount() {
  return State().archives.GetCount();
}

CLexArchive* GetArchive(uint32_t index) {
  return State().archives.At(index);
}

// --- Directory search ---

void FileFindFirst(const CPoolString& pattern, CPoolString& name) {
  SFileSystem& state = State();
  if (state.search != INVALID_HANDLE_VALUE)
    FileFindClose();
  name.Clear();
  WCHAR path[MAX_PATH];
  if (!EngineNameToWide(pattern, path))
    return;
  state.search = FindFirstFileW(path, &state.found);
  if (state.search != INVALID_HANDLE_VALUE)
    name = WideToEngineName(state.found.cFileName);
}

void FileFindNext(CPoolString& name) {
  SFileSystem& state = State();
  name.Clear();
  if (state.search != INVALID_HANDLE_VALUE && FindNextFileW(state.search, &state.found))
    name = WideToEngineName(state.found.cFileName);
}

int32_t FileFindClose() {
  SFileSystem& state = State();
  if (state.search == INVALID_HANDLE_VALUE)
    return -1;
  BOOL closed = FindClose(state.search);
  state.search = INVALID_HANDLE_VALUE;
  return closed ? 1 : 0;
}

// --- Disk primitives ---

int32_t DeleteDiskFile(const CPoolString& path) {
  WCHAR wide[MAX_PATH];
  if (!EngineNameToWide(path, wide) || wide[0] == 0)
    return -1;
  return DeleteFileW(wide) ? 0 : -1;
}

int32_t MoveDiskFile(const CPoolString& from, const CPoolString& to) {
  WCHAR wideFrom[MAX_PATH];
  WCHAR wideTo[MAX_PATH];
  if (!EngineNameToWide(from, wideFrom) || !EngineNameToWide(to, wideTo) || wideFrom[0] == 0 ||
      wideTo[0] == 0)
    return -1;
  return MoveFileW(wideFrom, wideTo) ? 0 : -1;
}

int32_t DiskFileAccess(const CPoolString& path, int32_t mode) {
  WCHAR wide[MAX_PATH];
  if (!EngineNameToWide(path, wide) || wide[0] == 0)
    return -1;
  DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return -1;
  if (mode != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return -1;
  return 0;
}

void FileSystemShutdown() {
  State().Shutdown();
}

void FileSystemRelease() {
  SFileSystem& state = State();
  state.Shutdown();
  FileCloseAllHandles();
  if (state.openFiles == nullptr)
    return;
  while (state.openFiles->GetNext() != nullptr)
    state.openFiles->GetNext()->Unlink();
  DeleteObject(state.openFiles);
  state.openFiles = nullptr;
}
