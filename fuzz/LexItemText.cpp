// The field text of context word items.
#include <cstddef>
#include <cstdint>

#include "engine/model/LexItem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLexItemRef item;
  item.FromText(fuzz::Text(data, size));
  const CPoolString written = item.ToText();
  CLexItemRef again;
  again.FromText(written);
  fuzz::Check(fuzz::Std(again.ToText()) == fuzz::Std(written),
              "an item reads back from its own text");
  return 0;
}
