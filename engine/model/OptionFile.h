// Option files (".bop"): the translation options of one direction, each
// with its name, its values and the index of its default value, every name
// in one or more languages.
//
// The file is Windows-1252 text read in text mode, one item a line; each
// line loses the blanks at its ends (tabs stay) and keywords compare
// exactly. Numbers are read by ParseDecimal. The lines:
//
//   OptionFile
//   <first header number>
//   <second header number>
//   then per option:
//     optionDescription:
//     optionName:
//     <localized text block>          (engine/model/LocalizedText.h)
//     optionValues:
//     group                           (once per value,
//     <localized text block>           each followed by its block)
//     end
//     defaultIndex:
//     <default index>[, <flag>]       (flag 1 when the number is not 0;
//                                      1 when there is no comma)
//   end
//
// Nothing after the last "end" is read. The header numbers and the flags
// are kept, written back and offered; nothing here gives them a meaning.
// The default index is read as an unsigned number into a signed field, so
// 4294967295 is -1, and it is written back that way. Writing gives exactly
// these lines, each with CR LF, and the default line always as the index,
// ", " and "0" or "1".
//
// Every object keeps an error word: 0; 1 (kmodel::kBadOptionFile) for a file
// out of format, cut short, or no reader or writer; 3000 out of memory or
// (kmodel::kOptionFileAbsent) the file in neither folder; or the status of a
// file object that failed, taken over (and cleared there). The handles are
// copy-on-write: copies share the body, a handle detaches before a change,
// and a failure in a body moves its error word into the handle.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/LocalizedText.h"

class CBufferedFile;

class COptionValueListBody : public CEngineObject {
public:
  COptionValueListBody* Clone() const;  // count 0; null when memory fails

  int32_t m_refCount = 0;
  CGrowArray<CLocalizedText> m_values;  // the position is the value index
};

// The values of one option.
class COptionValueList {
public:
  COptionValueList() = default;
  COptionValueList(const COptionValueList& other);             // shares; error word 0
  COptionValueList& operator=(const COptionValueList& other);  // shares; keeps its error word
  ~COptionValueList();

  // A shared handle of the value's names; empty past the end.
  CLocalizedText GetValue(uint32_t index) const;
  uint32_t GetCount() const;

  // The "group" blocks up to and including "end".
  [[nodiscard]] bool Read(CBufferedFile* reader);
  [[nodiscard]] bool Write(CBufferedFile* writer);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  COptionValueListBody* m_body = nullptr;
};

// One option: copied by value into and out of arrays (a copy shares the
// name and the values; its error word starts at 0).
class COptionRecord {
public:
  COptionRecord() = default;
  COptionRecord(const COptionRecord& other);
  COptionRecord& operator=(const COptionRecord& other);  // keeps its error word

  CPoolString GetName(int32_t language) const { return m_name.GetText(language); }
  uint32_t GetValueCount() const { return m_values.GetCount(); }
  // Empty past the last value.
  CPoolString GetValueName(uint32_t valueIndex, int32_t language) const;
  int32_t GetDefaultIndex() const { return m_defaultIndex; }
  uint8_t GetFlag() const { return m_flag; }

  // From "optionName:" to the default line (the file level has read
  // "optionDescription:"); writing also gives "optionDescription:" first.
  [[nodiscard]] bool Read(CBufferedFile* reader);
  [[nodiscard]] bool Write(CBufferedFile* writer);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CLocalizedText m_name;
  COptionValueList m_values;
  int32_t m_defaultIndex = -1;
  uint8_t m_flag = 1;
};

// The body of a loaded option file. Option indexes are unsigned: a
// negative one is past the end, and an index past the end acts on an empty
// record (empty names, no values, default -1, flag 1).
class COptionFile : public CEngineObject {
public:
  // No options, header numbers 0.
  COptionFile() = default;
  // Loads the file from the data folder (file area 0), else from the
  // shared folder (area 7, when one is set), also from inside a registered
  // ".lex" archive; the error word tells the outcome (3000 when neither
  // folder has it). Options read before a failure stay.
  explicit COptionFile(const CPoolString& name);
  COptionFile(const COptionFile&) = delete;
  COptionFile& operator=(const COptionFile&) = delete;

