#include "engine/rules/RuleFileRecord.h"

#include <cstring>

namespace {

bool FitsField(int32_t value) {
  return value >= 0 && static_cast<uint32_t>(value) <= kRuleFieldLimit;
}

// Writes the fields one after the other into bytes reserved for them.
class CFieldWriter {
public:
  explicit CFieldWriter(uint8_t* bytes) : m_at(bytes) {}
  void Put16(uint32_t value) {
    m_at[0] = static_cast<uint8_t>(value);
    m_at[1] = static_cast<uint8_t>(value >> 8);
    m_at += 2;
  }
  void PutBytes(const void* bytes, uint32_t n) {
    if (n != 0)
      std::memcpy(m_at, bytes, n);
    m_at += n;
  }
  void PutText(const CPoolString& text) {
    PutBytes(text.GetText(), text.GetLength());
    *m_at++ = 0;
  }

private:
  uint8_t* m_at;
};

// Reads the fields of stored bytes; every read checks the bytes left.
class CFieldReader {
public:
  CFieldReader(const uint8_t* bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}
  bool Get16(uint32_t& value) {
    if (m_length - m_at < 2)
      return false;
    value = static_cast<uint32_t>(m_bytes[m_at]) | static_cast<uint32_t>(m_bytes[m_at + 1]) << 8;
    m_at += 2;
    return true;
  }
  // A text up to its NUL, which must lie inside the bytes.
  bool GetText(CPoolString& text) {
    const void* end = m_at < m_length ? std::memchr(m_bytes + m_at, 0, m_length - m_at) : nullptr;
    if (end == nullptr)
      return false;
    text = reinterpret_cast<const char*>(m_bytes + m_at);
    m_at = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - m_bytes) + 1;
    return true;
  }
  bool GetBlock(CBlockDyn& block, uint32_t n) {
    if (m_length - m_at < n)
      return false;
    block = n != 0 ? CBlockDyn(m_bytes + m_at, n) : CBlockDyn();
    m_at += n;
    return true;
  }

private:
  const uint8_t* m_bytes;
  uint32_t m_length;
  uint32_t m_at = 0;
};

}  // namespace

uint8_t* CRuleFileRecord::Begin(uint32_t length) {
  m_length = length;
  return Reserve(length);
}

// ---- Ruleset name ----

void CRuleNameRecord::Clear() {
  m_text.Clear();
}

void CRuleNameRecord::Read() {
  CFieldReader reader(m_data, GetStoredLength());
  if (!reader.GetText(m_text)) {
    m_text.Clear();
    SetError(kRecordMalformed);
  }
}

void CRuleNameRecord::Write() {
  uint8_t* bytes = Begin(m_text.GetLength() + 1);
  if (bytes == nullptr)
    return;
  CFieldWriter(bytes).PutText(m_text);
}

// ---- Rule source ----

void CRuleSourceRecord::Clear() {
  m_text.Clear();
  m_rulesetName.Clear();
}

void CRuleSourceRecord::Read() {
  CFieldReader reader(m_data, GetStoredLength());
  uint32_t kind = 0;
  if (!reader.Get16(kind) || !reader.GetText(m_rulesetName) || !reader.GetText(m_text)) {
    Clear();
    SetError(kRecordMalformed);
    return;
  }
  m_kind = static_cast<int32_t>(kind);
}

void CRuleSourceRecord::Write() {
  // The kind field is 16 bits wide: a larger kind keeps its low 16 bits.
  uint8_t* bytes = Begin(m_rulesetName.GetLength() + m_text.GetLength() + 4);
  if (bytes == nullptr)
    return;
  CFieldWriter writer(bytes);
  writer.Put16(static_cast<uint32_t>(m_kind));
  writer.PutText(m_rulesetName);
  writer.PutText(m_text);
}

// ---- Rule image ----

void CRuleImageRecord::Clear() {
  m_image.Clear();
  m_rulesetName.Clear();
}

void CRuleImageRecord::Read() {
  CFieldReader reader(m_data, GetStoredLength());
  uint32_t kind = 0;
  uint32_t code = 0;
  uint32_t length = 0;
  if (!reader.Get16(kind) || !reader.Get16(code) || !reader.GetText(m_rulesetName) ||
      !reader.Get16(length) || !reader.GetBlock(m_image, length)) {
    Clear();
    SetError(kRecordMalformed);
    return;
  }
  m_kind = static_cast<int32_t>(kind);
  m_compileCode = static_cast<int32_t>(code);
}

void CRuleImageRecord::Write() {
  const uint32_t length = m_image.GetLength();
  // As for a source record, the kind keeps its low 16 bits.
  if (!FitsField(m_compileCode) || length > kRuleFieldLimit) {
    SetError(kRecordTooLong);
    return;
  }
  uint8_t* bytes = Begin(m_rulesetName.GetLength() + length + 7);
  if (bytes == nullptr)
    return;
  CFieldWriter writer(bytes);
  writer.Put16(static_cast<uint32_t>(m_kind));
  writer.Put16(static_cast<uint32_t>(m_compileCode));
  writer.PutText(m_rulesetName);
  writer.Put16(length);
  writer.PutBytes(m_image.GetData(), length);
}

// ---- Keyed list ----

void CKeyedRuleRecord::Clear() {
  m_entries.Clear();
  m_entries.ClearError();
}

void CKeyedRuleRecord::Read() {
  CFieldReader reader(m_data, GetStoredLength());
  uint32_t count = 0;
  bool ok = reader.Get16(count);
  for (uint32_t i = 0; ok && i < count; ++i) {
    CKeyedRuleEntry entry;
    ok = reader.Get16(entry.stage) && reader.GetText(entry.ruleKey);
    if (ok && !m_entries.Append(entry)) {
      Clear();
      SetError(kRecordNoMemory);
      return;
    }
  }
  if (!ok) {
    Clear();
    SetError(kRecordMalformed);
  }
}

void CKeyedRuleRecord::Write() {
  const uint32_t count = m_entries.GetCount();
  uint32_t length = 2;
  bool fits = count <= kRuleFieldLimit;
  for (uint32_t i = 0; fits && i < count; ++i) {
    fits = m_entries.At(i).stage <= kRuleFieldLimit;
    length += m_entries.At(i).ruleKey.GetLength() + 3;
  }
  if (!fits) {
    SetError(kRecordTooLong);
    return;
  }
  uint8_t* bytes = Begin(length);
  if (bytes == nullptr)
    return;
  CFieldWriter writer(bytes);
  writer.Put16(count);
  for (uint32_t i = 0; i < count; ++i) {
    writer.Put16(m_entries.At(i).stage);
    writer.PutText(m_entries.At(i).ruleKey);
  }
}
