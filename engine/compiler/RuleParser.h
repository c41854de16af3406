// The parser of the rule language: reads one compilation unit from the
// scanner, checks it against the grammar (RuleGrammar.y) and builds the
// compiled procedure through the current intermediate procedure.
//
// Pattern rules: every node test concerns the current position (1, 2 ...
// for the nodes of the top level, 1.1, 1.2 ... for the children of node
// 1); the production must name every pattern node and every {ALL} exactly
// once, each optional node as optional, and every node an action addresses
// by its slot (references, auxiliary nodes, Node(n)) must be a pattern node
// of the rule. A verb-frame rule has no pattern nodes.
//
// The first error of a parse is kept in the parser state's error record:
// its text (most messages end with ": " and the text of the parser state),
// its line (the scanner's line count) and the flag.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/compiler/SymbolValue.h"
#include "engine/compiler/Tuple.h"
#include "engine/model/NodeIndexPath.h"

// Parses the pending source text to its end. 0: the unit was accepted and
// the parser state's compiled procedure holds the result. 1: a syntax
// error, a failed check, a full stack or a failed generation (the error
// record says which). kerr::kOutOfMemory: no fresh intermediate procedure
// after a unit was generated. Otherwise the error word of an intermediate
// procedure that held one when its unit ended. Needs a current
// intermediate procedure and a reset scanner.
[[nodiscard]] int32_t RuleParser();

class CIntermediateRule;
class COperandPool;
// Called with every rule the parser adds to the intermediate procedure,
// and the pool its constants are in (tools and tests look at the rules
// before code is generated). Answers the observer set before.
using RuleObserver = void (*)(const CIntermediateRule& rule, const COperandPool& pool);
RuleObserver SetRuleObserver(RuleObserver observer);

// The pieces of the grammar's actions. Tuples made here take the current
// position; values and node paths go into the current intermediate
// procedure's pool. A function answering bool answers false after it has
// recorded an error that ends the parse.
namespace rulegrammar {

int NextToken(CSymbolValue& value);
// Keeps the first error: the message, ": " and the state's text; the line
// and the flag are set in any case.
void RecordError(const char* message, int state);
void Trace(const char* text);

void StartParse();
[[nodiscard]] bool CompletePatternProcedure(const CSymbolValue& traversal, const CSymbolValue& name,
                                            int state);
[[nodiscard]] bool CompleteStatementProcedure(const CSymbolValue& word, const CSymbolValue& name,
                                              const CSymbolValue& calls, int state);
[[nodiscard]] bool CompleteFrameProcedure(const CSymbolValue& name, int state);
void AddRule(const CSymbolValue& patterns, const CSymbolValue& actions);

inline CSymbolValue Of(const CTuple& tuple) { return CSymbolValue(tuple); }
inline CRuleValue STR(const CSymbolValue& value) { return CRuleValue::FromString(value.Text()); }
inline CRuleValue INT(const CSymbolValue& value) { return CRuleValue::FromInt(value.AsInt()); }

CTuple NewTuple(uint8_t opcode);
CTuple TupleWith(uint8_t opcode, int32_t operand1);
CTuple ValueTuple(uint8_t opcode, const CRuleValue& value);
CTuple WithOpcode(CTuple tuple, uint8_t opcode);
CTuple WithOperand1(CTuple tuple, int32_t operand);
CTuple WithOperand4(CTuple tuple, int32_t operand);
CTuple WithPosition(CTuple tuple, const CNodeIndexPath& position);
CTuple WithValue(CTuple tuple, const CRuleValue& value);
CTuple WithNodePath(CTuple tuple, const CSymbolValue& path);

// Verb frames.
CSymbolValue AddObjEdit(const CSymbolValue& edit, const CSymbolValue& constant,
                        const CSymbolValue& first, const CSymbolValue& second);
CSymbolValue MakeEdit(const CSymbolValue& edit, const CSymbolValue& first,
                      const CSymbolValue& second);
void SetCurrentPositionToRoot();

// Pattern bookkeeping.
void StartPatternRule();
[[nodiscard]] bool EndPatternRule(const CSymbolValue& patterns, const CSymbolValue& actions,
                                  int state);
const CNodeIndexPath& CurrentPosition();
void NextSibling();
void OpenChildren();
void CloseChildren();
int32_t LastChildCount();
[[nodiscard]] bool AddPatternNode(uint8_t optionalMark, int state);
[[nodiscard]] bool AddAllMarker(int state);

// Tests.
// The negation of a condition into result; false (the error recorded)
// when it expands past the limit of CTupleSetList::Negate.
[[nodiscard]] bool Negated(const CSymbolValue& value, CSymbolValue& result, int state);
CTuple GlobalTest(uint8_t opcode, const CSymbolValue& global, const CSymbolValue& constant);
CTuple AgreementTest(const CSymbolValue& category, const CSymbolValue& index,
                     const CSymbolValue& otherCategory);
CTuple ParticleTest(const CSymbolValue& index);
CTuple IndexTuple(int32_t index);
CTuple AppendIndex(CTuple tuple, int32_t index);
CTuple AttrArgument(int16_t argumentKind, int32_t operand3, const CRuleValue& value);
CTuple ValueTest(CTuple pushed, const CSymbolValue& constant);

// Node paths.
CSymbolValue SelectorPath(int32_t selector);
CSymbolValue StepValue(int32_t kind, int32_t type, int32_t index);
CSymbolValue ReadingPath(int32_t index, int32_t partOfSpeech);
CSymbolValue PairPath(int32_t index);
CSymbolValue SidePath(int32_t side);

// Productions.
uint8_t UpdateOpcode(int32_t kind);
void NodeCreated();
void NodeNamed();
[[nodiscard]] bool PushGroup(int state);
void PopGroup();
[[nodiscard]] bool NamePatternNode(const CSymbolValue& index, CSymbolValue& named, int state);
[[nodiscard]] bool NameAllMarker(const CSymbolValue& index, CSymbolValue& named, int state);
[[nodiscard]] bool CheckOptional(const CSymbolValue& named, uint8_t optionalMark, int state);
[[nodiscard]] bool RequirePatternNode(const CSymbolValue& index);
[[nodiscard]] bool CheckNodeReference(const CSymbolValue& index, int state);
[[nodiscard]] bool CheckGroupReference(CSymbolValue groupAction, CSymbolValue innerActions);
CSymbolValue CopiedNodeReference(const CSymbolValue& path, const CSymbolValue& attribute,
                                 const CSymbolValue& index, const CSymbolValue& sourcePath,
                                 const CSymbolValue& sourceAttribute);

}  // namespace rulegrammar
