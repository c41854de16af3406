#include "engine/markup/QsxParam.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/markup/MarkupErrors.h"

namespace {

std::string Text(const CPoolString& s) {
  return std::string(s.GetText(), s.GetLength());
}

CQsxParam Read(const char* text, uint16_t& position, bool& ok) {
  CQsxParam param;
  position = 0;
  ok = param.FromText(CPoolString(text), position);
  return param;
}

TEST(CQsxParam, WritesNumbersInTheirFixedWidths) {
  struct Case {
    int32_t type, number;
    const char* text;
  };
  for (auto [type, number, text] : {Case{kQsxNumber, 7, "n0007"},
                                    {kQsxNumber, 12345, "n2345"},
                                    {kQsxNumber, 65535, "n5535"},
                                    {kQsxLong, -42, "v-00000042"},
                                    {kQsxLong, 0, "v+00000000"},
                                    {kQsxLong, 123456789, "v+23456789"},
                                    {kQsxLong, INT32_MIN, "v-47483648"},
                                    {kQsxLogical, 1, "l1"},
                                    {kQsxLogical, 0x10000, "l0"}})
    EXPECT_EQ(Text(CQsxParam(type, number).ToText()), text) << number;
}

TEST(CQsxParam, OtherTypesWithANumberAreEmpty) {
  CQsxParam param(kQsxString, 5);
  EXPECT_TRUE(param.IsEmpty());
  EXPECT_EQ(param.GetType(), 0);
  EXPECT_EQ(Text(param.ToText()), "");
  EXPECT_EQ(param.GetHash(), 0);
}

TEST(CQsxParam, ReadsBackWhatItWrites) {
  struct Case {
    const char* text;
    int32_t type, number;
    uint16_t end;
  };
  for (auto [text, type, number, end] : {Case{"n2345", kQsxNumber, 2345, 5},
                                         {"v-00000042>", kQsxLong, -42, 10},
                                         {"l1", kQsxLogical, 1, 2},
                                         {"s\"12\"n0001", kQsxString, 12, 5},
                                         {"b00000001x>", kQsxBinary, 0, 10},
                                         {"b0000", kQsxBinary, 0, 5}}) {
    uint16_t position;
    bool ok;
    CQsxParam param = Read(text, position, ok);
    EXPECT_TRUE(ok) << text;
    EXPECT_EQ(param.GetType(), type) << text;
    EXPECT_EQ(param.GetNumber(), number) << text;
    EXPECT_EQ(position, end) << text;
  }
}

TEST(CQsxParam, MalformedTextsFailWhereTheyStop) {
  struct Case {
    const char* text;
    uint16_t position;
    int32_t error;
  };
  for (auto [text, position, error] : {Case{"n12a4", 3, 0},
                                       {"v*00000001", 2, 0},
                                       {"s\"open", 6, 0},
                                       {"sx\"", 2, 0},
                                       {"l2", 1, kmarkup::kMarkupNoMemory},
                                       {"x", 1, 0},
                                       {"", 1, 0}}) {
    CQsxParam param(kQsxNumber, 3);
    uint16_t at = 0;
    EXPECT_FALSE(param.FromText(CPoolString(text), at)) << text;
    EXPECT_TRUE(param.IsEmpty()) << text;
    EXPECT_EQ(at, position) << text;
    EXPECT_EQ(param.GetError(), error) << text;
  }
}

TEST(CQsxParam, StringHoldingAQuoteDoesNotReadBackWhole) {
  CQsxParam param(kQsxString, "a\"b");
  EXPECT_EQ(Text(param.ToText()), "s\"a\"b\"");
  uint16_t position;
  bool ok;
  CQsxParam read = Read("s\"a\"b\"", position, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Text(read.GetText()), "a");
  EXPECT_EQ(position, 4);
}

TEST(CQsxParam, BinaryBytesAreEscapedAndDecoded) {
  const uint8_t bytes[] = {'a', 0, '>'};
  CQsxParam param(kQsxBinary, 3, bytes);
  EXPECT_EQ(Text(param.GetText()), "00000009a\\000\\062");
  EXPECT_EQ(param.GetText().GetLength(), 17u);
  uint16_t length = 0;
  uint8_t* data = param.GetData(length);
  ASSERT_EQ(length, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), std::string("a\0>", 3));
  EngineFreeBytes(data);

  const uint8_t all[] = {10, 13, '<', '\\', 'z'};
  CQsxParam escaped(kQsxBinary, 5, all);
  EXPECT_EQ(Text(escaped.ToText()), "b00000017\\010\\013\\060\\092z");
  data = escaped.GetData(length);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 5), std::string("\n\r<\\z"));
  EngineFreeBytes(data);

  CQsxParam empty(kQsxBinary, 0, nullptr);
  EXPECT_EQ(Text(empty.GetText()), "00000000");
  EXPECT_EQ(empty.GetData(length), nullptr);
  EXPECT_EQ(length, 0);
}

