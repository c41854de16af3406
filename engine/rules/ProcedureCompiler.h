// The compile entry the rule store calls: one rule procedure's source text
// to its image (the bytes CRuleProcedure::SaveImage writes and LoadImage
// reads).
//
// The compiler stands above the rule store, so the store declares what it
// needs here and the compiler implements it; the engine's start-up (or a
// test) installs the one compiler of the process. Without one, every
// compile fails with "Compile failed!".
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/PoolString.h"

class CProcedureCompiler {
public:
  virtual ~CProcedureCompiler() = default;

  // Compiles the text in the procedure form of the kind (10 to 18); the
  // listing flag runs the listing code generator as well. Success: the
  // image, an empty message and line 0. Failure: an empty block, the error
  // text in the message and the line of the error within the text (0 when
  // none is known).
  virtual CBlockDyn CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                                         CPoolString& message, int32_t& line) = 0;
};

// Installs the compiler (not owned; null removes it) and answers the one
// installed before.
CProcedureCompiler* SetProcedureCompiler(CProcedureCompiler* compiler);
CProcedureCompiler* GetProcedureCompiler();

// The message of a compile that produced nothing, and of every compile
// while no compiler is installed.
inline constexpr char kCompileFailedMessage[] = "Compile failed!";

// Compiles through the installed compiler. The result keeps the contract
// above whatever the compiler does: an image comes with an empty message
// and line 0; a message (of the compiler, or "Compile failed!" when it gave
// neither) comes with an empty block.
CBlockDyn CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                               CPoolString& message, int32_t& line);
