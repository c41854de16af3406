#include "engine/compiler/RuleScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/BuiltinSymbols.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleTokens.h"
#include "tests/engine/compiler/CapturedMessages.h"

namespace {

std::string Str(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

// One token: its kind, the token value after it and the line count.
struct SToken {
  int32_t kind;
  std::string value;
  uint32_t line;
  bool operator==(const SToken&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SToken& token) {
  return out << "{" << token.kind << ", \"" << token.value << "\", " << token.line << "}";
}

// Scans the text to its end (or to a failure) from a reset scanner and an
// empty token value.
std::vector<SToken> Scan(const std::string& text) {
  RegisterBuiltinSymbols();
  GetRuleParserState().tokenValue = CSymbolValue();
  GetRuleParserState().errorText = CPoolString();
  SetPendingRuleText(CPoolString(text.c_str()));
  ResetRuleScanner();
  std::vector<SToken> tokens;
  for (;;) {
    const int32_t kind = ScanRuleToken();
    tokens.push_back({kind, Str(GetRuleParserState().tokenValue.Text()), GetRuleLineCount()});
    if (kind == ruletok::EndOfInput || kind == ruletok::SCAN_FAILED || tokens.size() > 1000)
      return tokens;
  }
}

std::vector<int32_t> Kinds(const std::vector<SToken>& tokens) {
  std::vector<int32_t> kinds;
  for (const SToken& token : tokens)
    kinds.push_back(token.kind);
  return kinds;
}

const std::vector<std::string> kNoReport;
const std::vector<std::string> kOneReport = {"Error in lex\n"};

}  // namespace

TEST(ScanRuleToken, CutsTextsIntoTheLongestTokens) {
  using namespace ruletok;
  struct Case {
    std::string text;
    std::vector<SToken> tokens;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"x==>y",
       {{IDENTIFIER, "x", 0}, {Arrow, "x", 0}, {IDENTIFIER, "y", 0}, {0, "y", 0}},
       kNoReport},
      {"x=>y",
       {{IDENTIFIER, "x", 0},
        {Assign, "x", 0},
        {Greater, "x", 0},
        {IDENTIFIER, "y", 0},
        {0, "y", 0}},
       kNoReport},
      {"a & b", {{IDENTIFIER, "a", 0}, {IDENTIFIER, "b", 0}, {0, "b", 0}}, kOneReport},
      {"a&&b||c",
       {{IDENTIFIER, "a", 0},
        {AndAnd, "a", 0},
        {IDENTIFIER, "b", 0},
        {OrOr, "b", 0},
        {IDENTIFIER, "c", 0},
        {0, "c", 0}},
       kNoReport},
      {"12abc", {{CONSTANT, "12", 0}, {IDENTIFIER, "abc", 0}, {0, "abc", 0}}, kNoReport},
      {"007", {{CONSTANT, "7", 0}, {0, "7", 0}}, kNoReport},
      {"\"a\\\"b\"", {{STRING, "a\\\"b", 0}, {0, "a\\\"b", 0}}, kNoReport},
      {"\"a\\\\\" x", {{STRING, "a\\\\", 0}, {IDENTIFIER, "x", 0}, {0, "x", 0}}, kNoReport},
      {"\"\"", {{STRING, "", 0}, {0, "", 0}}, kNoReport},
      // A quote left open: the quote is a stray byte, the rest scans anew.
      {"\"ab\nc", {{IDENTIFIER, "ab", 0}, {IDENTIFIER, "c", 1}, {0, "c", 1}}, kOneReport},
      {"\"a\\b\"",
       {{IDENTIFIER, "a", 0}, {Backslash, "a", 0}, {IDENTIFIER, "b", 0}, {0, "b", 0}},
       {"Error in lex\n", "Error in lex\n"}},
      {"/* one\ntwo\nthree */ x", {{IDENTIFIER, "x", 2}, {0, "x", 2}}, kNoReport},
      {"/** x **/y", {{IDENTIFIER, "y", 0}, {0, "y", 0}}, kNoReport},
      {"a /* never\nclosed", {{IDENTIFIER, "a", 0}, {0, "a", 1}}, kNoReport},
      {"a // note\n// more\nb",
       {{IDENTIFIER, "a", 0}, {IDENTIFIER, "b", 2}, {0, "b", 2}},
       kNoReport},
      {"x // last line\n", {{IDENTIFIER, "x", 0}, {0, "x", 1}}, kNoReport},
      {"a/b",
       {{IDENTIFIER, "a", 0}, {Slash, "a", 0}, {IDENTIFIER, "b", 0}, {0, "b", 0}},
       kNoReport},
      {"\"~233~126\"", {{STRING, "\xE9~", 0}, {0, "\xE9~", 0}}, kNoReport},
      {"~233", {{CONSTANT, "233", 0}, {0, "233", 0}}, kOneReport},
      {" \t\r\n\n", {{0, "", 2}}, kNoReport},
      {"Question Noun if",
       {{SYNTH_ATTR, "18", 0}, {POFS_NAME, "1", 0}, {If, "0", 0}, {0, "0", 0}},
       kNoReport},
      {"# $ % ' * - ? @ ^ _ ` ~ \x7F\x01",
       {{0, "", 0}},
       std::vector<std::string>(14, "Error in lex\n")},
  };
  for (const Case& c : cases) {
    CCapturedMessages messages;
    EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
    EXPECT_EQ(messages.Get(), c.reports) << c.text;
  }
}

TEST(ScanRuleToken, AnswersEachMarkWithItsKind) {
  using namespace ruletok;
  EXPECT_EQ(
      Kinds(Scan(", ( + ) . = > [ ] < / \\ { } == != : ! ; ==> && ||")),
      (std::vector<int32_t>{Comma,     LeftParen,   Plus,         RightParen, Dot,       Assign,
                            Greater,   LeftBracket, RightBracket, Less,       Slash,     Backslash,
                            LeftBrace, RightBrace,  Equal,        NotEqual,   Colon,     Not,
                            Semicolon, Arrow,       AndAnd,       OrOr,       EndOfInput}));
  EXPECT_EQ(Kinds(Scan("!!==!")), (std::vector<int32_t>{Not, NotEqual, Assign, Not, EndOfInput}));
}

TEST(ScanRuleToken, UnknownNameStaysAnIdentifierOfTheTable) {
  EXPECT_EQ(Scan("brandNewName"), (std::vector<SToken>{{ruletok::IDENTIFIER, "brandNewName", 0},
                                                       {0, "brandNewName", 0}}));
  const CSymbolEntry* entry = GetRuleSymbolTable().Find(CPoolString("brandNewName"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->token, ruletok::IDENTIFIER);
}

TEST(ScanRuleToken, SkipsCommentsAndBlanksOfAnyLength) {
  const std::string longLine = "//" + std::string(300, 'c') + "\nx";
  EXPECT_EQ(Scan(longLine), (std::vector<SToken>{{ruletok::IDENTIFIER, "x", 1}, {0, "x", 1}}));
  const std::string longBlock = "/*" + std::string(300, 'c') + "*/x";
  EXPECT_EQ(Scan(longBlock), (std::vector<SToken>{{ruletok::IDENTIFIER, "x", 0}, {0, "x", 0}}));
  const std::string blanks = std::string(300, ' ') + "x";
  EXPECT_EQ(Scan(blanks), (std::vector<SToken>{{ruletok::IDENTIFIER, "x", 0}, {0, "x", 0}}));
}

TEST(ScanRuleToken, TokenOf128BytesFails) {
  const std::string name127 = "n" + std::string(126, 'a');
  EXPECT_EQ(Scan(name127 + " "),
            (std::vector<SToken>{{ruletok::IDENTIFIER, name127, 0}, {0, name127, 0}}));
  const std::string literal127 = "\"" + std::string(125, 's') + "\"";
  EXPECT_EQ(Kinds(Scan(literal127)), (std::vector<int32_t>{ruletok::STRING, 0}));

  const std::string name128 = "n" + std::string(127, 'a');
  for (const std::string& text :
       {name128, " " + name128 + "b", std::string(128, '7'), "\"" + std::string(126, 's') + "\""}) {
    const std::vector<SToken> tokens = Scan(text);
    ASSERT_EQ(Kinds(tokens), std::vector<int32_t>{ruletok::SCAN_FAILED}) << text;
    const std::string token128 = text.substr(text[0] == ' ' ? 1 : 0, 128);
    EXPECT_EQ(Str(GetRuleParserState().errorText), "pclex input buffer overflowed\n" + token128);
  }
}

TEST(ScanRuleToken, TokensCrossTheInputPieces) {
  // The input arrives 128 bytes at a time: a name and a string literal
  // across every position of the first boundary.
  for (size_t lead = 100; lead < 140; ++lead) {
    const std::string text = std::string(lead, ' ') + "someName \"a literal\" ==> 42";
    EXPECT_EQ(Scan(text), (std::vector<SToken>{{ruletok::IDENTIFIER, "someName", 0},
                                               {ruletok::STRING, "a literal", 0},
                                               {ruletok::Arrow, "a literal", 0},
                                               {ruletok::CONSTANT, "42", 0},
                                               {0, "42", 0}}))
        << lead;
  }
  std::string many;
  for (int i = 0; i < 500; ++i)
    many += "n" + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  const std::vector<SToken> tokens = Scan(many);
  ASSERT_EQ(tokens.size(), 501u);
  EXPECT_EQ(tokens[498], (SToken{ruletok::IDENTIFIER, "n498", 72}));  // after 497's line end
  EXPECT_EQ(tokens[500].line, 72u);
}

TEST(ScanRuleToken, EndOfInputIsAnsweredAgain) {
  SetPendingRuleText(CPoolString("a"));
  ResetRuleScanner();
  EXPECT_EQ(ScanRuleToken(), ruletok::IDENTIFIER);
  EXPECT_STREQ(GetRuleTokenText(), "a");
  EXPECT_EQ(ScanRuleToken(), 0);
  EXPECT_EQ(ScanRuleToken(), 0);
}

TEST(TakeRuleTextInput, TakesUpToMaxBytesFromTheFront) {
  SetPendingRuleText(CPoolString("abcdef"));
  char buffer[8] = {};
  int32_t count = -1;
  TakeRuleTextInput(buffer, count, 4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(Str(GetPendingRuleText()), "ef");
  TakeRuleTextInput(buffer, count, 4);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  TakeRuleTextInput(buffer, count, 4);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Str(GetPendingRuleText()), "");
}

TEST(UnescapeRuleText, TurnsTildeAndThreeDigitsIntoOneByte) {
  struct Case {
    const char* text;
    const char* result;
  };
  for (auto [text, result] : {Case{"", ""},
                              {"plain", "plain"},
                              {"a~065b", "aAb"},
                              {"~233", "\xE9"},
                              {"~126~126", "~~"},
                              {"~300", ","},  // 300 modulo 256
                              {"~12", "~12"},
                              {"~1a2x", "~1a2x"},
                              {"x~", "x~"},
                              {"~000a", "a"}}) {
    EXPECT_EQ(Str(UnescapeRuleText(CPoolString(text))), result) << text;
  }
}
