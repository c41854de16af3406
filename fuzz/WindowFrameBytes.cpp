// The frame reader of the window session: bytes from another process's
// socket, checked field by field.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/user/WindowFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SWindowFrame frame;
  if (ParseWindowFrame(data, size, frame)) {
    // What reads must write back to the same bytes.
    std::vector<BYTE> again;
    EncodeWindowFrame(frame, again);
    if (again.size() != size)
      __builtin_trap();
  }
  if (size >= kFrameHeaderSize) {
    WORD kind = 0;
    DWORD length = 0;
    if (ParseWindowFrameHeader(data, kind, length) && size - kFrameHeaderSize >= length)
      ParseWindowFrameBody(kind, data + kFrameHeaderSize, length, frame);
  }
  return 0;
}
