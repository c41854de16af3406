#include "engine/model/LexItem.h"

#include <new>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FieldCursor.h"
#include "engine/model/CountedBody.h"

CLexItem* CLexItem::Clone() const {
  return NewObject<CLexItem>(*this);
}

namespace {

CPoolString Signed(int32_t n) {
  return CPoolString::FromLong(n, 0, 0, ' ');
}
CPoolString Unsigned(uint32_t n) {
  return CPoolString::FromULong(n, 0, 0, ' ');
}

int32_t TakeSigned(CFieldCursor& rest) {
  int32_t n = 0;
  (void)rest.TakeField().ToNumber(n, 0);
  return n;
}

uint32_t TakeUnsigned(CFieldCursor& rest) {
  uint32_t n = 0;
  (void)rest.TakeField().ToNumber(n, 0);
  return n;
}

}  // namespace

CPoolString CLexItem::ToText() const {
  CPoolString text;
  text.AppendField(m_text3);
  text.AppendField(Signed(m_wordIndex));
  text.AppendField(Signed(m_secondIndex));
  text.AppendField(m_text4);
  text.AppendField(m_text2);
  text.AppendField(m_wordText);
  text.AppendField(Unsigned(m_flag1));
  text.AppendField(Unsigned(m_partOfSpeech));
  for (uint32_t code : m_codes)
    text.AppendField(Unsigned(code));
  text.AppendField(Unsigned(m_value));
  text.AppendField(Unsigned(m_options));
  return text;
}

void CLexItem::FromText(const CPoolString& text) {
  CFieldCursor rest(text);
  m_text3 = rest.TakeField();
  m_wordIndex = TakeSigned(rest);
  m_secondIndex = TakeSigned(rest);
  m_text4 = rest.TakeField();
  m_text2 = rest.TakeField();
  m_wordText = rest.TakeField();
  m_flag1 = static_cast<uint8_t>(TakeUnsigned(rest));
  m_partOfSpeech = static_cast<uint8_t>(TakeUnsigned(rest));
  for (uint32_t& code : m_codes)
    code = TakeUnsigned(rest);
  m_value = TakeUnsigned(rest);
  m_options = TakeUnsigned(rest);
}

CLexItemRef::CLexItemRef(const CLexItemRef& other) : m_error(other.m_error), m_item(other.m_item) {
  ShareBody(m_item);
}

CLexItemRef& CLexItemRef::operator=(const CLexItemRef& other) {
  m_error = other.m_error;
  AssignBody(m_item, other.m_item);
  return *this;
}

void CLexItemRef::Release() {
  DropBody(m_item);
}

void CLexItemRef::Detach() {
  if (!UnshareBody<CLexItem>(m_item))
    m_error = kerr::kOutOfMemory;
}

void CLexItemRef::Adopt(CLexItem* item) {
  Release();
  m_item = item;
  if (m_item != nullptr)
    m_item->m_refCount = 1;
}

CLexItem* CLexItemRef::Writable() {
  Detach();
  return m_item;
}

CPoolString CLexItemRef::GetWordText() const {
  return m_item ? m_item->m_wordText : CPoolString();
}
CPoolString CLexItemRef::GetText2() const {
  return m_item ? m_item->m_text2 : CPoolString();
}
CPoolString CLexItemRef::GetText3() const {
  return m_item ? m_item->m_text3 : CPoolString();
}
CPoolString CLexItemRef::GetText4() const {
  return m_item ? m_item->m_text4 : CPoolString();
}

void CLexItemRef::SetWordText(const CPoolString& text) {
  if (CLexItem* item = Writable())
    item->m_wordText = text;
}

void CLexItemRef::SetText2(const CPoolString& text) {
  if (CLexItem* item = Writable())
    item->m_text2 = text;
}

void CLexItemRef::SetText3(const CPoolString& text) {
  if (CLexItem* item = Writable())
    item->m_text3 = text;
}

void CLexItemRef::SetText4(const CPoolString& text) {
  if (CLexItem* item = Writable())
    item->m_text4 = text;
}

