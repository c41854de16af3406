#include "app/TranslateWorker.h"

#include <atomic>

#include "app/AppErrors.h"
#include "platform/Module.h"
#include "platform/Thread.h"
#include "platform/user/MessageQueue.h"

namespace {
// The thread-local slot in which the worker thread keeps its worker.
std::atomic<DWORD> g_workerSlot{TLS_OUT_OF_INDEXES};

template <typename Proc>
bool Bind(HMODULE library, const char* name, Proc& proc) {
  proc = reinterpret_cast<Proc>(GetProcAddress(library, name));
  return proc != nullptr;
}
}  // namespace

CTranslateWorker::CTranslateWorker(CTranslateOwner* owner) : m_owner(owner) {
  InitializeCriticalSection(&m_lock);
  m_workEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_quitEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (m_workEvent != nullptr && m_quitEvent != nullptr)
    m_thread = CreateThread(nullptr, 0, ThreadStart, this, 0, nullptr);
  if (m_thread == nullptr)
    m_error = apperr::kWorkerNotStarted;
}

CTranslateWorker::~CTranslateWorker() {
  Cancel();
  if (m_thread != nullptr) {
    SetEvent(m_quitEvent);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
  }
  DeleteCriticalSection(&m_lock);
  if (m_workEvent != nullptr)
    CloseHandle(m_workEvent);
  if (m_quitEvent != nullptr)
    CloseHandle(m_quitEvent);
}

bool CTranslateWorker::LoadEngine(LPCWSTR libraryName) {
  library = LoadLibraryW(libraryName);
  if (library == nullptr) {
    m_error = apperr::kEngineLibraryMissing;
    return false;
  }
  if (!Bind(library, "KV_Init", kvInit) || !Bind(library, "KV_Translate", kvTranslate) ||
      !Bind(library, "KV_SetLangPair", kvSetLangPair) || !Bind(library, "KV_Free", kvFree) ||
      !Bind(library, "KV_GetUnknownWords", kvGetUnknownWords)) {
    m_error = apperr::kEngineEntryMissing;
    return false;
  }
  if (kvInit(ProgressCallback) == 0) {
    m_error = apperr::kEngineInitFailed;
    return false;
  }
  m_error = apperr::kNone;
  return true;
}

bool CTranslateWorker::Submit(const WCHAR* text, DWORD length) {
  EnterCriticalSection(&m_lock);
  m_requestText = text;
  m_requestLength = length;
  LeaveCriticalSection(&m_lock);
  SetEvent(m_workEvent);
  return true;
}

void CTranslateWorker::Cancel() {
  EnterCriticalSection(&m_lock);
  __atomic_store_n(&m_cancel, 1, __ATOMIC_SEQ_CST);
  LeaveCriticalSection(&m_lock);
}

bool CTranslateWorker::IsBusy() {
  EnterCriticalSection(&m_lock);
  bool busy = __atomic_load_n(&m_busy, __ATOMIC_SEQ_CST) != 0;
  LeaveCriticalSection(&m_lock);
  return busy;
}

bool CTranslateWorker::IsCancelRequested() {
  EnterCriticalSection(&m_lock);
  bool cancel = __atomic_load_n(&m_cancel, __ATOMIC_SEQ_CST) != 0;
  LeaveCriticalSection(&m_lock);
  return cancel;
}

void CTranslateWorker::SetBackgroundPriority(bool background) {
  if (m_thread != nullptr)
    SetThreadPriority(m_thread, background ? THREAD_PRIORITY_BELOW_NORMAL : THREAD_PRIORITY_NORMAL);
}

DWORD CTranslateWorker::ThreadStart(LPVOID parameter) {
  static_cast<CTranslateWorker*>(parameter)->ThreadMain();
  return 0;
}

void CTranslateWorker::ThreadMain() {
  DWORD slot = TlsAlloc();
  g_workerSlot = slot;
  if (slot != TLS_OUT_OF_INDEXES)
    TlsSetValue(slot, this);
  const HANDLE events[2] = {m_workEvent, m_quitEvent};
  for (;;) {
    DWORD woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0 + 1)
      break;
    if (woke != WAIT_OBJECT_0)
      continue;
    // The request fields are written only while no request is pending, so
    // they are read here without the lock.
    __atomic_store_n(&m_busy, 1, __ATOMIC_SEQ_CST);
    __atomic_store_n(&m_cancel, 0, __ATOMIC_SEQ_CST);
    m_resultText = nullptr;
    m_resultLength = 0;
    int32_t answer = kvTranslate != nullptr
                         ? kvTranslate(m_requestText, static_cast<int32_t>(m_requestLength), &m_resultText,
                                       &m_resultLength)
                         : 1;
    __atomic_store_n(&m_busy, 0, __ATOMIC_SEQ_CST);
    HWND window = m_owner != nullptr ? m_owner->GetResultWindow() : nullptr;
    if (answer == 0) {
      SendMessageW(window, kTranslationDoneMessage, reinterpret_cast<WPARAM>(m_resultText), m_resultLength);
      if (kvFree != nullptr)
        kvFree();
      m_resultText = nullptr;
      m_resultLength = 0;
    } else {
      SendMessageW(window, kTranslationFailedMessage, 0, 1);
    }
  }
  if (slot != TLS_OUT_OF_INDEXES)
    TlsFree(slot);
}

int32_t ProgressCallback(int32_t percent) {
  DWORD slot = g_workerSlot.load();
  auto* worker = slot != TLS_OUT_OF_INDEXES ? static_cast<CTranslateWorker*>(TlsGetValue(slot)) : nullptr;
  if (worker == nullptr)
    return 0;
  if (worker->IsCancelRequested())
    return -1;
  if (worker->m_owner != nullptr)
    worker->m_owner->SetProgress(percent);
  return 0;
}
