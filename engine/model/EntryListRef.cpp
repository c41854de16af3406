#include "engine/model/EntryListRef.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CountedBody.h"

namespace {
// Answers every list operation with the interface default and changes
// nothing; it stands for the list of a handle that holds none.
class CEmptyEntryList final : public CLexEntryList {
public:
  void Prepare() const override {}
};

CLexEntryList& EmptyList() {
  static CEmptyEntryList list;
  return list;
}

template <typename Handle>
CLexEntryRef* CloneAs(const Handle& handle) {
  return NewObject<Handle>(handle);
}
}  // namespace

// ---------------------------------------------------------------------------
// CLexEntryRef: sharing, release and detach

CLexEntryRef::CLexEntryRef(const CLexEntryRef& other)
    : m_error(other.m_error), m_list(other.m_list) {
  ShareBody(m_list);
}

CLexEntryRef& CLexEntryRef::operator=(const CLexEntryRef& other) {
  if (this == &other)
    return *this;
  m_error = other.m_error;
  AssignBody(m_list, other.m_list);
  return *this;
}

CLexEntryRef::~CLexEntryRef() {
  CLexEntryRef::Release();
}

bool CLexEntryRef::IsEmpty() const {
  return m_list == nullptr;
}

void CLexEntryRef::Release() {
  DropBody(m_list);
}

void CLexEntryRef::AdoptList(CLexEntryList* list) {
  Release();
  m_list = list;
  if (list != nullptr)
    list->m_refCount = 1;
}

void CLexEntryRef::Detach() {
  if (m_list == nullptr) {
    CreateList();
    if (m_list == nullptr)
      m_error = kerr::kOutOfMemory;
    return;
  }
  if (m_list->m_refCount == 1)
    return;
  CLexEntryList* copy = m_list->Clone();
  --m_list->m_refCount;  // still held by others
  m_list = copy;
  if (copy == nullptr)
    m_error = kerr::kOutOfMemory;
  else
    copy->m_refCount = 1;
}

const CLexEntryList& CLexEntryRef::Read() const {
  return m_list != nullptr ? *m_list : EmptyList();
}

CLexEntryList& CLexEntryRef::Write() {
  Detach();
  return m_list != nullptr ? *m_list : EmptyList();
}

// ---------------------------------------------------------------------------
// CLexEntryRef: forwarding

void CLexEntryRef::Prepare() const {
  Read().Prepare();
}
uint32_t CLexEntryRef::ResetBadIndex(uint32_t& index) const {
  return Read().ResetBadIndex(index);
}
void CLexEntryRef::ClampIndex(uint32_t& index) const {
  Read().ClampIndex(index);
}
void CLexEntryRef::Reset() {
  Write().Reset();
}
bool CLexEntryRef::HasLinkEntry() const {
  return Read().HasLinkEntry();
}
bool CLexEntryRef::IsLinkEntry(uint32_t i) const {
  return Read().IsLinkEntry(i);
}
bool CLexEntryRef::HasEntryOfPos(uint8_t partOfSpeech) const {
  return Read().HasEntryOfPos(partOfSpeech);
}
bool CLexEntryRef::IsEnglish() const {
  return Read().IsEnglish();
}
int32_t CLexEntryRef::GetLanguage() const {
  return Read().GetLanguage();
}
int32_t CLexEntryRef::GetTargetLanguage() const {
  return Read().GetTargetLanguage();
}
bool CLexEntryRef::RemoveMarkedEntries() {
  return Write().RemoveMarkedEntries();
}
bool CLexEntryRef::KeepPos(uint8_t partOfSpeech) {
  return Write().KeepPos(partOfSpeech);
}
bool CLexEntryRef::KeepPosWithAttrs(uint8_t partOfSpeech, const CAttrBitSet& attributes) {
  return Write().KeepPosWithAttrs(partOfSpeech, attributes);
}

// The other handle's list is held across our detach, so that merging a
// handle with a copy of itself reads the list as it was.
bool CLexEntryRef::MergeFrom(const CLexEntryRef& other) {
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  return Write().MergeFrom(source.Read());
}

bool CLexEntryRef::MergeUnlessPresent(const CLexEntryRef& other) {
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  return Write().MergeUnlessPresent(source.Read());
}

void CLexEntryRef::SetSingleEntry(const CPoolString& text) {
  Write().SetSingleEntry(text);
}
bool CLexEntryRef::AddEntry(const CDictEntryRef& entry) {
  return Write().AddEntry(entry);
}
bool CLexEntryRef::SetEntry(uint32_t i, const CDictEntryRef& entry) {
  return Write().SetEntry(i, entry);
}

