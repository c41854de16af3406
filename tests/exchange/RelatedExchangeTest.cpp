#include "exchange/RelatedExchange.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/FileMapping.h"
#include "platform/Handle.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"

namespace {

// A name of this test run's own, so that parallel runs never meet.
std::u16string Name(const char* what) {
  const std::string text = std::string(what) + std::to_string(getpid());
  return std::u16string(text.begin(), text.end());
}

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

// The block's bytes as a reader would map them, for damaging.
BYTE* MapBlock(const std::u16string& name, HANDLE& mapping) {
  const std::u16string block = name + u"_RELATED_MEMORY";
  mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, block.c_str());
  return mapping != nullptr ? static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
}

void Put32(BYTE* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

TEST(CRelatedExchange, RecordsReachTheReaderInOrder) {
  const std::u16string name = Name("order");
  CRelatedExchange writer;
  ASSERT_EQ(writer.Init(u"Main", name.c_str(), 256), kRelatedOk);
  // Header: used size, T = 10 for "Main" and its NUL, the title.
  EXPECT_EQ(writer.GetUsedSize(), 18u);
  const std::vector<BYTE> ten = Bytes("0123456789");
  ASSERT_EQ(writer.AddData(ten.data(), 10, 7), kRelatedOk);
  ASSERT_EQ(writer.AddData("ab", 2, 8), kRelatedOk);
  EXPECT_EQ(writer.GetUsedSize(), 18u + 18u + 10u);

  CRelatedExchange reader;
  ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
  int32_t type = 0;
  uint32_t length = 0;
  ASSERT_EQ(reader.GetData(&type, nullptr, &length), kRelatedOk);  // a look
  EXPECT_EQ(type, 7);
  EXPECT_EQ(length, 10u);
  BYTE four[4];
  length = sizeof four;
  ASSERT_EQ(reader.GetData(&type, four, &length), kRelatedOk);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::memcmp(four, "0123", 4), 0);
  BYTE rest[16];
  length = sizeof rest;
  ASSERT_EQ(reader.GetData(&type, rest, &length), kRelatedOk);
  EXPECT_EQ(type, 8);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(reader.GetData(&type, rest, &length), kRelatedNoMoreRecords);
  EXPECT_EQ(reader.Flush(), kRelatedOk);
  ASSERT_EQ(reader.GetData(&type, nullptr, &length), kRelatedOk);
  EXPECT_EQ(type, 7);
}

TEST(CRelatedExchange, RolesNamesAndArguments) {
  const std::u16string name = Name("roles");
  CRelatedExchange writer;
  EXPECT_EQ(writer.Init(u"T", name.c_str(), 0), kRelatedMissingArgument);
  EXPECT_EQ(writer.Init(nullptr, name.c_str(), 8), kRelatedMissingArgument);
  EXPECT_EQ(writer.Open(nullptr), kRelatedMissingArgument);
  CRelatedExchange none;
  int32_t type = 0;
  uint32_t length = 0;
  EXPECT_EQ(none.Open(Name("nobody").c_str()), kRelatedNotOpen);
  EXPECT_EQ(none.GetFlags(), 0u);
  HANDLE left = OpenFileMappingW(FILE_MAP_READ, FALSE, (Name("nobody") + u"_RELATED_MEMORY").c_str());
  EXPECT_EQ(left, nullptr);
  EXPECT_EQ(none.GetData(&type, nullptr, &length), kRelatedNotOpen);
  EXPECT_EQ(none.End(), kRelatedNotOpen);
  EXPECT_EQ(none.Flush(), kRelatedNotOpen);
  EXPECT_EQ(none.GetUsedSize(), 0u);

  ASSERT_EQ(writer.Init(u"T", name.c_str(), 64), kRelatedOk);
  EXPECT_EQ(writer.Open(name.c_str()), kRelatedWrongRole);
  EXPECT_EQ(writer.AddData(nullptr, 3, 1), kRelatedMissingArgument);
  EXPECT_EQ(writer.AddData("x", 0, 1), kRelatedMissingArgument);
  CRelatedExchange second;
  EXPECT_EQ(second.Init(u"U", name.c_str(), 64), kRelatedWrongRole);
  ASSERT_EQ(second.Open(name.c_str()), kRelatedOk);
  EXPECT_EQ(second.Init(u"U", name.c_str(), 64), kRelatedWrongRole);
  EXPECT_EQ(second.AddData("x", 1, 1), kRelatedNotOpen);
  EXPECT_EQ(second.GetData(&type, nullptr, &length), kRelatedNoMoreRecords);
  // A record that would pass the block's 128 bytes is not written.
  std::vector<BYTE> big(120, 1);
  EXPECT_EQ(writer.AddData(big.data(), 120, 1), kRelatedNoRoom);
  EXPECT_EQ(writer.GetUsedSize(), 12u);
  // A name whose block name would pass 255 characters opens nothing.
  const std::u16string longName(250, u'n');
  CRelatedExchange third;
  EXPECT_EQ(third.Init(u"T", longName.c_str(), 8), kRelatedNotOpen);
}

TEST(CRelatedExchange, ASecondInitRewindsAndTheHeaderStays) {
  const std::u16string name = Name("rewind");
  CRelatedExchange writer;
  ASSERT_EQ(writer.Init(u"Title", name.c_str(), 128), kRelatedOk);
  ASSERT_EQ(writer.AddData("first", 5, 1), kRelatedOk);
  ASSERT_EQ(writer.Init(u"Other", Name("other").c_str(), 9), kRelatedOk);
  ASSERT_EQ(writer.AddData("2nd", 3, 2), kRelatedOk);
  CRelatedExchange reader;
  ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
  int32_t type = 0;
  char data[8] = {};
  uint32_t length = sizeof data;
  ASSERT_EQ(reader.GetData(&type, data, &length), kRelatedOk);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(std::string(data, length), "2nd");
  // The used size follows the last write; the old record's bytes lie past it.
  EXPECT_EQ(reader.GetData(&type, data, &length), kRelatedNoMoreRecords);
}

