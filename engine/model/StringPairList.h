// The sentence word list: the (text, data) pairs of one sentence and one
// extra text for the sentence as a whole. CStringPairListRef is the
// copy-on-write handle through which the engine passes a list around.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

struct CStringPair {
  CPoolString first;   // the word's text
  CPoolString second;  // the data that goes with the word
};

using CStringPairArray = CGrowArray<CStringPair>;

class CStringPairList : public CEngineObject {
public:
  CStringPairList() = default;
  CStringPairList(const CStringPairList& other) = default;  // pairs and extra text
  CStringPairList& operator=(const CStringPairList&) = delete;
  // A NewObject copy; null when it cannot be made.
  CStringPairList* Clone() const;
  // True when this copy of source lost its pairs for want of memory.
  bool CopyFailed(const CStringPairList& source) const;

  void AppendPair(const CPoolString& text, const CPoolString& data);
  uint32_t GetCount() const;
  // Empty texts past the end.
  CPoolString GetFirst(uint32_t i) const;
  CPoolString GetSecond(uint32_t i) const;
  void SetExtra(const CPoolString& text) { m_extra = text; }
  CPoolString GetExtra() const { return m_extra; }
  // An index at or past the end changes nothing.
  void SetPair(uint32_t i, const CPoolString& text, const CPoolString& data);

  const CStringPairArray& GetPairs() const { return m_pairs; }
  CStringPairArray& GetPairs() { return m_pairs; }

  int32_t m_refCount = 0;

private:
  CStringPairArray m_pairs;
  CPoolString m_extra;
};

class CStringPairListRef {
public:
  CStringPairListRef() = default;
  CStringPairListRef(const CStringPairListRef& other);
  CStringPairListRef& operator=(const CStringPairListRef& other);
  ~CStringPairListRef() { Release(); }

  void Release();
  // Creates the list when absent, copies it when shared. On memory failure
  // the error word becomes 3000 and the handle holds no list.
  void Detach();

  // The writers detach first and do nothing when that fails.
  void AppendPair(const CPoolString& text, const CPoolString& data);
  void SetExtra(const CPoolString& text);
  void SetPair(uint32_t i, const CPoolString& text, const CPoolString& data);

  // Without list: 0 and empty texts.
  uint32_t GetCount() const;
  CPoolString GetFirst(uint32_t i) const;
  CPoolString GetSecond(uint32_t i) const;
  CPoolString GetExtra() const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  bool IsNull() const { return m_list == nullptr; }
  const CStringPairList* GetList() const { return m_list; }
  // Takes over a list made with NewObject (reference count set to 1).
  void Adopt(CStringPairList* list);

private:
  int32_t m_error = 0;
  CStringPairList* m_list = nullptr;
};
