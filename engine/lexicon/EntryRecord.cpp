#include "engine/lexicon/EntryRecord.h"

#include <cstring>

#include "engine/base/AttrBitSet.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LexAttrTable.h"

namespace {

constexpr uint32_t kKeyChars = 40;
constexpr uint32_t kKeyField = kKeyChars + 1;  // length byte + 40 characters
constexpr uint32_t kMaxText8 = 255;
constexpr uint32_t kMaxText16 = 65535;

// Reads fields from the stored bytes, never past their end: the first read
// that would run past it fails and every later one fails too.
class CFieldReader {
public:
  CFieldReader(const uint8_t* bytes, uint32_t size, uint32_t start)
      : m_bytes(bytes), m_size(size), m_pos(start), m_ok(bytes != nullptr && start <= size) {}

  bool Ok() const { return m_ok; }
  uint32_t Position() const { return m_pos; }

  uint8_t Byte() {
    if (!Need(1))
      return 0;
    return m_bytes[m_pos++];
  }
  uint32_t Word16() {
    if (!Need(2))
      return 0;
    uint32_t value = m_bytes[m_pos] | m_bytes[m_pos + 1] << 8;
    m_pos += 2;
    return value;
  }
  uint32_t Long() {
    if (!Need(4))
      return 0;
    uint32_t value = m_bytes[m_pos] | m_bytes[m_pos + 1] << 8 | m_bytes[m_pos + 2] << 16 |
                     static_cast<uint32_t>(m_bytes[m_pos + 3]) << 24;
    m_pos += 4;
    return value;
  }
  CPoolString Text(uint32_t n) {
    CPoolString text;
    if (!Need(n) || n == 0)
      return text;
    char* buffer = text.GetBuffer(n);
    if (buffer != nullptr) {
      std::memcpy(buffer, m_bytes + m_pos, n);
      text.SetLength(n);
    }
    m_pos += n;
    return text;
  }
  CPoolString Counted8() { return Text(Byte()); }
  void Skip(uint32_t n) {
    if (Need(n))
      m_pos += n;
  }

private:
  bool Need(uint32_t n) {
    if (m_ok && n > m_size - m_pos)
      m_ok = false;
    return m_ok;
  }

  const uint8_t* m_bytes;
  uint32_t m_size;
  uint32_t m_pos;
  bool m_ok;
};

class CFieldWriter {
public:
  explicit CFieldWriter(uint8_t* bytes) : m_bytes(bytes) {}
  uint32_t Position() const { return m_pos; }
  void Byte(uint32_t value) { m_bytes[m_pos++] = static_cast<uint8_t>(value); }
  void Word16(uint32_t value) {
    Byte(value);
    Byte(value >> 8);
  }
  void Long(uint32_t value) {
    Word16(value);
    Word16(value >> 16);
  }
  void Text(const CPoolString& text) {
    std::memcpy(m_bytes + m_pos, text.GetText(), text.GetLength());
    m_pos += text.GetLength();
  }
  void Counted8(const CPoolString& text) {
    Byte(text.GetLength());
    Text(text);
  }
  void Zeros(uint32_t n) {
    std::memset(m_bytes + m_pos, 0, n);
    m_pos += n;
  }

private:
  uint8_t* m_bytes;
  uint32_t m_pos = 0;
};

// The fields of one stored item.
struct SItemTexts {
  CPoolString headword, translation, values, comment, extraA, extraB;
};

SItemTexts TextsOf(const CDictEntryRef& entry, bool withExtraB) {
  SItemTexts texts;
  texts.headword = entry.GetSecondText();
  texts.translation = entry.GetBaseText();
  texts.values = entry.GetNamedValues().ToText();
  texts.comment = entry.GetNote();
  texts.extraA = entry.GetLabel();
  if (withExtraB)
    texts.extraB = entry.GetSenseText();
  return texts;
}

bool TextsFit(const SItemTexts& t) {
  return t.headword.GetLength() <= kMaxText8 && t.translation.GetLength() <= kMaxText8 &&
         t.values.GetLength() <= kMaxText16 && t.comment.GetLength() <= kMaxText8 &&
         t.extraA.GetLength() <= kMaxText8 && t.extraB.GetLength() <= kMaxText8;
}

uint32_t TextLengths(const SItemTexts& t) {
  return t.headword.GetLength() + t.translation.GetLength() + t.values.GetLength() +
         t.comment.GetLength() + t.extraA.GetLength() + t.extraB.GetLength();
}

// The item from the headword through extra text A.
void WriteItemHead(CFieldWriter& out, const CDictEntryRef& entry, const SItemTexts& t) {
  out.Counted8(t.headword);
  out.Byte(entry.GetPartOfSpeech());
  out.Byte(entry.GetFirstFlag());
  out.Counted8(t.translation);
  out.Byte(entry.GetKindByte());
  out.Word16(t.values.GetLength());
  out.Text(t.values);
  out.Word16(0);
  out.Counted8(t.comment);
  out.Counted8(t.extraA);
}

// The attribute bits that the named values name for the part of speech.
CAttrBitSet AttributesOf(const CNamedValuesList& values, uint8_t partOfSpeech) {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < values.GetCount(); ++i) {
    const CPoolString& name = values.At(i).GetName();
    if (name.IsEmpty())
      continue;
    uint32_t mask = AttrMaskFromName(name, partOfSpeech);
    if (mask != 0)
      bits |= mask & (~mask + 1);  // the mask's lowest bit
  }
  return CAttrBitSet(bits);
}

