#include "platform/user/MessageQueue.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/Error.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/backend/InputTranslation.h"
#include "platform/user/Paint.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowFrame.h"
#include "platform/user/WindowSession.h"
#include "platform/user/WindowTree.h"

namespace {

// Kernel lock held for both tables.
std::map<DWORD, std::shared_ptr<CMessageQueue>>& Queues() {
  static auto* queues = new std::map<DWORD, std::shared_ptr<CMessageQueue>>;
  return *queues;
}
std::array<BYTE, 256> g_keyState{};       // as the read messages left it
std::array<BYTE, 256> g_asyncKeyState{};  // as the input came

// The end of a thread that did not end through CreateThread's routine.
struct SQueueHolder {
  std::shared_ptr<CMessageQueue> queue;
  ~SQueueHolder() {
    if (queue) {
      const DWORD id = queue->threadId;
      queue.reset();
      EndThreadWindows(id);
    }
  }
};

// The character the screen gave for the last key message read.
struct SKeyStash {
  MSG msg{};
  WCHAR character = 0;
};
thread_local SKeyStash t_stash;

SQueueHolder& ThisThreadHolder() {
  // The waiter is made first, so it outlives the holder.
  ThisThreadWaiter();
  thread_local SQueueHolder holder;
  return holder;
}
thread_local DWORD t_messageTime = 0;

bool InRange(UINT message, UINT low, UINT high) {
  return (low == 0 && high == 0) || (message >= low && message <= high);
}

bool Matches(const MSG& msg, HWND window, UINT low, UINT high) {
  if (window == reinterpret_cast<HWND>(-1))
    return msg.hwnd == nullptr && InRange(msg.message, low, high);
  return (window == nullptr || msg.hwnd == window) && InRange(msg.message, low, high);
}

UINT KindOf(UINT message) {
  if (message == WM_MOUSEMOVE)
    return QS_MOUSEMOVE;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
    return QS_MOUSEBUTTON;
  if (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONUP)
    return message == WM_NCMOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
  return QS_KEY;
}

// Kernel lock held: answers a record to the sender.
void Complete(SSendRecord* record, LRESULT result) {
  record->result = result;
  record->done = true;
  if (record->sender != nullptr)
    WakeWaiter(*record->sender);
}

// Kernel lock held by `lock`: handles every message sent to the queue,
// unlocking around each procedure.
void ServeSends(CMessageQueue& queue, std::unique_lock<std::mutex>& lock) {
  while (!queue.sends.empty()) {
    SSendRecord* record = queue.sends.front();
    queue.sends.pop_front();
    lock.unlock();
    const LRESULT result = CallProcedureOf(record->window, record->message, record->wParam, record->lParam);
    lock.lock();
    Complete(record, result);
  }
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
  return msg;
}

// Kernel lock held: the earliest due timer matching the filter, or null;
// lowers nextDue to the earliest matching timer.
STimer* DueTimer(CMessageQueue& queue, HWND window, UINT low, UINT high, uint64_t now, uint64_t& nextDue) {
  if (!InRange(WM_TIMER, low, high))
    return nullptr;
  STimer* best = nullptr;
  for (STimer& timer : queue.timers) {
    if (window != nullptr && timer.window != window)
      continue;
    nextDue = std::min(nextDue, timer.due);
    if (timer.due <= now && (best == nullptr || timer.due < best->due))
      best = &timer;
  }
  return best;
}

// The window of the thread to paint next, parents before children (user
// lock held); paints a frame that is due on the way.
CWindow* NextToPaint(DWORD threadId, HWND filter) {
  std::vector<CWindow*> all;
  CollectWindows(all);
  for (CWindow* window : all) {
    if (window->threadId != threadId || !IsReallyVisible(window))
      continue;
    if (filter != nullptr && window->handle != filter)
      continue;
    const bool update = window->update.right > window->update.left && window->update.bottom > window->update.top;
    if (update || window->frameDirty || window->internalPaint)
      return window;
  }
  return nullptr;
}

// One look at the thread's queue in the order of the header.
bool PeekOnce(MSG* out, HWND window, UINT low, UINT high, UINT remove) {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  std::unique_lock<std::mutex> lock(KernelLock());
  queue->newKinds = 0;
  ServeSends(*queue, lock);
  for (auto at = queue->posted.begin(); at != queue->posted.end(); ++at)
    if (Matches(at->msg, window, low, high)) {
      *out = at->msg;
      if (remove & PM_REMOVE)
        queue->posted.erase(at);
      t_messageTime = out->time;
      return true;
    }
  for (auto at = queue->input.begin(); at != queue->input.end(); ++at)
    if (Matches(at->msg, window, low, high)) {
      *out = at->msg;
      const WCHAR character = at->character;
      if (remove & PM_REMOVE) {
        queue->input.erase(at);
        if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN)
          g_keyState[out->wParam & 0xFF] = 0x80;
        else if (out->message == WM_KEYUP || out->message == WM_SYSKEYUP)
          g_keyState[out->wParam & 0xFF] = 0;
        t_stash = SKeyStash{*out, character};
      }
      t_messageTime = out->time;
      lock.unlock();
      // A key goes to the window that has the focus when it is read (the
      // focus may have moved since it was typed), when that window is this
      // thread's and no window filter asks for the typed one.
      if ((remove & PM_REMOVE) && window == nullptr && out->message >= WM_KEYFIRST && out->message <= WM_KEYLAST) {
        HWND focus = GetFocus();
        if (focus != nullptr && focus != out->hwnd && GetWindowThreadProcessId(focus, nullptr) == GetCurrentThreadId()) {
          out->hwnd = focus;
          t_stash.msg.hwnd = focus;
        }
      }
      if ((remove & PM_REMOVE) && (out->message == WM_LBUTTONDOWN || out->message == WM_LBUTTONDBLCLK)) {
        HWND top = nullptr;
        {
          UserGuard guard(UserLock());
          CWindow* target = WindowOf(out->hwnd);
          CWindow* topWindow = target != nullptr ? TopLevelOf(target) : nullptr;
          if (topWindow != nullptr && (topWindow->exStyle & WS_EX_NOACTIVATE) == 0)
            top = topWindow->handle;
        }
        if (top != nullptr && GetActiveWindow() != top)
          SetActiveWindow(top);
      }
      return true;
    }
  if (queue->quit && InRange(WM_QUIT, low, high)) {
    *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0);
    if (remove & PM_REMOVE)
      queue->quit = false;
    return true;
  }
  if (queue->paintHint && InRange(WM_PAINT, low, high)) {
    lock.unlock();
    for (;;) {
      HWND frameOnly = nullptr;
      {
        UserGuard guard(UserLock());
        CWindow* next = NextToPaint(queue->threadId, window == reinterpret_cast<HWND>(-1) ? nullptr : window);
        if (next == nullptr) {
          std::lock_guard<std::mutex> kernel(KernelLock());
          queue->paintHint = false;
          break;
        }
        const bool update = next->update.right > next->update.left && next->update.bottom > next->update.top;
        if (update || next->internalPaint) {
          *out = MakeMessage(next->handle, WM_PAINT, 0, 0);
          return true;
        }
        next->frameDirty = false;
        frameOnly = next->handle;
      }
      SendMessageW(frameOnly, WM_NCPAINT, 1, 0);
    }
    lock.lock();
  }
  const uint64_t now = ClockNow();
  uint64_t nextDue = kNoDeadline;
  if (STimer* timer = DueTimer(*queue, window == reinterpret_cast<HWND>(-1) ? nullptr : window, low, high, now, nextDue)) {
    *out = MakeMessage(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
    if (remove & PM_REMOVE)
      timer->due = now + timer->interval;
    return true;
  }
  return false;
}

}  // namespace

