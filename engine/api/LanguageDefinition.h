// The language-definition file of one language ("English.idf",
// "Spanish.idf"): for each part of speech its inflections, for each
// inflection its forms, and for each form the synthesized attribute values
// that characterise it, named as in the rule language.
//
// Lines, after blanks (0x20) are trimmed from both ends: "//" comments and
// empty lines are skipped, and so are LANGUAGE lines; a line with '[' and
// ']' counts only when it holds the tag of the interface language
// ("[ENGL]" for 9, any case), which is removed; then
//   POFS <English display name of a part of speech 0 to 20>
//   INFLECTION <name>      FORM <name>      ATTR <attribute>, <value>
//   END                    (nothing after it is read)
// Keywords are matched on the line's first characters, upper-cased, with
// no word boundary. An inflection or form record is added when its next
// sibling or the end of its block is met, and also at the end of a file
// without END.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"

class CWordRef;

struct CInflectionDef {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;
  int32_t formCount = 0;
  CPoolString name;
};

struct CFormDef {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;
  int32_t form = 0;
  CPoolString name;
};

struct CFormAttrDef {
  int32_t language = 0;
  uint8_t partOfSpeech = 0;
  int32_t inflection = 0;
  int32_t form = 0;
  int32_t attribute = 0;
  CRuleValue value;
};

// The four-letter code of a Windows primary language id ("ENGL" for an id
// not in the table), the id of a code (9 when unknown), the id at a table
// index (9 outside).
CPoolString LanguageCodeOfId(int32_t langId);
int32_t LanguageIdOfCode(const CPoolString& code);
int32_t LanguageIdAtIndex(int32_t index);

class CLanguageDefinition : public CEngineObject {
public:
  // Loads the file (data folder, then shared folder); the error word is 0,
  // 3001 for a missing or malformed file, or the file's status.
  CLanguageDefinition(int32_t language, int32_t interfaceLanguage, CPoolString fileName);
  CLanguageDefinition(const CLanguageDefinition&) = delete;
  CLanguageDefinition& operator=(const CLanguageDefinition&) = delete;
  ~CLanguageDefinition() { Clear(); }

  void Clear();
  int32_t GetError() const { return m_error; }

  int32_t CountInflections(int32_t partOfSpeech) const;
  CPoolString GetInflectionName(int32_t partOfSpeech, int32_t n) const;
  int32_t CountForms(int32_t partOfSpeech, int32_t inflection) const;
  CPoolString GetFormName(int32_t partOfSpeech, int32_t inflection, int32_t n) const;
  // Sets the word's 67 synthesized attributes to NULL, then the form's
  // attribute values in file order.
  void GetFormAttributes(CWordRef& word, int32_t partOfSpeech, int32_t inflection,
                         int32_t form) const;

  const CGrowArray<CInflectionDef>& GetInflections() const { return m_inflections; }
  const CGrowArray<CFormDef>& GetForms() const { return m_forms; }
  const CGrowArray<CFormAttrDef>& GetAttributes() const { return m_attributes; }

private:
  void Load(const CPoolString& fileName);

  int32_t m_error = 0;
  int32_t m_language;
  int32_t m_interfaceLanguage;
  CGrowArray<CInflectionDef> m_inflections;
  CGrowArray<CFormDef> m_forms;
  CGrowArray<CFormAttrDef> m_attributes;
};
