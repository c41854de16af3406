#include "engine/morphology/InflectionCodeTable.h"

#include <utility>

#include "engine/base/EngineAlloc.h"
#include "engine/model/CountedBody.h"
#include "engine/morphology/TableFile.h"

namespace {

constexpr char kOperators[] = "-+^=!&";
constexpr uint32_t kEndingCount = 12;

CPoolString TextOf(const char* bytes, uint32_t length) {
  CPoolString text;
  if (length == 0)
    return text;
  char* buffer = text.GetBuffer(length);
  if (buffer == nullptr)
    return CPoolString();
  for (uint32_t i = 0; i < length; ++i)
    buffer[i] = bytes[i];
  text.SetLength(length);
  return text;
}

bool IsOperator(char c) {
  for (const char* op = kOperators; *op != 0; ++op) {
    if (*op == c)
      return true;
  }
  return false;
}

bool IsSeparator(char c) {
  return c == ':' || c == ',' || c == ';';
}

// The last n characters of the word, the whole word when it is shorter.
CPoolString LastCharacters(const CPoolString& word, uint32_t n) {
  const uint32_t length = word.GetLength();
  if (n >= length)
    return word;
  CPoolString tail;
  word.Mid(tail, length - n, n);
  return tail;
}

}  // namespace

CPoolString SInflectionCodeRecord::GetCode() const {
  return TextOf(code, codeLength <= kCodeTextMax ? codeLength : kCodeTextMax);
}

CPoolString SInflectionCodeRecord::GetCondition() const {
  return TextOf(condition,
                conditionLength <= kCodeConditionMax ? conditionLength : kCodeConditionMax);
}

bool AttrBitsContain(const CAttrBitSet& attributes, const CAttrBitSet& mask) {
  return (attributes.GetMask() & mask.GetMask()) == mask.GetMask();
}

bool MatchConditionLetters(uint8_t partOfSpeech, const CAttrBitSet& attributes,
                           const CPoolString& condition) {
  if (!condition.ContainsChar(':'))
    return true;
  for (const SGenderLetter& row : kGenderLetters) {
    if (row.partOfSpeech == partOfSpeech && condition.ContainsChar(row.letter) &&
        AttrBitsContain(attributes, CAttrBitSet(row.mask)))
      return true;
  }
  return false;
}

bool EvaluateInflectionCondition(const SInflectionCodeRecord& record, const CPoolString& word,
                                 uint8_t partOfSpeech, const CAttrBitSet& attributes) {
  if (record.partOfSpeech != partOfSpeech)
    return false;
  const CPoolString condition = record.GetCondition();
  if (!MatchConditionLetters(partOfSpeech, attributes, condition))
    return false;
  bool tested = false;
  for (uint32_t i = 0; i < condition.GetLength() && !tested; ++i) {
    char c = static_cast<char>(condition.CharAt(i));
    tested = c != '-' && IsOperator(c);
  }
  if (!tested)
    return true;

  CPoolString endings[kEndingCount + 1];
  for (uint32_t n = 1; n <= kEndingCount; ++n)
    endings[n] = LastCharacters(word, n);
  const uint32_t wordLength = word.GetLength();
  const char last = wordLength == 0 ? 0 : static_cast<char>(word.CharFromEnd(0));

  const uint32_t length = condition.GetLength();
  uint32_t position = 0;
  while (position < length) {
    uint32_t end = position;
    while (end < length && !IsSeparator(static_cast<char>(condition.CharAt(end))))
      ++end;
    CPoolString token;
    condition.Mid(token, position, end - position);
    // The character right after the separator that ended the token.
    const char after = end + 1 < length ? static_cast<char>(condition.CharAt(end + 1)) : 0;
    position = end + 1;
    if (token.IsEmpty() || after == ':')
      continue;
    const char op = static_cast<char>(token.CharAt(0));
    if (!IsOperator(op))
      continue;
    CPoolString x;
    token.Mid(x, 1, kRestOfText);
    if (op == '&' && x.IsChar('S') && (last == 's' || last == '\xDF' || last == 'z'))
      return false;
    if (op == '^') {
      uint32_t at = 0;
      if (x.IsEmpty() || !word.FindPos(x, at))
        return false;
      // Unsigned, so a word of fewer than 3 characters never fails here.
      if (at > wordLength - 3u)
        return false;
    }
    if (op == '!' && x.Compare(word) != kCompareEqual)
      return false;
    const uint32_t xLength = x.GetLength();
    const bool ending = xLength < kEndingCount && endings[xLength].Compare(x) == kCompareEqual;
    if (ending && op == '&')
      return false;
    if (!ending && (op == '+' || op == '='))
      return false;
  }
  return true;
}

