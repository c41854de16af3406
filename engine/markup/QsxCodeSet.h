// Ordered sets of format codes.
//
// A code set is a list of codes with a key index that finds the first code
// of each key (category letter and code letter). Keys are numbered 0 to
// 259 by CQsxCodeIndex: categories p, d, s, c, e from 0, 52, 104, 156, 208,
// plus 0 to 25 for the code letters A to Z and 26 to 51 for a to z. Any
// other key is reported ("Invalid format code: <xy...>") and shares index 0.
//
// A set may hold several codes of one key; look-ups by key see the first.
// "A matches B" below means CQsxCode::operator== with A first: same key,
// equal parameters at A's positions, the switch not compared.
//
// CQsxCodeSet is a copy-on-write handle over a shared CQsxCodeSetBody. A
// body whose array could not grow loses its codes and keeps error 501 for
// its life; it then answers empty codes and texts and refuses additions.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxCode.h"

inline constexpr int16_t kQsxKeyCount = 260;

// The key index of a category and code letter (see the file comment).
int16_t CQsxCodeIndex(uint8_t category, uint8_t letter);

class CQsxCodeSetBody : public CEngineObject {
public:
  CQsxCodeSetBody() = default;
  CQsxCodeSetBody(const CQsxCodeSetBody&) = delete;
  CQsxCodeSetBody& operator=(const CQsxCodeSetBody&) = delete;
  ~CQsxCodeSetBody();

  // Room for `needed` codes (needed + 16, or half again as many as held,
  // when the array must grow); false, with the codes released and error
  // 501, when it cannot be had.
  bool Grow(uint32_t needed);
  // False (error 501) when the table cannot be had.
  bool BuildIndex();
  // The position of the first code of the key, or -1; builds the index.
  int16_t FirstOfKey(uint8_t category, uint8_t letter);
  void FreeArray();

  int32_t m_error = 0;
  uint16_t m_refCount = 0;
  uint16_t m_count = 0;
  CQsxCode* m_codes = nullptr;
  uint16_t m_capacity = 0;
  int16_t* m_keyIndex = nullptr;
  bool m_indexBuilt = false;
};

class CQsxCodeSet {
public:
  CQsxCodeSet() = default;
  CQsxCodeSet(const CQsxCodeSet& other);
  CQsxCodeSet& operator=(const CQsxCodeSet& other);
  ~CQsxCodeSet() { Release(); }

  // Drops the reference; the handle is left without a body.
  void Release();
  // Gives the handle a body of its own; false (error 501, no body) when
  // memory fails.
  bool Detach();

  // True only without a body; a body holding no codes is not empty.
  bool IsEmpty() const { return m_body == nullptr; }
  uint16_t Count() const { return m_body != nullptr ? m_body->m_count : 0; }
  // An empty code outside 0..count - 1, without a body or after an error.
  CQsxCode GetAt(int32_t position) const;
  // The first code of the key, or an empty code.
  CQsxCode Find(uint8_t category, uint8_t letter) const;
  CPoolString ToText() const;
  int32_t GetHash() const;
  // Key by key, the first codes of the two sets match (this set's first);
  // order and later codes of a key play no part.
  bool operator==(const CQsxCodeSet& other) const;
  bool operator!=(const CQsxCodeSet& other) const { return !(*this == other); }

  // Appends the code even when its key is held already.
  bool Add(const CQsxCode& code);
  // Stores at position; positions in between hold empty codes. A built key
  // index is kept current.
  void SetAt(int32_t position, const CQsxCode& code);
  // Keeps a matching first code of the key; otherwise every code of the
  // key is removed and the code appended.
  bool Put(const CQsxCode& code);
  void RemoveAt(int32_t position);
  void RemoveCode(uint8_t category, uint8_t letter);
  // Removes all codes (the body's error word stays).
  void Clear();

  // The other set's codes after this set's, keys not looked at.
  bool Append(const CQsxCodeSet& other);
  // Each code of the other set whose key this set lacks, in order.
  bool AddMissing(const CQsxCodeSet& other);
  // Each code of the other set replaces the codes of its key here (unless
  // the first of them matches it) or joins at the end.
  bool MergeFrom(const CQsxCodeSet& other);
  // Removes every code that matches (this set's code first) the other set's
  // first code of its key.
  void RemoveMatching(const CQsxCodeSet& other);
  // The same, with the other set's code first in each comparison.
  bool Subtract(const CQsxCodeSet& other);
  // Removes every code whose key the other set holds with a first code that
  // does not match it (the other's first).
  bool RemoveDiffering(const CQsxCodeSet& other);
  // Adds each code of this set of the category to output, in order.
  void CollectCategory(CQsxCodeSet& output, uint8_t category) const;

  // Stable sort by category, then code letter, as character codes.
  void Sort();
  CPoolString ToSortedText();
  // Clears the set, then reads codes standing back to back from the front
  // of the text; the rest from the first piece that is not a code is dropped.
  void FromText(CPoolString text);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  // Body and array both usable.
  bool Usable() const;
  // Removes, from last to first, every code whose key the other set holds
  // with a first code that matches it (removeMatching) or does not.
  bool RemoveByFirstMatch(const CQsxCodeSet& other, bool removeMatching);
  // Removes in one pass every code for which removes answers true; the
  // body must be the handle's own and usable.
  template <typename Removes>
  void RemoveWhere(Removes removes);

  int32_t m_error = 0;
  CQsxCodeSetBody* m_body = nullptr;
};
