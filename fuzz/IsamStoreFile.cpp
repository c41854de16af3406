// The keyed record store over a damaged database file: the input is the
// file, opened as a dictionary (data and index members of a superfile)
// whose records are read and walked.
#include <cstddef>
#include <cstdint>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/RecordFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  if (size > (1u << 18))
    return 0;
  for (const char* stale : {"ESEN.CDS-journal", "ESEN.CDS-wal", "ESEN.CDS-shm"})
    tree.Remove(stale);
  tree.Put("ESEN.CDS", data, size);
  CHeaderFieldList fields;
  fields.Append(CHeaderField(kHeaderVersion, "version", "", 1));
  CEntryRecord record(kLanguageSpanish, 1);
  CIsamRecordFile file(CPoolString("\\ESEN.CDS"), CPoolString("\\ESEN.CDD"),
                       CPoolString("\\ESEN.CDI"), &record, fields);
  if (!file.IsOpen())
    return 0;
  record.SetVersion(file.GetVersionText());
  (void)file.GetCount();
  file.First();
  for (int i = 0; i < 32 && file.GetError() == 0; ++i) {
    file.ReadRecord();
    CPoolString key;
    file.GetKeyAt(key, i);
    file.Next();
  }
  file.Find(CPoolString("CASA"));
  file.ReadRecord();
  file.Last();
  file.ReadRecord();
  return 0;
}
