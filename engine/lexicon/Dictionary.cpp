#include "engine/lexicon/Dictionary.h"

#include "engine/model/EntryListRef.h"

CDictionary::CDictionary(int32_t sourceLanguage, int32_t targetLanguage)
    : m_sourceLanguage(sourceLanguage),
      m_targetLanguage(targetLanguage),
      m_abbreviations(static_cast<uint32_t>(sourceLanguage)) {}

CDictionary::~CDictionary() = default;

void CDictionary::SetError(int32_t code) {
  m_error = code;
}

bool CDictionary::HasError() const {
  return m_error != 0;
}

int32_t CDictionary::TakeError() {
  const int32_t code = m_error;
  m_error = 0;
  return code;
}

int32_t CDictionary::GetError() const {
  return m_error;
}

bool CDictionary::IsWritable() const {
  return m_writable != 0;
}

bool CDictionary::AcceptsNewEntries() const {
  return true;
}

bool CDictionary::Lookup(CPoolString word, CLexEntryRef& entries) {
  entries.Reset();
  entries.SetKeyText(word);
  if (!Contains(word))
    return false;
  if (!Seek(word, entries))
    return false;
  return entries.GetFirstEntryKey().Compare(word, kCompareExact) == kCompareEqual;
}

bool CDictionary::GetWordForms(CPoolString, CTextItemArray&) {
  return false;
}

bool CDictionary::HasFormIndex() const {
  return false;
}

bool CDictionary::SetOrder(const CDictionaryStateArray&) {
  return true;
}

CDictionary* CDictionary::GetMainMember() const {
  return nullptr;
}

CDictionary* CDictionary::GetSeparateMember() const {
  return nullptr;
}

void CDictionary::NotifySeparateMember() {}

bool CDictionary::StoreEntry(CLexEntryRef&) {
  return false;
}

bool CDictionary::DeleteEntry(const CPoolString&) {
  return false;
}

CDictionaryCursor* CDictionary::NewCursor() {
  return nullptr;
}

const CStringSet& CDictionary::GetAbbreviations() const {
  return GetSharedStringSet();
}

uint32_t CDictionary::GetEntryCount() const {
  return m_entryCount;
}

uint32_t CDictionary::GetCurrentPosition() const {
  return 0;
}

CPoolString CDictionary::GetKeyAtPosition(uint32_t) const {
  return CPoolString();
}

uint8_t CDictionary::GetMemberCount() const {
  return 0;
}

int32_t CDictionary::FindMember(CPoolString) const {
  return -1;
}

CPoolString CDictionary::GetMemberName(int32_t) const {
  return CPoolString();
}

CDictionaryInfo CDictionary::GetInfo() const {
  return CDictionaryInfo();
}

bool CDictionary::CollectInfo(CDictionaryInfoArray&) const {
  return false;
}

bool CDictionary::HasExactHeadword(int32_t, CPoolString) {
  return false;
}

CLookupPosition CDictionary::GetTranslations(int32_t, CPoolString) {
  return CLookupPosition();
}

CLookupPosition CDictionary::GetTranslationsLocked(int32_t, CPoolString) {
  return CLookupPosition();
}

int32_t CDictionary::UpdateWordForms(int32_t, CPoolString, CLookupPosition&,
                                     const CTextPairItemArray&) {
  return 0;
}

int32_t CDictionary::AddWordForms(int32_t, CPoolString, CLookupPosition&, const CTextPairItemArray&,
                                  const CTextPairItemArray&) {
  return 0;
}

int32_t CDictionary::ReplaceWordForms(int32_t, CPoolString, CLookupPosition&,
                                      const CTextPairItemArray&, const CTextPairItemArray&) {
  return 0;
}

int32_t CDictionary::RemoveWordForms(int32_t, CPoolString, const CTextPairItemArray&) {
  return 0;
}

int32_t CDictionary::RemoveWord(int32_t, CPoolString) {
  return 0;
}

CPoolString CDictionary::GetNextHeadword(int32_t, CPoolString) {
  return CPoolString();
}

CPoolString CDictionary::GetPreviousHeadword(int32_t, CPoolString) {
  return CPoolString();
}

CPoolString CDictionary::GetNextHeadwordAll(CPoolString) {
  return CPoolString();
}

CPoolString CDictionary::GetPreviousHeadwordAll(CPoolString) {
  return CPoolString();
}

bool CDictionary::ContainsKey(CPoolString, uint8_t&) {
  return false;
}

CPoolString CDictionary::FindKey(CPoolString, uint8_t&) {
  return CPoolString();
}

CPoolString CDictionary::GetNextKey(CPoolString, uint8_t&) {
  return CPoolString();
}

CPoolString CDictionary::GetPreviousKey(CPoolString, uint8_t&) {
  return CPoolString();
}

// ---------------------------------------------------------------------------
// CDictionaryCursor

CDictionaryCursor::~CDictionaryCursor() = default;

bool CDictionaryCursor::SeekExact(CLexEntryRef& entries, CPoolString word) {
  if (!Seek(entries, word))
    return false;
  if (entries.GetFirstEntryKey().Compare(word, kCompareExact) == kCompareEqual)
    return true;
  entries.Reset();
  return false;
}

bool CDictionaryCursor::Forward(CLexEntryRef& entries) {
  return Next(entries);
}

bool CDictionaryCursor::Backward(CLexEntryRef& entries) {
  return Previous(entries);
}

bool CDictionaryCursor::Refresh(CLexEntryRef&) {
  return true;
}

void CDictionaryCursor::Release() {}

int32_t CDictionaryCursor::GetOrigin() const {
  return 0;
}
