#include "engine/lexicon/BlockDictionary.h"

#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/LanguageTable.h"

namespace {

constexpr int32_t kEntryKind = 1;

bool Equal(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

}  // namespace

void CCheckedBlockRecord::Read() {
  const bool older = Classify() == Layout::Older;
  const uint32_t field = older ? 2 : 4;
  uint32_t length = 0;
  if (m_data != nullptr && m_stored >= field)
    for (uint32_t i = 0; i < field; ++i)
      length |= static_cast<uint32_t>(m_data[i]) << (8 * i);
  if (m_data == nullptr || m_stored < field || length != m_stored) {
    m_entries.Reset();
    m_error = kRecordMalformed;
    return;
  }
  CBlockEntryRecord::Read();
}

CBlockDictionary::CBlockDictionary(int32_t sourceLanguage, int32_t targetLanguage,
                                   const CPoolString& path)
    : CDictionary(sourceLanguage, targetLanguage),
      m_record(sourceLanguage, kEntryKind),
      m_path(path) {
  m_writable = 0;
  SetEnabled(1);
  const CPoolString shared = GetSharedFolder();
  CPoolString folder = path.GetDirectory();
  folder.AddBackslash();
  SetInSharedFolder(!Equal(shared, GetAreaFolder(kAreaSwitchQ)) && Equal(folder, shared) ? 1 : 0);
  m_reader = NewObject<CCompressedDictReader>(path.ChangeExtension("IDD"), &m_record,
                                              CCompressedDictReader::kCodedMode);
  m_index = NewObject<CDictionaryIndexMember>(CDictionaryIndexMember::Kind::kCompressed,
                                              path.ChangeExtension("IID"), sourceLanguage);
  if (m_reader == nullptr) {
    SetError(kblk::kNoReader);
    return;
  }
  // Without its word-form index the dictionary would answer too little.
  if (m_index == nullptr) {
    SetError(kerr::kOutOfMemory);
    return;
  }
  if (m_index->GetError() != 0) {
    SetError(m_index->TakeError());
    return;
  }
  // The word-form index is built with the dictionary: one that is missing
  // or damaged (its reader has reported it by name) refuses the dictionary,
  // which would otherwise know no inflected form.
  if (m_index->GetReader() == nullptr || !m_index->GetReader()->IsOpen()) {
    SetError(kblk::kNoFormIndex);
    return;
  }
  m_record.SetVersion(m_reader->GetVersion());
  TakeReaderError();
  if (GetError() == 0)
    OwnAbbreviations().AddList(m_reader->GetAbbreviationList());
}

CBlockDictionary::~CBlockDictionary() {
  DeleteObject(m_index);
  DeleteObject(m_reader);
}

void CBlockDictionary::TakeReaderError() {
  SetError(m_reader->TakeError());
}

CCompressedDictReader* CBlockDictionary::FormReader() const {
  return m_index != nullptr ? m_index->GetReader() : nullptr;
}

bool CBlockDictionary::Seek(CPoolString word, CLexEntryRef& entries) {
  if (m_reader == nullptr)
    return false;
  const bool found = m_reader->Seek(word);
  TakeReaderError();
  if (!found || HasError())
    return false;
  m_record.GetEntries(entries);
  return !entries.IsEmpty() && entries.GetCount() != 0;
}

bool CBlockDictionary::FindLongestPrefix(CPoolString text, uint32_t& length,
                                         CLexEntryRef& entries) {
  if (m_reader == nullptr)
    return false;
  const bool found = m_reader->FindLongestPrefix(text, length);
  TakeReaderError();
  if (!found || HasError())
    return false;
  m_record.GetEntries(entries);
  return !entries.IsEmpty() && entries.GetCount() != 0;
}

bool CBlockDictionary::Contains(const CPoolString& word) {
  if (m_reader == nullptr)
    return false;
  const bool found = m_reader->Contains(MakeDictionaryKey(word, GetSourceLanguage()));
  TakeReaderError();
  return found && !HasError();
}

bool CBlockDictionary::GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) {
  if (m_reader == nullptr)
    return false;
  CPoolString start = entries.GetKeyText();
  if (start.IsEmpty())
    start = entries.GetFirstEntryText();
  if (!m_reader->Contains(MakeDictionaryKey(start, GetSourceLanguage())))
    return false;
  for (;;) {
    CReaderPosition position = m_reader->GetPosition();
    if (!(step >= 1 ? m_reader->Next(position) : m_reader->Previous(position)))
      return false;
    m_record.GetEntries(entries);
    if (entries.GetCount() == 0)
      continue;
    if (filter == 0 || entries.GetEntry(0).GetPartOfSpeech() == filter) {
      entries.SetKeyText(entries.GetFirstEntryText());
      return true;
    }
  }
}

