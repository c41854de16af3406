// The field text of value tables.
#include <cstddef>
#include <cstdint>

#include "engine/base/ValueTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CValueTableRef table;
  table.FromText(fuzz::Text(data, size));
  const CPoolString written = table.ToText();
  CValueTableRef again;
  again.FromText(written);
  fuzz::Check(fuzz::Std(again.ToText()) == fuzz::Std(written),
              "a value table reads back from its own text");
  return 0;
}
