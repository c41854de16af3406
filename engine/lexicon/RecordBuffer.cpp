#include "engine/lexicon/RecordBuffer.h"

#include <cstring>

uint32_t PutCountedString(const CPoolString& text, uint8_t* destination, uint32_t fieldSize) {
  if (destination == nullptr || fieldSize == 0)
    return 0;
  uint32_t limit = (fieldSize > 256 ? 256 : fieldSize) - 1;
  uint32_t length = text.GetLength() < limit ? text.GetLength() : limit;
  destination[0] = static_cast<uint8_t>(length);
  std::memcpy(destination + 1, text.GetText(), length);
  return length + 1;
}
