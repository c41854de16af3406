#include "engine/markup/QsxCode.h"

#include "engine/base/Diagnostics.h"
#include "engine/markup/MarkupBlock.h"

CQsxCodeBody::~CQsxCodeBody() {
  DropParams();
}

void CQsxCodeBody::DropParams() {
  FreeMarkupBlock(m_params, m_capacity);
  m_params = nullptr;
  m_capacity = 0;
}

bool CQsxCodeBody::Reserve(uint16_t position) {
  if (position < m_capacity)
    return true;
  // Four slots beyond the position, or half as many again as are held, so
  // that a code read parameter by parameter grows in linear time.
  uint32_t extra = m_capacity / 2u > 4u ? m_capacity / 2u : 4u;
  uint32_t slots = static_cast<uint32_t>(position) + extra;
  if (slots > 0xFFFF && position < 0xFFFF)
    slots = 0xFFFF;
  if (slots > 0xFFFF) {
    DropParams();
    return false;
  }
  CQsxParam* grown = NewMarkupBlock<CQsxParam>(slots);
  if (grown == nullptr) {
    DropParams();
    return false;
  }
  for (uint16_t i = 0; i < m_capacity; ++i)
    grown[i] = m_params[i];
  DropParams();
  m_params = grown;
  m_capacity = static_cast<uint16_t>(slots);
  return true;
}

int32_t QsxCodeGroup(char category, char letter) {
  auto groupOf = [](char c) {
    switch (c) {
      case 'd':
        return 1;
      case 's':
        return 2;
      case 'p':
        return 3;
      case 'c':
        return 4;
      default:
        return 0;
    }
  };
  if (category == 'e') {
    int32_t group = groupOf(letter);
    return group != 0 ? group : 5;
  }
  return groupOf(category);
}

CQsxCode::CQsxCode(const char* letters, const CQsxParam& p1, const CQsxParam& p2,
                   const CQsxParam& p3, const CQsxParam& p4, const CQsxParam& p5,
                   const CQsxParam& p6) {
  CQsxCodeBody* body = NewObject<CQsxCodeBody>();
  if (body == nullptr)
    return;
  body->m_refCount = 1;
  body->m_category = letters[0];
  body->m_letter = letters[0] != '\0' ? letters[1] : '\0';
  body->m_on = letters[0] != '\0' && letters[1] != '\0' && letters[2] == '1';
  body->m_group = QsxCodeGroup(body->m_category, body->m_letter);
  m_body = body;
  if (!body->Reserve(5))  // ten slots for the six positions
    return;
  const CQsxParam* given[] = {&p1, &p2, &p3, &p4, &p5, &p6};
  for (uint16_t i = 0; i < 6; ++i)
    body->m_params[i] = *given[i];
  body->m_count = 6;
}

CQsxCode::CQsxCode(const CQsxCode& other) : m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->m_refCount;
}

CQsxCode& CQsxCode::operator=(const CQsxCode& other) {
  if (m_body == other.m_body)
    return *this;
  CQsxCodeBody* body = other.m_body;
  if (body != nullptr)
    ++body->m_refCount;
  Clear();
  m_body = body;
  return *this;
}

void CQsxCode::Clear() {
  CQsxCodeBody* body = m_body;
  m_body = nullptr;
  if (body != nullptr && --body->m_refCount == 0)
    DeleteObject(body);
}

bool CQsxCode::Detach() {
  if (m_body != nullptr && m_body->m_refCount < 2)
    return true;
  CQsxCodeBody* own = NewObject<CQsxCodeBody>();
  if (own == nullptr) {
    ReportMessage("Out of Memory");
    return false;
  }
  own->m_refCount = 1;
  if (m_body != nullptr) {
    own->m_category = m_body->m_category;
    own->m_letter = m_body->m_letter;
    own->m_group = m_body->m_group;
    own->m_on = m_body->m_on;
    own->m_count = m_body->m_count;
    uint32_t slots = static_cast<uint32_t>(m_body->m_count) + 4;
    if (slots <= 0xFFFF) {
      own->m_params = NewMarkupBlock<CQsxParam>(slots);
      if (own->m_params == nullptr) {
        DeleteObject(own);
        ReportMessage("Out of Memory");
        return false;
      }
      own->m_capacity = static_cast<uint16_t>(slots);
      for (uint16_t i = 0; i < m_body->m_count && i < m_body->m_capacity; ++i)
        own->m_params[i] = m_body->m_params[i];
    }
    --m_body->m_refCount;
  }
  m_body = own;
  return true;
}

