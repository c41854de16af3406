#include "engine/lexicon/PairedDictionary.h"

#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LanguageTable.h"

namespace {

constexpr int32_t kEntryKind = 1;

bool Equal(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

// -1, 0, 1: the order of two headwords (key first, then collation).
int HeadwordOrder(const CPoolString& a, const CPoolString& b, int32_t language) {
  const int keys =
      MakeDictionaryKey(a, language).Compare(MakeDictionaryKey(b, language), kCompareExact);
  if (keys != kCompareEqual)
    return keys == kCompareBefore ? -1 : 1;
  return CollateDictionaryText(a, b);
}

}  // namespace

CPairedDictionary::CPairedDictionary(CDictionary* mainMember, CDictionary* userMember)
    : CDictionary(mainMember->GetSourceLanguage(), mainMember->GetTargetLanguage()),
      m_main(mainMember),
      m_user(userMember) {
  RebuildAbbreviations();
}

CPairedDictionary::~CPairedDictionary() = default;

void CPairedDictionary::RebuildAbbreviations() {
  CStringSet& set = OwnAbbreviations();
  set.Clear();
  for (const CDictionary* member : {m_main, m_user}) {
    const CPoolStringArray& strings = member->GetAbbreviations().GetMembers();
    for (uint32_t i = 0; i < strings.GetCount(); ++i)
      if (!strings.At(i).IsEmpty())
        set.Add(strings.At(i));
  }
}

void CPairedDictionary::MoveError(CDictionary* member) {
  if (member->HasError())
    SetError(member->TakeError());
}

CTranslationRef CPairedDictionary::NewList() const {
  return CTranslationRef(kEntryKind, GetSourceLanguage(), GetTargetLanguage());
}

// ------------------------------------------------------------------- errors

bool CPairedDictionary::HasError() const {
  return m_error != 0 || m_main->HasError() || m_user->HasError();
}

int32_t CPairedDictionary::TakeError() {
  const int32_t own = m_error;
  m_error = 0;
  const int32_t main = m_main->TakeError();
  const int32_t user = m_user->TakeError();
  return own != 0 ? own : main != 0 ? main : user;
}

int32_t CPairedDictionary::GetError() const {
  if (m_error != 0)
    return m_error;
  return m_main->GetError() != 0 ? m_main->GetError() : m_user->GetError();
}

bool CPairedDictionary::IsWritable() const {
  return m_main->IsWritable() || m_user->IsWritable();
}

// ----------------------------------------------------------------- look-ups

bool CPairedDictionary::Lookup(CPoolString word, CLexEntryRef& entries) {
  m_answering = kNone;
  if (m_user->Lookup(word, entries)) {
    m_answering = kUser;
    return true;
  }
  if (m_main->Lookup(word, entries)) {
    m_answering = kMain;
    return true;
  }
  return false;
}

bool CPairedDictionary::Seek(CPoolString word, CLexEntryRef& entries) {
  m_answering = kNone;
  if (HasError())
    return false;
  if (m_user->Lookup(word, entries)) {
    m_answering = kUser;
    return true;
  }
  if (m_user->HasError()) {
    MoveError(m_user);
    return false;
  }
  if (!m_main->Seek(word, entries)) {
    MoveError(m_main);
    return false;
  }
  if (Equal(entries.GetFirstEntryText(), word)) {
    m_answering = kMain;
    return true;
  }
  const CPoolString mainKey = entries.GetFirstEntryKey();
  CPoolString userKey;
  if (m_user->Seek(word, entries))
    userKey = entries.GetFirstEntryKey();
  else if (m_user->HasError()) {
    MoveError(m_user);
    return false;
  }
  const int wordUser = word.Compare(userKey, kCompareExact);
  const int mainUser = mainKey.Compare(userKey, kCompareExact);
  bool takeMain = false;
  if (mainUser == kCompareEqual || wordUser == kCompareEqual || mainKey.IsEmpty()) {
    takeMain = false;
  } else if (Equal(word, mainKey) || userKey.IsEmpty()) {
    takeMain = true;
  } else if ((mainUser == kCompareAfter && wordUser == kCompareBefore) ||
             (mainUser == kCompareBefore && wordUser == kCompareAfter)) {
    takeMain = false;  // the user key lies between the word and the main key
  } else {
    takeMain = !m_user->Lookup(mainKey, entries);  // the user may override that key
  }
  if (!takeMain) {
    m_answering = kUser;
    return true;
  }
  m_answering = kMain;
  if (!m_main->Seek(word, entries) && m_main->HasError()) {
    MoveError(m_main);
    return false;
  }
  return true;
}

bool CPairedDictionary::FindLongestPrefix(CPoolString text, uint32_t& length,
                                          CLexEntryRef& entries) {
  m_answering = kNone;
  uint32_t userLength = 0;
  uint32_t mainLength = 0;
  if (!HasError() && !m_user->FindLongestPrefix(text, userLength, entries)) {
    userLength = 0;
    MoveError(m_user);
  }
  if (!HasError() && !m_main->FindLongestPrefix(text, mainLength, entries)) {
    mainLength = 0;
    MoveError(m_main);
  }
  uint32_t found = 0;
  if (!HasError() && userLength + mainLength != 0) {
    if (userLength < mainLength) {
      m_answering = kMain;
      found = mainLength;
    } else {
      if (!m_user->FindLongestPrefix(text, userLength, entries)) {
        userLength = 0;
        MoveError(m_user);
      }
      m_answering = kUser;
      found = userLength;
    }
  }
  if (found != 0)
    length = found;
  return found != 0 && !HasError();
}

bool CPairedDictionary::Contains(const CPoolString& word) {
  if (m_main->Contains(word))
    return true;
  if (m_main->HasError())
    return false;
  return m_user->Contains(word);
}

bool CPairedDictionary::GetNeighbour(int32_t step, uint8_t filter, CLexEntryRef& entries) {
  if (m_main->GetNeighbour(step, filter, entries))
    return true;
  MoveError(m_main);
  return false;
}

bool CPairedDictionary::GetWordForms(CPoolString word, CTextItemArray& forms) {
  if (!m_user->GetWordForms(word, forms))
    return m_main->GetWordForms(word, forms);
  CTextItemArray mainForms;
  m_main->GetWordForms(word, mainForms);
  for (uint32_t i = 0; i < mainForms.GetCount(); ++i) {
    const CTextItem& form = mainForms.At(i);
    bool present = false;
    for (uint32_t k = 0; k < forms.GetCount() && !present; ++k)
      present = forms.At(k).codeA == form.codeA && forms.At(k).codeB == form.codeB &&
                Equal(forms.At(k).text, form.text);
    if (!present)
      forms.Append(form);
  }
  return true;
}

bool CPairedDictionary::HasFormIndex() const {
  return m_main->HasFormIndex();
}

// ------------------------------------------------------------------ writing

bool CPairedDictionary::StoreEntry(CLexEntryRef& entries) {
  const bool stored = m_user->StoreEntry(entries);
  if (stored)
    RebuildAbbreviations();  // a stored abbreviation joins the merged set
  return stored;
}

bool CPairedDictionary::DeleteEntry(const CPoolString& key) {
  const bool deleted = m_user->DeleteEntry(key);
  if (deleted)
    RebuildAbbreviations();
  return deleted;
}

CDictionaryCursor* CPairedDictionary::NewCursor() {
  CPairedDictionaryCursor* cursor = NewObject<CPairedDictionaryCursor>(this);
  if (cursor != nullptr && cursor->GetError() != 0) {
    DeleteObject(cursor);
    cursor = nullptr;
  }
  return cursor;
}

const CStringSet& CPairedDictionary::GetAbbreviations() const {
  return OwnAbbreviations();
}

uint32_t CPairedDictionary::GetEntryCount() const {
  return m_main->GetEntryCount();
}

uint32_t CPairedDictionary::GetCurrentPosition() const {
  return m_main->GetCurrentPosition();
}

CPoolString CPairedDictionary::GetKeyAtPosition(uint32_t position) const {
  return m_main->GetKeyAtPosition(position);
}

bool CPairedDictionary::CollectInfo(CDictionaryInfoArray& infos) const {
  CDictionaryInfo info = m_main->GetInfo();
  if (!m_user->HasError())
    info.m_writable = m_user->GetInfo().m_writable;
  infos.Append(info);
  return true;
}

// ------------------------------------------------------------- edit records

bool CPairedDictionary::HasExactHeadword(int32_t member, CPoolString word) {
  return m_main->HasExactHeadword(member, word) || m_user->HasExactHeadword(member, word);
}

CLookupPosition CPairedDictionary::GetTranslations(int32_t member, CPoolString word) {
  return AnswerTranslations(&CDictionary::GetTranslations, member, word);
}

CLookupPosition CPairedDictionary::GetTranslationsLocked(int32_t member, CPoolString word) {
  // Nothing is written for a word the user has not edited: a stored stub
  // would hide every main entry of the key.
  return AnswerTranslations(&CDictionary::GetTranslationsLocked, member, word);
}

CLookupPosition CPairedDictionary::AnswerTranslations(TranslationsReader read, int32_t member,
                                                      const CPoolString& word) {
  CLookupPosition position(GetLanguageLangId(GetSourceLanguage()),
                           GetLanguageLangId(GetTargetLanguage()));
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  CTranslationRef entries = NewList();
  if (!Lookup(key, entries))
    return position;
  if (m_answering == kMain) {
    position = (m_main->*read)(member, word);
    position.m_origin = 3;
    return position;
  }
  position = (m_user->*read)(member, word);
  CTranslationRef mainEntries = NewList();
  position.m_origin = m_main->Lookup(key, mainEntries) ? 2 : 1;
  return position;
}

void CPairedDictionary::AddMainRecords(const CPoolString& word, CLookupPosition& position) {
  CTranslationRef entries = NewList();
  if (!Lookup(MakeDictionaryKey(word, GetSourceLanguage()), entries) || m_answering != kMain)
    return;
  uint32_t front = 0;
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CDictEntryRef& entry = entries.GetEntry(i);
    if (entries.GetEntryMark(i) != 0 || Equal(entry.GetSecondText(), word))
      continue;
    CTranslationRecordRef record;
    record.SetFromEntry(entry);
    if (record.GetError() != 0) {
      SetError(kerr::kOutOfMemory);
      return;
    }
    const bool before = entry.GetSecondText().Compare(word, kCompareExact) == kCompareBefore;
    if (!(before ? position.InsertAt(front++, record) : position.Append(record))) {
      SetError(kerr::kOutOfMemory);
      return;
    }
  }
}

