#include "engine/morphology/TableFile.h"

#include <cstring>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/FileSystem.h"
#include "engine/model/LanguageTable.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/morphology/Morphology.h"
#include "engine/morphology/MorphologyErrors.h"

namespace {

// Entry widths of the seven tables, and the zeroed bytes that the buffers
// of the form links, the endings and the pool hold beyond their tables.
constexpr uint32_t kEntryWidth[kRawTableCount] = {
    2, 2, kTableChainSize, 2, kTableEndingSize, 1, kTableClassRowSize};
constexpr uint32_t kSlack[kRawTableCount] = {0, 48, 0, 0, 16, 16, 0};
constexpr uint32_t kCountOffset[kRawTableCount] = {40, 42, 44, 46, 48, 50, 56};

int16_t HeaderI16(const uint8_t* header, uint32_t offset) {
  return static_cast<int16_t>(header[offset] | (header[offset + 1] << 8));
}

// Closes the file on every way out.
struct SFileCloser {
  CNamedFile* file;
  ~SFileCloser() { DeleteObject(file); }
};

// The file's path as opened, completed with the data folder when bare.
CPoolString NamedPath(const CNamedFile& file) {
  CPoolString path = file.GetName();
  FileResolvePath(kAreaData, path);
  return path;
}

}  // namespace

CPoolString CTableFile::VersionTableName(int32_t language) {
  CPoolString base = GetLanguageFileBase(language);
  if (base.IsEmpty())
    return CPoolString();
  return base + ".VER";
}

CPoolString CTableFile::ModuleTableName(int32_t language) {
  CPoolString base = GetLanguageFileBase(language);
  if (base.IsEmpty())
    return CPoolString();
  return base + ".MOD";
}

int32_t CTableFile::OpenVersionTable(const CMorphology& morphology, CNamedFile*& file) {
  file = nullptr;
  CPoolString name = VersionTableName(morphology.GetLanguage());
  if (!name.IsEmpty()) {
    file = FileOpenRead(kAreaData, name);
    if (file == nullptr)
      file = FileOpenRead(kAreaShared, name);
  }
  if (file != nullptr)
    return 1;
  CPoolString message = CPoolString("Couldn't open ") + GetAreaFolder(kAreaData) + name;
  ReportMessage(message.GetText());
  return 0;
}

bool CTableFile::ReadBlock(CNamedFile* file, void* destination, uint32_t count) {
  if (file == nullptr)
    return false;
  if (count == 0)
    return file->GetStatus() == kFileOk;
  uint32_t got = 0;
  file->ReadCount(destination, count, got);
  return file->GetStatus() == kFileOk && got == count;
}

int32_t CTableFile::ReadVersionTables(CMorphology& morphology) {
  CNamedFile* opened = nullptr;
  if (OpenVersionTable(morphology, opened) == 0)
    return 0;
  SFileCloser closer{opened};
  CNamedFile* file = opened;
  // Every refusal names the file, so that a host can tell which one.
  auto refuse = [file]() {
    ReportMessage((CPoolString("Error reading ") + NamedPath(*file)).GetText());
    return 0;
  };

  file->Seek(0);
  if (!ReadBlock(file, morphology.m_header, kTableHeaderSize))
    return refuse();
  if (morphology.m_header[0] != kTableSignatureLength ||
      std::memcmp(morphology.m_header + 1, kTableSignature, kTableSignatureLength) != 0) {
    ReportMessage("Table Version mismatch!");
    return refuse();
  }

  int32_t counts[kRawTableCount];
  for (uint32_t t = 0; t < kRawTableCount; ++t) {
    counts[t] = HeaderI16(morphology.m_header, kCountOffset[t]);
    if (counts[t] < 0)
      return refuse();
  }
  morphology.m_paradigmCount = counts[kRawParadigmStarts];
  morphology.m_formLinkCount = counts[kRawFormLinks];
  morphology.m_chainCount = counts[kRawRuleChains];
  morphology.m_patternCount = counts[kRawPatternRefs];
  morphology.m_endingCount = counts[kRawEndings];
  morphology.m_poolSize = counts[kRawStringPool];
  morphology.m_classRowCount = counts[kRawClassRows];
  morphology.m_headerValue54 = HeaderI16(morphology.m_header, 54);

  for (uint32_t t = 0; t < kRawTableCount; ++t) {
    uint32_t size = static_cast<uint32_t>(counts[t]) * kEntryWidth[t];
    morphology.m_rawSize[t] = size;
    // A buffer held from an earlier load may be too small for this one.
    EngineFreeBytes(morphology.m_raw[t]);
    morphology.m_raw[t] = nullptr;
    // One byte more, so that an empty table has a buffer too.
    uint32_t bytes = size + kSlack[t] + 1;
    morphology.m_raw[t] = static_cast<uint8_t*>(EngineAllocBytes(bytes));
    if (morphology.m_raw[t] == nullptr)
      return refuse();
    std::memset(morphology.m_raw[t], 0, bytes);
  }

  file->Seek(static_cast<int32_t>(kTableHeaderSize));
  for (uint32_t t = 0; t < kRawTableCount; ++t) {
    if (!ReadBlock(file, morphology.m_raw[t], morphology.m_rawSize[t]))
      return refuse();
  }
  if (file->GetStatus() != kFileOk)
    return refuse();
  if (!morphology.CheckRawTables())
    return refuse();

  uint8_t countBytes[2];
  if (!ReadBlock(file, countBytes, 2))
    return refuse();
  uint32_t featureCount = countBytes[0] | (countBytes[1] << 8);
  for (uint32_t i = 0; i < featureCount; ++i) {
    uint8_t record[kTableFeatureRecordSize];
    if (!ReadBlock(file, record, kTableFeatureRecordSize))
      return refuse();
    CFeatureSet features;
    features.SetBytes(record + 2, CFeatureSet::kFlagCount);
    if (features.GetError() != kerr::kNone || !morphology.m_featureSets.Append(features))
      return refuse();
  }
  return 1;
}