  // A copy with a count of 0; null when memory fails.
  COptionFile* Clone() const;

  uint32_t GetOptionCount() const { return m_options.GetCount(); }
  const COptionRecord& GetOption(uint32_t index) const { return m_options.At(index); }
  CPoolString GetOptionName(uint32_t index, int32_t language) const;
  uint32_t GetValueCount(uint32_t index) const;
  CPoolString GetValueName(uint32_t index, uint32_t valueIndex, int32_t language) const;
  uint8_t GetFlag(uint32_t index) const;
  // One per option, in option order.
  const CGrowArray<int32_t>& GetDefaultIndexes() const { return m_defaults; }
  uint32_t GetFirstHeaderNumber() const { return m_firstHeader; }
  uint32_t GetSecondHeaderNumber() const { return m_secondHeader; }

  // The first option whose name in the language (English when it has none
  // in it) equals `name` exactly; -1 when none.
  int32_t FindOption(const CPoolString& name, int32_t language) const;
  // 0 / empty when the option is not found.
  uint32_t GetValueCountByName(const CPoolString& name, int32_t language) const;
  CPoolString GetValueNameByName(const CPoolString& name, uint32_t valueIndex,
                                 int32_t language) const;
  // The first value of that option whose name in the language equals
  // `valueText` exactly; -1 when the option or the value is not found.
  int32_t FindValueIndex(const CPoolString& name, const CPoolString& valueText,
                         int32_t language) const;

  // The whole file.
  [[nodiscard]] bool Read(CBufferedFile* reader);
  [[nodiscard]] bool Write(CBufferedFile* writer);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

  int32_t m_refCount = 0;

private:
  void Load(const CPoolString& name);
  // Appends the option and its default index, or neither (3000).
  bool AppendOption(const COptionRecord& option);

  int32_t m_error = 0;
  CGrowArray<COptionRecord> m_options;
  uint32_t m_firstHeader = 0;
  uint32_t m_secondHeader = 0;
  CGrowArray<int32_t> m_defaults;
};

// The shared handle of a loaded option file. The pair descriptor holds one
// per direction; bindings and option sets hold copies. Without a body the
// counts and the flag are 0, the texts empty, the look-ups -1 and the
// default indexes an empty list.
class COptionFileRef {
public:
  COptionFileRef() = default;
  // Loads the named file (COptionFile(name)); the handle keeps the body
  // also after a failure and reports the error. 3000 and no body when the
  // body cannot be made.
  explicit COptionFileRef(const CPoolString& name);
  COptionFileRef(const COptionFileRef& other);             // shares; error word 0
  COptionFileRef& operator=(const COptionFileRef& other);  // shares; keeps its error word
  ~COptionFileRef();

  bool HasBody() const { return m_body != nullptr; }
  uint32_t GetOptionCount() const;
  CPoolString GetOptionName(uint32_t index, int32_t language) const;
  uint32_t GetValueCount(uint32_t index) const;
  CPoolString GetValueName(uint32_t index, uint32_t valueIndex, int32_t language) const;
  uint8_t GetFlag(uint32_t index) const;
  const CGrowArray<int32_t>& GetDefaultIndexes() const;
  uint32_t GetFirstHeaderNumber() const;
  uint32_t GetSecondHeaderNumber() const;
  int32_t FindOption(const CPoolString& name, int32_t language) const;
  uint32_t GetValueCountByName(const CPoolString& name, int32_t language) const;
  CPoolString GetValueNameByName(const CPoolString& name, uint32_t valueIndex,
                                 int32_t language) const;
  int32_t FindValueIndex(const CPoolString& name, const CPoolString& valueText,
                         int32_t language) const;

  // Writes the body (1 without body).
  [[nodiscard]] bool Save(CBufferedFile* writer);
  // Detaches and reads the whole file into the body.
  [[nodiscard]] bool Read(CBufferedFile* reader);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  COptionFile* m_body = nullptr;
};