uint8_t CQsxCode::GetCategory() const {
  return m_body != nullptr ? static_cast<uint8_t>(m_body->m_category) : 0;
}

uint8_t CQsxCode::GetLetter() const {
  return m_body != nullptr ? static_cast<uint8_t>(m_body->m_letter) : 0;
}

int32_t CQsxCode::GetSwitch() const {
  return m_body == nullptr || m_body->m_on ? 1 : 0;
}

int32_t CQsxCode::GetGroup() const {
  return m_body != nullptr ? m_body->m_group : 0;
}

CQsxParam CQsxCode::GetParam(int16_t position) const {
  if (m_body == nullptr || position < 0 || position >= m_body->m_count ||
      position >= m_body->m_capacity)
    return CQsxParam();
  return m_body->m_params[position];
}

CPoolString CQsxCode::ToText() const {
  if (m_body == nullptr)
    return CPoolString();
  CPoolString text("<");
  text.AppendChar(m_body->m_category);
  text.AppendChar(m_body->m_letter);
  text.AppendChar(m_body->m_on ? '1' : '0');
  uint32_t reserved = 0;
  for (uint16_t i = 0; i < m_body->m_count && i < m_body->m_capacity; ++i)
    AppendDoubling(text, m_body->m_params[i].ToText(), reserved);
  text.AppendChar('>');
  return text;
}

int32_t CQsxCode::GetHash() const {
  if (m_body == nullptr)
    return 0;
  uint32_t hash = static_cast<uint8_t>(m_body->m_category);
  hash += static_cast<uint8_t>(m_body->m_letter);
  for (uint16_t i = 0; i < m_body->m_count; ++i)
    hash += static_cast<uint32_t>(GetParam(static_cast<int16_t>(i)).GetHash());
  return static_cast<int32_t>(hash);
}

bool CQsxCode::operator==(const CQsxCode& other) const {
  if (m_body == nullptr || other.m_body == nullptr)
    return m_body == other.m_body;
  if (m_body->m_category != other.m_body->m_category || m_body->m_letter != other.m_body->m_letter)
    return false;
  for (uint16_t i = 0; i < m_body->m_count; ++i) {
    int16_t position = static_cast<int16_t>(i);
    if (GetParam(position) != other.GetParam(position))
      return false;
  }
  return true;
}

void CQsxCode::SetSwitch(bool on) {
  if (Detach())
    m_body->m_on = on;
}

void CQsxCode::SetParam(int16_t position, const CQsxParam& param) {
  if (position < 0 || !Detach())
    return;
  uint16_t at = static_cast<uint16_t>(position);
  if (!m_body->Reserve(at))
    return;
  m_body->m_params[at] = param;
  if (at >= m_body->m_count)
    m_body->m_count = static_cast<uint16_t>(at + 1);
}

void CQsxCode::AddParam(const CQsxParam& param) {
  uint16_t count = GetParamCount();
  if (count <= 0x7FFF)
    SetParam(static_cast<int16_t>(count), param);
}

void CQsxCode::SetFields(int32_t group, char letter, bool on) {
  if (!Detach())
    return;
  m_body->m_group = group;
  m_body->m_letter = letter;
  m_body->m_on = on;
}

bool CQsxCode::FromText(CPoolString text) {
  if (!Detach())
    return false;
  uint32_t length = text.GetLength();
  auto at = [&](uint32_t i) { return i < length ? static_cast<char>(text.CharAt(i)) : '\0'; };
  if (at(0) != '<')
    return false;
  char category = at(1);
  char letter = at(2);
  if (category == 'd' || category == 's' || category == 'p' || category == 'c' || category == 'e')
    m_body->m_group = QsxCodeGroup(category, letter);
  m_body->m_category = category;
  m_body->m_letter = letter;
  m_body->m_on = at(3) == '1';
  uint16_t position = 4;
  uint16_t end = position;
  for (int16_t k = 0; k >= 0; ++k) {
    CQsxParam param;
    if (!param.FromText(text, position))
      break;
    SetParam(k, param);
    end = position;
  }
  return at(end) == '>';
}
