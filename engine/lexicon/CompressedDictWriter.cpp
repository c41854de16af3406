#include "engine/lexicon/CompressedDictWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/base/EngineFile.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/TextItem.h"
#include "engine/lexicon/CompressedDictReader.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/lexicon/IndexRecord.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "platform/CodePage.h"

namespace {

using Bytes = CCompressedDictWriter::Bytes;

constexpr uint32_t kMaxKey = CCompressedDictReader::kMaxKey;
constexpr uint32_t kSeparatorChars = 11;
constexpr uint32_t kFieldCount = 8;

struct SPosName {
  const char* abbreviation;
  const char* name;
};
constexpr SPosName kPosNames[] = {
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) \
  {abbreviation, displayName},
#include "engine/base/PartsOfSpeech.def"
};
static_assert(std::size(kPosNames) == kPosCodeCount);

bool SameNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b))
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

bool ParseNumber(const std::string& text, uint32_t limit, uint32_t& value) {
  if (text.empty() || text.size() > 9)
    return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value <= limit;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos)
      return fields;
    start = tab + 1;
  }
}

std::string StdText(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

void Put16(Bytes& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Put32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void Append32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// A counted separator of up to 11 characters at `at`.
void PutSeparator(Bytes& out, size_t at, const std::string& key) {
  size_t n = std::min<size_t>(key.size(), kSeparatorChars);
  out[at] = static_cast<uint8_t>(n);
  std::memcpy(out.data() + at + 1, key.data(), n);
}
// Sorts after every stored key: the writer refuses keys that begin with it.
const std::string kPadSeparator(kSeparatorChars, '\xFF');

// Nibbles into bytes, high nibble first.
class CNibbleWriter {
public:
  explicit CNibbleWriter(Bytes& out) : m_out(out) {}
  void Put(uint8_t nibble) {
    if (m_high) {
      m_out.push_back(static_cast<uint8_t>(nibble << 4));
    } else {
      m_out.back() = static_cast<uint8_t>(m_out.back() | nibble);
    }
    m_high = !m_high;
  }

private:
  Bytes& m_out;
  bool m_high = true;
};

bool IsOlderVersion(const CPoolString& version) {
  return version.EndsWith("CT1.01") || version.Contains("7.00");
}

}  // namespace

CCompressedDictWriter::CCompressedDictWriter()
    : m_version("CT1.02"), m_language(kLanguageEnglish) {}

bool CCompressedDictWriter::Refuse(int32_t error, uint32_t line, const std::string& message) {
  m_error = error;
  m_errorLine = line;
  m_message = message;
  return false;
}

bool CCompressedDictWriter::ToText(const std::string& utf8, CPoolString& text, uint32_t line,
                                   const char* what, uint32_t limit) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    uint32_t code = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      extra = 3;
    } else {
      return Refuse(kcdw::kBadLine, line, std::string(what) + ": not UTF-8");
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size() || (static_cast<uint8_t>(utf8[i + k]) & 0xC0) != 0x80)
        return Refuse(kcdw::kBadLine, line, std::string(what) + ": not UTF-8");
      code = code << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    i += extra + 1;
    BYTE byte = 0;
    if (code < 0x80) {
      byte = static_cast<BYTE>(code);
    } else if (code > 0xFFFF || !WideToAnsiByte(static_cast<WCHAR>(code), &byte)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", code);
      return Refuse(kcdw::kBadLine, line,
                    std::string(what) + ": " + hex + " has no Windows-1252 character");
    }
    if (byte == 0)
      return Refuse(kcdw::kBadLine, line, std::string(what) + ": holds a NUL");
    bytes.push_back(static_cast<char>(byte));
  }
  if (bytes.size() > limit)
    return Refuse(kcdw::kBadLine, line,
                  std::string(what) + " longer than " + std::to_string(limit) + " characters");
  text = CPoolString(bytes.c_str());
  return true;
}

bool CCompressedDictWriter::SetVersion(const std::string& utf8) {
  return ToText(utf8, m_version, 0, "version text", 14);
}

