// The writer of inflection-table files: reads a paradigm source (UTF-8
// text, tools/mkmorph/FORMAT.md describes it) and builds the bytes of
// "<Language>.VER" as the table reader (engine/morphology/TableFile.h)
// reads them. It assigns the paradigm bases, pools shared strings,
// converts every text to Windows-1252 and writes kTableSignature.
//
// Lemma patterns and ending records are numbered by their first use in
// the source; an ending record is one (text, restore pattern) pair. Each
// step of a form's chain is one rule chain, numbered in source order; a
// step links to the next step of its form, the last one to the lemma or
// to the form named by "then". A reference "#d" or "#dFs" is stored as
// "#=d" or "#=dFs" (the reader skips the second character).
//
// The same source gives the inflection codes "<Language>.MOD": each "code"
// line of a paradigm is one record of the paradigm's part of speech and
// class, with its code text and condition, in source order.
//
// A refusal keeps the first error word (engine/morphology/MorphologyErrors.h)
// with its line number (from 1; 0 for one found after the last line).
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/morphology/Morphology.h"

class CTableWriter {
public:
  CTableWriter() = default;
  CTableWriter(const CTableWriter&) = delete;
  CTableWriter& operator=(const CTableWriter&) = delete;

  // Reads the whole source; false at the first refusal.
  [[nodiscard]] bool ReadSource(const char* text, uint32_t length);
  // The table file of what was read; false (and the error word) when a
  // table would not fit its counts.
  [[nodiscard]] bool BuildImage(CBlockDyn& image);
  // The inflection-code file of what was read: a header and 56 bytes per
  // code record.
  [[nodiscard]] bool BuildModuleImage(CBlockDyn& image);
  uint32_t GetCodeCount() const { return m_codes.GetCount(); }

  int32_t GetError() const { return m_error; }
  uint32_t GetErrorLine() const { return m_errorLine; }
  // The language named by the source's "language" line; empty without one.
  const CPoolString& GetLanguageName() const { return m_language; }

  // A short English explanation of a refusal.
  static const char* Explain(int32_t error);

private:
  enum EFormKind : uint8_t { kFormUnset, kFormLemma, kFormNone, kFormChain, kFormAlias };

  struct SForm {
    uint8_t kind = kFormUnset;
    uint8_t thenForm = 0;  // 0: the chain ends in the lemma
    uint32_t firstStep = 0;
    uint32_t stepCount = 0;
    uint32_t line = 0;
  };

  struct SParadigm {
    uint8_t partOfSpeech = 0;
    uint8_t inflectionClass = 0;
    SForm forms[kMaxForms];
    uint8_t features[CFeatureSet::kFlagCount] = {};
  };

  // One rule chain.
  struct SStep {
    uint16_t pattern = 0;
    uint16_t endings[kMaxSubForms] = {};
    uint8_t referenceForm[kMaxSubForms] = {};  // a "#d" field's form, to check
    int16_t next = kLinkLemma;
    uint32_t line = 0;
  };

  struct SPattern {
    CPoolString text;
    uint16_t reference = 0;
  };

  struct SEnding {
    CPoolString text;
    uint8_t flags = 0;
    uint8_t pattern = 0;
    uint16_t reference = 0;
  };

  struct SClassRow {
    CPoolString text;
    uint8_t partOfSpeech = 0;
    uint8_t inflectionClass = 0;
    uint8_t number = 0;
  };

  struct SCode {
    uint8_t partOfSpeech = 0;
    uint8_t inflectionClass = 0;
    CPoolString code;
    CPoolString condition;
  };

  bool Refuse(int32_t error);
  bool ReadCode(const CPoolString& fields);
  bool ReadLine(CPoolString line);
  bool ReadStep(const CPoolString& fields);
  bool ReadEnding(const CPoolString& fields);
  bool ReadClassRow(const CPoolString& fields);
  bool EndParadigm();
  bool Intern(const CPoolString& text, uint16_t& reference);
  bool PatternNumber(const CPoolString& text, uint16_t& number);
  bool EndingNumber(const CPoolString& text, uint16_t pattern, uint16_t& number);
  bool ParsePartOfSpeech(const CPoolString& text, uint8_t& partOfSpeech);
  // The link that form f of the paradigm stands for; false for a form
  // that has none to give (absent, "none", or a circle of "then").
  bool LinkOf(const SParadigm& paradigm, uint32_t form, int16_t& link, uint32_t depth) const;

  int32_t m_error = 0;
  uint32_t m_errorLine = 0;
  uint32_t m_line = 0;
  CPoolString m_language;
  CPoolString m_formNames[kTablePosRowCount];
  CGrowArray<SParadigm> m_paradigms;
  bool m_inParadigm = false;
  SParadigm m_current;
  int32_t m_currentForm = -1;  // index into m_current.forms taking steps
  CGrowArray<SStep> m_steps;
  CGrowArray<SPattern> m_patterns;
  CGrowArray<SEnding> m_endings;
  CGrowArray<SClassRow> m_classRows;
  CGrowArray<SCode> m_codes;
  char m_pool[kTablePoolMax] = {};
  uint32_t m_poolSize = 0;
};
