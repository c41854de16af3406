// Named values: a name with a list of rule values, and the list of them that
// a lexical record carries. Dictionaries store such a list as text:
// "+name=a,b+other=c".
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"

class CNamedValues {
public:
  CNamedValues() = default;
  // Parses one entry: an optional leading '+', the name and, after '=',
  // the values separated by ','.
  explicit CNamedValues(const CPoolString& text);
  CNamedValues(const CNamedValues& other) = default;
  CNamedValues& operator=(const CNamedValues& other) = default;
  ~CNamedValues() = default;

  // Same name (exact) and pairwise equal values.
  static bool Equals(const CNamedValues& a, const CNamedValues& b);
  // '+', the name, and when there are values '=' and their plain texts
  // separated by ','.
  CPoolString ToText() const;
  // Appends one value: a text of decimal digits only (also the empty text)
  // becomes INT, any other text STR. True when the array's error word is 0.
  static bool AddValueText(CRuleValueArray& values, const CPoolString& text);

  const CPoolString& GetName() const { return m_name; }
  void SetName(const CPoolString& name) { m_name = name; }
  const CRuleValueArray& GetValues() const { return m_values; }
  CRuleValueArray& GetValues() { return m_values; }

private:
  CPoolString m_name;
  CRuleValueArray m_values;
};

class CNamedValuesList : public CGrowArray<CNamedValues> {
public:
  CNamedValuesList() = default;
  CNamedValuesList(const CNamedValuesList& other) = default;
  CNamedValuesList& operator=(const CNamedValuesList& other) = default;

  // Appends one entry for every non-empty piece between '+' characters.
  void FromText(const CPoolString& text);
  CPoolString ToText() const;

  // The values of the first entry of that name, or the empty values of the
  // static default entry.
  const CRuleValueArray& FindValues(const CPoolString& name) const;
  bool HasName(const CPoolString& name) const;
  // NULL when the name is absent or has no values.
  CRuleValue GetFirstValue(const CPoolString& name) const;
  // Replaces the values of the first entry of that name; false for an absent
  // name (nothing is added), else whether the list's error word is 0.
  bool SetValues(const CPoolString& name, const CRuleValueArray& values);

  // Same count, and every entry of a has an equal entry in b (any order).
  static bool Equals(const CNamedValuesList& a, const CNamedValuesList& b);
  bool Contains(const CNamedValues& entry) const;

  void IntersectWith(const CNamedValuesList& other);
  void UniteWith(const CNamedValuesList& other);
  void SubtractWith(const CNamedValuesList& other);
  static CNamedValuesList Intersect(const CNamedValuesList& a, const CNamedValuesList& b);
  static CNamedValuesList Unite(const CNamedValuesList& a, const CNamedValuesList& b);
  static CNamedValuesList Subtract(const CNamedValuesList& a, const CNamedValuesList& b);
  static CNamedValuesList SymmetricDifference(const CNamedValuesList& a, const CNamedValuesList& b);
  static CNamedValuesList Concat(const CNamedValuesList& a, const CNamedValuesList& b);

private:
  int32_t IndexOfName(const CPoolString& name) const;
  // Keeps, in order, the entries that are (or are not) in `other`.
  void KeepWhere(const CNamedValuesList& other, bool inOther);
};
