// The TYPELIB resource of a server: the input is its bytes. What parses
// has a name of 1 to 255 units without a NUL, at most 64 interfaces each
// named so, and was read to its last byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/com/TypeLibrary.h"

namespace {

bool NameIsSound(const std::u16string& name) {
  return !name.empty() && name.size() <= 255 && name.find(u'\0') == std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  STypeLibraryInfo info;
  if (!ParseTypeLibraryResource(data, size, info))
    return 0;
  size_t expected = 32 + info.name.size() * 2;
  if (!info.interfaces.empty())
    expected += 2;
  for (const STypeInterfaceInfo& entry : info.interfaces) {
    if (!NameIsSound(entry.name))
      abort();
    expected += 20 + entry.name.size() * 2;
  }
  if (!NameIsSound(info.name) || info.interfaces.size() > 64 || size != expected)
    abort();
  return 0;
}