bool CCompressedDictWriter::SetDescription(const std::string& utf8) {
  return ToText(utf8, m_description, 0, "description", 41);
}

bool CCompressedDictWriter::SetAbbreviations(const std::string& utf8) {
  return ToText(utf8, m_abbreviations, 0, "abbreviation list", 2999);
}

bool CCompressedDictWriter::SetFanOut(uint32_t k) {
  if (k == 0 || k > 255)
    return Refuse(kcdw::kBadLine, 0, "fan-out must be 1 to 255");
  m_fanOut = k;
  return true;
}

bool CCompressedDictWriter::AddSource(const std::string& utf8) {
  uint32_t number = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos)
      end = utf8.size();
    if (!AddLine(utf8.substr(start, end - start), ++number))
      return false;
    start = end + 1;
  }
  return true;
}

bool CCompressedDictWriter::AddLine(const std::string& utf8, uint32_t lineNumber) {
  std::string line = utf8;
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  if (line.empty() || line[0] == '#')
    return true;
  std::vector<std::string> fields = SplitTabs(line);
  if (line[0] == '%') {
    if (fields[0] == "%form") {
      fields.erase(fields.begin());
      return AddForm(fields, lineNumber);
    }
    return AddOption(fields, lineNumber);
  }
  return AddEntry(fields, lineNumber);
}

bool CCompressedDictWriter::AddOption(const std::vector<std::string>& fields, uint32_t line) {
  const std::string& name = fields[0];
  if (fields.size() != 2)
    return Refuse(kcdw::kBadLine, line, name + ": one value expected");
  const std::string& value = fields[1];
  bool done = false;
  if (name == "%version") {
    done = ToText(value, m_version, line, "version text", 14);
  } else if (name == "%description") {
    done = ToText(value, m_description, line, "description", 41);
  } else if (name == "%abbreviations") {
    done = ToText(value, m_abbreviations, line, "abbreviation list", 2999);
  } else if (name == "%fanout") {
    uint32_t k = 0;
    if (!ParseNumber(value, 255, k) || k == 0)
      return Refuse(kcdw::kBadLine, line, "fan-out must be 1 to 255");
    m_fanOut = k;
    done = true;
  } else if (name == "%language") {
    if (!m_entries.empty() || !m_forms.empty())
      return Refuse(kcdw::kBadLine, line, "%language must come before the entries");
    uint32_t language = 0;
    if (!ParseNumber(value, 9999, language))
      return Refuse(kcdw::kBadLine, line, "language must be a number");
    m_language = static_cast<int32_t>(language);
    done = true;
  } else {
    return Refuse(kcdw::kBadLine, line, "unknown option " + name);
  }
  return done;
}