CMessageQueue::CMessageQueue(DWORD threadId) : threadId(threadId), waiter(&ThisThreadWaiter()) {}

void CMessageQueue::Arrived(UINT kinds) {
  newKinds |= kinds;
  ++version;
  WakeWaiter(*waiter);
}

UINT CMessageQueue::PresentKinds(uint64_t now, uint64_t& nextTimer) const {
  UINT kinds = 0;
  if (!posted.empty() || quit)
    kinds |= QS_POSTMESSAGE;
  for (const SQueuedMessage& message : input)
    kinds |= KindOf(message.msg.message);
  if (!sends.empty())
    kinds |= QS_SENDMESSAGE;
  if (paintHint)
    kinds |= QS_PAINT;
  for (const STimer& timer : timers) {
    nextTimer = std::min(nextTimer, timer.due);
    if (timer.due <= now)
      kinds |= QS_TIMER;
  }
  return kinds;
}

std::shared_ptr<CMessageQueue> ThisThreadQueue() {
  SQueueHolder& holder = ThisThreadHolder();
  if (!holder.queue) {
    InstallWindowLayer();
    holder.queue = std::make_shared<CMessageQueue>(GetCurrentThreadId());
    std::lock_guard<std::mutex> guard(KernelLock());
    Queues()[holder.queue->threadId] = holder.queue;
  }
  return holder.queue;
}

