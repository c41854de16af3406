// Lexical records: one side of a translation (a dictionary entry as the
// dictionaries deliver it, or a word of the sentence).
//
// CLexRecord is the interface of every record. Every operation has a
// default here, so that any record can be asked for any field; the
// concrete records answer what they hold. Records are reached only through
// the copy-on-write handles of the CEntryRef family (EntryRef.h), which
// count references in the record and clone it before a change.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/base/ValueTable.h"
#include "engine/base/RuleValue.h"

class CNameList;

// 32-bit numbers of a dictionary item.
using CUIntArray = CGrowArray<uint32_t>;

class CLexRecord : public CEngineObject {
public:
  CLexRecord() = default;
  // A copy keeps the error word and starts with one reference of its own.
  CLexRecord(const CLexRecord& other) : m_error(other.m_error) {}
  CLexRecord& operator=(const CLexRecord&) = delete;

  // The operations in the order of the interface. Getters marked "ref"
  // return a writable reference to the field; the defaults return a
  // placeholder that belongs to no record and is emptied again each time
  // it is handed out.
  virtual CLexRecord* Clone() const;  // none by default; null when memory fails
  virtual ~CLexRecord();
  virtual CPoolString& GetFirstText();         // ref
  virtual CPoolString& GetSecondText();        // ref
  virtual uint8_t& GetFlagByte();              // ref
  virtual CAttrBitSet& GetAttributes();        // ref
  virtual CNamedValuesList& GetNamedValues();  // ref
  virtual CValueTableRef& GetValueTable();     // ref
  virtual CFeatureSet& GetFeatureSetA();       // ref
  virtual CFeatureSet& GetFeatureSetB();       // ref
  virtual CFeatureSet& GetFeatureSetC();       // ref
  virtual uint8_t& GetPartOfSpeech();          // ref
  virtual bool TestAttr(const CAttrArg& arg);
  virtual bool RemoveAttr(const CAttrArg& arg);
  virtual void TakeFromRecord(const CPoolString& text, CLexRecord& record, bool whole,
                              int32_t language);
  virtual CPoolString GetExtraText();
  virtual CPoolString Describe();
  virtual int32_t GetLanguage();
  virtual void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                          int32_t language);
  virtual void CollectSecondText(CNameList& names);
  virtual uint8_t GetMarkByte();
  virtual CPoolString GetBaseText();
  virtual CPoolString GetAltText();
  virtual void SetAltText(const CPoolString& text);
  virtual uint8_t GetKindByte();
  virtual CNamedValuesList CopyNamedValues();
  virtual CUIntArray GetNumberList();
  virtual CPoolString GetNote();
  virtual int32_t GetSourceIndex();
  virtual void SetSourceIndex(int32_t index);
  virtual CTextItemArray& GetTextItems();  // ref
  virtual CPoolString GetLabel();
  virtual void SetMarkByte(uint8_t mark);
  virtual char GetSenseChar1();
  virtual char GetSenseChar2();
  virtual int32_t GetSenseNumber1();
  virtual CPoolString GetSenseText();
  virtual int32_t GetSenseNumber2();
  virtual void SetKindByte(uint8_t kind);
  virtual void SetSenseChar1(char c);
  virtual void SetSenseChar2(char c);
  virtual void SetSenseNumber1(int32_t n);
  virtual void SetSenseText(const CPoolString& text);
  virtual void SetSenseNumber2(int32_t n);
  virtual CPoolString GetFormNames();

  // Read and written directly by the handles.
  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 1;

protected:
  int32_t m_error = 0;
};

// The concrete record on which all others are built.
class CPlainRecord : public CLexRecord {
public:
  CPlainRecord();
  CPlainRecord(const CPlainRecord& other) = default;

  CLexRecord* Clone() const override;
  ~CPlainRecord() override;
  CPoolString& GetFirstText() override { return m_firstText; }
  CPoolString& GetSecondText() override { return m_secondText; }
  uint8_t& GetFlagByte() override { return m_flagByte; }
  CAttrBitSet& GetAttributes() override { return m_attributes; }
  CNamedValuesList& GetNamedValues() override { return m_namedValues; }
  CFeatureSet& GetFeatureSetC() override { return m_featureSet; }
  uint8_t& GetPartOfSpeech() override { return m_partOfSpeech; }
  CPoolString GetExtraText() override;
  CPoolString Describe() override;
  int32_t GetLanguage() override { return m_language; }
  CPoolString GetNote() override { return m_note; }
  int32_t GetSourceIndex() override { return m_sourceIndex; }
  void SetSourceIndex(int32_t index) override { m_sourceIndex = index; }

  // True when a copy made from `source` lost array contents for lack of
  // memory; Clone then answers no record.
  bool CopyFailed(const CPlainRecord& source) const;

  CPoolString m_firstText;
  CPoolString m_secondText;
  uint8_t m_partOfSpeech = 0;
  uint8_t m_flagByte = 0;
  CAttrBitSet m_attributes;
  CNamedValuesList m_namedValues;
  CFeatureSet m_featureSet;
  CPoolString m_note;
  int32_t m_sourceIndex = -1;
  int32_t m_language = kLanguageNone;
};
