#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "platform/Sync.h"
#include "platform/Thread.h"

namespace {

class VirtualClockTest : public ::testing::Test {
protected:
  void SetUp() override { InstallVirtualClock(1000); }
  void TearDown() override { RemoveVirtualClock(); }
};

DWORD SleepThenSet(LPVOID parameter) {
  Sleep(250);
  SetEvent(static_cast<HANDLE>(parameter));
  Sleep(1000);
  return 0;
}

TEST_F(VirtualClockTest, SleepMovesTimeByItsLengthAlone) {
  EXPECT_EQ(GetTickCount(), 1000u);
  Sleep(7000);
  EXPECT_EQ(GetTickCount(), 8000u);
}

TEST_F(VirtualClockTest, ATimeOutEndsAtItsVirtualDeadline) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 500), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount(), 1500u);
  CloseHandle(event);
}

TEST_F(VirtualClockTest, TimeJumpsOnlyWhenEveryThreadWaits) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, SleepThenSet, event, 0, nullptr);
  // The worker's 250 ms come before this wait's 600: the event wins.
  EXPECT_EQ(WaitForSingleObject(event, 600), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount(), 1250u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount(), 2250u);
  CloseHandle(thread);
  CloseHandle(event);
}

TEST(ClockTest, WithoutTheVirtualClockTimeIsReal) {
  EXPECT_FALSE(VirtualClockInstalled());
  const DWORD before = GetTickCount();
  Sleep(2);
  EXPECT_GE(GetTickCount() - before, 2u);
}

}  // namespace
