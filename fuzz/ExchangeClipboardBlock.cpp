// A clipboard block of plain text or of the exchange format: any bytes
// give a terminated word of at most 254 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/ExchangeClipboard.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16))
    return 0;
  // The block as the clipboard holds it: its own storage, exactly sized.
  std::vector<WCHAR> block((size - 1) / sizeof(WCHAR));
  if (!block.empty())
    std::memcpy(block.data(), data + 1, block.size() * sizeof(WCHAR));
  WCHAR word[kExchangeWordSize];
  WordFromClipboardBlock(block.data(), block.size() * sizeof(WCHAR), (data[0] & 1) != 0, word);
  size_t length = 0;
  while (length < kExchangeWordSize && word[length] != 0)
    ++length;
  fuzz::Check(length < kExchangeWordSize, "the word is terminated");
  return 0;
}
