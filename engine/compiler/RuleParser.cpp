#include "engine/compiler/RuleParser.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/compiler/IntermediateProcedure.h"
#include "engine/compiler/RuleCodeGenerator.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleScanner.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/model/EnumNames.h"
#include "engine/model/NodePath.h"
#include "engine/rules/OpcodeTable.h"

int yyparse();

namespace {

SRuleParserState& State() { return GetRuleParserState(); }

RuleObserver g_observer = nullptr;


COperandPool& Pool() {
  // Only a failed parse can be without an intermediate procedure; its
  // constants go nowhere.
  static COperandPool spare;
  CIntermediateProcedure* procedure = State().intermediate;
  return procedure != nullptr ? procedure->GetPool() : spare;
}

// Sets the error whatever was recorded before.
void ReplaceError(const CPoolString& text) {
  SRuleParserState& s = State();
  s.errorText = text;
  s.errorLine = GetRuleLineCount();
  s.errorFlag = 1;
}

void RecordError(const CPoolString& message, int state) {
  SRuleParserState& s = State();
  if (s.errorText.GetLength() == 0)
    s.errorText = message + ": " + ParserStateText(static_cast<uint32_t>(state));
  s.errorLine = GetRuleLineCount();
  s.errorFlag = 1;
}

CNodeIndexPath PositionOf(const CSymbolValue& index) { return index.GetTuple().GetPosition(); }

CNodeIndexPath FirstPosition(const CSymbolValue& value) {
  return value.ToTupleList().GetAt(0).GetPosition();
}

bool IsExistingGroup(const CNodeIndexPath& path) {
  const SRuleParserState& s = State();
  for (uint32_t i = 0; i < s.groupCount; ++i) {
    if (s.groups[i].newNode == 0 && s.groups[i].path.Equals(path))
      return true;
  }
  return false;
}

// The ancestors of the path that no group opened on an existing node
// holds, from the parent up to the top level, each as a tuple.
void AppendAncestorRemovals(CSymbolValue& value, const CNodeIndexPath& path, uint8_t opcode,
                            int32_t operand1) {
  CNodeIndexPath ancestor = path;
  while (ancestor.GetCount() > 1) {
    ancestor.RemoveLast();
    if (!IsExistingGroup(ancestor)) {
      CTuple removal = rulegrammar::TupleWith(opcode, operand1);
      removal.SetPosition(ancestor);
      value.AndTuple(removal);
    }
  }
}

// Whether a tuple or a list lost something to a refused allocation: the
// handle that failed keeps the error word, and copies carry it.
bool LostToMemory(const CTupleList& list) {
  if (list.GetError() != 0)
    return true;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetAt(i).GetError() != 0)
      return true;
  }
  return false;
}

bool LostToMemory(const CTupleSetList& alternatives) {
  if (alternatives.GetError() != 0)
    return true;
  for (uint32_t i = 0; i < alternatives.GetCount(); ++i) {
    if (LostToMemory(alternatives.GetAt(i)))
      return true;
  }
  return false;
}

// A rule or call list that lost a tuple must not compile into code that
// silently does less: the unit ends with kerr::kOutOfMemory.
void CheckNothingLost(CIntermediateProcedure& procedure, bool lost) {
  if (lost && procedure.GetError() == 0)
    procedure.SetError(kerr::kOutOfMemory);
}

// A fresh intermediate procedure after a unit was generated; false (the
// parse ends with parseResult) when there is none.
bool StartNextUnit() {
  SRuleParserState& s = State();
  DeleteObject(s.intermediate);
  s.intermediate = NewObject<CIntermediateProcedure>();
  if (s.intermediate == nullptr) {
    s.parseResult = kerr::kOutOfMemory;
    return false;
  }
  if (s.intermediate->GetError() != 0) {
    s.parseResult = s.intermediate->GetError();
    DeleteObject(s.intermediate);
    s.intermediate = nullptr;
    return false;
  }
  return true;
}

void KeepCompiled(CRuleProcedure* procedure) {
  SRuleParserState& s = State();
  if (s.compiled != procedure)
    DeleteObject(s.compiled);
  s.compiled = procedure;
}

