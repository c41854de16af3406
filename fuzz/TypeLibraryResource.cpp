// The TYPELIB resource of a server: the input is its bytes. What parses
// has a name of 1 to 255 units without a NUL, and the exact size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/com/TypeLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  STypeLibraryInfo info;
  if (!ParseTypeLibraryResource(data, size, info))
    return 0;
  if (info.name.empty() || info.name.size() > 255 || size != 32 + info.name.size() * 2 ||
      info.name.find(u'\0') != std::u16string::npos)
    abort();
  return 0;
}
