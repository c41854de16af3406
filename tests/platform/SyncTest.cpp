#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Error.h"
#include "platform/Thread.h"

namespace {

struct SWaitArgs {
  HANDLE object;
  DWORD timeout;
  DWORD answer = 0;
};

DWORD WaitOnce(LPVOID parameter) {
  auto* args = static_cast<SWaitArgs*>(parameter);
  args->answer = WaitForSingleObject(args->object, args->timeout);
  return 0;
}

DWORD TakeAndEnd(LPVOID parameter) {
  WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
  return 0;  // ends still owning the mutex
}

void Join(HANDLE thread) {
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(SyncTest, AnAutoResetEventReleasesOneWaitAndResets) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(SyncTest, AManualResetEventStaysSignalledUntilReset) {
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(SyncTest, ASetFromAnotherThreadEndsAnInfiniteWait) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SWaitArgs args{event, INFINITE};
  HANDLE thread = CreateThread(nullptr, 0, WaitOnce, &args, 0, nullptr);
  SetEvent(event);
  Join(thread);
  EXPECT_EQ(args.answer, WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST(SyncTest, WaitingForAnyAnswersTheFirstSignalledAndForAllWaitsForEach) {
  HANDLE events[3] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
  SetEvent(events[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
  for (HANDLE event : events)
    CloseHandle(event);
}

TEST(SyncTest, BadHandlesAndCountsFailTheWait) {
  int notAnObject = 0;
  EXPECT_EQ(WaitForSingleObject(&notAnObject, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HANDLE none[1] = {nullptr};
  EXPECT_EQ(WaitForMultipleObjects(0, none, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, none, FALSE, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(nullptr));
}

TEST(SyncTest, AMutexIsRecursiveForItsOwnerAndOnlyTheOwnerReleasesIt) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  SWaitArgs other{mutex, 0};
  Join(CreateThread(nullptr, 0, WaitOnce, &other, 0, nullptr));
  EXPECT_EQ(other.answer, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  CloseHandle(mutex);
}

TEST(SyncTest, AMutexWhoseOwnerThreadEndedIsAbandoned) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  Join(CreateThread(nullptr, 0, TakeAndEnd, mutex, 0, nullptr));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

class NamedMutexTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "named-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    SetNamedObjectFolderForTests(m_folder.c_str());
  }
  void TearDown() override {
    SetNamedObjectFolderForTests(nullptr);
    std::string command = "rm -rf '" + m_folder + "'";
    (void)!system(command.c_str());
  }
  std::string m_folder;
};

TEST_F(NamedMutexTest, ASecondCreatorInTheProcessGetsTheSameMutex) {
  HANDLE first = CreateMutexW(nullptr, TRUE, u"Kv\\Single");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexW(nullptr, TRUE, u"Kv\\Single");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // the same owner thread
  EXPECT_TRUE(ReleaseMutex(second));
  EXPECT_TRUE(ReleaseMutex(first));
  CloseHandle(second);
  CloseHandle(first);
}

TEST_F(NamedMutexTest, AnotherProcessSeesItExistAndGetsItAbandonedAfterAKill) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"Wendrel.Instance");
    const char byte = GetLastError() == ERROR_SUCCESS && mutex != nullptr ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 1);
  HANDLE mutex = CreateMutexW(nullptr, TRUE, u"Wendrel.Instance");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);  // held by the child
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
  // Nobody has it open now: a new creator is the first again.
  HANDLE again = CreateMutexW(nullptr, FALSE, u"Wendrel.Instance");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  ReleaseMutex(again);
  CloseHandle(again);
}

TEST_F(NamedMutexTest, NamesCannotLeaveTheFolder) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"../../etc/x");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(access((m_folder + "/%002E%002E%002F%002E%002E%002Fetc%002Fx.mutex").c_str(), F_OK), 0);
  CloseHandle(mutex);
}

struct SCounter {
  CRITICAL_SECTION section;
  long value = 0;
};

DWORD CountUp(LPVOID parameter) {
  auto* counter = static_cast<SCounter*>(parameter);
  for (int i = 0; i < 20000; ++i) {
    EnterCriticalSection(&counter->section);
    EnterCriticalSection(&counter->section);  // recursive
    ++counter->value;
    LeaveCriticalSection(&counter->section);
    LeaveCriticalSection(&counter->section);
  }
  return 0;
}

TEST(SyncTest, ACriticalSectionKeepsTwoThreadsFromLosingCounts) {
  SCounter counter;
  InitializeCriticalSection(&counter.section);
  HANDLE threads[2] = {CreateThread(nullptr, 0, CountUp, &counter, 0, nullptr),
                       CreateThread(nullptr, 0, CountUp, &counter, 0, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(counter.value, 40000);
  EXPECT_TRUE(TryEnterCriticalSection(&counter.section));
  LeaveCriticalSection(&counter.section);
  CloseHandle(threads[0]);
  CloseHandle(threads[1]);
  DeleteCriticalSection(&counter.section);
}

TEST(SyncTest, InterlockedCallsAnswerAsTheDeviceDoes) {
  LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(value, 12);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
}

}  // namespace