int32_t CPairedDictionary::UpdateWordForms(int32_t member, CPoolString word,
                                           CLookupPosition& position,
                                           const CTextPairItemArray& forms) {
  const int32_t answer = m_user->UpdateWordForms(member, word, position, forms);
  if (answer == 0)
    RebuildAbbreviations();
  return answer;
}

int32_t CPairedDictionary::AddWordForms(int32_t member, CPoolString word, CLookupPosition& position,
                                        const CTextPairItemArray& newForms,
                                        const CTextPairItemArray& oldForms) {
  AddMainRecords(word, position);
  const int32_t answer = m_user->AddWordForms(member, word, position, newForms, oldForms);
  if (answer == 0)
    RebuildAbbreviations();
  return answer;
}

int32_t CPairedDictionary::ReplaceWordForms(int32_t member, CPoolString word,
                                            CLookupPosition& position,
                                            const CTextPairItemArray& newForms,
                                            const CTextPairItemArray& oldForms) {
  AddMainRecords(word, position);
  const int32_t answer = m_user->ReplaceWordForms(member, word, position, newForms, oldForms);
  if (answer == 0)
    RebuildAbbreviations();
  return answer;
}

int32_t CPairedDictionary::RemoveWordForms(int32_t member, CPoolString word,
                                           const CTextPairItemArray& oldForms) {
  const int32_t answer = m_user->RemoveWordForms(member, word, oldForms);
  if (answer == 0)
    RebuildAbbreviations();
  return answer;
}

