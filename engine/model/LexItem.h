// Context word items: what the sentence context remembers of each word of
// the sentence (its text as prepared, its positions, three further texts,
// twelve marked value codes, a value and option bits such as "unknown to
// every dictionary"). CLexItemRef is the copy-on-write handle through which
// every access goes.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

inline constexpr uint32_t kLexItemCodes = 12;
inline constexpr uint32_t kLexItemCodeMark = 0x8000;
inline constexpr uint32_t kLexItemCodeValue = 0x7FFF;

enum ELexItemOption : uint32_t {
  kLexItemOptionA = 1,  // literal
  kLexItemOptionB = 2,
  kLexItemUnknown = 4,  // no dictionary knows the word
};

class CLexItem : public CEngineObject {
public:
  CLexItem() = default;
  CLexItem(const CLexItem& other) = default;
  CLexItem& operator=(const CLexItem&) = delete;

  // A new item with every field copied (texts shared); null when memory fails.
  CLexItem* Clone() const;
  // Fields: third text, word position, second position, fourth text, second
  // text, word text, flag byte, part of speech, codes 1 to 12, value, options.
  CPoolString ToText() const;
  void FromText(const CPoolString& text);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;
  CPoolString m_wordText;
  CPoolString m_text2;
  CPoolString m_text3;
  CPoolString m_text4;
  uint8_t m_flag1 = 0;
  uint8_t m_partOfSpeech = 0;
  int32_t m_wordIndex = -1;
  int32_t m_secondIndex = -1;
  uint32_t m_codes[kLexItemCodes] = {};
  uint32_t m_value = 0;
  uint32_t m_options = 0;

private:
  int32_t m_error = 0;
};

class CLexItemRef {
public:
  CLexItemRef() = default;
  CLexItemRef(const CLexItemRef& other);
  CLexItemRef& operator=(const CLexItemRef& other);
  ~CLexItemRef() { Release(); }

  void Release();
  // Creates the item when absent, clones it when shared. On memory failure
  // the handle holds no item and its error word is 3000.
  void Detach();

  // Getters answer the defaults of a new item without item; setters detach
  // first and do nothing when that fails.
  CPoolString GetWordText() const;
  CPoolString GetText2() const;
  CPoolString GetText3() const;
  CPoolString GetText4() const;
  void SetWordText(const CPoolString& text);
  void SetText2(const CPoolString& text);
  void SetText3(const CPoolString& text);
  void SetText4(const CPoolString& text);

  uint8_t GetFlag1() const;
  void SetFlag1(uint8_t flag);
  uint8_t GetPartOfSpeech() const;
  void SetPartOfSpeech(uint8_t pos);
  int32_t GetWordIndex() const;
  void SetWordIndex(int32_t index);
  int32_t GetSecondIndex() const;  // -1: unset
  void SetSecondIndex(int32_t index);

  // Code n (1 to 12) without its mark bit, its mark bit, and a setter that
  // stores value with 0x8000 added when marked. Other n read 0 and are ignored.
  uint32_t GetCode(uint32_t n) const;
  bool IsCodeMarked(uint32_t n) const;
  void SetCode(uint32_t n, uint32_t value, bool marked);

#define KESTRELON_LEX_ITEM_CODE(n)                                                 \
  uint32_t GetCode##n() const { return GetCode(n); }                               \
  bool IsCodeMarked##n() const { return IsCodeMarked(n); }                         \
  void SetCode##n(uint32_t value, bool marked) { SetCode(n, value, marked); }
  KESTRELON_LEX_ITEM_CODE(1)
  KESTRELON_LEX_ITEM_CODE(2)
  KESTRELON_LEX_ITEM_CODE(3)
  KESTRELON_LEX_ITEM_CODE(4)
  KESTRELON_LEX_ITEM_CODE(5)
  KESTRELON_LEX_ITEM_CODE(6)
  KESTRELON_LEX_ITEM_CODE(7)
  KESTRELON_LEX_ITEM_CODE(8)
  KESTRELON_LEX_ITEM_CODE(9)
  KESTRELON_LEX_ITEM_CODE(10)
  KESTRELON_LEX_ITEM_CODE(11)
  KESTRELON_LEX_ITEM_CODE(12)
#undef KESTRELON_LEX_ITEM_CODE

  uint32_t GetValue() const;
  void SetValue(uint32_t value);

  bool GetOptionA() const;
  bool GetOptionB() const;
  bool IsUnknownWord() const;
  void SetOptionA(bool on);
  void SetOptionB(bool on);
  void SetUnknownWord(bool on);

  // Empty without item.
  CPoolString ToText() const;
  // Releases the item; a non-empty text then makes a new item and reads it.
  void FromText(const CPoolString& text);

  // An array of count empty handles; null when memory fails.
  static CLexItemRef* VectorNew(uint32_t count);
  // Releases every handle of an array made by VectorNew and frees it.
  static void VectorDelete(CLexItemRef* items, uint32_t count);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  bool IsNull() const { return m_item == nullptr; }
  const CLexItem* GetItem() const { return m_item; }
  // Takes over an item made with NewObject (reference count set to 1).
  void Adopt(CLexItem* item);

private:
  CLexItem* Writable();
  void SetOption(uint32_t bit, bool on);

  int32_t m_error = 0;
  CLexItem* m_item = nullptr;
};
