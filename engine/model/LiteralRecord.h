// The record of a word of the sentence: a plain record with the word's
// synthesized values and two more feature sets (A: number and gender
// forms, B: person forms, both derived from feature set C). It answers the
// attribute tests and removals that rules send, is filled from a
// dictionary record when the word is found, and is made from the bare text
// when no dictionary knows the word.
#pragma once

#include <cstdint>

#include "engine/model/EntryRef.h"
#include "engine/model/LexRecord.h"

class CBinaryArchive;

class CLiteralRecord : public CPlainRecord {
public:
  CLiteralRecord();
  CLiteralRecord(const CLiteralRecord& other) = default;

  CLexRecord* Clone() const override;
  ~CLiteralRecord() override;
  CValueTableRef& GetValueTable() override { return m_valueTable; }
  CFeatureSet& GetFeatureSetA() override { return m_featureSetA; }
  CFeatureSet& GetFeatureSetB() override { return m_featureSetB; }
  bool TestAttr(const CAttrArg& arg) override;
  bool RemoveAttr(const CAttrArg& arg) override;
  void TakeFromRecord(const CPoolString& text, CLexRecord& record, bool whole,
                      int32_t language) override;
  void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                  int32_t language) override;
  void CollectSecondText(CNameList& names) override;
  CPoolString GetFormNames() override;

  CValueTableRef m_valueTable;
  CFeatureSet m_featureSetA;
  CFeatureSet m_featureSetB;
};

// Handle whose change on an empty handle creates a CLiteralRecord.
class CLiteralEntryRef : public CEntryRef {
public:
  CLiteralEntryRef() = default;
  CLiteralEntryRef(const CLiteralEntryRef& other) = default;
  CLiteralEntryRef& operator=(const CLiteralEntryRef& other) = default;
  ~CLiteralEntryRef() override;
  void Create() override;

  // The names of the forms that feature set C allows, without detaching;
  // empty when the handle holds no record.
  virtual CPoolString GetFormNames() const;

  // Presence byte, error word, then the record's fields. A failed load
  // leaves the handle without record.
  void Load(CBinaryArchive& archive);
  void Save(CBinaryArchive& archive) const;
};
