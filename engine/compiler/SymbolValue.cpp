#include "engine/compiler/SymbolValue.h"

CSymbolValue::CSymbolValue(const CSymbolValue& other)
    : m_text(other.m_text), m_integer(other.m_integer), m_path(other.m_path), m_kind(other.m_kind) {
  m_error = other.m_error;
}

CSymbolValue& CSymbolValue::operator=(const CSymbolValue& other) {
  m_text = other.m_text;
  m_integer = other.m_integer;
  m_path = other.m_path;
  m_kind = other.m_kind;
  m_error = other.m_error;
  return *this;
}

CPoolString CSymbolValue::Text() const {
  switch (m_kind) {
    case kSymbolInteger:
      return CPoolString::FromLong(m_integer);
    case kSymbolText:
      return m_text;
    default:
      return CPoolString();
  }
}

int32_t CSymbolValue::AsInt() const {
  switch (m_kind) {
    case kSymbolEmpty:
    case kSymbolInteger:
    case kSymbolPath:
      return m_integer;
    case kSymbolText: {
      int number = 0;
      (void)m_text.ToNumber(number);
      return number;
    }
    default:
      return 0;
  }
}

CRuleValue CSymbolValue::ToRuleValue() const {
  switch (m_kind) {
    case kSymbolInteger:
      return CRuleValue::FromInt(m_integer);
    case kSymbolText:
      return CRuleValue::FromString(m_text);
    default:
      return CRuleValue();
  }
}

CPoolString CSymbolValue::DebugText() const {
  return ":" + (m_kind == kSymbolPath ? m_path.ToText() : Text());
}

CNodePath CSymbolValue::GetPath() const {
  return m_kind == kSymbolPath ? m_path : CNodePath();
}

void CSymbolValue::AppendPath(CSymbolValue other) {
  if (m_kind != kSymbolPath) {
    m_path = CNodePath();
    m_kind = kSymbolPath;
  }
  if (other.m_kind != kSymbolPath)
    return;
  const CNodePath& tail = other.m_path;
  m_path.Steps().AppendAll(tail.Steps());
  if (tail.GetSelector() != 0)
    m_path.SetSelector(tail.GetSelector());
  if (tail.GetSide() != 0)
    m_path.SetSide(tail.GetSide());
  if (tail.GetPairIndex() != 0)
    m_path.SetPairIndex(tail.GetPairIndex());
  if (tail.GetTransIndex() != 0)
    m_path.SetTransIndex(tail.GetTransIndex());
  if (tail.GetPartOfSpeech() != 0)
    m_path.SetPartOfSpeech(tail.GetPartOfSpeech());
}
