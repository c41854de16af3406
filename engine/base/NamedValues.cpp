#include "engine/base/NamedValues.h"

namespace {

// The characters [start, end) of text, trimmed of blanks on both sides.
CPoolString TrimmedPiece(const CPoolString& text, uint32_t start, uint32_t end) {
  while (start < end && text.CharAt(start) == ' ')
    ++start;
  while (end > start && text.CharAt(end - 1) == ' ')
    --end;
  CPoolString piece;
  text.Mid(piece, start, end - start);
  return piece;
}

bool IsDigitsOnly(const CPoolString& text) {
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const char c = text.CharAt(i);
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

}  // namespace

CNamedValues::CNamedValues(const CPoolString& text) {
  const uint32_t length = text.GetLength();
  const uint32_t start = text.CharAt(0) == '+' ? 1 : 0;
  uint32_t equals = start;
  while (equals < length && text.CharAt(equals) != '=')
    ++equals;
  if (equals == length) {
    text.Mid(m_name, start, length - start);
    return;
  }
  m_name = TrimmedPiece(text, start, equals);
  uint32_t valueCount = 1;
  for (uint32_t i = equals + 1; i < length; ++i)
    valueCount += text.CharAt(i) == ',' ? 1 : 0;
  if (!m_values.Reserve(valueCount))
    return;
  uint32_t pieceStart = equals + 1;
  for (uint32_t i = pieceStart; i <= length; ++i) {
    if (i < length && text.CharAt(i) != ',')
      continue;
    if (!AddValueText(m_values, TrimmedPiece(text, pieceStart, i)))
      return;
    pieceStart = i + 1;
  }
}

bool CNamedValues::Equals(const CNamedValues& a, const CNamedValues& b) {
  if (a.m_name.Compare(b.m_name, 0) != 3)
    return false;
  if (a.m_values.GetCount() != b.m_values.GetCount())
    return false;
  for (uint32_t i = 0; i < a.m_values.GetCount(); ++i)
    if (!CRuleValue::Equals(a.m_values.At(i), b.m_values.At(i)))
      return false;
  return true;
}

CPoolString CNamedValues::ToText() const {
  CPoolString text('+');
  text.Append(m_name);
  for (uint32_t i = 0; i < m_values.GetCount(); ++i) {
    text.AppendChar(i == 0 ? '=' : ',');
    text.Append(m_values.At(i).ToString());
  }
  return text;
}

bool CNamedValues::AddValueText(CRuleValueArray& values, const CPoolString& text) {
  if (IsDigitsOnly(text))
    values.Append(CRuleValue::FromInt(static_cast<int32_t>(ParseDecimal(text.GetText()))));
  else
    values.Append(CRuleValue::FromString(text));
  return values.GetError() == 0;
}

void CNamedValuesList::FromText(const CPoolString& text) {
  const uint32_t length = text.GetLength();
  // Room for every piece at once, as for the values of one piece: growing
  // by a few entries per piece would copy the list over and over on a long
  // text.
  uint32_t pieces = 1;
  for (uint32_t i = 0; i < length; ++i)
    pieces += text.CharAt(i) == '+' ? 1 : 0;
  if (!Reserve(GetCount() + pieces))
    return;
  uint32_t pieceStart = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text.CharAt(i) != '+')
      continue;
    if (i > pieceStart) {
      CPoolString piece;
      text.Mid(piece, pieceStart, i - pieceStart);
      if (!Append(CNamedValues(piece)))
        return;
    }
    pieceStart = i + 1;
  }
}

CPoolString CNamedValuesList::ToText() const {
  CPoolString text;
  for (uint32_t i = 0; i < GetCount(); ++i)
    text.Append(At(i).ToText());
  return text;
}

int32_t CNamedValuesList::IndexOfName(const CPoolString& name) const {
  for (uint32_t i = 0; i < GetCount(); ++i)
    if (At(i).GetName().Compare(name, 0) == 3)
      return static_cast<int32_t>(i);
  return -1;
}

const CRuleValueArray& CNamedValuesList::FindValues(const CPoolString& name) const {
  const int32_t index = IndexOfName(name);
  return At(index < 0 ? GetCount() : static_cast<uint32_t>(index)).GetValues();
}

bool CNamedValuesList::HasName(const CPoolString& name) const {
  return IndexOfName(name) >= 0;
}

CRuleValue CNamedValuesList::GetFirstValue(const CPoolString& name) const {
  const CRuleValueArray& values = FindValues(name);
  if (values.GetCount() == 0)
    return CRuleValue();
  return values.At(0);
}

bool CNamedValuesList::SetValues(const CPoolString& name, const CRuleValueArray& values) {
  const int32_t index = IndexOfName(name);
  if (index < 0)
    return false;
  CNamedValues entry(At(static_cast<uint32_t>(index)));
  entry.GetValues() = values;
  SetAt(static_cast<uint32_t>(index), entry);
  return GetError() == 0;
}

bool CNamedValuesList::Contains(const CNamedValues& entry) const {
  for (uint32_t i = 0; i < GetCount(); ++i)
    if (CNamedValues::Equals(At(i), entry))
      return true;
  return false;
}

bool CNamedValuesList::Equals(const CNamedValuesList& a, const CNamedValuesList& b) {
  if (a.GetCount() != b.GetCount())
    return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i)
    if (!b.Contains(a.At(i)))
      return false;
  return true;
}

void CNamedValuesList::KeepWhere(const CNamedValuesList& other, bool inOther) {
  CNamedValuesList kept;
  for (uint32_t i = 0; i < GetCount(); ++i)
    if (other.Contains(At(i)) == inOther && !kept.Append(At(i)))
      break;
  *this = kept;
}

void CNamedValuesList::IntersectWith(const CNamedValuesList& other) {
  KeepWhere(other, true);
}

void CNamedValuesList::UniteWith(const CNamedValuesList& other) {
  for (uint32_t i = 0; i < other.GetCount(); ++i)
    if (!Contains(other.At(i)) && !Append(other.At(i)))
      return;
}

void CNamedValuesList::SubtractWith(const CNamedValuesList& other) {
  KeepWhere(other, false);
}

CNamedValuesList CNamedValuesList::Intersect(const CNamedValuesList& a, const CNamedValuesList& b) {
  CNamedValuesList result(a);
  result.IntersectWith(b);
  return result;
}

CNamedValuesList CNamedValuesList::Unite(const CNamedValuesList& a, const CNamedValuesList& b) {
  CNamedValuesList result(a);
  result.UniteWith(b);
  return result;
}

CNamedValuesList CNamedValuesList::Subtract(const CNamedValuesList& a, const CNamedValuesList& b) {
  CNamedValuesList result(a);
  result.SubtractWith(b);
  return result;
}

CNamedValuesList CNamedValuesList::SymmetricDifference(const CNamedValuesList& a,
                                                       const CNamedValuesList& b) {
  CNamedValuesList result(a);
  result.SubtractWith(b);
  for (uint32_t i = 0; i < b.GetCount(); ++i)
    if (!a.Contains(b.At(i)) && !result.Append(b.At(i)))
      break;
  return result;
}

CNamedValuesList CNamedValuesList::Concat(const CNamedValuesList& a, const CNamedValuesList& b) {
  CNamedValuesList result(a);
  for (uint32_t i = 0; i < b.GetCount(); ++i)
    if (!result.Append(b.At(i)))
      break;
  return result;
}
