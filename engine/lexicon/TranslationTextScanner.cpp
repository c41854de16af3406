#include "engine/lexicon/TranslationTextScanner.h"

#include "engine/base/CharTables.h"
#include "engine/base/Errors.h"
#include "engine/model/LexAttrTable.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/PosTable.h"

namespace {

constexpr uint8_t kVerbPos = 3;
constexpr uint8_t kPhrasePosition = 11;
constexpr uint8_t kMaxGroupNumber = 8;

bool IsStopChar(char c) {
  return c == '{' || c == ' ' || c == ';' || c == ':' || c == '*' || c == '"' || c == ',';
}

void AppendNumber(CPoolString& text, uint32_t number) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (n > 0)
    text.AppendChar(digits[--n]);
}

bool IsGroupLetter(char c) {
  if (static_cast<unsigned char>(c) >= 128)
    return false;
  const char upper = ToUpperChar(c);
  return upper >= 'A' && upper <= 'Z';
}

}  // namespace

CTranslationTextScanner::CTranslationTextScanner(int32_t language, const CPoolString& headword,
                                                 uint8_t partOfSpeech, uint8_t flagByte,
                                                 const CPoolString& text, const CWordRef& word,
                                                 uint8_t userFlag)
    : m_language(language), m_userFlag(userFlag), m_word(word) {
  Start(headword, partOfSpeech, flagByte, text);
}

CTranslationTextScanner::CTranslationTextScanner(const CTranslationTextScanner& other) {
  CopyFields(other);
}

CTranslationTextScanner& CTranslationTextScanner::operator=(const CTranslationTextScanner& other) {
  if (this != &other)
    CopyFields(other);
  return *this;
}

void CTranslationTextScanner::CopyFields(const CTranslationTextScanner& other) {
  m_language = other.m_language;
  m_partOfSpeech = other.m_partOfSpeech;
  m_flagByte = other.m_flagByte;
  m_headword = other.m_headword;
  m_position = other.m_position;
  m_text = other.m_text;
  m_colon = other.m_colon;
  m_sourceCount = other.m_sourceCount;
  m_headwordIndex = other.m_headwordIndex;
  m_targetCount = other.m_targetCount;
  m_itemText = other.m_itemText;
  m_marked = other.m_marked;
  m_angle = other.m_angle;
  m_comma = other.m_comma;
  m_groupPos = other.m_groupPos;
  m_groupMask = other.m_groupMask;
  m_quotedWords = other.m_quotedWords;
  m_trailingNumber = other.m_trailingNumber;
  m_leadingNumber = other.m_leadingNumber;
  m_errorCode = other.m_errorCode;
  m_errorText = other.m_errorText;
  m_quoted = other.m_quoted;
  m_userFlag = other.m_userFlag;
  m_word = other.m_word;
}

void CTranslationTextScanner::Start(const CPoolString& headword, uint8_t partOfSpeech,
                                    uint8_t flagByte, const CPoolString& text) {
  m_error = 0;
  m_headword = headword;
  m_partOfSpeech = partOfSpeech;
  m_flagByte = flagByte;
  m_text = text;
  m_position = 0;
  m_sourceCount = 0;
  m_headwordIndex = 0;
  m_targetCount = 0;
  m_marked = 0;
  m_errorCode = 0;
  m_errorText.Clear();
  uint32_t colon = 0;
  if (m_text.FindCharAt(':', colon)) {
    m_colon = colon;
  } else {
    m_text = headword + ":" + text;
    m_colon = headword.GetLength();
  }
  if (m_text.CharFromEnd(0) != ';' || m_text.IsEmpty())
    m_text.AppendChar(';');
  const bool ok = CheckText();
  m_position = 0;
  if (!ok)
    m_error = 1;
}

bool CTranslationTextScanner::CheckText() {
  while (At(m_position) != ':') {
    if (!Next())
      return false;
    if (m_itemText.Compare(m_headword, kCompareExact) == kCompareEqual)
      m_headwordIndex = m_sourceCount;
    ++m_sourceCount;
  }
  ++m_position;
  while (At(m_position) != ';') {
    if (!NextTarget())
      return false;
    ++m_targetCount;
  }
  return true;
}