int32_t CTableFile::ReadModuleTable(CInflectionCodeTable& table, int32_t language) {
  table.FreeRecords();
  table.m_headerCount = 0;
  table.m_headerLength = 0;
  CPoolString name = ModuleTableName(language);
  CNamedFile* opened = nullptr;
  if (!name.IsEmpty()) {
    opened = FileOpenRead(kAreaData, name);
    if (opened == nullptr)
      opened = FileOpenRead(kAreaShared, name);
  }
  if (opened == nullptr) {
    ReportMessage((CPoolString("Couldn't open ") + GetAreaFolder(kAreaData) + name).GetText());
    m_error = kmorph::kCodesNotRead;
    return 0;
  }
  SFileCloser closer{opened};
  auto refuse = [this, &table, opened]() {
    table.FreeRecords();
    ReportMessage("File I/O error");
    ReportMessage((CPoolString("Error reading ") + NamedPath(*opened)).GetText());
    m_error = kmorph::kCodesNotRead;
    return 0;
  };

  opened->Seek(0);
  uint8_t header[4];
  if (!ReadBlock(opened, header, sizeof header))
    return refuse();
  const int16_t count = HeaderI16(header, 0);
  const int16_t length = HeaderI16(header, 2);
  table.m_headerCount = count;
  table.m_headerLength = length;
  if (count < 0 || length < 0 || length % kCodeRecordSize != 0 ||
      count != length / static_cast<int32_t>(kCodeRecordSize))
    return refuse();
  const uint32_t records = static_cast<uint32_t>(count);
  if (records == 0)
    return 1;

  uint8_t* block = static_cast<uint8_t*>(EngineAllocBytes(static_cast<uint32_t>(length)));
  if (block == nullptr)
    return refuse();
  const bool read = ReadBlock(opened, block, static_cast<uint32_t>(length));
  SInflectionCodeRecord* parsed = nullptr;
  if (read) {
    parsed = static_cast<SInflectionCodeRecord*>(
        EngineAllocBytes(records * sizeof(SInflectionCodeRecord)));
  }
  bool sound = parsed != nullptr;
  for (uint32_t i = 0; sound && i < records; ++i) {
    const uint8_t* bytes = block + i * kCodeRecordSize;
    SInflectionCodeRecord* record = new (parsed + i) SInflectionCodeRecord();
    record->partOfSpeech = bytes[0];
    record->reserved = bytes[1];
    record->inflectionClass = HeaderI16(bytes, 2);
    record->codeLength = bytes[4];
    std::memcpy(record->code, bytes + 5, kCodeTextMax);
    record->conditionLength = bytes[26];
    std::memcpy(record->condition, bytes + 27, kCodeConditionMax);
    sound = record->codeLength <= kCodeTextMax && record->conditionLength <= kCodeConditionMax;
  }
  EngineFreeBytes(block);
  if (!sound) {
    EngineFreeBytes(parsed);
    return refuse();
  }
  table.m_records = parsed;
  table.m_recordCount = records;
  return 1;
}
