// Typed parameter values of the markup's format codes.
//
// Five kinds of value, each with a one-letter tag and a fixed text form
// (the letter, then the value text):
//   n  CQsxNumberValue   unsigned 16-bit   n + four digits (the last four)
//   v  CQsxLongValue     signed 32-bit     v + sign + eight digits
//   s  CQsxStringValue   a text            s + '"' + text, unescaped + '"'
//   b  CQsxBinaryValue   bytes             b + eight-digit count + escaped text
//   l  CQsxLogicalValue  0 or 1            l + one digit
// A binary value keeps its stored text: the count of the escaped text's
// characters in eight digits, then the bytes with NUL, line feed, carriage
// return, '<', '>' and '\' written as a backslash and three decimal digits,
// so that its bytes never put a tag character or a line break into the
// markup.
//
// A value is shared by reference count among CQsxParam handles and never
// changed through a handle; reading a parameter again makes a new value.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

enum EQsxValueType : int32_t {
  kQsxNoValue = 0,
  kQsxNumber = 1,
  kQsxLong = 2,
  kQsxString = 3,
  kQsxBinary = 4,
  kQsxLogical = 5,
};

class CQsxValue : public CEngineObject {
public:
  CQsxValue() = default;
  CQsxValue(const CQsxValue&) = delete;
  CQsxValue& operator=(const CQsxValue&) = delete;
  virtual ~CQsxValue() = default;

  virtual int32_t GetType() const = 0;
  // Sets the value from a value text (the text form after the letter).
  virtual void SetText(const CPoolString& text) = 0;
  virtual void SetNumber(int32_t number) = 0;
  virtual CPoolString GetText() const = 0;
  virtual int32_t GetNumber() const = 0;
  // A block from the engine allocator that the caller frees
  // (EngineFreeBytes), or null with length 0.
  virtual uint8_t* GetData(uint16_t& length) const = 0;
  virtual int32_t GetHash() const = 0;
  // The stored text of a binary value; the other kinds ignore it.
  virtual void SetRawText(const CPoolString& text) = 0;

  uint16_t m_refCount = 0;
};

class CQsxNumberValue : public CQsxValue {
public:
  explicit CQsxNumberValue(int32_t number = 0) : m_number(static_cast<uint16_t>(number)) {}
  int32_t GetType() const override { return kQsxNumber; }
  void SetText(const CPoolString& text) override;
  void SetNumber(int32_t number) override { m_number = static_cast<uint16_t>(number); }
  CPoolString GetText() const override;
  int32_t GetNumber() const override { return m_number; }
  uint8_t* GetData(uint16_t& length) const override;
  int32_t GetHash() const override { return 49 + m_number; }
  void SetRawText(const CPoolString&) override {}

private:
  uint16_t m_number;
};

class CQsxLongValue : public CQsxValue {
public:
  explicit CQsxLongValue(int32_t number = 0) : m_number(number) {}
  int32_t GetType() const override { return kQsxLong; }
  void SetText(const CPoolString& text) override;
  void SetNumber(int32_t number) override { m_number = number; }
  CPoolString GetText() const override;
  int32_t GetNumber() const override { return m_number; }
  uint8_t* GetData(uint16_t& length) const override;
  int32_t GetHash() const override;
  void SetRawText(const CPoolString&) override {}

private:
  int32_t m_number;
};

class CQsxStringValue : public CQsxValue {
public:
  CQsxStringValue() = default;
  explicit CQsxStringValue(const CPoolString& text) : m_text(text) {}
  int32_t GetType() const override { return kQsxString; }
  void SetText(const CPoolString& text) override { m_text = text; }
  void SetNumber(int32_t number) override;
  CPoolString GetText() const override { return m_text; }
  int32_t GetNumber() const override;
  uint8_t* GetData(uint16_t& length) const override;
  int32_t GetHash() const override;
  void SetRawText(const CPoolString&) override {}

private:
  CPoolString m_text;
};

