#include "engine/markup/QsxParam.h"

#include "engine/markup/MarkupErrors.h"

namespace {

// Fills places characters with the last decimal digits of value, zero-filled.
void WriteDigits(char* out, uint32_t value, int places) {
  for (int i = places - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Characters taken as signed bytes, summed with 32-bit wrap.
uint32_t SumOfCharacters(const CPoolString& text) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < text.GetLength(); ++i)
    sum += static_cast<uint32_t>(static_cast<int32_t>(text.CharAt(i)));
  return sum;
}

int32_t DecimalValue(const CPoolString& text) {
  return ParseDecimal(text.GetText());
}

uint8_t* NoData(uint16_t& length) {
  length = 0;
  return nullptr;
}

// The byte of an escape's three digits; a backslash for any other three.
uint8_t EscapedByte(char a, char b, char c) {
  struct Escape {
    const char* digits;
    uint8_t byte;
  };
  static constexpr Escape kEscapes[] = {{"000", 0},   {"010", 10},  {"013", 13},
                                        {"060", '<'}, {"062", '>'}, {"092", '\\'}};
  for (const Escape& escape : kEscapes)
    if (escape.digits[0] == a && escape.digits[1] == b && escape.digits[2] == c)
      return escape.byte;
  return '\\';
}

bool NeedsEscape(uint8_t byte) {
  return byte == 0 || byte == 10 || byte == 13 || byte == '<' || byte == '>' || byte == '\\';
}

}  // namespace

// --- Number ---

void CQsxNumberValue::SetText(const CPoolString& text) {
  m_number = static_cast<uint16_t>(DecimalValue(text));
}

CPoolString CQsxNumberValue::GetText() const {
  char digits[5] = {};
  WriteDigits(digits, m_number, 4);
  return CPoolString(digits);
}

uint8_t* CQsxNumberValue::GetData(uint16_t& length) const {
  return NoData(length);
}

// --- Long ---

void CQsxLongValue::SetText(const CPoolString& text) {
  m_number = DecimalValue(text);
}

CPoolString CQsxLongValue::GetText() const {
  char digits[10] = {};
  uint32_t magnitude = static_cast<uint32_t>(m_number);
  digits[0] = '+';
  if (m_number < 0) {
    digits[0] = '-';
    magnitude = 0u - magnitude;
  }
  WriteDigits(digits + 1, magnitude, 8);
  return CPoolString(digits);
}

uint8_t* CQsxLongValue::GetData(uint16_t& length) const {
  return NoData(length);
}

int32_t CQsxLongValue::GetHash() const {
  return static_cast<int32_t>(43u + static_cast<uint32_t>(m_number));
}

// --- String ---

void CQsxStringValue::SetNumber(int32_t number) {
  char byte = static_cast<char>(number & 0xFF);
  m_text = byte != 0 ? CPoolString(byte) : CPoolString();
}

int32_t CQsxStringValue::GetNumber() const {
  return DecimalValue(m_text);
}

uint8_t* CQsxStringValue::GetData(uint16_t& length) const {
  return NoData(length);
}

int32_t CQsxStringValue::GetHash() const {
  return static_cast<int32_t>(82u + SumOfCharacters(m_text));
}

// --- Binary ---

bool CQsxBinaryValue::Encode(int32_t length, const uint8_t* bytes, CPoolString& stored) {
  if (length > 32767)
    return false;
  CPoolString escaped;
  // Room for the whole escaped text at once, so that it grows no more.
  uint32_t room = 0;
  for (int32_t i = 0; i < length; ++i)
    room += NeedsEscape(bytes[i]) ? 4u : 1u;
  if (room > 0 && !escaped.Reserve(room + 1))
    return false;
  for (int32_t i = 0; i < length; ++i) {
    uint8_t byte = bytes[i];
    if (NeedsEscape(byte)) {
      char escape[5] = {'\\'};
      WriteDigits(escape + 1, byte, 3);
      for (int32_t k = 0; k < 4; ++k)
        escaped.AppendChar(escape[k]);
    } else {
      escaped.AppendChar(static_cast<char>(byte));
    }
  }
  if (escaped.GetLength() + 8 >= 65536)
    return false;
  char count[9] = {};
  WriteDigits(count, escaped.GetLength(), 8);
  stored = CPoolString(count) + escaped;
  return true;
}

// The stored text after its eight count digits, each escape giving one
// byte. The count digits are not consulted. The block holds exactly the
// bytes decoded: a text that ends inside an escape, or an escape whose
// backslash begins another, gives fewer bytes than a count of backslashes
// would say, and a text shorter than its count field gives none.
uint8_t* CQsxBinaryValue::GetData(uint16_t& length) const {
  length = 0;
  uint32_t n = m_stored.GetLength();
  if (n <= 8)
    return nullptr;
  uint8_t* block = static_cast<uint8_t*>(EngineAllocBytes(n - 8));
  if (block == nullptr)
    return nullptr;
  auto at = [&](uint32_t i) { return i < n ? static_cast<char>(m_stored.CharAt(i)) : '\0'; };
  uint32_t out = 0;
  for (uint32_t i = 8; i < n;) {
    char c = at(i);
    if (c == '\\') {
      block[out++] = EscapedByte(at(i + 1), at(i + 2), at(i + 3));
      i += 4;
    } else {
      block[out++] = static_cast<uint8_t>(c);
      i += 1;
    }
  }
  length = static_cast<uint16_t>(out);
  return block;
}