bool CBlockDictionary::GetWordForms(CPoolString word, CTextItemArray& forms) {
  if (m_index == nullptr)
    return false;
  const bool found = m_index->FindWordForms(word, forms);
  if (m_index->GetError() != 0)
    SetError(m_index->TakeError());
  return found;
}

bool CBlockDictionary::HasFormIndex() const {
  const CCompressedDictReader* forms = FormReader();
  return forms != nullptr && forms->GetEntryCount() != 0;
}

CDictionaryCursor* CBlockDictionary::NewCursor() {
  CBlockDictionaryCursor* cursor = NewObject<CBlockDictionaryCursor>(this);
  if (cursor != nullptr && cursor->GetError() != 0) {
    DeleteObject(cursor);
    cursor = nullptr;
  }
  return cursor;
}

const CStringSet& CBlockDictionary::GetAbbreviations() const {
  return OwnAbbreviations();
}

uint32_t CBlockDictionary::GetEntryCount() const {
  return m_reader != nullptr ? m_reader->GetEntryCount() : 0;
}

uint32_t CBlockDictionary::GetCurrentPosition() const {
  return m_reader != nullptr ? m_reader->GetOrdinal() : 0;
}

CPoolString CBlockDictionary::GetKeyAtPosition(uint32_t position) const {
  // A read error stays in the reader until the next search picks it up.
  return m_reader != nullptr ? m_reader->KeyAt(position) : CPoolString();
}

CDictionaryInfo CBlockDictionary::GetInfo() const {
  CPoolString name = m_path.GetFileName();
  if (name.GetLength() >= 2)
    name.Delete(0, 2);
  else
    name = CPoolString();
  return CDictionaryInfo(name, m_reader != nullptr ? m_reader->GetDescription() : CPoolString(),
                         GetLanguageLangId(GetSourceLanguage()),
                         GetLanguageLangId(GetTargetLanguage()), 0, 0, IsInSharedFolder(),
                         IsEnabled());
}

bool CBlockDictionary::CollectInfo(CDictionaryInfoArray& infos) const {
  infos.Append(GetInfo());
  return true;
}

bool CBlockDictionary::HasExactHeadword(int32_t, CPoolString word) {
  CTranslationRef entries(kEntryKind, GetSourceLanguage(), GetTargetLanguage());
  if (!Lookup(MakeDictionaryKey(word, GetSourceLanguage()), entries))
    return false;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    if (Equal(entries.GetEntry(i).GetSecondText(), word))
      return true;
  return false;
}

CLookupPosition CBlockDictionary::GetTranslations(int32_t, CPoolString word) {
  CLookupPosition position(GetLanguageLangId(GetSourceLanguage()),
                           GetLanguageLangId(GetTargetLanguage()));
  CTranslationRef entries(kEntryKind, GetSourceLanguage(), GetTargetLanguage());
  if (!Lookup(MakeDictionaryKey(word, GetSourceLanguage()), entries))
    return position;
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CDictEntryRef& entry = entries.GetEntry(i);
    if (entries.GetEntryMark(i) != 0 || !Equal(entry.GetSecondText(), word))
      continue;
    CTranslationRecordRef record;
    record.SetFromEntry(entry);
    if (record.GetError() != 0 || !position.Append(record)) {
      SetError(kerr::kOutOfMemory);
      break;
    }
  }
  return position;
}

CLookupPosition CBlockDictionary::GetTranslationsLocked(int32_t member, CPoolString word) {
  return GetTranslations(member, word);
}

int32_t CBlockDictionary::UpdateWordForms(int32_t, CPoolString, CLookupPosition&,
                                          const CTextPairItemArray&) {
  return -1;
}

int32_t CBlockDictionary::AddWordForms(int32_t, CPoolString, CLookupPosition&,
                                       const CTextPairItemArray&, const CTextPairItemArray&) {
  return -1;
}

int32_t CBlockDictionary::ReplaceWordForms(int32_t, CPoolString, CLookupPosition&,
                                           const CTextPairItemArray&, const CTextPairItemArray&) {
  return -1;
}

int32_t CBlockDictionary::RemoveWordForms(int32_t, CPoolString, const CTextPairItemArray&) {
  return -1;
}

int32_t CBlockDictionary::RemoveWord(int32_t, CPoolString) {
  return 0;
}

CPoolString CBlockDictionary::StepHeadword(int32_t step, const CPoolString& word) {
  if (m_reader == nullptr)
    return CPoolString();
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  CTranslationRef entries(kEntryKind, GetSourceLanguage(), GetTargetLanguage());
  Lookup(key, entries);
  CPoolString found =
      step > 0 ? NextVariantAfter(word, entries) : PreviousVariantBefore(word, entries);
  if (!found.IsEmpty() || HasError())
    return found;
  entries.Reset();
  const CPoolString other = step > 0 ? m_reader->KeyAfter(key) : m_reader->KeyBefore(key);
  if (other.IsEmpty() || !Seek(other, entries))
    return CPoolString();
  return step > 0 ? NextVariantAfter(word, entries) : PreviousVariantBefore(word, entries);
}

