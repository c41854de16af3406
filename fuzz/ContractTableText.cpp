// The field text of contraction tables, then the operations that use the
// text indexes it read.
#include <cstddef>
#include <cstdint>

#include "engine/model/ContractTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CPoolString text = fuzz::Text(data, size);
  CContractTable table;
  table.FromText(text);
  const uint32_t texts = table.GetTexts().GetCount();
  for (uint32_t i = 0; i < table.GetEntryCount(); ++i) {
    const CContractEntry& entry = table.GetEntries().At(i);
    fuzz::Check(entry.partText == kContractWordText || entry.partText < texts,
                "part text indexes name texts of the table");
    fuzz::Check(entry.wholeText == kContractWordText || entry.wholeText < texts,
                "whole text indexes name texts of the table");
  }
  fuzz::Check(table.GetError() == 0 || (table.GetEntryCount() == 0 && texts == 0),
              "a table that fails to read is empty");
  CContractTable read;
  read.FromText(table.ToText());
  if (table.GetError() == 0)
    fuzz::Check(fuzz::Std(read.ToText()) == fuzz::Std(table.ToText()),
                "a table reads back from its own text");
  CStringPairListRef words;
  for (uint32_t i = 0; i < table.GetEntryCount() && i < 8; ++i) {
    (void)table.GetEntryText(i, words);
    (void)table.GetTextForPosition(static_cast<uint32_t>(table.GetEntryPosition(i)), words);
    table.SetEntryText(i, CPoolString("word"));
  }
  fuzz::Check(table.GetTexts().GetCount() <= texts + 8, "setting a text adds at most one");
  return 0;
}
