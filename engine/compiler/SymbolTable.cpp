#include "engine/compiler/SymbolTable.h"

#include "engine/base/Diagnostics.h"
#include "engine/compiler/CompilerErrors.h"
#include "engine/compiler/RuleParserState.h"
#include "engine/compiler/RuleTokens.h"

CSymbolTable::~CSymbolTable() {
  for (CSymbolEntry*& head : m_buckets) {
    while (head != nullptr) {
      CSymbolEntry* next = head->next;
      DeleteObject(head);
      head = next;
    }
  }
}

uint32_t CSymbolTable::HashName(const CPoolString& name) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.GetText());
  const uint32_t length = name.GetLength();
  uint32_t h = 0;
  for (uint32_t i = 0; i < length; ++i)
    h = ((h << 4) ^ ((h >> 24) & 0xF0u)) + bytes[i];
  return h;
}

CSymbolEntry* CSymbolTable::FindIn(uint32_t bucket, const CPoolString& name) const {
  for (CSymbolEntry* entry = m_buckets[bucket]; entry != nullptr; entry = entry->next) {
    if (entry->name.Compare(name, kCompareExact) == kCompareEqual)
      return entry;
  }
  return nullptr;
}

CSymbolEntry* CSymbolTable::Enter(uint32_t bucket, const CPoolString& name, int32_t tokenKind,
                                  const CSymbolValue& value) {
  CSymbolEntry* entry = NewObject<CSymbolEntry>(name, tokenKind, value);
  if (entry == nullptr) {
    m_error = kcomp::kSymbolNotEntered;
    return nullptr;
  }
  entry->next = m_buckets[bucket];
  m_buckets[bucket] = entry;
  ++m_entryCount;
  return entry;
}

void CSymbolTable::Define(CPoolString name, int32_t tokenKind, CSymbolValue value) {
  const uint32_t bucket = Hash(name);
  if (CSymbolEntry* entry = FindIn(bucket, name); entry != nullptr) {
    entry->token = tokenKind;
    entry->value = value;
    return;
  }
  (void)Enter(bucket, name, tokenKind, value);
}

int32_t CSymbolTable::LookupToken(CPoolString name) {
  if (GetRuleParserState().trace != 0) {
    const CPoolString line = "recognizing symbol: \"" + name + "\"\n";
    ReportMessage(line.GetText());
  }
  const uint32_t bucket = Hash(name);
  if (const CSymbolEntry* entry = FindIn(bucket, name); entry != nullptr)
    return entry->token;
  (void)Enter(bucket, name, ruletok::IDENTIFIER, CSymbolValue(name));
  return ruletok::IDENTIFIER;
}

CSymbolValue CSymbolTable::LookupValue(CPoolString name) {
  const uint32_t bucket = Hash(name);
  if (const CSymbolEntry* entry = FindIn(bucket, name); entry != nullptr)
    return entry->value;
  const CSymbolValue identifier(name);
  (void)Enter(bucket, name, ruletok::IDENTIFIER, identifier);
  return identifier;
}

const CSymbolEntry* CSymbolTable::Find(const CPoolString& name) const {
  return FindIn(Hash(name), name);
}

const CSymbolEntry* CSymbolTable::GetBucket(uint32_t bucket) const {
  return bucket < kBucketCount ? m_buckets[bucket] : nullptr;
}

CSymbolTable& GetRuleSymbolTable() {
  static CSymbolTable table;
  return table;
}
