// The dictionary entry record through which a host asks for a word and
// receives its entries: thirteen text fields, each named by a key, with a
// text form of key=value pairs, every pair ended by a tab.
//
// Parsing empties every field, then takes each tab-ended piece that holds
// an '='; the key (compared exactly, case-sensitively) chooses the field,
// a later pair of the same key replaces an earlier one, and unknown keys
// and text after the last tab are skipped. Formatting writes the fields
// that are not empty in the order word, headword, phrase, translation,
// partofspeech, morphology, domain, attribute, comment, inclusion, user,
// date, gender; its text parses back to the same record when no value
// holds a tab.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

class CUserEntryRecord : public CEngineObject {
public:
  enum EField : uint32_t {
    kWord,
    kHeadword,
    kTranslation,
    kPartOfSpeech,
    kMorphology,
    kComment,
    kDomain,
    kAttribute,
    kPhrase,
    kInclusion,
    kUser,
    kDate,
    kGender,
    kFieldCount
  };

  // All fields empty.
  CUserEntryRecord() = default;
  explicit CUserEntryRecord(const CPoolString& text) { Parse(text); }
  CUserEntryRecord(const CUserEntryRecord& other) = default;
  CUserEntryRecord& operator=(const CUserEntryRecord& other) = default;
  CUserEntryRecord& operator=(const CPoolString& text) {
    Parse(text);
    return *this;
  }

  void Parse(const CPoolString& text);
  CPoolString Format() const;

  const CPoolString& Get(EField field) const { return m_fields[field]; }
  void Set(EField field, const CPoolString& value) { m_fields[field] = value; }
  // The key of a field in the text form.
  static const char* KeyOf(EField field);

private:
  CPoolString m_fields[kFieldCount];
};