bool CTranslationTextScanner::Next() {
  if (m_position > m_colon)
    m_position = 0;
  return ReadItem() && m_position <= m_colon;
}

bool CTranslationTextScanner::NextTarget() {
  if (m_position <= m_colon)
    SkipToTarget();
  return ReadItem();
}

void CTranslationTextScanner::SkipBlanks() {
  while (m_position < m_text.GetLength() && At(m_position) == ' ')
    ++m_position;
}

bool CTranslationTextScanner::ReadItem() {
  if (m_position >= m_text.GetLength())
    return false;
  m_itemText.Clear();
  m_marked = 0;
  m_angle = 0;
  m_comma = 0;
  m_groupPos = 0;
  m_groupMask = 0;
  m_quotedWords.Clear();
  m_trailingNumber = 0;
  m_leadingNumber = 0;
  m_quoted = 0;
  if ((m_position == 0 || m_position == m_colon + 1) && m_partOfSpeech == kVerbPos)
    m_marked = 1;

  bool result = false;
  while (m_position < m_text.GetLength()) {
    SkipBlanks();
    if (m_position >= m_text.GetLength())
      break;
    const char c = At(m_position);
    if (c == ';' || c == ':')
      break;
    if (c == '*') {
      m_itemText.Clear();
      m_marked = 1;
      ++m_position;
      result = true;
      break;
    }
    if (c == ',') {
      m_itemText = CPoolString(",");
      m_comma = 1;
      ++m_position;
      result = true;
      break;
    }
    if (c == '"') {
      ++m_position;
      if (m_position < m_text.GetLength() && ReadWord() && At(m_position) == '"') {
        ++m_position;
        m_quoted = 1;
        result = true;
        break;
      }
      continue;
    }
    if (c == '{' || c == '<') {
      if (c == '<' && m_partOfSpeech != kPhrasePosition) {
        m_errorCode = 10;
        return false;
      }
      ++m_position;
      if (!ReadGroup())
        return false;
      if (c == '{')
        m_marked = 1;
      else
        m_angle = 1;
      result = true;
      break;
    }
    if (!ReadWord())
      continue;
    const char next = At(m_position);
    if (next == '{')
      continue;
    if (next == '*') {
      m_marked = 1;
      ++m_position;
    }
    result = true;
    break;
  }
  SkipBlanks();
  return result;
}

bool CTranslationTextScanner::ReadWord() {
  m_itemText.Clear();
  const uint32_t length = m_text.GetLength();
  do {
    if (At(m_position) == '(') {
      uint32_t close = 0;
      if (m_text.FindCharAt(')', close, kCompareExact, m_position))
        m_position += close + 1;  // counted from the search start
      else
        m_position = length;
    } else {
      m_itemText.AppendChar(At(m_position));
      ++m_position;
    }
  } while (m_position < length && !IsStopChar(At(m_position)));
  if (m_itemText.IsChar('~'))
    m_itemText = m_headword;
  return !m_itemText.IsEmpty();
}

bool CTranslationTextScanner::ReadGroup() {
  bool first = true;
  for (;;) {
    bool quoted = false;
    if (At(m_position) == '"') {
      quoted = true;
      ++m_position;
    }
    CPoolString letters;
    while (m_position < m_text.GetLength() && IsGroupLetter(At(m_position))) {
      letters.AppendChar(At(m_position));
      ++m_position;
    }
    if (quoted) {
      if (At(m_position) != '"') {
        m_errorCode = 8;
        return false;
      }
      ++m_position;
    }
    bool goesOn = false;
    if (letters.IsEmpty()) {
      uint32_t value = 0;
      while (At(m_position) >= '0' && At(m_position) <= '9') {
        value = value * 10 + static_cast<uint32_t>(At(m_position) - '0');
        if (value > 255)
          value = 255;
        ++m_position;
      }
      if (value > kMaxGroupNumber)
        return false;
      if (first) {
        m_leadingNumber = static_cast<uint8_t>(value);
        // A '+' after the leading number joins the next token to this
        // group, as it does after every other token.
        if (At(m_position) == ' ') {
          goesOn = true;
          while (At(m_position + 1) == ' ')
            ++m_position;
        } else if (At(m_position) == '+') {
          goesOn = true;
        }
      } else {
        if (m_trailingNumber != 0) {
          m_errorCode = 7;
          return false;
        }
        m_trailingNumber = static_cast<uint8_t>(value);
        goesOn = At(m_position) == '+';
      }
    } else {
      const char next = At(m_position);
      if (next != '+' && next != '}' && next != '>') {
        m_errorCode = 5;
        m_errorText = next != 0 ? CPoolString(next) : CPoolString();
        return false;
      }
      if (quoted) {
        m_quotedWords.Append(letters);
        m_quotedWords.AppendChar(';');
      } else {
        uint8_t code = PosCodeFromName(letters);
        if (code == 0 && letters.GetLength() < 5) {
          CPoolString abbreviation = letters;
          if (abbreviation.GetLength() == 3)
            abbreviation.AppendChar('.');
          code = PosCodeFromAbbrev(abbreviation);
        }
        if (code != 0) {
          m_groupPos = code;
        } else {
          const uint32_t mask = AttrMaskFromName(letters, m_groupPos);
          if (mask == 0) {
            m_errorCode = 6;
            m_errorText = letters;
            return false;
          }
          m_groupMask += mask;
        }
      }
      goesOn = next == '+';
    }
    ++m_position;
    if (!goesOn)
      return true;
    first = false;
  }
}

