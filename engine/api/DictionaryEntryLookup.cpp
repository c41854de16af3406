#include "engine/api/DictionaryEntryLookup.h"

#include "engine/api/ApiTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/NamedValues.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"

namespace {

CNodePath ReadingPath(int32_t side, int32_t k) {
  CNodePath path = CNodePath::OnSide(side);
  path.SetTransIndex(k);
  return path;
}

// A block of UTF-16 characters from the engine heap, freed with the scope.
class CWideArea {
public:
  explicit CWideArea(uint32_t chars)
      : m_chars(static_cast<char16_t*>(EngineAllocBytes(sizeof(char16_t) * chars))) {}
  ~CWideArea() { EngineFreeBytes(m_chars); }
  CWideArea(const CWideArea&) = delete;
  CWideArea& operator=(const CWideArea&) = delete;
  char16_t* Get() const { return m_chars; }

private:
  char16_t* m_chars;
};

}  // namespace

CUserEntryRecord CDictionaryEntryLookup::MakeAnswer(CEntrySource& source, const CWordRef& word,
                                                    int32_t k) {
  const CLiteralEntryRef record = word.GetLexRecord(ReadingPath(kSideSource, k));
  const CLiteralEntryRef target = word.GetLexRecord(ReadingPath(kSideTarget, k));
  CUserEntryRecord answer;
  answer.Set(CUserEntryRecord::kHeadword, record.GetSecondText());
  const uint32_t code = source.ApiPartOfSpeech(record.GetPartOfSpeech());
  answer.Set(CUserEntryRecord::kPartOfSpeech, FormatHex(CPoolString::FromULong(code)));
  answer.Set(CUserEntryRecord::kMorphology, CPoolString::FromULong(record.GetFirstFlag()));
  answer.Set(CUserEntryRecord::kDomain,
             CPoolString::FromULong(source.DictionaryNameIndex(record.GetSourceIndex())));
  const CNamedValuesList values = record.GetNamedValues();
  if (values.GetCount() != 0)
    answer.Set(CUserEntryRecord::kAttribute, values.ToText());
  answer.Set(CUserEntryRecord::kComment, record.GetNote());
  answer.Set(CUserEntryRecord::kTranslation, target.GetSecondText());
  return answer;
}

bool CDictionaryEntryLookup::BuildAnswers(CEntrySource& source, const CGrowArray<CWordRef>& words,
                                          const CPoolString& word, CPoolStringArray& answers) {
  for (uint32_t w = 0; w < words.GetCount(); ++w) {
    const CWordRef& found = words.At(w);
    const uint32_t readings = found.IsEmpty() ? 0 : found.GetWord()->GetReadingCount();
    for (uint32_t k = 1; k <= readings; ++k) {
      const CLiteralEntryRef record =
          found.GetLexRecord(ReadingPath(kSideSource, static_cast<int32_t>(k)));
      if (record.GetSecondText().Compare(word) != kCompareEqual)
        continue;
      if (!answers.Append(MakeAnswer(source, found, static_cast<int32_t>(k)).Format()))
        return false;
    }
  }
  return true;
}

uint32_t CDictionaryEntryLookup::WriteAnswers(const CPoolStringArray& answers, char16_t* buffer,
                                              uint32_t* capacity) {
  if (capacity == nullptr)
    return kAnswerBufferTooSmall;
  CWideArea area(kEntryAreaChars);
  if (area.Get() == nullptr)
    return kAnswerOutOfMemory;
  uint32_t used = 0;
  for (uint32_t i = 0; i < answers.GetCount(); ++i) {
    // The answer and its NUL in the room left.
    uint32_t room = kEntryAreaChars - used;
    if (CopyWideToBuffer(PoolToWideString(answers.At(i)), area.Get() + used, room) == 0)
      return kAnswerFailed;
    used += room;
  }
  if (used == kEntryAreaChars)
    return kAnswerFailed;
  area.Get()[used++] = 0;
  return CopyWideChars(area.Get(), used, buffer, *capacity) == 0 ? kAnswerBufferTooSmall
                                                                 : kAnswerDone;
}

uint32_t CDictionaryEntryLookup::Lookup(CEntrySource& source, const char16_t* query,
                                        char16_t* buffer, uint32_t* capacity) {
  const CUserEntryRecord record(WideToPoolString(CWideString(query)));
  const CPoolString& word = record.Get(CUserEntryRecord::kWord);
  if (word.IsEmpty())
    return kAnswerNoWord;
  const CGrowArray<CWordRef> words = source.LookupSourceText(PoolToWideString(word));
  CPoolStringArray answers;
  if (!BuildAnswers(source, words, word, answers))
    return kAnswerOutOfMemory;
  return WriteAnswers(answers, buffer, capacity);
}