uint8_t CLexItemRef::GetFlag1() const {
  return m_item ? m_item->m_flag1 : 0;
}

void CLexItemRef::SetFlag1(uint8_t flag) {
  if (CLexItem* item = Writable())
    item->m_flag1 = flag;
}

uint8_t CLexItemRef::GetPartOfSpeech() const {
  return m_item ? m_item->m_partOfSpeech : 0;
}

void CLexItemRef::SetPartOfSpeech(uint8_t pos) {
  if (CLexItem* item = Writable())
    item->m_partOfSpeech = pos;
}

int32_t CLexItemRef::GetWordIndex() const {
  return m_item ? m_item->m_wordIndex : -1;
}

void CLexItemRef::SetWordIndex(int32_t index) {
  if (CLexItem* item = Writable())
    item->m_wordIndex = index;
}

int32_t CLexItemRef::GetSecondIndex() const {
  return m_item ? m_item->m_secondIndex : -1;
}

void CLexItemRef::SetSecondIndex(int32_t index) {
  if (CLexItem* item = Writable())
    item->m_secondIndex = index;
}

uint32_t CLexItemRef::GetCode(uint32_t n) const {
  if (m_item == nullptr || n < 1 || n > kLexItemCodes)
    return 0;
  return m_item->m_codes[n - 1] & kLexItemCodeValue;
}

bool CLexItemRef::IsCodeMarked(uint32_t n) const {
  if (m_item == nullptr || n < 1 || n > kLexItemCodes)
    return false;
  return (m_item->m_codes[n - 1] & kLexItemCodeMark) != 0;
}

void CLexItemRef::SetCode(uint32_t n, uint32_t value, bool marked) {
  if (n < 1 || n > kLexItemCodes)
    return;
  if (CLexItem* item = Writable())
    item->m_codes[n - 1] = marked ? value + kLexItemCodeMark : value;
}

uint32_t CLexItemRef::GetValue() const {
  return m_item ? m_item->m_value : 0;
}

void CLexItemRef::SetValue(uint32_t value) {
  if (CLexItem* item = Writable())
    item->m_value = value;
}

bool CLexItemRef::GetOptionA() const {
  return m_item && (m_item->m_options & kLexItemOptionA);
}
bool CLexItemRef::GetOptionB() const {
  return m_item && (m_item->m_options & kLexItemOptionB);
}
bool CLexItemRef::IsUnknownWord() const {
  return m_item && (m_item->m_options & kLexItemUnknown);
}

void CLexItemRef::SetOption(uint32_t bit, bool on) {
  if (CLexItem* item = Writable())
    item->m_options = on ? (item->m_options | bit) : (item->m_options & ~bit);
}

void CLexItemRef::SetOptionA(bool on) {
  SetOption(kLexItemOptionA, on);
}
void CLexItemRef::SetOptionB(bool on) {
  SetOption(kLexItemOptionB, on);
}
void CLexItemRef::SetUnknownWord(bool on) {
  SetOption(kLexItemUnknown, on);
}

CPoolString CLexItemRef::ToText() const {
  return m_item ? m_item->ToText() : CPoolString();
}

void CLexItemRef::FromText(const CPoolString& text) {
  Release();
  if (text.GetLength() == 0)
    return;
  Detach();
  if (m_item != nullptr)
    m_item->FromText(text);
}

CLexItemRef* CLexItemRef::VectorNew(uint32_t count) {
  void* storage = EngineAllocBytes(sizeof(CLexItemRef) * (count == 0 ? 1 : count));
  if (storage == nullptr)
    return nullptr;
  CLexItemRef* items = static_cast<CLexItemRef*>(storage);
  for (uint32_t i = 0; i < count; ++i)
    new (items + i) CLexItemRef();
  return items;
}

void CLexItemRef::VectorDelete(CLexItemRef* items, uint32_t count) {
  if (items == nullptr)
    return;
  for (uint32_t i = 0; i < count; ++i)
    items[i].~CLexItemRef();
  EngineFreeBytes(items);
}
