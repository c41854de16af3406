// Result codes of the API object's word, entry and alignment operations
// (the values of the public header's KV_ codes).
#pragma once

#include <cstdint>

inline constexpr uint32_t kAnswerDone = 0;
inline constexpr uint32_t kAnswerFailed = 2;       // a split, a fit or a translation failed
inline constexpr uint32_t kAnswerNoDirection = 5;  // no direction selected
inline constexpr uint32_t kAnswerNoWord = 13;      // the query names no word
inline constexpr uint32_t kAnswerBufferTooSmall = 14;
inline constexpr uint32_t kAnswerOutOfMemory = 17;
inline constexpr uint32_t kAnswerSessionError = 19;  // the session reported an error
