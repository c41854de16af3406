#include "engine/lexicon/RecordDictionary.h"

#include "engine/base/BufferedFile.h"
#include "engine/base/FileSystem.h"
#include "engine/base/StringIntHash.h"
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/DictionaryJournal.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LanguageTable.h"

namespace {

constexpr int32_t kEntryKind = 1;
constexpr uint32_t kFrequentBuckets = 4001;

bool Equal(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

CHeaderFieldList DictionaryFields(const CPoolString& description) {
  CHeaderFieldList fields;
  fields.Append(CHeaderField(kHeaderVersion, "version", kRecordDictionaryVersion, 1));
  fields.Append(CHeaderField(kHeaderJournal, "journal", CPoolString(), 0));
  fields.Append(CHeaderField(kHeaderAbbr, "abbr", CPoolString(), 0));
  fields.Append(CHeaderField(kHeaderDesc, "desc", description, 0));
  return fields;
}

// Empties the text items of every entry without touching a list or an
// entry that others share.
void ClearTextItems(CLexEntryRef& entries) {
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    if (entries.GetEntry(i).GetTextItems().GetCount() == 0)
      continue;
    CDictEntryRef entry = entries.GetEntry(i);
    entry.EditTextItems().Clear();
    entries.SetEntry(i, entry);
  }
}

}  // namespace

// ------------------------------------------------------------ construction

CRecordDictionary::CRecordDictionary(int32_t sourceLanguage, int32_t targetLanguage,
                                     const CPoolString& path, int32_t openMode,
                                     const CPoolString& description)
    : CDictionary(sourceLanguage, targetLanguage),
      m_scratch(kEntryKind, sourceLanguage, targetLanguage),
      m_record(sourceLanguage, kEntryKind),
      m_description(description) {
  m_frequentIndex = NewObject<CStringIntHash>(kFrequentBuckets);
  const CPoolString shared = GetSharedFolder();
  CPoolString folder = path.GetDirectory();
  folder.AddBackslash();
  SetInSharedFolder(!Equal(shared, GetAreaFolder(kAreaSwitchQ)) && Equal(folder, shared) ? 1 : 0);
  if (m_scratch.IsEmpty() || m_scratch.GetError() != 0 || m_record.GetError() != 0 ||
      m_frequentIndex == nullptr) {
    SetError(krd::kNoEntries);
    m_path = path;
    return;
  }
  Open(path);
  const int32_t error = GetError();
  if (error == krd::kAbsent && openMode == kOpenOrLater) {
    m_error = 0;
  } else if (error == krd::kAbsent && openMode == kCreate) {
    m_error = 0;
    if (!m_file->Create(path + ".CDS", path + ".CDD", path + ".CDI", 0) && m_file->GetError() == 0)
      m_file->SetError(krf::kCreateFailed);
    TakeFileError();
    if (m_error == 0) {
      m_record.SetVersion(kRecordDictionaryVersion);
      OpenIndexMember(true);
    }
    return;  // a new dictionary reads no word-frequency list
  } else if (openMode == kCreate) {
    // A dictionary that exists is not taken over by its would-be creator.
    CloseFiles();
    m_error = krd::kExists;
    return;
  } else if (error == krd::kAbsent && openMode == kOpenOrDataFolder) {
    Open(GetAreaFolder(kAreaData) + path.GetFileName());
  }
  if (m_file != nullptr)
    m_file->ClearError();
  if (IsOpen())
    ReadFrequentWords();
}

CRecordDictionary::~CRecordDictionary() {
  CloseFiles();
  if (m_frequentIndex != nullptr && m_frequentIndex->DropReference() <= 0)
    DeleteObject(m_frequentIndex);
}

void CRecordDictionary::CloseFiles() {
  DeleteObject(m_file);
  m_file = nullptr;
  DeleteObject(m_index);
  m_index = nullptr;
  DeleteObject(m_journal);
  m_journal = nullptr;
}

