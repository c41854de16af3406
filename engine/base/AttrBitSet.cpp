#include "engine/base/AttrBitSet.h"

void CAttrBitSet::SetMask(uint32_t mask) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                            static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
  SetBytes(bytes, sizeof bytes);
}

uint32_t CAttrBitSet::GetMask() const {
  uint8_t bytes[4] = {0, 0, 0, 0};
  GetBytes(bytes, sizeof bytes);
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool Intersects(const CAttrBitSet& a, const CAttrBitSet& b) {
  CAttrBitSet common(a);
  common.And(b);
  return !common.IsEmpty();
}