// ---------------------------------------------------------------------------
// CPhraseScan

CPhraseScan::CPhraseScan(int32_t language, const CPoolString& headword, uint8_t partOfSpeech,
                         uint8_t flagByte, const CPoolString& label, const CPoolString& baseText) {
  // The source items joined by blanks; the phrase itself when one cannot
  // be read.
  CTranslationTextScanner scanner(language, headword, partOfSpeech, flagByte,
                                  label + ":" + baseText, CWordRef(), 0);
  for (uint32_t k = 0; k < scanner.GetSourceCount(); ++k) {
    if (!scanner.Next()) {
      m_joined.Clear();
      break;
    }
    m_joined.AppendChar(' ');
    m_joined.Append(scanner.GetItemText());
  }
  m_joined.TrimLeft(' ');
  m_joined.TrimRight(' ');
  if (m_joined.IsEmpty())
    m_joined = label;
  m_scanner = CTranslationTextScanner(language, headword, scanner.GetPartOfSpeech(),
                                      scanner.GetFlagByte(), scanner.GetText(), CWordRef(), 0);
  ReadItems();
}

CPhraseScan::CPhraseScan(const CTranslationTextScanner& scanner) : m_scanner(scanner) {
  ReadItems();
}

void CPhraseScan::ReadItems() {
  // Read as the phrase stage reads a record: restarted on its own fields.
  CTranslationTextScanner reader(m_scanner);
  const CPoolString headword = reader.GetHeadword();
  const CPoolString text = reader.GetText();
  reader.Start(headword, reader.GetPartOfSpeech(), reader.GetFlagByte(), text);
  for (uint32_t j = 0; j < reader.GetSourceCount() && reader.Next(); ++j) {
    m_items.Append(reader.GetItemText());
    m_marked.Append(reader.IsMarked() ? 1 : 0);
  }
  m_complete = m_items.GetError() == 0 && m_marked.GetError() == 0;
  m_key = MakeKey(m_scanner.GetSourceCount(), m_items, m_marked);
}

CPoolString CPhraseScan::MakeKey(uint32_t wordCount, const CGrowArray<CPoolString>& items,
                                 const CGrowArray<uint8_t>& marked) {
  CPoolString key;
  AppendNumber(key, wordCount);
  for (uint32_t j = 0; j < items.GetCount(); ++j) {
    key.AppendChar(marked.At(j) != 0 ? '+' : '-');
    AppendNumber(key, items.At(j).GetLength());
    key.AppendChar(':');
    key.Append(items.At(j));
  }
  return key;
}

// ---------------------------------------------------------------------------
// CPhraseDefinition

CPhraseDefinition::CPhraseDefinition(CPhraseScan* scan, const CDictEntryRef& entry,
                                     int32_t otherLanguage)
    : m_scan(scan), m_entry(entry), m_otherLanguage(otherLanguage), m_fromEntry(true) {
  if (m_scan != nullptr)
    m_scan->AddReference();
}