std::shared_ptr<CMessageQueue> QueueOfThread(DWORD threadId) {
  std::lock_guard<std::mutex> guard(KernelLock());
  auto found = Queues().find(threadId);
  return found != Queues().end() ? found->second : nullptr;
}

void EndQueue(const std::shared_ptr<CMessageQueue>& queue) {
  if (queue->threadId == GetCurrentThreadId()) {
    SQueueHolder& holder = ThisThreadHolder();
    if (holder.queue == queue)
      holder.queue.reset();
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  queue->ended = true;
  for (SSendRecord* record : queue->sends)
    Complete(record, 0);
  queue->sends.clear();
  queue->posted.clear();
  queue->input.clear();
  queue->timers.clear();
  Queues().erase(queue->threadId);
}

void NotePaint(CWindow* window) {
  if (!window->queue)
    return;
  std::lock_guard<std::mutex> guard(KernelLock());
  // Once set, the owner looks before it can clear it: no wake needed.
  if (window->queue->paintHint)
    return;
  window->queue->paintHint = true;
  window->queue->Arrived(QS_PAINT);
}

void PostInput(CWindow* window, const SQueuedMessage& message, UINT kind) {
  std::lock_guard<std::mutex> guard(KernelLock());
  if (window->queue->ended)
    return;
  window->queue->input.push_back(message);
  window->queue->Arrived(kind);
}

void KillTimersOf(CWindow* window) {
  if (!window->queue)
    return;
  std::lock_guard<std::mutex> guard(KernelLock());
  auto& timers = window->queue->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const STimer& timer) { return timer.window == window->handle; }),
               timers.end());
}

LRESULT CallProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    if (found == nullptr)
      return 0;
    procedure = found->procedure;
  }
  return CallWindowProcW(procedure, window, message, wParam, lParam);
}

void ServeThisThreadSends() {
  std::shared_ptr<CMessageQueue> own = QueueOfThread(GetCurrentThreadId());
  if (!own)
    return;
  std::unique_lock<std::mutex> lock(KernelLock());
  ServeSends(*own, lock);
}