// Name and kind; false (the parse ends with the procedure's error word)
// when the rules could not all be kept.
bool NameUnit(const CSymbolValue& name, int32_t kind) {
  SRuleParserState& s = State();
  s.intermediate->SetName(name.Text());
  if (kind >= 0)
    s.intermediate->SetKind(static_cast<uint8_t>(kind));
  if (s.intermediate->GetError() == 0)
    return true;
  s.parseResult = s.intermediate->GetError();
  DeleteObject(s.intermediate);
  s.intermediate = nullptr;
  return false;
}

bool KeepGenerated(CRuleCodeGenerator* generator, int state) {
  SRuleParserState& s = State();
  if (generator == nullptr || generator->GetError() != 0 || s.intermediate->GetError() != 0) {
    DeleteObject(generator);
    RecordError(CPoolString("Error building compiled image"), state);
    return false;
  }
  KeepCompiled(generator);
  return StartNextUnit();
}

void ResetPatternBookkeeping() {
  SRuleParserState& s = State();
  s.position = CNodeIndexPath();
  s.patternNodes.Clear();
  s.allMarkerCount = 0;
  s.groupCount = 0;
  s.productionNode.Clear();
  s.nodeCreated = 0;
}


}  // namespace

RuleObserver SetRuleObserver(RuleObserver observer) {
  const RuleObserver previous = g_observer;
  g_observer = observer;
  return previous;
}

int32_t RuleParser() {
  SRuleParserState& s = State();
  s.parseResult = 0;
  const int result = yyparse();
  return s.parseResult != 0 ? s.parseResult : result;
}

