// The record dictionary's editing, browsing and key queries, and its cursor.
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/DictionaryJournal.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/IndexRecord.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LanguageTable.h"

namespace {

bool Equal(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

bool Less(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareBefore;
}

bool EndsWithPeriod(const CPoolString& key) {
  return key.GetLength() != 0 && key.CharFromEnd(0) == '.';
}

}  // namespace

// ------------------------------------------------------------------ editing

bool CRecordDictionary::ReadStoredEntries(const CPoolString& key, CTranslationRef& entries) {
  entries.Reset();
  m_file->Find(key);
  if (TakeFileError(krf::kKeyAbsent) == krf::kKeyAbsent)
    return true;
  if (m_error != 0)
    return false;
  m_file->ReadRecord();
  if (TakeFileError() != 0)
    return false;
  if (!ParseRecord(entries)) {
    m_error = entries.GetError();
    entries.ClearError();
    return false;
  }
  return true;
}

bool CRecordDictionary::Journal(const CLexEntryRef& entries) {
  if (m_journal == nullptr || entries.GetCount() == 0)
    return true;
  if (m_journal->AddEntry(entries))
    return true;
  m_error = m_journal->TakeError();
  if (m_error == 0)
    m_error = krf::kWriteFailed;
  return false;
}

bool CRecordDictionary::RewriteAbbreviations() {
  if (m_file->UpdateHeaderField(CHeaderField(kHeaderAbbr, "abbr", OwnAbbreviations().Join(), 0)) &&
      m_file->GetError() == 0)
    return true;
  m_error = m_file->GetError() != 0 ? m_file->GetError() : krf::kWriteFailed;
  m_file->ClearError();
  return false;
}

CPoolString CRecordDictionary::StoredKeyOf(const CPoolString& key) {
  CPoolString stored = key;
  if (stored.GetLength() > kRecordKeyLength)
    key.Mid(stored, 0, kRecordKeyLength);
  stored.TrimLeft(' ');
  stored.TrimRight(' ');
  return stored;
}

bool CRecordDictionary::ChangeAbbreviation(const CPoolString& key, bool add) {
  const bool changed = add ? OwnAbbreviations().Add(key) : OwnAbbreviations().Remove(key);
  if (!changed) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  if (RewriteAbbreviations())
    return true;
  // The header kept its old list: so does the memory.
  if (add)
    OwnAbbreviations().Remove(key);
  else
    OwnAbbreviations().Add(key);
  return false;
}

void CRecordDictionary::UndoAbbreviation(const CPoolString& key, bool add) {
  const int32_t error = m_error;
  (void)ChangeAbbreviation(key, add);
  m_error = error;
}

bool CRecordDictionary::StoreEntry(CLexEntryRef& entries) {
  m_error = 0;
  if (entries.GetCount() == 0) {
    m_error = krd::kNoEntries;
    return false;
  }
  if (!IsOpen()) {
    Open(m_path);
    if (m_file == nullptr)
      return false;
    if (!m_file->IsOpen()) {
      m_file->ClearError();
      m_error = 0;
      if (!m_file->Create(m_path + ".CDS", m_path + ".CDD", m_path + ".CDI", 0) &&
          m_file->GetError() == 0)
        m_file->SetError(krf::kCreateFailed);
      if (TakeFileError() != 0)
        return false;
      m_record.SetVersion(kRecordDictionaryVersion);
    } else if (m_error != 0) {
      return false;
    }
    if (!OpenIndexMember(true) && m_error != 0)
      return false;
  }
  m_record.SetEntries(entries);
  const CPoolString key = m_record.GetKey();
  if (m_journal != nullptr) {
    // The entries being replaced, as the file holds them.
    CTranslationRef old = NewList();
    if (!ReadStoredEntries(key, old) || !Journal(old))
      return false;
  }
  m_record.SetEntries(entries);
  // The record and the abbreviation list of the header change together:
  // a new abbreviation goes into the header first, and comes out again
  // when the record cannot be stored.
  const CPoolString stored = StoredKeyOf(key);
  const bool newAbbreviation = EndsWithPeriod(stored) && !OwnAbbreviations().Contains(stored);
  if (newAbbreviation && !ChangeAbbreviation(stored, true))
    return false;
  if (!m_file->BeginUpdate()) {
    TakeFileError();
    if (newAbbreviation)
      UndoAbbreviation(stored, false);
    return false;
  }
  m_file->StoreRecord();
  m_file->EndUpdate();
  if (TakeFileError() != 0) {
    if (newAbbreviation)
      UndoAbbreviation(stored, false);
    return false;
  }
  SetEntryCount(static_cast<uint32_t>(m_file->GetCount()));
  UpdateFrequent(m_file->GetCurrentKey(), &entries);
  return m_error == 0;
}

bool CRecordDictionary::DeleteEntry(const CPoolString& key) {
  m_error = 0;
  if (!IsOpen())
    return false;
  m_file->Find(key);
  if (m_file->GetError() == 0)
    m_file->ReadRecord();
  if (TakeFileError() != 0)
    return false;
  if (!Equal(m_record.GetKey(), key)) {
    m_error = krf::kDeleteNoKey;
    return false;
  }
  if (m_journal != nullptr) {
    CTranslationRef old = NewList();
    if (!ParseRecord(old)) {
      m_error = old.GetError();
      return false;
    }
    if (!Journal(old))
      return false;
  }
  // As for a store: the abbreviation leaves the header first and comes
  // back when the record cannot be deleted.
  const bool oldAbbreviation = EndsWithPeriod(key) && OwnAbbreviations().Contains(key);
  if (oldAbbreviation && !ChangeAbbreviation(key, false))
    return false;
  if (!m_file->BeginUpdate()) {
    TakeFileError();
    if (oldAbbreviation)
      UndoAbbreviation(key, true);
    return false;
  }
  m_file->DeleteRecord();
  m_file->EndUpdate();
  if (TakeFileError() != 0) {
    if (oldAbbreviation)
      UndoAbbreviation(key, true);
    return false;
  }
  SetEntryCount(static_cast<uint32_t>(m_file->GetCount()));
  UpdateFrequent(key, nullptr);
  return m_error == 0;
}

bool CRecordDictionary::ReadRecordOf(CLexEntryRef& entries) {
  if (!IsOpen())
    return false;
  const CPoolString key = entries.GetFirstEntryKey();
  m_file->Find(key);
  if (m_file->GetError() == 0)
    m_file->LockRecord();
  if (TakeFileError() != 0)
    return false;
  if (ParseRecord(entries) && entries.GetCount() != 0)
    return true;
  m_error = entries.GetError();
  entries.ClearError();
  return false;
}

void CRecordDictionary::ReleaseRecordLock() {
  if (!IsOpen())
    return;
  m_file->UnlockRecord();
  // Nothing locked at the current position: every lock of the file was
  // freed all the same.
  const int32_t error = m_file->GetError();
  m_file->ClearError();
  if (m_error == 0 && error != krf::kNotLocked)
    m_error = error;
}

// --------------------------------------------------------- edit records

bool CRecordDictionary::HasExactHeadword(int32_t, CPoolString word) {
  m_error = 0;
  CTranslationRef entries = NewList();
  if (!Lookup(KeyOf(word), entries))
    return false;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    if (Equal(entries.GetEntry(i).GetSecondText(), word))
      return true;
  return false;
}

namespace {

// One translation record per unmarked entry written exactly as the word.
void FillPosition(const CLexEntryRef& entries, const CPoolString& word, CLookupPosition& position,
                  int32_t& error) {
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CDictEntryRef& entry = entries.GetEntry(i);
    if (entries.GetEntryMark(i) != 0 || !Equal(entry.GetSecondText(), word))
      continue;
    CTranslationRecordRef record;
    record.SetFromEntry(entry);
    if (record.GetError() != 0 || !position.Append(record)) {
      error = kerr::kOutOfMemory;
      return;
    }
  }
}

}  // namespace

