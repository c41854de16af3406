#include "engine/markup/QsxTokenizer.h"

#include <cstring>

#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/MarkupErrors.h"

bool CQsxSource::MoveErrorTo(int32_t& error) {
  if (m_error == 0)
    return false;
  if (error == 0)
    error = m_error;
  m_error = 0;
  return true;
}

// --- The file source ---

CQsxFileSource::CQsxFileSource(const CPoolString& name) {
  m_file = BufferedOpenRead(kAreaSwitchD, name, 'b');
  if (m_file == nullptr)
    m_error = kmarkup::kMarkupStoreMissing;
}

CQsxFileSource::~CQsxFileSource() {
  DeleteObject(m_file);
}

uint16_t CQsxFileSource::Next() {
  m_current = kQsxSourceEnd;
  if (m_file == nullptr || m_file->IsEof())
    return kQsxSourceEnd;
  int32_t c = m_file->GetChar();
  if (m_file->GetStatus() != kFileOk)
    return kQsxSourceEnd;
  m_current = c < 0 ? kQsxSourceEnd : static_cast<uint16_t>(c);
  return m_current;
}

void CQsxFileSource::TakeFileStatus() {
  if (m_file != nullptr && m_file->GetStatus() != kFileOk) {
    m_error = m_file->GetStatus();
    m_file->ClearStatus();
  }
}

void CQsxFileSource::Rewind() {
  if (m_file == nullptr)
    return;
  m_file->Seek(0);
  TakeFileStatus();
}

void CQsxFileSource::Back(int16_t count) {
  if (m_file == nullptr)
    return;
  int32_t position = m_file->Tell();
  m_file->Seek(position > count ? position - count : 0);
  TakeFileStatus();
}

CPoolString CQsxFileSource::GetCurrent() const {
  if (m_current == kQsxSourceEnd || m_current == 0)
    return CPoolString();
  return CPoolString(static_cast<char>(m_current));
}

int32_t CQsxFileSource::Tell() const {
  return m_file != nullptr ? m_file->Tell() : 0;
}

// --- The tokenizer ---

CQsxTokenizer::CQsxTokenizer(CQsxSource* source) : m_source(source) {
  if (m_source == nullptr)
    m_error = kmarkup::kMarkupNoMemory;
  else
    m_source->MoveErrorTo(m_error);
}

CQsxTokenizer::~CQsxTokenizer() {
  EngineFreeBytes(m_bytes);
}

int16_t CQsxTokenizer::KindOfCategory(uint16_t category) {
  switch (category) {
    case 'd':
      return kQsxItemDCode;
    case 's':
      return kQsxItemSGroup;
    case 'p':
      return kQsxItemPGroup;
    case 'e':
      return kQsxItemECode;
    case 'c':
      return kQsxItemCGroup;
    default:
      return kQsxItemOtherGroup;
  }
}

bool CQsxTokenizer::Keep(uint16_t c) {
  if (c == 0)
    return true;
  if (m_byteCount == m_byteCapacity) {
    uint32_t capacity = m_byteCapacity < 64 ? 64 : m_byteCapacity * 2;
    if (capacity <= m_byteCapacity) {
      m_error = kmarkup::kMarkupNoMemory;
      return false;
    }
    char* grown = static_cast<char*>(EngineAllocBytes(capacity));
    if (grown == nullptr) {
      m_error = kmarkup::kMarkupNoMemory;
      return false;
    }
    if (m_byteCount > 0)
      std::memcpy(grown, m_bytes, m_byteCount);
    EngineFreeBytes(m_bytes);
    m_bytes = grown;
    m_byteCapacity = capacity;
  }
  m_bytes[m_byteCount++] = static_cast<char>(c);
  return true;
}

void CQsxTokenizer::DropKept(uint32_t n) {
  m_byteCount = m_byteCount > n ? m_byteCount - n : 0;
}

CPoolString CQsxTokenizer::GetCurrent() const {
  CPoolString text;
  if (m_byteCount == 0)
    return text;
  char* buffer = text.GetBuffer(m_byteCount);
  if (buffer == nullptr)
    return text;
  std::memcpy(buffer, m_bytes, m_byteCount);
  text.SetLength(m_byteCount);
  return text;
}

void CQsxTokenizer::Rewind() {
  m_malformed = false;
  if (m_source == nullptr)
    return;
  m_source->Rewind();
  m_source->MoveErrorTo(m_error);
}

void CQsxTokenizer::Back(int16_t count) {
  if (count != 1 || m_itemLength == 0 || m_source == nullptr)
    return;
  // An item of more than 32767 characters goes back in steps.
  for (uint32_t left = m_itemLength; left > 0;) {
    uint32_t step = left > 0x7FFF ? 0x7FFF : left;
    m_source->Back(static_cast<int16_t>(step));
    left -= step;
  }
  m_itemLength = 0;
}

