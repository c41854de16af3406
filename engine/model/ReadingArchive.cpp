// The stored forms of words, readings and their literal records.
#include "engine/model/Reading.h"

#include "engine/base/BinaryArchive.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/CompoundReading.h"
#include "engine/model/CountedBody.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/WordAlternatives.h"

namespace {

// Least stored sizes, for weighing stored counts against the bytes left.
constexpr uint32_t kReadingRefBytes = 1;  // class id
constexpr uint32_t kWordRefBytes = 5;     // presence, error word

}  // namespace

// ---------------------------------------------------------------------------
// Literal records

void CLiteralEntryRef::Load(CBinaryArchive& archive) {
  Release();
  const bool present = archive.ReadFlag();
  int32_t error = 0;
  archive.ReadI32(error);
  if (archive.Failed())
    return;
  if (present) {
    Create();
    auto* record = static_cast<CLiteralRecord*>(m_record);
    if (record == nullptr) {
      archive.Fail(kerr::kOutOfMemory);
      return;
    }
    int32_t recordError = 0;
    archive.ReadI32(recordError);
    record->SetError(recordError);
    archive.ReadString(record->m_firstText).ReadString(record->m_secondText);
    archive.ReadU8(record->m_partOfSpeech).ReadU8(record->m_flagByte);
    archive.LoadBitVector(record->m_attributes);
    archive.LoadNamedValuesList(record->m_namedValues);
    archive.LoadBitVector(record->m_featureSet);
    archive.ReadString(record->m_note);
    archive.ReadI32(record->m_sourceIndex).ReadI32(record->m_language);
    archive.LoadValueTable(record->m_valueTable);
    archive.LoadBitVector(record->m_featureSetA).LoadBitVector(record->m_featureSetB);
    if (archive.Failed()) {
      Release();
      return;
    }
  }
  m_error = error;
}

void CLiteralEntryRef::Save(CBinaryArchive& archive) const {
  // Only literal records hang from a reading's record handles; any other
  // record has no stored form here, and is not dropped without a word.
  const auto* record = dynamic_cast<const CLiteralRecord*>(m_record);
  if (m_record != nullptr && record == nullptr) {
    archive.Fail(kerr::kArchiveBadValue);
    return;
  }
  archive.WriteU8(record != nullptr ? 1 : 0).WriteI32(m_error);
  if (record == nullptr)
    return;
  archive.WriteI32(record->GetError());
  archive.WriteString(record->m_firstText).WriteString(record->m_secondText);
  archive.WriteU8(record->m_partOfSpeech).WriteU8(record->m_flagByte);
  archive.SaveBitVector(record->m_attributes);
  archive.SaveNamedValuesList(record->m_namedValues);
  archive.SaveBitVector(record->m_featureSet);
  archive.WriteString(record->m_note);
  archive.WriteI32(record->m_sourceIndex).WriteI32(record->m_language);
  archive.SaveValueTable(record->m_valueTable);
  archive.SaveBitVector(record->m_featureSetA).SaveBitVector(record->m_featureSetB);
}

// ---------------------------------------------------------------------------
// Readings

void CReading::Load(CBinaryArchive& archive) {
  archive.ReadI32(m_error);
}

void CReading::Save(CBinaryArchive& archive) {
  archive.WriteI32(m_error);
}

void CPairReading::Load(CBinaryArchive& archive) {
  CReading::Load(archive);
  m_source.Load(archive);
  m_target.Load(archive);
}

void CPairReading::Save(CBinaryArchive& archive) {
  CReading::Save(archive);
  m_source.Save(archive);
  m_target.Save(archive);
}

void CCompoundReading::Load(CBinaryArchive& archive) {
  CReading::Load(archive);
  uint8_t kind = 0;
  archive.ReadU8(kind);
  m_kind = kind;
  archive.LoadArray(m_parts, kWordRefBytes,
                    [](CBinaryArchive& from, CWordRef& part) { part.Load(from); });
  int32_t sourceParts = 0;
  int32_t targetParts = 0;
  archive.ReadI32(sourceParts).ReadI32(targetParts);
  m_sourceParts = static_cast<uint32_t>(sourceParts);
  m_targetParts = static_cast<uint32_t>(targetParts);
}

