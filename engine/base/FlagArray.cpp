#include "engine/base/FlagArray.h"

uint8_t CFlagArray::Get(uint32_t i) const {
  return i < BodyByteCount() ? BodyBytes()[i] : 0;
}

void CFlagArray::Set(uint32_t i, uint8_t value) {
  if (Detach() && i < BodyByteCount())
    MutableBodyBytes()[i] = value;
}

void CFlagArray::OrMask(uint32_t i, uint8_t mask) {
  if (Detach() && i < BodyByteCount())
    MutableBodyBytes()[i] |= mask;
}

void CFlagArray::AndMask(uint32_t i, uint8_t mask) {
  if (Detach() && i < BodyByteCount())
    MutableBodyBytes()[i] &= mask;
}
