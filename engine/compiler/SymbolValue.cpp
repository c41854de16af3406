#include "engine/compiler/SymbolValue.h"

#include <utility>

CSymbolValue::CSymbolValue(const CSymbolValue& other)
    : m_text(other.m_text),
      m_integer(other.m_integer),
      m_path(other.m_path),
      m_kind(other.m_kind),
      m_tuple(other.m_tuple),
      m_list(other.m_list),
      m_alternatives(other.m_alternatives) {
  m_error = other.m_error;
}

CSymbolValue& CSymbolValue::operator=(const CSymbolValue& other) {
  m_text = other.m_text;
  m_integer = other.m_integer;
  m_path = other.m_path;
  m_kind = other.m_kind;
  m_tuple = other.m_tuple;
  m_list = other.m_list;
  m_alternatives = other.m_alternatives;
  m_error = other.m_error;
  return *this;
}

CSymbolValue::CSymbolValue(CSymbolValue&& other) noexcept
    : m_text(other.m_text),
      m_integer(other.m_integer),
      m_path(other.m_path),
      m_kind(other.m_kind),
      m_tuple(other.m_tuple),
      m_list(std::move(other.m_list)),
      m_alternatives(std::move(other.m_alternatives)) {
  m_error = other.m_error;
}

CSymbolValue& CSymbolValue::operator=(CSymbolValue&& other) noexcept {
  if (this == &other)
    return *this;
  m_text = other.m_text;
  m_integer = other.m_integer;
  m_path = other.m_path;
  m_kind = other.m_kind;
  m_tuple = other.m_tuple;
  m_list = std::move(other.m_list);
  m_alternatives = std::move(other.m_alternatives);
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

CTuple CSymbolValue::GetTuple() const {
  return m_kind == kSymbolTuple ? m_tuple : CTuple();
}

CTupleList CSymbolValue::ToTupleList() const {
  switch (m_kind) {
    case kSymbolTuple: {
      CTupleList list;
      list.Append(m_tuple);
      return list;
    }
    case kSymbolTupleList:
      return m_list;
    default:
      return CTupleList();
  }
}

CTupleSetList CSymbolValue::ToTupleSets() const {
  switch (m_kind) {
    case kSymbolTuple:
    case kSymbolTupleList: {
      CTupleSetList alternatives;
      alternatives.Append(ToTupleList());
      return alternatives;
    }
    case kSymbolAlternatives:
      return m_alternatives;
    default:
      return CTupleSetList();
  }
}

void CSymbolValue::AndTuple(CTuple tuple) {
  switch (m_kind) {
    case kSymbolEmpty:
      m_list = CTupleList();
      m_list.Append(tuple);
      m_kind = kSymbolTupleList;
      break;
    case kSymbolTuple:
      m_list = CTupleList();
      m_list.Append(m_tuple);
      m_list.Append(tuple);
      m_kind = kSymbolTupleList;
      break;
    case kSymbolTupleList:
      m_list.Append(tuple);
      break;
    case kSymbolAlternatives:
      m_alternatives.AndTuple(tuple);
      break;
    default:  // integer, text and path values ignore a single tuple
      break;
  }
}

void CSymbolValue::AndTupleList(CTupleList list) {
  switch (m_kind) {
    case kSymbolTuple: {
      CTupleList joined;
      joined.Append(m_tuple);
      joined.AppendAll(list);
      m_list = joined;
      m_kind = kSymbolTupleList;
      break;
    }
    case kSymbolTupleList:
      m_list.AppendAll(list);
      break;
    case kSymbolAlternatives: {
      CTupleSetList single;
      single.Append(list);
      m_alternatives.AndSets(single);
      break;
    }
    default:
      m_list = list;
      m_kind = kSymbolTupleList;
      break;
  }
}

void CSymbolValue::AndTupleSets(CTupleSetList alternatives) {
  switch (m_kind) {
    case kSymbolTuple:
    case kSymbolTupleList: {
      CTupleSetList joined = ToTupleSets();
      joined.AndSets(alternatives);
      m_alternatives = joined;
      break;
    }
    case kSymbolAlternatives:
      m_alternatives.AndSets(alternatives);
      break;
    default:
      m_alternatives = alternatives;
      break;
  }
  m_kind = kSymbolAlternatives;
}

void CSymbolValue::AndValue(const CSymbolValue& other) {
  switch (other.m_kind) {
    case kSymbolTuple:
      AndTuple(other.m_tuple);
      break;
    case kSymbolTupleList:
      AndTupleList(other.m_list);
      break;
    case kSymbolAlternatives:
      AndTupleSets(other.m_alternatives);
      break;
    default:
      break;
  }
}

void CSymbolValue::OrValue(const CSymbolValue& other) {
  if (m_kind != kSymbolAlternatives) {
    m_alternatives = ToTupleSets();
    m_kind = kSymbolAlternatives;
  }
  m_alternatives.OrSets(other.ToTupleSets());
}

void CSymbolValue::MarkOptional(const CNodeIndexPath& position, uint8_t mark) {
  switch (m_kind) {
    case kSymbolTuple:
      m_list = ToTupleList();
      m_kind = kSymbolTupleList;
      m_list.SetOptionalMarks(position, mark);
      break;
    case kSymbolTupleList:
      m_list.SetOptionalMarks(position, mark);
      break;
    case kSymbolAlternatives:
      m_alternatives.SetOptionalMarks(position, mark);
      break;
    default:
      break;
  }
}

bool CTupleIterator::Next(CTuple& tuple) {
  tuple = CTuple();
  const uint32_t alternatives = m_alternatives.GetCount();
  if (m_alternative >= alternatives)
    return false;
  m_tupleIndex = m_tupleIndex == kBeforeFirst ? 0 : m_tupleIndex + 1;
  while (m_tupleIndex >= m_alternatives.GetAt(m_alternative).GetCount()) {
    ++m_alternative;
    m_tupleIndex = 0;
    if (m_alternative >= alternatives)
      return false;
  }
  tuple = m_alternatives.GetAt(m_alternative).GetAt(m_tupleIndex);
  return true;
}

void CTupleIterator::Reset() {
  m_alternative = 0;
  m_tupleIndex = kBeforeFirst;
}
