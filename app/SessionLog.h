// The session log: what the user did with texts, in a UTF-16 little-endian
// file beside the program (byte-order mark FF FE, then the texts one after
// another; writers put their own line ends). The file is opened and closed
// for every write; the write that finds it at its cap starts it again.
#pragma once

#include "app/ui/WStr.h"
#include "platform/Sync.h"
#include "platform/Types.h"

inline constexpr DWORD kSessionLogDefaultCap = 524288;

class CSessionLog {
public:
  CSessionLog();
  virtual ~CSessionLog();
  CSessionLog(const CSessionLog&) = delete;
  CSessionLog& operator=(const CSessionLog&) = delete;

  // Stores a copy of the path (null: no log).
  void SetFileName(LPCWSTR path);
  LPCWSTR GetFileName() const;
  // Appends the text without its NUL; false when the file could not be
  // opened, sized or written. Safe from any thread.
  bool Write(LPCWSTR text);
  // Opens the file for one write, creating it with FF FE when it did not
  // exist; INVALID_HANDLE_VALUE without a path or when it cannot be opened.
  HANDLE OpenFile();
  // 0 means kSessionLogDefaultCap (the program leaves it 0).
  void SetSizeCap(DWORD bytes) { m_sizeCap = bytes; }

private:
  WCHAR* m_path = nullptr;
  CRITICAL_SECTION m_lock;
  DWORD m_sizeCap = 0;
};

// The program's one session log.
CSessionLog& SessionLog();

// The session log's name for a program path: everything from the first
// '.' of the file name (after the last '\') replaced by ".log"; a file name
// without '.' gives "Log.log" in the program's folder.
CWStr SessionLogNameFor(LPCWSTR programPath);