void CCompoundReading::Save(CBinaryArchive& archive) {
  CReading::Save(archive);
  archive.WriteU8(static_cast<uint8_t>(m_kind));
  archive.SaveArray(m_parts, [](CBinaryArchive& to, const CWordRef& part) { part.Save(to); });
  archive.WriteI32(static_cast<int32_t>(m_sourceParts))
      .WriteI32(static_cast<int32_t>(m_targetParts));
}

void CReadingRef::Load(CBinaryArchive& archive) {
  Release();
  uint8_t classId = 0;
  archive.ReadU8(classId);
  if (archive.Failed() || classId == kReadingBase)
    return;
  CReading* reading = nullptr;
  if (classId == kReadingPair)
    reading = NewObject<CPairReading>();
  else if (classId == kReadingCompound)
    reading = NewObject<CCompoundReading>();
  else {
    archive.Fail(kerr::kArchiveBadValue);
    return;
  }
  if (reading == nullptr) {
    archive.Fail(kerr::kOutOfMemory);
    return;
  }
  reading->m_refCount = 1;
  m_reading = reading;
  reading->Load(archive);
  if (archive.Failed())
    Release();
}

void CReadingRef::Save(CBinaryArchive& archive) {
  archive.WriteU8(
      static_cast<uint8_t>(m_reading != nullptr ? m_reading->GetClassId() : kReadingBase));
  if (m_reading != nullptr)
    m_reading->Save(archive);
}

// ---------------------------------------------------------------------------
// Words

void CWordAlternatives::Load(CBinaryArchive& archive) {
  archive.ReadI32(m_error);
  archive.LoadArray(m_readings, kReadingRefBytes,
                    [](CBinaryArchive& from, CReadingRef& reading) { reading.Load(from); });
  archive.LoadArray(m_excluded, 1, [](CBinaryArchive& from, uint8_t& flag) { from.ReadU8(flag); });
  archive.LoadArray(m_scores, 4, [](CBinaryArchive& from, int32_t& score) { from.ReadI32(score); });
  int32_t selected = 0;
  archive.ReadI32(selected).ReadI32(m_disambiguated);
  m_selected = static_cast<uint32_t>(selected);
}

void CWordAlternatives::Save(CBinaryArchive& archive) const {
  archive.WriteI32(m_error);
  archive.SaveArray(m_readings, [](CBinaryArchive& to, const CReadingRef& reading) {
    const_cast<CReadingRef&>(reading).Save(to);
  });
  archive.SaveArray(m_excluded, [](CBinaryArchive& to, uint8_t flag) { to.WriteU8(flag); });
  archive.SaveArray(m_scores, [](CBinaryArchive& to, int32_t score) { to.WriteI32(score); });
  archive.WriteI32(static_cast<int32_t>(m_selected)).WriteI32(m_disambiguated);
}

void CWordRef::Load(CBinaryArchive& archive) {
  Release();
  const bool present = archive.ReadFlag();
  int32_t error = 0;
  archive.ReadI32(error);
  if (archive.Failed())
    return;
  if (present) {
    auto* word = NewObject<CWordAlternatives>();
    if (word == nullptr) {
      archive.Fail(kerr::kOutOfMemory);
      return;
    }
    word->m_refCount = 1;
    m_word = word;
    // Compound readings hold words of their own.
    if (archive.EnterNested()) {
      word->Load(archive);
      archive.LeaveNested();
    }
    if (archive.Failed()) {
      Release();
      return;
    }
  }
  m_error = error;
}

void CWordRef::Save(CBinaryArchive& archive) const {
  archive.WriteU8(m_word != nullptr ? 1 : 0).WriteI32(m_error);
  if (m_word == nullptr || !archive.EnterNested())
    return;
  m_word->Save(archive);
  archive.LeaveNested();
}