bool CLexEntryRef::SetEntryFrom(uint32_t i, const CLexEntryRef& other, uint32_t j) {
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  return Write().SetEntryFrom(i, source.Read(), j);
}

bool CLexEntryRef::EnsureCount(uint32_t n) {
  return Write().EnsureCount(n);
}
uint32_t CLexEntryRef::GetCount() const {
  return Read().GetCount();
}
CPoolString CLexEntryRef::GetFirstEntryText() const {
  return Read().GetFirstEntryText();
}
CPoolString CLexEntryRef::GetFirstEntryKey() const {
  return Read().GetFirstEntryKey();
}
CPoolString CLexEntryRef::GetWordText() const {
  return Read().GetWordText();
}
CPoolString CLexEntryRef::GetEntryText(uint32_t i, bool flag) const {
  return Read().GetEntryText(i, flag);
}
uint32_t CLexEntryRef::FindPos(uint8_t partOfSpeech) const {
  return Read().FindPos(partOfSpeech);
}
uint32_t CLexEntryRef::FindFirstNonPhrase() const {
  return Read().FindFirstNonPhrase();
}
const CDictEntryRef& CLexEntryRef::GetEntry(uint32_t i) const {
  return Read().GetEntry(i);
}
CPoolString CLexEntryRef::GetEntryKeyText(uint32_t i) const {
  return Read().GetEntryKeyText(i);
}
void CLexEntryRef::SetEntryText(uint32_t i, const CPoolString& text) {
  Write().SetEntryText(i, text);
}
void CLexEntryRef::SetEntryPos(uint32_t i, uint8_t partOfSpeech) {
  Write().SetEntryPos(i, partOfSpeech);
}
void CLexEntryRef::SetEntryFlag(uint32_t i, uint8_t flag) {
  Write().SetEntryFlag(i, flag);
}
void CLexEntryRef::SetEntryFeatures(uint32_t i, const CFeatureSet& features) {
  Write().SetEntryFeatures(i, features);
}
void CLexEntryRef::SetEntryFeature(uint32_t i, uint32_t k, uint8_t value) {
  Write().SetEntryFeature(i, k, value);
}
void CLexEntryRef::SetEntryAttributes(uint32_t i, const CAttrBitSet& attributes) {
  Write().SetEntryAttributes(i, attributes);
}
void CLexEntryRef::SetEntryBaseText(uint32_t i, const CPoolString& text) {
  Write().SetEntryBaseText(i, text);
}
void CLexEntryRef::SetEntryMark(uint32_t i, uint8_t mark) {
  Write().SetEntryMark(i, mark);
}
uint8_t CLexEntryRef::GetEntryPos(uint32_t i, bool phraseAware) const {
  return Read().GetEntryPos(i, phraseAware);
}
uint8_t CLexEntryRef::GetEntryFlag(uint32_t i) const {
  return Read().GetEntryFlag(i);
}
CFeatureSet CLexEntryRef::GetEntryFeatures(uint32_t i) const {
  return Read().GetEntryFeatures(i);
}
uint8_t CLexEntryRef::GetEntryFeature(uint32_t i, uint32_t k) const {
  return Read().GetEntryFeature(i, k);
}
CAttrBitSet CLexEntryRef::GetEntryAttributes(uint32_t i) const {
  return Read().GetEntryAttributes(i);
}
CPoolString CLexEntryRef::GetEntryBaseText(uint32_t i) const {
  return Read().GetEntryBaseText(i);
}
uint8_t CLexEntryRef::GetEntryMark(uint32_t i) const {
  return Read().GetEntryMark(i);
}
bool CLexEntryRef::IsPhraseEntry(uint32_t i) const {
  return Read().IsPhraseEntry(i);
}
bool CLexEntryRef::EntryHasAnyAttr(uint32_t i, const CAttrBitSet& attributes) const {
  return Read().EntryHasAnyAttr(i, attributes);
}
uint8_t CLexEntryRef::GetWordPos() const {
  return Read().GetWordPos();
}
CAttrBitSet CLexEntryRef::GetWordAttributes() const {
  return Read().GetWordAttributes();
}
CPoolString CLexEntryRef::GetWordBaseText() const {
  return Read().GetWordBaseText();
}
bool CLexEntryRef::OthersUnclassified() const {
  return Read().OthersUnclassified();
}
void CLexEntryRef::SetKeyText(const CPoolString& text) {
  Write().SetKeyText(text);
}
CPoolString CLexEntryRef::GetKeyText() const {
  return Read().GetKeyText();
}
void CLexEntryRef::SetSecondKeyText(const CPoolString& text) {
  Write().SetSecondKeyText(text);
}
bool CLexEntryRef::HasSecondKeyText() const {
  return Read().HasSecondKeyText();
}
CPoolString CLexEntryRef::GetSecondKeyText() const {
  return Read().GetSecondKeyText();
}
uint32_t CLexEntryRef::GetPositionCount() const {
  return Read().GetPositionCount();
}
CEntryPosition CLexEntryRef::GetPosition(uint32_t i) const {
  return Read().GetPosition(i);
}
bool CLexEntryRef::SetPosition(uint32_t i, const CEntryPosition& position) {
  return Write().SetPosition(i, position);
}
bool CLexEntryRef::AddPosition(const CEntryPosition& position) {
  return Write().AddPosition(position);
}
bool CLexEntryRef::SelectByPos(uint8_t partOfSpeech) {
  return Write().SelectByPos(partOfSpeech);
}
void CLexEntryRef::SelectEntry(uint32_t i) {
  Write().SelectEntry(i);
}
bool CLexEntryRef::SelectByText(const CPoolString& text) {
  return Write().SelectByText(text);
}
bool CLexEntryRef::SelectByPosAndText(const CPoolString& text, uint8_t partOfSpeech) {
  return Write().SelectByPosAndText(text, partOfSpeech);
}
CDictEntryRef CLexEntryRef::GetWordRecord() const {
  return Read().GetWordRecord();
}
bool CLexEntryRef::HasWordRecord() const {
  return Read().HasWordRecord();
}
int32_t CLexEntryRef::ExtraQuery1() const {
  return Read().ExtraQuery1();
}
void CLexEntryRef::ClearEntries() {
  Write().ClearEntries();
}

