// The CF_HDROP block a file list hands to a context-menu extension: the
// input is the block's bytes. Every name read lies within the block and
// holds no NUL; a read that fails leaves the name empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com/DataObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (UINT index = 0; index < 4; ++index) {
    std::u16string name;
    const HRESULT result = ReadDroppedFileName(data, size, index, name);
    if (result == S_OK && (name.empty() || name.size() > size || name.find(u'\0') != std::u16string::npos))
      abort();
    if (result != S_OK && !name.empty())
      abort();
    if (result != S_OK)
      break;
  }
  return 0;
}
