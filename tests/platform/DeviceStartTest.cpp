// The calls a program makes to the device's start program: over the
// session's socket to a listener, and through the test hook.
#include "platform/DeviceStart.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/Thread.h"

namespace {

class DeviceStartTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* session = getenv("KESTRELON_SESSION");
    m_hadSession = session != nullptr;
    if (m_hadSession)
      m_savedSession = session;
    setenv("KESTRELON_SESSION", ("kdevstart" + std::to_string(GetCurrentProcessId())).c_str(), 1);
  }
  void TearDown() override {
    SetDeviceStartReporterForTests(nullptr);
    if (m_hadSession)
      setenv("KESTRELON_SESSION", m_savedSession.c_str(), 1);
    else
      unsetenv("KESTRELON_SESSION");
  }
  bool m_hadSession = false;
  std::string m_savedSession;
};

TEST_F(DeviceStartTest, StartedAndRestartReachTheListenerOfTheSession) {
  EXPECT_FALSE(SignalStarted(51));  // nobody listens yet
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  CDeviceStartListener listener;
  ASSERT_TRUE(listener.Open());
  std::vector<std::pair<EDeviceStartRequest, DWORD>> got;
  std::thread serve([&] {
    for (int i = 0; i < 2; ++i) {
      EDeviceStartRequest request{};
      DWORD number = 0;
      if (listener.Next(request, number, 5000))
        got.emplace_back(request, number);
    }
  });
  EXPECT_TRUE(SignalStarted(51));
  DWORD returned = 7;
  EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, &returned));
  EXPECT_EQ(returned, 0u);
  serve.join();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::make_pair(EDeviceStartRequest::Started, DWORD{51}));
  EXPECT_EQ(got[1].first, EDeviceStartRequest::Reboot);
  EDeviceStartRequest request{};
  DWORD number = 0;
  EXPECT_FALSE(listener.Next(request, number, 10));  // nothing more came
  CDeviceStartListener second;
  EXPECT_FALSE(second.Open());  // one start program a session
}

TEST_F(DeviceStartTest, OtherControlCodesAreNotSupportedAndTheHookTakesTheRequests) {
  EXPECT_FALSE(KernelIoControl(0x01010040, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  std::vector<DWORD> started;
  SetDeviceStartReporterForTests([&](EDeviceStartRequest request, DWORD value) {
    if (request == EDeviceStartRequest::Started)
      started.push_back(value);
    return value != 0;
  });
  EXPECT_TRUE(SignalStarted(52));
  EXPECT_FALSE(SignalStarted(0));
  EXPECT_EQ(started, (std::vector<DWORD>{52, 0}));
}

}  // namespace
