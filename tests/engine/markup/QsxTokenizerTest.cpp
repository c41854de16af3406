#include "engine/markup/QsxTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/markup/MarkupFileTree.h"

namespace {

// A source over a string in memory, as the file source behaves: Back moves
// the position back, Next at the end answers the end without moving.
class CStringSource : public CQsxSource {
public:
  explicit CStringSource(std::string bytes) : m_bytes(std::move(bytes)) {}
  uint16_t Next() override {
    if (m_position >= m_bytes.size())
      return kQsxSourceEnd;
    return static_cast<uint8_t>(m_bytes[m_position++]);
  }
  void Rewind() override { m_position = 0; }
  void Back(int16_t count) override {
    m_position = m_position > static_cast<size_t>(count) ? m_position - count : 0;
  }
  CPoolString GetCurrent() const override { return CPoolString(); }
  size_t Position() const { return m_position; }

private:
  std::string m_bytes;
  size_t m_position = 0;
};

using Items = std::vector<std::pair<int, std::string>>;

Items Tokens(const std::string& input, bool* malformed = nullptr) {
  CStringSource source(input);
  CQsxTokenizer tokenizer(&source);
  Items items;
  for (int i = 0; i < 64; ++i) {
    int16_t kind = tokenizer.NextItem();
    if (kind == kQsxItemEnd) {
      if (malformed != nullptr)
        *malformed = tokenizer.IsMalformed();
      break;
    }
    CPoolString text = tokenizer.GetCurrent();
    items.emplace_back(kind, std::string(text.GetText(), text.GetLength()));
  }
  return items;
}

struct TokenCase {
  std::string input;
  Items items;
  bool malformed;
};

TEST(QsxTokenizerTest, CutsTheMarkupIntoItems) {
  const TokenCase cases[] = {
      {"", {}, false},
      {"Hello<cb1><cc1>world", {{0, "Hello"}, {6, "<cb1><cc1>"}, {0, "world"}}, false},
      {"<pb0><pa1n0400>x", {{3, "<pb0>"}, {3, "<pa1n0400>"}, {0, "x"}}, false},
      {"<sa0l1><sZ0><sb0l0n0000n0000>", {{2, "<sa0l1><sZ0>"}, {2, "<sb0l0n0000n0000>"}}, false},
      {"<dx0><da0>", {{1, "<dx0>"}, {1, "<da0>"}}, false},
      {"<ex0><ey0>", {{4, "<ex0>"}, {4, "<ey0>"}}, false},
      {"<xa1><xb0>t", {{5, "<xa1><xb0>"}, {0, "t"}}, false},
      {"<sa1><cb1>", {{2, "<sa1>"}, {6, "<cb1>"}}, false},
      {"<de0n1024><cb1><pa1n0001><df0>rest",
       {{7, "<de0n1024><cb1><pa1n0001><df0>"}, {0, "rest"}},
       false},
      {"<dx0><de0n1024><df1>", {{1, "<dx0>"}, {7, "<de0n1024><df1>"}}, false},
      // A '>' inside a string parameter ends the code there.
      {"<cf1s\"a>b\">", {{6, "<cf1s\"a>"}, {0, "b\">"}}, false},
      // Malformed: a bad switch, a cut code, a style entry broken by text or
      // the end, a df code without its switch.
      {"<sa2>", {}, true},
      {"<sa", {}, true},
      {"ok<sa0l1", {{0, "ok"}}, true},
      {"<de0n1024>text<df0>", {}, true},
      {"<de0n1024><cb1>", {}, true},
      {"<de0n1024><dfx>", {}, true},
      {"<", {}, true},
      {std::string("<\0a1>", 5), {}, true},
      {std::string("<sa0s\"\0\">", 10), {}, true},
      {std::string("<sa0>\0x", 7), {{2, "<sa0>"}, {0, "x"}}, false},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.input.c_str());
    bool malformed = false;
    EXPECT_EQ(Tokens(c.input, &malformed), c.items);
    EXPECT_EQ(malformed, c.malformed);
  }
}

TEST(QsxTokenizerTest, AnItemGivenBackIsReadAgainWhole) {
  // Also a malformed one: the body meets it again from its first character.
  for (const char* input : {"<cb1><cc1>x", "<sa2>x", "<sa0l1"}) {
    SCOPED_TRACE(input);
    CStringSource source(input);
    CQsxTokenizer tokenizer(&source);
    int16_t first = tokenizer.NextItem();
    CPoolString text = tokenizer.GetCurrent();
    tokenizer.Back(1);
    EXPECT_EQ(source.Position(), 0u);
    EXPECT_EQ(tokenizer.NextItem(), first);
    EXPECT_STREQ(tokenizer.GetCurrent().GetText(), text.GetText());
    tokenizer.Back(2);  // only one item can be given back
    EXPECT_NE(source.Position(), 0u);
  }
}

TEST(QsxTokenizerTest, WithoutASourceItAnswersTheEnd) {
  CQsxTokenizer tokenizer(nullptr);
  EXPECT_EQ(tokenizer.GetError(), 501);
  EXPECT_EQ(tokenizer.NextItem(), kQsxItemEnd);
}

TEST(QsxTokenizerTest, NulBytesCountButAddNothing) {
  CStringSource source(std::string("a\0b", 3));
  CQsxTokenizer tokenizer(&source);
  EXPECT_EQ(tokenizer.NextItem(), kQsxItemText);
  EXPECT_STREQ(tokenizer.GetCurrent().GetText(), "ab");
  EXPECT_EQ(tokenizer.GetItemLength(), 3u);
}

using QsxFileSourceTest = MarkupFileTree;

TEST_F(QsxFileSourceTest, GivesTheFileBytesAndMovesBack) {
  Put("in.qsx", std::string("a\r\n\xff", 4));
  CQsxFileSource source(Name("in.qsx"));
  ASSERT_EQ(source.GetError(), 0);
  EXPECT_EQ(source.Next(), 'a');
  EXPECT_EQ(source.Next(), '\r');
  EXPECT_EQ(source.Next(), '\n');
  EXPECT_EQ(source.Next(), 0xFF);
  EXPECT_EQ(source.Next(), kQsxSourceEnd);
  EXPECT_TRUE(source.GetCurrent().IsEmpty());
  source.Back(2);
  EXPECT_EQ(source.Next(), '\n');
  source.Back(100);
  EXPECT_EQ(source.Next(), 'a');
  source.Rewind();
  EXPECT_EQ(source.Next(), 'a');
  EXPECT_STREQ(source.GetCurrent().GetText(), "a");
}

TEST_F(QsxFileSourceTest, AMissingFileGives504) {
  CQsxFileSource source(Name("absent.qsx"));
  EXPECT_EQ(source.GetError(), 504);
  EXPECT_EQ(source.Next(), kQsxSourceEnd);
}

}  // namespace
