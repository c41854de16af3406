#include "engine/compiler/SymbolTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/CompilerErrors.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleTokens.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/CapturedMessages.h"

namespace {

std::string Str(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

std::vector<std::string> ChainOf(const CSymbolTable& table, uint32_t bucket) {
  std::vector<std::string> names;
  for (const CSymbolEntry* entry = table.GetBucket(bucket); entry != nullptr; entry = entry->next)
    names.push_back(Str(entry->name));
  return names;
}

}  // namespace

TEST(CSymbolTable, HashShiftsFoldsAndAddsUnsignedBytes) {
  struct Case {
    const char* name;
    uint32_t hash;
    uint32_t bucket;
  };
  for (auto [name, hash, bucket] : {Case{"", 0, 0},
                                    {"abc", 26499, 25},
                                    {"VERBFRAME", 2792057013u, 27},
                                    {"\xE9", 233, 50},  // not -23
                                    {"a\xE9", 97 * 16 + 233, 16},
                                    {"=", 61, 0}}) {
    EXPECT_EQ(CSymbolTable::HashName(CPoolString(name)), hash) << name;
    EXPECT_EQ(CSymbolTable::Hash(CPoolString(name)), bucket) << name;
  }
}

TEST(CSymbolTable, UnknownNameIsEnteredOnceAsAnIdentifier) {
  CSymbolTable table;
  const CSymbolValue value = table.LookupValue(CPoolString("frog"));
  EXPECT_EQ(value.GetKind(), kSymbolText);
  EXPECT_EQ(Str(value.Text()), "frog");
  EXPECT_EQ(table.LookupToken(CPoolString("frog")), ruletok::IDENTIFIER);
  EXPECT_EQ(table.GetEntryCount(), 1u);

  // Twice for the kind, twice for the value: still one entry.
  EXPECT_EQ(table.LookupToken(CPoolString("toad")), ruletok::IDENTIFIER);
  EXPECT_EQ(table.LookupToken(CPoolString("toad")), ruletok::IDENTIFIER);
  EXPECT_EQ(Str(table.LookupValue(CPoolString("newt")).Text()), "newt");
  EXPECT_EQ(Str(table.LookupValue(CPoolString("newt")).Text()), "newt");
  EXPECT_EQ(table.GetEntryCount(), 3u);
  EXPECT_EQ(table.GetError(), 0);
}

TEST(CSymbolTable, DefineReplacesKindAndValueInPlace) {
  CSymbolTable table;
  // "" and "=" share bucket 0; the newer entry heads the chain.
  table.Define(CPoolString(""), ruletok::CONSTANT, CSymbolValue(1));
  table.Define(CPoolString("="), ruletok::CONSTANT, CSymbolValue(2));
  EXPECT_EQ(ChainOf(table, 0), (std::vector<std::string>{"=", ""}));

  table.Define(CPoolString(""), ruletok::SYNTH_ATTR, CSymbolValue(CPoolString("v")));
  EXPECT_EQ(table.GetEntryCount(), 2u);
  EXPECT_EQ(ChainOf(table, 0), (std::vector<std::string>{"=", ""}));
  EXPECT_EQ(table.LookupToken(CPoolString("")), ruletok::SYNTH_ATTR);
  EXPECT_EQ(Str(table.LookupValue(CPoolString("")).Text()), "v");

  // An identifier entered by a look-up becomes what a later definition says.
  EXPECT_EQ(table.LookupToken(CPoolString("Later")), ruletok::IDENTIFIER);
  table.Define(CPoolString("Later"), ruletok::GLOBAL_VAR, CSymbolValue(6));
  EXPECT_EQ(table.LookupToken(CPoolString("Later")), ruletok::GLOBAL_VAR);
  EXPECT_EQ(table.LookupValue(CPoolString("Later")).AsInt(), 6);
  EXPECT_EQ(table.GetEntryCount(), 3u);
}

TEST(CSymbolTable, NamesDifferingInCaseAreTwoNames) {
  CSymbolTable table;
  table.Define(CPoolString("Question"), ruletok::SYNTH_ATTR, CSymbolValue(18));
  EXPECT_EQ(table.LookupToken(CPoolString("question")), ruletok::IDENTIFIER);
  EXPECT_EQ(table.LookupToken(CPoolString("QUESTION")), ruletok::IDENTIFIER);
  EXPECT_EQ(table.LookupToken(CPoolString("Question")), ruletok::SYNTH_ATTR);
  EXPECT_EQ(table.GetEntryCount(), 3u);
}

TEST(CSymbolTable, TraceReportsEachTokenLookUpOnly) {
  CSymbolTable table;
  CCapturedMessages messages;
  (void)table.LookupToken(CPoolString("quiet"));
  GetRuleParserState().trace = 1;
  (void)table.LookupValue(CPoolString("abc"));
  (void)table.LookupToken(CPoolString("abc"));
  (void)table.LookupToken(CPoolString(""));
  GetRuleParserState().trace = 0;
  EXPECT_EQ(messages.Get(), (std::vector<std::string>{"recognizing symbol: \"abc\"\n",
                                                      "recognizing symbol: \"\"\n"}));
}

TEST(CSymbolTable, RefusedEntryLeavesTheNameOutAndAnswersAsForAnIdentifier) {
  CSymbolTable table;
  const CPoolString name("refused");
  {
    CAllocationFailureScope refuse;
    table.Define(name, ruletok::CONSTANT, CSymbolValue(3));
    EXPECT_EQ(table.LookupToken(name), ruletok::IDENTIFIER);
    const CSymbolValue value = table.LookupValue(name);
    EXPECT_EQ(value.GetKind(), kSymbolText);
    EXPECT_EQ(Str(value.Text()), "refused");
  }
  EXPECT_EQ(table.GetError(), kcomp::kSymbolNotEntered);
  EXPECT_EQ(table.GetEntryCount(), 0u);
  EXPECT_EQ(table.Find(name), nullptr);

  // The word stays; the table goes on working.
  table.Define(name, ruletok::CONSTANT, CSymbolValue(3));
  EXPECT_EQ(table.LookupToken(name), ruletok::CONSTANT);
  EXPECT_EQ(table.GetError(), kcomp::kSymbolNotEntered);
}
