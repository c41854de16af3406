#include "engine/model/LexRecord.h"

#include "engine/base/LanguageNumbers.h"
#include "engine/model/CheckedCopy.h"

// Each default that hands out a reference owns one placeholder. It is
// emptied before every hand-out, so that what one caller wrote into it
// never shows through to the next.
namespace {
template <typename T, typename... Args>
T& FreshPlaceholder(T& slot, Args&&... args) {
  slot = T(std::forward<Args>(args)...);
  return slot;
}
}  // namespace

CLexRecord* CLexRecord::Clone() const {
  return nullptr;
}
CLexRecord::~CLexRecord() = default;

CPoolString& CLexRecord::GetFirstText() {
  static CPoolString placeholder;
  return FreshPlaceholder(placeholder);
}
CPoolString& CLexRecord::GetSecondText() {
  static CPoolString placeholder;
  return FreshPlaceholder(placeholder);
}
uint8_t& CLexRecord::GetFlagByte() {
  static uint8_t placeholder;
  placeholder = 0;
  return placeholder;
}
CAttrBitSet& CLexRecord::GetAttributes() {
  static CAttrBitSet placeholder;
  return FreshPlaceholder(placeholder);
}
CNamedValuesList& CLexRecord::GetNamedValues() {
  static CNamedValuesList placeholder;
  placeholder.Clear();
  placeholder.ClearError();
  return placeholder;
}
CValueTableRef& CLexRecord::GetValueTable() {
  static CValueTableRef placeholder;
  return FreshPlaceholder(placeholder);
}
CFeatureSet& CLexRecord::GetFeatureSetA() {
  static CFeatureSet placeholder(0);
  return FreshPlaceholder(placeholder, 0);
}
CFeatureSet& CLexRecord::GetFeatureSetB() {
  static CFeatureSet placeholder(0);
  return FreshPlaceholder(placeholder, 0);
}
CFeatureSet& CLexRecord::GetFeatureSetC() {
  static CFeatureSet placeholder(0);
  return FreshPlaceholder(placeholder, 0);
}
uint8_t& CLexRecord::GetPartOfSpeech() {
  static uint8_t placeholder;
  placeholder = 0;
  return placeholder;
}
bool CLexRecord::TestAttr(const CAttrArg&) {
  return false;
}
bool CLexRecord::RemoveAttr(const CAttrArg&) {
  return false;
}
void CLexRecord::TakeFromRecord(const CPoolString&, CLexRecord&, bool, int32_t) {}
CPoolString CLexRecord::GetExtraText() {
  return CPoolString();
}
CPoolString CLexRecord::Describe() {
  return CPoolString();
}
int32_t CLexRecord::GetLanguage() {
  return kLanguageNone;
}
void CLexRecord::SetLiteral(const CPoolString&, uint8_t, bool, int32_t) {}
void CLexRecord::CollectSecondText(CNameList&) {}
uint8_t CLexRecord::GetMarkByte() {
  return 0;
}
CPoolString CLexRecord::GetBaseText() {
  return CPoolString();
}
CPoolString CLexRecord::GetAltText() {
  return CPoolString();
}
void CLexRecord::SetAltText(const CPoolString&) {}
uint8_t CLexRecord::GetKindByte() {
  return 0;
}
CNamedValuesList CLexRecord::CopyNamedValues() {
  return CNamedValuesList();
}
CUIntArray CLexRecord::GetNumberList() {
  return CUIntArray();
}
CPoolString CLexRecord::GetNote() {
  return CPoolString();
}
int32_t CLexRecord::GetSourceIndex() {
  return -1;
}
void CLexRecord::SetSourceIndex(int32_t) {}
CTextItemArray& CLexRecord::GetTextItems() {
  static CTextItemArray placeholder;
  placeholder.Clear();
  placeholder.ClearError();
  return placeholder;
}
CPoolString CLexRecord::GetLabel() {
  return CPoolString();
}
void CLexRecord::SetMarkByte(uint8_t) {}
char CLexRecord::GetSenseChar1() {
  return ' ';
}
char CLexRecord::GetSenseChar2() {
  return ' ';
}
int32_t CLexRecord::GetSenseNumber1() {
  return 0;
}
CPoolString CLexRecord::GetSenseText() {
  return CPoolString();
}
int32_t CLexRecord::GetSenseNumber2() {
  return 0;
}
void CLexRecord::SetKindByte(uint8_t) {}
void CLexRecord::SetSenseChar1(char) {}
void CLexRecord::SetSenseChar2(char) {}
void CLexRecord::SetSenseNumber1(int32_t) {}
void CLexRecord::SetSenseText(const CPoolString&) {}
void CLexRecord::SetSenseNumber2(int32_t) {}
CPoolString CLexRecord::GetFormNames() {
  return CPoolString();
}

CPlainRecord::CPlainRecord() : m_featureSet(0) {}
CPlainRecord::~CPlainRecord() = default;

bool CPlainRecord::CopyFailed(const CPlainRecord& source) const {
  if (m_namedValues.GetError() != 0 && source.m_namedValues.GetError() == 0)
    return true;
  // Each entry copies its own array of values.
  for (uint32_t i = 0; i < m_namedValues.GetCount(); ++i)
    if (m_namedValues.At(i).GetValues().GetError() != 0 &&
        source.m_namedValues.At(i).GetValues().GetError() == 0)
      return true;
  return false;
}

CLexRecord* CPlainRecord::Clone() const {
  return NewCheckedCopy(*this);
}

// A plain record has an extra text, and it is empty.
CPoolString CPlainRecord::GetExtraText() {
  return CPoolString("");
}
CPoolString CPlainRecord::Describe() {
  return m_firstText;
}