namespace {

void BroadcastHere(UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> tops;
  {
    UserGuard guard(UserLock());
    for (CWindow* top : TopLevelWindows())
      tops.push_back(top->handle);
  }
  for (HWND top : tops)
    SendMessageW(top, message, wParam, lParam);
}

}  // namespace

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    BroadcastHere(message, wParam, lParam);
    BroadcastToSession(message, wParam, lParam, 0, kSessionSendTimeout);
    return 0;
  }
  std::shared_ptr<CMessageQueue> target;
  bool here = false;
  {
    UserGuard guard(UserLock());
    CWindow* found = WindowOf(window);
    here = found != nullptr;
    if (here && found->threadId != GetCurrentThreadId())
      target = found->queue;
  }
  if (!here) {
    if (IsSessionHandle(window))
      return SendToSessionWindow(window, message, wParam, lParam, kSessionSendTimeout, true, nullptr);
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!target)
    return CallProcedureOf(window, message, wParam, lParam);
  SSendRecord record{window, message, wParam, lParam};
  record.sender = &ThisThreadWaiter();
  std::shared_ptr<CMessageQueue> own = QueueOfThread(GetCurrentThreadId());
  std::unique_lock<std::mutex> lock(KernelLock());
  if (target->ended)
    return 0;
  target->sends.push_back(&record);
  target->Arrived(QS_SENDMESSAGE);
  while (!record.done) {
    if (own && !own->sends.empty()) {
      ServeSends(*own, lock);
      continue;
    }
    BlockThisThread(lock, kNoDeadline);
  }
  return record.result;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<CMessageQueue> queue =
      threadId == GetCurrentThreadId() ? ThisThreadQueue() : QueueOfThread(threadId);
  std::lock_guard<std::mutex> guard(KernelLock());
  if (!queue || queue->ended) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  queue->posted.push_back(SQueuedMessage{MakeMessage(nullptr, message, wParam, lParam), 0});
  queue->Arrived(QS_POSTMESSAGE);
  return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr)
    return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
  std::vector<std::pair<HWND, std::shared_ptr<CMessageQueue>>> targets;
  {
    UserGuard guard(UserLock());
    if (window == HWND_BROADCAST) {
      for (CWindow* top : TopLevelWindows())
        targets.emplace_back(top->handle, top->queue);
    } else if (CWindow* found = WindowOf(window)) {
      targets.emplace_back(window, found->queue);
    }
  }
  if (window != HWND_BROADCAST && targets.empty()) {
    if (IsSessionHandle(window))
      return PostToSessionWindow(window, message, wParam, lParam);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(KernelLock());
    for (auto& [handle, queue] : targets) {
      if (queue->ended)
        continue;
      queue->posted.push_back(SQueuedMessage{MakeMessage(handle, message, wParam, lParam), 0});
      queue->Arrived(QS_POSTMESSAGE);
    }
  }
  if (window == HWND_BROADCAST)
    BroadcastToSession(message, wParam, lParam, kFrameByPost, kSessionSendTimeout);
  return TRUE;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                            DWORD_PTR* result) {
  if (result != nullptr)
    *result = 0;
  if (window == HWND_BROADCAST) {
    BroadcastHere(message, wParam, lParam);
    BroadcastToSession(message, wParam, lParam, 0, timeout);
    return TRUE;
  }
  if (!IsWindowOfThisProcess(window)) {
    if (!IsSessionHandle(window)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    bool answered = false;
    const LRESULT answer = SendToSessionWindow(window, message, wParam, lParam, timeout, true, &answered);
    if (!answered)
      return FALSE;
    if (result != nullptr)
      *result = static_cast<DWORD_PTR>(answer);
    return TRUE;
  }
  const LRESULT answer = SendMessageW(window, message, wParam, lParam);
  if (result != nullptr)
    *result = static_cast<DWORD_PTR>(answer);
  return TRUE;
}

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    BroadcastHere(message, wParam, lParam);
    BroadcastToSession(message, wParam, lParam, kFrameByNotify, kSessionSendTimeout);
    return TRUE;
  }
  if (!IsWindowOfThisProcess(window)) {
    if (!IsSessionHandle(window)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    bool answered = false;
    SendToSessionWindow(window, message, wParam, lParam, kSessionSendTimeout, false, &answered);
    return answered ? TRUE : FALSE;
  }
  SendMessageW(window, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  std::lock_guard<std::mutex> guard(KernelLock());
  queue->quit = true;
  queue->quitCode = exitCode;
  queue->Arrived(QS_POSTMESSAGE);
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (window != nullptr && window != reinterpret_cast<HWND>(-1) && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return PeekOnce(message, window, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (window != nullptr && window != reinterpret_cast<HWND>(-1) && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  const HWND timerFilter = window == reinterpret_cast<HWND>(-1) ? nullptr : window;
  for (;;) {
    uint64_t seen = 0;
    {
      std::lock_guard<std::mutex> guard(KernelLock());
      seen = queue->version;
    }
    if (PeekOnce(message, window, filterMin, filterMax, PM_REMOVE))
      return message->message == WM_QUIT ? FALSE : TRUE;
    WaitForObjectsOr(0, nullptr, FALSE, INFINITE, [&](uint64_t& wakeAt) {
      if (queue->version != seen || !queue->sends.empty())
        return true;
      uint64_t nextDue = kNoDeadline;
      if (DueTimer(*queue, timerFilter, filterMin, filterMax, ClockNow(), nextDue) != nullptr)
        return true;
      wakeAt = nextDue;
      return false;
    });
  }
}

BOOL WaitMessage() {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  WaitForObjectsOr(0, nullptr, FALSE, INFINITE, [&](uint64_t& wakeAt) {
    return (queue->PresentKinds(ClockNow(), wakeAt) & QS_ALLINPUT) != 0;
  });
  return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  const bool available = (flags & MWMO_INPUTAVAILABLE) != 0;
  return WaitForObjectsOr(count, handles, (flags & MWMO_WAITALL) != 0 ? TRUE : FALSE, milliseconds,
                          [&](uint64_t& wakeAt) {
                            uint64_t nextTimer = kNoDeadline;
                            const UINT present = queue->PresentKinds(ClockNow(), nextTimer);
                            if (wakeMask & QS_TIMER)
                              wakeAt = std::min(wakeAt, nextTimer);
                            // Sends, paints and due timers count however old;
                            // other kinds only when new unless asked.
                            const UINT kinds = available ? present
                                                         : queue->newKinds | (present & (QS_SENDMESSAGE | QS_PAINT | QS_TIMER));
                            return (kinds & wakeMask) != 0;
                          });
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

DWORD GetQueueStatus(UINT flags) {
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  std::lock_guard<std::mutex> guard(KernelLock());
  uint64_t next = kNoDeadline;
  const UINT present = queue->PresentKinds(ClockNow(), next) & flags;
  const UINT fresh = queue->newKinds & flags;
  return MAKELONG(static_cast<WORD>(fresh), static_cast<WORD>(present));
}

DWORD GetMessageTime() { return t_messageTime; }

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN &&
                             message->message != WM_KEYUP && message->message != WM_SYSKEYUP))
    return FALSE;
  if (message->message == WM_KEYUP || message->message == WM_SYSKEYUP)
    return TRUE;
  const BYTE key = static_cast<BYTE>(message->wParam);
  WCHAR character = 0;
  const SKeyStash& stash = t_stash;
  if (stash.msg.hwnd == message->hwnd && stash.msg.message == message->message && stash.msg.wParam == message->wParam &&
      stash.msg.lParam == message->lParam && stash.msg.time == message->time)
    character = stash.character;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (character == 0 || control) {
    const WCHAR plain = CharacterForKey(key, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (control && key >= 'A' && key <= 'Z')
      character = static_cast<WCHAR>(key - 'A' + 1);
    else if (character == 0)
      character = plain;
  }
  if (character == 0)
    return TRUE;
  std::shared_ptr<CMessageQueue> queue = ThisThreadQueue();
  std::lock_guard<std::mutex> guard(KernelLock());
  MSG made = *message;
  made.message = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  made.wParam = character;
  queue->posted.push_front(SQueuedMessage{made, 0});
  queue->Arrived(QS_POSTMESSAGE);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr)
    return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr)
    return 0;
  {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(message->hwnd);
    if (found == nullptr || found->threadId != GetCurrentThreadId())
      return 0;
  }
  return CallProcedureOf(message->hwnd, message->message, message->wParam, message->lParam);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  std::shared_ptr<CMessageQueue> queue;
  if (window != nullptr) {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return 0;
    if (found->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
    queue = found->queue;
  } else {
    queue = ThisThreadQueue();
  }
  const UINT interval = std::max(milliseconds, 10u);
  const uint64_t due = ClockNow() + interval;
  std::lock_guard<std::mutex> guard(KernelLock());
  if (window == nullptr) {
    bool known = false;
    for (const STimer& timer : queue->timers)
      known = known || (timer.window == nullptr && timer.id == id);
    if (!known)
      id = ++queue->nextThreadTimer;
  }
  for (STimer& timer : queue->timers)
    if (timer.window == window && timer.id == id) {
      timer.interval = interval;
      timer.due = due;
      timer.procedure = procedure;
      queue->Arrived(0);
      return window != nullptr && id == 0 ? 1 : id;
    }
  queue->timers.push_back(STimer{window, id, interval, due, procedure});
  queue->Arrived(0);
  return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::shared_ptr<CMessageQueue> queue;
  if (window != nullptr) {
    UserGuard guard(UserLock());
    CWindow* found = CheckedWindow(window);
    if (found == nullptr)
      return FALSE;
    queue = found->queue;
  } else {
    queue = ThisThreadQueue();
  }
  std::lock_guard<std::mutex> guard(KernelLock());
  auto& timers = queue->timers;
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const STimer& timer) { return timer.window == window && timer.id == id; });
  if (found == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(found);
  return TRUE;
}

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
  InstallWindowLayer();
  const bool down = (flags & KEYEVENTF_KEYUP) == 0;
  // Another program's window with the screen's focus takes the key there.
  if (CurrentBackend().ForeignKey(virtualKey, down))
    return;
  if (CWindowSystem* system = GetWindowSystem())
    system->KeyInput(virtualKey, 0, down);
}

SHORT GetKeyState(int virtualKey) {
  std::lock_guard<std::mutex> guard(KernelLock());
  return (g_keyState[static_cast<size_t>(virtualKey) & 0xFF] & 0x80) != 0 ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
  std::lock_guard<std::mutex> guard(KernelLock());
  return (g_asyncKeyState[static_cast<size_t>(virtualKey) & 0xFF] & 0x80) != 0 ? static_cast<SHORT>(0x8000) : 0;
}

void NoteAsyncKey(BYTE virtualKey, bool down) {
  std::lock_guard<std::mutex> guard(KernelLock());
  g_asyncKeyState[virtualKey] = down ? 0x80 : 0;
}
