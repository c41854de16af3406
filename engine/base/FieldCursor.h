// A reader of the text fields of CPoolString ('~', the decimal length, '#',
// the characters) that walks a position through a shared copy of the text
// instead of deleting each field from the front, so reading n fields costs
// time linear in the text however many fields it holds.
//
// TakeField answers what CPoolString::TakeField would answer on the text
// that is left; a text that does not begin with a field head leaves the
// cursor where it is.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

class CFieldCursor {
public:
  explicit CFieldCursor(const CPoolString& text) : m_text(text) {}

  // Whether the rest begins with a complete field head.
  bool HasField() const;
  // The payload of the field at the cursor (fewer characters when the text
  // ends sooner); empty, the cursor unmoved, without a field head.
  CPoolString TakeField();
  // TakeField of a decimal number (ToNumber); false without a field head.
  bool TakeNumber(uint32_t& n);

  // The characters not read yet; the cursor moves to the end.
  CPoolString TakeRest();

  bool AtEnd() const { return m_position >= m_text.GetLength(); }
  // Characters not read yet.
  uint32_t Remaining() const;

private:
  CPoolString m_text;
  uint32_t m_position = 0;
};