CLookupPosition CRecordDictionary::GetTranslations(int32_t, CPoolString word) {
  m_error = 0;
  CLookupPosition position(GetLanguageLangId(GetSourceLanguage()),
                           GetLanguageLangId(GetTargetLanguage()));
  CTranslationRef entries = NewList();
  if (Lookup(KeyOf(word), entries))
    FillPosition(entries, word, position, m_error);
  return position;
}

CLookupPosition CRecordDictionary::GetTranslationsLocked(int32_t, CPoolString word) {
  m_error = 0;
  CLookupPosition position(GetLanguageLangId(GetSourceLanguage()),
                           GetLanguageLangId(GetTargetLanguage()));
  CTranslationRef entries = NewList();
  const CPoolString key = KeyOf(word);
  if (!LookupLocked(key, entries))
    return position;
  FillPosition(entries, word, position, m_error);
  if (position.GetCount() == 0) {
    const int32_t error = m_error;
    if (Contains(key))
      ReleaseRecordLock();
    if (error != 0)
      m_error = error;
  }
  return position;
}

// ------------------------------------------------------- form-index updates

int32_t CRecordDictionary::ReplaceFormItems(const CPoolString& word,
                                            const CTextPairItemArray& newForms,
                                            const CTextPairItemArray& oldForms) {
  m_error = 0;
  if (!IsOpen() || !HasFormIndex()) {
    m_error = krd::kNoFormIndex;
    return m_error;
  }
  const CPoolString headword = KeyOf(word);
  // The form keys concerned, each once.
  CPoolStringArray keys;
  for (const CTextPairItemArray* forms : {&oldForms, &newForms})
    for (uint32_t i = 0; i < forms->GetCount(); ++i) {
      const CPoolString& key = forms->At(i).text;
      bool known = key.IsEmpty();
      for (uint32_t k = 0; k < keys.GetCount() && !known; ++k)
        known = Equal(keys.At(k), key);
      if (!known && !keys.Append(key)) {
        m_error = kerr::kOutOfMemory;
        return m_error;
      }
    }
  for (uint32_t k = 0; k < keys.GetCount(); ++k) {
    const CPoolString& key = keys.At(k);
    CTextItemArray items;
    CPoolString found = key;
    m_index->Lookup(found, items);
    if ((m_error = m_index->TakeError()) != 0)
      return m_error;
    CTextItemArray kept;
    for (uint32_t i = 0; i < items.GetCount(); ++i)
      if (!Equal(items.At(i).text, headword))
        kept.Append(items.At(i));
    for (uint32_t i = 0; i < newForms.GetCount(); ++i) {
      const CTextPairItem& form = newForms.At(i);
      if (!Equal(form.text, key))
        continue;
      CTextItem item;
      item.number = form.number;
      item.codeA = form.codeA;
      item.codeB = form.codeB;
      item.text = form.secondText.IsEmpty() ? headword : form.secondText;
      kept.Append(item);
    }
    if (kept.GetError() != 0) {
      m_error = kerr::kOutOfMemory;
      return m_error;
    }
    if (!m_index->StoreItems(key, kept)) {
      m_error = m_index->TakeError();
      return m_error;
    }
  }
  return 0;
}

