#include "engine/lexicon/WordLookupCache.h"

#include "engine/base/EngineAlloc.h"
#include "engine/model/EntryListRef.h"

namespace {

// One cached answer: a handle of its own that shares the found list.
class CCachedEntryList : public CCachedObject {
public:
  // Null when memory fails.
  static CCachedEntryList* Make(const CLexEntryRef& entries, uint8_t mark) {
    CLexEntryRef* handle = entries.CloneHandle();
    if (handle == nullptr)
      return nullptr;
    CCachedEntryList* item = NewObject<CCachedEntryList>(handle, mark);
    if (item == nullptr)
      DeleteObject(handle);
    return item;
  }

  CCachedEntryList(CLexEntryRef* handle, uint8_t mark) : m_handle(handle), m_mark(mark) {}
  ~CCachedEntryList() override { DeleteObject(m_handle); }
  CCachedEntryList(const CCachedEntryList&) = delete;
  CCachedEntryList& operator=(const CCachedEntryList&) = delete;

  CCachedObject* ObjectToKeep() override { return Make(*m_handle, m_mark); }
  const CLexEntryRef& GetHandle() const { return *m_handle; }
  uint8_t GetMark() const { return m_mark; }

private:
  CLexEntryRef* m_handle;
  uint8_t m_mark;
};

}  // namespace

CWordLookupCache::CWordLookupCache(uint32_t capacity) : m_cache(capacity) {}

CWordLookupCache::~CWordLookupCache() {
  Clear();
}

CPoolString CWordLookupCache::MakeKey(const CPoolString& word, bool optionA, bool optionB) {
  CPoolString key = word;
  key.AppendChar(optionA ? '0' : '1');
  key.AppendChar(optionB ? '0' : '1');
  return key;
}

bool CWordLookupCache::Find(const CPoolString& word, bool optionA, bool optionB,
                            CLexEntryRef& entries, uint8_t* mark) {
  CCachedObject* object = nullptr;
  if (!m_cache.Find(MakeKey(word, optionA, optionB), object)) {
    m_cache.ClearError();  // a copy that could not be made is a miss
    return false;
  }
  auto* item = static_cast<CCachedEntryList*>(object);
  entries = item->GetHandle();
  if (mark != nullptr)
    *mark = item->GetMark();
  DeleteObject(item);
  return true;
}

bool CWordLookupCache::Add(const CPoolString& word, bool optionA, bool optionB,
                           const CLexEntryRef& entries, uint8_t mark) {
  const CPoolString key = MakeKey(word, optionA, optionB);
  // The string cache takes the object itself for a cached key and a copy of
  // it for a new one, so whether the key is cached decides who frees it.
  CCachedObject* probe = nullptr;
  const bool cached = m_cache.Find(key, probe);
  DeleteObject(probe);
  if (!cached && m_cache.GetError() != 0) {
    m_cache.ClearError();  // cached, but no copy could be made
    return false;
  }
  CCachedEntryList* item = CCachedEntryList::Make(entries, mark);
  if (item == nullptr)
    return false;
  const bool stored = m_cache.Add(key, item);
  if (!cached)
    DeleteObject(item);
  m_cache.ClearError();
  return stored;
}

void CWordLookupCache::Clear() {
  m_cache.Clear();
}

void CWordLookupCache::MatchChangeCount(uint32_t changeCount, uint32_t writeGeneration) {
  if (m_haveChangeCount && changeCount == m_changeCount && writeGeneration == m_writeGeneration)
    return;
  Clear();
  m_haveChangeCount = true;
  m_changeCount = changeCount;
  m_writeGeneration = writeGeneration;
}
