// Entry lists with keys and positions, and the entry list of one word.
//
// CKeyedEntryList adds two key texts and position records, which the
// look-up fills for compounds and inflected forms. CWordEntryList is the
// list of one word of the sentence: it also holds the word record, the
// entry selected for the word (shared with that entry). The list has a
// word record when that record's second text is not empty.
#pragma once

#include <cstdint>

#include "engine/model/EntryList.h"

class CLexEntryRef;

class CKeyedEntryList : public CEntryList {
public:
  CKeyedEntryList() = default;
  CKeyedEntryList(int32_t sourceLanguage, int32_t targetLanguage);
  CKeyedEntryList(const CKeyedEntryList& other) = default;

  ~CKeyedEntryList() override;
  CLexEntryList* Clone() const override;
  void Reset() override;
  bool OthersUnclassified() const override;
  void SetKeyText(const CPoolString& text) override { m_keyText = text; }
  CPoolString GetKeyText() const override { return m_keyText; }
  void SetSecondKeyText(const CPoolString& text) override { m_secondKeyText = text; }
  bool HasSecondKeyText() const override { return !m_secondKeyText.IsEmpty(); }
  CPoolString GetSecondKeyText() const override { return m_secondKeyText; }
  uint32_t GetPositionCount() const override { return m_positions.GetCount(); }
  CEntryPosition GetPosition(uint32_t i) const override { return m_positions.At(i); }
  // Both answer 1 when the store failed (the positions' error word is set)
  // and 0 when it succeeded.
  bool SetPosition(uint32_t i, const CEntryPosition& position) override;
  bool AddPosition(const CEntryPosition& position) override;
  bool CopyFailed(const CKeyedEntryList& source) const;

protected:
  CGrowArray<CEntryPosition> m_positions;
  CPoolString m_keyText;
  CPoolString m_secondKeyText;
};

class CWordEntryList : public CKeyedEntryList {
public:
  CWordEntryList() = default;
  CWordEntryList(int32_t sourceLanguage, int32_t targetLanguage);
  CWordEntryList(const CWordEntryList& other) = default;

  ~CWordEntryList() override;
  CLexEntryList* Clone() const override;
  void Reset() override;
  bool HasEntryOfPos(uint8_t partOfSpeech) const override;
  CPoolString GetFirstEntryText() const override;
  CPoolString GetWordText() const override;
  CPoolString GetEntryKeyText(uint32_t i) const override;
  // A mark is not set on the entry that equals the word record; clearing
  // a mark always works.
  void SetEntryMark(uint32_t i, uint8_t mark) override;
  uint8_t GetWordPos() const override;
  CAttrBitSet GetWordAttributes() const override;
  CPoolString GetWordBaseText() const override;
  bool SelectByPos(uint8_t partOfSpeech) override;
  void SelectEntry(uint32_t i) override;
  bool SelectByText(const CPoolString& text) override;
  bool SelectByPosAndText(const CPoolString& text, uint8_t partOfSpeech) override;
  CDictEntryRef GetWordRecord() const override { return m_wordRecord; }
  bool HasWordRecord() const override { return !m_wordRecord.GetSecondText().IsEmpty(); }

  // Makes `handle` hold a new word list with the languages of `other`'s
  // list and handles sharing each of its entries, and gives `handle` the
  // other's error word. When the list cannot be made the handle holds no
  // list; when its entries cannot all be stored the error word is 3000.
  static void FromEntryList(CLexEntryRef& handle, const CLexEntryRef& other);

protected:
  CDictEntryRef m_wordRecord;
};

// The part of speech and attributes of a compound word from the
// attributes of its suffix entry: Noun (1) with Masculine, Feminine or
// Neuter, Adjective (4) or Adverb (5); with no suffix bit, a masculine
// noun when defaultNoun is set, else an adjective.
void PosFromSuffixAttrs(bool defaultNoun, uint8_t& partOfSpeech, CAttrBitSet& attributes);