int32_t CRecordDictionary::UpdateWordForms(int32_t, CPoolString word, CLookupPosition&,
                                           const CTextPairItemArray& forms) {
  return ReplaceFormItems(word, forms, CTextPairItemArray());
}

int32_t CRecordDictionary::AddWordForms(int32_t, CPoolString word, CLookupPosition&,
                                        const CTextPairItemArray& newForms,
                                        const CTextPairItemArray& oldForms) {
  return ReplaceFormItems(word, newForms, oldForms);
}

int32_t CRecordDictionary::ReplaceWordForms(int32_t, CPoolString word, CLookupPosition&,
                                            const CTextPairItemArray& newForms,
                                            const CTextPairItemArray& oldForms) {
  return ReplaceFormItems(word, newForms, oldForms);
}

int32_t CRecordDictionary::RemoveWordForms(int32_t, CPoolString word,
                                           const CTextPairItemArray& oldForms) {
  return ReplaceFormItems(word, CTextPairItemArray(), oldForms);
}

int32_t CRecordDictionary::RemoveWord(int32_t, CPoolString word) {
  m_error = 0;
  if (!IsOpen())
    return krd::kNoEntries;
  const CPoolString key = KeyOf(word);
  CTranslationRef stored = NewList();
  if (!ReadStoredEntries(key, stored))
    return m_error;
  CTranslationRef kept = NewList();
  for (uint32_t i = 0; i < stored.GetCount(); ++i)
    if (!Equal(stored.GetEntry(i).GetSecondText(), word) && !kept.AddEntry(stored.GetEntry(i))) {
      m_error = kerr::kOutOfMemory;
      return m_error;
    }
  if (kept.GetCount() == stored.GetCount())
    return krd::kNoEntries;  // none of the word's own: nothing done
  if (kept.GetCount() == 0)
    DeleteEntry(key);
  else
    StoreEntry(kept);
  return m_error;
}

// ------------------------------------------------------------------ browsing

CPoolString CRecordDictionary::NeighbourKey(int32_t step, const CPoolString& word,
                                            CLexEntryRef& entries) {
  if (!IsOpen())
    return CPoolString();
  m_file->Find(KeyOf(word));
  if (TakeFileError(krf::kKeyAbsent) != 0 && m_error != 0)
    return CPoolString();
  if (step < 1)
    m_file->Previous();
  else
    m_file->Next();
  if (TakeFileError(krf::kNoKeyToMoveTo, krf::kNoKeyBefore) != 0)
    return CPoolString();
  const CPoolString key = m_file->GetCurrentKey();
  if (key.IsEmpty())
    return key;
  m_file->ReadRecord();
  if (TakeFileError() != 0)
    return CPoolString();
  m_record.GetEntries(entries);
  return key;
}

