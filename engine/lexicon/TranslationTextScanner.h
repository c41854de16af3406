// The reader of a dictionary entry's translation text, item by item, and
// the definition list that keeps scanned phrase entries for the lexical
// rules.
//
// Text: source side ':' target side ';' (anything after the first ';' is
// never read). Start completes a text without ':' as headword ':' text, and
// appends ';' unless the text ends with one. Items are separated by blanks:
//   *          a marked item with empty text
//   ,          the item "," with the comma flag
//   "word"     a quoted word (an unclosed quote concludes nothing: reading
//              goes on where the word stopped)
//   {group}    a marked item; <group> the angle flag, in phrase entries only
//   word       a word, optionally followed directly by {group} or '*'
// A word runs to the next of { blank ; : * " , and takes its first
// character whatever it is; "(...)" inside it is a comment and dropped; "~"
// stands for the headword. A group holds tokens joined by '+': a leading
// number (0..8; a blank or '+' after it continues the group), a trailing
// number, part-of-speech names or abbreviations, attribute names and
// quoted letter tokens; '}' or '>' ends it.
//
// Error codes of a failing item: 5 an unexpected character after a group
// token (error text: that character), 6 a name that is no part of speech
// or attribute (error text: the name), 7 two trailing numbers, 8 an
// unclosed quote in a group, 10 a '<' group outside a phrase entry. A
// group number above 8 and a never closed quoted word fail without code.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/WordAlternatives.h"

class CTranslationTextScanner {
public:
  CTranslationTextScanner() = default;
  // Stores language, word and user flag, then Start.
  CTranslationTextScanner(int32_t language, const CPoolString& headword, uint8_t partOfSpeech,
                          uint8_t flagByte, const CPoolString& text, const CWordRef& word,
                          uint8_t userFlag);
  // Every field but the error word, which a copy starts at 0 and an
  // assignment keeps.
  CTranslationTextScanner(const CTranslationTextScanner& other);
  CTranslationTextScanner& operator=(const CTranslationTextScanner& other);

  // Completes and checks the text; the error word is 1 when it cannot be
  // read to its first ';'. Position back at 0.
  void Start(const CPoolString& headword, uint8_t partOfSpeech, uint8_t flagByte,
             const CPoolString& text);
  // The next source item (after the target side: the first again).
  bool Next();
  // The next target item.
  bool NextTarget();
  void SkipToTarget() { m_position = m_colon + 1; }

  int32_t GetError() const { return m_error; }
  int32_t GetLanguage() const { return m_language; }
  uint8_t GetPartOfSpeech() const { return m_partOfSpeech; }
  uint8_t GetFlagByte() const { return m_flagByte; }
  const CPoolString& GetHeadword() const { return m_headword; }
  const CPoolString& GetText() const { return m_text; }
  uint32_t GetPosition() const { return m_position; }
  uint32_t GetColonPosition() const { return m_colon; }
  uint8_t GetSourceCount() const { return m_sourceCount; }
  uint8_t GetHeadwordIndex() const { return m_headwordIndex; }
  uint8_t GetTargetCount() const { return m_targetCount; }
  const CPoolString& GetItemText() const { return m_itemText; }
  bool IsMarked() const { return m_marked != 0; }
  bool IsAngle() const { return m_angle != 0; }
  bool IsComma() const { return m_comma != 0; }
  bool IsQuoted() const { return m_quoted != 0; }
  uint8_t GetGroupPartOfSpeech() const { return m_groupPos; }
  uint32_t GetGroupAttributes() const { return m_groupMask; }
  const CPoolString& GetQuotedWords() const { return m_quotedWords; }
  uint8_t GetLeadingNumber() const { return m_leadingNumber; }
  uint8_t GetTrailingNumber() const { return m_trailingNumber; }
  uint8_t GetErrorCode() const { return m_errorCode; }
  const CPoolString& GetErrorText() const { return m_errorText; }
  uint8_t GetUserFlag() const { return m_userFlag; }
  const CWordRef& GetWord() const { return m_word; }

private:
  void CopyFields(const CTranslationTextScanner& other);
  char At(uint32_t i) const { return i < m_text.GetLength() ? m_text.CharAt(i) : 0; }
  void SkipBlanks();
  bool ReadItem();
  bool ReadWord();
  // After '{' or '<'; false when the group fails.
  bool ReadGroup();
  bool CheckText();

  int32_t m_error = 0;
  int32_t m_language = 0;
  uint8_t m_partOfSpeech = 0;
  uint8_t m_flagByte = 0;
  CPoolString m_headword;
  uint32_t m_position = 0;
  CPoolString m_text;
  uint32_t m_colon = 0;
  uint8_t m_sourceCount = 0;
  uint8_t m_headwordIndex = 0;
  uint8_t m_targetCount = 0;
  CPoolString m_itemText;
  uint8_t m_marked = 0;
  uint8_t m_angle = 0;
  uint8_t m_comma = 0;
  uint8_t m_groupPos = 0;
  uint32_t m_groupMask = 0;
  CPoolString m_quotedWords;
  uint8_t m_trailingNumber = 0;
  uint8_t m_leadingNumber = 0;
  uint8_t m_errorCode = 0;
  CPoolString m_errorText;
  uint8_t m_quoted = 0;
  uint8_t m_userFlag = 0;
  CWordRef m_word;
};

