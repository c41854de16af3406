// The field text of sentence contexts: antecedent tables with their string
// nodes and value tables, contraction tables and context word items.
#include <cstddef>
#include <cstdint>

#include "engine/model/SentenceContext.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CContextRef context;
  const bool read = context.FromText(fuzz::Text(data, size));
  fuzz::Check(context.GetItemCount() <= kListLimit, "a context holds at most a list's items");
  for (const CContractTable& table :
       {context.GetSourceContractions(), context.GetTargetContractions()})
    fuzz::Check(table.GetError() == 0 || table.GetEntryCount() == 0,
                "a contraction table that fails to read is empty");
  if (read) {
    CContextRef again;
    const CPoolString written = context.ToText();
    (void)again.FromText(written);
    fuzz::Check(fuzz::Std(again.ToText()) == fuzz::Std(written),
                "a context reads back from its own text");
  }
  return 0;
}
