// Word-level corrections of a sentence's output words, made on the target
// contraction table whose positions are the output words: six built-in
// entries that merge clashing punctuation (", ." gives ".", ". ." gives
// "."), then the target language's own surface entries (joins such as "de"
// "el" into "del", words that change before a following word such as "a"
// into "an"). Each entry runs over the whole sentence in several case
// forms before the next entry.
//
// Of the target language's entries, the first that matches a word as its
// first word decides that word: a later entry does not change it again.
// So an exception placed before a general entry (Spanish "y" stays before
// "hie...", ahead of "y" becoming "e" before "hi...") keeps its word. What
// an entry changed is what the later entries see.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/model/ContractTable.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/morphology/SurfaceRules.h"

inline constexpr uint32_t kBuiltinSurfaceEntryCount = 6;

// Built-in entry i (language 999, kind 21); the default entry past the end.
CSurfaceRule GetBuiltinSurfaceEntry(uint32_t i);

class CSurfaceAdjuster {
public:
  // Over the target tree below root (its parts of speech condition the
  // entries) and the table of the output word list.
  CSurfaceAdjuster(const CNodeRef& root, int32_t targetLanguage, CContractTable& table,
                   const CStringPairListRef& words);

  // The built-in entries, then the target language's list.
  void ApplyAll();
  // One entry by its kind; `decides`: a match decides its first word
  // against every later deciding entry.
  void ApplyEntry(const CSurfaceRule& entry, bool decides);

  // Stores, for each output position, the target-side part of speech of
  // the node its word came from.
  void FillTargetPosItems();
  void ApplyWordEntry(const CSurfaceRule& entry);
  void ApplyJoinEntry(const CSurfaceRule& entry, int32_t split);
  void ApplyPairEntry(const CSurfaceRule& entry);

private:
  // The text of position p (empty past the last), read from the table
  // once per change.
  CPoolString WordAt(uint32_t p);
  uint8_t PosAt(uint32_t p) const;
  bool FlagHolds(int32_t flag, uint32_t p, bool negativeDiffers) const;
  // Whether an earlier deciding entry decided position p.
  bool IsDecidedElsewhere(uint32_t p) const;
  void Decide(uint32_t p);
  void Replace(uint32_t p, const CPoolString& text);
  void Join(uint32_t p, const CPoolString& text, uint32_t split);
  void ApplyWordForm(const CPoolString& first, const CPoolString& second);
  void ApplyJoinForm(const CSurfaceRule& entry, const CPoolString& first, const CPoolString& second,
                     const CPoolString& result, int32_t& split);
  bool ApplyPairForm(const CSurfaceRule& entry, const CPoolString& first, const CPoolString& second,
                     const CPoolString& result, const CPoolString& extra);

  CNodeRef m_root;
  int32_t m_language;
  CContractTable& m_table;
  const CStringPairListRef& m_words;
  CContextRef m_scratch;
  // Per position: the number (from 1) of the deciding entry that decided
  // it, 0 for none.
  CGrowArray<uint32_t> m_decidedBy;
  CGrowArray<CPoolString> m_texts;
  bool m_textsRead = false;
  uint32_t m_entryNumber = 0;
  bool m_deciding = false;
};

// Applies the built-in entries and the target language's entries.
void ApplySurfaceAdjustments(const CNodeRef& root, int32_t targetLanguage, CContractTable& table,
                             const CStringPairListRef& words);