int32_t CQsxBinaryValue::GetHash() const {
  return static_cast<int32_t>(140u + SumOfCharacters(m_stored));
}

// --- Logical ---

void CQsxLogicalValue::SetText(const CPoolString& text) {
  m_value = text.GetLength() > 0 && text.CharAt(0) == '0' ? 0 : 1;
}

uint8_t* CQsxLogicalValue::GetData(uint16_t& length) const {
  return NoData(length);
}

// --- The handle ---

CQsxParam::CQsxParam(int32_t type, int32_t number) {
  switch (type) {
    case kQsxNumber:
      Take(NewObject<CQsxNumberValue>(number));
      break;
    case kQsxLong:
      Take(NewObject<CQsxLongValue>(number));
      break;
    case kQsxLogical:
      Take(NewObject<CQsxLogicalValue>(number));
      break;
    default:
      break;
  }
}

CQsxParam::CQsxParam(int32_t, const CPoolString& text) {
  Take(NewObject<CQsxStringValue>(text));
}

CQsxParam::CQsxParam(int32_t, int32_t length, const uint8_t* bytes) {
  CPoolString stored;
  if (CQsxBinaryValue::Encode(length, bytes, stored))
    Take(NewObject<CQsxBinaryValue>(stored));
}

CQsxParam::CQsxParam(const CQsxParam& other) : m_value(other.m_value) {
  if (m_value != nullptr)
    ++m_value->m_refCount;
}

CQsxParam& CQsxParam::operator=(const CQsxParam& other) {
  if (m_value == other.m_value)
    return *this;
  CQsxValue* value = other.m_value;
  if (value != nullptr)
    ++value->m_refCount;
  Release();
  m_value = value;
  return *this;
}

void CQsxParam::Take(CQsxValue* value) {
  Release();
  if (value != nullptr)
    value->m_refCount = 1;
  m_value = value;
}

void CQsxParam::Release() {
  CQsxValue* value = m_value;
  m_value = nullptr;
  if (value != nullptr && --value->m_refCount == 0)
    DeleteObject(value);
}

uint8_t* CQsxParam::GetData(uint16_t& length) const {
  if (m_value == nullptr)
    return NoData(length);
  return m_value->GetData(length);
}

bool CQsxParam::operator==(const CQsxParam& other) const {
  if (m_value == nullptr || other.m_value == nullptr)
    return m_value == other.m_value;
  int32_t type = m_value->GetType();
  if (type != other.m_value->GetType())
    return false;
  if (type == kQsxString || type == kQsxBinary)
    return m_value->GetText().Compare(other.m_value->GetText(), kCompareExact) == kCompareEqual;
  return m_value->GetNumber() == other.m_value->GetNumber();
}

CPoolString CQsxParam::ToText() const {
  if (m_value == nullptr)
    return CPoolString();
  static constexpr char kLetters[] = {' ', 'n', 'v', 's', 'b', 'l'};
  int32_t type = m_value->GetType();
  char letter = type >= kQsxNumber && type <= kQsxLogical ? kLetters[type] : ' ';
  if (type == kQsxString)
    return CPoolString("s\"") + m_value->GetText() + '"';
  return letter + m_value->GetText();
}

bool CQsxParam::FromText(CPoolString text, uint16_t& position) {
  Release();
  uint32_t length = text.GetLength();
  auto at = [&](uint32_t i) { return i < length ? static_cast<char>(text.CharAt(i)) : '\0'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Takes `places` digits; false with the position on the first non-digit.
  auto takeDigits = [&](int places, uint32_t& value) {
    value = 0;
    for (int i = 0; i < places; ++i) {
      char c = at(position);
      if (!isDigit(c))
        return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
      ++position;
    }
    return true;
  };

  char letter = at(position);
  ++position;
  CQsxValue* value = nullptr;
  switch (letter) {
    case 'n': {
      uint32_t number = 0;
      if (!takeDigits(4, number))
        return false;
      value = NewObject<CQsxNumberValue>(static_cast<int32_t>(number));
      break;
    }
    case 'v': {
      char sign = at(position);
      ++position;
      if (sign != '+' && sign != '-')
        return false;
      uint32_t number = 0;
      if (!takeDigits(8, number))
        return false;
      int32_t signedNumber = static_cast<int32_t>(number);
      value = NewObject<CQsxLongValue>(sign == '-' ? -signedNumber : signedNumber);
      break;
    }
    case 's': {
      char quote = at(position);
      ++position;
      if (quote != '"')
        return false;
      uint32_t start = position;
      while (at(position) != '"') {
        if (at(position) == '\0' || position == 0xFFFF)
          return false;
        ++position;
      }
      CPoolString inner;
      text.Mid(inner, start, position - start);
      ++position;
      value = NewObject<CQsxStringValue>(inner);
      break;
    }
    case 'b': {
      uint32_t start = position;
      while (position < length && position < 0xFFFF && at(position) != '>')
        ++position;
      CPoolString stored;
      text.Mid(stored, start, position - start);
      value = NewObject<CQsxBinaryValue>(stored);
      break;
    }
    case 'l': {
      char digit = at(position);
      if (digit != '0' && digit != '1') {
        m_error = kmarkup::kMarkupNoMemory;
        return false;
      }
      ++position;
      value = NewObject<CQsxLogicalValue>(digit - '0');
      break;
    }
    default:
      return false;
  }
  if (value == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  Take(value);
  return true;
}
