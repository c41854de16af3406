#include "app/SessionLog.h"

#include <cstring>
#include <new>

#include "platform/Error.h"
#include "platform/File.h"

namespace {
const BYTE kByteOrderMark[2] = {0xFF, 0xFE};

bool WriteAll(HANDLE file, const void* bytes, DWORD count) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr) != FALSE && written == count;
}
}  // namespace

CSessionLog::CSessionLog() { InitializeCriticalSection(&m_lock); }

CSessionLog::~CSessionLog() {
  delete[] m_path;
  DeleteCriticalSection(&m_lock);
}

void CSessionLog::SetFileName(LPCWSTR path) {
  EnterCriticalSection(&m_lock);
  delete[] m_path;
  m_path = nullptr;
  if (path != nullptr) {
    size_t n = WideLength(path);
    m_path = new (std::nothrow) WCHAR[n + 1];
    if (m_path != nullptr)
      std::memcpy(m_path, path, (n + 1) * sizeof(WCHAR));
  }
  LeaveCriticalSection(&m_lock);
}

LPCWSTR CSessionLog::GetFileName() const { return m_path; }

HANDLE CSessionLog::OpenFile() {
  if (m_path == nullptr)
    return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return file;
  if (GetLastError() != ERROR_ALREADY_EXISTS)
    WriteAll(file, kByteOrderMark, sizeof(kByteOrderMark));
  return file;
}

bool CSessionLog::Write(LPCWSTR text) {
  EnterCriticalSection(&m_lock);
  HANDLE file = OpenFile();
  if (file == INVALID_HANDLE_VALUE) {
    LeaveCriticalSection(&m_lock);
    return false;
  }
  SetFilePointer(file, 0, nullptr, FILE_END);
  size_t characters = WideLength(text);
  DWORD n = characters > 0x7FFFFFFF / 2 ? 0x7FFFFFFE : static_cast<DWORD>(characters * 2);
  DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) {
    CloseHandle(file);
    LeaveCriticalSection(&m_lock);
    return false;
  }
  DWORD cap = m_sizeCap != 0 ? m_sizeCap : kSessionLogDefaultCap;
  if (size >= cap) {
    // The log starts again: emptied, with the byte-order mark.
    CloseHandle(file);
    file = m_path != nullptr ? CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr)
                             : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE || !WriteAll(file, kByteOrderMark, sizeof(kByteOrderMark))) {
      if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
      LeaveCriticalSection(&m_lock);
      return false;
    }
    size = sizeof(kByteOrderMark);
  }
  // A text that would pass the cap is cut so that the file ends exactly at it.
  if (size + static_cast<uint64_t>(n) > cap)
    n = cap > size ? cap - size : 0;
  bool ok = n == 0 || WriteAll(file, text, n);
  CloseHandle(file);
  LeaveCriticalSection(&m_lock);
  return ok;
}

CSessionLog& SessionLog() {
  static CSessionLog log;
  return log;
}

CWStr SessionLogNameFor(LPCWSTR programPath) {
  size_t n = WideLength(programPath);
  size_t nameStart = 0;
  for (size_t i = 0; i < n; ++i)
    if (programPath[i] == u'\\')
      nameStart = i + 1;
  size_t dot = n;
  for (size_t i = nameStart; i < n; ++i)
    if (programPath[i] == u'.') {
      dot = i;
      break;
    }
  if (dot == n) {
    CWStr name(programPath, nameStart);
    name.Append(u"Log.log");
    return name;
  }
  CWStr name(programPath, dot);
  name.Append(u".log");
  return name;
}
