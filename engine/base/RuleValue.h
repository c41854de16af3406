// Rule values and attribute arguments.
//
// CRuleValue is the one value type of the rule machine: procedure constants,
// stack entries, globals, synthesized attributes and named values are all
// rule values. A value is NULL, INT, STR, BOOL or PATH; copies share the text.
//
// CAttrArg is what the rule machine passes to every attribute test and
// attribute edit: a test kind, a part of speech and an operand value.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

enum ERuleValueKind : int32_t {
  kValueNull = 0,
  kValueInt = 1,
  kValueString = 2,
  kValueBool = 3,  // 0 false, anything else true
  kValuePath = 4,  // carries a text; all PATH values compare equal
};

class CRuleValue {
public:
  CRuleValue() = default;
  CRuleValue(const CRuleValue& other) = default;
  CRuleValue& operator=(const CRuleValue& other) = default;
  ~CRuleValue() = default;

  static CRuleValue FromInt(int32_t n);
  static CRuleValue FromString(const CPoolString& text);
  // Any kind, as the binary archive stores it (leading word included).
  static CRuleValue FromParts(int32_t kind, int32_t integer, const CPoolString& text,
                              int32_t leading = 0);

  int32_t GetKind() const { return m_kind; }
  bool IsNull() const { return m_kind == kValueNull; }
  int32_t GetLeadingWord() const { return m_leading; }
  // The stored fields as they are, whatever the kind.
  int32_t GetIntegerField() const { return m_integer; }
  const CPoolString& GetTextField() const { return m_text; }

  // INT, BOOL: the integer in decimal; STR, PATH: the text; NULL: empty.
  CPoolString ToString() const;
  // INT, BOOL: the integer; STR: the text's decimal value; NULL, PATH: 0.
  int32_t ToInt() const;

  // Different kinds never compare equal; see the source for each kind.
  static bool Equals(const CRuleValue& a, const CRuleValue& b);

  // "NULL", "INT", "STR", "BOOL", "PATH"; empty for any other kind.
  CPoolString KindName() const;
  // "NULL", "int(7)", "STR(abc)", "BOOL(TRUE)", "PATH(...)".
  CPoolString DebugText() const;

  // 'i' + decimal for INT, 's' + text for STR, "@" for every other kind.
  CPoolString ToStorageText() const;
  // Reverse of ToStorageText: INT, STR, or NULL for anything else.
  void FromStorageText(const CPoolString& text);

  // INT: integer arithmetic with the other's ToInt (wrapping on overflow);
  // STR: AddInPlace appends the other's ToString. Other kinds are unchanged.
  // A division by zero leaves the value unchanged.
  void AddInPlace(const CRuleValue& other);
  void SubtractInPlace(const CRuleValue& other);
  void MultiplyInPlace(const CRuleValue& other);
  void DivideInPlace(const CRuleValue& other);

  static CRuleValue Add(const CRuleValue& a, const CRuleValue& b);
  static CRuleValue Subtract(const CRuleValue& a, const CRuleValue& b);
  static CRuleValue Multiply(const CRuleValue& a, const CRuleValue& b);
  static CRuleValue Divide(const CRuleValue& a, const CRuleValue& b);

private:
  int32_t m_leading = 0;
  CPoolString m_text;
  int32_t m_integer = 0;
  int32_t m_kind = kValueNull;
};

using CRuleValueArray = CGrowArray<CRuleValue>;

// Test kinds of attribute tests and edits.
enum EAttrTestKind : int32_t {
  kPosTest = 144,         // the record's part of speech equals the argument's
  kAttrBitTest = 145,     // operand INT: lexical attribute bit 0..31
  kNamedValueTest = 146,  // operand STR: the record has a named value of that name
  kTextTest = 147,        // operand STR: the record's second text equals it
  kGenMorph = 148,        // operand INT: nominal (pos 1) or verbal feature code
  kCategoryTest = 149,    // answered by no record
  kSynthAttrTest = 150,   // a synthesized value equals the operand
  kMorphQuery = 151,      // operand INT: feature of the record's part of speech
};

class CAttrArg {
public:
  CAttrArg(int32_t testKind, int32_t partOfSpeech, const CRuleValue& operand)
      : m_testKind(testKind), m_partOfSpeech(partOfSpeech), m_operand(operand) {}

  int32_t GetLeadingWord() const { return m_leading; }
  int32_t GetTestKind() const { return m_testKind; }
  // The tests use the low 8 bits; 0 means the tested record's own.
  int32_t GetPartOfSpeech() const { return m_partOfSpeech; }
  const CRuleValue& GetOperand() const { return m_operand; }

private:
  int32_t m_leading = 0;
  int32_t m_testKind;
  int32_t m_partOfSpeech;
  CRuleValue m_operand;
};
