// Accelerator tables as a resource holds them: entries of eight bytes up
// to the one marked last, all inside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/user/Accelerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HACCEL table = LoadAcceleratorsSized(data, size);
  if (table == nullptr)
    return 0;
  const int count = CopyAcceleratorTableW(table, nullptr, 0);
  fuzz::Check(count >= 1 && static_cast<size_t>(count) * 8 <= size, "the entries lie inside the bytes");
  std::vector<ACCEL> entries(static_cast<size_t>(count));
  fuzz::Check(CopyAcceleratorTableW(table, entries.data(), count) == count, "every entry copies");
  for (const ACCEL& entry : entries)
    fuzz::Check((entry.fVirt & ~(FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT)) == 0, "only known flags");
  fuzz::Check(DestroyAcceleratorTable(table) != FALSE, "a loaded table is destroyed");
  return 0;
}