int32_t CPairedDictionary::RemoveWord(int32_t member, CPoolString word) {
  const int32_t answer = m_user->RemoveWord(member, word);
  const int32_t kept = m_user->TakeError();
  const CPoolString key = MakeDictionaryKey(word, GetSourceLanguage());
  CTranslationRef entries = NewList();
  if (!m_user->Lookup(key, entries) && m_user->Contains(key))
    m_user->DeleteEntry(key);  // a record left without entries
  m_user->TakeError();
  m_user->SetError(kept);
  return answer;
}

// ------------------------------------------------------------------ browsing

CPoolString CPairedDictionary::Nearer(const CPoolString& mainAnswer, const CPoolString& userAnswer,
                                      bool next, int32_t language) {
  if (mainAnswer.IsEmpty())
    return userAnswer;
  if (userAnswer.IsEmpty())
    return mainAnswer;
  const int order = HeadwordOrder(mainAnswer, userAnswer, language);
  return (next ? order < 0 : order > 0) ? mainAnswer : userAnswer;
}

CPoolString CPairedDictionary::GetNextHeadword(int32_t member, CPoolString word) {
  const CPoolString a = m_main->GetNextHeadword(member, word);
  const CPoolString b = m_user->GetNextHeadword(member, word);
  return Nearer(a, b, true, GetSourceLanguage());
}