bool CCompressedDictWriter::AddEntry(const std::vector<std::string>& fields, uint32_t line) {
  if (fields.size() > kFieldCount)
    return Refuse(kcdw::kBadLine, line, "more fields than an entry holds");
  auto field = [&](size_t i) -> const std::string& {
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
  };
  SItem item;
  item.line = line;
  if (!ToText(field(0), item.headword, line, "headword", 255))
    return false;
  if (item.headword.IsEmpty())
    return Refuse(kcdw::kBadLine, line, "empty headword");
  if (!field(1).empty()) {
    uint32_t code = 0;
    while (code < kPosCodeCount && !SameNoCase(field(1), kPosNames[code].abbreviation) &&
           !SameNoCase(field(1), kPosNames[code].name))
      ++code;
    if (code == kPosCodeCount)
      return Refuse(kcdw::kBadLine, line, "unknown part of speech " + field(1));
    item.partOfSpeech = static_cast<uint8_t>(code);
  }
  uint32_t number = 0;
  if (!field(2).empty()) {
    if (!ParseNumber(field(2), 255, number))
      return Refuse(kcdw::kBadLine, line, "inflection class must be 0 to 255");
    item.inflectionClass = static_cast<uint8_t>(number);
  }
  if (!ToText(field(3), item.translation, line, "translation", 255))
    return false;
  if (!field(4).empty()) {
    if (!ParseNumber(field(4), 255, number))
      return Refuse(kcdw::kBadLine, line, "extra byte must be 0 to 255");
    item.extraByte = static_cast<uint8_t>(number);
  }
  if (!ToText(field(5), item.values, line, "value text", 65535))
    return false;
  CNamedValuesList values;
  values.FromText(item.values);
  if (StdText(values.ToText()) != StdText(item.values))
    return Refuse(kcdw::kBadLine, line, "value text is not of the form +name=value,value");
  if (!ToText(field(6), item.comment, line, "comment", 255) ||
      !ToText(field(7), item.extraA, line, "extra text A", 255))
    return false;
  const std::string key = StdText(MakeDictionaryKey(item.headword, m_language));
  if (key.empty() || key.size() > kMaxKey)
    return Refuse(kcdw::kBadLine, line, "key " + key + " is not 1 to 40 characters");
  if (key.compare(0, kSeparatorChars, kPadSeparator) == 0)
    return Refuse(kcdw::kBadLine, line, "key begins with eleven 0xFF bytes");
  std::vector<SItem>& items = m_entries[key];
  if (IsOlderVersion(m_version) && items.size() == 255)
    return Refuse(kcdw::kBadLine, line, "more than 255 entries under key " + key);
  items.push_back(item);
  return true;
}

bool CCompressedDictWriter::AddForm(const std::vector<std::string>& fields, uint32_t line) {
  if (fields.size() < 4 || fields.size() > 5)
    return Refuse(kcdw::kBadLine, line, "a form line holds form, lemma, form, sub-form, value");
  CPoolString form;
  CPoolString lemma;
  if (!ToText(fields[0], form, line, "form", 255) || !ToText(fields[1], lemma, line, "lemma", 255))
    return false;
  const std::string key = StdText(MakeDictionaryKey(form, m_language));
  if (key.empty() || key.size() > kMaxKey)
    return Refuse(kcdw::kBadLine, line, "form key " + key + " is not 1 to 40 characters");
  if (key.compare(0, kSeparatorChars, kPadSeparator) == 0)
    return Refuse(kcdw::kBadLine, line, "key begins with eleven 0xFF bytes");
  SForm entry;
  entry.line = line;
  entry.lemma = StdText(MakeDictionaryKey(lemma, m_language));
  if (entry.lemma.empty() || entry.lemma.size() > kMaxKey)
    return Refuse(kcdw::kBadLine, line, "lemma key is not 1 to 40 characters");
  for (char c : entry.lemma)
    if (static_cast<uint8_t>(c) >= 0x80)
      return Refuse(kcdw::kBadLine, line,
                    "lemma key " + entry.lemma + " has a byte of 0x80 or more");
  uint32_t number = 0;
  if (!ParseNumber(fields[2], 31, number))
    return Refuse(kcdw::kBadLine, line, "form number must be 0 to 31");
  entry.form = static_cast<uint8_t>(number);
  if (!ParseNumber(fields[3], 7, number))
    return Refuse(kcdw::kBadLine, line, "sub-form number must be 0 to 7");
  entry.subForm = static_cast<uint8_t>(number);
  if (entry.form == 0 && entry.subForm == 0)
    return Refuse(kcdw::kBadLine, line, "form and sub-form are both 0 (code byte 0)");
  if (fields.size() == 5) {
    if (!ParseNumber(fields[4], 32767, number) || number == 0x7F00)
      return Refuse(kcdw::kBadLine, line, "value must be 0 to 32,767 and not 32,512");
    entry.value = static_cast<int32_t>(number);
  }
  std::vector<SForm>& forms = m_forms[key];
  for (const SForm& other : forms)
    if (other.lemma == entry.lemma && other.value != entry.value)
      return Refuse(kcdw::kBadLine, line, "a second value for lemma " + entry.lemma);
  // Items of one lemma stay together, so that they share one group.
  auto last = std::find_if(forms.rbegin(), forms.rend(),
                           [&](const SForm& other) { return other.lemma == entry.lemma; });
  forms.insert(last.base(), entry);
  return true;
}