void CLexEntryRef::CopyEntriesFrom(const CLexEntryRef& other) {
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  Write().CopyEntriesFrom(source.Read());
}

void CLexEntryRef::CopyEntriesTo(CLexEntryRef& other) const {
  // Our list is held across the other's detach, in case both share it.
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = *this;
  source.Read().CopyEntriesTo(other.Write());
}

uint32_t CLexEntryRef::RemoveEntry(uint32_t i) {
  return Write().RemoveEntry(i);
}
void CLexEntryRef::ResetEntry(uint32_t i) {
  Write().ResetEntry(i);
}
int32_t CLexEntryRef::ExtraQuery2() const {
  return Read().ExtraQuery2();
}

// ---------------------------------------------------------------------------
// The handle kinds

CEntryListRef::CEntryListRef(int32_t sourceLanguage, int32_t targetLanguage) {
  AdoptList(NewObject<CEntryList>(sourceLanguage, targetLanguage));
  if (m_list == nullptr)
    m_error = kerr::kOutOfMemory;
}
CEntryListRef::~CEntryListRef() = default;
CLexEntryRef* CEntryListRef::CloneHandle() const {
  return CloneAs(*this);
}
void CEntryListRef::CreateList() {
  AdoptList(NewObject<CEntryList>(kLanguageNone, kLanguageNone));
}

CTranslationRef::CTranslationRef(int32_t, int32_t sourceLanguage, int32_t targetLanguage) {
  AdoptList(NewObject<CDictEntryList>(sourceLanguage, targetLanguage));
  if (m_list == nullptr)
    m_error = kerr::kOutOfMemory;
}
CTranslationRef::~CTranslationRef() = default;
CLexEntryRef* CTranslationRef::CloneHandle() const {
  return CloneAs(*this);
}
void CTranslationRef::CreateList() {
  AdoptList(NewObject<CDictEntryList>(kLanguageNone, kLanguageNone));
}

CKeyedEntryListRef::~CKeyedEntryListRef() = default;
CLexEntryRef* CKeyedEntryListRef::CloneHandle() const {
  return CloneAs(*this);
}
void CKeyedEntryListRef::CreateList() {
  AdoptList(NewObject<CKeyedEntryList>(kLanguageNone, kLanguageNone));
}

CWordEntryListRef::CWordEntryListRef(int32_t sourceLanguage, int32_t targetLanguage) {
  AdoptList(NewObject<CWordEntryList>(sourceLanguage, targetLanguage));
  if (m_list == nullptr)
    m_error = kerr::kOutOfMemory;
}
CWordEntryListRef::~CWordEntryListRef() = default;
CLexEntryRef* CWordEntryListRef::CloneHandle() const {
  return CloneAs(*this);
}
void CWordEntryListRef::CreateList() {
  AdoptList(NewObject<CWordEntryList>(kLanguageNone, kLanguageNone));
}
bool CWordEntryListRef::HasPositions() const {
  return Read().GetPositionCount() > 0;
}
