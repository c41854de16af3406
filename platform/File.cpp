#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"

namespace {

// The state is made on first use and freed only by ReleaseFileState:
// static objects of the engine close their handles from their finalisers,
// after this file's statics would otherwise be gone. The lock is
// constant-initialised and has nothing to destroy.
std::mutex g_stateLock;
std::mutex& StateLock() { return g_stateLock; }

std::string* g_root = nullptr;
std::string& RootFolder() {
  if (g_root == nullptr)
    g_root = new std::string("/");
  return *g_root;
}

DWORD openHandleLimit = 0;

// The write-failure hook: writes still to let through, writes to refuse
// (negative: all), writes refused.
long writeFailureSkip = 0;
long writeFailureCount = 0;
long refusedWrites = 0;

// True when the hook refuses this write.
bool WriteRefused() {
  std::lock_guard<std::mutex> guard(StateLock());
  if (writeFailureCount == 0)
    return false;
  if (writeFailureSkip > 0) {
    --writeFailureSkip;
    return false;
  }
  if (writeFailureCount > 0)
    --writeFailureCount;
  ++refusedWrites;
  return true;
}

class CFileObject;
std::vector<CFileObject*>* g_openFiles = nullptr;
std::vector<CFileObject*>& OpenFiles() {
  if (g_openFiles == nullptr)
    g_openFiles = new std::vector<CFileObject*>;
  return *g_openFiles;
}

class CFileObject : public CPlatformObject {
public:
  CFileObject(int fd, DWORD access, DWORD share, dev_t device, ino_t inode)
      : m_fd(fd), m_access(access), m_share(share), m_device(device), m_inode(inode) {}
  ~CFileObject() override {
    {
      std::lock_guard<std::mutex> guard(StateLock());
      auto& files = OpenFiles();
      files.erase(std::remove(files.begin(), files.end(), this), files.end());
    }
    ::close(m_fd);
  }

  int m_fd;
  DWORD m_access;
  DWORD m_share;
  dev_t m_device;
  ino_t m_inode;
};

class CFindObject : public CPlatformObject {
public:
  bool ClosesWithCloseHandle() const override { return false; }

  std::string m_folder;
  std::vector<std::string> m_names;
  size_t m_next = 0;
};

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENOTEMPTY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

// Whether an open with (access, share) may join the open handles of the
// same file, as the device's sharing rules say. Called with the state lock.
bool SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD share) {
  for (CFileObject* other : OpenFiles()) {
    if (other->m_device != device || other->m_inode != inode)
      continue;
    if ((access & GENERIC_READ) && !(other->m_share & FILE_SHARE_READ))
      return false;
    if ((access & GENERIC_WRITE) && !(other->m_share & FILE_SHARE_WRITE))
      return false;
    if ((other->m_access & GENERIC_READ) && !(share & FILE_SHARE_READ))
      return false;
    if ((other->m_access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE))
      return false;
  }
  return true;
}

CFileObject* FileFromHandle(HANDLE handle) {
  return dynamic_cast<CFileObject*>(LookupPlatformObject(handle));
}

// The file of a ReadFile or WriteFile call that needs `access`, or null
// with the last error set when the call must fail.
CFileObject* TransferFile(HANDLE handle, const void* buffer, DWORD count, LPOVERLAPPED overlapped,
                          DWORD access) {
  CFileObject* object = FileFromHandle(handle);
  DWORD error = ERROR_SUCCESS;
  if (object == nullptr)
    error = ERROR_INVALID_HANDLE;
  else if (overlapped != nullptr || (buffer == nullptr && count != 0))
    error = ERROR_INVALID_PARAMETER;
  else if (!(object->m_access & access))
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS)
    return object;
  SetLastError(error);
  return nullptr;
}

// TRUE for ERROR_SUCCESS; otherwise FALSE, with the error as the last one.
BOOL Outcome(DWORD error) {
  if (error == ERROR_SUCCESS)
    return TRUE;
  SetLastError(error);
  return FALSE;
}

