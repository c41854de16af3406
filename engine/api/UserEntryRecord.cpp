#include "engine/api/UserEntryRecord.h"

#include <cstring>

namespace {

constexpr const char* kKeys[CUserEntryRecord::kFieldCount] = {
    "word",      "headword", "translation", "partofspeech", "morphology", "comment", "domain",
    "attribute", "phrase",   "inclusion",   "user",         "date",       "gender",
};

using EField = CUserEntryRecord::EField;

constexpr EField kFormatOrder[] = {
    CUserEntryRecord::kWord,        CUserEntryRecord::kHeadword,     CUserEntryRecord::kPhrase,
    CUserEntryRecord::kTranslation, CUserEntryRecord::kPartOfSpeech, CUserEntryRecord::kMorphology,
    CUserEntryRecord::kDomain,      CUserEntryRecord::kAttribute,    CUserEntryRecord::kComment,
    CUserEntryRecord::kInclusion,   CUserEntryRecord::kUser,         CUserEntryRecord::kDate,
    CUserEntryRecord::kGender,
};
static_assert(sizeof kFormatOrder / sizeof kFormatOrder[0] == CUserEntryRecord::kFieldCount);

}  // namespace

const char* CUserEntryRecord::KeyOf(EField field) {
  return field < kFieldCount ? kKeys[field] : "";
}

void CUserEntryRecord::Parse(const CPoolString& text) {
  for (CPoolString& field : m_fields)
    field = CPoolString();
  const char* bytes = text.GetText();
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  while (start < length) {
    const void* tab = std::memchr(bytes + start, '\t', length - start);
    if (tab == nullptr)
      break;  // text after the last tab is no piece
    const uint32_t end = static_cast<uint32_t>(static_cast<const char*>(tab) - bytes);
    const void* equals = std::memchr(bytes + start, '=', end - start);
    if (equals != nullptr) {
      const uint32_t split = static_cast<uint32_t>(static_cast<const char*>(equals) - bytes);
      CPoolString key;
      text.Mid(key, start, split - start);
      for (uint32_t f = 0; f < kFieldCount; ++f) {
        if (key.Compare(kKeys[f]) == kCompareEqual) {
          text.Mid(m_fields[f], split + 1, end - split - 1);
          break;
        }
      }
    }
    start = end + 1;
  }
}

CPoolString CUserEntryRecord::Format() const {
  CPoolString text;
  for (EField field : kFormatOrder) {
    if (m_fields[field].IsEmpty())
      continue;
    text.Append(CPoolString(kKeys[field]));
    text.AppendChar('=');
    text.Append(m_fields[field]);
    text.AppendChar('\t');
  }
  return text;
}
