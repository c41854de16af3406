// The engine binding and the translation worker: the engine library is
// bound by name at run time (never linked), and every translation runs on
// the worker's own thread. A request goes in through Submit; the result
// comes back as a message sent (not posted) to the owner's result window,
// WM_USER+70 (wParam the result text, lParam its length, NUL counted) or
// WM_USER+71 (0, 1) when KV_Translate failed; KV_Free runs after the
// handler has returned, so the handler copies what it keeps.
#pragma once

#include <cstdint>

#include "platform/Sync.h"
#include "platform/Types.h"

inline constexpr UINT kTranslationDoneMessage = 0x0400 + 70;    // WM_USER+70
inline constexpr UINT kTranslationFailedMessage = 0x0400 + 71;  // WM_USER+71

// What the worker needs of its owner (the core): the window that receives
// the results and the progress display. SetProgress runs on the worker
// thread.
class CTranslateOwner {
public:
  virtual HWND GetResultWindow() = 0;
  virtual void SetProgress(int percent) = 0;

protected:
  ~CTranslateOwner() = default;
};

using KV_InitProc = int32_t (*)(int32_t (*callback)(int32_t percent));
using KV_SetLangPairProc = int32_t (*)(int32_t direction);
using KV_TranslateProc = int32_t (*)(const char16_t* text, int32_t length, char16_t** result,
                                     int32_t* resultLength);
using KV_FreeProc = int32_t (*)();
using KV_GetUnknownWordsProc = int32_t (*)(int32_t* positions, int32_t capacity);

class CTranslateWorker {
public:
  // Stores the owner, clears both flags, makes the lock and the two events
  // and starts the thread; IsRunning tells whether all that succeeded.
  explicit CTranslateWorker(CTranslateOwner* owner);
  // Cancel, end the thread and wait for it; the library stays loaded.
  virtual ~CTranslateWorker();
  CTranslateWorker(const CTranslateWorker&) = delete;
  CTranslateWorker& operator=(const CTranslateWorker&) = delete;

  // Loads the library by name (no folder: the platform's search order),
  // binds KV_Init, KV_Translate, KV_SetLangPair, KV_Free and
  // KV_GetUnknownWords in that order and calls KV_Init(ProgressCallback).
  // False at the first failure, with GetError telling which
  // (app/AppErrors.h); the library is not unloaded after a failure.
  bool LoadEngine(LPCWSTR libraryName);
  int32_t GetError() const { return m_error; }
  bool IsRunning() const { return m_thread != nullptr; }

  // Hands a request over (the caller keeps the text alive until the result
  // message has been handled); length counts the terminating NUL.
  bool Submit(const WCHAR* text, DWORD length);
  void Cancel();
  bool IsBusy();
  bool IsCancelRequested();
  // Below-normal priority (4) when true, normal (3) when false.
  void SetBackgroundPriority(bool background);

  // The bound entry points (null until bound). The user-interface thread
  // calls KV_SetLangPair itself, never while a translation runs.
  HMODULE library = nullptr;
  KV_InitProc kvInit = nullptr;
  KV_SetLangPairProc kvSetLangPair = nullptr;
  KV_TranslateProc kvTranslate = nullptr;
  KV_FreeProc kvFree = nullptr;
  KV_GetUnknownWordsProc kvGetUnknownWords = nullptr;

private:
  static DWORD ThreadStart(LPVOID parameter);
  void ThreadMain();
  friend int32_t ProgressCallback(int32_t percent);

  CTranslateOwner* m_owner;
  HANDLE m_thread = nullptr;
  const WCHAR* m_requestText = nullptr;
  DWORD m_requestLength = 0;
  char16_t* m_resultText = nullptr;
  int32_t m_resultLength = 0;
  volatile BYTE m_busy = 0;
  volatile BYTE m_cancel = 0;
  CRITICAL_SECTION m_lock;
  HANDLE m_workEvent = nullptr;
  HANDLE m_quitEvent = nullptr;
  int32_t m_error = 0;
};

// Handed to KV_Init; the engine calls it on the worker thread after each
// sentence with the whole percentage done. -1 stops the translation (the
// user cancelled), else 0 after showing the progress.
int32_t ProgressCallback(int32_t percent);
