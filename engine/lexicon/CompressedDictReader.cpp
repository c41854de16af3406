#include "engine/lexicon/CompressedDictReader.h"

#include <cstring>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineFile.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/lexicon/LexiconErrors.h"

namespace {

constexpr uint32_t kLevel1Entry = 14;
constexpr uint32_t kLevel2Entry = 16;
constexpr uint32_t kSeparatorChars = 11;
// Keys longer than this may sort before the first key of the block that
// their cut separators chose for them.
constexpr uint32_t kLongKey = 9;

uint32_t Le16(const uint8_t* p) {
  return p[0] | p[1] << 8;
}
uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Unsigned byte order, as strcmp; a prefix sorts first.
int CompareBytes(const char* a, uint32_t aLength, const char* b, uint32_t bLength) {
  uint32_t n = aLength < bLength ? aLength : bLength;
  int c = n == 0 ? 0 : std::memcmp(a, b, n);
  if (c != 0)
    return c < 0 ? -1 : 1;
  return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

// The last of `count` counted entries of `stride` bytes that is not greater
// than the key; the first when the key is smaller than all.
uint32_t LastNotGreater(const uint8_t* table, uint32_t stride, uint32_t count, const char* key,
                        uint32_t length) {
  uint32_t lo = 0;
  uint32_t hi = count;  // the first entry greater than the key lies in [lo, hi]
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    const uint8_t* entry = table + stride * mid;
    if (CompareBytes(reinterpret_cast<const char*>(entry + 1), entry[0], key, length) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo == 0 ? 0 : lo - 1;
}

bool IsOlderVersion(const CPoolString& version) {
  return version.EndsWith("CT1.01") || version.Contains("7.00");
}

}  // namespace

CCompressedDictReader::CCompressedDictReader(const CPoolString& fileName, CRecordBuffer* record,
                                             uint8_t mode)
    : m_fileName(fileName), m_record(record), m_mode(mode) {
  if (fileName.IsEmpty()) {
    m_keptValue = 0x1FFF;
    return;
  }
  if (!Open())
    FailOpen();
}

CCompressedDictReader::~CCompressedDictReader() {
  for (SWindow& window : m_windows)
    EngineFreeBytes(window.bytes);
  DeleteObject(m_file);
}

bool CCompressedDictReader::ReadAt(uint64_t offset, uint8_t* bytes, uint32_t count, uint32_t& got) {
  got = 0;
  while (got < count && offset < m_fileSize) {
    SWindow* window = nullptr;
    SWindow* oldest = &m_windows[0];
    for (SWindow& w : m_windows) {
      if (w.bytes != nullptr && offset >= w.start && offset < w.start + w.fill) {
        window = &w;
        break;
      }
      if (w.bytes == nullptr || (oldest->bytes != nullptr && w.lastUse < oldest->lastUse))
        oldest = &w;
    }
    if (window == nullptr) {
      if (oldest->bytes == nullptr)
        oldest->bytes = static_cast<uint8_t*>(EngineAllocBytes(kWindowSize));
      if (oldest->bytes == nullptr) {
        // No memory for a window: read straight from the file.
        uint32_t read = 0;
        m_file->Seek(static_cast<int32_t>(offset));
        m_file->ReadCount(bytes + got, count - got, read);
        if (m_file->GetStatus() != kFileOk) {
          m_file->ClearStatus();
          return false;
        }
        got += read;
        return true;
      }
      const uint64_t start = offset - offset % kWindowSize;
      uint32_t read = 0;
      oldest->fill = 0;
      m_file->Seek(static_cast<int32_t>(start));
      m_file->ReadCount(oldest->bytes, kWindowSize, read);
      if (m_file->GetStatus() != kFileOk) {
        m_file->ClearStatus();
        return false;
      }
      if (start + read <= offset)
        return true;  // the end of the file
      oldest->start = start;
      oldest->fill = read;
      window = oldest;
    }
    window->lastUse = ++m_windowClock;
    const uint32_t at = static_cast<uint32_t>(offset - window->start);
    uint32_t n = window->fill - at;
    if (n > count - got)
      n = count - got;
    std::memcpy(bytes + got, window->bytes + at, n);
    got += n;
    offset += n;
  }
  return true;
}

bool CCompressedDictReader::Open() {
  m_file = FileOpenRead(kAreaData, m_fileName);
  if (m_file == nullptr || m_file->GetStatus() != kFileOk)
    return false;
  int32_t size = m_file->GetSize();
  if (m_file->GetStatus() != kFileOk || size < static_cast<int32_t>(kHeaderSize))
    return false;
  m_fileSize = static_cast<uint64_t>(size);
  uint8_t header[kHeaderSize];
  uint32_t got = 0;
  m_file->Seek(0);
  m_file->ReadCount(header, kHeaderSize, got);
  if (m_file->GetStatus() != kFileOk || got != kHeaderSize)
    return false;

  const uint32_t versionLength = header[0];
  if (versionLength > 14 || header[1 + versionLength] != 0)
    return false;
  m_version = CPoolString();
  for (uint32_t i = 0; i < versionLength; ++i)
    m_version.AppendChar(static_cast<char>(header[1 + i]));
  m_count = Le32(header + 16);
  const uint32_t descriptionLength = header[20];
  if (descriptionLength > 41)
    return false;
  for (uint32_t i = 0; i < descriptionLength; ++i)
    m_description.AppendChar(static_cast<char>(header[21 + i]));
  std::memcpy(m_keptText, header + 62, sizeof m_keptText);
  // The fan-out divides every position: it is kept only once checked.
  const uint32_t fanOut = Le16(header + 124);
  m_pageCount = Le16(header + 126);
  m_level3Size = Le32(header + 128);
  m_keptValue = static_cast<uint16_t>(Le16(header + 132));
  std::memcpy(m_codeTable1, header + 134, 15);
  std::memcpy(m_codeTable2, header + 149, 15);
  for (uint32_t i = 0; i < 2999 && header[164 + i] != 0; ++i)
    m_abbreviations.AppendChar(static_cast<char>(header[164 + i]));

  const uint64_t k = fanOut;
  if (k == 0 || k > 255 || m_pageCount > 256)
    return false;
  m_fanOut = fanOut;
  if (m_count != 0 && (m_pageCount == 0 || m_count > k * k * k))
    return false;
  m_pagesStart = kHeaderSize + kLevel1Entry * k;
  m_level3Start = m_pagesStart + kLevel2Entry * k * m_pageCount;
  m_recordsStart = m_level3Start + m_level3Size;
  if (m_recordsStart > m_fileSize)
    return false;
  const uint32_t level1Size = kLevel1Entry * m_fanOut;
  m_file->ReadCount(m_level1, level1Size, got);
  if (m_file->GetStatus() != kFileOk || got != level1Size)
    return false;
  for (uint32_t i = 0; i < m_fanOut; ++i) {
    const uint8_t* entry = m_level1 + kLevel1Entry * i;
    if (entry[0] > kSeparatorChars || (m_count != 0 && entry[12] >= m_pageCount))
      return false;
  }
  return true;
}

void CCompressedDictReader::FailOpen() {
  CPoolString message = CPoolString("Error reading ") + m_fileName;
  ReportMessage(message.GetText());
  DeleteObject(m_file);
  m_file = nullptr;
  m_count = 0;
  m_fanOut = kDefaultFanOut;
  m_pageCount = 0;
  m_error = kcdr::kOpenFailed;
}

// ------------------------------------------------------------ pages, blocks

bool CCompressedDictReader::LoadPage(uint32_t page) {
  if (m_pageLoaded && m_pageNumber == page)
    return true;
  m_pageLoaded = false;
  const uint32_t size = kLevel2Entry * m_fanOut;
  const uint64_t offset = m_pagesStart + static_cast<uint64_t>(size) * page;
  uint32_t got = 0;
  if (!ReadAt(offset, m_page, size, got) || got != size) {
    m_error = kcdr::kReadFailed;
    return false;
  }
  for (uint32_t i = 0; i < m_fanOut; ++i) {
    const uint8_t* entry = m_page + kLevel2Entry * i;
    if (entry[0] > kSeparatorChars || Le32(entry + 12) >= m_level3Size) {
      m_error = kcdr::kReadFailed;
      return false;
    }
  }
  m_pageNumber = page;
  m_pageLoaded = true;
  return true;
}

bool CCompressedDictReader::LoadBlock(uint32_t offset) {
  if (m_blockLoaded && m_blockOffset == offset)
    return true;
  m_blockLoaded = false;
  StartReading(m_level3Start + offset, m_level3Start + m_level3Size);
  // Any failure to read an entry: error 6 when it runs past the level-3
  // area, else 1.
  auto fail = [this](int32_t error) {
    m_error = m_pastEnd ? kcdr::kBadEntry : error;
    return false;
  };
  auto read32 = [this](uint32_t& value) {
    uint8_t b[4];
    for (uint8_t& byte : b)
      if (!ReadByte(byte))
        return false;
    value = Le32(b);
    return true;
  };
  uint32_t base = 0;
  if (m_mode == kPlainMode && !read32(base))
    return fail(kcdr::kReadFailed);
  char previous[kMaxKey + 1] = " ";
  uint32_t previousLength = 1;
  for (uint32_t i = 0; i < m_fanOut; ++i) {
    SBlockEntry& entry = m_block[i];
    uint8_t length = 0;
    uint8_t shared = 0;
    if (!ReadByte(length) || !ReadByte(shared))
      return fail(kcdr::kReadFailed);
    if (length == 0 || length > kMaxKey) {
      m_error = kcdr::kBadEntry;
      return false;
    }
    uint32_t kept = shared < length ? shared : length;
    if (kept > previousLength) {
      m_error = kcdr::kBadEntry;
      return false;
    }
    std::memcpy(entry.key, previous, kept);
    for (uint32_t c = kept; c < length; ++c) {
      uint8_t byte = 0;
      if (!ReadByte(byte))
        return fail(kcdr::kReadFailed);
      entry.key[c] = static_cast<char>(byte);
    }
    entry.key[length] = 0;
    entry.length = length;
    if (m_mode == kPlainMode) {
      uint8_t lo = 0;
      uint8_t hi = 0;
      if (!ReadByte(lo) || !ReadByte(hi))
        return fail(kcdr::kReadFailed);
      uint64_t record = static_cast<uint64_t>(base) + (lo | hi << 8);
      if (record > 0xFFFFFFFFu) {
        m_error = kcdr::kBadEntry;
        return false;
      }
      entry.record = static_cast<uint32_t>(record);
    } else if (!read32(entry.record)) {
      return fail(kcdr::kReadFailed);
    }
    std::memcpy(previous, entry.key, length + 1);
    previousLength = length;
  }
  m_blockOffset = offset;
  m_blockLoaded = true;
  return true;
}

bool CCompressedDictReader::LoadOrdinal(uint32_t ordinal) {
  const uint32_t k = m_fanOut;
  const uint32_t level1 = ordinal / (k * k);
  const uint32_t level2 = ordinal / k % k;
  if (!LoadPage(m_level1[kLevel1Entry * level1 + 12]))
    return false;
  return LoadBlock(Le32(m_page + kLevel2Entry * level2 + 12));
}

bool CCompressedDictReader::Locate(const char* key, uint32_t length, uint32_t& ordinal) {
  if (m_file == nullptr || m_count == 0)
    return false;
  const uint32_t k = m_fanOut;
  const uint32_t last = m_count - 1;
  const uint32_t lastLevel1 = last / (k * k);
  const uint32_t level1 = LastNotGreater(m_level1, kLevel1Entry, lastLevel1 + 1, key, length);
  if (!LoadPage(m_level1[kLevel1Entry * level1 + 12]))
    return false;
  const uint32_t lastLevel2 = level1 == lastLevel1 ? last / k % k : k - 1;
  const uint32_t level2 = LastNotGreater(m_page, kLevel2Entry, lastLevel2 + 1, key, length);
  if (!LoadBlock(Le32(m_page + kLevel2Entry * level2 + 12)))
    return false;
  const uint32_t base = (level1 * k + level2) * k;
  const uint32_t stored = m_count - base < k ? m_count - base : k;
  // The first stored entry not smaller than the key, else the last one.
  uint32_t lo = 0;
  uint32_t hi = stored - 1;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (CompareBytes(m_block[mid].key, m_block[mid].length, key, length) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  uint32_t found = base + lo;
  if (length > kLongKey && lo == 0 &&
      CompareBytes(key, length, m_block[0].key, m_block[0].length) < 0) {
    while (found > 0) {
      --found;
      if (!LoadOrdinal(found))
        return false;
      const SBlockEntry& entry = EntryOf(found);
      if (CompareBytes(entry.key, entry.length, key, length) <= 0)
        break;
    }
  }
  m_ordinal = found;
  ordinal = found;
  return true;
}

// ------------------------------------------------------------------ records

void CCompressedDictReader::StartReading(uint64_t offset, uint64_t end) {
  m_readOffset = offset;
  m_readEnd = end < m_fileSize ? end : m_fileSize;
  m_bufferFill = 0;
  m_bufferNext = 0;
  m_pastEnd = false;
  m_lowNibbleNext = false;
}

bool CCompressedDictReader::RefillBuffer() {
  if (m_readOffset >= m_readEnd) {
    m_pastEnd = true;
    return false;
  }
  uint64_t wanted = m_readEnd - m_readOffset;
  uint32_t count = wanted < sizeof m_buffer ? static_cast<uint32_t>(wanted) : sizeof m_buffer;
  uint32_t got = 0;
  if (!ReadAt(m_readOffset, m_buffer, count, got) || got == 0)
    return false;
  m_bufferFill = got;
  m_bufferNext = 0;
  m_readOffset += got;
  return true;
}

bool CCompressedDictReader::DecodeRecord(uint32_t offset) {
  const uint64_t start = m_recordsStart + offset;
  if (m_record == nullptr || start >= m_fileSize) {
    m_error = kcdr::kReadFailed;
    return false;
  }
  m_record->Clear();
  StartReading(start, m_fileSize);
  if (m_mode == kPlainMode) {
    uint8_t* data = m_record->Reserve(kPlainRecordLimit);
    if (data == nullptr) {
      m_error = kerr::kOutOfMemory;
      return false;
    }
    uint32_t n = 0;
    for (;;) {
      uint8_t byte = 0;
      if (n == kPlainRecordLimit || !ReadByte(byte)) {
        m_error = kcdr::kReadFailed;
        return false;
      }
      data[n++] = byte;
      if (byte == 0)
        break;
    }
    m_record->SetStoredLength(n);
    return true;
  }
  uint8_t b[4] = {};
  uint32_t length = 0;
  if (IsOlderVersion(m_version)) {
    if (!ReadByte(b[0]) || ((b[0] & 0x80) != 0 && !ReadByte(b[1]))) {
      m_error = kcdr::kReadFailed;
      return false;
    }
    length = (b[0] & 0x80) != 0 ? (b[0] & 0x7Fu) + 128u * b[1] : b[0];
  } else {
    for (uint8_t& byte : b)
      if (!ReadByte(byte)) {
        m_error = kcdr::kReadFailed;
        return false;
      }
    length = Le32(b);
  }
  // Every decoded byte takes at least half a stored byte.
  const uint64_t left = m_fileSize - (m_readOffset - (m_bufferFill - m_bufferNext));
  if (length == 0 || length > 2 * left) {
    m_error = kcdr::kReadFailed;
    return false;
  }
  uint8_t* data = m_record->Reserve(length + 20);
  if (data == nullptr) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t n = 0;
    if (!ReadNibble(n)) {
      m_error = kcdr::kReadFailed;
      return false;
    }
    if (n < 15) {
      data[i] = m_codeTable1[n];
      continue;
    }
    uint8_t m = 0;
    if (!ReadNibble(m)) {
      m_error = kcdr::kReadFailed;
      return false;
    }
    if (m < 15) {
      data[i] = m_codeTable2[m];
      continue;
    }
    uint8_t high = 0;
    uint8_t low = 0;
    if (!ReadNibble(high) || !ReadNibble(low)) {
      m_error = kcdr::kReadFailed;
      return false;
    }
    data[i] = static_cast<uint8_t>(high << 4 | low);
  }
  data[length - 1] = 0;
  m_record->SetStoredLength(length);
  return true;
}

bool CCompressedDictReader::ReadRecordAt(uint32_t ordinal) {
  m_ordinal = ordinal;
  const SBlockEntry& entry = EntryOf(ordinal);
  if (!DecodeRecord(entry.record))
    return false;
  m_record->ClearError();
  m_record->SetKey(CPoolString(entry.key));
  m_record->Read();
  const int32_t error = m_record->GetError();
  if (error != 0) {
    m_record->ClearError();
    m_error = error == kRecordNoMemory ? kerr::kOutOfMemory : kcdr::kReadFailed;
    return false;
  }
  return true;
}

// --------------------------------------------------------------- searching

bool CCompressedDictReader::Contains(const CPoolString& key) {
  uint32_t ordinal = 0;
  if (!Locate(key.GetText(), key.GetLength(), ordinal))
    return false;
  const SBlockEntry& entry = EntryOf(ordinal);
  return CompareBytes(entry.key, entry.length, key.GetText(), key.GetLength()) == 0;
}

bool CCompressedDictReader::Seek(const CPoolString& key) {
  uint32_t ordinal = 0;
  return Locate(key.GetText(), key.GetLength(), ordinal) && ReadRecordAt(ordinal);
}

CPoolString CCompressedDictReader::KeyAfter(const CPoolString& key) {
  uint32_t ordinal = 0;
  if (!Locate(key.GetText(), key.GetLength(), ordinal))
    return CPoolString();
  const SBlockEntry& entry = EntryOf(ordinal);
  if (CompareBytes(key.GetText(), key.GetLength(), entry.key, entry.length) < 0)
    return CPoolString(entry.key);
  if (ordinal + 1 >= m_count || !LoadOrdinal(ordinal + 1))
    return CPoolString();
  return CPoolString(EntryOf(ordinal + 1).key);
}

CPoolString CCompressedDictReader::KeyBefore(const CPoolString& key) {
  uint32_t ordinal = 0;
  if (!Locate(key.GetText(), key.GetLength(), ordinal))
    return CPoolString();
  const SBlockEntry& entry = EntryOf(ordinal);
  if (CompareBytes(key.GetText(), key.GetLength(), entry.key, entry.length) > 0)
    return CPoolString(entry.key);
  if (ordinal == 0 || !LoadOrdinal(ordinal - 1))
    return CPoolString();
  return CPoolString(EntryOf(ordinal - 1).key);
}

bool CCompressedDictReader::FindLongestPrefix(const CPoolString& text, uint32_t& length) {
  // Every prefix of the text, longest first: a walk back from the text's own
  // slot cannot know where the shorter prefixes lie.
  uint32_t longest = text.GetLength() < kMaxKey ? text.GetLength() : kMaxKey;
  for (uint32_t n = longest; n > 0; --n) {
    uint32_t ordinal = 0;
    if (!Locate(text.GetText(), n, ordinal))
      return false;
    const SBlockEntry& entry = EntryOf(ordinal);
    if (CompareBytes(entry.key, entry.length, text.GetText(), n) == 0) {
      if (!ReadRecordAt(ordinal))
        return false;
      length = n;
      return true;
    }
  }
  return false;
}

// ------------------------------------------------------------- positioning

CReaderPosition CCompressedDictReader::GetPosition() const {
  const uint32_t k = m_fanOut;
  CReaderPosition position;
  if (k == 0)
    return position;
  position.level1 = static_cast<uint16_t>(m_ordinal / (k * k));
  position.level2 = static_cast<uint16_t>(m_ordinal / k % k);
  position.level3 = static_cast<uint16_t>(m_ordinal % k);
  return position;
}

namespace {
// The ordinal of a position, or UINT32_MAX when an index is out of range.
uint32_t OrdinalOf(const CReaderPosition& position, uint32_t k) {
  if (position.level1 >= k || position.level2 >= k || position.level3 >= k)
    return UINT32_MAX;
  return (position.level1 * k + position.level2) * k + position.level3;
}
}  // namespace

bool CCompressedDictReader::SetPosition(const CReaderPosition& position) {
  const uint32_t ordinal = OrdinalOf(position, m_fanOut);
  if (m_file == nullptr || ordinal >= m_count)
    return false;
  return LoadOrdinal(ordinal) && ReadRecordAt(ordinal);
}

bool CCompressedDictReader::Next(CReaderPosition& position) {
  const uint32_t ordinal = OrdinalOf(position, m_fanOut);
  if (m_file == nullptr || ordinal >= m_count || ordinal + 1 >= m_count)
    return false;
  const uint32_t k = m_fanOut;
  CReaderPosition next;
  next.level1 = static_cast<uint16_t>((ordinal + 1) / (k * k));
  next.level2 = static_cast<uint16_t>((ordinal + 1) / k % k);
  next.level3 = static_cast<uint16_t>((ordinal + 1) % k);
  if (!SetPosition(next))
    return false;
  position = next;
  return true;
}

bool CCompressedDictReader::Previous(CReaderPosition& position) {
  const uint32_t ordinal = OrdinalOf(position, m_fanOut);
  if (m_file == nullptr || ordinal >= m_count || ordinal == 0)
    return false;
  const uint32_t k = m_fanOut;
  CReaderPosition previous;
  previous.level1 = static_cast<uint16_t>((ordinal - 1) / (k * k));
  previous.level2 = static_cast<uint16_t>((ordinal - 1) / k % k);
  previous.level3 = static_cast<uint16_t>((ordinal - 1) % k);
  if (!SetPosition(previous))
    return false;
  position = previous;
  return true;
}

CPoolString CCompressedDictReader::KeyAt(uint32_t ordinal) {
  if (m_file == nullptr || ordinal >= m_count || !LoadOrdinal(ordinal))
    return CPoolString();
  return CPoolString(EntryOf(ordinal).key);
}