TEST(CQsxParam, UnknownEscapeGivesABackslash) {
  uint16_t position;
  bool ok;
  CQsxParam param = Read("b00000004\\123", position, ok);
  ASSERT_TRUE(ok);
  uint16_t length = 0;
  uint8_t* data = param.GetData(length);
  ASSERT_EQ(length, 1);
  EXPECT_EQ(data[0], '\\');
  EngineFreeBytes(data);
}

// A stored text that ends inside an escape, or is shorter than its count
// field, gives only the bytes really decoded.
TEST(CQsxParam, TruncatedBinaryTextGivesOnlyItsBytes) {
  struct Case {
    const char* text;
    uint16_t length;
  };
  for (auto [text, length] :
       {Case{"b0000000", 0}, {"b", 0}, {"b00000002a\\0", 2}, {"b00000008\\\\092", 2}}) {
    uint16_t position;
    bool ok;
    CQsxParam param = Read(text, position, ok);
    ASSERT_TRUE(ok) << text;
    uint16_t got = 99;
    uint8_t* data = param.GetData(got);
    EXPECT_EQ(got, length) << text;
    EngineFreeBytes(data);
  }
}

TEST(CQsxParam, BlockTooLargeForAStoredTextIsRefused) {
  static uint8_t bytes[32768] = {};
  EXPECT_TRUE(CQsxParam(kQsxBinary, 32768, bytes).IsEmpty());
  // 16384 NULs escape to 65536 characters: too many for the stored text.
  EXPECT_TRUE(CQsxParam(kQsxBinary, 16384, bytes).IsEmpty());
  EXPECT_FALSE(CQsxParam(kQsxBinary, 16000, bytes).IsEmpty());
}

TEST(CQsxParam, EqualityLooksAtTypeAndValue) {
  EXPECT_FALSE(CQsxParam(kQsxNumber, 1) == CQsxParam(kQsxLong, 1));
  EXPECT_FALSE(CQsxParam(kQsxString, "1") == CQsxParam(kQsxNumber, 1));
  EXPECT_TRUE(CQsxParam() == CQsxParam());
  EXPECT_FALSE(CQsxParam() == CQsxParam(kQsxLogical, 0));
  EXPECT_TRUE(CQsxParam(kQsxNumber, 65537) == CQsxParam(kQsxNumber, 1));
  EXPECT_TRUE(CQsxParam(kQsxString, "ab") == CQsxParam(kQsxString, "ab"));
  EXPECT_TRUE(CQsxParam(kQsxString, "ab") != CQsxParam(kQsxString, "AB"));
}

TEST(CQsxParam, HashesByKind) {
  EXPECT_EQ(CQsxParam(kQsxNumber, 5).GetHash(), 54);
  EXPECT_EQ(CQsxParam(kQsxLong, -50).GetHash(), -7);
  EXPECT_EQ(CQsxParam(kQsxString,
                      "\xE9"
                      "A")
                .GetHash(),
            82 + (0xE9 - 256) + 65);
  EXPECT_EQ(CQsxParam(kQsxLogical, 1).GetHash(), 228);
  const uint8_t bytes[] = {'A'};
  EXPECT_EQ(CQsxParam(kQsxBinary, 1, bytes).GetHash(), 140 + 7 * '0' + '1' + 'A');
}

TEST(CQsxValue, KindsSetFromTextsAndNumbers) {
  CQsxLogicalValue logical;
  logical.SetText(CPoolString(""));
  EXPECT_EQ(logical.GetNumber(), 1);
  logical.SetText(CPoolString("0abc"));
  EXPECT_EQ(logical.GetNumber(), 0);
  CQsxNumberValue number;
  number.SetText(CPoolString(" 70001x"));
  EXPECT_EQ(number.GetNumber(), 70001 & 0xFFFF);
  CQsxStringValue text;
  text.SetNumber(0x141);
  EXPECT_EQ(Text(text.GetText()), "A");
  text.SetNumber(0x100);
  EXPECT_EQ(Text(text.GetText()), "");
  text.SetText(CPoolString("-12z"));
  EXPECT_EQ(text.GetNumber(), -12);
}

TEST(CQsxParam, AssigningToItselfKeepsTheValue) {
  CQsxParam param(kQsxNumber, 9);
  CQsxParam copy(param);
  CQsxParam& same = param;
  param = same;
  EXPECT_EQ(param.GetNumber(), 9);
  copy.Release();
  EXPECT_EQ(param.GetNumber(), 9);
  EXPECT_TRUE(copy.IsEmpty());
}

TEST(CQsxParam, RefusedAllocationLeavesAnEmptyParameter) {
  CPoolString text("n0001");
  CQsxParam param;
  bool read = true;
  uint16_t position = 0;
  {
    CAllocationFailureScope refuse;
    param = CQsxParam(kQsxLong, 4);
    EXPECT_TRUE(param.IsEmpty());
    read = param.FromText(text, position);
  }
  EXPECT_FALSE(read);
  EXPECT_EQ(param.GetError(), kmarkup::kMarkupNoMemory);
}

}  // namespace
