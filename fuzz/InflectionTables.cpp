// The inflection tables of a morphology: the first input byte picks the
// file (even: "<Language>.VER", odd: "<Language>.MOD") and the language
// (English, Spanish, German); the rest are the file's bytes. Tables that
// load are used: every form of a few lemmas is generated, codes are looked
// up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AttrBitSet.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/lexicon/FormEntry.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/morphology/Morphology.h"
#include "engine/morphology/MorphologyErrors.h"
#include "engine/morphology/TableFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

void DropMessage(const char*) {}

const int32_t kLanguages[] = {kLanguageEnglish, kLanguageSpanish, kLanguageGerman};
const char* const kWords[] = {"casa", "hablar", "stop", "Haus", "luz", ""};

void ReadVersionFile(int32_t language) {
  CTableFile reader;
  CMorphologyRef handle;
  handle.Create(&reader, nullptr, language);
  CMorphology* morphology = handle.GetMorphology();
  if (morphology == nullptr || !morphology->IsLoaded())
    return;
  for (uint8_t pos = 0; pos < kTablePosRowCount; ++pos) {
    for (uint32_t n = 0; n <= 3; ++n)
      (void)morphology->GetFormName(pos, n);
    const uint8_t forms = morphology->FormCount(pos);
    for (uint8_t form = 1; form <= forms && form <= kMaxForms; ++form)
      (void)morphology->SubFormCount(pos, form);
    for (uint8_t inflectionClass = 0; inflectionClass <= 3; ++inflectionClass) {
      CPoolStringArray listed;
      (void)handle.ListForms(CPoolString(kWords[(pos + inflectionClass) % 6]), pos,
                             inflectionClass, CNamedValuesList(), listed);
    }
  }
}

void ReadModuleFile(int32_t language) {
  CTableFile reader;
  CInflectionCodeTableRef handle;
  handle.Create(&reader, language);
  const CInflectionCodeTable* table = handle.GetTable();
  if (table == nullptr)
    return;
  const uint32_t count = table->GetRecordCount();
  if (reader.GetError() != 0) {
    fuzz::Check(count == 0, "a code file that fails to read leaves the table empty");
    return;
  }
  fuzz::Check(count <= kCodeRecordMax, "a code file holds at most 585 records");
  for (uint32_t i = 0; i < count; ++i) {
    const SInflectionCodeRecord& record = table->GetRecords()[i];
    fuzz::Check(record.codeLength <= kCodeTextMax && record.conditionLength <= kCodeConditionMax,
                "a record's texts fit their fields");
    fuzz::Check(record.GetCode().GetLength() <= kCodeTextMax, "a code fits its field");
    (void)table->GetCode(record.partOfSpeech, record.inflectionClass);
  }
  for (const char* word : kWords) {
    for (uint8_t pos : {0, 1, 2, 3}) {
      CFormEntryArray found;
      (void)handle.FindMatchingCodes(CPoolString(word), pos, CAttrBitSet(0x1800u), found);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static const bool started = [] {
    SetMessageHandler(DropMessage);
    tree.Put("Kv/Wendrel.exe", reinterpret_cast<const uint8_t*>("MZ"), 2);
    (void)FileSystemStart(CPoolString("\\Kv"));
    return true;
  }();
  (void)started;
  if (size == 0 || size > (1u << 20))
    return 0;
  const uint8_t pick = data[0];
  const int32_t language = kLanguages[(pick >> 1) % 3];
  const bool module = (pick & 1) != 0;
  const CPoolString name =
      module ? CTableFile::ModuleTableName(language) : CTableFile::VersionTableName(language);
  const std::string file = std::string("Kv/") + name.GetText();
  tree.Put(file, data + 1, size - 1);
  if (module)
    ReadModuleFile(language);
  else
    ReadVersionFile(language);
  tree.Remove(file);
  return 0;
}