CInflectionCodeTable::~CInflectionCodeTable() {
  FreeRecords();
}

void CInflectionCodeTable::FreeRecords() {
  EngineFreeBytes(m_records);
  m_records = nullptr;
  m_recordCount = 0;
}

CPoolString CInflectionCodeTable::GetCode(uint8_t partOfSpeech, int32_t inflectionClass) const {
  const int32_t wanted = inflectionClass & 0xFF;
  for (uint32_t i = 0; i < GetRecordCount(); ++i) {
    const SInflectionCodeRecord& record = m_records[i];
    if (record.partOfSpeech == partOfSpeech && record.inflectionClass == wanted)
      return record.GetCode();
  }
  return CPoolString();
}

int32_t CInflectionCodeTable::FindMatchingCodes(CPoolString word, uint8_t partOfSpeech,
                                                CAttrBitSet attributes, CFormEntryArray& result) {
  for (uint32_t i = 0; i < GetRecordCount(); ++i) {
    const SInflectionCodeRecord& record = m_records[i];
    if (EvaluateInflectionCondition(record, word, partOfSpeech, attributes))
      result.Append(CFormEntry{record.GetCode(), static_cast<uint8_t>(record.inflectionClass)});
  }
  return static_cast<int32_t>(result.GetCount());
}

// --- Handle ---

CInflectionCodeTableRef::CInflectionCodeTableRef(CInflectionCodeTable* table) : m_table(table) {
  if (m_table != nullptr)
    m_table->m_refCount = 1;
}

CInflectionCodeTableRef::CInflectionCodeTableRef(const CInflectionCodeTableRef& other)
    : m_error(other.m_error), m_table(other.m_table) {
  ShareBody(m_table);
}

CInflectionCodeTableRef& CInflectionCodeTableRef::operator=(const CInflectionCodeTableRef& other) {
  if (this == &other)
    return *this;
  // Take the reference first: releasing may free a table that both hold.
  CInflectionCodeTable* table = other.m_table;
  if (table != nullptr)
    ++table->m_refCount;
  m_error = other.m_error;
  Release();
  m_table = table;
  return *this;
}

void CInflectionCodeTableRef::Create(CTableFile* tableFile, int32_t language) {
  Release();
  m_error = kerr::kNone;
  CInflectionCodeTable* table = NewObject<CInflectionCodeTable>(language);
  if (table == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  table->m_refCount = 1;
  m_table = table;
  if (tableFile != nullptr)
    static_cast<void>(tableFile->ReadModuleTable(*table, language));
  kerr::TakeErrorOf(m_error, *table);
}

void CInflectionCodeTableRef::Release() {
  if (m_table == nullptr)
    return;
  if (--m_table->m_refCount == 0) {
    m_table->FreeRecords();
    DeleteObject(m_table);
  }
  m_table = nullptr;
}

int32_t CInflectionCodeTableRef::FindMatchingCodes(CPoolString word, uint8_t partOfSpeech,
                                                   CAttrBitSet attributes,
                                                   CFormEntryArray& result) const {
  if (m_table == nullptr)
    return 0;
  return m_table->FindMatchingCodes(std::move(word), partOfSpeech, std::move(attributes), result);
}
