#include "exchange/Relink.h"

#include "exchange/RelatedExchange.h"
#include "platform/Heap.h"

#include <initializer_list>

extern "C" {

int32_t InitRelated(const WCHAR* title, const WCHAR* name, uint32_t capacity) {
  return ProcessExchange().Init(title, name, capacity);
}

int32_t OpenRelated(const WCHAR* name) { return ProcessExchange().Open(name); }

int32_t AddDataToRelated(const void* data, uint32_t length, int32_t type) {
  return ProcessExchange().AddData(data, length, type);
}

int32_t GetDataFromRelated(int32_t* type, void* data, uint32_t* length) {
  return ProcessExchange().GetData(type, data, length);
}

int32_t EndRelated() { return ProcessExchange().End(); }

int32_t AddWordInRelated(const RelatedWord* word, int32_t type) { return ProcessExchange().AddWord(word, type); }

int32_t GetWordInRelated(RelatedWord* word, int32_t* type) { return ProcessExchange().GetWord(word, type); }

int32_t FreeWordBuffer(RelatedWord* word) {
  if (word == nullptr)
    return 0;
  for (WCHAR* text : {word->s1, word->s2, word->s3, word->s4})
    if (text != nullptr)
      HeapFree(GetProcessHeap(), 0, text);
  return 0;
}

int32_t FFlushRelated() { return ProcessExchange().Flush(); }

int32_t SetEndOfRelated() { return ProcessExchange().SetEnd(); }

uint32_t GetDataInMem() { return ProcessExchange().GetUsedSize(); }
}