// Reads the item head into a new entry; false when the bytes run out or
// memory fails (error word set).
bool ReadItemHead(CFieldReader& in, CDictEntryRef& entry, int32_t& error) {
  CPoolString headword = in.Counted8();
  uint8_t partOfSpeech = in.Byte();
  uint8_t morphology = in.Byte();
  CPoolString translation = in.Counted8();
  uint8_t extraByte = in.Byte();
  CPoolString valueText = in.Text(in.Word16());
  in.Skip(2);
  CPoolString comment = in.Counted8();
  CPoolString extraA = in.Counted8();
  if (!in.Ok()) {
    error = kRecordMalformed;
    return false;
  }
  if (translation.IsEmpty()) {
    translation = " ";
  } else {
    uint32_t bracket = 0;
    if (translation.FindCharAt('[', bracket))
      translation.KeepMid(0, bracket);
  }
  CNamedValuesList values;
  values.FromText(valueText);
  entry.CreateFull(headword, partOfSpeech, morphology, CFeatureSet(),
                   AttributesOf(values, partOfSpeech), translation, comment, extraA);
  if (entry.GetError() != 0 || entry.IsEmpty() || values.GetError() != 0) {
    error = kRecordNoMemory;
    return false;
  }
  entry.EditValueList() = values;
  entry.SetKindByte(extraByte);
  return true;
}

// The single entry of a record without items.
bool AddPlaceholderEntry(CLexEntryRef& entries, const CPoolString& headword, int32_t& error) {
  CDictEntryRef entry;
  entry.CreateFull(headword, kPosNonGrammatical, 0, CFeatureSet(), CAttrBitSet(), " ",
                   CPoolString(), CPoolString());
  if (entry.GetError() != 0 || entry.IsEmpty() || !entries.AddEntry(entry)) {
    error = kRecordNoMemory;
    return false;
  }
  return true;
}

bool TrimmedIsStar(const CPoolString& text) {
  CPoolString trimmed = text;
  trimmed.TrimRight(' ');
  return trimmed.IsChar('*');
}

}  // namespace

// ---- CEntryRecord ----

CEntryRecord::CEntryRecord(int32_t language, int32_t kind)
    : m_entries(kind, language, kLanguageNone) {
  if (m_entries.GetError() != 0)
    m_error = kRecordNoMemory;
}

CEntryRecord::~CEntryRecord() = default;

uint8_t* CEntryRecord::GetData() {
  return m_data;
}
void CEntryRecord::SetEntries(const CLexEntryRef& entries) {
  static_cast<CLexEntryRef&>(m_entries) = entries;
}
void CEntryRecord::GetEntries(CLexEntryRef& entries) {
  entries = m_entries;
}
uint32_t CEntryRecord::GetLength() {
  return m_length;
}
void CEntryRecord::Clear() {
  m_entries.Reset();
}
void CEntryRecord::SetKey(const CPoolString& key) {
  m_key = key;
}

