// Characters the engine's code page cannot hold. Engine text is
// Windows-1252: a character outside it would become '?' and be read as a
// question mark, and an input U+2020 would be taken for the engine's mark
// of an unknown word. Before a text goes in, each run of such characters
// (and each U+2020) is replaced by a stand-in word of plain letters that no
// dictionary knows; in the translation every stand-in, with any unknown-word
// marks around it, becomes the run again, so the characters come out
// unchanged in their place.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/WideString.h"

class CForeignText : public CEngineObject {
public:
  // Whether the engine can take the character as it is.
  static bool IsHeld(char16_t c);

  // Reads `text` (NUL-terminated); false when memory fails. Afterwards
  // HasRuns tells whether anything was replaced.
  bool Substitute(const char16_t* text);
  bool HasRuns() const { return m_runs.GetCount() > 0; }
  // The text with the stand-ins, NUL-terminated (valid while this lives).
  const char16_t* GetText() const { return m_text.GetData(); }
  // The translation with each stand-in given back its run; false when
  // memory fails.
  bool Restore(const CWideString& translation, CWideString& output) const;

private:
  struct SRun {
    uint32_t start = 0;  // in the original text
    uint32_t length = 0;
    // A blank was put between the stand-in and a letter beside it; it
    // stays (the words may not keep their order).
    bool spaceBefore = false;
    bool spaceAfter = false;
  };
  // The stand-in of run `index` appended to `out`.
  static bool AppendStandIn(uint32_t index, CGrowArray<char16_t>& out);
  // The run index of a stand-in that begins at text[i] (case ignored) and
  // its length, or false.
  static bool ReadStandIn(const char16_t* text, uint32_t length, uint32_t i, uint32_t& index,
                          uint32_t& standInLength);

  CGrowArray<char16_t> m_original;
  CGrowArray<char16_t> m_text;
  CGrowArray<SRun> m_runs;
};
