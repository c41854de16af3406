// The record buffers of the rule files: one class per file of a rule set.
//
// Stored forms (16-bit fields unsigned, low byte first; texts Windows-1252,
// each followed by one NUL byte):
//   ruleset name (.RGD)  text
//   rule source  (.RSD)  kind:16, ruleset name, source text
//   rule image   (.RBD)  kind:16, compile code:16, ruleset name, L:16, L image bytes
//   keyed list   (.RKD)  C:16, then C entries of {stage:16, rule key}
//
// Write refuses (error kRecordTooLong, nothing built) a value its field
// cannot hold: a kind, code or stage above 65535 or below 0, an image of
// 65536 bytes or more, a list of more than 65535 entries. Read parses no
// byte past the stored length; a text without its NUL or a count or length
// beyond the bytes sets kRecordMalformed, and the fields then hold nothing
// of the damaged record that the record file may use (it clears them).
// Read never sets the key: the record file gives it first (SetKey).
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/RuleRecord.h"
#include "engine/rules/KeyedRuleEntry.h"

// Largest value of a 16-bit field of a rule record.
inline constexpr uint32_t kRuleFieldLimit = 65535;

// What every rule record keeps beside its fields: the key and the length of
// the record last built.
class CRuleFileRecord : public CRuleRecord {
public:
  uint8_t* GetData() override { return m_data; }
  uint32_t GetLength() override { return m_length; }
  CPoolString GetKey() override { return m_key; }
  void SetKey(const CPoolString& key) override { m_key = key; }

protected:
  // Reserves the record's bytes and sets the length; null (nothing built)
  // when memory fails.
  uint8_t* Begin(uint32_t length);

  CPoolString m_key;
  uint32_t m_length = 0;
};

// Ruleset name (.RGD): a text, which the engine leaves empty.
class CRuleNameRecord : public CRuleFileRecord {
public:
  void Clear() override;  // empties the text
  void Read() override;
  void Write() override;

  const CPoolString& GetText() const { return m_text; }
  void SetText(const CPoolString& text) { m_text = text; }

private:
  CPoolString m_text;
};

// Rule source (.RSD).
class CRuleSourceRecord : public CRuleFileRecord {
public:
  void Clear() override;  // empties text and ruleset name; the kind stays
  void Read() override;
  void Write() override;

  const CPoolString& GetText() const { return m_text; }
  void SetText(const CPoolString& text) { m_text = text; }
  const CPoolString& GetRulesetName() const { return m_rulesetName; }
  void SetRulesetName(const CPoolString& name) { m_rulesetName = name; }
  int32_t GetKind() const { return m_kind; }
  void SetKind(int32_t kind) { m_kind = kind; }

private:
  CPoolString m_text;
  CPoolString m_rulesetName;
  int32_t m_kind = 0;
};

// Rule image (.RBD): the compiled image of the source record of that key.
class CRuleImageRecord : public CRuleFileRecord {
public:
  void Clear() override;  // empties image and ruleset name; kind and code stay
  void Read() override;
  void Write() override;

  const CBlockDyn& GetImage() const { return m_image; }
  void SetImage(const CBlockDyn& image) { m_image = image; }
  const CPoolString& GetRulesetName() const { return m_rulesetName; }
  void SetRulesetName(const CPoolString& name) { m_rulesetName = name; }
  int32_t GetKind() const { return m_kind; }
  void SetKind(int32_t kind) { m_kind = kind; }
  int32_t GetCompileCode() const { return m_compileCode; }
  void SetCompileCode(int32_t code) { m_compileCode = code; }

private:
  CBlockDyn m_image;
  CPoolString m_rulesetName;
  int32_t m_kind = 0;
  int32_t m_compileCode = 0;
};

// Keyed list (.RKD): the rules attached to one list key, in the order they
// were added. Read appends the stored entries to the list.
class CKeyedRuleRecord : public CRuleFileRecord {
public:
  void Clear() override;  // empties the list (and forgets its error word)
  void Read() override;
  void Write() override;

  CKeyedRuleList& GetRuleList() { return m_entries; }
  const CKeyedRuleList& GetRuleList() const { return m_entries; }

private:
  CKeyedRuleList m_entries;
};
