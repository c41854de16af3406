// Copy-on-write handles of lexical records.
//
// A handle owns one counted reference to a record, shares it on copy and
// clones it before any change (Detach). Without a record every read
// answers a neutral default and every change first creates the record of
// the handle's kind. A detach that fails leaves the handle without record
// and its error word at 3000 until the owner clears it.
#pragma once

#include <cstdint>

#include "engine/model/LexRecord.h"

class CEntryRef {
public:
  CEntryRef() = default;
  CEntryRef(const CEntryRef& other);  // shares the record, copies the error word
  CEntryRef& operator=(const CEntryRef& other);

  // The operations in the order of the handle interface.
  virtual ~CEntryRef();
  virtual bool IsEmpty() const;
  virtual void Create() = 0;  // stores a new empty record of the kind (count 1), or none
  virtual void Release();
  virtual void Detach();
  virtual CPoolString GetFirstText() const;
  virtual CPoolString GetSecondText() const;
  virtual uint8_t GetFirstFlag() const;
  virtual CAttrBitSet GetAttributes() const;
  virtual CNamedValuesList GetNamedValues() const;
  virtual CValueTableRef GetValueTable() const;
  virtual CFeatureSet GetFeatureSetA() const;
  virtual CFeatureSet GetFeatureSetB() const;
  virtual CFeatureSet GetFeatureSetC() const;
  virtual uint8_t GetPartOfSpeech() const;
  virtual void TakeFromRecord(const CPoolString& text, const CEntryRef& other, bool whole,
                              int32_t language);
  virtual bool TestAttr(const CAttrArg& arg) const;
  virtual bool RemoveAttr(const CAttrArg& arg);
  virtual CPoolString& EditText();
  virtual CPoolString& EditSecondText();
  virtual uint8_t& EditFlagByte();
  virtual CAttrBitSet& EditAttrBits();
  virtual CNamedValuesList& EditValueList();
  virtual CValueTableRef& EditValueTable();
  virtual CFeatureSet& EditFeatureSetA();
  virtual CFeatureSet& EditFeatureSetB();
  virtual CFeatureSet& EditFlagSet();
  virtual uint8_t& EditPosByte();
  virtual CPoolString GetExtraText() const;
  virtual CPoolString GetDescription() const;
  virtual int32_t GetLanguage() const;
  virtual void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                          int32_t language);
  virtual void CollectSecondText(CNameList& names) const;
  virtual uint8_t GetMarkByte() const;
  virtual CPoolString GetBaseText() const;
  virtual CPoolString GetAltText() const;
  virtual void SetAltText(const CPoolString& text);
  virtual uint8_t GetKindByte() const;
  virtual CNamedValuesList CopyNamedValues() const;
  virtual CUIntArray GetNumberList() const;
  virtual CPoolString GetNote() const;
  virtual int32_t GetSourceIndex() const;
  virtual void SetSourceIndex(int32_t index);
  virtual const CTextItemArray& GetTextItems() const;
  virtual CPoolString GetLabel() const;
  virtual void SetMarkByte(uint8_t mark);
  virtual char GetSenseChar1() const;
  virtual char GetSenseChar2() const;
  virtual int32_t GetSenseNumber1() const;
  virtual CPoolString GetSenseText() const;
  virtual int32_t GetSenseNumber2() const;
  virtual void SetKindByte(uint8_t kind);
  virtual void SetSenseChar1(char c);
  virtual void SetSenseChar2(char c);
  virtual void SetSenseNumber1(int32_t n);
  virtual void SetSenseText(const CPoolString& text);
  virtual void SetSenseNumber2(int32_t n);

  // Detaches and gives the record's text items for writing (a placeholder
  // when the handle still holds no record).
  CTextItemArray& EditTextItems();

  // Releases the own record and takes a record of its own: a clone of the
  // other's (with the other's error word), or none when the other is empty.
  void DeepAssign(const CEntryRef& other);

  // The record itself, or null; for the record classes' own operations.
  CLexRecord* GetRecord() const { return m_record; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

  CLexRecord* m_record = nullptr;

protected:
  // Stores a record made by a kind's Create: null becomes error 3000.
  void Adopt(CLexRecord* record);
  // Detaches and answers the record, or null when the detach made none.
  CLexRecord* Writable();

  int32_t m_error = 0;
};

// Handle whose change on an empty handle creates a CPlainRecord.
class CPlainEntryRef : public CEntryRef {
public:
  CPlainEntryRef() = default;
  CPlainEntryRef(const CPlainEntryRef& other) = default;
  CPlainEntryRef& operator=(const CPlainEntryRef& other) = default;
  ~CPlainEntryRef() override;
  void Create() override;
};
