#include "engine/api/LanguageDefinition.h"

#include <cctype>
#include <string>

#include "engine/base/BufferedFile.h"
#include "engine/base/CharTables.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/compiler/BuiltinSymbols.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/compiler/SymbolTable.h"
#include "engine/model/NodePath.h"
#include "engine/model/PosTable.h"
#include "engine/model/WordAlternatives.h"

namespace {

struct SLanguageCode {
  int32_t langId;
  const char* code;
};
constexpr SLanguageCode kLanguageCodes[] = {{9, "ENGL"},  {12, "FREN"}, {7, "GERM"},
                                            {16, "ITAL"}, {22, "PORT"}, {10, "SPAN"}};

constexpr int32_t kSynthAttrCount = 67;
constexpr int32_t kDefinedPosCount = 21;  // codes 0 to 20

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ')
    ++begin;
  while (end > begin && text[end - 1] == ' ')
    --end;
  return text.substr(begin, end - begin);
}

std::string Upper(const std::string& text) {
  std::string upper(text);
  for (char& c : upper)
    c = static_cast<char>(ToUpperChar(static_cast<uint8_t>(c)));
  return upper;
}

// The line's first characters, upper-cased, against the keyword; the
// trimmed rest in `argument` on a match.
bool MatchKeyword(const std::string& line, const char* keyword, std::string& argument) {
  const std::string word(keyword);
  if (line.size() < word.size() || Upper(line.substr(0, word.size())) != word)
    return false;
  argument = Trimmed(line.substr(word.size()));
  return true;
}

// Removes every occurrence of the tag (any case), also one that the
// removal of another brings together; false when there is none. One pass:
// the tag is taken off the end of what is kept as soon as it is complete.
bool RemoveTag(std::string& line, const std::string& tag) {
  std::string kept;
  kept.reserve(line.size());
  bool found = false;
  const size_t n = tag.size();
  for (char c : line) {
    kept.push_back(c);
    if (n == 0 || kept.size() < n)
      continue;
    bool match = true;
    for (size_t k = 0; k < n && match; ++k)
      match = static_cast<char>(ToUpperChar(static_cast<uint8_t>(kept[kept.size() - n + k]))) ==
              tag[k];
    if (match) {
      kept.resize(kept.size() - n);
      found = true;
    }
  }
  line.swap(kept);
  return found;
}

class CLoader {
public:
  CLoader(int32_t language, CGrowArray<CInflectionDef>& inflections, CGrowArray<CFormDef>& forms,
          CGrowArray<CFormAttrDef>& attributes)
      : m_language(language), m_inflections(inflections), m_forms(forms),
        m_attributes(attributes) {}

  // False when reading stops: `error` says whether it failed.
  bool Process(const std::string& line, int32_t& error) {
    std::string argument;
    if (m_state == 4) {
      if (MatchKeyword(line, "ATTR", argument))
        return AddAttribute(argument, error);
      m_state = 3;
    }
    if (m_state == 3) {
      if (MatchKeyword(line, "FORM", argument)) {
        FlushForm();
        ++m_formCounter;
        m_formName = argument;
        m_state = 4;
        return true;
      }
      FlushForm();
      m_state = 2;
    }
    if (m_state == 2) {
      if (MatchKeyword(line, "INFLECTION", argument)) {
        FlushInflection();
        ++m_inflectionCounter;
        m_inflectionName = argument;
        m_formCounter = 0;
        m_state = 3;
        return true;
      }
      FlushInflection();
      m_state = 1;
    }
    if (MatchKeyword(line, "POFS", argument)) {
      for (int32_t code = 0; code < kDefinedPosCount; ++code) {
        if (GetPosNames(code, 9).first.Compare(argument.c_str(), kCompareExact) == kCompareEqual) {
          m_partOfSpeech = static_cast<uint8_t>(code);
          m_inflectionCounter = 0;
          m_formCounter = 0;
          m_state = 2;
          return true;
        }
      }
      if (Upper(argument).rfind("END", 0) == 0)
        return false;
      error = kerr::kBadSection;
      return false;
    }
    if (MatchKeyword(line, "END", argument))
      return false;
    error = kerr::kBadSection;
    return false;
  }

