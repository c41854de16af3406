// The word a sibling program leaves on the clipboard.
#include "app/ExchangeClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Memory.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/Clipboard.h"

namespace {

struct SBlockCase {
  const char* name;
  std::u16string block;  // exactly the block's units
  bool exchange;
  std::u16string word;
};

TEST(ExchangeClipboardTest, BlocksGiveTheirWordCutAndTerminated) {
  const std::u16string longText(300, u'a');
  const SBlockCase cases[] = {
      {"plain text", std::u16string(u"casa\0", 5), false, u"casa"},
      {"exchange skips its first character", std::u16string(u"\x0003" u"casa\0", 6), true, u"casa"},
      {"exchange of only a NUL", std::u16string(u"\0", 1), true, u""},
      {"exchange of one character", std::u16string(u"x\0", 2), true, u""},
      {"no NUL inside the block", u"casa", false, u""},
      {"long plain text", longText + u'\0', false, std::u16string(254, u'a')},
      {"long exchange block", longText + u'\0', true, std::u16string(254, u'a')},
      {"empty block", u"", true, u""},
  };
  for (const SBlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR word[kExchangeWordSize];
    std::memset(word, 0x55, sizeof word);
    WordFromClipboardBlock(c.block.data(), c.block.size() * sizeof(WCHAR), c.exchange, word);
    EXPECT_EQ(std::u16string(word), c.word);
  }
}

HANDLE Block(const std::u16string& text) {
  const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
  HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
  std::memcpy(block, text.c_str(), bytes);
  return block;
}

TEST(ExchangeClipboardTest, TheLaterFormatOnTheClipboardWins) {
  CHeadlessScreen screen;
  const UINT exchange = RegisterClipboardFormatW(kExchangeFormatName);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Block(u"plain"));
  SetClipboardData(exchange, Block(u"#word"));
  CloseClipboard();
  WCHAR word[kExchangeWordSize];
  ReadExchangeClipboard(nullptr, word);
  EXPECT_EQ(std::u16string(word), u"word");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  ReadExchangeClipboard(nullptr, word);
  EXPECT_EQ(std::u16string(word), u"");
}

}  // namespace
