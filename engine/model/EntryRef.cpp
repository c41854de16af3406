#include "engine/model/EntryRef.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/model/CountedBody.h"

namespace {
// Placeholders of the edit operations: what a caller writes into one
// reaches no record, and it is emptied before every hand-out.
template <typename T, typename... Args>
T& FreshPlaceholder(T& slot, Args&&... args) {
  slot = T(std::forward<Args>(args)...);
  return slot;
}

// Stands for the other side of TakeFromRecord when that handle is empty.
CLexRecord& EmptyRecord() {
  static CLexRecord record;
  return record;
}
}  // namespace

CEntryRef::CEntryRef(const CEntryRef& other) : m_record(other.m_record), m_error(other.m_error) {
  ShareBody(m_record);
}

CEntryRef& CEntryRef::operator=(const CEntryRef& other) {
  if (this == &other)
    return *this;
  m_error = other.m_error;
  AssignBody(m_record, other.m_record);
  return *this;
}

CEntryRef::~CEntryRef() {
  CEntryRef::Release();
}

bool CEntryRef::IsEmpty() const {
  return m_record == nullptr;
}

void CEntryRef::Release() {
  DropBody(m_record);
}

void CEntryRef::Adopt(CLexRecord* record) {
  m_record = record;
  if (record == nullptr)
    m_error = kerr::kOutOfMemory;
  else
    record->m_refCount = 1;
}

void CEntryRef::Detach() {
  if (m_record == nullptr) {
    Create();
    if (m_record == nullptr)
      m_error = kerr::kOutOfMemory;
    return;
  }
  if (m_record->m_refCount == 1)
    return;
  CLexRecord* copy = m_record->Clone();
  --m_record->m_refCount;  // still shared by others, never the last
  m_record = nullptr;
  Adopt(copy);
}

CLexRecord* CEntryRef::Writable() {
  Detach();
  return m_record;
}

void CEntryRef::DeepAssign(const CEntryRef& other) {
  if (this == &other)
    return;
  Release();
  if (other.m_record == nullptr)
    return;
  m_error = other.m_error;
  Adopt(other.m_record->Clone());
}

CPoolString CEntryRef::GetFirstText() const {
  return m_record ? m_record->GetFirstText() : CPoolString();
}
CPoolString CEntryRef::GetSecondText() const {
  return m_record ? m_record->GetSecondText() : CPoolString();
}
uint8_t CEntryRef::GetFirstFlag() const {
  return m_record ? m_record->GetFlagByte() : 0;
}
CAttrBitSet CEntryRef::GetAttributes() const {
  return m_record ? m_record->GetAttributes() : CAttrBitSet();
}
CNamedValuesList CEntryRef::GetNamedValues() const {
  return m_record ? m_record->GetNamedValues() : CNamedValuesList();
}
CValueTableRef CEntryRef::GetValueTable() const {
  return m_record ? m_record->GetValueTable() : CValueTableRef();
}
CFeatureSet CEntryRef::GetFeatureSetA() const {
  return m_record ? m_record->GetFeatureSetA() : CFeatureSet(0);
}
CFeatureSet CEntryRef::GetFeatureSetB() const {
  return m_record ? m_record->GetFeatureSetB() : CFeatureSet(0);
}
CFeatureSet CEntryRef::GetFeatureSetC() const {
  return m_record ? m_record->GetFeatureSetC() : CFeatureSet(0);
}
uint8_t CEntryRef::GetPartOfSpeech() const {
  return m_record ? m_record->GetPartOfSpeech() : 0;
}

void CEntryRef::TakeFromRecord(const CPoolString& text, const CEntryRef& other, bool whole,
                               int32_t language) {
  // Hold the other's record across our detach: when both handles share it,
  // the detach gives us a clone and the other keeps the original.
  CPlainEntryRef source;
  static_cast<CEntryRef&>(source) = other;
  if (CLexRecord* record = Writable())
    record->TakeFromRecord(text, source.m_record ? *source.m_record : EmptyRecord(), whole,
                           language);
}

bool CEntryRef::TestAttr(const CAttrArg& arg) const {
  return m_record ? m_record->TestAttr(arg) : false;
}

bool CEntryRef::RemoveAttr(const CAttrArg& arg) {
  CLexRecord* record = Writable();
  return record ? record->RemoveAttr(arg) : false;
}

CPoolString& CEntryRef::EditText() {
  static CPoolString placeholder;
  CLexRecord* record = Writable();
  return record ? record->GetFirstText() : FreshPlaceholder(placeholder);
}
CPoolString& CEntryRef::EditSecondText() {
  static CPoolString placeholder;
  CLexRecord* record = Writable();
  return record ? record->GetSecondText() : FreshPlaceholder(placeholder);
}
uint8_t& CEntryRef::EditFlagByte() {
  static uint8_t placeholder;
  CLexRecord* record = Writable();
  if (record)
    return record->GetFlagByte();
  placeholder = 0;
  return placeholder;
}
CAttrBitSet& CEntryRef::EditAttrBits() {
  static CAttrBitSet placeholder;
  CLexRecord* record = Writable();
  return record ? record->GetAttributes() : FreshPlaceholder(placeholder);
}
CNamedValuesList& CEntryRef::EditValueList() {
  static CNamedValuesList placeholder;
  CLexRecord* record = Writable();
  if (record)
    return record->GetNamedValues();
  placeholder.Clear();
  placeholder.ClearError();
  return placeholder;
}
CValueTableRef& CEntryRef::EditValueTable() {
  static CValueTableRef placeholder;
  CLexRecord* record = Writable();
  return record ? record->GetValueTable() : FreshPlaceholder(placeholder);
}
CFeatureSet& CEntryRef::EditFeatureSetA() {
  static CFeatureSet placeholder(0);
  CLexRecord* record = Writable();
  return record ? record->GetFeatureSetA() : FreshPlaceholder(placeholder, 0);
}
CFeatureSet& CEntryRef::EditFeatureSetB() {
  static CFeatureSet placeholder(0);
  CLexRecord* record = Writable();
  return record ? record->GetFeatureSetB() : FreshPlaceholder(placeholder, 0);
}
CFeatureSet& CEntryRef::EditFlagSet() {
  static CFeatureSet placeholder(0);
  CLexRecord* record = Writable();
  return record ? record->GetFeatureSetC() : FreshPlaceholder(placeholder, 0);
}
uint8_t& CEntryRef::EditPosByte() {
  static uint8_t placeholder;
  CLexRecord* record = Writable();
  if (record)
    return record->GetPartOfSpeech();
  placeholder = 0;
  return placeholder;
}

