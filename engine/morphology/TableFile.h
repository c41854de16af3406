// The reader of a morphology's inflection-table file "<Language>.VER"
// (<Language> is the language's file base, "English", "Spanish"). The
// engine's data-file set derives from it; the morphology asks it for its
// tables when it is built.
//
// The file, little-endian, without gaps:
//   0     1      length of the version text (38)
//   1     38     version text, equal to kTableSignature
//   40..50 2 each signed counts: P paradigms, C form links, K rule chains,
//                R lemma patterns, E ending records, S string-pool bytes
//   54    2      a value kept for the morphology
//   56    2      signed count G of ending-class rows
//   396   22x132 one row per part of speech 0-21: 0 u16 paradigm base B(p),
//                6 length of the form-name text, 7.. the names ('|')
//   3300         P x i16 paradigm starts, C x i16 form links, K x 16 rule
//                chains (eight u16: pattern, sub-forms 1-6, i16 next link),
//                R x u16 pattern references, E x 4 endings (flags, pattern
//                number, u16 reference), S pool bytes, G x 16 class rows,
//                then a u16 count F and F x 27 feature records (2 skipped,
//                25 flags)
// A string reference holds the pool offset in bits 0-11, the length in
// bits 12-15.
//
// Beyond what the layout needs, the reader refuses a file whose counts are
// negative or whose references point outside their tables (a message
// "Error reading " and the name), and one cut short (no message).
//
// The inflection codes "<Language>.MOD" (engine/morphology/InflectionCodeTable.h
// has the layout) are read whole or not at all: a file that is missing
// sets the reader's error word to 3; one that ends inside its header or
// block, whose header disagrees with itself (a negative value, a length
// that is no multiple of 56, a count other than length / 56) or whose text
// lengths pass their fields also reports "File I/O error". The table then
// stays empty.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CInflectionCodeTable;
class CMorphology;
class CNamedFile;

// The version text of every table file: the table version, a blank and
// a notice of 33 characters that ends in a blank.
inline constexpr char kTableSignature[] = "6.01 Copyright \xA9 1993, Vornatek, Inc. ";
inline constexpr uint32_t kTableSignatureLength = sizeof(kTableSignature) - 1;
static_assert(kTableSignatureLength == 38, "the table version text has 38 characters");

class CTableFile {
public:
  CTableFile() = default;
  virtual ~CTableFile() = default;
  CTableFile(const CTableFile&) = delete;
  CTableFile& operator=(const CTableFile&) = delete;

  // Opens "<Language>.VER" of the morphology's language in file area 0,
  // else in area 7. 1 with the file (the caller deletes it with
  // DeleteObject); 0 after reporting "Couldn't open " with the path.
  virtual int32_t OpenVersionTable(const CMorphology& morphology, CNamedFile*& file);
  // Reads the header, the seven tables and the feature sets into the
  // morphology. 1 when everything was read and checked, else 0; the
  // feature sets read before a failure stay in its list.
  virtual int32_t ReadVersionTables(CMorphology& morphology);
  // Reads the records of the language's "<Language>.MOD" (area 0, else
  // area 7) into the table. 1 when they were read; 0 with an empty table
  // and the error word at 3 otherwise.
  virtual int32_t ReadModuleTable(CInflectionCodeTable& table, int32_t language);

  // Reads exactly count bytes; false for no file, a short read or a file
  // error.
  static bool ReadBlock(CNamedFile* file, void* destination, uint32_t count);
  // The file name of a language's tables; empty for a language without one.
  static CPoolString VersionTableName(int32_t language);
  static CPoolString ModuleTableName(int32_t language);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
};
