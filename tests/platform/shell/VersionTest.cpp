#include "platform/shell/Version.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"
#include "platform/user/Window.h"

namespace {

TEST(VersionTest, AnswersAPocketPcOfVersion52) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 2u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_CE);
  // As the programs ask: a buffer of 520 bytes.
  WCHAR type[260] = {};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(type), type, 0));
  EXPECT_EQ(std::u16string(type), u"PocketPC");
}

TEST(VersionTest, WrongSizesAreRefused) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info) - 2;
  EXPECT_FALSE(GetVersionExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetVersionExW(nullptr));
  WCHAR small[8] = {u'x'};
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(small), small, 0));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small[0], u'x');
}

TEST(VersionTest, ATestMaySetAnOlderVersion) {
  SetVersionForTests(3, 0);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 3u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  SetVersionForTests(0, 0);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 2u);
}

}  // namespace