CTextItemArray& CEntryRef::EditTextItems() {
  // Writes go to a placeholder of their own when the record keeps no text
  // items: the record's placeholder is what readers of any handle see.
  static CTextItemArray placeholder;
  CLexRecord* record = Writable();
  if (record) {
    CTextItemArray& items = record->GetTextItems();
    if (&items != &record->CLexRecord::GetTextItems())
      return items;
  }
  placeholder.Clear();
  placeholder.ClearError();
  return placeholder;
}

CPoolString CEntryRef::GetExtraText() const {
  return CPoolString();
}
CPoolString CEntryRef::GetDescription() const {
  return m_record ? m_record->Describe() : CPoolString("NULL");
}
int32_t CEntryRef::GetLanguage() const {
  return m_record ? m_record->GetLanguage() : kLanguageNone;
}

void CEntryRef::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                           int32_t language) {
  if (CLexRecord* record = Writable())
    record->SetLiteral(text, partOfSpeech, proper, language);
}

void CEntryRef::CollectSecondText(CNameList& names) const {
  if (m_record)
    m_record->CollectSecondText(names);
}

// An empty handle counts as marked.
uint8_t CEntryRef::GetMarkByte() const {
  return m_record ? m_record->GetMarkByte() : 1;
}
CPoolString CEntryRef::GetBaseText() const {
  return m_record ? m_record->GetBaseText() : CPoolString();
}
CPoolString CEntryRef::GetAltText() const {
  return m_record ? m_record->GetAltText() : CPoolString();
}

// Without a record these change nothing; with one they still detach, so
// that a record shared with other handles is never changed under them.
void CEntryRef::SetAltText(const CPoolString& text) {
  if (m_record == nullptr)
    return;
  if (CLexRecord* record = Writable())
    record->SetAltText(text);
}

uint8_t CEntryRef::GetKindByte() const {
  return m_record ? m_record->GetKindByte() : 0;
}
CNamedValuesList CEntryRef::CopyNamedValues() const {
  return m_record ? m_record->CopyNamedValues() : CNamedValuesList();
}
CUIntArray CEntryRef::GetNumberList() const {
  return m_record ? m_record->GetNumberList() : CUIntArray();
}
CPoolString CEntryRef::GetNote() const {
  return m_record ? m_record->GetNote() : CPoolString();
}
int32_t CEntryRef::GetSourceIndex() const {
  return m_record ? m_record->GetSourceIndex() : -1;
}

void CEntryRef::SetSourceIndex(int32_t index) {
  if (m_record == nullptr)
    return;
  if (CLexRecord* record = Writable())
    record->SetSourceIndex(index);
}

const CTextItemArray& CEntryRef::GetTextItems() const {
  static const CTextItemArray empty;
  return m_record ? m_record->GetTextItems() : empty;
}

CPoolString CEntryRef::GetLabel() const {
  return m_record ? m_record->GetLabel() : CPoolString();
}

void CEntryRef::SetMarkByte(uint8_t mark) {
  if (CLexRecord* record = Writable())
    record->SetMarkByte(mark);
}

char CEntryRef::GetSenseChar1() const {
  return m_record ? m_record->GetSenseChar1() : ' ';
}
char CEntryRef::GetSenseChar2() const {
  return m_record ? m_record->GetSenseChar2() : ' ';
}
int32_t CEntryRef::GetSenseNumber1() const {
  return m_record ? m_record->GetSenseNumber1() : 0;
}
CPoolString CEntryRef::GetSenseText() const {
  return m_record ? m_record->GetSenseText() : CPoolString();
}
int32_t CEntryRef::GetSenseNumber2() const {
  return m_record ? m_record->GetSenseNumber2() : 0;
}

void CEntryRef::SetKindByte(uint8_t kind) {
  if (CLexRecord* record = Writable())
    record->SetKindByte(kind);
}
void CEntryRef::SetSenseChar1(char c) {
  if (CLexRecord* record = Writable())
    record->SetSenseChar1(c);
}
void CEntryRef::SetSenseChar2(char c) {
  if (CLexRecord* record = Writable())
    record->SetSenseChar2(c);
}
void CEntryRef::SetSenseNumber1(int32_t n) {
  if (CLexRecord* record = Writable())
    record->SetSenseNumber1(n);
}
void CEntryRef::SetSenseText(const CPoolString& text) {
  if (CLexRecord* record = Writable())
    record->SetSenseText(text);
}
void CEntryRef::SetSenseNumber2(int32_t n) {
  if (CLexRecord* record = Writable())
    record->SetSenseNumber2(n);
}

CPlainEntryRef::~CPlainEntryRef() = default;

void CPlainEntryRef::Create() {
  Adopt(NewObject<CPlainRecord>());
}
