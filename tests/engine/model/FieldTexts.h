// Outside texts for the readers of stored fields: raw bytes as a string,
// "~<length>#<payload>" fields, and a sound contraction table text. The
// reader tests and the reader benchmarks build their inputs from these.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/PoolString.h"

// A string of any bytes, NUL included.
inline CPoolString Raw(const std::string& bytes) {
  CPoolString text;
  char* buffer = text.GetBuffer(static_cast<uint32_t>(bytes.size()));
  if (buffer != nullptr && !bytes.empty()) {
    bytes.copy(buffer, bytes.size());
    text.SetLength(static_cast<uint32_t>(bytes.size()));
  }
  return text;
}

inline std::string Field(const std::string& payload) {
  return "~" + std::to_string(payload.size()) + "#" + payload;
}

inline std::string Number(uint64_t n) {
  return Field(std::to_string(n));
}

// A sound table text of n entries, each with its own part and whole text
// (about 70 characters per entry).
inline std::string ContractText(uint64_t n) {
  std::string text = Field("contract") + Number(n);
  for (uint64_t i = 0; i < n; ++i)
    text += Number(i) + Number(2 * i) + Number(2 * i + 1) + Number(0) + Number(4);
  text += Number(2 * n);
  for (uint64_t i = 0; i < n; ++i)
    text += Field("part" + std::to_string(i)) + Field("whole word " + std::to_string(i));
  return text;
}
