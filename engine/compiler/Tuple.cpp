#include "engine/compiler/Tuple.h"

#include "engine/base/Errors.h"
#include "engine/model/CountedBody.h"
#include "engine/model/EnumNames.h"
#include "engine/model/PosTable.h"
#include "engine/rules/OpcodeTable.h"

namespace {

const CNodeIndexPath& RootPath() {
  static const CNodeIndexPath root;
  return root;
}

uint32_t Mix(uint32_t h) {
  return (h >> 14) | (h << 2);
}

}  // namespace

// ---------------------------------------------------------------------------
// CTupleBody

CTupleBody::CTupleBody() {
  // A position that no pattern node has: it sorts after every real node
  // below the root, so an action that never got a position stands out.
  constexpr uint32_t kUnsetTail = 8;
  for (uint32_t i = 0; i < kUnsetTail; ++i)
    m_position.Append(255);
}

CTupleBody* CTupleBody::Clone() const {
  CTupleBody* copy = NewObject<CTupleBody>();
  if (copy == nullptr)
    return nullptr;
  *copy = *this;
  copy->m_refCount = 0;
  return copy;
}

bool CTupleBody::SameFields(const CTupleBody& other) const {
  return m_position.Equals(other.m_position) && m_secondPosition.Equals(other.m_secondPosition) &&
         m_operand0 == other.m_operand0 && m_operand1 == other.m_operand1 &&
         m_operand2 == other.m_operand2 && m_operand3 == other.m_operand3 &&
         m_operand4 == other.m_operand4 && m_opcode == other.m_opcode &&
         m_optionalMark == other.m_optionalMark;
}

// ---------------------------------------------------------------------------
// CTuple

CTuple::CTuple(const CTuple& other) : m_error(other.m_error), m_body(other.m_body) {
  ShareBody(m_body);
}

CTuple& CTuple::operator=(const CTuple& other) {
  // The error word travels with every copy, also between handles of one
  // body (or of none): a tuple that lost a change must stay marked.
  m_error = other.m_error;
  if (m_body == other.m_body)
    return *this;
  AssignBody(m_body, other.m_body);
  return *this;
}

void CTuple::Release() {
  DropBody(m_body);
}

bool CTuple::Detach() {
  if (UnshareBody<CTupleBody>(m_body))
    return true;
  m_error = kerr::kOutOfMemory;
  return false;
}

bool CTuple::operator==(const CTuple& other) const {
  if (m_body == other.m_body)
    return true;
  if (m_body == nullptr || other.m_body == nullptr)
    return false;
  return m_body->SameFields(*other.m_body);
}

const CNodeIndexPath& CTuple::GetPosition() const {
  return m_body != nullptr ? m_body->m_position : RootPath();
}

const CNodeIndexPath& CTuple::GetSecondPosition() const {
  return m_body != nullptr ? m_body->m_secondPosition : RootPath();
}

void CTuple::SetOpcode(uint8_t opcode) {
  if (Detach())
    m_body->m_opcode = opcode;
}

void CTuple::SetOperand0(uint16_t number) {
  if (Detach())
    m_body->m_operand0 = number;
}

void CTuple::SetOperand1(int16_t operand) {
  if (Detach())
    m_body->m_operand1 = operand;
}

void CTuple::SetOperand2(uint16_t number) {
  if (Detach())
    m_body->m_operand2 = number;
}

void CTuple::SetOperand3(int16_t operand) {
  if (Detach())
    m_body->m_operand3 = operand;
}

void CTuple::SetOperand4(int16_t operand) {
  if (Detach())
    m_body->m_operand4 = operand;
}

void CTuple::SetOptionalMark(uint8_t mark) {
  if (Detach())
    m_body->m_optionalMark = mark;
}

void CTuple::SetPosition(const CNodeIndexPath& path) {
  if (Detach())
    m_body->m_position = path;
}

void CTuple::SetSecondPosition(const CNodeIndexPath& path) {
  if (Detach())
    m_body->m_secondPosition = path;
}

// A pool above 65535 constants wraps the stored number; the generator
// refuses any pool above the 32767 constants the code can name.
void CTuple::SetNodePath(const CNodePath& path, COperandPool& pool) {
  if (Detach())
    m_body->m_operand0 = static_cast<uint16_t>(pool.AddPath(path));
}

void CTuple::SetValue(const CRuleValue& value, COperandPool& pool) {
  if (Detach())
    m_body->m_operand2 = static_cast<uint16_t>(pool.AddValue(value));
}

CNodePath CTuple::GetNodePath(COperandPool& pool) const {
  if (m_body == nullptr || m_body->m_operand0 == 0)
    return CNodePath();
  return pool.GetPath(m_body->m_operand0);
}

