// The rule compiler's entry: the body of one rule procedure, written in the
// rule language, to the image of its compiled procedure.
//
// The body is wrapped into a unit headed by the kind's word ("Procedure"
// for statement procedures, "DepthTraverse" ... for pattern procedures,
// "VERBFRAME" for verb frames), bytes above 127 and the tilde are escaped,
// and the unit is scanned and parsed. Kind 17 reads no text: its image is
// one Return.
//
// The compiler's state is the library's; one compilation at a time.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/PoolString.h"
#include "engine/rules/ProcedureCompiler.h"

// Success: the image, an empty error text and line 0. Failure: an empty
// block, the message in errorText and, for an error the parser met, the
// line within the body (counted from 0); 0 otherwise.
CBlockDyn CompileProcedureText(CPoolString source, int32_t kind, bool listing,
                               CPoolString& errorText, uint32_t& errorLine);

// The text with every byte above 127 and every '~' written as '~' and
// three decimal digits of its value.
CPoolString EscapeRuleText(const CPoolString& text);

// The head word of the unit of a procedure kind.
const char* ProcedureHeadWord(int32_t kind);

// The compiler that the rule store's compile calls reach once installed.
class CRuleCompiler : public CProcedureCompiler {
public:
  CBlockDyn CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                                 CPoolString& message, int32_t& line) override;
};

// The library's one compiler, installed by SetProcedureCompiler.
CRuleCompiler& GetRuleCompiler();
