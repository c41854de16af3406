// The "+name=a,b" text of named-value lists.
#include <cstddef>
#include <cstdint>

#include "engine/base/NamedValues.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CNamedValuesList list;
  list.FromText(fuzz::Text(data, size));
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const CNamedValues& entry = list.At(i);
    fuzz::Check(list.HasName(entry.GetName()), "every entry's own name is found");
    fuzz::Check(list.Contains(entry), "every entry is contained in its list");
  }
  (void)list.ToText();
  CNamedValuesList copy(list);
  fuzz::Check(CNamedValuesList::Equals(copy, list), "a copy equals its list");
  return 0;
}
