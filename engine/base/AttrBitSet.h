// The 32-bit set of lexical attributes that every record and rule test
// carries. A 32-bit mask loads as its four bytes in little-endian order, so
// bit i of the mask is attribute bit i. What each bit means depends on the
// part of speech (engine/model/LexAttrTable.h).
#pragma once

#include <cstdint>

#include "engine/base/BitVector.h"

class CAttrBitSet : public CBitVector {
public:
  static constexpr uint32_t kBitCount = 32;

  // 32 clear bits, no body.
  CAttrBitSet() : CBitVector(kBitCount) {}
  explicit CAttrBitSet(uint32_t mask) : CBitVector(kBitCount) { SetMask(mask); }
  CAttrBitSet(const CAttrBitSet& other) = default;
  // Also copies the error word.
  CAttrBitSet& operator=(const CAttrBitSet& other) {
    AssignFrom(other);
    return *this;
  }
  ~CAttrBitSet() override = default;

  // SetBytes of the mask's four bytes (the set gets a body).
  void SetMask(uint32_t mask);
  // The set as a 32-bit mask; 0 without body.
  uint32_t GetMask() const;

protected:
  // A text gives an attribute set its 32 bits or nothing.
  bool TakesTextBitCount(uint32_t bitCount) const override { return bitCount == kBitCount; }
};

// Whether a copy of a ANDed with b is not empty.
bool Intersects(const CAttrBitSet& a, const CAttrBitSet& b);
