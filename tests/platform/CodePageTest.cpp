#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    char in[2] = {static_cast<char>(b), 0};
    WCHAR wide[2] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in, -1, wide, 2), 2) << b;
    char out[2] = {};
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, out, 2, nullptr, &usedDefault), 2) << b;
    EXPECT_EQ(static_cast<unsigned char>(out[0]), b);
    EXPECT_FALSE(usedDefault) << b;
  }
}

TEST(CodePage, KnownUnitsAndUnmappable) {
  struct Case { unsigned char byte; WCHAR unit; };
  for (auto [byte, unit] : {Case{0x80, 0x20AC}, {0x86, 0x2020}, {0x81, 0x0081}, {0x9D, 0x009D},
                            {0xE9, 0x00E9}, {0x9F, 0x0178}, {0x41, 0x0041}})
    EXPECT_EQ(AnsiByteToWide(byte), unit) << int(byte);

  const WCHAR text[] = {u'a', 0x0416, 0x20AC, 0};
  char out[4] = {};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 4, nullptr, &usedDefault), 4);
  EXPECT_STREQ(out, "a?\x80");
  EXPECT_TRUE(usedDefault);
}

TEST(CodePage, SizeQueryAndShortBuffer) {
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
  WCHAR small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", -1, small, 2), 0);
}
