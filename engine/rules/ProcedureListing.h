// The listing of a compiled procedure: its kind, name and start, its pool
// constants by number, and every instruction with its offset, its bytes and
// its printed form (CRuleProcedure::FormatInstruction).
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/rules/RuleProcedure.h"

// The rule language's keyword of a procedure kind; "single instruction"
// for 17, empty for a kind that cannot be run.
const char* ProcedureKindName(uint8_t kind);

// Lines separated by '\n', the last one ended too. Instructions are walked
// by their operand layouts; at a byte that is no instruction, or one whose
// operands run past the code, the listing says so and stops. Jumps show
// their target offset after the instruction text.
CPoolString ListProcedure(const CRuleProcedure& procedure);

// One line per opcode row: code, name, kind, flags and operand layout.
CPoolString ListOpcodeTable();