// ----------------------------------------------------------------- records

bool CCompressedDictWriter::BuildEntryRecords(std::vector<SRecord>& records) {
  const bool older = IsOlderVersion(m_version);
  for (const auto& [key, items] : m_entries) {
    CBlockEntryRecord record(m_language, 1);
    record.SetVersion(m_version);
    CTranslationRef list(1, m_language, kLanguageNone);
    for (const SItem& item : items) {
      CDictEntryRef entry;
      entry.CreateFull(item.headword, item.partOfSpeech, item.inflectionClass, CFeatureSet(),
                       CAttrBitSet(), item.translation, item.comment, item.extraA);
      entry.EditValueList().FromText(item.values);
      entry.SetKindByte(item.extraByte);
      if (entry.GetError() != 0 || !list.AddEntry(entry))
        return Refuse(kerr::kOutOfMemory, item.line, "out of memory");
    }
    record.SetEntries(list);
    record.Write();
    const uint32_t line = items.back().line;
    if (record.GetError() != 0)
      return Refuse(record.GetError(), line, "the entries of key " + key + " do not fit a record");
    if (older && record.GetLength() > 32767)
      return Refuse(kRecordTooLong, line, "the record of key " + key + " is over 32,767 bytes");
    SRecord out;
    out.key = key;
    out.bytes.assign(record.GetData(), record.GetData() + record.GetLength());
    out.line = line;
    records.push_back(std::move(out));
  }
  return true;
}

bool CCompressedDictWriter::BuildFormRecords(std::vector<SRecord>& records) {
  for (const auto& [key, forms] : m_forms) {
    CIndexRecord record;
    CTextItemArray items;
    for (const SForm& form : forms) {
      CTextItem item;
      item.number = form.value;
      item.codeA = form.form;
      item.codeB = form.subForm;
      item.text = CPoolString(form.lemma.c_str());
      if (!items.Append(item))
        return Refuse(kerr::kOutOfMemory, form.line, "out of memory");
    }
    record.SetKeyAndItems(CPoolString(key.c_str()), items);
    record.Write();
    const uint32_t line = forms.back().line;
    if (record.GetError() != 0)
      return Refuse(record.GetError(), line, "the forms of key " + key + " do not fit a record");
    SRecord out;
    out.key = key;
    out.bytes.assign(record.GetData(), record.GetData() + record.GetLength());
    out.line = line;
    records.push_back(std::move(out));
  }
  return true;
}