CPoolString CEntryRecord::GetKey() {
  if (m_entries.GetCount() == 0)
    return m_key;
  CLangString key(m_entries.GetLanguage());
  key.SetText(m_entries.GetEntryText(0, false));
  key.FoldAccents();
  CPoolString text = key.GetString();
  text.MakeUpper();
  return text;
}

CEntryRecord::Layout CEntryRecord::Classify() const {
  if (m_version.EndsWith("CT1.02") || m_version.Contains("7.01"))
    return Layout::Newer;
  if (m_version.EndsWith("CT1.01") || m_version.Contains("7.00"))
    return Layout::Older;
  return Layout::Other;
}

void CEntryRecord::OrderEntries() {
  const uint32_t count = m_entries.GetCount();
  if (count < 2)
    return;
  const bool german = m_entries.GetLanguage() == kLanguageGerman;
  CGrowArray<CDictEntryRef> first, second;
  if (!first.Reserve(count) || !second.Reserve(count)) {
    m_error = kRecordNoMemory;
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CDictEntryRef& entry = m_entries.GetEntry(i);
    CPoolString headword = entry.GetSecondText();
    bool front;
    if (german) {
      front = headword.Compare(headword.Upper(), kCompareExact) != kCompareEqual;
    } else {
      CPoolString initial(static_cast<char>(headword.CharAt(0)));
      front =
          !initial.IsEmpty() && initial.Compare(initial.Upper(), kCompareExact) != kCompareEqual;
    }
    (front ? first : second).Append(entry);
  }
  if (first.GetError() != 0 || second.GetError() != 0) {
    m_error = kRecordNoMemory;
    return;
  }
  m_entries.Reset();
  for (uint32_t i = 0; i < first.GetCount(); ++i)
    m_entries.AddEntry(first.At(i));
  for (uint32_t i = 0; i < second.GetCount(); ++i)
    m_entries.AddEntry(second.At(i));
  if (m_entries.GetCount() != count)
    m_error = kRecordNoMemory;
}

uint32_t CEntryRecord::MeasureRecord(uint32_t fixed, uint32_t itemFixed, bool byteCount,
                                     bool withExtraB, uint64_t limit) {
  const uint32_t count = m_entries.GetCount();
  uint64_t size = fixed;
  bool fits = !byteCount || count <= kMaxText8;
  for (uint32_t i = 0; i < count && fits; ++i) {
    SItemTexts texts = TextsOf(m_entries.GetEntry(i), withExtraB);
    fits = TextsFit(texts);
    size += itemFixed + TextLengths(texts);
  }
  if (!fits || size > limit) {
    m_error = kRecordTooLong;
    return 0;
  }
  return static_cast<uint32_t>(size);
}

void CEntryRecord::FinishRead(bool bytesOk) {
  if (m_error == 0 && !bytesOk)
    m_error = kRecordMalformed;
  if (m_error != 0) {
    m_entries.Reset();
    return;
  }
  OrderEntries();
}

void CEntryRecord::Write() {
  const Layout layout = Classify();
  const uint32_t head = layout == Layout::Older ? 42 : 45;
  const uint32_t itemFixed = layout == Layout::Newer ? 32 : 28;
  const uint32_t count = m_entries.GetCount();
  const uint32_t size =
      MeasureRecord(head + 2, itemFixed, layout == Layout::Older, true, UINT32_MAX - 2);
  if (size == 0)
    return;
  uint8_t* bytes = Reserve(size);
  if (bytes == nullptr)
    return;

  CFieldWriter out(bytes);
  out.Zeros(kKeyField);
  PutCountedString(GetKey(), bytes, kKeyField);
  if (layout == Layout::Older)
    out.Byte(count);
  else
    out.Long(count);
  for (uint32_t i = 0; i < count; ++i) {
    const CDictEntryRef& entry = m_entries.GetEntry(i);
    SItemTexts texts = TextsOf(entry, true);
    WriteItemHead(out, entry, texts);
    out.Byte(0);
    out.Byte(1);
    out.Byte(static_cast<uint8_t>(entry.GetSenseChar1()));
    out.Byte(1);
    out.Byte(static_cast<uint8_t>(entry.GetSenseChar2()));
    out.Counted8(texts.extraB);
    out.Long(static_cast<uint32_t>(entry.GetSenseNumber2()));
    out.Zeros(layout == Layout::Newer ? 11 : 7);
  }
  out.Word16(0);
  m_length = out.Position();
  m_stored = m_length;
}