// 100-nanosecond intervals since 1601-01-01.
FILETIME ToFileTime(const timespec& time) {
  constexpr uint64_t kEpochDifference = 11644473600ull;
  uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + kEpochDifference) * 10000000ull +
                   static_cast<uint64_t>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const std::string& posix, const struct stat& info) {
  if (S_ISDIR(info.st_mode))
    return FILE_ATTRIBUTE_DIRECTORY;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (access(posix.c_str(), W_OK) != 0)
    attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATAW* data) {
  std::string posix = folder.back() == '/' ? folder + name : folder + "/" + name;
  struct stat info;
  if (stat(posix.c_str(), &info) != 0)
    return false;
  *data = WIN32_FIND_DATAW{};
  data->dwFileAttributes = AttributesOf(posix, info);
  data->ftCreationTime = ToFileTime(info.st_ctim);
  data->ftLastAccessTime = ToFileTime(info.st_atim);
  data->ftLastWriteTime = ToFileTime(info.st_mtim);
  if (!S_ISDIR(info.st_mode)) {
    uint64_t size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeLow = static_cast<DWORD>(size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  }
  std::u16string wide = Utf8ToUtf16(name);
  size_t n = std::min<size_t>(wide.size(), MAX_PATH - 1);
  std::copy_n(wide.begin(), n, data->cFileName);
  data->cFileName[n] = 0;
  return true;
}

// Delivers the next entry that still exists; false at the end.
bool NextFound(CFindObject* find, WIN32_FIND_DATAW* data) {
  while (find->m_next < find->m_names.size()) {
    const std::string& name = find->m_names[find->m_next++];
    if (FillFindData(find->m_folder, name, data))
      return true;
  }
  return false;
}

}  // namespace

void SetFileSystemRoot(const char* posixFolder) {
  std::string root(posixFolder != nullptr ? posixFolder : "");
  while (root.size() > 1 && root.back() == '/')
    root.pop_back();
  if (root.empty())
    root.push_back('/');
  std::lock_guard<std::mutex> guard(StateLock());
  RootFolder() = root;
}

std::string GetFileSystemRoot() {
  std::lock_guard<std::mutex> guard(StateLock());
  return RootFolder();
}

void SetOpenHandleLimit(DWORD limit) {
  std::lock_guard<std::mutex> guard(StateLock());
  openHandleLimit = limit;
}

DWORD GetOpenHandleLimit() {
  std::lock_guard<std::mutex> guard(StateLock());
  return openHandleLimit;
}

void SetWriteFailure(long skip, long count) {
  std::lock_guard<std::mutex> guard(StateLock());
  writeFailureSkip = skip;
  writeFailureCount = count;
  refusedWrites = 0;
}

void ClearWriteFailure() { SetWriteFailure(0, 0); }

long GetRefusedWrites() {
  std::lock_guard<std::mutex> guard(StateLock());
  return refusedWrites;
}

DWORD GetOpenFileHandleCount() {
  std::lock_guard<std::mutex> guard(StateLock());
  return static_cast<DWORD>(OpenFiles().size());
}

