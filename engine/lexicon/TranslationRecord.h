// The translation record of dictionary look-ups: the texts and named
// values of one translation item as the dictionaries pass it on. A record
// is shared by counted handles (CTranslationRecordRef) and copied before a
// change.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"

class CEntryRef;

class CTranslationRecord : public CEngineObject {
public:
  // An empty record; the reference count is set by whoever holds it.
  CTranslationRecord() = default;
  // Copy every field but the reference count (texts shared, named values
  // copied); a copy starts without references.
  CTranslationRecord(const CTranslationRecord& other);
  CTranslationRecord& operator=(const CTranslationRecord& other);

  // Empties the texts and the named values, sets the part of speech, the
  // first flag and the value to 0 and the marker to '*'; the error word
  // stays.
  void Clear();
  // A new record with copies of every field but the reference count (texts
  // shared, named values copied); null when memory fails.
  CTranslationRecord* Clone() const;

  CPoolString GetFirstString() const { return m_first; }
  CNamedValuesList GetNamedValues() const { return m_namedValues; }
  CPoolString GetSecondString() const { return m_second; }
  CPoolString GetThirdString() const { return m_third; }
  CPoolString GetFourthString() const { return m_fourth; }
  CPoolString GetFifthString() const { return m_fifth; }

  // The text setters share the text; SetValueLists copies the lists.
  void SetHeadword(const CPoolString& text) { m_first = text; }
  void SetValueLists(const CNamedValuesList& values) { m_namedValues = values; }
  void SetTranslation(const CPoolString& text) { m_second = text; }
  void SetComment(const CPoolString& text) { m_third = text; }
  void SetExtraTextA(const CPoolString& text) { m_fourth = text; }
  void SetExtraTextB(const CPoolString& text) { m_fifth = text; }

  // The fields in their stored order.
  int32_t m_leading = 0;
  CPoolString m_first;  // the headword
  uint8_t m_byte1 = 0;  // the part of speech
  uint8_t m_byte2 = 0;  // the first flag (the morphology code)
  CNamedValuesList m_namedValues;
  CPoolString m_second;  // the translation
  CPoolString m_third;   // the comment
  CPoolString m_fourth;  // extra text A
  char m_marker = '*';   // extra code A
  CPoolString m_fifth;   // extra text B
  int32_t m_number = 0;  // the item's value
  int32_t m_refCount = 0;
};

// Counted copy-on-write handle of a translation record.
class CTranslationRecordRef {
public:
  CTranslationRecordRef() = default;
  // Shares the record and copies the error word.
  CTranslationRecordRef(const CTranslationRecordRef& other);
  CTranslationRecordRef& operator=(const CTranslationRecordRef& other);
  ~CTranslationRecordRef() { Release(); }

  // One reference less; the record is destroyed at zero; the handle becomes
  // empty (its error word does not change).
  void Release();
  // Makes the record unshared, creating one when there is none. On memory
  // failure the error word becomes 3000 and the handle is left empty.
  void Detach();

  // Each detaches, then sets the field when the handle holds a record.
  void SetHeadword(const CPoolString& text);
  void SetValueLists(const CNamedValuesList& values);
  void SetTranslation(const CPoolString& text);
  void SetComment(const CPoolString& text);
  void SetExtraTextA(const CPoolString& text);
  void SetExtraTextB(const CPoolString& text);

  // Detaches, clears the record and fills it from the dictionary entry:
  // headword, part of speech, first flag, named values, translation,
  // comment, extra text A, extra code A as the marker, extra text B and the
  // extra number. The entry's extra byte and extra code B stay behind.
  void SetFromEntry(const CEntryRef& entry);

  bool IsEmpty() const { return m_record == nullptr; }
  CTranslationRecord* GetRecord() const { return m_record; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CTranslationRecord* m_record = nullptr;
};
