// Resource blobs as a module carries them: the reader checks every count,
// name and size against the bytes before any resource is offered.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t count = 0;
  if (!ParseResourceBlob(data, size, count, nullptr))
    return 0;
  std::vector<SResourceEntry> entries(count);
  fuzz::Check(ParseResourceBlob(data, size, count, entries.data()), "a checked blob reads again");
  for (const SResourceEntry& entry : entries) {
    fuzz::Check(entry.data >= data && entry.data + entry.size <= data + size,
                "a resource's data lies inside the blob");
    if (!entry.nameIsId)
      fuzz::Check(reinterpret_cast<const uint8_t*>(entry.nameName + entry.nameLength) <= data + size,
                  "a name lies inside the blob");
  }
  return 0;
}
