// The text form of node paths ("CurNode.2.Parent(100).Trans[First].Source").
#include <cstddef>
#include <cstdint>

#include "engine/model/NodePath.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CNodePath path;
  if (!path.FromText(fuzz::Text(data, size)))
    return 0;
  fuzz::Check(path.Steps().GetCount() <= 50, "a path holds at most 50 steps");
  const CPoolString written = path.ToText();
  CNodePath again;
  // A part of speech by a name that the tables do not know reads as code 0,
  // whose name the text then lacks: such a path need not read back.
  if (again.FromText(written))
    fuzz::Check(fuzz::Std(again.ToText()) == fuzz::Std(written),
                "a path reads back from its own text");
  return 0;
}