CPhraseDefinition::CPhraseDefinition(CPhraseScan* scan) : m_scan(scan) {
  if (m_scan != nullptr)
    m_scan->AddReference();
}

CPhraseDefinition::CPhraseDefinition(const CPhraseDefinition& other)
    : m_scan(other.m_scan),
      m_entry(other.m_entry),
      m_otherLanguage(other.m_otherLanguage),
      m_fromEntry(other.m_fromEntry) {
  if (m_scan != nullptr)
    m_scan->AddReference();
}

CPhraseDefinition& CPhraseDefinition::operator=(const CPhraseDefinition& other) {
  if (this != &other) {
    if (other.m_scan != nullptr)
      other.m_scan->AddReference();
    Release();
    m_scan = other.m_scan;
    m_entry = other.m_entry;
    m_otherLanguage = other.m_otherLanguage;
    m_fromEntry = other.m_fromEntry;
  }
  return *this;
}

void CPhraseDefinition::Release() {
  if (m_scan != nullptr && m_scan->DropReference() == 0)
    DeleteObject(m_scan);
  m_scan = nullptr;
}

const CTranslationTextScanner& CPhraseDefinition::GetScanner() const {
  static const CTranslationTextScanner empty;
  return m_scan != nullptr ? m_scan->GetScanner() : empty;
}

CWordRef CPhraseDefinition::GetWord() const {
  if (m_scan == nullptr)
    return CWordRef();
  if (!m_fromEntry)
    return m_scan->GetScanner().GetWord();
  const CPoolString& joined = m_scan->GetJoined();
  CDictEntryRef entry = m_entry;
  entry.EditText() = joined;
  CLiteralEntryRef source;
  source.TakeFromRecord(joined, entry, true, m_scan->GetScanner().GetLanguage());
  CLiteralEntryRef target;
  target.TakeFromRecord(joined, entry, false, m_otherLanguage);
  CWordRef word;
  word.AddReading(CReadingRef(source, target));
  return word;
}

// ---------------------------------------------------------------------------
// CDefEntryListRef

CDefEntryListRef::CDefEntryListRef(const CDefEntryListRef& other)
    : m_error(other.m_error), m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->refCount;
}

CDefEntryListRef& CDefEntryListRef::operator=(const CDefEntryListRef& other) {
  if (this == &other)
    return *this;
  if (other.m_body != nullptr)
    ++other.m_body->refCount;
  Release();
  m_body = other.m_body;
  m_error = other.m_error;
  return *this;
}

void CDefEntryListRef::Release() {
  if (m_body != nullptr && --m_body->refCount == 0)
    DeleteObject(m_body);
  m_body = nullptr;
}

void CDefEntryListRef::Detach() {
  if (m_body == nullptr) {
    m_body = NewObject<SBody>();
    if (m_body == nullptr)
      m_error = kerr::kOutOfMemory;
    return;
  }
  if (m_body->refCount == 1)
    return;
  SBody* copy = NewObject<SBody>();
  --m_body->refCount;
  if (copy != nullptr) {
    copy->entries = m_body->entries;
    if (copy->entries.GetCount() != m_body->entries.GetCount()) {
      DeleteObject(copy);
      copy = nullptr;
    }
  }
  m_body = copy;
  if (m_body == nullptr)
    m_error = kerr::kOutOfMemory;
}

void CDefEntryListRef::AddScanned(const CTranslationTextScanner& scanner) {
  CPhraseScan* scan = NewObject<CPhraseScan>(scanner);
  if (scan == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  Add(CPhraseDefinition(scan));
}

void CDefEntryListRef::Add(const CPhraseDefinition& definition) {
  Detach();
  if (m_body == nullptr)
    return;
  // A sentence's words can bring thousands of phrase entries.
  if (!m_body->entries.AppendGrowing(definition))
    m_error = kerr::kOutOfMemory;
}

uint32_t CDefEntryListRef::GetCount() const {
  return m_body != nullptr ? m_body->entries.GetCount() : 0;
}

const CPhraseDefinition& CDefEntryListRef::At(uint32_t i) const {
  static const CPhraseDefinition empty;
  return m_body != nullptr && i < m_body->entries.GetCount() ? m_body->entries.At(i) : empty;
}