CPoolString CPairedDictionary::GetPreviousHeadword(int32_t member, CPoolString word) {
  const CPoolString a = m_main->GetPreviousHeadword(member, word);
  const CPoolString b = m_user->GetPreviousHeadword(member, word);
  return Nearer(a, b, false, GetSourceLanguage());
}

CPoolString CPairedDictionary::GetNextHeadwordAll(CPoolString word) {
  const CPoolString a = m_main->GetNextHeadwordAll(word);
  const CPoolString b = m_user->GetNextHeadwordAll(word);
  return Nearer(a, b, true, GetSourceLanguage());
}

CPoolString CPairedDictionary::GetPreviousHeadwordAll(CPoolString word) {
  const CPoolString a = m_main->GetPreviousHeadwordAll(word);
  const CPoolString b = m_user->GetPreviousHeadwordAll(word);
  return Nearer(a, b, false, GetSourceLanguage());
}

// -------------------------------------------------------------- key queries

bool CPairedDictionary::ContainsKey(CPoolString word, uint8_t& mainKey) {
  return m_main->ContainsKey(word, mainKey) || m_user->ContainsKey(word, mainKey);
}

CPoolString CPairedDictionary::GetNextKey(CPoolString word, uint8_t& mainKey) {
  uint8_t mainFlag = 0;
  uint8_t userFlag = 0;
  const CPoolString a = m_main->GetNextKey(word, mainFlag);
  const CPoolString b = m_user->GetNextKey(word, userFlag);
  if (a.IsEmpty() || (!b.IsEmpty() && a.Compare(b, kCompareExact) != kCompareBefore)) {
    if (!b.IsEmpty())
      mainKey = userFlag;
    return b;
  }
  mainKey = mainFlag;
  return a;
}

CPoolString CPairedDictionary::GetPreviousKey(CPoolString word, uint8_t& mainKey) {
  uint8_t mainFlag = 0;
  uint8_t userFlag = 0;
  const CPoolString a = m_main->GetPreviousKey(word, mainFlag);
  const CPoolString b = m_user->GetPreviousKey(word, userFlag);
  if (a.IsEmpty() || (!b.IsEmpty() && a.Compare(b, kCompareExact) != kCompareAfter)) {
    if (!b.IsEmpty())
      mainKey = userFlag;
    return b;
  }
  mainKey = mainFlag;
  return a;
}

