#include "app/DiagnosticLog.h"

#include <cstdarg>

#include "app/ui/WStr.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/Sync.h"

namespace {

struct SDiagLog {
  bool lockMade = false;
  CRITICAL_SECTION lock;
  HANDLE file = INVALID_HANDLE_VALUE;
};

SDiagLog& Log() {
  static SDiagLog log;
  return log;
}

void WriteUnits(HANDLE file, LPCWSTR text) {
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(WideLength(text) * sizeof(WCHAR)), &written, nullptr);
}

size_t WideLengthOf(LPCWSTR text) {
  size_t n = 0;
  while (text[n] != 0)
    ++n;
  return n;
}

// Lock held, stream open.
void WriteLine(HANDLE file, LPCWSTR format, va_list arguments) {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  WCHAR stamp[20];
  FormatDiagLogStamp(now, stamp);
  WCHAR message[kFormatBufferUnits];
  wvsprintfW(message, format, arguments);
  WriteUnits(file, stamp);
  WriteUnits(file, message);
  WriteUnits(file, u"\r\n");
}

void WriteLineOf(HANDLE file, LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteLine(file, format, arguments);
  va_end(arguments);
}

}  // namespace

void FormatDiagLogStamp(const SYSTEMTIME& time, WCHAR stamp[20]) {
  WCHAR text[kFormatBufferUnits];
  wsprintfW(text, u"%02d.%02d.%02d %02d:%02d:%02d| ", time.wDay, time.wMonth, time.wYear % 100, time.wHour,
            time.wMinute, time.wSecond);
  size_t n = WideLengthOf(text);
  if (n > 19)
    n = 19;
  for (size_t i = 0; i < n; ++i)
    stamp[i] = text[i];
  stamp[n] = 0;
}

void DiagLogOpen(LPCWSTR path) {
  SDiagLog& log = Log();
  if (!log.lockMade) {
    InitializeCriticalSection(&log.lock);
    log.lockMade = true;
  }
  EnterCriticalSection(&log.lock);
  if (log.file == INVALID_HANDLE_VALUE && path != nullptr && path[0] != 0) {
    // Every write goes straight to the file (no buffer of ours), so each
    // line is on storage when the write returns.
    log.file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (log.file != INVALID_HANDLE_VALUE) {
      SetFilePointer(log.file, 0, nullptr, FILE_END);
      WriteUnits(log.file, u"\xFEFF");
      WriteLineOf(log.file, u"Log started");
    }
  }
  LeaveCriticalSection(&log.lock);
}

void DiagLogWrite(LPCWSTR format, ...) {
  SDiagLog& log = Log();
  if (!log.lockMade)
    return;
  EnterCriticalSection(&log.lock);
  if (log.file != INVALID_HANDLE_VALUE && format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    WriteLine(log.file, format, arguments);
    va_end(arguments);
  }
  LeaveCriticalSection(&log.lock);
}

void DiagLogClose() {
  SDiagLog& log = Log();
  if (!log.lockMade)
    return;
  EnterCriticalSection(&log.lock);
  if (log.file != INVALID_HANDLE_VALUE) {
    WriteLineOf(log.file, u"Log stopped");
    CloseHandle(log.file);
    log.file = INVALID_HANDLE_VALUE;
  }
  LeaveCriticalSection(&log.lock);
  DeleteCriticalSection(&log.lock);
  log.lockMade = false;
}

bool DiagLogIsOpen() {
  SDiagLog& log = Log();
  return log.lockMade && log.file != INVALID_HANDLE_VALUE;
}