CPoolString CRecordDictionary::StepHeadword(int32_t step, const CPoolString& word) {
  if (!IsOpen())
    return CPoolString();
  CTranslationRef entries = NewList();
  Lookup(KeyOf(word), entries);
  CPoolString key = KeyOf(word);
  for (;;) {
    CPoolString found =
        step > 0 ? NextVariantAfter(word, entries) : PreviousVariantBefore(word, entries);
    if (!found.IsEmpty() || HasError())
      return found;
    entries = NewList();
    key = NeighbourKey(step, key, entries);
    if (key.IsEmpty())
      return key;
  }
}

CPoolString CRecordDictionary::GetNextHeadword(int32_t, CPoolString word) {
  return StepHeadword(1, word);
}

CPoolString CRecordDictionary::GetPreviousHeadword(int32_t, CPoolString word) {
  return StepHeadword(-1, word);
}

CPoolString CRecordDictionary::GetNextHeadwordAll(CPoolString word) {
  return StepHeadword(1, word);
}

CPoolString CRecordDictionary::GetPreviousHeadwordAll(CPoolString word) {
  return StepHeadword(-1, word);
}

bool CRecordDictionary::GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) {
  m_error = 0;
  if (!IsOpen())
    return false;
  CPoolString start = entries.GetKeyText();
  if (start.IsEmpty())
    start = entries.GetFirstEntryText();
  const CPoolString key = KeyOf(start);
  m_file->Seek(key);
  const int32_t error = m_file->GetError();
  m_file->ClearError();
  const int order = m_file->GetCurrentKey().Compare(key, kCompareExact);
  if (error == 0 &&
      ((step > 0 && order == kCompareAfter) || (step < 0 && order == kCompareBefore))) {
    m_file->ReadRecord();
    if (TakeFileError() != 0 || !ParseRecord(entries))
      return false;
    if (entries.GetCount() == 0 &&
        !(step > 0 ? ReadNextRecord(entries) : ReadPreviousRecord(entries)))
      return false;
  } else if (!(step <= 0 ? ReadPreviousRecord(entries) : ReadNextRecord(entries))) {
    return false;
  }
  while (filter != 0 && entries.GetEntry(0).GetPartOfSpeech() != filter)
    if (!(step > 0 ? ReadNextRecord(entries) : ReadPreviousRecord(entries)))
      return false;
  entries.SetKeyText(entries.GetFirstEntryText());
  return true;
}

CDictionaryCursor* CRecordDictionary::NewCursor() {
  return NewObject<CRecordDictionaryCursor>(this);
}

// -------------------------------------------------------------- key queries

bool CRecordDictionary::ContainsKey(CPoolString word, uint8_t& mainKey) {
  m_error = 0;
  if (!IsOpen())
    return false;
  const CPoolString key = KeyOf(word);
  m_file->Find(key);
  if (TakeFileError(krf::kKeyAbsent) == 0) {
    mainKey = 1;
    return true;
  }
  if (m_error != 0 || !HasFormIndex())
    return false;
  CIsamRecordFile* forms = m_index->GetRecordFile();
  forms->Find(key);
  const int32_t error = forms->GetError();
  forms->ClearError();
  if (error == 0) {
    mainKey = 0;
    return true;
  }
  m_error = error == krf::kKeyAbsent ? 0 : error;
  return false;
}

CPoolString CRecordDictionary::FindKey(CPoolString word, uint8_t& mainKey) {
  m_error = 0;
  if (!IsOpen())
    return CPoolString();
  const CPoolString key = KeyOf(word);
  m_file->Seek(key);
  CPoolString k1 = m_file->GetCurrentKey();
  const int32_t error = TakeFileError(krf::kNoKeyToMoveTo);
  if (error == krf::kNoKeyToMoveTo)
    k1 = CPoolString();
  else if (error != 0)
    return CPoolString();
  CPoolString k2;
  if (HasFormIndex()) {
    CIsamRecordFile* forms = m_index->GetRecordFile();
    forms->Seek(key);
    const int32_t formError = forms->GetError();
    forms->ClearError();
    if (formError == 0)
      k2 = forms->GetCurrentKey();
    else if (formError != krf::kNoKeyToMoveTo) {
      m_error = formError;
      return CPoolString();
    }
  }
  if (k1.IsEmpty()) {
    mainKey = 0;
    return k2;
  }
  // The form key wins when it lies nearer the word on the side where both
  // landed.
  const bool bothBelow = Less(k1, k2) && Less(k2, key);
  const bool bothAbove = Less(key, k2) && Less(k2, k1);
  if (!k2.IsEmpty() && (bothBelow || bothAbove)) {
    mainKey = 0;
    return k2;
  }
  mainKey = 1;
  return k1;
}