bool CCompressedDictWriter::Layout(const std::vector<SRecord>& records, bool coded,
                                   const uint8_t* table1, const uint8_t* table2, Bytes& image) {
  const uint64_t k = m_fanOut;
  const uint64_t n = records.size();
  const uint64_t pages = std::max<uint64_t>(1, (n + k * k - 1) / (k * k));
  if (pages > k || pages > 256)
    return Refuse(
        kcdw::kTooManyKeys, records.empty() ? 0 : records.back().line,
        std::to_string(n) + " keys are more than fan-out " + std::to_string(k) + " can index");
  const uint64_t blocks = std::max<uint64_t>(1, (n + k - 1) / k);

  // Records, in key order.
  Bytes area;
  std::vector<uint32_t> offsets;
  for (const SRecord& record : records) {
    offsets.push_back(static_cast<uint32_t>(area.size()));
    area.insert(area.end(), record.bytes.begin(), record.bytes.end());
    if (area.size() > 0x40000000u)
      return Refuse(kcdw::kTooManyKeys, record.line, "the records exceed 1 GB");
  }

  // Level 3: every slot past the last key repeats the last key and its
  // record, so that what a slot answers is always a stored key.
  Bytes level3;
  std::vector<uint32_t> blockOffsets;
  for (uint64_t b = 0; b < blocks; ++b) {
    blockOffsets.push_back(static_cast<uint32_t>(level3.size()));
    const uint64_t first = std::min<uint64_t>(b * k, n == 0 ? 0 : n - 1);
    const uint32_t base = n == 0 ? 0 : offsets[first];
    if (!coded)
      Append32(level3, base);
    std::string previous = " ";
    for (uint64_t j = 0; j < k; ++j) {
      const uint64_t ordinal = std::min<uint64_t>(b * k + j, n == 0 ? 0 : n - 1);
      const std::string key = n == 0 ? " " : records[ordinal].key;
      const uint32_t offset = n == 0 ? 0 : offsets[ordinal];
      size_t shared = 0;
      while (shared < key.size() && shared < previous.size() && key[shared] == previous[shared])
        ++shared;
      level3.push_back(static_cast<uint8_t>(key.size()));
      level3.push_back(static_cast<uint8_t>(shared));
      level3.insert(level3.end(), key.begin() + static_cast<std::ptrdiff_t>(shared), key.end());
      if (coded) {
        Append32(level3, offset);
      } else {
        if (offset - base > 0xFFFF)
          return Refuse(kcdw::kBadLine, records[ordinal].line,
                        "the index records of one block run past 64 KB of its base");
        level3.push_back(static_cast<uint8_t>(offset - base));
        level3.push_back(static_cast<uint8_t>((offset - base) >> 8));
      }
      previous = key;
    }
  }

  // Header, level 1 and the level-2 pages.
  const size_t pagesStart = CCompressedDictReader::kHeaderSize + 14 * k;
  const size_t level3Start = pagesStart + 16 * k * pages;
  image.assign(level3Start, 0);
  image[0] = static_cast<uint8_t>(m_version.GetLength());
  std::memcpy(image.data() + 1, m_version.GetText(), m_version.GetLength());
  Put32(image, 16, static_cast<uint32_t>(n));
  image[20] = static_cast<uint8_t>(m_description.GetLength());
  std::memcpy(image.data() + 21, m_description.GetText(), m_description.GetLength());
  Put16(image, 124, static_cast<uint32_t>(k));
  Put16(image, 126, static_cast<uint32_t>(pages));
  Put32(image, 128, static_cast<uint32_t>(level3.size()));
  std::memcpy(image.data() + 134, table1, 15);
  std::memcpy(image.data() + 149, table2, 15);
  if (coded)
    std::memcpy(image.data() + 164, m_abbreviations.GetText(), m_abbreviations.GetLength());
  auto firstKeyOfBlock = [&](uint64_t b) { return n == 0 ? std::string(" ") : records[b * k].key; };
  for (uint64_t i = 0; i < k; ++i) {
    const size_t at = CCompressedDictReader::kHeaderSize + 14 * i;
    PutSeparator(image, at, i < pages ? firstKeyOfBlock(i * k) : kPadSeparator);
    Put16(image, at + 12, static_cast<uint32_t>(i < pages ? i : pages - 1));
  }
  for (uint64_t p = 0; p < pages; ++p)
    for (uint64_t i = 0; i < k; ++i) {
      const uint64_t b = p * k + i;
      const size_t at = pagesStart + 16 * (p * k + i);
      PutSeparator(image, at, b < blocks ? firstKeyOfBlock(b) : kPadSeparator);
      Put32(image, at + 12, blockOffsets[b < blocks ? b : blocks - 1]);
    }
  image.insert(image.end(), level3.begin(), level3.end());
  image.insert(image.end(), area.begin(), area.end());
  if (image.size() > 0x7FFFFFFFu)
    return Refuse(kcdw::kTooManyKeys, 0, "the file would exceed 2 GB");
  return true;
}