bool MapToPosixPath(LPCWSTR path, std::string& posix) {
  SResolvedPath resolved;
  if (ResolveWindowsPath(path, resolved) != ERROR_SUCCESS)
    return false;
  posix = resolved.posix;
  return true;
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD, HANDLE) {
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  SResolvedPath resolved;
  DWORD error = ResolveWindowsPath(fileName, resolved);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  if (resolved.isRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  {
    std::lock_guard<std::mutex> guard(StateLock());
    if (openHandleLimit != 0 && OpenFiles().size() >= openHandleLimit) {
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      return INVALID_HANDLE_VALUE;
    }
  }

  bool existed = resolved.exists;
  if (existed && (creationDisposition == CREATE_NEW)) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  if (!existed &&
      (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  bool truncate = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
  if (truncate && !(desiredAccess & GENERIC_WRITE) && creationDisposition == TRUNCATE_EXISTING) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  // The descriptor is always opened for reading and writing as far as the
  // access asks; emptying waits until the sharing check has passed.
  int flags = O_CLOEXEC;
  bool wantRead = (desiredAccess & GENERIC_READ) != 0;
  bool wantWrite = (desiredAccess & GENERIC_WRITE) != 0 || truncate;
  if (wantRead && wantWrite)
    flags |= O_RDWR;
  else if (wantWrite)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  if (!existed)
    flags |= O_CREAT | O_EXCL;
  int fd = ::open(resolved.posix.c_str(), flags, 0666);
  if (fd < 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  CFileObject* object = nullptr;
  {
    std::lock_guard<std::mutex> guard(StateLock());
    if (!SharingAllows(info.st_dev, info.st_ino, desiredAccess, shareMode)) {
      ::close(fd);
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
    object = new CFileObject(fd, desiredAccess, shareMode, info.st_dev, info.st_ino);
    OpenFiles().push_back(object);
  }
  if (truncate && existed && ftruncate(fd, 0) != 0) {
    int saved = errno;
    delete object;
    SetLastError(ErrorFromErrno(saved));
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(existed &&
                       (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return RegisterPlatformObject(object);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead,
              LPOVERLAPPED overlapped) {
  if (bytesRead != nullptr)
    *bytesRead = 0;
  CFileObject* object = TransferFile(file, buffer, bytesToRead, overlapped, GENERIC_READ);
  if (object == nullptr)
    return FALSE;
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (total < bytesToRead) {
    ssize_t got = ::read(object->m_fd, bytes + total, bytesToRead - total);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    if (got == 0)
      break;
    total += static_cast<DWORD>(got);
  }
  if (bytesRead != nullptr)
    *bytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               LPOVERLAPPED overlapped) {
  if (bytesWritten != nullptr)
    *bytesWritten = 0;
  CFileObject* object = TransferFile(file, buffer, bytesToWrite, overlapped, GENERIC_WRITE);
  if (object == nullptr)
    return FALSE;
  if (WriteRefused()) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (total < bytesToWrite) {
    ssize_t put = ::write(object->m_fd, bytes + total, bytesToWrite - total);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      if (bytesWritten != nullptr)
        *bytesWritten = total;
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
    total += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr)
    *bytesWritten = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod) {
  CFileObject* object = FileFromHandle(file);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t distance = distanceToMove;
  if (distanceToMoveHigh != nullptr)
    distance = static_cast<int64_t>(
        (static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
        static_cast<uint32_t>(distanceToMove));
  int64_t base = 0;
  if (moveMethod == FILE_CURRENT) {
    base = ::lseek(object->m_fd, 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat info;
    base = fstat(object->m_fd, &info) == 0 ? info.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0 || base + distance < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = base + distance;
  if (::lseek(object->m_fd, static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh != nullptr)
    *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh) {
  CFileObject* object = FileFromHandle(file);
  struct stat info;
  if (object == nullptr || fstat(object->m_fd, &info) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (fileSizeHigh != nullptr)
    *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL DeleteFileW(LPCWSTR fileName) {
  SResolvedPath resolved;
  DWORD error = ResolveWindowsPath(fileName, resolved);
  if (error == ERROR_SUCCESS && !resolved.exists)
    error = ERROR_FILE_NOT_FOUND;
  struct stat info;
  if (error == ERROR_SUCCESS &&
      (resolved.isRoot || (stat(resolved.posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))))
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS && ::unlink(resolved.posix.c_str()) != 0)
    error = ErrorFromErrno(errno);
  return Outcome(error);
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
  SResolvedPath from, to;
  DWORD error = ResolveWindowsPath(existingFileName, from);
  if (error == ERROR_SUCCESS && !from.exists)
    error = ERROR_FILE_NOT_FOUND;
  if (error == ERROR_SUCCESS)
    error = ResolveWindowsPath(newFileName, to);
  // Only a change of case in the same folder may name an existing entry,
  // and then only the moved one itself.
  if (error == ERROR_SUCCESS && (from.isRoot || to.isRoot))
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS && to.exists && to.posix != from.posix)
    error = ERROR_ALREADY_EXISTS;
  if (error == ERROR_SUCCESS && to.exists) {
    // The same entry under another case: it takes the spelling given.
    std::u16string name(newFileName);
    size_t cut = name.find_last_of(u"\\/");
    std::u16string leaf = cut == std::u16string::npos ? name : name.substr(cut + 1);
    std::string spelled;
    if (!Utf16ToUtf8(leaf.data(), leaf.size(), spelled))
      error = ERROR_PATH_NOT_FOUND;
    else
      to.posix = to.folder + (to.folder.back() == '/' ? "" : "/") + spelled;
  }
  if (error == ERROR_SUCCESS && ::rename(from.posix.c_str(), to.posix.c_str()) != 0)
    error = ErrorFromErrno(errno);
  return Outcome(error);
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
  SResolvedPath resolved;
  DWORD error = ResolveWindowsPath(fileName, resolved);
  struct stat info;
  if (error == ERROR_SUCCESS && (!resolved.exists || stat(resolved.posix.c_str(), &info) != 0))
    error = ERROR_FILE_NOT_FOUND;
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(resolved.posix, info);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
  SResolvedPath resolved;
  DWORD error = ResolveWindowsPath(pathName, resolved);
  if (error == ERROR_SUCCESS && resolved.exists)
    error = ERROR_ALREADY_EXISTS;
  if (error == ERROR_SUCCESS && ::mkdir(resolved.posix.c_str(), 0777) != 0)
    error = ErrorFromErrno(errno);
  return Outcome(error);
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
  SResolvedPath from, to;
  DWORD error = ResolveWindowsPath(existingFileName, from);
  if (error == ERROR_SUCCESS && !from.exists)
    error = ERROR_FILE_NOT_FOUND;
  if (error == ERROR_SUCCESS)
    error = ResolveWindowsPath(newFileName, to);
  if (error == ERROR_SUCCESS && to.exists && failIfExists)
    error = ERROR_FILE_EXISTS;
  struct stat info;
  if (error == ERROR_SUCCESS && (stat(from.posix.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS && to.exists) {
    struct stat target;
    if (stat(to.posix.c_str(), &target) == 0 && target.st_dev == info.st_dev && target.st_ino == info.st_ino)
      error = ERROR_ACCESS_DENIED;  // the file itself
  }
  if (error != ERROR_SUCCESS)
    return Outcome(error);
  const int in = ::open(from.posix.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return Outcome(ErrorFromErrno(errno));
  const int out = ::open(to.posix.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
  if (out < 0) {
    error = ErrorFromErrno(errno);
    ::close(in);
    return Outcome(error);
  }
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(in, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      if (got < 0)
        error = ERROR_READ_FAULT;
      break;
    }
    ssize_t done = 0;
    while (done < got) {
      const ssize_t put = ::write(out, chunk + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR)
        continue;
      if (put <= 0) {
        error = ERROR_WRITE_FAULT;
        break;
      }
      done += put;
    }
    if (error != ERROR_SUCCESS)
      break;
  }
  ::fchmod(out, info.st_mode & 0777);
  ::close(in);
  if (::close(out) != 0 && error == ERROR_SUCCESS)
    error = ERROR_WRITE_FAULT;
  return Outcome(error);
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
  SResolvedPath resolved;
  DWORD error = ResolveWindowsPath(pathName, resolved);
  if (error == ERROR_SUCCESS && !resolved.exists)
    error = ERROR_PATH_NOT_FOUND;
  struct stat info;
  if (error == ERROR_SUCCESS &&
      (resolved.isRoot || stat(resolved.posix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
    error = ERROR_ACCESS_DENIED;
  if (error == ERROR_SUCCESS && ::rmdir(resolved.posix.c_str()) != 0)
    error = errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno);
  return Outcome(error);
}

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData) {
  if (fileName == nullptr || findFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string path(fileName);
  size_t cut = path.find_last_of(u"\\/");
  std::u16string pattern = cut == std::u16string::npos ? path : path.substr(cut + 1);
  std::u16string folderPath = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  SResolvedPath folder;
  DWORD error = ResolveWindowsPath(folderPath.c_str(), folder);
  struct stat info;
  if (error == ERROR_SUCCESS &&
      (!folder.exists || stat(folder.posix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
    error = ERROR_PATH_NOT_FOUND;
  DIR* dir = error == ERROR_SUCCESS ? opendir(folder.posix.c_str()) : nullptr;
  if (error == ERROR_SUCCESS && dir == nullptr)
    error = ErrorFromErrno(errno);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }

  auto* find = new CFindObject;
  find->m_folder = folder.posix;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    if (MatchWildcard(pattern, Utf8ToUtf16(name)))
      find->m_names.push_back(name);
  }
  closedir(dir);
  std::sort(find->m_names.begin(), find->m_names.end());
  if (!NextFound(find, findFileData)) {
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return RegisterPlatformObject(find);
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData) {
  auto* find = dynamic_cast<CFindObject*>(LookupPlatformObject(findFile));
  if (find == nullptr || findFileData == nullptr) {
    SetLastError(find == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!NextFound(find, findFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (dynamic_cast<CFindObject*>(LookupPlatformObject(findFile)) == nullptr ||
      !DestroyPlatformObject(findFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void ReleaseFileState() {
  std::lock_guard<std::mutex> guard(StateLock());
  delete g_openFiles;
  g_openFiles = nullptr;
  delete g_root;
  g_root = nullptr;
  openHandleLimit = 0;
}
