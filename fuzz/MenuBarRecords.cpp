// The shell menu bar's RCDATA records: the reader refuses counts that
// pass the bytes before anything is made of them.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/shell/MenuBarRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SMenuBarRecords read;
  if (!ReadMenuBarRecords(data, size, read)) {
    fuzz::Check(read.buttons.empty(), "refused records leave nothing read");
    return 0;
  }
  fuzz::Check(kMenuBarHeadSize + read.buttons.size() * kMenuBarButtonSize <= size,
              "no more buttons than the bytes hold");
  return 0;
}
