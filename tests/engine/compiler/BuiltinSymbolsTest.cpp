#include "engine/compiler/BuiltinSymbols.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/compiler/CompilerErrors.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/model/EnumNames.h"
#include "platform/Heap.h"
#include "tests/engine/compiler/CapturedMessages.h"

namespace {

std::string Str(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

struct SName {
  const char* name;
  int32_t token;
  int32_t value;
};

// Names of every group, with the token and value they must have.
constexpr SName kExpected[] = {
    {"VERBFRAME", 342, 0},
    {"Obj", 343, 102},
    {"Adv", 343, 110},
    {"Particle", 343, 101},
    {"Make", 348, 96},
    {"MakeAdverb", 348, 111},
    {"AddObj", 347, 97},
    {"AddParticle", 330, 109},
    {"Delete", 330, 105},
    {"VerbAction", 353, 0},
    {"ALL", 327, 0},
    {"AddTargetWord", 262, 0},
    {"NonGrammatical", 265, 17},
    {"Unknown", 265, 0},
    {"Noun", 265, 1},
    {"PPro", 265, 14},
    {"Quantifier", 265, 20},
    {"if", 287, 0},
    {"else", 290, 0},
    {"Phrasal", 291, 1},
    {"PChild", 308, 5},
    {"REDUCESETXXX", 319, 1},
    {"BottomUp", 316, 0},
    {"AddSubjectPPro", 340, 0},
    {"AuxNode", 307, 57},
    {"WordNode", 307, 50},
    {"NounPhrase", 307, 100},
    {"Reserve7", 307, 138},
    {"ParticleNode", 307, 141},
    {"AdverbGroup", 307, 149},
    {"InflectWord", 332, 300},
    {"CheckVerbAntecedent", 332, 304},
    {"CallKeyedRules", 341, 0},
    {"VerbFrameStage", 279, 8},
    {"Nil", 259, 0},
    {"Disambiguate", 329, 0},
    {"Comma", 310, 44},
    {"Ellipsis", 310, 1},
    {"DoubleDash", 310, 2},
    {"LQuote", 310, 3},
    {"RRQuote", 310, 6},
    {"Hyphen", 310, 7},
    {"P_Or", 310, -90},
    {"Apostrophe", 310, 39},
    {"Question", 269, 18},
    {"Nominative", 297, 0},
    {"IndirectPro", 297, 41},
    {"Diminutive", 297, 71},
    {"Animate", 298, 0},
    {"Count", 298, 2},
    {"Unit", 298, 31},
    {"Personal", 298, 5},
    {"PProFeminine", 298, 5},
    {"TakesDative", 298, 5},
    {"ForceDative", 298, 5},
    {"FollowedByGerund", 298, 31},
    {"ToInfinitive", 298, 11},
    {"PrepGenitive", 298, 2},
    {"None", 279, 0},
    {"Tense", 269, 2},
    {"TNS_AdjFromPresPart", 279, 1098},
    {"SX_Direct", 279, 1051},
    {"IsFromPhrase", 269, 66},
    {"DOPron", 331, 31},
    {"Audience", 270, 7},
    {"IndirectAudience", 279, 1088},
};

size_t CountToken(int32_t token) {
  size_t count = 0;
  for (const SBuiltinSymbol& row : GetBuiltinSymbols())
    count += row.token == token ? 1 : 0;
  return count;
}

}  // namespace

TEST(RegisterBuiltinSymbols, EntersEveryGroupWithItsTokenAndValue) {
  RegisterBuiltinSymbols();
  CSymbolTable& table = GetRuleSymbolTable();
  for (const SName& expected : kExpected) {
    const CSymbolEntry* entry = table.Find(CPoolString(expected.name));
    ASSERT_NE(entry, nullptr) << expected.name;
    EXPECT_EQ(entry->token, expected.token) << expected.name;
    EXPECT_EQ(entry->value.GetKind(), kSymbolInteger) << expected.name;
    EXPECT_EQ(entry->value.AsInt(), expected.value) << expected.name;
  }
  for (const char* absent : {"***", "noun", "Note", "question"})
    EXPECT_EQ(table.Find(CPoolString(absent)), nullptr) << absent;
}

TEST(RegisterBuiltinSymbols, GroupsHaveTheirCounts) {
  std::map<int32_t, size_t> expected = {{ruletok::NODE_TYPE, 58},  {ruletok::PUNCT_TYPE, 38},
                                        {ruletok::MORPH_FORM, 72}, {ruletok::DICT_ATTR, 79},
                                        {ruletok::SYNTH_ATTR, 55}, {ruletok::CONSTANT, 107},
                                        {ruletok::POFS_NAME, 22},  {ruletok::GLOBAL_VAR, 8},
                                        {ruletok::INTRINSIC, 5},   {ruletok::NODEREF_ATTR, 4}};
  for (auto [token, count] : expected)
    EXPECT_EQ(CountToken(token), count) << token;

  // 492 different fixed names; of the 21 part-of-speech names only
  // "NonGrammatical" was one already.
  std::set<std::string> fixed;
  std::set<std::string> all;
  for (const SBuiltinSymbol& row : GetBuiltinSymbols()) {
    const bool posName =
        row.token == ruletok::POFS_NAME && std::string(row.name) != "NonGrammatical";
    if (!posName)
      fixed.insert(row.name);
    all.insert(row.name);
  }
  EXPECT_EQ(GetBuiltinSymbols().size(), 493u + 21u);
  EXPECT_EQ(fixed.size(), 492u);
  EXPECT_EQ(all.size(), 512u);

  CSymbolTable table;
  DefineBuiltinSymbols(table);
  EXPECT_EQ(table.GetEntryCount(), 512u);
  EXPECT_EQ(table.GetError(), 0);
}

TEST(RegisterBuiltinSymbols, PunctuationType63HasNoName) {
  CSymbolTable table;
  DefineBuiltinSymbols(table);
  for (uint32_t bucket = 0; bucket < CSymbolTable::kBucketCount; ++bucket) {
    for (const CSymbolEntry* entry = table.GetBucket(bucket); entry != nullptr; entry = entry->next)
      EXPECT_FALSE(entry->token == ruletok::PUNCT_TYPE && entry->value.AsInt() == 63)
          << Str(entry->name);
  }
}

TEST(RegisterBuiltinSymbols, SecondCallChangesNothing) {
  RegisterBuiltinSymbols();
  CSymbolTable& table = GetRuleSymbolTable();
  EXPECT_EQ(table.LookupToken(CPoolString("myOwnName")), ruletok::IDENTIFIER);
  const uint32_t entries = table.GetEntryCount();
  RegisterBuiltinSymbols();
  EXPECT_EQ(table.GetEntryCount(), entries);
  EXPECT_EQ(table.LookupToken(CPoolString("myOwnName")), ruletok::IDENTIFIER);
  EXPECT_EQ(Str(table.LookupValue(CPoolString("myOwnName")).Text()), "myOwnName");
  EXPECT_EQ(table.LookupToken(CPoolString("Question")), ruletok::SYNTH_ATTR);
}

TEST(RegisterBuiltinSymbols, NameThatCannotBeEnteredIsLeftOutAndTheRestFollow) {
  CSymbolTable table;
  {
    CAllocationFailureScope refuse(50);
    DefineBuiltinSymbols(table);
  }
  EXPECT_EQ(table.GetError(), kcomp::kSymbolNotEntered);
  EXPECT_GT(table.GetEntryCount(), 0u);
  EXPECT_LT(table.GetEntryCount(), 512u);
  EXPECT_EQ(table.Find(CPoolString("IndirectAudience")), nullptr);
  // A later registration of the same table enters what is missing.
  DefineBuiltinSymbols(table);
  EXPECT_EQ(table.GetEntryCount(), 512u);
}

// The synthesized attributes, node types and value words are named as the
// name tables of printed rules name them, but for the listed exceptions.
TEST(RegisterBuiltinSymbols, NamesAgreeWithThePrintedNameTables) {
  const std::map<std::string, std::string> printedOtherwise = {{"Particle2", "Particle"},
                                                               {"HumanFlag", "Human"},
                                                               {"AuxNode", "Unknown"},
                                                               {"StringNode", "Unknown"},
                                                               {"ParticleNode", "Particle"},
                                                               {"MOOD_Imperative", "Imperative"},
                                                               {"MOOD_Indicative", "Indicative"},
                                                               {"MOOD_Subjunctive", "Subjunctive"},
                                                               {"SX_Comparative", "Comparative"},
                                                               {"SX_Superlative", "Superlative"}};
  size_t compared = 0;
  for (const SBuiltinSymbol& row : GetBuiltinSymbols()) {
    CPoolString printed;
    if (row.token == ruletok::SYNTH_ATTR || row.token == ruletok::NODEREF_ATTR)
      printed = AttributeName(static_cast<uint32_t>(row.value));
    else if (row.token == ruletok::NODE_TYPE)
      printed = NodeTypeName(static_cast<uint32_t>(row.value));
    else if (row.token == ruletok::CONSTANT && row.value >= 1000)
      printed = AttributeValueName(static_cast<uint32_t>(row.value));
    else
      continue;
    ++compared;
    const auto other = printedOtherwise.find(row.name);
    EXPECT_EQ(Str(printed), other != printedOtherwise.end() ? other->second : row.name);
  }
  EXPECT_EQ(compared, 55u + 4u + 58u + 98u);
}

TEST(LowestSetBit, NumbersTheLowestBitAndReportsAnEmptyMask) {
  CCapturedMessages messages;
  struct Case {
    uint32_t mask;
    int32_t bit;
  };
  for (auto [mask, bit] : {Case{0x80000000u, 31}, {6, 1}, {1, 0}, {0x00100100u, 8}})
    EXPECT_EQ(LowestSetBit(mask), bit) << mask;
  EXPECT_TRUE(messages.Get().empty());
  EXPECT_EQ(LowestSetBit(0), 0);
  EXPECT_EQ(messages.Get(), std::vector<std::string>{"b()"});
}
