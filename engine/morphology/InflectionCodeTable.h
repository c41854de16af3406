// The inflection-code table of a language, read once from
// "<Language>.MOD" (engine/morphology/TableFile.h reads it): for each part
// of speech it relates an inflection class to a short code text, and
// carries with each record a condition that says which words and genders
// the class suits. The table is shared by counted handles
// (CInflectionCodeTableRef); the last handle frees its records and then the
// table.
//
// The file, little-endian: i16 record count, i16 block length (count x 56),
// then the records of 56 bytes:
//   0 part of speech, 1 reserved, 2 i16 inflection class, 4 code length
//   (0-21), 5 21 code bytes, 26 condition length (0-29), 27 29 condition
//   bytes.
//
// The condition language. A condition with ':' names gender letters before
// it (M Masculine, F Feminine, N Neuter, Y BothGenders; nouns only): one of
// them that the condition holds anywhere must be among the attributes.
// Then tokens separated by ':', ',' or ';' are tested in order; a token
// whose separator is followed by ':' is not tested, nor one that does not
// begin with an operator. X is the token without its operator; every test
// is exact:
//   +X, =X  the word ends with X (X under 12 characters)
//   &X      the word does not end with X; &S also not with s, ss-sharp or z
//   ^X      X occurs in the word, first starting at most 3 before the end
//   !X      the word is X
//   -X      no test
// A condition without any of + ^ ! & = accepts every word.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/FormEntry.h"

class CTableFile;

inline constexpr uint32_t kCodeRecordSize = 56;
inline constexpr uint32_t kCodeTextMax = 21;
inline constexpr uint32_t kCodeConditionMax = 29;
// A block of at most 32767 bytes holds 585 records.
inline constexpr uint32_t kCodeRecordMax = 585;

// One record as the file holds it, the class read as a signed value.
struct SInflectionCodeRecord {
  uint8_t partOfSpeech = 0;
  uint8_t reserved = 0;
  int16_t inflectionClass = 0;
  uint8_t codeLength = 0;
  char code[kCodeTextMax] = {};
  uint8_t conditionLength = 0;
  char condition[kCodeConditionMax] = {};

  CPoolString GetCode() const;
  CPoolString GetCondition() const;
};

// The noun attributes that gender letters stand for.
struct SGenderLetter {
  char letter;
  uint8_t partOfSpeech;
  uint32_t mask;
};
inline constexpr SGenderLetter kGenderLetters[] = {
    {'M', 1, 0x800}, {'F', 1, 0x1000}, {'N', 1, 0x2000}, {'Y', 1, 0x1000000}};

// Whether every bit of the mask is among the attributes.
bool AttrBitsContain(const CAttrBitSet& attributes, const CAttrBitSet& mask);
// True for a condition without ':'; otherwise whether a gender letter of
// the part of speech that the condition holds is among the attributes.
bool MatchConditionLetters(uint8_t partOfSpeech, const CAttrBitSet& attributes,
                           const CPoolString& condition);
// Whether the record's part of speech and condition accept the word.
bool EvaluateInflectionCondition(const SInflectionCodeRecord& record, const CPoolString& word,
                                 uint8_t partOfSpeech, const CAttrBitSet& attributes);

class CInflectionCodeTable : public CEngineObject {
public:
  explicit CInflectionCodeTable(int32_t language = 0) : m_language(language) {}
  virtual ~CInflectionCodeTable();
  CInflectionCodeTable(const CInflectionCodeTable&) = delete;
  CInflectionCodeTable& operator=(const CInflectionCodeTable&) = delete;

  // Appends {code, class low byte} for every record, in file order, whose
  // condition accepts the word and the attribute set; answers the number
  // of entries in the list afterwards (it is not emptied first).
  virtual int32_t FindMatchingCodes(CPoolString word, uint8_t partOfSpeech, CAttrBitSet attributes,
                                    CFormEntryArray& result);
  // Frees the block of code records: the whole clean-up before the table
  // itself is freed.
  virtual void FreeRecords();

  // The code of the first record of (part of speech, low byte of the
  // class); empty when there is none.
  CPoolString GetCode(uint8_t partOfSpeech, int32_t inflectionClass) const;

  int32_t GetLanguage() const { return m_language; }
  // 0 without records.
  uint32_t GetRecordCount() const { return m_records != nullptr ? m_recordCount : 0; }
  const SInflectionCodeRecord* GetRecords() const { return m_records; }
  // The file's header as read.
  int16_t GetHeaderCount() const { return m_headerCount; }
  int16_t GetHeaderLength() const { return m_headerLength; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  int32_t m_error = 0;

private:
  friend class CTableFile;

  int16_t m_headerCount = 0;
  int16_t m_headerLength = 0;
  int32_t m_language = 0;
  SInflectionCodeRecord* m_records = nullptr;  // EngineAllocBytes
  uint32_t m_recordCount = 0;
};

// Counted handle of a code table. Copies always share the table.
class CInflectionCodeTableRef {
public:
  CInflectionCodeTableRef() = default;
  // Takes a table made with NewObject; the handle holds its first reference.
  explicit CInflectionCodeTableRef(CInflectionCodeTable* table);
  CInflectionCodeTableRef(const CInflectionCodeTableRef& other);
  CInflectionCodeTableRef& operator=(const CInflectionCodeTableRef& other);
  ~CInflectionCodeTableRef() { Release(); }

  // Releases what the handle holds and makes the language's table, which
  // reads its records through the reader when one is given: error 3000
  // and no table when memory fails; otherwise a table error moves into the
  // handle. A file that cannot be read leaves the table empty and the
  // reader's error word at 3.
  void Create(CTableFile* tableFile, int32_t language);

  // One reference less; at zero the records and then the table are freed.
  // The error word does not change.
  void Release();
  bool IsEmpty() const { return m_table == nullptr; }
  CInflectionCodeTable* GetTable() const { return m_table; }

  // The table's matching codes; 0 and the list unchanged without table.
  int32_t FindMatchingCodes(CPoolString word, uint8_t partOfSpeech, CAttrBitSet attributes,
                            CFormEntryArray& result) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CInflectionCodeTable* m_table = nullptr;
};