bool CRecordDictionary::IsOpen() const {
  return m_file != nullptr && m_file->IsOpen();
}

CPoolString CRecordDictionary::KeyOf(const CPoolString& word) const {
  return MakeDictionaryKey(word, GetSourceLanguage());
}

CTranslationRef CRecordDictionary::NewList() const {
  return CTranslationRef(kEntryKind, GetSourceLanguage(), GetTargetLanguage());
}

int32_t CRecordDictionary::TakeFileError(int32_t cleared, int32_t alsoCleared) {
  const int32_t error = m_file != nullptr ? m_file->GetError() : 0;
  if (m_file != nullptr)
    m_file->ClearError();
  m_error = error == cleared || error == alsoCleared ? 0 : error;
  return error;
}

bool CRecordDictionary::Open(const CPoolString& path) {
  // Whatever an earlier opening made is replaced, not leaked.
  CloseFiles();
  m_path = path;
  m_file = NewObject<CIsamRecordFile>(path + ".CDS", path + ".CDD", path + ".CDI", &m_record,
                                      DictionaryFields(m_description));
  if (m_file != nullptr && m_file->GetError() == 0 && m_file->IsOpen()) {
    OpenIndexMember(false);
    if (Equal(m_file->GetHeaderField(kHeaderJournal), "1")) {
      m_journal = NewObject<CDictionaryJournal>(path, GetSourceLanguage(), GetTargetLanguage());
      if (m_journal != nullptr && m_journal->TakeError() != 0) {
        DeleteObject(m_journal);
        m_journal = nullptr;
      }
    }
    OwnAbbreviations().AddList(m_file->GetHeaderField(kHeaderAbbr));
  }
  if (m_file == nullptr) {
    m_record.SetVersion(kRecordDictionaryVersion);
    m_error = krd::kNoRecordFile;
    return false;
  }
  CPoolString version = m_file->GetHeaderField(kHeaderVersion);
  m_record.SetVersion(version.IsEmpty() ? m_file->GetVersionText() : version);
  TakeFileError();
  if (m_error == 0)
    SetEntryCount(static_cast<uint32_t>(m_file->GetCount()));
  return true;
}

bool CRecordDictionary::OpenIndexMember(bool create) {
  DeleteObject(m_index);
  m_index = nullptr;
  const int32_t superfile = m_file->GetSuperfileNumber();
  if (superfile < 0)
    m_index = NewObject<CDictionaryIndexMember>(CDictionaryIndexMember::Kind::kRecordFile, m_path,
                                                GetSourceLanguage());
  else
    m_index = NewObject<CDictionaryIndexMember>(superfile, m_path + ".CDS!" + m_path.GetFileName(),
                                                GetSourceLanguage(), create);
  if (m_index == nullptr) {
    if (create)
      m_error = kerr::kOutOfMemory;
    return false;
  }
  if (create)
    m_error = m_index->TakeError();
  return m_index->GetError() == 0;
}

void CRecordDictionary::ReadFrequentWords() {
  CBufferedFile* file = BufferedOpenRead(kAreaAsGiven, m_path.ChangeExtension("frq"), 'b');
  if (file == nullptr)
    return;
  if (file->GetStatus() != kFileOk) {
    DeleteObject(file);
    return;
  }
  while (!file->IsEof()) {
    CPoolString line;
    file->ReadLine(line);
    if (line.GetLength() != 0 && line.CharFromEnd(0) == '\r')
      line.DropRight(1);
    if (line.GetLength() != 0 && line.CharFromEnd(0) == '\t')
      line.DropRight(1);
    line.TrimRight(' ');
    line.TrimLeft(' ');
    if (line.IsEmpty())
      continue;
    const CPoolString word = KeyOf(line);
    if (Lookup(word, m_scratch)) {
      if (m_frequent.Append(m_scratch))
        m_frequentIndex->Add(word, m_frequent.GetCount() - 1);
      else
        m_frequent.ClearError();
    }
    TakeError();
  }
  DeleteObject(file);
  m_scratch = NewList();
}