TEST(CRelatedExchange, WordsAreStoredWithTheirNumberAndFourTexts) {
  const std::u16string name = Name("words");
  CRelatedExchange writer;
  ASSERT_EQ(writer.Init(u"T", name.c_str(), 256), kRelatedOk);
  WCHAR text[] = u"casa";
  RelatedWord word{10, text, nullptr, nullptr, nullptr};
  ASSERT_EQ(writer.AddWord(&word, 2), kRelatedOk);
  CRelatedExchange reader;
  ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
  int32_t type = 0;
  uint32_t length = 0;
  ASSERT_EQ(reader.GetData(&type, nullptr, &length), kRelatedOk);
  EXPECT_EQ(length, 18u);
  RelatedWord read{};
  ASSERT_EQ(reader.GetWord(&read, &type), kRelatedOk);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(read.number, 10);
  ASSERT_NE(read.s1, nullptr);
  EXPECT_EQ(std::u16string(read.s1), u"casa");
  EXPECT_EQ(read.s2, nullptr);
  EXPECT_EQ(read.s4, nullptr);
  EXPECT_EQ(FreeWordBuffer(&read), 0);
  EXPECT_EQ(reader.GetWord(&read, &type), kRelatedNoMoreRecords);
}

TEST(CRelatedExchange, ABlockThatLiesIsMalformedNeverReadPast) {
  struct Case {
    const char* damage;
    void (*apply)(BYTE* block);
    int32_t status;
  };
  const Case cases[] = {
      {"no title", [](BYTE* b) { Put32(b + 4, 0); }, kRelatedMalformed},
      {"a title past the block", [](BYTE* b) { Put32(b + 4, 1000); }, kRelatedMalformed},
      {"a used size past the block", [](BYTE* b) { Put32(b, 100000); }, kRelatedMalformed},
      {"a record longer than the used size", [](BYTE* b) { Put32(b + 12 + 4, 90); }, kRelatedMalformed},
      {"a word without its NUL", [](BYTE* b) { b[12 + 8 + 2 + 2] = 'x'; b[12 + 8 + 2 + 3] = 0; }, kRelatedMalformed},
  };
  for (const Case& c : cases) {
    const std::u16string name = Name("lies");
    CRelatedExchange writer;
    ASSERT_EQ(writer.Init(u"T", name.c_str(), 32), kRelatedOk);
    // One record: a word {1, "a"} of 2 + 4 + 2 + 2 + 2 bytes (T = 4 here).
    WCHAR a[] = u"a";
    RelatedWord word{1, a, nullptr, nullptr, nullptr};
    ASSERT_EQ(writer.AddWord(&word, 1), kRelatedOk);
    HANDLE mapping = nullptr;
    BYTE* block = MapBlock(name, mapping);
    ASSERT_NE(block, nullptr);
    c.apply(block);
    CRelatedExchange reader;
    ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
    RelatedWord read{};
    int32_t type = 0;
    EXPECT_EQ(reader.GetWord(&read, &type), c.status) << c.damage;
    UnmapViewOfFile(block);
    CloseHandle(mapping);
  }
}

TEST(CRelatedExchange, ASecondProcessCannotTakeAUsedName) {
  const std::u16string name = Name("taken");
  CRelatedExchange writer;
  ASSERT_EQ(writer.Init(u"T", name.c_str(), 16), kRelatedOk);
  const pid_t child = fork();
  if (child == 0) {
    CRelatedExchange other;
    _exit(other.Init(u"U", name.c_str(), 16));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kRelatedWrongRole);
}

TEST(CRelatedExchange, TheEndMessageGoesOnceToTheWindowWithTheTitle) {
  CHeadlessScreen screen(SIZE{240, 320});
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"ExchangeTest";
  RegisterClassW(&cls);
  const std::u16string title = u"Translator " + Name("t");
  HWND window = CreateWindowExW(0, u"ExchangeTest", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  auto endMessages = [&] {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, kRelatedEndMessage, kRelatedEndMessage, PM_REMOVE)) {
      EXPECT_EQ(msg.wParam, 0u);
      EXPECT_GT(msg.lParam, 0);
      ++n;
    }
    return n;
  };
  {
    const std::u16string name = Name("end1");
    CRelatedExchange writer;
    ASSERT_EQ(writer.Init(title.c_str(), name.c_str(), 64), kRelatedOk);
    CRelatedExchange reader;
    ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
    EXPECT_EQ(reader.SetEnd(), kRelatedOk);
    EXPECT_EQ(reader.SetEnd(), kRelatedOk);
    EXPECT_EQ(reader.End(), kRelatedOk);
    EXPECT_EQ(endMessages(), 1);
  }
  {
    const std::u16string name = Name("end2");
    CRelatedExchange writer;
    ASSERT_EQ(writer.Init(title.c_str(), name.c_str(), 64), kRelatedOk);
    CRelatedExchange reader;
    ASSERT_EQ(reader.Open(name.c_str()), kRelatedOk);
    EXPECT_EQ(reader.End(), kRelatedOk);
    EXPECT_EQ(endMessages(), 1);
    EXPECT_EQ(writer.End(), kRelatedOk);
    EXPECT_EQ(endMessages(), 0);
  }
  DestroyWindow(window);
  RunThreadEndHooks();
  UnregisterClassW(u"ExchangeTest", nullptr);
}
