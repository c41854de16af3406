// The copy-on-write bit store under attribute sets, flag arrays and feature
// sets.
//
// A vector is {error word, bit count, body}. The body is shared between
// copies and counts its references; every change first detaches it (creates
// it zeroed when absent, copies it when shared). A vector without body reads
// as all bits clear. Bit i is bit (i mod 8) of byte i / 8, least significant
// first.
//
// When a detach cannot get memory the error word becomes kerr::kOutOfMemory
// and the vector is left without body (all clear); the owner reads and clears
// the word.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CBitVector {
public:
  explicit CBitVector(uint32_t bitCount);
  // Shares the body; the error word starts at 0.
  CBitVector(const CBitVector& other);
  // Shares the other's body and takes its bit count; the error word stays.
  CBitVector& operator=(const CBitVector& other);
  virtual ~CBitVector();

  // Drops the reference to the body; the last reference frees it.
  void Release();

  bool IsNull() const { return m_body == nullptr; }
  // No body, or every byte zero.
  bool IsEmpty() const;

  // False without body and for i at or past the bit count.
  bool Test(uint32_t i) const;
  // i at or past the bit count is ignored (the vector is still detached).
  void Set(uint32_t i, bool on);

  void Not();
  // Other without body: this becomes bodiless. Otherwise the bytes the two
  // have in common are ANDed.
  void And(const CBitVector& other);
  void Or(const CBitVector& other);
  // This always gets a body.
  void Xor(const CBitVector& other);

  // Different bit counts are never equal; a bodiless vector equals an empty
  // one.
  bool Equals(const CBitVector& other) const;
  bool NotEquals(const CBitVector& other) const { return !Equals(other); }

  // Index of the first set bit, or the bit count when none is set.
  uint32_t FirstSet() const;
  // Index of the first clear bit, or the bit count when every bit is set.
  uint32_t FirstClear() const;

  // Detaches and copies min(n, byte count) bytes in.
  void SetBytes(const uint8_t* bytes, uint32_t n);
  // Copies min(n, byte count) bytes out; zeros when there is no body.
  void GetBytes(uint8_t* out, uint32_t n) const;

  // Makes the body this vector's own. False when memory failed (the vector
  // is then bodiless and the error word 3000).
  bool Detach();

  // Run-length text: the bit count as a field ("~2#32"), then for every run
  // of equal bits but the last, starting with clear bits, one '"' per full
  // 64 bits and the character 0x40 + the rest of the run's length.
  CPoolString ToText() const;
  // Reads the text form; the bit count becomes the one of the text. A text
  // without a sound leading field, or whose bit count TakesTextBitCount
  // refuses, leaves the vector bodiless with its bit count; a bit count of
  // 0, or nothing after the field, leaves it bodiless. Time and memory are
  // bounded by the text and the accepted bit count.
  void FromText(const CPoolString& text);

  // The largest bit count a plain vector takes from a text: the engine's
  // vectors hold at most a few hundred bits, and the last run of the text
  // form reaches to the bit count, so a few characters could otherwise ask
  // for 512 MB.
  static constexpr uint32_t kMaxTextBitCount = 65536;

  uint32_t GetBitCount() const { return m_bitCount; }
  uint32_t GetByteCount() const { return ByteCountFor(m_bitCount); }
  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

  // True when both share one body (or both have none).
  bool SharesBodyWith(const CBitVector& other) const { return m_body == other.m_body; }

protected:
  // Whether FromText may give the vector this bit count: a set whose type
  // fixes its size takes only that size. A plain vector takes up to
  // kMaxTextBitCount bits.
  virtual bool TakesTextBitCount(uint32_t bitCount) const;

  struct Body {
    int32_t refCount;
    uint32_t bitCount;
    uint32_t byteCount;
    uint8_t bytes[1];
  };

  // The body's bytes; null without body.
  const uint8_t* BodyBytes() const { return m_body != nullptr ? m_body->bytes : nullptr; }
  uint8_t* MutableBodyBytes() { return m_body != nullptr ? m_body->bytes : nullptr; }
  uint32_t BodyByteCount() const { return m_body != nullptr ? m_body->byteCount : 0; }
  // For the copy assignments of derived sets, which also copy the error word.
  void AssignFrom(const CBitVector& other);

  int32_t m_error = 0;

private:
  // Detaches, then combines the bytes the two have in common; the other
  // may share this vector's body, or be this vector.
  template <typename Combine>
  void CombineWith(const CBitVector& other, Combine combine);

  // (bitCount + 7) / 8 without wrapping.
  static uint32_t ByteCountFor(uint32_t bitCount);
  static Body* NewBody(uint32_t bitCount);
  static void ReleaseBody(Body* body);

  uint32_t m_bitCount;
  Body* m_body = nullptr;
};
