#include "engine/base/FieldCursor.h"

uint32_t CFieldCursor::Remaining() const {
  const uint32_t length = m_text.GetLength();
  return m_position < length ? length - m_position : 0;
}

bool CFieldCursor::HasField() const {
  uint32_t count = 0;
  return ReadFieldHead(m_text.GetText() + m_position, Remaining(), count) != 0;
}

CPoolString CFieldCursor::TakeField() {
  const uint32_t remaining = Remaining();
  uint32_t count = 0;
  const uint32_t head = ReadFieldHead(m_text.GetText() + m_position, remaining, count);
  CPoolString payload;
  if (head == 0)
    return payload;
  if (count > remaining - head)
    count = remaining - head;
  m_text.Mid(payload, m_position + head, count);
  m_position += head + count;
  return payload;
}

bool CFieldCursor::TakeNumber(uint32_t& n) {
  n = 0;
  if (!HasField())
    return false;
  (void)TakeField().ToNumber(n, 0);
  return true;
}

CPoolString CFieldCursor::TakeRest() {
  CPoolString rest;
  m_text.Mid(rest, m_position, Remaining());
  m_position = m_text.GetLength();
  return rest;
}