CRuleValue CTuple::GetValue(COperandPool& pool) const {
  if (m_body == nullptr)
    return CRuleValue();
  return pool.GetValue(m_body->m_operand2);
}

void CTuple::Negate() {
  if (m_body == nullptr)
    return;
  const SOpcodeRow& row = OpcodeRow(m_body->m_opcode);
  if (row.kind == kOpKindTest && row.opposite != 0)
    SetOpcode(row.opposite);
}

uint32_t CTuple::Hash() const {
  if (m_body == nullptr)
    return 0;
  const CTupleBody& b = *m_body;
  uint32_t h = 0;
  for (uint32_t i = 0; i < b.m_position.GetCount(); ++i)
    h = Mix(h) ^ b.m_position.GetIndex(i);
  h = Mix(h) + b.m_operand0;
  h = Mix(h) + static_cast<uint32_t>(int32_t{b.m_operand1});
  h = Mix(h) + b.m_operand2;
  h = Mix(h) + static_cast<uint32_t>(int32_t{b.m_operand3});
  h = Mix(h) + static_cast<uint32_t>(int32_t{b.m_operand4});
  h = Mix(h) + b.m_opcode;
  return h;
}

// ---------------------------------------------------------------------------
// Functions over tuples

namespace {

// The exclusions that a's opcode decides (the table is symmetric in the
// pairs it names, and TestsExclude asks both ways).
bool ExcludesByOpcode(const CTuple& a, const CTuple& b) {
  const uint8_t opA = a.GetOpcode();
  const uint8_t opB = b.GetOpcode();
  switch (opA) {
    case kOpHasAttr:
      return opB == kOpIsAttr && a.GetOperand1() == kPosTest && b.GetOperand1() == kPosTest &&
             a.GetOperand3() != b.GetOperand3();
    case kOpIsAttr:
      return (opB == kOpHasAttr || opB == kOpIsAttr) && a.GetOperand1() == kPosTest &&
             b.GetOperand1() == kPosTest && a.GetOperand3() != b.GetOperand3();
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpChildCount:
      return opB == opA && a.GetOperand1() != b.GetOperand1();
    case kOpGlobalEqual:
    case kOpSynthEquals:
      return opB == opA && a.GetOperand1() == b.GetOperand1() && a.GetOperand2() != b.GetOperand2();
    case kOpStringAttrEqual:
      return opB == opA && a.GetOperand1() == b.GetOperand1() &&
             a.GetOperand3() == b.GetOperand3() && a.GetOperand2() != b.GetOperand2();
    default:
      return false;
  }
}

bool AreOpposites(const CTuple& a, const CTuple& b) {
  const uint8_t opposite = OpcodeRow(a.GetOpcode()).opposite;
  return opposite != 0 && b.GetOpcode() == opposite && a.GetOperand1() == b.GetOperand1() &&
         a.GetOperand2() == b.GetOperand2() && a.GetOperand3() == b.GetOperand3() &&
         a.GetOperand4() == b.GetOperand4() && a.GetSecondPosition().Equals(b.GetSecondPosition());
}

CPoolString Decimal(int32_t x) {
  return CPoolString::FromLong(x);
}

CPoolString PathText(const COperandPool& pool, uint32_t number) {
  const CNodePath* path = pool.PeekPath(number);
  return path != nullptr ? path->ToText() : CNodePath().ToText();
}

CPoolString ValueText(const COperandPool& pool, uint32_t number) {
  return pool.PeekValue(number).ToString();
}

CPoolString AttributePart(const CTuple& t, const COperandPool& pool) {
  const CPoolString pos = PosAbbreviation(t.GetOperand3() & 0xFF);
  const CPoolString value = ValueText(pool, t.GetOperand2());
  switch (t.GetOperand1()) {
    case kPosTest:
      return pos;
    case kAttrBitTest:
      return pos + "+(" + value + ")";
    case kNamedValueTest:
      return pos + "+\"" + value + "\"";
    case kTextTest:
      return pos + ":\"" + value + "\"";
    case kGenMorph:
      return CPoolString(t.GetOperand3() == 1 ? "Nominal" : "Verbal") + ":GenMorph(" + value + ")";
    case kCategoryTest:
      return CPoolString("category test");
    case kSynthAttrTest:
      return CPoolString("SynthAttr test");
    case kMorphQuery:
      return pos + ":MorphQuery(" + value + ")";
    default:
      return CPoolString();
  }
}

}  // namespace

bool TestsExclude(const CTuple& a, const CTuple& b) {
  if (a.IsEmpty() || b.IsEmpty())
    return false;
  if (AreOpposites(a, b) || AreOpposites(b, a))
    return true;
  return ExcludesByOpcode(a, b) || ExcludesByOpcode(b, a);
}