int32_t CRecordDictionary::FindFrequent(const CPoolString& key) const {
  if (m_frequentIndex == nullptr || m_frequent.GetCount() == 0)
    return -1;
  const uint32_t at = m_frequentIndex->Find(key);
  return at == kNone16 || at >= m_frequent.GetCount() ? -1 : static_cast<int32_t>(at);
}

void CRecordDictionary::UpdateFrequent(const CPoolString& key, const CLexEntryRef* entries) {
  const int32_t at = FindFrequent(key);
  if (at < 0)
    return;
  if (entries == nullptr) {
    m_frequentIndex->Remove(key);
    return;
  }
  CTranslationRef copy;
  static_cast<CLexEntryRef&>(copy) = *entries;
  if (!m_frequent.SetAt(static_cast<uint32_t>(at), copy)) {
    m_frequent.ClearError();
    m_frequentIndex->Remove(key);  // never answer the replaced entries
  }
}

// ----------------------------------------------------------------- look-ups

bool CRecordDictionary::IsWritable() const {
  return m_file != nullptr && !m_file->IsReadOnly();
}

bool CRecordDictionary::ParseRecord(CLexEntryRef& entries) {
  m_record.GetEntries(entries);
  return entries.GetError() == 0;
}

bool CRecordDictionary::Lookup(CPoolString word, CLexEntryRef& entries) {
  m_error = 0;
  if (!IsOpen())
    return false;
  const int32_t cached = FindFrequent(word);
  if (cached >= 0) {
    entries = m_frequent.At(static_cast<uint32_t>(cached));
    ClearTextItems(entries);
    return true;
  }
  m_file->Find(word);
  if (m_file->GetError() == 0)
    m_file->ReadRecord();
  if (TakeFileError(krf::kKeyAbsent) != 0)
    return false;
  return TakeParsedRecord(entries);
}

bool CRecordDictionary::LookupLocked(const CPoolString& word, CLexEntryRef& entries) {
  m_error = 0;
  if (!IsOpen())
    return false;
  m_file->Find(word);
  if (m_file->GetError() == 0)
    m_file->LockRecord();
  if (TakeFileError(krf::kKeyAbsent) != 0)
    return false;
  return TakeParsedRecord(entries);
}

bool CRecordDictionary::SeekRecord(const CPoolString& word, CLexEntryRef& entries) {
  entries.Reset();
  if (!IsOpen())
    return false;
  m_file->Seek(word);
  if (m_file->GetError() == 0)
    m_file->ReadRecord();
  if (TakeFileError(krf::kNoKeyToMoveTo) != 0)
    return false;
  return TakeParsedRecord(entries);
}

bool CRecordDictionary::TakeParsedRecord(CLexEntryRef& entries) {
  if (ParseRecord(entries) && entries.GetCount() != 0)
    return true;
  m_error = entries.GetError();
  entries.ClearError();
  return false;
}

bool CRecordDictionary::Seek(CPoolString word, CLexEntryRef& entries) {
  m_error = 0;
  if (!IsOpen())
    return false;
  // A failure answers false with the error word set, never true.
  return SeekRecord(word, entries);
}

bool CRecordDictionary::ReadNextRecord(CLexEntryRef& entries) {
  return ReadSteppedRecord(true, entries);
}

bool CRecordDictionary::ReadPreviousRecord(CLexEntryRef& entries) {
  return ReadSteppedRecord(false, entries);
}

bool CRecordDictionary::ReadSteppedRecord(bool forward, CLexEntryRef& entries) {
  entries.Reset();
  while (entries.GetCount() == 0) {
    if (!IsOpen())
      return false;
    if (forward)
      m_file->Next();
    else
      m_file->Previous();
    if (m_file->GetError() == 0)
      m_file->ReadRecord();
    if (TakeFileError(forward ? krf::kNoKeyToMoveTo : krf::kNoKeyBefore) != 0)
      return false;
    if (!ParseRecord(entries)) {
      m_error = entries.GetError();
      entries.ClearError();
      return false;
    }
  }
  return true;
}

