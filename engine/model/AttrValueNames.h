// The catalogue of display texts of the menu file "VRWIN.MNU": texts in
// sections, one section per interface language (keyed by the Windows
// primary language id), every section holding the same number of texts,
// addressed by index. The display names of parts of speech and attributes
// and the texts of the rule-language parser's messages are asked for here.
//
// The engine's start-up does not load the catalogue, so in a started
// engine every look-up answers "***".
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

class CNamedFile;

class CAttrValueNames {
public:
  CAttrValueNames() = default;
  CAttrValueNames(const CAttrValueNames&) = delete;
  CAttrValueNames& operator=(const CAttrValueNames&) = delete;
  ~CAttrValueNames();

  // Opens the menu file in the data folder (else the shared folder) and
  // reads its directory. True when the directory's terminating record was
  // read; the entries read before a failure stay.
  [[nodiscard]] bool Load(const CPoolString& fileName);
  // The text of (index, section), or "***" when there is none.
  CPoolString Lookup(int32_t index, int32_t section);
  // Closes the file and forgets everything (the state of an unloaded
  // catalogue).
  void Reset();

  // The one catalogue of the engine.
  static CAttrValueNames& Instance();

private:
  struct SSection {
    uint16_t id;
    uint16_t offset;
    uint16_t spare;
  };
  struct SCacheEntry {
    uint32_t key;
    CPoolString text;
  };

  [[nodiscard]] bool LoadSectionOffsets(uint8_t section, uint16_t sectionOffset);
  bool ReadAt(uint32_t position, void* bytes, uint32_t count, uint32_t* read);

  CNamedFile* m_file = nullptr;
  CPoolString m_fileName;
  CGrowArray<SSection> m_directory;
  uint8_t m_currentSection = 0;
  uint16_t m_textsPerSection = 0;
  uint16_t* m_textOffsets = nullptr;
  // Texts read so far, sorted by key (index + texts per section x section).
  CGrowArray<SCacheEntry> m_cache;
};

// The text of a catalogue index in a section (an interface language), or
// "***" when the catalogue holds none.
CPoolString LookupAttrValueName(int32_t index, int32_t section);
