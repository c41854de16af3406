#include "platform/Thread.h"

#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/Sync.h"

namespace {

struct SRun {
  HANDLE go;
  DWORD seenId = 0;
  LPVOID seenSlot = nullptr;
  DWORD slot = 0;
};

DWORD ReturnsSeven(LPVOID) { return 7; }

DWORD EndsEarly(LPVOID) {
  ExitThread(42);
}

DWORD WaitsForGo(LPVOID parameter) {
  auto* run = static_cast<SRun*>(parameter);
  run->seenId = GetCurrentThreadId();
  run->seenSlot = TlsGetValue(run->slot);
  TlsSetValue(run->slot, &run->seenId);
  WaitForSingleObject(run->go, INFINITE);
  return 0;
}

DWORD ExitCodeAfter(HANDLE thread) {
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  CloseHandle(thread);
  return code;
}

TEST(ThreadTest, TheExitCodeComesFromTheReturnOrFromExitThread) {
  EXPECT_EQ(ExitCodeAfter(CreateThread(nullptr, 0, ReturnsSeven, nullptr, 0, nullptr)), 7u);
  EXPECT_EQ(ExitCodeAfter(CreateThread(nullptr, 0, EndsEarly, nullptr, 0, nullptr)), 42u);
}

TEST(ThreadTest, ARunningThreadIsStillActiveWithItsOwnIdAndSlots) {
  SRun run{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  run.slot = TlsAlloc();
  ASSERT_NE(run.slot, TLS_OUT_OF_INDEXES);
  int mine = 0;
  TlsSetValue(run.slot, &mine);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitsForGo, &run, 0, &id);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(run.go);
  EXPECT_EQ(ExitCodeAfter(thread), 0u);
  EXPECT_EQ(run.seenId, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(run.seenSlot, nullptr);          // a new thread starts with empty slots
  EXPECT_EQ(TlsGetValue(run.slot), &mine);   // and does not change ours
  EXPECT_TRUE(TlsFree(run.slot));
  EXPECT_FALSE(TlsFree(run.slot));
  CloseHandle(run.go);
}

TEST(ThreadTest, PrioritiesZeroToSevenAreKeptOthersRefused) {
  struct Case {
    int level;
    bool accepted;
  };
  HANDLE self = GetCurrentThread();
  const int before = GetThreadPriority(self);
  for (auto [level, accepted] : {Case{3, true}, Case{4, true}, Case{0, true}, Case{7, true}, Case{8, false},
                                 Case{-1, false}}) {
    EXPECT_EQ(SetThreadPriority(self, level) != FALSE, accepted) << level;
    if (accepted)
      EXPECT_EQ(GetThreadPriority(self), level);
    else
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  SetThreadPriority(self, before);
  EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
}

}  // namespace
