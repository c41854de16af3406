// A session's choice of option values: the direction's shared option file,
// the current value index of every option (in the file's option order) and
// the interface language in which option and value names are shown and
// matched.
//
// Names match exactly, case-sensitively, through the option file's
// look-ups, which take the English name of an option or value that has
// none in the asked language. GetValueText works in English whatever the
// interface language: it is how the sentence road and the rules read the
// options they act on. A current value that comes from the file's default
// line is not checked against the option's values; one outside them reads
// as the empty text. The set never changes the file, so sessions of one
// direction keep their own values. No operation fails: what is not found
// changes nothing and answers -1 or the empty text.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/OptionFile.h"

class COptionSet {
public:
  // No option file, no values, interface language 1000.
  COptionSet();
  // Shares the file; the current values are its default indexes.
  COptionSet(const COptionFileRef& file, int32_t language);
  COptionSet(const COptionSet& other);
  // Shares the file and copies the values and the language; the error
  // word stays as it was.
  COptionSet& operator=(const COptionSet& other);

  const COptionFileRef& GetOptionFile() const { return m_file; }
  int32_t GetUiLanguage() const { return m_uiLanguage; }
  void SetUiLanguage(int32_t language) { m_uiLanguage = language; }
  void ResetToDefaults();

  // Option indexes run from 0 to the option count - 1.
  int32_t GetCurrentIndex(int32_t optionIndex) const;
  // Of the option named `name` in the interface language; -1 when none.
  int32_t GetCurrentIndexByName(const CPoolString& name) const;
  // The name of the option's current value in the interface language.
  CPoolString GetValueTextByIndex(int32_t optionIndex) const;
  // The English name of the current value of the option whose English
  // name is `name`.
  CPoolString GetValueText(const CPoolString& name) const;
  // The same with both names in the interface language.
  CPoolString GetUiValueText(const CPoolString& name) const;

  // Sets the current value when the option is in range and the value
  // index is below the value count of the option that the option's own
  // name (in the interface language) finds.
  void SetValueByIndex(int32_t optionIndex, int32_t valueIndex);
  // Option and value named in the interface language.
  void SetValueByText(const CPoolString& name, const CPoolString& valueText);

  // The current values; on memory failure their own error word is 3000.
  const CGrowArray<int32_t>& GetCurrentValues() const { return m_current; }
  int32_t GetError() const { return m_error; }

private:
  bool InRange(int32_t optionIndex) const;
  // The value name, in the language, of the current value of an option.
  CPoolString CurrentValueName(int32_t optionIndex, int32_t language) const;

  int32_t m_error = 0;
  COptionFileRef m_file;
  CGrowArray<int32_t> m_current;
  int32_t m_uiLanguage;
};
