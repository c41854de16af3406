// An exchange block as another process may have written it: the reader
// takes every record and word of it, checking each number against the
// block it mapped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <unistd.h>

#include "exchange/RelatedExchange.h"
#include "platform/FileMapping.h"
#include "platform/Handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  static const std::u16string name = [] {
    const std::string text = "fuzz" + std::to_string(getpid());
    return std::u16string(text.begin(), text.end());
  }();
  CRelatedExchange writer;
  if (writer.Init(u"T", name.c_str(), 2048) != kRelatedOk)
    return 0;
  const std::u16string block = name + u"_RELATED_MEMORY";
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, block.c_str());
  auto* bytes = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  std::memcpy(bytes, data, size);
  CRelatedExchange reader;
  if (reader.Open(name.c_str()) == kRelatedOk) {
    for (int i = 0; i < 64; ++i) {
      RelatedWord word{};
      int32_t type = 0;
      const int32_t status = reader.GetWord(&word, &type);
      if (status == kRelatedOk)
        FreeWordBuffer(&word);
      else if (status != kRelatedMalformed)
        break;
    }
    reader.End();
  }
  UnmapViewOfFile(bytes);
  CloseHandle(mapping);
  return 0;
}