namespace rulegrammar {

int NextToken(CSymbolValue& value) {
  const int kind = ScanRuleToken();
  value = State().tokenValue;
  return kind;
}

void RecordError(const char* message, int state) { ::RecordError(CPoolString(message), state); }

void Trace(const char* text) {
  if (State().trace != 0)
    ReportMessage(text);
}

void StartParse() {
  SRuleParserState& s = State();
  s.errorFlag = 0;
  s.errorLine = 0;
  s.errorText = CPoolString();
  ResetPatternBookkeeping();
}

bool CompletePatternProcedure(const CSymbolValue& traversal, const CSymbolValue& name, int state) {
  int32_t kind = -1;
  switch (traversal.AsInt()) {
    case ruletok::DepthTraverse:
      kind = 12;
      break;
    case ruletok::RightReduce:
      kind = 13;
      break;
    case ruletok::TopTraverse:
      kind = 14;
      break;
    case ruletok::BottomUp:
      kind = 18;
      break;
    default:  // LeftTraverse has no kind of its own
      break;
  }
  if (!NameUnit(name, kind))
    return false;
  return KeepGenerated(GeneratePatternCode(*State().intermediate), state);
}

bool CompleteFrameProcedure(const CSymbolValue& name, int state) {
  if (!NameUnit(name, 15))
    return false;
  return KeepGenerated(GenerateFrameCode(*State().intermediate), state);
}

bool CompleteStatementProcedure(const CSymbolValue& word, const CSymbolValue& name,
                                const CSymbolValue& calls, int state) {
  const uint8_t kind = word.AsInt() == 1 ? 16 : 10;
  const CTupleList list = calls.ToTupleList();
  CheckNothingLost(*State().intermediate, LostToMemory(list));
  if (!NameUnit(name, kind))
    return false;
  CRuleCodeGenerator* generator = NewObject<CRuleCodeGenerator>();
  if (generator == nullptr) {
    ::RecordError(CPoolString("Out of memory"), state);
    return false;
  }
  generator->SetPool(State().intermediate->GetPool());
  generator->GenerateStatementProcedure(list);
  generator->SetKind(kind);
  if (generator->GetError() != 0) {
    DeleteObject(generator);
    ::RecordError(CPoolString("Error creating compiled code"), state);
    return false;
  }
  KeepCompiled(generator);
  return StartNextUnit();
}

void AddRule(const CSymbolValue& patterns, const CSymbolValue& actions) {
  CIntermediateRule rule;
  rule.SetPatterns(patterns.ToTupleSets());
  rule.SetActions(actions.ToTupleList());
  CIntermediateProcedure& procedure = *State().intermediate;
  CheckNothingLost(procedure, LostToMemory(rule.GetPatterns()) || LostToMemory(rule.GetActions()));
  procedure.AddIntermediateRule(rule);
  if (g_observer != nullptr)
    g_observer(rule, procedure.GetPool());
}

CTuple NewTuple(uint8_t opcode) {
  CTuple tuple;
  tuple.SetOpcode(opcode);
  tuple.SetPosition(State().position);
  return tuple;
}

CTuple TupleWith(uint8_t opcode, int32_t operand1) {
  return WithOperand1(NewTuple(opcode), operand1);
}

CTuple ValueTuple(uint8_t opcode, const CRuleValue& value) {
  return WithValue(NewTuple(opcode), value);
}

CTuple WithOpcode(CTuple tuple, uint8_t opcode) {
  tuple.SetOpcode(opcode);
  return tuple;
}

CTuple WithOperand1(CTuple tuple, int32_t operand) {
  tuple.SetOperand1(static_cast<int16_t>(operand));
  return tuple;
}

CTuple WithOperand4(CTuple tuple, int32_t operand) {
  tuple.SetOperand4(static_cast<int16_t>(operand));
  return tuple;
}

CTuple WithPosition(CTuple tuple, const CNodeIndexPath& position) {
  tuple.SetPosition(position);
  return tuple;
}

CTuple WithValue(CTuple tuple, const CRuleValue& value) {
  tuple.SetValue(value, Pool());
  return tuple;
}

CTuple WithNodePath(CTuple tuple, const CSymbolValue& path) {
  tuple.SetNodePath(path.GetPath(), Pool());
  return tuple;
}

CSymbolValue AddObjEdit(const CSymbolValue& edit, const CSymbolValue& constant,
                        const CSymbolValue& first, const CSymbolValue& second) {
  CSymbolValue value = Of(ValueTuple(kOpPushCValue, STR(first)));
  value.AndTuple(ValueTuple(kOpPushCValue, STR(second)));
  value.AndTuple(ValueTuple(static_cast<uint8_t>(edit.AsInt()), constant.ToRuleValue()));
  return value;
}

CSymbolValue MakeEdit(const CSymbolValue& edit, const CSymbolValue& first,
                      const CSymbolValue& second) {
  CSymbolValue value = Of(ValueTuple(kOpPushCValue, first.ToRuleValue()));
  value.AndTuple(ValueTuple(static_cast<uint8_t>(edit.AsInt()), second.ToRuleValue()));
  return value;
}

void SetCurrentPositionToRoot() { State().position = CNodeIndexPath(); }

void StartPatternRule() {
  Trace("startRule\n");
  ResetPatternBookkeeping();
}


bool EndPatternRule(const CSymbolValue& patterns, const CSymbolValue& actions, int state) {
  SRuleParserState& s = State();
  for (uint32_t i = 0; i < s.patternNodes.GetCount(); ++i) {
    if (s.patternNodes.GetProductionMark(i) == 0) {
      ::RecordError("Node missing in production: " + s.patternNodes.GetPath(i).ToText(), state);
      return false;
    }
  }
  for (uint32_t i = 0; i < s.allMarkerCount; ++i) {
    if (s.allMarkers[i].used == 0) {
      ::RecordError("{" + s.allMarkers[i].position.ToText() + "} missing in production", state);
      return false;
    }
  }
  AddRule(patterns, actions);
  // What follows may be a verb-frame unit, whose rules have no pattern
  // nodes.
  s.patternNodes.Clear();
  return true;
}

const CNodeIndexPath& CurrentPosition() { return State().position; }

void NextSibling() { State().position.IncrementLast(); }

void OpenChildren() { State().position.Append(1); }

void CloseChildren() {
  SRuleParserState& s = State();
  s.lastChildCount = s.position.GetIndex(s.position.GetCount() - 1) - 1;
  s.position.RemoveLast();
}

int32_t LastChildCount() { return State().lastChildCount; }

bool AddPatternNode(uint8_t optionalMark, int state) {
  SRuleParserState& s = State();
  if (s.patternNodes.Contains(s.position))
    return true;
  if (s.patternNodes.GetCount() >= kMaxPatternNodes) {
    RecordError("Too many nodes in pattern", state);
    return false;
  }
  s.patternNodes.AddUnique(s.position, optionalMark);
  return true;
}

bool AddAllMarker(int state) {
  SRuleParserState& s = State();
  if (s.allMarkerCount >= kMaxAllMarkers) {
    RecordError("Pattern too complex", state);
    return false;
  }
  s.allMarkers[s.allMarkerCount].position = s.position;
  s.allMarkers[s.allMarkerCount].used = 0;
  ++s.allMarkerCount;
  return true;
}

bool Negated(const CSymbolValue& value, CSymbolValue& result, int state) {
  CTupleSetList alternatives = value.ToTupleSets();
  if (!alternatives.Negate()) {
    RecordError(alternatives.GetError() == kerr::kListTooLarge
                    ? "Negated condition too complex (more than 256 alternatives)"
                    : "Out of memory",
                state);
    return false;
  }
  result = CSymbolValue(alternatives);
  return true;
}

CTuple GlobalTest(uint8_t opcode, const CSymbolValue& global, const CSymbolValue& constant) {
  return WithValue(TupleWith(opcode, global.AsInt()), constant.ToRuleValue());
}

CTuple AgreementTest(const CSymbolValue& category, const CSymbolValue& index,
                     const CSymbolValue& otherCategory) {
  CTuple tuple = TupleWith(kOpAgreesWith, category.AsInt());
  tuple.SetSecondPosition(PositionOf(index));
  tuple.SetOperand3(static_cast<int16_t>(otherCategory.AsInt()));
  return tuple;
}

CTuple ParticleTest(const CSymbolValue& index) {
  CTuple tuple = NewTuple(kOpIsParticleOf);
  tuple.SetSecondPosition(PositionOf(index));
  return tuple;
}

CTuple IndexTuple(int32_t index) {
  CNodeIndexPath position;
  position.Clear();
  position.Append(static_cast<uint8_t>(index));
  return WithPosition(NewTuple(kOpMoveNode), position);
}

CTuple AppendIndex(CTuple tuple, int32_t index) {
  CNodeIndexPath position = tuple.GetPosition();
  position.Append(static_cast<uint8_t>(index));
  tuple.SetPosition(position);
  return tuple;
}

CTuple AttrArgument(int16_t argumentKind, int32_t operand3, const CRuleValue& value) {
  CTuple tuple = TupleWith(0, argumentKind);
  tuple.SetOperand3(static_cast<int16_t>(operand3));
  return WithValue(tuple, value);
}

CTuple ValueTest(CTuple pushed, const CSymbolValue& constant) {
  if (pushed.GetOpcode() == kOpPushSynthAttr) {
    pushed.SetOpcode(kOpSynthEquals);
  } else if (pushed.GetOpcode() == kOpPushStringAttr) {
    pushed.SetOpcode(kOpStringAttrEqual);
    pushed.SetOperand3(static_cast<int16_t>(pushed.GetOperand2()));
  }
  return WithValue(pushed, constant.ToRuleValue());
}

CSymbolValue SelectorPath(int32_t selector) {
  CNodePath path;
  path.SetSelector(selector);
  return CSymbolValue(path);
}

CSymbolValue StepValue(int32_t kind, int32_t type, int32_t index) {
  CNodePath path;
  path.Steps().AppendStep(kind, static_cast<uint8_t>(type), static_cast<uint8_t>(index));
  return CSymbolValue(path);
}

CSymbolValue ReadingPath(int32_t index, int32_t partOfSpeech) {
  CNodePath path;
  path.SetTransIndex(index);
  path.SetPartOfSpeech(static_cast<uint8_t>(partOfSpeech));
  return CSymbolValue(path);
}

CSymbolValue PairPath(int32_t index) {
  CNodePath path;
  path.SetPairIndex(index);
  return CSymbolValue(path);
}

CSymbolValue SidePath(int32_t side) {
  CNodePath path;
  path.SetSide(side);
  return CSymbolValue(path);
}

uint8_t UpdateOpcode(int32_t kind) {
  switch (kind) {
    case ruletok::SetAttr:
      return kOpSetAttr;
    case ruletok::ExcludeAttr:
      return kOpExcludeAttr;
    default:
      return kOpSubtractAttr;
  }
}

void NodeCreated() { State().nodeCreated = 1; }

void NodeNamed() { State().nodeCreated = 0; }

bool PushGroup(int state) {
  SRuleParserState& s = State();
  if (s.groupCount >= kMaxGroupDepth) {
    RecordError("Pattern too complex", state);
    return false;
  }
  SGroupEntry& entry = s.groups[s.groupCount++];
  entry.newNode = s.nodeCreated != 0 ? 1 : 0;
  entry.path = s.productionNode;
  return true;
}

void PopGroup() {
  SRuleParserState& s = State();
  if (s.groupCount > 0)
    --s.groupCount;
}

bool NamePatternNode(const CSymbolValue& index, CSymbolValue& named, int state) {
  SRuleParserState& s = State();
  const CNodeIndexPath position = PositionOf(index);
  if (!s.patternNodes.Contains(position)) {
    ReplaceError("Node does not appear in pattern: " + position.ToText());
    return false;
  }
  const uint32_t i = s.patternNodes.IndexOf(position);
  if (s.patternNodes.GetProductionMark(i) != 0) {
    ::RecordError("Node appears twice in production: " + position.ToText(), state);
    return false;
  }
  s.patternNodes.SetProductionMark(i, 1);
  s.productionNode = position;
  named = Of(index.GetTuple());
  AppendAncestorRemovals(named, position, kOpRemoveRef, 0);
  return true;
}

bool NameAllMarker(const CSymbolValue& index, CSymbolValue& named, int state) {
  SRuleParserState& s = State();
  const CNodeIndexPath position = PositionOf(index);
  SAllMarker* marker = nullptr;
  for (uint32_t i = 0; i < s.allMarkerCount && marker == nullptr; ++i) {
    if (s.allMarkers[i].position.Equals(position))
      marker = &s.allMarkers[i];
  }
  if (marker == nullptr) {
    ReplaceError("{ALL} does not exist in that position: " + position.ToText());
    return false;
  }
  if (marker->used != 0) {
    ::RecordError("{" + position.ToText() + "} appears twice in production", state);
    return false;
  }
  marker->used = 1;
  named = Of(WithOpcode(index.GetTuple(), kOpMoveAllGroup));
  AppendAncestorRemovals(named, position, kOpRemoveAllRef, static_cast<int32_t>(s.groupCount));
  return true;
}

bool CheckOptional(const CSymbolValue& named, uint8_t optionalMark, int state) {
  if (State().patternNodes.GetOptionalMark(FirstPosition(named)) == optionalMark)
    return true;
  RecordError("Optional node mismatch", state);
  return false;
}

bool RequirePatternNode(const CSymbolValue& index) {
  const CNodeIndexPath position = PositionOf(index);
  if (State().patternNodes.Contains(position))
    return true;
  ReplaceError("Node does not appear in pattern: " + position.ToText());
  return false;
}

bool CheckNodeReference(const CSymbolValue& index, int state) {
  if (State().patternNodes.Contains(PositionOf(index)))
    return true;
  RecordError("Node reference points to a node that does not exist in the pattern", state);
  return false;
}

bool CheckGroupReference(CSymbolValue groupAction, CSymbolValue innerActions) {
  CTupleIterator references(groupAction);
  CTuple reference;
  bool first = true;
  while (references.Next(reference)) {
    if (first) {  // the AddGroup, or the MoveNode of the named node
      first = false;
      continue;
    }
    if (reference.GetOpcode() != kOpAddReference && reference.GetOpcode() != kOpSetPrimaryRef)
      continue;
    CTupleIterator moves(innerActions);
    CTuple move;
    bool found = false;
    while (!found && moves.Next(move))
      found = move.GetOpcode() == kOpMoveNode && move.GetPosition().Equals(reference.GetPosition());
    if (!found) {
      CPoolString text("AddGroup/SetPrimary/AddSecondary references a node that is not a child node:");
      const CNodeIndexPath& position = reference.GetPosition();
      for (uint32_t i = 0; i < position.GetCount(); ++i)
        text = text + " " + CPoolString::FromLong(position.GetIndex(i));
      ReplaceError(text);
      return false;
    }
  }
  return true;
}

CSymbolValue CopiedNodeReference(const CSymbolValue& path, const CSymbolValue& attribute,
                                 const CSymbolValue& index, const CSymbolValue& sourcePath,
                                 const CSymbolValue& sourceAttribute) {
  CTuple push = WithPosition(TupleWith(kOpPushProdSynth, sourceAttribute.AsInt()), PositionOf(index));
  push = WithNodePath(push, sourcePath);
  CSymbolValue value = Of(push);
  CTuple set = WithOpcode(push, kOpSetSynthAttr);
  set = WithOperand1(WithNodePath(set, path), attribute.AsInt());
  value.AndTuple(set);
  return value;
}

}  // namespace rulegrammar
