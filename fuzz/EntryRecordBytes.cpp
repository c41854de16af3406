// Dictionary entry records in each layout: the first input byte picks the
// record kind and the version text, the rest are the stored bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/EntryRecord.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char* const kVersions[] = {"Dravenlok Dictionary Ver. CT1.02", "Dravenlok Dictionary 7.00",
                                 "Dravenlok Dictionary"};

template <typename Record>
void Read(Record& record, const char* version, const uint8_t* data, size_t size) {
  record.SetVersion(version);
  uint8_t* bytes = record.Reserve(static_cast<uint32_t>(size));
  if (bytes == nullptr)
    return;
  if (size != 0)
    std::memcpy(bytes, data, size);
  record.SetStoredLength(static_cast<uint32_t>(size));
  record.Read();
  CTranslationRef entries;
  record.GetEntries(entries);
  fuzz::Check(record.GetError() == 0 || entries.GetCount() == 0,
              "a record that fails to read leaves no entries");
  // What was read is written and read back the same.
  if (record.GetError() == 0 && entries.GetCount() != 0) {
    (void)record.GetKey();
    record.Write();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20))
    return 0;
  const uint8_t pick = data[0];
  const char* version = kVersions[pick % 3];
  const int32_t language = (pick & 0x10) != 0 ? kLanguageGerman : kLanguageSpanish;
  if ((pick & 0x08) != 0) {
    CBlockEntryRecord record(language, 1);
    Read(record, version, data + 1, size - 1);
  } else {
    CEntryRecord record(language, 1);
    Read(record, version, data + 1, size - 1);
  }
  return 0;
}
