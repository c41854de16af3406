#include "engine/morphology/TableWriter.h"

#include <cstring>

#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/morphology/MorphologyErrors.h"
#include "engine/morphology/TableFile.h"
#include "platform/CodePage.h"

namespace {

constexpr uint32_t kMaxCount = 32767;
constexpr uint32_t kMaxTextLength = 15;
constexpr uint32_t kMaxRowTextLength = 11;
constexpr uint16_t kNoPosBase = 65535;

const char* const kPosNames[kPosCodeCount] = {
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) #Enumerator,
#include "engine/base/PartsOfSpeech.def"
};

// One UTF-8 line as Windows-1252; false when a character has no byte (or
// the bytes are not UTF-8).
bool Utf8LineTo1252(const char* bytes, uint32_t length, CPoolString& line) {
  line.Clear();
  uint32_t i = 0;
  while (i < length) {
    uint8_t lead = static_cast<uint8_t>(bytes[i]);
    uint32_t code = 0;
    uint32_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else {
      return false;
    }
    if (i + extra >= length && extra > 0)
      return false;
    for (uint32_t k = 1; k <= extra; ++k) {
      uint8_t next = static_cast<uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    i += extra + 1;
    if (code == '\t')
      code = ' ';
    // C1 control codes stand for no character of the tables.
    if (code == 0 || (code >= 0x80 && code < 0xA0))
      return false;
    BYTE byte = 0;
    if (!WideToAnsiByte(static_cast<WCHAR>(code), &byte))
      return false;
    line.AppendChar(static_cast<char>(byte));
  }
  return true;
}

CPoolString Trimmed(const CPoolString& text) {
  CPoolString result = text;
  result.TrimLeft(' ');
  result.TrimRight(' ');
  return result;
}

// Splits off the first blank-separated word.
void SplitWord(const CPoolString& text, CPoolString& word, CPoolString& rest) {
  uint32_t blank = 0;
  if (!text.FindCharAt(' ', blank)) {
    word = text;
    rest.Clear();
    return;
  }
  text.Mid(word, 0, blank);
  CPoolString after;
  text.Mid(after, blank + 1, kRestOfText);
  rest = Trimmed(after);
}

// Fields separated by ';', each trimmed.
void SplitFields(const CPoolString& text, CGrowArray<CPoolString>& fields) {
  fields.Clear();
  uint32_t start = 0;
  const uint32_t length = text.GetLength();
  while (true) {
    uint32_t at = 0;
    uint32_t end = length;
    if (text.FindCharAt(';', at, kCompareExact, start))
      end = start + at;
    CPoolString field;
    text.Mid(field, start, end - start);
    fields.Append(Trimmed(field));
    if (end >= length)
      break;
    start = end + 1;
  }
}

bool ParseNumber(const CPoolString& text, uint32_t& value) {
  if (text.IsEmpty() || text.GetLength() > 6)
    return false;
  value = 0;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    char c = static_cast<char>(text.CharAt(i));
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

// Appends with room doubled ahead, so that long tables are not copied
// again at every fifth entry.
template <typename T>
bool AppendGrowing(CGrowArray<T>& array, const T& element) {
  const uint32_t count = array.GetCount();
  if (count + 1 >= array.GetCapacity() && !array.Reserve(2 * count + 8))
    return false;
  return array.Append(element);
}

void PutU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

const char* CTableWriter::Explain(int32_t error) {
  switch (error) {
    case kmorph::kSourceSyntax:
      return "line not understood";
    case kmorph::kSourceNoByte:
      return "a character without a Windows-1252 byte";
    case kmorph::kSourceTextTooLong:
      return "a text over 15 characters";
    case kmorph::kSourcePoolFull:
      return "the string pool would pass 4096 bytes";
    case kmorph::kSourceCountTooLarge:
      return "a table would hold more than 32767 entries";
    case kmorph::kSourcePatternPast255:
      return "an ending's lemma pattern would be numbered past 255";
    case kmorph::kSourceBadClass:
      return "inflection class 0 or 255, or outside 1-254";
    case kmorph::kSourceBadForm:
      return "form outside 1-24 or sub-form outside 1-6";
    case kmorph::kSourceChainTooLong:
      return "a chain of more than six steps";
    case kmorph::kSourceMissingForm:
      return "a reference to a form the paradigm does not have";
    case kmorph::kSourceTwice:
      return "a paradigm or form given twice";
    case kmorph::kSourceBadPartOfSpeech:
      return "unknown part of speech";
    case kmorph::kSourceNamesTooLong:
      return "form names over 123 characters";
    case kmorph::kSourceRowTextTooLong:
      return "an ending-class text over 11 characters";
    case kmorph::kSourceCodeTooLong:
      return "a code text over 21 bytes";
    case kmorph::kSourceConditionTooLong:
      return "a code condition over 29 bytes";
    case kmorph::kSourceTooManyCodes:
      return "more than 585 code records";
    case kerr::kOutOfMemory:
      return "out of memory";
    default:
      return "no error";
  }
}

bool CTableWriter::Refuse(int32_t error) {
  if (m_error == 0) {
    m_error = error;
    m_errorLine = m_line;
  }
  return false;
}

bool CTableWriter::ReadSource(const char* text, uint32_t length) {
  uint32_t start = 0;
  m_line = 0;
  for (;;) {
    uint32_t end = start;
    while (end < length && text[end] != '\n')
      ++end;
    ++m_line;
    uint32_t cut = end;
    if (cut > start && text[cut - 1] == '\r')
      --cut;
    CPoolString line;
    if (!Utf8LineTo1252(text + start, cut - start, line))
      return Refuse(kmorph::kSourceNoByte);
    if (!ReadLine(Trimmed(line)))
      return false;
    start = end + 1;
    if (end >= length)
      break;
  }
  if (!EndParadigm())
    return false;
  m_line = 0;
  return true;
}

bool CTableWriter::ParsePartOfSpeech(const CPoolString& text, uint8_t& partOfSpeech) {
  uint32_t number = 0;
  if (ParseNumber(text, number)) {
    if (number >= kPosCodeCount)
      return Refuse(kmorph::kSourceBadPartOfSpeech);
    partOfSpeech = static_cast<uint8_t>(number);
    return true;
  }
  for (uint32_t p = 0; p < kPosCodeCount; ++p) {
    if (text.Compare(kPosNames[p], kCompareUpper) == kCompareEqual) {
      partOfSpeech = static_cast<uint8_t>(p);
      return true;
    }
  }
  return Refuse(kmorph::kSourceBadPartOfSpeech);
}

bool CTableWriter::ReadLine(CPoolString line) {
  if (line.IsEmpty() || (line.CharAt(0) == '/' && line.CharAt(1) == '/'))
    return true;
  CPoolString keyword;
  CPoolString rest;
  SplitWord(line, keyword, rest);

  if (keyword.Compare("language") == kCompareEqual) {
    if (rest.IsEmpty())
      return Refuse(kmorph::kSourceSyntax);
    m_language = rest;
    return true;
  }
  if (keyword.Compare("names") == kCompareEqual) {
    CPoolString pos;
    CPoolString names;
    SplitWord(rest, pos, names);
    uint8_t partOfSpeech = 0;
    if (!ParsePartOfSpeech(pos, partOfSpeech))
      return false;
    if (names.GetLength() > kTableFormNamesMax)
      return Refuse(kmorph::kSourceNamesTooLong);
    m_formNames[partOfSpeech] = names;
    return true;
  }
  if (keyword.Compare("paradigm") == kCompareEqual) {
    if (!EndParadigm())
      return false;
    CPoolString pos;
    CPoolString number;
    SplitWord(rest, pos, number);
    uint8_t partOfSpeech = 0;
    uint32_t inflectionClass = 0;
    if (!ParsePartOfSpeech(pos, partOfSpeech))
      return false;
    if (!ParseNumber(number, inflectionClass))
      return Refuse(kmorph::kSourceSyntax);
    if (inflectionClass == 0 || inflectionClass >= 255)
      return Refuse(kmorph::kSourceBadClass);
    for (uint32_t i = 0; i < m_paradigms.GetCount(); ++i) {
      const SParadigm& other = m_paradigms.At(i);
      if (other.partOfSpeech == partOfSpeech && other.inflectionClass == inflectionClass)
        return Refuse(kmorph::kSourceTwice);
    }
    m_current = SParadigm();
    m_current.partOfSpeech = partOfSpeech;
    m_current.inflectionClass = static_cast<uint8_t>(inflectionClass);
    m_inParadigm = true;
    m_currentForm = -1;
    return true;
  }
  if (keyword.Compare("ending") == kCompareEqual)
    return ReadEnding(rest);
  if (keyword.Compare("classrow") == kCompareEqual)
    return ReadClassRow(rest);

  if (!m_inParadigm)
    return Refuse(kmorph::kSourceSyntax);
  if (keyword.Compare("features") == kCompareEqual) {
    CPoolString pair;
    while (!rest.IsEmpty()) {
      SplitWord(rest, pair, rest);
      uint32_t colon = 0;
      if (!pair.FindCharAt(':', colon))
        return Refuse(kmorph::kSourceSyntax);
      CPoolString index;
      CPoolString value;
      pair.Mid(index, 0, colon);
      pair.Mid(value, colon + 1, kRestOfText);
      uint32_t i = 0;
      uint32_t v = 0;
      if (!ParseNumber(index, i) || !ParseNumber(value, v) || i >= CFeatureSet::kFlagCount ||
          v > 255)
        return Refuse(kmorph::kSourceSyntax);
      m_current.features[i] = static_cast<uint8_t>(v);
    }
    return true;
  }
  if (keyword.Compare("form") == kCompareEqual) {
    CPoolString number;
    CPoolString what;
    SplitWord(rest, number, what);
    uint32_t form = 0;
    if (!ParseNumber(number, form))
      return Refuse(kmorph::kSourceSyntax);
    if (form == 0 || form > kMaxForms)
      return Refuse(kmorph::kSourceBadForm);
    SForm& formLink = m_current.forms[form - 1];
    if (formLink.kind != kFormUnset)
      return Refuse(kmorph::kSourceTwice);
    formLink.line = m_line;
    m_currentForm = -1;
    CPoolString then;
    CPoolString target;
    SplitWord(what, then, target);
    if (what.Compare("lemma") == kCompareEqual) {
      formLink.kind = kFormLemma;
    } else if (what.Compare("none") == kCompareEqual) {
      formLink.kind = kFormNone;
    } else if (what.IsEmpty() || then.Compare("then") == kCompareEqual) {
      formLink.kind = kFormChain;
      if (!what.IsEmpty()) {
        uint32_t other = 0;
        if (!ParseNumber(target, other))
          return Refuse(kmorph::kSourceSyntax);
        if (other == 0 || other > kMaxForms)
          return Refuse(kmorph::kSourceBadForm);
        formLink.thenForm = static_cast<uint8_t>(other);
      }
      // A chain numbered 255 would read as "no such form" when it is a
      // form's link: an empty chain takes that number.
      if (m_steps.GetCount() == 254u && !AppendGrowing(m_steps, SStep()))
        return Refuse(kerr::kOutOfMemory);
      formLink.firstStep = m_steps.GetCount();
      m_currentForm = static_cast<int32_t>(form - 1);
    } else {
      return Refuse(kmorph::kSourceSyntax);
    }
    return true;
  }
  if (keyword.Compare("step") == kCompareEqual)
    return ReadStep(rest);
  if (keyword.Compare("code") == kCompareEqual)
    return ReadCode(rest);
  return Refuse(kmorph::kSourceSyntax);
}

bool CTableWriter::ReadCode(const CPoolString& text) {
  // The code text runs to the first ';'; the condition is the rest, which
  // may hold ';' of its own.
  SCode code;
  code.partOfSpeech = m_current.partOfSpeech;
  code.inflectionClass = m_current.inflectionClass;
  uint32_t semicolon = 0;
  if (text.FindCharAt(';', semicolon)) {
    CPoolString head;
    CPoolString tail;
    text.Mid(head, 0, semicolon);
    text.Mid(tail, semicolon + 1, kRestOfText);
    code.code = Trimmed(head);
    code.condition = Trimmed(tail);
  } else {
    code.code = Trimmed(text);
  }
  if (code.code.GetLength() > kCodeTextMax)
    return Refuse(kmorph::kSourceCodeTooLong);
  if (code.condition.GetLength() > kCodeConditionMax)
    return Refuse(kmorph::kSourceConditionTooLong);
  if (m_codes.GetCount() >= kCodeRecordMax)
    return Refuse(kmorph::kSourceTooManyCodes);
  if (!AppendGrowing(m_codes, code))
    return Refuse(kerr::kOutOfMemory);
  return true;
}

bool CTableWriter::ReadStep(const CPoolString& text) {
  if (m_currentForm < 0)
    return Refuse(kmorph::kSourceSyntax);
  SForm& formLink = m_current.forms[m_currentForm];
  if (formLink.stepCount >= kMaxChainSteps)
    return Refuse(kmorph::kSourceChainTooLong);
  CGrowArray<CPoolString> fields;
  SplitFields(text, fields);
  if (fields.GetCount() > 1 + kMaxSubForms)
    return Refuse(kmorph::kSourceBadForm);
  SStep step;
  step.line = m_line;
  if (!PatternNumber(fields.At(0), step.pattern))
    return false;
  for (uint32_t s = 1; s < fields.GetCount(); ++s) {
    CPoolString field = fields.At(s);
    if (field.IsEmpty())
      continue;
    uint16_t restore = step.pattern;
    if (field.CharAt(0) == '#') {
      int form = field.CharAt(1) - '0';
      if (form < 1 || form > 9 || (field.GetLength() != 2 && field.GetLength() != 4))
        return Refuse(kmorph::kSourceBadForm);
      if (field.GetLength() == 4) {
        int sub = field.CharAt(3) - '0';
        if (field.CharAt(2) != 'F' || sub < 1 || sub > static_cast<int>(kMaxSubForms))
          return Refuse(kmorph::kSourceBadForm);
      }
      step.referenceForm[s - 1] = static_cast<uint8_t>(form);
      field.InsertChar(1, '=');
      restore = 0;
    }
    if (!EndingNumber(field, restore, step.endings[s - 1]))
      return false;
  }
  if (formLink.stepCount > 0)
    m_steps.ElementAt(m_steps.GetCount() - 1).next = static_cast<int16_t>(m_steps.GetCount() + 1);
  if (!AppendGrowing(m_steps, step))
    return Refuse(kerr::kOutOfMemory);
  if (m_steps.GetCount() > kMaxCount)
    return Refuse(kmorph::kSourceCountTooLarge);
  ++formLink.stepCount;
  return true;
}

bool CTableWriter::ReadEnding(const CPoolString& text) {
  CGrowArray<CPoolString> fields;
  SplitFields(text, fields);
  uint32_t flags = 0;
  if (fields.GetCount() > 3 || fields.At(0).IsEmpty() ||
      (fields.GetCount() > 1 && !fields.At(1).IsEmpty() && !ParseNumber(fields.At(1), flags)) ||
      flags > 255)
    return Refuse(kmorph::kSourceSyntax);
  uint16_t pattern = 0;
  if (!PatternNumber(fields.At(2), pattern))
    return false;
  uint16_t number = 0;
  if (!EndingNumber(fields.At(0), pattern, number))
    return false;
  m_endings.ElementAt(number - 1u).flags = static_cast<uint8_t>(flags);
  return true;
}

bool CTableWriter::ReadClassRow(const CPoolString& text) {
  CGrowArray<CPoolString> fields;
  SplitFields(text, fields);
  SClassRow row;
  uint32_t inflectionClass = 0;
  uint32_t number = 0;
  if (fields.GetCount() != 4 || !ParseNumber(fields.At(2), inflectionClass) ||
      !ParseNumber(fields.At(3), number) || number > 255)
    return Refuse(kmorph::kSourceSyntax);
  if (!ParsePartOfSpeech(fields.At(1), row.partOfSpeech))
    return false;
  if (inflectionClass == 0 || inflectionClass >= 255)
    return Refuse(kmorph::kSourceBadClass);
  if (fields.At(0).GetLength() > kMaxRowTextLength)
    return Refuse(kmorph::kSourceRowTextTooLong);
  row.text = fields.At(0);
  row.inflectionClass = static_cast<uint8_t>(inflectionClass);
  row.number = static_cast<uint8_t>(number);
  if (!AppendGrowing(m_classRows, row))
    return Refuse(kerr::kOutOfMemory);
  if (m_classRows.GetCount() > kMaxCount)
    return Refuse(kmorph::kSourceCountTooLarge);
  return true;
}

bool CTableWriter::Intern(const CPoolString& text, uint16_t& reference) {
  const uint32_t length = text.GetLength();
  if (length > kMaxTextLength)
    return Refuse(kmorph::kSourceTextTooLong);
  const char* bytes = text.GetText();
  for (uint32_t at = 0; at + length <= m_poolSize; ++at) {
    if (std::memcmp(m_pool + at, bytes, length) == 0) {
      reference = static_cast<uint16_t>(at | (length << 12));
      return true;
    }
  }
  if (m_poolSize + length > kTablePoolMax)
    return Refuse(kmorph::kSourcePoolFull);
  std::memcpy(m_pool + m_poolSize, bytes, length);
  reference = static_cast<uint16_t>(m_poolSize | (length << 12));
  m_poolSize += length;
  return true;
}

bool CTableWriter::PatternNumber(const CPoolString& text, uint16_t& number) {
  number = 0;
  if (text.IsEmpty())
    return true;
  for (uint32_t i = 0; i < m_patterns.GetCount(); ++i) {
    if (m_patterns.At(i).text.Compare(text) == kCompareEqual) {
      number = static_cast<uint16_t>(i + 1);
      return true;
    }
  }
  SPattern pattern;
  pattern.text = text;
  if (!Intern(text, pattern.reference))
    return false;
  if (!AppendGrowing(m_patterns, pattern))
    return Refuse(kerr::kOutOfMemory);
  if (m_patterns.GetCount() > kMaxCount)
    return Refuse(kmorph::kSourceCountTooLarge);
  number = static_cast<uint16_t>(m_patterns.GetCount());
  return true;
}

bool CTableWriter::EndingNumber(const CPoolString& text, uint16_t pattern, uint16_t& number) {
  for (uint32_t i = 0; i < m_endings.GetCount(); ++i) {
    const SEnding& ending = m_endings.At(i);
    if (ending.pattern == pattern && ending.text.Compare(text) == kCompareEqual) {
      number = static_cast<uint16_t>(i + 1);
      return true;
    }
  }
  if (pattern > 255)
    return Refuse(kmorph::kSourcePatternPast255);
  SEnding ending;
  ending.text = text;
  ending.pattern = static_cast<uint8_t>(pattern);
  if (!Intern(text, ending.reference))
    return false;
  if (!AppendGrowing(m_endings, ending))
    return Refuse(kerr::kOutOfMemory);
  if (m_endings.GetCount() > kMaxCount)
    return Refuse(kmorph::kSourceCountTooLarge);
  number = static_cast<uint16_t>(m_endings.GetCount());
  return true;
}

bool CTableWriter::LinkOf(const SParadigm& paradigm, uint32_t form, int16_t& link,
                          uint32_t depth) const {
  if (form == 0 || form > kMaxForms || depth > kMaxForms)
    return false;
  const SForm& formLink = paradigm.forms[form - 1];
  switch (formLink.kind) {
    case kFormLemma:
      link = kLinkLemma;
      return true;
    case kFormChain:
      if (formLink.stepCount == 0)
        return formLink.thenForm != 0 && LinkOf(paradigm, formLink.thenForm, link, depth + 1);
      link = static_cast<int16_t>(formLink.firstStep + 1);
      return true;
    default:
      return false;
  }
}

bool CTableWriter::EndParadigm() {
  if (!m_inParadigm)
    return true;
  m_inParadigm = false;
  m_currentForm = -1;
  const uint32_t line = m_line;
  for (uint32_t f = 0; f < kMaxForms; ++f) {
    const SForm& formLink = m_current.forms[f];
    if (formLink.kind != kFormChain)
      continue;
    m_line = formLink.line;
    int16_t link = 0;
    if (formLink.thenForm != 0 && !LinkOf(m_current, formLink.thenForm, link, 0))
      return Refuse(kmorph::kSourceMissingForm);
    if (formLink.stepCount == 0) {
      if (formLink.thenForm == 0)
        return Refuse(kmorph::kSourceSyntax);
      continue;
    }
    SStep& last = m_steps.ElementAt(formLink.firstStep + formLink.stepCount - 1);
    last.next = formLink.thenForm != 0 ? link : kLinkLemma;
    for (uint32_t k = 0; k < formLink.stepCount; ++k) {
      const SStep& step = m_steps.At(formLink.firstStep + k);
      m_line = step.line;
      for (uint32_t s = 0; s < kMaxSubForms; ++s) {
        int16_t target = 0;
        if (step.referenceForm[s] != 0 && !LinkOf(m_current, step.referenceForm[s], target, 0))
          return Refuse(kmorph::kSourceMissingForm);
      }
    }
  }
  m_line = line;
  if (!AppendGrowing(m_paradigms, m_current))
    return Refuse(kerr::kOutOfMemory);
  return true;
}

bool CTableWriter::BuildImage(CBlockDyn& image) {
  if (m_error != 0)
    return false;
  m_line = 0;

  // Paradigm numbers: each part of speech takes a run as long as its
  // highest class; one without paradigms gets a base that no class reaches.
  uint16_t bases[kTablePosRowCount];
  uint32_t paradigmCount = 0;
  for (uint32_t p = 0; p < kTablePosRowCount; ++p) {
    uint32_t highest = 0;
    for (uint32_t i = 0; i < m_paradigms.GetCount(); ++i) {
      const SParadigm& paradigm = m_paradigms.At(i);
      if (paradigm.partOfSpeech == p && paradigm.inflectionClass > highest)
        highest = paradigm.inflectionClass;
    }
    bases[p] = highest == 0 ? kNoPosBase : static_cast<uint16_t>(paradigmCount);
    paradigmCount += highest;
  }
  // Form links: 24 per paradigm given, and one block of 24 zero links for
  // the classes between them.
  const uint32_t given = m_paradigms.GetCount();
  const bool gaps = paradigmCount > given;
  const uint32_t formLinkCount = (given + (gaps ? 1 : 0)) * kMaxForms;
  if (paradigmCount > kMaxCount || formLinkCount > kMaxCount)
    return Refuse(kmorph::kSourceCountTooLarge);

  const uint32_t chainCount = m_steps.GetCount();
  const uint32_t patternCount = m_patterns.GetCount();
  const uint32_t endingCount = m_endings.GetCount();
  const uint32_t rowCount = m_classRows.GetCount();
  const uint32_t total =
      kTableHeaderSize + 2 * paradigmCount + 2 * formLinkCount + kTableChainSize * chainCount +
      2 * patternCount + kTableEndingSize * endingCount + m_poolSize +
      kTableClassRowSize * rowCount + 2 + kTableFeatureRecordSize * paradigmCount;
  image = CBlockDyn('\0', total);
  if (image.GetLength() != total)
    return Refuse(kerr::kOutOfMemory);
  uint8_t* out = reinterpret_cast<uint8_t*>(image.GetData());
  std::memset(out, 0, total);

  out[0] = static_cast<uint8_t>(kTableSignatureLength);
  std::memcpy(out + 1, kTableSignature, kTableSignatureLength);
  PutU16(out + 40, paradigmCount);
  PutU16(out + 42, formLinkCount);
  PutU16(out + 44, chainCount);
  PutU16(out + 46, patternCount);
  PutU16(out + 48, endingCount);
  PutU16(out + 50, m_poolSize);
  PutU16(out + 56, rowCount);
  for (uint32_t p = 0; p < kTablePosRowCount; ++p) {
    uint8_t* row = out + kTablePosRowOffset + p * kTablePosRowSize;
    PutU16(row, bases[p]);
    const uint32_t length = m_formNames[p].GetLength();
    row[6] = static_cast<uint8_t>(length);
    std::memcpy(row + 7, m_formNames[p].GetText(), length);
  }

  // The paradigm of class c of part of speech p is number B(p) + c.
  uint8_t* at = out + kTableHeaderSize;
  uint8_t* starts = at;
  uint8_t* links = starts + 2 * paradigmCount;
  uint8_t* chains = links + 2 * formLinkCount;
  uint8_t* patterns = chains + kTableChainSize * chainCount;
  uint8_t* endings = patterns + 2 * patternCount;
  uint8_t* pool = endings + kTableEndingSize * endingCount;
  uint8_t* rows = pool + m_poolSize;
  uint8_t* features = rows + kTableClassRowSize * rowCount;

  const uint32_t gapStart = given * kMaxForms;
  for (uint32_t n = 0; n < paradigmCount; ++n)
    PutU16(starts + 2 * n, gapStart);
  PutU16(features, paradigmCount);
  features += 2;
  for (uint32_t i = 0; i < given; ++i) {
    const SParadigm& paradigm = m_paradigms.At(i);
    const uint32_t number = bases[paradigm.partOfSpeech] + paradigm.inflectionClass;
    PutU16(starts + 2 * (number - 1), i * kMaxForms);
    for (uint32_t f = 1; f <= kMaxForms; ++f) {
      int16_t link = kLinkNoRule;
      if (paradigm.forms[f - 1].kind == kFormNone)
        link = kLinkNoForm;
      else if (!LinkOf(paradigm, f, link, 0))
        link = kLinkNoRule;
      PutU16(links + 2 * (i * kMaxForms + f - 1), static_cast<uint16_t>(link));
    }
    std::memcpy(features + (number - 1) * kTableFeatureRecordSize + 2, paradigm.features,
                CFeatureSet::kFlagCount);
  }
  for (uint32_t k = 0; k < chainCount; ++k) {
    const SStep& step = m_steps.At(k);
    uint8_t* chain = chains + k * kTableChainSize;
    PutU16(chain, step.pattern);
    for (uint32_t s = 0; s < kMaxSubForms; ++s)
      PutU16(chain + 2 * (s + 1), step.endings[s]);
    PutU16(chain + 14, static_cast<uint16_t>(step.next));
  }
  for (uint32_t i = 0; i < patternCount; ++i)
    PutU16(patterns + 2 * i, m_patterns.At(i).reference);
  for (uint32_t i = 0; i < endingCount; ++i) {
    const SEnding& ending = m_endings.At(i);
    uint8_t* record = endings + i * kTableEndingSize;
    record[0] = ending.flags;
    record[1] = ending.pattern;
    PutU16(record + 2, ending.reference);
  }
  std::memcpy(pool, m_pool, m_poolSize);
  for (uint32_t i = 0; i < rowCount; ++i) {
    const SClassRow& row = m_classRows.At(i);
    uint8_t* record = rows + i * kTableClassRowSize;
    record[0] = static_cast<uint8_t>(row.text.GetLength());
    std::memcpy(record + 1, row.text.GetText(), row.text.GetLength());
    record[12] = row.partOfSpeech;
    record[13] = row.inflectionClass;
    record[14] = row.number;
  }
  return true;
}

bool CTableWriter::BuildModuleImage(CBlockDyn& image) {
  if (m_error != 0)
    return false;
  const uint32_t count = m_codes.GetCount();
  const uint32_t length = count * kCodeRecordSize;
  const uint32_t total = 4 + length;
  image = CBlockDyn('\0', total);
  if (image.GetLength() != total)
    return Refuse(kerr::kOutOfMemory);
  uint8_t* out = reinterpret_cast<uint8_t*>(image.GetData());
  std::memset(out, 0, total);
  PutU16(out, count);
  PutU16(out + 2, length);
  for (uint32_t i = 0; i < count; ++i) {
    const SCode& code = m_codes.At(i);
    uint8_t* record = out + 4 + i * kCodeRecordSize;
    record[0] = code.partOfSpeech;
    PutU16(record + 2, code.inflectionClass);
    record[4] = static_cast<uint8_t>(code.code.GetLength());
    std::memcpy(record + 5, code.code.GetText(), code.code.GetLength());
    record[26] = static_cast<uint8_t>(code.condition.GetLength());
    std::memcpy(record + 27, code.condition.GetText(), code.condition.GetLength());
  }
  return true;
}
