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

#define ENTRY_LIST_OTHER CLexEntryRef
#define ENTRY_LIST_OP(result, Name, params, args, kind, fallback) \
  result CLexEntryRef::Name params ENTRY_LIST_CONST(kind) {       \
    return ENTRY_LIST_ACCESS(kind)().Name args;                   \
  }
#define ENTRY_LIST_OP_REQUIRED(result, Name, params, args, kind) \
  ENTRY_LIST_OP(result, Name, params, args, kind, )
// Written out below.
#define ENTRY_LIST_OP_OTHER(result, Name, params, args, kind, fallback)
#include "engine/model/EntryListOps.def"

// The operations on another handle's list hold that list across the own
// detach, so that a handle merged or copied with a copy of itself reads the
// list as it was.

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

bool CLexEntryRef::SetEntryFrom(uint32_t i, const CLexEntryRef& other, uint32_t j) {
  CEntryListRef source;
  static_cast<CLexEntryRef&>(source) = other;
  return Write().SetEntryFrom(i, source.Read(), j);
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