bool CCompressedDictWriter::Build(Bytes& entries, Bytes& forms) {
  if (m_error != 0)
    return false;
  std::vector<SRecord> entryRecords;
  std::vector<SRecord> formRecords;
  if (!BuildEntryRecords(entryRecords) || !BuildFormRecords(formRecords))
    return false;

  // Code tables: the 15 most frequent record bytes take half a byte, the
  // next 15 one byte.
  std::array<uint64_t, 256> counts{};
  for (const SRecord& record : entryRecords)
    for (uint8_t byte : record.bytes)
      ++counts[byte];
  std::array<uint8_t, 256> order;
  for (int i = 0; i < 256; ++i)
    order[i] = static_cast<uint8_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
  uint8_t table1[15];
  uint8_t table2[15];
  std::array<int, 256> code;
  code.fill(-1);
  for (int i = 0; i < 15; ++i) {
    table1[i] = order[i];
    table2[i] = order[15 + i];
    code[order[i]] = i;
    code[order[15 + i]] = 16 + i;
  }
  const bool older = IsOlderVersion(m_version);
  for (SRecord& record : entryRecords) {
    Bytes coded;
    const uint32_t length = static_cast<uint32_t>(record.bytes.size());
    if (older) {
      if (length < 128) {
        coded.push_back(static_cast<uint8_t>(length));
      } else {
        coded.push_back(static_cast<uint8_t>(0x80 | (length & 0x7F)));
        coded.push_back(static_cast<uint8_t>(length >> 7));
      }
    } else {
      Append32(coded, length);
    }
    CNibbleWriter out(coded);
    for (uint8_t byte : record.bytes) {
      const int c = code[byte];
      if (c >= 0 && c < 15) {
        out.Put(static_cast<uint8_t>(c));
      } else if (c >= 16) {
        out.Put(15);
        out.Put(static_cast<uint8_t>(c - 16));
      } else {
        out.Put(15);
        out.Put(15);
        out.Put(byte >> 4);
        out.Put(byte & 15);
      }
    }
    record.bytes = std::move(coded);
  }
  const uint8_t none[15] = {};
  return Layout(entryRecords, true, table1, table2, entries) &&
         Layout(formRecords, false, none, none, forms);
}

bool CCompressedDictWriter::WriteFiles(FileArea area, const CPoolString& name) {
  Bytes entries;
  Bytes forms;
  if (!Build(entries, forms))
    return false;
  for (const auto& [extension, image] : {std::pair<const char*, const Bytes*>{".IDD", &entries},
                                         std::pair<const char*, const Bytes*>{".IID", &forms}}) {
    const CPoolString path = name + extension;
    CNamedFile* file = FileCreate(area, path, 0);
    bool written = file != nullptr && file->GetStatus() == kFileOk;
    if (written) {
      file->Write(image->data(), static_cast<uint32_t>(image->size()));
      written = file->GetStatus() == kFileOk;
    }
    DeleteObject(file);
    if (!written)
      return Refuse(kcdw::kWriteFailed, 0, std::string("cannot write ") + path.GetText());
  }
  return true;
}

bool CCompressedDictWriter::MakeEntryLists(std::vector<CTranslationRef>& lists) const {
  for (const auto& [key, items] : m_entries) {
    CTranslationRef list(1, m_language, kLanguageNone);
    for (const SItem& item : items) {
      CDictEntryRef entry;
      entry.CreateFull(item.headword, item.partOfSpeech, item.inflectionClass, CFeatureSet(),
                       CAttrBitSet(), item.translation, item.comment, item.extraA);
      entry.EditValueList().FromText(item.values);
      entry.SetKindByte(item.extraByte);
      if (entry.GetError() != 0 || !list.AddEntry(entry))
        return false;
    }
    lists.push_back(list);
  }
  return true;
}

void CCompressedDictWriter::MakeFormItems(
    std::vector<std::pair<CPoolString, CTextItemArray>>& forms) const {
  for (const auto& [key, items] : m_forms) {
    CTextItemArray array;
    for (const SForm& form : items) {
      CTextItem item;
      item.number = form.value;
      item.codeA = form.form;
      item.codeB = form.subForm;
      item.text = CPoolString(form.lemma.c_str());
      array.Append(item);
    }
    forms.emplace_back(CPoolString(key.c_str()), array);
  }
}
