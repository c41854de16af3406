// Records of dictionary translation items and their handles.
//
// CDictEntryRecord is an item as the dictionary classes build it;
// CDictSenseRecord adds the five sense fields that the record-file reader
// fills from a stored entry. Entry lists hold them through CDictEntryRef.
#pragma once

#include <cstdint>

#include "engine/model/EntryRef.h"
#include "engine/model/LexRecord.h"

class CDictEntryRecord : public CPlainRecord {
public:
  CDictEntryRecord() = default;
  // Both the first and the second text get `text`; the feature set becomes
  // feature set C.
  CDictEntryRecord(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                   const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                   const CPoolString& baseText, const CPoolString& note, const CPoolString& label);
  CDictEntryRecord(const CDictEntryRecord& other) = default;

  CLexRecord* Clone() const override;
  ~CDictEntryRecord() override;
  uint8_t GetMarkByte() override { return m_markByte; }
  CPoolString GetBaseText() override { return m_baseText; }
  CPoolString GetAltText() override { return m_altText; }
  void SetAltText(const CPoolString& text) override { m_altText = text; }
  uint8_t GetKindByte() override { return m_kindByte; }
  CNamedValuesList CopyNamedValues() override { return m_namedValues; }
  CUIntArray GetNumberList() override { return m_numbers; }
  CTextItemArray& GetTextItems() override { return m_textItems; }
  CPoolString GetLabel() override { return m_label; }
  void SetMarkByte(uint8_t mark) override { m_markByte = mark; }
  void SetKindByte(uint8_t kind) override { m_kindByte = kind; }

  // The base text is otherwise set only by the field constructor; entry
  // lists change it through CDictEntryRef::SetBaseText.
  void SetBaseText(const CPoolString& text) { m_baseText = text; }

  // Agreement in first and second text, flag byte, attributes, feature
  // set C, part of speech, language, base text, kind byte, note, label and
  // alternate text (texts exactly, sets as sets). Any record can be the
  // other side; it answers through the record interface.
  bool Equals(CLexRecord& other);

  bool CopyFailed(const CDictEntryRecord& source) const;

  uint8_t m_markByte = 0;
  CPoolString m_baseText;
  CPoolString m_altText;
  uint8_t m_kindByte = 0;
  CUIntArray m_numbers;
  CPoolString m_label;
  CTextItemArray m_textItems;
};

class CDictSenseRecord : public CDictEntryRecord {
public:
  CDictSenseRecord() = default;
  CDictSenseRecord(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                   const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                   const CPoolString& baseText, const CPoolString& note, const CPoolString& label);
  CDictSenseRecord(const CDictSenseRecord& other) = default;

  CLexRecord* Clone() const override;
  ~CDictSenseRecord() override;
  char GetSenseChar1() override { return m_senseChar1; }
  char GetSenseChar2() override { return m_senseChar2; }
  int32_t GetSenseNumber1() override { return m_senseNumber1; }
  CPoolString GetSenseText() override { return m_senseText; }
  int32_t GetSenseNumber2() override { return m_senseNumber2; }
  void SetSenseChar1(char c) override { m_senseChar1 = c; }
  void SetSenseChar2(char c) override { m_senseChar2 = c; }
  void SetSenseNumber1(int32_t n) override { m_senseNumber1 = n; }
  void SetSenseText(const CPoolString& text) override { m_senseText = text; }
  void SetSenseNumber2(int32_t n) override { m_senseNumber2 = n; }

  char m_senseChar1 = ' ';
  char m_senseChar2 = ' ';
  int32_t m_senseNumber1 = 0;
  CPoolString m_senseText;
  int32_t m_senseNumber2 = 0;
};

// Handle whose change on an empty handle creates a CDictEntryRecord.
class CDictEntryRef : public CEntryRef {
public:
  CDictEntryRef() = default;
  CDictEntryRef(const CDictEntryRef& other) = default;
  // When the records differ: releases the own record, shares the other's
  // and copies its error word.
  CDictEntryRef& operator=(const CDictEntryRef& other);
  ~CDictEntryRef() override;
  void Create() override;

  // Replaces the record by a new CDictEntryRecord (CreateWith) or
  // CDictSenseRecord (CreateFull) made by the field constructor from
  // copies of the pieces. When memory fails the handle holds no record
  // and reports 3000.
  void CreateWith(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                  const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                  const CPoolString& baseText, const CPoolString& note, const CPoolString& label);
  void CreateFull(const CPoolString& text, uint8_t partOfSpeech, uint8_t flagByte,
                  const CFeatureSet& featureSet, const CAttrBitSet& attributes,
                  const CPoolString& baseText, const CPoolString& note, const CPoolString& label);

  // True when both hold a record and the two agree as dictionary entries.
  bool Equals(const CDictEntryRef& other) const;

  // Detaches, then stores the base text when the record is a dictionary
  // entry record.
  void SetBaseText(const CPoolString& text);
};

// Handle whose change on an empty handle creates a CDictSenseRecord.
class CDictSenseRef : public CDictEntryRef {
public:
  CDictSenseRef() = default;
  CDictSenseRef(const CDictSenseRef& other) = default;
  CDictSenseRef& operator=(const CDictSenseRef& other) = default;
  ~CDictSenseRef() override;
  void Create() override;
};

// The one empty entry that the library keeps; entry-list handles without
// list answer it as their entry. Callers must not change it.
const CDictEntryRef& GetEmptyDictEntry();