CPoolString FormatTuple(const CTuple& tuple, const COperandPool& pool) {
  const uint8_t opcode = tuple.GetOpcode();
  const CPoolString name(OpcodeRow(opcode).name);
  switch (opcode) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpSetAttr:
    case kOpExcludeAttr:
    case kOpSubtractAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
    case kOpGuessAttr: {
      CPoolString text = PathText(pool, tuple.GetOperand0()) + "." + name + " ";
      text.Append(AttributePart(tuple, pool));
      if (opcode == kOpGuessAttr)
        text.Append(" " + Decimal(tuple.GetOperand4()));
      return text;
    }
    case kOpGroupNode:
    case kOpAddGroup:
      return name + " " + NodeTypeName(static_cast<uint32_t>(tuple.GetOperand1()));
    case kOpSynthEquals:
    case kOpNotSynthEquals:
      return PathText(pool, tuple.GetOperand0()) + "." + name + "(" + Decimal(tuple.GetOperand1()) +
             ") : " + ValueText(pool, tuple.GetOperand2());
    case kOpAgreesWith:
    case kOpIsParticleOf:
    case kOpNotAgreesWith:
    case kOpNotIsParticleOf:
      return name + " " + tuple.GetSecondPosition().ToText();
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual:
      return PathText(pool, tuple.GetOperand0()) + "." + name + "(" + Decimal(tuple.GetOperand1()) +
             ", " + ValueText(pool, static_cast<uint16_t>(tuple.GetOperand3())) +
             ") == " + ValueText(pool, tuple.GetOperand2());
    case kOpDisambiguate:
    case kOpCD_ChangeWord:
    case kOpCD_CombineParticle:
      return PathText(pool, tuple.GetOperand0()) + "." + name;
    case kOpAddAuxNode: {
      CPoolString text = name;
      if (tuple.GetOperand1() != 1)
        text.Append(Decimal(tuple.GetOperand1()));
      return text + "(" + tuple.GetPosition().ToText() + ")";
    }
    case kOpCallKeyedRules:
      return name + "(" + Decimal(tuple.GetOperand1()) + ")";
    default:
      return name;
  }
}

// --- The tuple record ---

namespace {
constexpr uint32_t kTupleRecordSize = 62;
constexpr uint32_t kPositionBytes = CNodeIndexPath::kMaxIndexes;

void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
uint16_t Get16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
}  // namespace

int32_t CTuple::TakeFileStatus(CNamedFile& file) {
  const int32_t status = file.GetStatus();
  if (status == kFileOk)
    return 0;
  m_body->m_error = status;
  m_error = status;
  file.ClearStatus();
  return status;
}

int32_t CTuple::Write(CNamedFile* file) {
  if (file == nullptr || !Detach() || m_body->m_error != 0)
    return 0;
  uint8_t record[kTupleRecordSize] = {};
  const CNodeIndexPath& position = m_body->m_position;
  for (uint32_t i = 0; i < position.GetCount(); ++i)
    record[i] = position.GetIndex(i);
  record[48] = static_cast<uint8_t>(position.GetCount());
  Put16(record + 49, m_body->m_operand0);
  Put16(record + 51, static_cast<uint16_t>(m_body->m_operand1));
  Put16(record + 53, m_body->m_operand2);
  Put16(record + 55, static_cast<uint16_t>(m_body->m_operand3));
  Put16(record + 57, static_cast<uint16_t>(m_body->m_operand4));
  record[59] = m_body->m_opcode;
  Put16(record + 60, m_body->m_optionalMark);
  file->Write(record, kTupleRecordSize);
  return TakeFileStatus(*file);
}

int32_t CTuple::Read(CNamedFile* file) {
  if (file == nullptr || !Detach() || m_body->m_error != 0)
    return 0;
  uint8_t record[kTupleRecordSize] = {};
  file->Read(record, kTupleRecordSize);
  if (const int32_t status = TakeFileStatus(*file); status != 0)
    return status;
  CNodeIndexPath position;
  position.Clear();
  const uint32_t count = record[48] < kPositionBytes ? record[48] : kPositionBytes;
  for (uint32_t i = 0; i < count; ++i)
    position.Append(record[i]);
  m_body->m_position = position;
  m_body->m_operand0 = Get16(record + 49);
  m_body->m_operand1 = static_cast<int16_t>(Get16(record + 51));
  m_body->m_operand2 = Get16(record + 53);
  m_body->m_operand3 = static_cast<int16_t>(Get16(record + 55));
  m_body->m_operand4 = static_cast<int16_t>(Get16(record + 57));
  m_body->m_opcode = record[59];
  m_body->m_optionalMark = record[60];
  return 0;
}