CPoolString CPairedDictionary::FindKey(CPoolString word, uint8_t& mainKey) {
  if (ContainsKey(word, mainKey))
    return word;
  CPoolString key = GetPreviousKey(word, mainKey);
  if (key.IsEmpty())
    key = GetNextKey(word, mainKey);
  return key;
}

// ------------------------------------------------------------------- cursor

CPairedDictionaryCursor::CPairedDictionaryCursor(CPairedDictionary* dictionary) {
  CDictionary* main = dictionary != nullptr ? dictionary->GetMainMember() : nullptr;
  CDictionary* user = dictionary != nullptr ? dictionary->GetSeparateMember() : nullptr;
  if (main != nullptr && user != nullptr) {
    m_mainCursor = main->NewCursor();
    m_userCursor = user->NewCursor();
  }
  if (m_mainCursor != nullptr && m_userCursor != nullptr) {
    m_dictionary = dictionary;
    return;
  }
  DeleteObject(m_mainCursor);
  DeleteObject(m_userCursor);
  m_mainCursor = nullptr;
  m_userCursor = nullptr;
  m_error = kpair::kNoMemberCursor;
}

CPairedDictionaryCursor::~CPairedDictionaryCursor() {
  DeleteObject(m_mainCursor);
  DeleteObject(m_userCursor);
}

void CPairedDictionaryCursor::Compare(const CPoolString& word) {
  m_wordMain = word.Compare(m_mainKey, kCompareExact);
  m_wordUser = word.Compare(m_userKey, kCompareExact);
  m_mainUser = m_mainKey.Compare(m_userKey, kCompareExact);
}

bool CPairedDictionaryCursor::SeekMember(bool user, CLexEntryRef& entries,
                                         const CPoolString& word) {
  CDictionaryCursor* cursor = user ? m_userCursor : m_mainCursor;
  CPoolString& key = user ? m_userKey : m_mainKey;
  if (cursor->Seek(entries, word)) {
    key = entries.GetFirstEntryKey();
    return true;
  }
  key = CPoolString();
  if (cursor->GetError() != 0) {
    m_error = cursor->GetError();
    cursor->ClearError();
    return false;
  }
  return true;
}

bool CPairedDictionaryCursor::StepMember(bool user, bool forward, CLexEntryRef& entries) {
  CDictionaryCursor* cursor = user ? m_userCursor : m_mainCursor;
  CPoolString& key = user ? m_userKey : m_mainKey;
  if (forward ? cursor->Next(entries) : cursor->Previous(entries)) {
    key = entries.GetFirstEntryKey();
    return true;
  }
  key = CPoolString();
  if (cursor->GetError() != 0) {
    m_error = cursor->GetError();
    cursor->ClearError();
    return false;
  }
  return true;
}

bool CPairedDictionaryCursor::Seek(CLexEntryRef& entries, CPoolString word) {
  if (m_dictionary == nullptr)
    return false;
  m_current = CPairedDictionary::kNone;
  if (!SeekMember(true, entries, word) || !SeekMember(false, entries, word))
    return false;
  Compare(word);
  if (m_mainUser == kCompareEqual || m_wordUser == kCompareEqual || m_mainKey.IsEmpty()) {
    m_current = m_userKey.IsEmpty() ? CPairedDictionary::kNone : CPairedDictionary::kUser;
  } else if (m_wordMain == kCompareEqual || m_userKey.IsEmpty()) {
    m_current = CPairedDictionary::kMain;
  } else if ((m_mainUser == kCompareAfter && m_wordUser == kCompareBefore) ||
             (m_mainUser == kCompareBefore && m_wordUser == kCompareAfter)) {
    m_current = CPairedDictionary::kUser;
  } else {
    if (!SeekMember(true, entries, m_mainKey))
      return false;
    Compare(word);
    m_current = m_mainUser == kCompareEqual ? CPairedDictionary::kUser : CPairedDictionary::kMain;
  }
  return ReadCurrent(entries);
}