class CQsxBinaryValue : public CQsxValue {
public:
  // Takes a stored text unchanged.
  explicit CQsxBinaryValue(const CPoolString& stored) : m_stored(stored) {}
  int32_t GetType() const override { return kQsxBinary; }
  void SetText(const CPoolString& text) override { m_stored = text; }
  void SetNumber(int32_t) override {}
  CPoolString GetText() const override { return m_stored; }
  int32_t GetNumber() const override { return 0; }
  uint8_t* GetData(uint16_t& length) const override;
  int32_t GetHash() const override;
  void SetRawText(const CPoolString& text) override { m_stored = text; }

  // The stored text of length bytes (the eight-digit count, then the
  // escaped bytes); "00000000" for a length of 0 or less. Refuses (false)
  // a block whose stored text would not stay below 65536 characters, or of
  // more than 32767 bytes.
  [[nodiscard]] static bool Encode(int32_t length, const uint8_t* bytes, CPoolString& stored);

private:
  CPoolString m_stored;
};

class CQsxLogicalValue : public CQsxValue {
public:
  explicit CQsxLogicalValue(int32_t number = 0) : m_value((number & 0xFFFF) != 0 ? 1 : 0) {}
  int32_t GetType() const override { return kQsxLogical; }
  void SetText(const CPoolString& text) override;
  void SetNumber(int32_t number) override { m_value = number != 0 ? 1 : 0; }
  CPoolString GetText() const override { return CPoolString(m_value != 0 ? "1" : "0"); }
  int32_t GetNumber() const override { return m_value; }
  uint8_t* GetData(uint16_t& length) const override;
  int32_t GetHash() const override { return 227 + m_value; }
  void SetRawText(const CPoolString&) override {}

private:
  uint16_t m_value;
};

// The handle through which codes hold their parameters. An empty parameter
// holds no value; it writes an empty text, so it leaves no trace in a code.
class CQsxParam {
public:
  CQsxParam() = default;
  // Type 1 a number, 2 a long, 5 a logical value; any other type an empty
  // parameter.
  CQsxParam(int32_t type, int32_t number);
  // A string value sharing the text (callers pass type 3).
  CQsxParam(int32_t type, const CPoolString& text);
  CQsxParam(int32_t type, const char* text) : CQsxParam(type, CPoolString(text)) {}
  // A binary value of the bytes (callers pass type 4); empty when the block
  // is too large for a stored text.
  CQsxParam(int32_t type, int32_t length, const uint8_t* bytes);
  CQsxParam(const CQsxParam& other);
  CQsxParam& operator=(const CQsxParam& other);
  ~CQsxParam() { Release(); }

  void Release();

  bool operator==(const CQsxParam& other) const;
  bool operator!=(const CQsxParam& other) const { return !(*this == other); }

  // 0, 0, empty text, 0 for an empty parameter.
  int32_t GetType() const { return m_value != nullptr ? m_value->GetType() : kQsxNoValue; }
  int32_t GetNumber() const { return m_value != nullptr ? m_value->GetNumber() : 0; }
  CPoolString GetText() const { return m_value != nullptr ? m_value->GetText() : CPoolString(); }
  int32_t GetHash() const { return m_value != nullptr ? m_value->GetHash() : 0; }
  bool IsEmpty() const { return m_value == nullptr; }
  // The decoded bytes of a binary value (the caller frees them with
  // EngineFreeBytes); null with length 0 for the other kinds.
  uint8_t* GetData(uint16_t& length) const;

  // The text form: letter and value text; empty for an empty parameter.
  CPoolString ToText() const;
  // Reads one parameter that begins at position and moves position past
  // what it read. On failure the parameter is empty; error word 501 when a
  // value could not be made or a logical letter lacks its digit.
  [[nodiscard]] bool FromText(CPoolString text, uint16_t& position);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  void Take(CQsxValue* value);

  int32_t m_error = 0;
  CQsxValue* m_value = nullptr;
};