uint16_t CQsxTokenizer::Next() {
  if (m_source == nullptr)
    return static_cast<uint16_t>(kQsxItemEnd);
  m_byteCount = 0;
  m_itemLength = 0;
  m_malformed = false;
  uint16_t group = 0;        // G: the category of the current group
  uint16_t letter = 0;       // L: the code letter of the code being read
  uint16_t entryLetter = 0;  // the letter after '<' inside a style entry
  bool entry = false;        // E: inside a style entry
  int state = 0;

  // The outcomes of the table.
  // The item length counts every character taken from the source and not
  // given back, so that a malformed item too can be given back whole.
  auto giveBack = [&](int16_t n) {
    m_source->Back(n);
    m_itemLength -= static_cast<uint32_t>(n);
  };
  auto fails = [&](uint16_t) {
    m_malformed = m_itemLength > 0;
    m_source->MoveErrorTo(m_error);
    return static_cast<uint16_t>(kQsxItemEnd);
  };
  auto ends = [&]() { return static_cast<uint16_t>(KindOfCategory(group)); };
  auto cuts = [&]() {
    DropKept(2);
    giveBack(3);
    return ends();
  };
  auto keep = [&](uint16_t c) { return Keep(c); };
  auto noMemory = [&]() {
    m_malformed = false;
    return static_cast<uint16_t>(kQsxItemEnd);
  };

  for (;;) {
    uint16_t c = m_source->Next();
    if (c != kQsxSourceEnd)
      ++m_itemLength;
    // A NUL adds nothing to an item's text: inside a code it would join the
    // characters around it into another code than the one read, so a code
    // holding one is malformed. In text it is dropped.
    if (c == 0 && state >= 2 && state != 6)
      return fails(c);
    switch (state) {
      case 0:
        if (c == kQsxSourceEnd)
          return fails(c);
        if (!keep(c))
          return noMemory();
        state = c == '<' ? 2 : 1;
        break;
      case 1:
        if (c == kQsxSourceEnd) {
          m_source->MoveErrorTo(m_error);
          return kQsxItemText;
        }
        if (c == '<') {
          giveBack(1);
          return kQsxItemText;
        }
        if (!keep(c))
          return noMemory();
        break;
      case 2:
        if (c == kQsxSourceEnd)
          return fails(c);
        group = c;
        if (!keep(c))
          return noMemory();
        state = 3;
        break;
      case 3: {
        if (c == kQsxSourceEnd)
          return fails(c);
        letter = c;
        bool opensEntry = group == 'd' && c == 'e';
        bool standsAlone = (group == 'p' && c == 'a') || group == 'e' || (group == 'd' && !entry);
        if (opensEntry || standsAlone) {
          // Two characters of the item before the letter: '<' and the category.
          if (m_itemLength != 3)
            return cuts();
          if (opensEntry)
            entry = true;
        }
        if (!keep(c))
          return noMemory();
        state = 4;
        break;
      }
      case 4:
        if (c != '0' && c != '1')
          return fails(c);
        if (!keep(c))
          return noMemory();
        state = 5;
        break;
      case 5:
        if (c == kQsxSourceEnd)
          return fails(c);
        if (!keep(c))
          return noMemory();
        if (c == '>') {
          if ((group == 'p' && letter == 'a') || (group == 's' && letter == 'Z'))
            return ends();
          state = 6;
        }
        break;
      case 6:
        if (c == '<') {
          state = 7;
          break;
        }
        if (c != kQsxSourceEnd)
          giveBack(1);
        if (entry) {
          ReportMessage("begin style not terminated with an end style");
          m_malformed = true;
          return static_cast<uint16_t>(kQsxItemEnd);
        }
        m_source->MoveErrorTo(m_error);
        return ends();
      case 7:
        if (c == kQsxSourceEnd)
          return fails(c);
        if (entry) {
          entryLetter = c;
          state = 8;
        } else if (c == group) {
          if (!keep('<') || !keep(c))
            return noMemory();
          state = 3;
        } else {
          giveBack(2);
          return ends();
        }
        break;
      case 8:
        if (c == kQsxSourceEnd)
          return fails(c);
        if (!keep('<') || !keep(entryLetter) || !keep(c))
          return noMemory();
        state = entryLetter == 'd' && c == 'f' ? 9 : 4;
        break;
      case 9:
        if (c != '0' && c != '1')
          return fails(c);
        if (!keep(c))
          return noMemory();
        state = 10;
        break;
      default:  // 10
        if (c != '>')
          return fails(c);
        if (!keep(c))
          return noMemory();
        return kQsxItemStyleEntry;
    }
  }
}
