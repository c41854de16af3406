#include "engine/lexicon/IndexRecord.h"

#include <cstring>
#include <string>

#include "engine/lexicon/LexiconErrors.h"

CIndexRecord::~CIndexRecord() = default;

uint8_t* CIndexRecord::GetData() {
  return m_data;
}

uint32_t CIndexRecord::GetLength() {
  if (m_data == nullptr || m_capacity == 0)
    return 0;
  return static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(m_data), m_capacity)) + 1;
}

void CIndexRecord::Clear() {
  m_key = CPoolString();
  m_items.Clear();
}

CPoolString CIndexRecord::GetKey() {
  return m_key;
}

void CIndexRecord::SetKey(const CPoolString& key) {
  m_key = key;
}

void CIndexRecord::SetKeyAndItems(const CPoolString& key, const CTextItemArray& items) {
  m_key = key;
  m_items = items;
}

void CIndexRecord::GetKeyAndItems(CPoolString& key, CTextItemArray& items) const {
  key = m_key;
  key.TrimLeft(' ');
  key.TrimRight(' ');
  items = m_items;
}

namespace {

uint8_t CodeByte(const CTextItem& item) {
  return static_cast<uint8_t>((item.codeA & 31) * 8 + (item.codeB & 7));
}

bool SameWord(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

}  // namespace

void CIndexRecord::Write() {
  std::string out;
  const char* key = m_key.GetText();
  const uint32_t keyLength = m_key.GetLength();
  const uint32_t count = m_items.GetCount();
  for (uint32_t i = 0; i < count;) {
    const CTextItem& item = m_items.At(i);
    const CPoolString& word = item.text;
    if (word.IsEmpty()) {
      ++i;
      continue;
    }
    const char* text = word.GetText();
    const uint32_t length = word.GetLength();
    for (uint32_t c = 0; c < length; ++c)
      if (static_cast<uint8_t>(text[c]) >= 0x80) {
        m_error = kRecordTooLong;
        return;
      }
    const int32_t value = item.number;
    if (value < 0 || value > 32767 || value == 0x7F00) {
      m_error = kRecordTooLong;
      return;
    }
    uint32_t shared = 0;
    while (shared < length && shared < keyLength && shared < 126 && text[shared] == key[shared])
      ++shared;
    if (!out.empty())
      out.push_back(',');
    out.push_back(static_cast<char>(shared + 1));
    out.append(text + shared, length - shared);
    out.back() = static_cast<char>(static_cast<uint8_t>(out.back()) | 0x80);
    uint8_t low = static_cast<uint8_t>(value & 0xFF);
    uint8_t high = static_cast<uint8_t>(value >> 8);
    if (low == 0) {
      low = 0xFF;
      high = static_cast<uint8_t>(high + 0x80);
    }
    if (high == 0)
      high = 0xFF;
    out.push_back(static_cast<char>(low));
    out.push_back(static_cast<char>(high));
    const size_t countAt = out.size();
    out.push_back(0);
    uint32_t codes = 0;
    while (i < count && codes < 255 && SameWord(m_items.At(i).text, word)) {
      uint8_t code = CodeByte(m_items.At(i));
      if (code == 0) {
        m_error = kRecordTooLong;
        return;
      }
      out.push_back(static_cast<char>(code));
      ++codes;
      ++i;
    }
    out[countAt] = static_cast<char>(codes);
  }
  if (out.size() + 1 > kRecordLimit) {
    m_error = kRecordTooLong;
    return;
  }
  const uint32_t size = static_cast<uint32_t>(out.size());
  uint8_t* data = Reserve(size + 2);
  if (data == nullptr)
    return;
  if (size != 0)
    std::memcpy(data, out.data(), size);
  data[size] = 0;
  m_stored = size + 1;
}

void CIndexRecord::Read() {
  m_items.Clear();
  const uint8_t* bytes = m_data;
  const uint32_t end = m_data == nullptr ? 0 : m_stored;
  const char* key = m_key.GetText();
  const uint32_t keyLength = m_key.GetLength();
  uint32_t pos = 0;
  auto fail = [this]() {
    m_items.Clear();
    m_error = kRecordMalformed;
  };
  for (;;) {
    if (pos >= end)
      return fail();
    if (bytes[pos] == 0)
      return;
    const uint8_t prefix = static_cast<uint8_t>(bytes[pos++] - 1);
    const uint32_t shared = prefix & 0x7F;
    if (shared > keyLength)
      return fail();
    CPoolString word;
    for (uint32_t c = 0; c < shared; ++c)
      word.AppendChar(key[c]);
    if ((prefix & 0x80) == 0) {
      for (;;) {
        if (pos >= end || bytes[pos] == 0)
          return fail();
        const uint8_t c = bytes[pos++];
        word.AppendChar(static_cast<char>(c & 0x7F));
        if ((c & 0x80) != 0)
          break;
      }
    }
    if (end - pos < 3)
      return fail();
    uint32_t low = bytes[pos];
    uint32_t high = bytes[pos + 1];
    const uint32_t codes = bytes[pos + 2];
    pos += 3;
    if (high == 0xFF)
      high = 0;
    if (high > 0x7F) {
      low = 0;
      high -= 0x80;
    }
    if (codes == 0 || end - pos < codes)
      return fail();
    for (uint32_t c = 0; c < codes; ++c) {
      const uint8_t code = bytes[pos++];
      CTextItem item;
      item.number = static_cast<int32_t>(low + 256 * high);
      item.codeA = static_cast<uint8_t>(code >> 3 & 31);
      item.codeB = static_cast<uint8_t>(code & 7);
      item.text = word;
      if (!m_items.Append(item)) {
        m_items.Clear();
        m_error = kRecordNoMemory;
        return;
      }
    }
    if (pos < end && bytes[pos] == ',')
      ++pos;
  }
}
