#include "engine/rules/RuleProcedure.h"

#include <cstring>

#include "engine/base/Errors.h"
#include "engine/model/EnumNames.h"
#include "engine/model/PosTable.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleErrors.h"

namespace {

constexpr uint32_t kCodeSlack = 128;

uint32_t ReadWord(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8;
}

void PutWord(uint8_t*& at, uint32_t w) {
  *at++ = static_cast<uint8_t>(w & 0xFF);
  *at++ = static_cast<uint8_t>((w >> 8) & 0xFF);
}

// Instructions that listings show by name alone: their operands are slots
// and paths that only make sense next to the production they belong to.
bool ListedByNameAlone(uint8_t code) {
  return code == kOpAgreesWith || code == kOpMoveNode || code == kOpSetNodeRack ||
         (code >= kOpAddReference && code <= kOpDefAllGroup) || code == kOpSetNodeRefAttr;
}

CPoolString TypedOperandText(uint8_t type, int32_t word) {
  const uint32_t code = static_cast<uint32_t>(word);
  switch (type) {
    case kOperandPartOfSpeech:
      return PosName(word & 0xFF);
    case kOperandNodeType:
      return NodeTypeName(code);
    case kOperandNumber:
      return CPoolString::FromLong(word);
    case kOperandSynthAttr:
      return AttributeName(code);
    case kOperandKeyedRule:
      return CPoolString("keyed rule");
    case kOperandPunctuation:
      return CPoolString("punctuation");
    case kOperandGlobal:
      return CPoolString("global variable");
    case kOperandAuxNode:
      return CPoolString("aux node");
    case kOperandIntrinsic:
      return ProcedureName(code);
    default:
      return CPoolString();
  }
}

}  // namespace

CPoolString IndexPathText(const CNodeIndexPath& path) {
  CPoolString text;
  for (uint32_t i = 0; i < path.GetCount(); ++i) {
    if (i != 0)
      text.AppendChar('.');
    text.Append(CPoolString::FromULong(path.GetIndex(i)));
  }
  return text;
}

// ---------------------------------------------------------------------------
// CRuleProcedure

CRuleProcedure::~CRuleProcedure() {
  FreeCode();
}

void CRuleProcedure::DropRunForm() {
  DeleteObject(m_runForm);
  m_runForm = nullptr;
}

void CRuleProcedure::SetRunForm(CProcedureRunForm* form) {
  if (form != m_runForm)
    DropRunForm();
  m_runForm = form;
}

void CRuleProcedure::FreeCode() {
  DropRunForm();
  EngineFreeBytes(m_code);
  m_code = nullptr;
  m_codeLength = 0;
  m_codeCapacity = 0;
}

void CRuleProcedure::ReserveCode(uint32_t n) {
  if (n > kMaxCodeLength) {
    m_error = kerr::kCodeTooLarge;
    FreeCode();
    return;
  }
  if (m_code != nullptr && n <= m_codeCapacity)
    return;
  uint8_t* fresh = static_cast<uint8_t*>(EngineAllocBytes(n + kCodeSlack));
  if (fresh == nullptr) {
    m_error = kerr::kOutOfMemory;
    FreeCode();
    return;
  }
  if (m_codeLength != 0)
    std::memcpy(fresh, m_code, m_codeLength);
  EngineFreeBytes(m_code);
  m_code = fresh;
  m_codeCapacity = n + kCodeSlack;
}

bool CRuleProcedure::AppendCode(uint8_t byte) {
  DropRunForm();
  ReserveCode(uint32_t{m_codeLength} + 1);
  if (m_code == nullptr)
    return false;
  m_code[m_codeLength++] = byte;
  return true;
}

void CRuleProcedure::SetCodeByte(uint32_t offset, uint8_t byte) {
  DropRunForm();
  if (offset < m_codeLength)
    m_code[offset] = byte;
}

CBlockDyn CRuleProcedure::SaveImage() {
  ResolveLabels();
  if (m_error != 0 || m_pool.GetError() != 0)
    return CBlockDyn();
  // A procedure without code, or one that would start outside it, gives an
  // image that no load accepts: refuse it here.
  if (m_codeLength == 0 || m_startOffset >= m_codeLength)
    return CBlockDyn();
  const CBlockDyn pool = m_pool.ToImage();
  if (pool.GetLength() == 0)
    return CBlockDyn();

  const uint64_t nameLength = m_name.GetLength();
  const uint64_t total = 1 + nameLength + 1 + 2 + 2 + pool.GetLength() + 2 + m_codeLength;
  if (total > kMaxImageLength)
    return CBlockDyn();

  CBlockDyn image;
  if (!image.Reserve(static_cast<uint32_t>(total)))
    return CBlockDyn();
  uint8_t* at = reinterpret_cast<uint8_t*>(image.GetData());
  *at++ = m_kind;
  std::memcpy(at, m_name.GetText(), nameLength);
  at += nameLength;
  *at++ = 0;
  PutWord(at, m_startOffset);
  PutWord(at, pool.GetLength());
  std::memcpy(at, pool.GetData(), pool.GetLength());
  at += pool.GetLength();
  PutWord(at, m_codeLength);
  std::memcpy(at, m_code, m_codeLength);
  image.SetLength(static_cast<uint32_t>(total));
  return image;
}