bool CRecordDictionary::FindLongestPrefix(CPoolString text, uint32_t& length,
                                          CLexEntryRef& entries) {
  m_error = 0;
  if (!IsOpen())
    return false;
  // Every prefix that a key can be, longest first. Keys never end in a
  // blank, and a prefix that does would find the key without it.
  const uint32_t longest =
      text.GetLength() < kRecordKeyLength ? text.GetLength() : kRecordKeyLength;
  for (uint32_t n = longest; n >= 1; --n) {
    CPoolString prefix;
    text.Mid(prefix, 0, n);
    if (prefix.CharFromEnd(0) == ' ')
      continue;
    m_file->Find(prefix);
    if (TakeFileError(krf::kKeyAbsent) == krf::kKeyAbsent)
      continue;
    if (m_error != 0)
      return false;
    m_file->ReadRecord();
    if (TakeFileError() != 0)
      return false;
    if (ParseRecord(entries) && entries.GetCount() != 0) {
      length = n;
      return true;
    }
    m_error = entries.GetError();
    entries.ClearError();
    if (m_error != 0)
      return false;
  }
  entries.Reset();
  return false;
}

bool CRecordDictionary::Contains(const CPoolString& word) {
  m_error = 0;
  if (!IsOpen())
    return false;
  m_file->Find(word);
  return TakeFileError(krf::kKeyAbsent) == 0;
}

bool CRecordDictionary::GetWordForms(CPoolString word, CTextItemArray& forms) {
  if (m_index == nullptr)
    return false;
  const bool found = m_index->Lookup(word, forms);
  SetError(m_index->TakeError());
  return found;
}

bool CRecordDictionary::HasFormIndex() const {
  return m_index != nullptr && m_index->GetRecordFile() != nullptr &&
         m_index->GetRecordFile()->IsOpen();
}

bool CRecordDictionary::QueryIndexMember(const CPoolString& word, CPoolString& next) {
  if (m_index == nullptr)
    return false;
  const bool found = m_index->NextKey(word, next);
  SetError(m_index->TakeError());
  return found;
}

const CStringSet& CRecordDictionary::GetAbbreviations() const {
  return OwnAbbreviations();
}

uint32_t CRecordDictionary::GetEntryCount() const {
  return m_file != nullptr && m_file->IsOpen() ? static_cast<uint32_t>(m_file->GetCount()) : 0;
}

uint32_t CRecordDictionary::GetCurrentPosition() const {
  return m_file != nullptr ? static_cast<uint32_t>(m_file->GetPosition()) : 0;
}

CPoolString CRecordDictionary::GetKeyAtPosition(uint32_t position) const {
  CPoolString key;
  if (m_file == nullptr || !m_file->IsOpen())
    return key;
  m_file->GetKeyAt(key, static_cast<int32_t>(position));
  if (m_file->GetError() != 0)
    key = CPoolString();
  m_file->ClearError();
  key.TrimRight(' ');
  return key;
}

CDictionaryInfo CRecordDictionary::GetInfo() const {
  CPoolString name = m_path.GetFileName();
  if (name.GetLength() >= 2)
    name.Delete(0, 2);
  else
    name = CPoolString();
  const bool open = m_file != nullptr;
  return CDictionaryInfo(name, open ? m_file->GetHeaderField(kHeaderDesc) : CPoolString(),
                         GetLanguageLangId(GetSourceLanguage()),
                         GetLanguageLangId(GetTargetLanguage()),
                         open && !m_file->IsReadOnly() ? 1 : 0,
                         open && Equal(m_file->GetHeaderField(kHeaderJournal), "1") ? 1 : 0,
                         IsInSharedFolder(), IsEnabled());
}

bool CRecordDictionary::CollectInfo(CDictionaryInfoArray& infos) const {
  infos.Append(GetInfo());
  return true;
}
