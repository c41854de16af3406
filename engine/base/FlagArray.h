// The bit store of CBitVector read as an array of flag bytes: flag i is
// byte i of the body. The flag count is the byte count of the body, so an
// array without body has count 0 and reads every flag as 0. Writes detach
// first (creating a zeroed body of all n flags); a write at or past the
// count changes nothing.
#pragma once

#include <cstdint>

#include "engine/base/BitVector.h"

class CFlagArray : public CBitVector {
public:
  // n flags (8n bits), no body.
  explicit CFlagArray(uint32_t n) : CBitVector(8 * n) {}
  CFlagArray(const CFlagArray& other) = default;
  // Also copies the error word.
  CFlagArray& operator=(const CFlagArray& other) {
    AssignFrom(other);
    return *this;
  }
  ~CFlagArray() override = default;

  // Byte i is not 0.
  bool IsSet(uint32_t i) const { return Get(i) != 0; }
  // Byte i has a bit of the mask.
  bool TestMask(uint32_t i, uint8_t mask) const { return (Get(i) & mask) != 0; }
  // Byte i; 0 without body or out of range.
  uint8_t Get(uint32_t i) const;
  void Set(uint32_t i, uint8_t value);
  void OrMask(uint32_t i, uint8_t mask);
  void AndMask(uint32_t i, uint8_t mask);
  // The byte count of the body; 0 without body.
  uint32_t GetCount() const { return BodyByteCount(); }
};