bool CRuleProcedure::LoadImage(const CBlockDyn& image) {
  FreeCode();
  m_error = 0;
  m_kind = 0;
  m_startOffset = 0;
  m_name = CPoolString();
  m_pool.FromImage(CBlockDyn());

  const uint32_t size = image.GetLength();
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.GetData());
  if (size == 0) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  m_kind = bytes[0];

  const void* nameEnd = std::memchr(bytes + 1, 0, size - 1);
  if (nameEnd == nullptr) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  m_name = CPoolString(reinterpret_cast<const char*>(bytes + 1));
  uint32_t at = static_cast<uint32_t>(static_cast<const uint8_t*>(nameEnd) - bytes) + 1;

  if (size - at < 4) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  m_startOffset = static_cast<uint16_t>(ReadWord(bytes + at));
  const uint32_t poolLength = ReadWord(bytes + at + 2);
  at += 4;
  if (size - at < poolLength) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  if (!m_pool.FromImage(CBlockDyn(bytes + at, poolLength))) {
    m_error = m_pool.GetError() == kerr::kOutOfMemory ? kerr::kOutOfMemory : kerr::kDamagedImage;
    return false;
  }
  at += poolLength;

  if (size - at < 2) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  const uint32_t codeLength = ReadWord(bytes + at);
  at += 2;
  if (codeLength == 0 || codeLength > kMaxCodeLength || size - at != codeLength ||
      m_startOffset >= codeLength) {
    m_error = kerr::kDamagedImage;
    return false;
  }
  ReserveCode(codeLength);
  if (m_code == nullptr)
    return false;  // ReserveCode set the error
  std::memcpy(m_code, bytes + at, codeLength);
  m_codeLength = static_cast<uint16_t>(codeLength);
  return true;
}

uint8_t CRuleProcedure::ReadByteOperand(uint32_t& position) const {
  const uint8_t byte = position < m_codeLength ? m_code[position] : 0;
  ++position;
  return byte;
}

int32_t CRuleProcedure::ReadWordOperand(uint32_t& position) const {
  const uint32_t low = ReadByteOperand(position);
  const uint32_t high = ReadByteOperand(position);
  return static_cast<int16_t>(low | high << 8);
}

void CRuleProcedure::ReadPathOperand(uint32_t& position, CNodeIndexPath& path,
                                     uint32_t count) const {
  path.Clear();
  if (count == 0) {
    path.Append(1);
    return;
  }
  for (uint32_t i = 0; i < count; ++i)
    path.Append(ReadByteOperand(position));
}

CPoolString CRuleProcedure::FormatInstruction(uint32_t offset) const {
  if (offset >= m_codeLength)
    return CPoolString();
  const uint8_t code = m_code[offset];
  const SOpcodeRow& row = OpcodeRow(code);
  if (ListedByNameAlone(code))
    return CPoolString(row.name);

  uint32_t position = offset + 1;
  CPoolString text;
  if (row.hasPath != 0) {
    CNodeIndexPath path;
    const uint32_t count = ReadByteOperand(position);
    ReadPathOperand(position, path, count);
    text = IndexPathText(path);
    if (!text.IsEmpty())
      text.AppendChar('.');
  }
  if (row.hasNodePath != 0) {
    const uint32_t number = static_cast<uint32_t>(ReadWordOperand(position));
    // Listing never changes the pool's error word: a number outside the
    // table shows as the empty path.
    const CNodePath* path = m_pool.PeekPath(number);
    text.Append(path != nullptr ? path->ToText() : CNodePath().ToText());
    if (!text.IsEmpty() && text.CharFromEnd(0) != '.')
      text.AppendChar('.');
  }
  text.Append(CPoolString(row.name));
  text.AppendChar('(');
  if (row.firstOperand != 0) {
    text.Append(TypedOperandText(row.firstOperand, ReadWordOperand(position)));
    text.AppendChar(',');
  }
  if (row.hasValue != 0) {
    const CRuleValue value = m_pool.PeekValue(static_cast<uint32_t>(ReadWordOperand(position)));
    text.Append(value.ToString());
    if (value.GetKind() == kValueInt) {
      const CPoolString name = AttributeValueName(static_cast<uint32_t>(value.GetIntegerField()));
      if (!name.IsEmpty()) {
        text.AppendChar('(');
        text.Append(name);
        text.AppendChar(')');
      }
    }
    text.AppendChar(',');
  }
  if (row.secondOperand != 0) {
    text.Append(TypedOperandText(row.secondOperand, ReadWordOperand(position)));
    text.AppendChar(',');
  }
  if (text.CharFromEnd(0) == ',') {
    text.DropRight(1);
    text.AppendChar(')');
  } else if (text.CharFromEnd(0) == '(') {
    text.DropRight(1);
  }
  return text;
}

// ---------------------------------------------------------------------------
// CRuleProcedureRef

CRuleProcedureRef::CRuleProcedureRef(CRuleProcedure* procedure) : m_procedure(procedure) {
  if (m_procedure != nullptr)
    m_procedure->AddReference();
}

CRuleProcedureRef::CRuleProcedureRef(const CRuleProcedureRef& other)
    : m_error(other.m_error), m_procedure(other.m_procedure) {
  if (m_procedure != nullptr)
    m_procedure->AddReference();
}

CRuleProcedureRef& CRuleProcedureRef::operator=(const CRuleProcedureRef& other) {
  if (m_procedure != other.m_procedure) {
    // Take the new reference before dropping the old one.
    CRuleProcedure* procedure = other.m_procedure;
    if (procedure != nullptr)
      procedure->AddReference();
    Release();
    m_procedure = procedure;
  }
  m_error = other.m_error;
  return *this;
}

CRuleProcedureRef CRuleProcedureRef::Create() {
  CRuleProcedure* procedure = NewObject<CRuleProcedure>();
  CRuleProcedureRef ref(procedure);
  if (procedure == nullptr)
    ref.m_error = kerr::kOutOfMemory;
  return ref;
}

void CRuleProcedureRef::Release() {
  if (m_procedure != nullptr && m_procedure->DropReference() == 0)
    delete m_procedure;
  m_procedure = nullptr;
}