bool CPairedDictionaryCursor::ReadCurrent(CLexEntryRef& entries) {
  if (m_dictionary == nullptr || m_current == CPairedDictionary::kNone)
    return false;
  entries.Reset();
  CDictionaryCursor* cursor = m_current == CPairedDictionary::kMain ? m_mainCursor : m_userCursor;
  if (cursor->ReadCurrent(entries))
    return true;
  if (cursor->GetError() != 0) {
    m_error = cursor->GetError();
    cursor->ClearError();
  }
  return false;
}

bool CPairedDictionaryCursor::Next(CLexEntryRef& entries) {
  return StepBoth(true, entries);
}

bool CPairedDictionaryCursor::Previous(CLexEntryRef& entries) {
  return StepBoth(false, entries);
}

bool CPairedDictionaryCursor::StepBoth(bool forward, CLexEntryRef& entries) {
  if (m_dictionary == nullptr || m_current == CPairedDictionary::kNone)
    return false;
  // Forward, a key is passed while not after the current one; backward,
  // while not before it.
  const int beyond = forward ? kCompareAfter : kCompareBefore;
  const int mainFirst = forward ? kCompareBefore : kCompareAfter;
  auto passed = [beyond](const CPoolString& a, const CPoolString& b) {
    return a.Compare(b, kCompareExact) != beyond;
  };
  const bool onMain = m_current == CPairedDictionary::kMain;
  // The other member passes every key up to the current one.
  while (!m_mainKey.IsEmpty() && !m_userKey.IsEmpty() &&
         (onMain ? passed(m_userKey, m_mainKey) : passed(m_mainKey, m_userKey)))
    if (!StepMember(onMain, forward, entries))
      return false;
  if (!StepMember(!onMain, forward, entries))
    return false;
  m_mainUser = m_mainKey.Compare(m_userKey, kCompareExact);
  if (m_mainKey.IsEmpty() && m_userKey.IsEmpty())
    m_current = CPairedDictionary::kNone;
  else if (m_mainKey.IsEmpty())
    m_current = CPairedDictionary::kUser;
  else if (m_userKey.IsEmpty())
    m_current = CPairedDictionary::kMain;
  else
    m_current = m_mainUser == mainFirst ? CPairedDictionary::kMain : CPairedDictionary::kUser;
  return ReadCurrent(entries);
}

bool CPairedDictionaryCursor::StepUserOnly(bool forward, CLexEntryRef& entries) {
  if (m_dictionary == nullptr || m_current == CPairedDictionary::kNone)
    return false;
  const CPoolString start = m_userKey;
  bool stepped = true;
  if (m_current == CPairedDictionary::kMain) {
    auto behind = [forward](const CPoolString& user, const CPoolString& main) {
      return user.Compare(main, kCompareExact) != (forward ? kCompareAfter : kCompareBefore);
    };
    while (stepped && !m_mainKey.IsEmpty() && !m_userKey.IsEmpty() && behind(m_userKey, m_mainKey))
      stepped = StepMember(true, forward, entries);
  } else {
    stepped = StepMember(true, forward, entries);
  }
  if (m_userKey.IsEmpty())
    stepped = false;
  CPoolString key = !m_userKey.IsEmpty() ? m_userKey : !start.IsEmpty() ? start : "a";
  const int32_t error = m_error;
  const bool found = SeekExact(entries, key);
  if (error != 0)
    m_error = error;
  return stepped && found && m_current == CPairedDictionary::kUser && ReadCurrent(entries);
}

bool CPairedDictionaryCursor::Forward(CLexEntryRef& entries) {
  return StepUserOnly(true, entries);
}

bool CPairedDictionaryCursor::Backward(CLexEntryRef& entries) {
  return StepUserOnly(false, entries);
}

int32_t CPairedDictionaryCursor::GetOrigin() const {
  if (m_current == CPairedDictionary::kMain)
    return 0;
  return m_mainUser == kCompareEqual ? 2 : 1;
}
