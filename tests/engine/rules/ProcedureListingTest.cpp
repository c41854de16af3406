#include "engine/rules/ProcedureListing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/OpcodeTable.h"
#include "tests/engine/rules/RuleBytes.h"

TEST(ListProcedure, ListsHeaderConstantsAndEveryInstruction) {
  const Bytes image = {0x0C, 0x6E, 0x70, 0x00, 0x00, 0x00, 0x19, 0x00, 0x01, 0x00, 0x06, 0x00, 0x10,
                       0x81, 0x01, 0x82, 0x01, 0x86, 0x02, 0x00, 0x05, 0x00, 0x01, 0x1B, 0x04, 0x00,
                       0x00, 0x04, 0x00, 0x02, 0x6E, 0x70, 0x00, 0x0D, 0x00,
                       // GroupNode 1 Source Statement; JumpIfTrue 12; Call "np"; at 12 Return
                       0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBE, 0x0C, 0x00, 0xC2, 0x02, 0x00,
                       0xC1};
  CRuleProcedure procedure;
  ASSERT_TRUE(procedure.LoadImage(Block(image)));
  EXPECT_EQ(std::string(ListProcedure(procedure).GetText()),
            "kind 12 (DepthTraverse), name \"np\", start 0\n"
            "node paths: 1\n"
            "     1  Primary.Target\n"
            "values: 2\n"
            "     1  INT 1051 (SX_Direct)\n"
            "     2  STR \"np\"\n"
            "code: 13 bytes\n"
            "  0000  16 00 00 00 6B 00          1.Source.GroupNode(Statement)\n"
            "  0006  BE 0C 00                   JumpIfTrue -> 000C\n"
            "  0009  C2 02 00                   Call(np)\n"
            "  000C  C1                         Return\n");
}

TEST(ListProcedure, StopsAtAByteThatIsNoInstruction) {
  CRuleProcedure procedure;
  procedure.SetKind(11);
  for (uint8_t byte : {uint8_t{kOpReturn}, uint8_t{0xF0}, uint8_t{kOpReturn}})
    ASSERT_TRUE(procedure.AppendCode(byte));
  EXPECT_EQ(
      std::string(ListProcedure(procedure).GetText()),
      "kind 11 (cannot be run), name \"\", start 0\n"
      "node paths: 0\n"
      "values: 0\n"
      "code: 3 bytes\n"
      "  0000  C1                         Return\n"
      "  0001  F0                         no instruction has this opcode; the listing stops\n");
}

TEST(ListOpcodeTable, HasOneLinePerNamedOpcode) {
  const std::string table = ListOpcodeTable().GetText();
  size_t lines = 0;
  for (char c : table)
    lines += c == '\n';
  EXPECT_EQ(lines, 85u + 2u);
  EXPECT_NE(table.find(" 204 GuessAttr            action   0   0    0     1   5     1   2     1 "
                       "WWWWW       1\n"),
            std::string::npos);
}