CPoolString CBlockDictionary::GetNextHeadword(int32_t, CPoolString word) {
  return StepHeadword(1, word);
}

CPoolString CBlockDictionary::GetPreviousHeadword(int32_t, CPoolString word) {
  return StepHeadword(-1, word);
}

CPoolString CBlockDictionary::GetNextHeadwordAll(CPoolString word) {
  return StepHeadword(1, word);
}

CPoolString CBlockDictionary::GetPreviousHeadwordAll(CPoolString word) {
  return StepHeadword(-1, word);
}

bool CBlockDictionary::ContainsKey(CPoolString word, uint8_t& mainKey) {
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  if (m_reader != nullptr && m_reader->Contains(key)) {
    mainKey = 1;
    return true;
  }
  CCompressedDictReader* forms = FormReader();
  if (forms != nullptr && forms->Contains(key)) {
    mainKey = 0;
    return true;
  }
  return false;
}

CPoolString CBlockDictionary::GetNextKey(CPoolString word, uint8_t& mainKey) {
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  const CPoolString a = m_reader != nullptr ? m_reader->KeyAfter(key) : CPoolString();
  CCompressedDictReader* forms = FormReader();
  const CPoolString b = forms != nullptr ? forms->KeyAfter(key) : CPoolString();
  if (a.IsEmpty() || (!b.IsEmpty() && b.Compare(a, kCompareExact) == kCompareBefore)) {
    mainKey = 0;
    return b;
  }
  mainKey = 1;
  return a;
}

CPoolString CBlockDictionary::GetPreviousKey(CPoolString word, uint8_t& mainKey) {
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  const CPoolString a = m_reader != nullptr ? m_reader->KeyBefore(key) : CPoolString();
  CCompressedDictReader* forms = FormReader();
  const CPoolString b = forms != nullptr ? forms->KeyBefore(key) : CPoolString();
  if (a.IsEmpty() || (!b.IsEmpty() && b.Compare(a, kCompareExact) == kCompareAfter)) {
    mainKey = 0;
    return b;
  }
  mainKey = 1;
  return a;
}

CPoolString CBlockDictionary::FindKey(CPoolString word, uint8_t& mainKey) {
  CPoolString key = GetPreviousKey(word, mainKey);
  if (key.IsEmpty())
    key = GetNextKey(word, mainKey);
  return key;
}

// ------------------------------------------------------------------ cursor

CBlockDictionaryCursor::CBlockDictionaryCursor(CBlockDictionary* dictionary)
    : m_dictionary(dictionary) {
  if (dictionary == nullptr || dictionary->GetReader() == nullptr)
    m_error = kblk::kNoDictionary;
  else
    m_position = dictionary->GetReader()->GetPosition();
}

CBlockDictionaryCursor::~CBlockDictionaryCursor() = default;

void CBlockDictionaryCursor::TakeFailure(CLexEntryRef& entries) {
  CCompressedDictReader* reader = m_dictionary->GetReader();
  if (reader->GetError() != 0) {
    m_error = reader->TakeError();
  } else if (m_dictionary->HasError()) {
    m_error = m_dictionary->TakeError();
  } else if (entries.GetError() != 0) {
    m_error = entries.GetError();
    entries.ClearError();
  }
}

bool CBlockDictionaryCursor::Seek(CLexEntryRef& entries, CPoolString word) {
  if (m_dictionary == nullptr)
    return false;
  if (m_dictionary->Seek(word, entries)) {
    m_position = m_dictionary->GetReader()->GetPosition();
    return true;
  }
  TakeFailure(entries);
  return false;
}

bool CBlockDictionaryCursor::ReadCurrent(CLexEntryRef& entries) {
  if (m_dictionary == nullptr)
    return false;
  entries.Reset();
  if (m_dictionary->GetReader()->SetPosition(m_position)) {
    m_dictionary->CopyRecordEntries(entries);
    return true;
  }
  TakeFailure(entries);
  return false;
}

bool CBlockDictionaryCursor::Step(CLexEntryRef& entries, bool forward) {
  if (m_dictionary == nullptr)
    return false;
  CCompressedDictReader* reader = m_dictionary->GetReader();
  CReaderPosition position = m_position;
  if (forward ? reader->Next(position) : reader->Previous(position)) {
    m_position = position;
    m_dictionary->CopyRecordEntries(entries);
    return true;
  }
  TakeFailure(entries);
  return false;
}

bool CBlockDictionaryCursor::Next(CLexEntryRef& entries) {
  return Step(entries, true);
}

bool CBlockDictionaryCursor::Previous(CLexEntryRef& entries) {
  return Step(entries, false);
}
