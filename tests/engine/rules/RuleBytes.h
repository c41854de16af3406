// Byte helpers of the rule tests: blocks written out byte by byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/BlockDyn.h"

using Bytes = std::vector<uint8_t>;

inline CBlockDyn Block(const Bytes& bytes) {
  return bytes.empty() ? CBlockDyn() : CBlockDyn(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

inline Bytes BytesOf(const CBlockDyn& block) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(block.GetData());
  return Bytes(data, data + block.GetLength());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}
