#include "platform/user/WindowFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

SWindowFrame FullAnswer() {
  SWindowFrame frame;
  frame.kind = kFrameAnswer;
  frame.window = 0x0000123410010ull;
  frame.message = 0x631;
  frame.flags = kFrameHasText;
  frame.wParam = 0xFFFFFFFFFFFFFFFFull;
  frame.lParam = 7;
  frame.extra = 10;
  frame.result = -2;
  frame.status = 5;
  frame.timeout = 2000;
  TextToFrameData(u"intl", frame.data);
  frame.windows.push_back(SFrameWindow{0x1234ull << 32 | 0x10010, 0x1234, 9, RECT{-5, 6, 100, 200}, u"Wendrel",
                                       u"Cards \u00e9"});
  frame.windows.push_back(SFrameWindow{0x1234ull << 32 | 0x10014, 0x1234, 9, RECT{}, u"", u""});
  return frame;
}

std::vector<BYTE> Bytes(const SWindowFrame& frame) {
  std::vector<BYTE> bytes;
  EncodeWindowFrame(frame, bytes);
  return bytes;
}

void Put32(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

TEST(WindowFrameTest, AFrameReadsBackFieldForField) {
  const SWindowFrame frame = FullAnswer();
  const std::vector<BYTE> bytes = Bytes(frame);
  SWindowFrame read;
  ASSERT_TRUE(ParseWindowFrame(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.kind, frame.kind);
  EXPECT_EQ(read.window, frame.window);
  EXPECT_EQ(read.message, frame.message);
  EXPECT_EQ(read.flags, frame.flags);
  EXPECT_EQ(read.wParam, frame.wParam);
  EXPECT_EQ(read.lParam, frame.lParam);
  EXPECT_EQ(read.extra, frame.extra);
  EXPECT_EQ(read.result, frame.result);
  EXPECT_EQ(read.status, frame.status);
  EXPECT_EQ(read.timeout, frame.timeout);
  EXPECT_EQ(read.data, frame.data);
  ASSERT_EQ(read.windows.size(), 2u);
  EXPECT_EQ(read.windows[0].window, frame.windows[0].window);
  EXPECT_EQ(read.windows[0].threadId, 9u);
  EXPECT_EQ(read.windows[0].rect.left, -5);
  EXPECT_EQ(read.windows[0].rect.bottom, 200);
  EXPECT_EQ(read.windows[0].className, u"Wendrel");
  EXPECT_EQ(read.windows[0].title, u"Cards \u00e9");
  EXPECT_EQ(read.windows[1].title, u"");
}

TEST(WindowFrameTest, APostIsTheseBytes) {
  const std::vector<BYTE> expected = {
      0x4B, 0x53, 0x57, 0x4E, 0x01, 0x00, 0x03, 0x00, 0x42, 0x00, 0x00, 0x00,  // magic, version, kind, length
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // window
      0x31, 0x06, 0x00, 0x00,                          // message
      0x00, 0x00, 0x00, 0x00,                          // flags
      0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // wParam
      0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // lParam
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // extra
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // result
      0x00, 0x00, 0x00, 0x00,                          // status
      0xD0, 0x07, 0x00, 0x00,                          // timeout
      0x02, 0x00, 0x00, 0x00, 0x61, 0x00,              // data
      0x00, 0x00, 0x00, 0x00,                          // no windows
  };
  SWindowFrame frame;
  frame.kind = kFramePost;
  frame.window = 0x0102030405060708ull;
  frame.message = 0x631;
  frame.wParam = 7;
  frame.lParam = 9;
  frame.result = -1;
  frame.timeout = 2000;
  frame.data = {0x61, 0x00};
  EXPECT_EQ(Bytes(frame), expected);
  SWindowFrame read;
  ASSERT_TRUE(ParseWindowFrame(expected.data(), expected.size(), read));
  EXPECT_EQ(read.window, frame.window);
  EXPECT_EQ(read.message, 0x631u);
  EXPECT_EQ(read.result, -1);
  EXPECT_EQ(read.data, frame.data);
}

// Offsets in the encoded FullAnswer: header 12, fixed body 56, data size
// at 68, data (8 bytes) at 72, entry count at 80, first entry at 84 (its
// class name's length at 84 + 32).
TEST(WindowFrameTest, FramesThatFailAFieldCheckAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> damage;
  };
  const Case cases[] = {
      {"another magic", [](std::vector<BYTE>& b) { b[0] ^= 1; }},
      {"another version", [](std::vector<BYTE>& b) { b[4] = 2; }},
      {"an unknown kind", [](std::vector<BYTE>& b) { b[6] = 0x42; }},
      {"a length longer than the bytes", [](std::vector<BYTE>& b) { Put32(b, 8, static_cast<DWORD>(b.size())); }},
      {"a length shorter than the body", [](std::vector<BYTE>& b) { Put32(b, 8, static_cast<DWORD>(b.size() - 13)); }},
      {"a length beyond the limit", [](std::vector<BYTE>& b) { Put32(b, 8, 0xFFFFFFF0); }},
      {"a header cut short", [](std::vector<BYTE>& b) { b.resize(11); }},
      {"a body cut short", [](std::vector<BYTE>& b) { b.resize(b.size() - 1); Put32(b, 8, static_cast<DWORD>(b.size() - 12)); }},
      {"unknown flags", [](std::vector<BYTE>& b) { b[24] |= 0x80; }},
      {"a message beyond 16 bits", [](std::vector<BYTE>& b) { Put32(b, 20, 0x10000); }},
      {"data larger than the body", [](std::vector<BYTE>& b) { Put32(b, 68, 0x1000); }},
      {"data beyond the limit", [](std::vector<BYTE>& b) { Put32(b, 68, kFrameMaxData + 1); }},
      {"text data of an odd size", [](std::vector<BYTE>& b) {
         Put32(b, 68, 7);
         b.erase(b.begin() + 79);
         Put32(b, 8, static_cast<DWORD>(b.size() - 12));
       }},
      {"more entries than the bytes hold", [](std::vector<BYTE>& b) { Put32(b, 80, 3); }},
      {"an entry count beyond the limit", [](std::vector<BYTE>& b) { Put32(b, 80, 0xFFFFFFFF); }},
      {"a class name longer than the entry", [](std::vector<BYTE>& b) { b[116] = 0xFF; b[117] = 0x00; }},
      {"a class name beyond the limit", [](std::vector<BYTE>& b) { b[116] = 0xFF; b[117] = 0xFF; }},
      {"bytes left over", [](std::vector<BYTE>& b) { b.push_back(0); Put32(b, 8, static_cast<DWORD>(b.size() - 12)); }},
      {"entries in a request", [](std::vector<BYTE>& b) { b[6] = static_cast<BYTE>(kFrameSend); }},
  };
  const std::vector<BYTE> good = Bytes(FullAnswer());
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    c.damage(bytes);
    SWindowFrame read;
    EXPECT_FALSE(ParseWindowFrame(bytes.data(), bytes.size(), read)) << c.what;
  }
}

TEST(WindowFrameTest, LongNamesAreCutToTheLimit) {
  SWindowFrame frame;
  frame.kind = kFrameAnswer;
  frame.windows.push_back(SFrameWindow{});
  frame.windows[0].title.assign(kFrameMaxText + 10, u'a');
  const std::vector<BYTE> bytes = Bytes(frame);
  SWindowFrame read;
  ASSERT_TRUE(ParseWindowFrame(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.windows[0].title.size(), kFrameMaxText);
}

}  // namespace
