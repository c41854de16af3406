// The builtin names of the rule language (engine/compiler/BuiltinSymbols.def):
// keywords and the names of node types, attributes, forms, punctuation
// types, sentence globals, intrinsic procedures and constants, each with
// the token kind under which the parser accepts it and the integer value
// that compiled rules carry.
#pragma once

#include <cstdint>
#include <span>

#include "engine/compiler/SymbolTable.h"

struct SBuiltinSymbol {
  const char* name;
  int32_t token;
  int32_t value;
};

// Every row, in the order of registration.
std::span<const SBuiltinSymbol> GetBuiltinSymbols();

// Defines every row in the library's table, on the first call only; later
// calls return at once (also when the first one could not enter a name).
void RegisterBuiltinSymbols();
// Defines every row in the table, in order: a row whose name could not be
// entered is left out (the table's error word says so) and the next one
// is defined.
void DefineBuiltinSymbols(CSymbolTable& table);

// The number (0 to 31) of the lowest set bit of the mask. A mask of 0
// reports "b()" and gives 0.
int32_t LowestSetBit(uint32_t mask);
