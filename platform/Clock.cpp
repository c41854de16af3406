#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex g_kernelLock;

struct SClockState {
  std::atomic<bool> virtualOn{false};
  std::atomic<uint64_t> virtualNow{0};
  uint64_t epoch = 0;  // changes when the clock is installed or removed
  std::vector<SThreadWaiter*> blocked;
  std::unordered_set<SThreadWaiter*> takingPart;
  int starting = 0;  // threads started that have not begun to take part
};

// Made on first use and kept: threads end after static objects are gone.
SClockState& State() {
  static SClockState* state = new SClockState;
  return *state;
}

uint64_t RealNow() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Unlist(SClockState& state, SThreadWaiter* waiter) {
  auto found = std::find(state.blocked.begin(), state.blocked.end(), waiter);
  if (found != state.blocked.end())
    state.blocked.erase(found);
}

// Kernel lock held. When every taking-part thread is blocked, wakes an idle
// watcher, or else moves time to the earliest deadline and wakes whoever
// waits for it.
void AdvanceWhenIdle(SClockState& state) {
  if (!state.virtualOn || state.starting > 0)
    return;
  for (SThreadWaiter* waiter : state.takingPart)
    if (!waiter->blocked || waiter->woken)
      return;
  for (SThreadWaiter* waiter : state.blocked)
    if (waiter->idleWatch && !waiter->woken) {
      WakeWaiter(*waiter);
      return;
    }
  uint64_t earliest = kNoDeadline;
  for (SThreadWaiter* waiter : state.blocked)
    if (!waiter->woken)
      earliest = std::min(earliest, waiter->deadline);
  if (earliest == kNoDeadline)
    return;
  state.virtualNow = std::max(state.virtualNow.load(), earliest);
  const std::vector<SThreadWaiter*> due = state.blocked;
  for (SThreadWaiter* waiter : due)
    if (waiter->deadline <= state.virtualNow.load())
      WakeWaiter(*waiter);
}

// Takes the thread's waiter out of the clock when the thread ends.
struct SWaiterHolder {
  SThreadWaiter waiter;
  ~SWaiterHolder() {
    std::lock_guard<std::mutex> guard(g_kernelLock);
    SClockState& state = State();
    state.takingPart.erase(&waiter);
    Unlist(state, &waiter);
    AdvanceWhenIdle(state);
  }
};

}  // namespace

std::mutex& KernelLock() { return g_kernelLock; }

SThreadWaiter& ThisThreadWaiter() {
  thread_local SWaiterHolder holder;
  return holder.waiter;
}

uint64_t ClockNow() {
  SClockState& state = State();
  if (state.virtualOn.load())
    return state.virtualNow.load();
  return RealNow();
}

uint64_t DeadlineAfter(DWORD timeout) {
  if (timeout == INFINITE)
    return kNoDeadline;
  return ClockNow() + timeout;
}

DWORD GetTickCount() { return static_cast<DWORD>(ClockNow()); }

bool BlockThisThread(std::unique_lock<std::mutex>& lock, uint64_t deadline) {
  SClockState& state = State();
  SThreadWaiter& waiter = ThisThreadWaiter();
  const uint64_t epoch = state.epoch;
  waiter.blocked = true;
  waiter.woken = false;
  waiter.deadline = deadline;
  if (state.virtualOn) {
    state.blocked.push_back(&waiter);
    AdvanceWhenIdle(state);
    while (!waiter.woken && state.epoch == epoch)
      waiter.wake.wait(lock);
    Unlist(state, &waiter);
    waiter.blocked = false;
    waiter.woken = false;
    return deadline == kNoDeadline || ClockNow() < deadline;
  }
  if (deadline == kNoDeadline) {
    while (!waiter.woken && state.epoch == epoch)
      waiter.wake.wait(lock);
  } else {
    const auto until = std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline));
    while (!waiter.woken && state.epoch == epoch)
      if (waiter.wake.wait_until(lock, until) == std::cv_status::timeout)
        break;
  }
  waiter.blocked = false;
  waiter.woken = false;
  return deadline == kNoDeadline || ClockNow() < deadline;
}

void WakeWaiter(SThreadWaiter& waiter) {
  if (!waiter.blocked || waiter.woken)
    return;
  waiter.woken = true;
  Unlist(State(), &waiter);
  waiter.wake.notify_one();
}

void BlockUntilIdle(std::unique_lock<std::mutex>& lock) {
  SClockState& state = State();
  if (!state.virtualOn)
    return;
  SThreadWaiter& waiter = ThisThreadWaiter();
  waiter.idleWatch = true;
  BlockThisThread(lock, kNoDeadline);
  waiter.idleWatch = false;
}

void InstallVirtualClock(uint64_t start) {
  std::lock_guard<std::mutex> guard(g_kernelLock);
  SClockState& state = State();
  state.virtualOn = true;
  state.virtualNow = start;
  ++state.epoch;
  for (SThreadWaiter* waiter : state.blocked)
    waiter->wake.notify_one();
  state.blocked.clear();
  state.takingPart.clear();
  state.starting = 0;
  state.takingPart.insert(&ThisThreadWaiter());
}

void RemoveVirtualClock() {
  std::lock_guard<std::mutex> guard(g_kernelLock);
  SClockState& state = State();
  state.virtualOn = false;
  ++state.epoch;
  for (SThreadWaiter* waiter : state.blocked)
    waiter->wake.notify_one();
  state.blocked.clear();
  state.takingPart.clear();
}

bool VirtualClockInstalled() { return State().virtualOn.load(); }

void TakePartInClock(bool takePart) {
  SThreadWaiter& waiter = ThisThreadWaiter();
  std::lock_guard<std::mutex> guard(g_kernelLock);
  SClockState& state = State();
  if (!state.virtualOn)
    return;
  if (takePart) {
    state.takingPart.insert(&waiter);
    if (state.starting > 0)
      --state.starting;
  } else {
    state.takingPart.erase(&waiter);
    AdvanceWhenIdle(state);
  }
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  const uint64_t deadline = DeadlineAfter(milliseconds);
  std::unique_lock<std::mutex> lock(g_kernelLock);
  while (BlockThisThread(lock, deadline)) {
  }
}

void NoteThreadStarting() {
  std::lock_guard<std::mutex> guard(g_kernelLock);
  SClockState& state = State();
  if (state.virtualOn)
    ++state.starting;
}

void WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(g_kernelLock);
  BlockUntilIdle(lock);
}