namespace {

// The key after (before) the key in the file: empty at the end; false on
// another error, which goes into `error`.
bool StepKey(CIsamRecordFile* file, const CPoolString& key, bool forward, CPoolString& found,
             int32_t& error) {
  file->Find(key);
  file->ClearError();
  if (forward)
    file->Next();
  else
    file->Previous();
  error = file->GetError();
  file->ClearError();
  found = CPoolString();
  if (error == krf::kNoKeyToMoveTo || error == krf::kNoKeyBefore || error == krf::kKeyAbsent) {
    error = 0;
    return true;
  }
  if (error != 0)
    return false;
  found = file->GetCurrentKey();
  return true;
}

}  // namespace

CPoolString CRecordDictionary::GetNextKey(CPoolString word, uint8_t& mainKey) {
  m_error = 0;
  if (!IsOpen())
    return CPoolString();
  const CPoolString key = KeyOf(word);
  CPoolString k1, k2;
  if (!StepKey(m_file, key, true, k1, m_error))
    return CPoolString();
  if (HasFormIndex() && !StepKey(m_index->GetRecordFile(), key, true, k2, m_error))
    return CPoolString();
  if (k1.IsEmpty() || (!k2.IsEmpty() && Less(k2, k1))) {
    mainKey = 0;
    return k2;
  }
  mainKey = 1;
  return k1;
}

CPoolString CRecordDictionary::GetPreviousKey(CPoolString word, uint8_t& mainKey) {
  m_error = 0;
  if (!IsOpen())
    return CPoolString();
  const CPoolString key = KeyOf(word);
  CPoolString k1, k2;
  if (!StepKey(m_file, key, false, k1, m_error))
    return CPoolString();
  if (HasFormIndex() && !StepKey(m_index->GetRecordFile(), key, false, k2, m_error))
    return CPoolString();
  if (k1.IsEmpty() || (!k2.IsEmpty() && Less(k1, k2))) {
    mainKey = 0;
    return k2;
  }
  mainKey = 1;
  return k1;
}

// ------------------------------------------------------------------- cursor

CRecordDictionaryCursor::CRecordDictionaryCursor(CRecordDictionary* dictionary)
    : m_dictionary(dictionary) {
  if (dictionary == nullptr)
    m_error = 1;
}

CRecordDictionaryCursor::~CRecordDictionaryCursor() = default;

bool CRecordDictionaryCursor::Seek(CLexEntryRef& entries, CPoolString word) {
  if (m_dictionary == nullptr)
    return false;
  const bool found = m_dictionary->SeekRecord(word, entries);
  if (!found && m_dictionary->HasError())
    m_error = m_dictionary->TakeError();
  return found;
}

bool CRecordDictionaryCursor::Next(CLexEntryRef& entries) {
  if (m_dictionary == nullptr)
    return false;
  const bool found = m_dictionary->ReadNextRecord(entries);
  if (!found && m_dictionary->HasError())
    m_error = m_dictionary->TakeError();
  return found;
}

bool CRecordDictionaryCursor::Previous(CLexEntryRef& entries) {
  if (m_dictionary == nullptr)
    return false;
  const bool found = m_dictionary->ReadPreviousRecord(entries);
  if (!found && m_dictionary->HasError())
    m_error = m_dictionary->TakeError();
  return found;
}

bool CRecordDictionaryCursor::ReadCurrent(CLexEntryRef& entries) {
  if (m_dictionary == nullptr)
    return false;
  m_dictionary->ParseRecord(entries);
  return true;
}

bool CRecordDictionaryCursor::Refresh(CLexEntryRef& entries) {
  if (m_dictionary == nullptr)
    return false;
  const bool found = m_dictionary->ReadRecordOf(entries);
  if (!found && m_dictionary->HasError())
    m_error = m_dictionary->TakeError();
  return found;
}

void CRecordDictionaryCursor::Release() {
  if (m_dictionary != nullptr)
    m_dictionary->ReleaseRecordLock();
}

int32_t CRecordDictionaryCursor::GetOrigin() const {
  return 2;
}