  // A file that ends without END keeps its pending form and inflection.
  void Finish() {
    if (m_state >= 3)
      FlushForm();
    if (m_state >= 2)
      FlushInflection();
    m_state = 1;
  }

private:
  void FlushInflection() {
    if (m_inflectionCounter == 0)
      return;
    CInflectionDef record;
    record.language = m_language;
    record.partOfSpeech = m_partOfSpeech;
    record.inflection = m_inflectionCounter - 1;
    record.formCount = m_formCounter;
    record.name = CPoolString(m_inflectionName.c_str());
    m_inflections.Append(record);
  }

  void FlushForm() {
    if (m_formCounter == 0)
      return;
    CFormDef record;
    record.language = m_language;
    record.partOfSpeech = m_partOfSpeech;
    record.inflection = m_inflectionCounter - 1;
    record.form = m_formCounter - 1;
    record.name = CPoolString(m_formName.c_str());
    m_forms.Append(record);
  }

  bool AddAttribute(const std::string& argument, int32_t& error) {
    const size_t comma = argument.find(',');
    if (comma == std::string::npos) {
      error = kerr::kBadSection;
      return false;
    }
    const CPoolString name(Trimmed(argument.substr(0, comma)).c_str());
    const CPoolString valueName(Trimmed(argument.substr(comma + 1)).c_str());
    CSymbolTable& symbols = GetRuleSymbolTable();
    if (symbols.LookupToken(name) != ruletok::SYNTH_ATTR) {
      error = kerr::kBadSection;
      return false;
    }
    CFormAttrDef record;
    record.language = m_language;
    record.partOfSpeech = m_partOfSpeech;
    record.inflection = m_inflectionCounter - 1;
    record.form = m_formCounter - 1;
    record.attribute = symbols.LookupValue(name).AsInt();
    record.value = symbols.LookupValue(valueName).ToRuleValue();
    m_attributes.Append(record);
    return true;
  }

  int32_t m_language;
  CGrowArray<CInflectionDef>& m_inflections;
  CGrowArray<CFormDef>& m_forms;
  CGrowArray<CFormAttrDef>& m_attributes;
  int m_state = 1;
  uint8_t m_partOfSpeech = 0;
  int32_t m_inflectionCounter = 0;
  int32_t m_formCounter = 0;
  std::string m_inflectionName;
  std::string m_formName;
};

}  // namespace

CPoolString LanguageCodeOfId(int32_t langId) {
  for (const SLanguageCode& entry : kLanguageCodes)
    if (entry.langId == langId)
      return CPoolString(entry.code);
  return CPoolString(kLanguageCodes[0].code);
}

int32_t LanguageIdOfCode(const CPoolString& code) {
  for (const SLanguageCode& entry : kLanguageCodes)
    if (code.Compare(entry.code, kCompareExact) == kCompareEqual)
      return entry.langId;
  return 9;
}

int32_t LanguageIdAtIndex(int32_t index) {
  constexpr int32_t count = static_cast<int32_t>(std::size(kLanguageCodes));
  return index >= 0 && index < count ? kLanguageCodes[index].langId : 9;
}

CLanguageDefinition::CLanguageDefinition(int32_t language, int32_t interfaceLanguage,
                                         CPoolString fileName)
    : m_language(language), m_interfaceLanguage(interfaceLanguage) {
  Load(fileName);
}

void CLanguageDefinition::Clear() {
  m_inflections = CGrowArray<CInflectionDef>();
  m_forms = CGrowArray<CFormDef>();
  m_attributes = CGrowArray<CFormAttrDef>();
}

