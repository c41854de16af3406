// Builds a read-only main dictionary: "<name>.IDD" (the entries of every key
// as coded block records) and "<name>.IID" (one index record per form key,
// items carrying the lemma in key form with its form and sub-form), in the
// layout that CCompressedDictReader reads.
//
// Source: UTF-8 text, one line each, fields separated by tabs; empty lines
// and lines beginning with '#' are skipped.
//   entry line   headword, part of speech (its name or abbreviation, any
//                case), inflection class (0..255), translation, extra byte
//                (0..255), value text ("+name=value,value+name"), comment,
//                extra text A. Fields after the translation may be left out.
//   %form        form, lemma, form number (0..31), sub-form number (0..7),
//                value (0..32,767 without 32,512; 0 when left out)
//   %version     the version text (at most 14 characters), which also
//                selects the record layout: "CT1.01" or "7.00" the older
//   %description the description (at most 41 characters)
//   %abbreviations the '|'-separated abbreviation list (at most 2,999)
//   %fanout      K (1..255; 64 unless set)
//   %language    the source language number (1000 unless set)
// Texts become Windows-1252. Keys are the words in key form (accents folded
// for the source language, then upper-cased) and sort in byte order.
//
// What the formats cannot hold is refused with the line number, and nothing
// is cut: a key over 40 characters, a text over its length field, an index
// word byte of 0x80 or more, form and sub-form both 0, a value of 32,512 or
// over 32,767, a second value for one lemma under one form key, a
// character without a Windows-1252 byte, more than 255 entries of one key
// (older layout), a record over its length field, more keys than K can
// index.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/model/EntryListRef.h"

class CCompressedDictWriter {
public:
  using Bytes = std::vector<uint8_t>;

  CCompressedDictWriter();

  // Takes every line of the source; false at the first line refused.
  bool AddSource(const std::string& utf8);
  // One line; the number is reported when it is refused.
  bool AddLine(const std::string& utf8, uint32_t lineNumber);

  // The options, also settable by the source's % lines (UTF-8 texts).
  bool SetVersion(const std::string& utf8);
  bool SetDescription(const std::string& utf8);
  bool SetAbbreviations(const std::string& utf8);
  bool SetFanOut(uint32_t k);
  void SetLanguage(int32_t language) { m_language = language; }

  // The two file images.
  bool Build(Bytes& entries, Bytes& forms);
  // Builds and writes "<name>.IDD" and "<name>.IID" in the file area.
  bool WriteFiles(FileArea area, const CPoolString& name);

  // The error word (kcdw, or 16 for a record over its fields), the line it
  // concerns (0 for none) and a message in English.
  int32_t GetError() const { return m_error; }
  uint32_t GetErrorLine() const { return m_errorLine; }
  const std::string& GetMessage() const { return m_message; }
  uint32_t GetKeyCount() const { return static_cast<uint32_t>(m_entries.size()); }

  // The source as read, for the record-dictionary writer: every key's
  // entries in key order (false when memory fails), every form key's items
  // (lemma key, value, form, sub-form) in key order, the description and
  // the language.
  bool MakeEntryLists(std::vector<CTranslationRef>& lists) const;
  void MakeFormItems(std::vector<std::pair<CPoolString, CTextItemArray>>& forms) const;
  const CPoolString& GetDescription() const { return m_description; }
  int32_t GetLanguage() const { return m_language; }
  uint32_t GetFormKeyCount() const { return static_cast<uint32_t>(m_forms.size()); }

private:
  struct SItem {
    CPoolString headword;
    uint8_t partOfSpeech = 0;
    uint8_t inflectionClass = 0;
    CPoolString translation;
    uint8_t extraByte = 0;
    CPoolString values;
    CPoolString comment;
    CPoolString extraA;
    uint32_t line = 0;
  };
  struct SForm {
    std::string lemma;
    int32_t value = 0;
    uint8_t form = 0;
    uint8_t subForm = 0;
    uint32_t line = 0;
  };
  // The stored form of one record and the line it answers for.
  struct SRecord {
    std::string key;
    Bytes bytes;
    uint32_t line = 0;
  };

  bool Refuse(int32_t error, uint32_t line, const std::string& message);
  bool AddEntry(const std::vector<std::string>& fields, uint32_t line);
  bool AddForm(const std::vector<std::string>& fields, uint32_t line);
  bool AddOption(const std::vector<std::string>& fields, uint32_t line);
  bool ToText(const std::string& utf8, CPoolString& text, uint32_t line, const char* what,
              uint32_t limit);
  bool BuildEntryRecords(std::vector<SRecord>& records);
  bool BuildFormRecords(std::vector<SRecord>& records);
  bool Layout(const std::vector<SRecord>& records, bool coded, const uint8_t* table1,
              const uint8_t* table2, Bytes& image);

  int32_t m_error = 0;
  uint32_t m_errorLine = 0;
  std::string m_message;
  CPoolString m_version;
  CPoolString m_description;
  CPoolString m_abbreviations;
  uint32_t m_fanOut = 64;
  int32_t m_language;
  std::map<std::string, std::vector<SItem>> m_entries;
  std::map<std::string, std::vector<SForm>> m_forms;
};
