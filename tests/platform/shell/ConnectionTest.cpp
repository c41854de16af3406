#include "platform/shell/Connection.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

const char kHeading[] = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(ConnectionTest, ADefaultRouteThatIsUpMeansOnline) {
  struct Case {
    std::string table;
    bool online;
  };
  const Case cases[] = {
      {std::string(kHeading) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
      {std::string(kHeading) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
      {std::string(kHeading) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
      {std::string(kHeading), false},
      {"", false},
      // A route line in place of the heading is not read as a route.
      {"eth0\t00000000\t0102A8C0\t0003\n", false},
      {std::string(kHeading) + "eth0\t00000000\t0102A8C0\tzz\n", false},
      {std::string(kHeading) + "eth0\t00000000\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasDefaultRoute(c.table), c.online) << c.table;
}

class ConnectionStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* forced = getenv("KESTRELON_ONLINE");
    if (forced != nullptr)
      m_forced = forced;
    unsetenv("KESTRELON_ONLINE");
    m_table = ::testing::TempDir() + "route-" + std::to_string(getpid());
    SetRouteTablePath(m_table.c_str());
  }
  void TearDown() override {
    SetRouteTablePath(nullptr);
    if (m_forced)
      setenv("KESTRELON_ONLINE", m_forced->c_str(), 1);
    else
      unsetenv("KESTRELON_ONLINE");
    unlink(m_table.c_str());
  }
  std::optional<std::string> m_forced;
  std::string m_table;
};

TEST_F(ConnectionStateTest, TheRouteTableDecidesUnlessTheVariableDoes) {
  std::ofstream(m_table) << kHeading << "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
  DWORD flags = 0;
  EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
  EXPECT_EQ(flags, INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED);
  setenv("KESTRELON_ONLINE", "0", 1);
  EXPECT_FALSE(InternetGetConnectedState(&flags, 0));
  EXPECT_EQ(flags, INTERNET_CONNECTION_OFFLINE);

  std::ofstream(m_table) << kHeading;
  setenv("KESTRELON_ONLINE", "1", 1);
  EXPECT_TRUE(InternetGetConnectedState(&flags, 0));
  // Anything but 0 or 1 leaves it to the table.
  setenv("KESTRELON_ONLINE", "yes", 1);
  EXPECT_FALSE(InternetGetConnectedState(nullptr, 0));
  unlink(m_table.c_str());
  unsetenv("KESTRELON_ONLINE");
  EXPECT_FALSE(InternetGetConnectedState(&flags, 0));
}

}  // namespace