void CLanguageDefinition::Load(const CPoolString& fileName) {
  RegisterBuiltinSymbols();
  CBufferedFile* file = BufferedOpenRead(kAreaData, fileName, 't');
  if (file == nullptr && !GetSharedFolder().IsEmpty())
    file = BufferedOpenRead(kAreaShared, fileName, 't');
  if (file == nullptr) {
    m_error = kerr::kBadSection;
    return;
  }
  if (file->GetStatus() != 0) {
    m_error = file->GetStatus();
    DeleteObject(file);
    return;
  }
  const std::string tag = "[" + std::string(LanguageCodeOfId(m_interfaceLanguage).GetText()) + "]";
  CLoader loader(m_language, m_inflections, m_forms, m_attributes);
  bool ended = false;
  while (!file->IsEof()) {
    CPoolString read;
    file->ReadLine(read);
    std::string line = Trimmed(std::string(read.GetText()));
    if (line.empty() || line.rfind("//", 0) == 0)
      continue;
    std::string argument;
    if (MatchKeyword(line, "LANGUAGE", argument))
      continue;
    if (line.find('[') != std::string::npos && line.find(']') != std::string::npos &&
        !RemoveTag(line, tag))
      continue;
    int32_t error = 0;
    if (!loader.Process(line, error)) {
      m_error = error;
      ended = true;
      break;
    }
  }
  if (!ended)
    loader.Finish();
  DeleteObject(file);
}

int32_t CLanguageDefinition::CountInflections(int32_t partOfSpeech) const {
  int32_t count = 0;
  for (uint32_t i = 0; i < m_inflections.GetCount(); ++i) {
    const CInflectionDef& record = m_inflections.At(i);
    if (record.language == m_language && record.partOfSpeech == static_cast<uint8_t>(partOfSpeech))
      ++count;
  }
  return count;
}

CPoolString CLanguageDefinition::GetInflectionName(int32_t partOfSpeech, int32_t n) const {
  int32_t seen = 0;
  for (uint32_t i = 0; i < m_inflections.GetCount(); ++i) {
    const CInflectionDef& record = m_inflections.At(i);
    if (record.language != m_language || record.partOfSpeech != static_cast<uint8_t>(partOfSpeech))
      continue;
    if (seen++ == n)
      return record.name;
  }
  return CPoolString();
}

int32_t CLanguageDefinition::CountForms(int32_t partOfSpeech, int32_t inflection) const {
  int32_t count = 0;
  for (uint32_t i = 0; i < m_forms.GetCount(); ++i) {
    const CFormDef& record = m_forms.At(i);
    if (record.language == m_language && record.partOfSpeech == static_cast<uint8_t>(partOfSpeech) &&
        record.inflection == inflection)
      ++count;
  }
  return count;
}

CPoolString CLanguageDefinition::GetFormName(int32_t partOfSpeech, int32_t inflection,
                                             int32_t n) const {
  int32_t seen = 0;
  for (uint32_t i = 0; i < m_forms.GetCount(); ++i) {
    const CFormDef& record = m_forms.At(i);
    if (record.language != m_language || record.partOfSpeech != static_cast<uint8_t>(partOfSpeech) ||
        record.inflection != inflection)
      continue;
    if (seen++ == n)
      return record.name;
  }
  return CPoolString();
}

void CLanguageDefinition::GetFormAttributes(CWordRef& word, int32_t partOfSpeech,
                                            int32_t inflection, int32_t form) const {
  const CNodePath here;
  for (int32_t code = 0; code < kSynthAttrCount; ++code)
    word.SetSynthAttr(here, static_cast<uint32_t>(code), CRuleValue());
  for (uint32_t i = 0; i < m_attributes.GetCount(); ++i) {
    const CFormAttrDef& record = m_attributes.At(i);
    if (record.language == m_language && record.partOfSpeech == static_cast<uint8_t>(partOfSpeech) &&
        record.inflection == inflection && record.form == form)
      word.SetSynthAttr(here, static_cast<uint32_t>(record.attribute), record.value);
  }
}
