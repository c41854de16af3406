// Result codes of the API object's word, entry and alignment operations.
#pragma once

#include <cstdint>

enum EWordAnswer : uint32_t {
  kAnswerDone = 0,
  kAnswerFailed = 2,         // a split, a fit or a translation failed
  kAnswerNoDirection = 5,    // no direction selected
  kAnswerNoWord = 13,        // the query names no word
  kAnswerBufferTooSmall = 14,
  kAnswerOutOfMemory = 17,
  kAnswerSessionError = 19,  // the session reported an error
};
