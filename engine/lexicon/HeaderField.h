// A named header field of a keyed record file: a text value kept beside the
// records (the file's format version, whether a rule set may be changed,
// whether a dictionary keeps a journal, its abbreviations and description).
//
// The opener of a record file builds the list of fields it expects, with
// their preset values, in the order in which they are read and written; the
// record file reads the stored values over the presets when it opens and
// writes the whole list when it creates its files. A field is found by its
// id alone; the same id means different things in different kinds of file.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

// Field ids and the names stored with them.
inline constexpr uint32_t kHeaderVersion = 66000;     // "version": the file's format version text
inline constexpr uint32_t kHeaderModifiable = 66001;  // "modifiable" (rule sets): "0" = read-only
inline constexpr uint32_t kHeaderJournal = 66001;     // "journal" (dictionaries): "1" = journalled
inline constexpr uint32_t kHeaderAbbr = 66002;        // "abbr": abbreviations separated by '|'
inline constexpr uint32_t kHeaderDesc = 66003;        // "desc": description of the dictionary

class CHeaderField {
public:
  CHeaderField() = default;
  CHeaderField(uint32_t fieldId, const CPoolString& fieldName, const CPoolString& fieldValue,
               uint8_t isRequired)
      : id(fieldId), name(fieldName), value(fieldValue), required(isRequired) {}
  // Copies share the texts.
  CHeaderField(const CHeaderField& other) = default;
  CHeaderField& operator=(const CHeaderField& other) = default;
  ~CHeaderField() = default;

  // Empties the name and the value.
  void Clear();

  uint32_t id = 0;
  CPoolString name;
  CPoolString value;
  uint8_t required = 0;  // 1: a file that lacks the field does not open
};

// The fields of one file, in reading and writing order. Reading past the end
// answers a default field (id 0, empty name and value, not required).
using CHeaderFieldList = CGrowArray<CHeaderField>;

// The list of files without header fields: empty, alive for the whole run.
const CHeaderFieldList& EmptyHeaderFieldList();