void CEntryRecord::Read() {
  m_entries.Reset();
  CFieldReader in(m_data, m_stored, 0);
  uint8_t keyLength = in.Byte();
  if (keyLength > kKeyChars) {
    m_error = kRecordMalformed;
    return;
  }
  CPoolString key = in.Text(keyLength);
  in.Skip(kKeyChars - keyLength);
  const Layout layout = Classify();
  uint32_t count = layout == Layout::Older ? in.Byte() : in.Long();
  if (!in.Ok()) {
    m_error = kRecordMalformed;
    return;
  }
  if (count == 0) {
    AddPlaceholderEntry(m_entries, key, m_error);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CDictEntryRef entry;
    if (!ReadItemHead(in, entry, m_error))
      break;
    in.Skip(2);  // the constants 0 and 1
    int8_t codeA = static_cast<int8_t>(in.Byte());
    in.Skip(1);  // the constant 1
    int8_t codeB = static_cast<int8_t>(in.Byte());
    CPoolString extraB = in.Counted8();
    uint32_t number = in.Long();
    in.Skip(layout == Layout::Newer ? 11 : 7);
    if (!in.Ok()) {
      m_error = kRecordMalformed;
      break;
    }
    entry.SetSenseChar1(codeA);
    entry.SetSenseChar2(codeB);
    entry.SetSenseText(extraB);
    entry.SetSenseNumber2(static_cast<int32_t>(number));
    if (TrimmedIsStar(entry.GetBaseText()))
      continue;
    if (!m_entries.AddEntry(entry)) {
      m_error = kRecordNoMemory;
      break;
    }
  }
  in.Skip(2);  // the end mark
  FinishRead(in.Ok());
}

// ---- CBlockEntryRecord ----

CBlockEntryRecord::CBlockEntryRecord(int32_t language, int32_t kind)
    : CEntryRecord(language, kind) {}

CBlockEntryRecord::~CBlockEntryRecord() = default;

void CBlockEntryRecord::Write() {
  const bool older = Classify() == Layout::Older;
  const uint32_t head = older ? 3 : 8;
  const uint32_t count = m_entries.GetCount();
  const uint32_t size =
      MeasureRecord(head + 1, 11, older, false, older ? kMaxText16 : UINT32_MAX - 2);
  if (size == 0)
    return;
  uint8_t* bytes = Reserve(size);
  if (bytes == nullptr)
    return;
  CFieldWriter out(bytes);
  if (older) {
    out.Word16(size);
    out.Byte(count);
  } else {
    out.Long(size);
    out.Long(count);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CDictEntryRef& entry = m_entries.GetEntry(i);
    WriteItemHead(out, entry, TextsOf(entry, false));
  }
  out.Byte(0);
  m_length = out.Position();
  m_stored = m_length;
}

void CBlockEntryRecord::Read() {
  m_entries.Reset();
  const bool older = Classify() == Layout::Older;
  CFieldReader in(m_data, m_stored, older ? 2 : 4);
  uint32_t count = older ? in.Byte() : in.Long();
  if (!in.Ok()) {
    m_error = kRecordMalformed;
    return;
  }
  if (count == 0) {
    AddPlaceholderEntry(m_entries, "???", m_error);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CDictEntryRef entry;
    if (!ReadItemHead(in, entry, m_error))
      break;
    if (!m_entries.AddEntry(entry)) {
      m_error = kRecordNoMemory;
      break;
    }
  }
  in.Skip(1);  // the end mark
  FinishRead(in.Ok());
}
