#include "engine/base/RuleValue.h"

namespace {

CPoolString Decimal(int32_t n) { return CPoolString::FromLong(n, 0, 0, ' '); }

// Integer arithmetic wraps like the 32-bit registers the rules were written for,
// without the undefined behaviour of signed overflow.
int32_t Wrap(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n))); }

}  // namespace

CRuleValue CRuleValue::FromInt(int32_t n) {
  CRuleValue value;
  value.m_kind = kValueInt;
  value.m_integer = n;
  return value;
}

CRuleValue CRuleValue::FromString(const CPoolString& text) {
  CRuleValue value;
  value.m_kind = kValueString;
  value.m_text = text;
  return value;
}

CRuleValue CRuleValue::FromParts(int32_t kind, int32_t integer, const CPoolString& text,
                                 int32_t leading) {
  CRuleValue value;
  value.m_leading = leading;
  value.m_kind = kind;
  value.m_integer = integer;
  value.m_text = text;
  return value;
}

CPoolString CRuleValue::ToString() const {
  switch (m_kind) {
    case kValueInt:
    case kValueBool:
      return Decimal(m_integer);
    case kValueString:
    case kValuePath:
      return m_text;
    default:
      return CPoolString();
  }
}

int32_t CRuleValue::ToInt() const {
  switch (m_kind) {
    case kValueInt:
    case kValueBool:
      return m_integer;
    case kValueString: {
      int32_t n = 0;
      (void)m_text.ToNumber(n, 0);  // false also for "0"; n is what counts
      return n;
    }
    default:
      return 0;
  }
}

bool CRuleValue::Equals(const CRuleValue& a, const CRuleValue& b) {
  if (a.m_kind != b.m_kind)
    return false;
  switch (a.m_kind) {
    case kValueNull:
      return true;
    case kValueInt:
      return a.m_integer == b.m_integer;
    case kValueString:
      return a.m_text.Compare(b.m_text, 0) == 3;
    case kValueBool:
      return (a.m_integer != 0) == (b.m_integer != 0);
    case kValuePath:
      return true;
    default:
      return false;
  }
}

CPoolString CRuleValue::KindName() const {
  switch (m_kind) {
    case kValueNull: return CPoolString("NULL");
    case kValueInt: return CPoolString("INT");
    case kValueString: return CPoolString("STR");
    case kValueBool: return CPoolString("BOOL");
    case kValuePath: return CPoolString("PATH");
    default: return CPoolString();
  }
}

CPoolString CRuleValue::DebugText() const {
  switch (m_kind) {
    case kValueNull: return CPoolString("NULL");
    case kValueInt: return "int(" + Decimal(m_integer) + ")";
    case kValueString: return "STR(" + m_text + ")";
    case kValueBool: return CPoolString(m_integer != 0 ? "BOOL(TRUE)" : "BOOL(FALSE)");
    case kValuePath: return "PATH(" + m_text + ")";
    default: return CPoolString();
  }
}

CPoolString CRuleValue::ToStorageText() const {
  switch (m_kind) {
    case kValueInt: return 'i' + Decimal(m_integer);
    case kValueString: return 's' + m_text;
    default: return CPoolString('@');
  }
}

void CRuleValue::FromStorageText(const CPoolString& text) {
  CPoolString rest;
  text.Mid(rest, 1, text.GetLength());
  switch (text.CharAt(0)) {
    case 'i': {
      int32_t n = 0;
      (void)rest.ToNumber(n, 0);
      *this = FromInt(n);
      break;
    }
    case 's':
      *this = FromString(rest);
      break;
    default:
      *this = CRuleValue();
      break;
  }
}

void CRuleValue::AddInPlace(const CRuleValue& other) {
  if (m_kind == kValueInt)
    m_integer = Wrap(int64_t{m_integer} + other.ToInt());
  else if (m_kind == kValueString)
    m_text.Append(other.ToString());
}

void CRuleValue::SubtractInPlace(const CRuleValue& other) {
  if (m_kind == kValueInt)
    m_integer = Wrap(int64_t{m_integer} - other.ToInt());
}

void CRuleValue::MultiplyInPlace(const CRuleValue& other) {
  if (m_kind == kValueInt)
    m_integer = Wrap(int64_t{m_integer} * other.ToInt());
}

void CRuleValue::DivideInPlace(const CRuleValue& other) {
  if (m_kind != kValueInt)
    return;
  const int32_t divisor = other.ToInt();
  if (divisor == 0)
    return;
  m_integer = Wrap(int64_t{m_integer} / divisor);  // INT_MIN / -1 wraps to INT_MIN
}

CRuleValue CRuleValue::Add(const CRuleValue& a, const CRuleValue& b) {
  CRuleValue result(a);
  result.AddInPlace(b);
  return result;
}

CRuleValue CRuleValue::Subtract(const CRuleValue& a, const CRuleValue& b) {
  CRuleValue result(a);
  result.SubtractInPlace(b);
  return result;
}

CRuleValue CRuleValue::Multiply(const CRuleValue& a, const CRuleValue& b) {
  CRuleValue result(a);
  result.MultiplyInPlace(b);
  return result;
}

CRuleValue CRuleValue::Divide(const CRuleValue& a, const CRuleValue& b) {
  CRuleValue result(a);
  result.DivideInPlace(b);
  return result;
}
