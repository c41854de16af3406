#include "platform/shell/MenuBarRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Bytes(const std::vector<WORD>& words) {
  std::vector<BYTE> out;
  for (WORD word : words) {
    out.push_back(static_cast<BYTE>(word & 0xFF));
    out.push_back(static_cast<BYTE>(word >> 8));
  }
  return out;
}

TEST(MenuBarRecordsTest, ButtonsAreReadFieldByField) {
  const std::vector<BYTE> bytes = Bytes({664, 2, 0xFFFE, 45049, 4, 0x18, 204, 0, 0, 0xFFFE, 45048, 4, 0x18, 203, 0, 1});
  SMenuBarRecords read;
  ASSERT_TRUE(ReadMenuBarRecords(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.menuId, 664);
  ASSERT_EQ(read.buttons.size(), 2u);
  EXPECT_EQ(read.buttons[0].image, 0xFFFE);
  EXPECT_EQ(read.buttons[0].command, 45049);
  EXPECT_EQ(read.buttons[0].state, 4);
  EXPECT_EQ(read.buttons[0].style, 0x18);
  EXPECT_EQ(read.buttons[0].stringId, 204);
  EXPECT_EQ(read.buttons[0].submenu, 0);
  EXPECT_EQ(read.buttons[1].command, 45048);
  EXPECT_EQ(read.buttons[1].submenu, 1);
}

TEST(MenuBarRecordsTest, CountsPassingTheBytesAreRefused) {
  struct Case {
    std::vector<BYTE> bytes;
    bool read;
  };
  std::vector<BYTE> oneShort = Bytes({664, 1, 0xFFFE, 45049, 4, 0x18, 204, 0, 0});
  oneShort.pop_back();
  const Case cases[] = {
      {Bytes({664, 0}), true},
      {Bytes({664}), false},
      {{}, false},
      {oneShort, false},
      {Bytes({664, 2, 0xFFFE, 45049, 4, 0x18, 204, 0, 0}), false},
      {Bytes({664, 0xFFFF}), false},
      // Bytes past the last button are left alone.
      {Bytes({664, 1, 0xFFFE, 45049, 4, 0x18, 204, 0, 0, 7}), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    SMenuBarRecords read;
    read.buttons.resize(3);
    EXPECT_EQ(ReadMenuBarRecords(cases[i].bytes.data(), cases[i].bytes.size(), read), cases[i].read);
    if (!cases[i].read) {
      EXPECT_TRUE(read.buttons.empty());
    }
  }
}

}  // namespace