// The scan of one phrase entry's text, made once and shared by every
// definition of that entry: the source items joined by blanks (the text
// the phrase's reading is made under), the scanner the lexical rules read
// (restarted on its own headword, part of speech, flag byte and completed
// text) and the items that scanner gives from a restart, at most one per
// source word (fewer when an item cannot be read). Counted: the last
// DropReference's caller destroys it.
class CPhraseScan : public CEngineObject {
public:
  // The scan of a phrase entry of the language: headword, part of speech
  // and flag byte of the entry, its label (the phrase) and base text.
  CPhraseScan(int32_t language, const CPoolString& headword, uint8_t partOfSpeech,
              uint8_t flagByte, const CPoolString& label, const CPoolString& baseText);
  // The scan of a ready scanner (its word kept); the joined text is empty.
  explicit CPhraseScan(const CTranslationTextScanner& scanner);
  CPhraseScan(const CPhraseScan&) = delete;
  CPhraseScan& operator=(const CPhraseScan&) = delete;

  const CTranslationTextScanner& GetScanner() const { return m_scanner; }
  const CPoolString& GetJoined() const { return m_joined; }
  uint32_t GetItemCount() const { return m_items.GetCount(); }
  const CPoolString& GetItem(uint32_t i) const { return m_items.At(i); }
  bool IsItemMarked(uint32_t i) const { return m_marked.At(i) != 0; }
  // False when memory failed while the items were kept.
  bool IsComplete() const { return m_complete; }
  // The word count, the items and their marks as one text (MakeKey).
  const CPoolString& GetKey() const { return m_key; }
  // Equal for two phrases exactly when their word counts, items and
  // marks are: such phrases match at the same places.
  static CPoolString MakeKey(uint32_t wordCount, const CGrowArray<CPoolString>& items,
                             const CGrowArray<uint8_t>& marked);

  uint32_t AddReference() { return ++m_references; }
  uint32_t DropReference() { return --m_references; }

private:
  void ReadItems();

  CTranslationTextScanner m_scanner;
  CPoolString m_joined;
  CGrowArray<CPoolString> m_items;
  CGrowArray<uint8_t> m_marked;
  CPoolString m_key;
  bool m_complete = false;
  uint32_t m_references = 0;
};

// One phrase entry found for a word of a sentence: the entry's shared scan
// and the entry itself, whose reading under the joined phrase is made only
// when it is asked for (the phrase stage asks only for a phrase it puts in
// place). A definition made from a ready scanner gives that scanner's word.
class CPhraseDefinition {
public:
  CPhraseDefinition() = default;
  // Takes a reference to the scan (null: an empty definition).
  CPhraseDefinition(CPhraseScan* scan, const CDictEntryRef& entry, int32_t otherLanguage);
  explicit CPhraseDefinition(CPhraseScan* scan);
  CPhraseDefinition(const CPhraseDefinition& other);
  CPhraseDefinition& operator=(const CPhraseDefinition& other);
  ~CPhraseDefinition() { Release(); }

  bool IsEmpty() const { return m_scan == nullptr; }
  // A static empty scan's scanner for an empty definition.
  const CTranslationTextScanner& GetScanner() const;
  const CPhraseScan* GetScan() const { return m_scan; }
  uint8_t GetSourceCount() const { return GetScanner().GetSourceCount(); }
  uint8_t GetHeadwordIndex() const { return GetScanner().GetHeadwordIndex(); }
  const CPoolString& GetText() const { return GetScanner().GetText(); }
  // The phrase's word: one pair reading of the entry, both records made
  // with the entry's text replaced by the joined phrase.
  CWordRef GetWord() const;

private:
  void Release();

  CPhraseScan* m_scan = nullptr;
  CDictEntryRef m_entry;
  int32_t m_otherLanguage = 0;
  bool m_fromEntry = false;
};

// Copy-on-write handle of a list of phrase definitions.
class CDefEntryListRef {
public:
  CDefEntryListRef() = default;
  CDefEntryListRef(const CDefEntryListRef& other);
  CDefEntryListRef& operator=(const CDefEntryListRef& other);
  ~CDefEntryListRef() { Release(); }

  void Release();
  // Makes the list exclusive to this handle (a new one when there is none);
  // 3000 and no list when memory fails.
  void Detach();
  // Detach, then a definition of a copy of the scanner at the end.
  void AddScanned(const CTranslationTextScanner& scanner);
  // Detach, then the definition at the end.
  void Add(const CPhraseDefinition& definition);

  uint32_t GetCount() const;
  // A static empty definition past the end.
  const CPhraseDefinition& At(uint32_t i) const;

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  struct SBody : CEngineObject {
    int32_t refCount = 1;
    CGrowArray<CPhraseDefinition> entries;
  };
  int32_t m_error = 0;
  SBody* m_body = nullptr;
};
