// The records of the rule store's files: the first input byte picks the
// record (ruleset name, rule source, rule image, keyed list), the rest are
// the stored bytes. A record that reads writes a prefix of what it read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/lexicon/LexiconErrors.h"
#include "engine/rules/RuleFileRecord.h"
#include "engine/rules/RuleProcedure.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Read(CRuleFileRecord& record, const uint8_t* data, size_t size) {
  record.Clear();
  uint8_t* bytes = record.Reserve(static_cast<uint32_t>(size));
  if (bytes == nullptr)
    return;
  if (size != 0)
    std::memcpy(bytes, data, size);
  record.SetStoredLength(static_cast<uint32_t>(size));
  record.Read();
}

// Writes the record read and checks that it gives back the bytes read.
void WriteBack(CRuleFileRecord& record, const uint8_t* data, size_t size) {
  if (record.GetError() != 0)
    return;
  record.Write();
  fuzz::Check(record.GetError() == 0, "a record that was read can be written");
  const uint32_t length = record.GetLength();
  fuzz::Check(length <= size && (length == 0 || std::memcmp(record.GetData(), data, length) == 0),
              "a record writes the bytes it read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 18))
    return 0;
  const uint8_t pick = data[0] & 3;
  ++data;
  --size;
  switch (pick) {
    case 0: {
      CRuleNameRecord record;
      Read(record, data, size);
      fuzz::Check(record.GetError() == 0 || record.GetText().IsEmpty(),
                  "a damaged name record keeps no text");
      WriteBack(record, data, size);
      break;
    }
    case 1: {
      CRuleSourceRecord record;
      Read(record, data, size);
      fuzz::Check(record.GetError() == 0 ||
                      (record.GetText().IsEmpty() && record.GetRulesetName().IsEmpty()),
                  "a damaged source record keeps no texts");
      WriteBack(record, data, size);
      break;
    }
    case 2: {
      CRuleImageRecord record;
      Read(record, data, size);
      fuzz::Check(record.GetError() == 0 ||
                      (record.GetImage().GetLength() == 0 && record.GetRulesetName().IsEmpty()),
                  "a damaged image record keeps no image");
      if (record.GetError() == 0) {
        CRuleProcedure procedure;
        (void)procedure.LoadImage(record.GetImage());
      }
      WriteBack(record, data, size);
      break;
    }
    default: {
      CKeyedRuleRecord record;
      Read(record, data, size);
      fuzz::Check(record.GetError() == 0 || record.GetRuleList().GetCount() == 0,
                  "a damaged keyed list keeps no entries");
      fuzz::Check(record.GetRuleList().GetCount() <= size / 3, "every entry takes three bytes");
      WriteBack(record, data, size);
      break;
    }
  }
  return 0;
}
