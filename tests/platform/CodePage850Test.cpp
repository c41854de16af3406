#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage850, EveryByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    char in[2] = {static_cast<char>(b), 0};
    WCHAR wide[2] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_850, 0, in, -1, wide, 2), 2) << b;
    char out[2] = {};
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_850, 0, wide, -1, out, 2, nullptr, &usedDefault), 2) << b;
    EXPECT_EQ(static_cast<unsigned char>(out[0]), b);
    EXPECT_FALSE(usedDefault) << b;
  }
}

TEST(CodePage850, KnownBytesAndDefaultCharacter) {
  struct Case {
    unsigned char byte;
    WCHAR unit;
  };
  for (auto [byte, unit] : {Case{0x80, 0x00C7}, {0xA4, 0x00F1}, {0xA5, 0x00D1}, {0x9C, 0x00A3},
                            {0xBE, 0x00A5}, {0xA8, 0x00BF}, {0xAD, 0x00A1}, {0xFF, 0x00A0}})
    EXPECT_EQ(Oem850ByteToWide(byte), unit) << int(byte);
  // The euro sign and the curly quotes of Windows-1252 are not in 850.
  const WCHAR text[] = {u'\u00E1', 0x20AC, 0x201C, 0};
  char out[4] = {};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_850, 0, text, -1, out, 4, nullptr, &usedDefault), 4);
  EXPECT_STREQ(out, "\xA0??");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_850, 0, text, -1, out, 4, "#", nullptr), 4);
  EXPECT_STREQ(out, "\xA0##");
}
