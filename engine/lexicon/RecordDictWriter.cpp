#include "engine/lexicon/RecordDictWriter.h"

#include <utility>
#include <vector>

#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/DictionaryIndexMember.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/lexicon/RecordFile.h"

namespace {

bool Fail(std::string& message, const std::string& what, int32_t error) {
  message = what + " (error " + std::to_string(error) + ")";
  return false;
}

}  // namespace

bool CRecordDictWriter::Write(const CCompressedDictWriter& source, const CPoolString& path,
                              int32_t targetLanguage, bool journal, std::string& message) {
  std::vector<CTranslationRef> lists;
  if (!source.MakeEntryLists(lists))
    return Fail(message, "out of memory", kerr::kOutOfMemory);
  std::vector<std::pair<CPoolString, CTextItemArray>> forms;
  source.MakeFormItems(forms);

  CRecordDictionary* dictionary =
      NewObject<CRecordDictionary>(source.GetLanguage(), targetLanguage, path,
                                   CRecordDictionary::kCreate, source.GetDescription());
  if (dictionary == nullptr)
    return Fail(message, "out of memory", kerr::kOutOfMemory);
  bool ok = dictionary->GetError() == 0 ||
            Fail(message, std::string("cannot create ") + path.GetText() + ".CDS",
                 dictionary->GetError());
  for (size_t i = 0; ok && i < lists.size(); ++i)
    if (!dictionary->StoreEntry(lists[i]))
      ok = Fail(message,
                std::string("cannot store the key ") + lists[i].GetFirstEntryKey().GetText(),
                dictionary->TakeError());
  CDictionaryIndexMember* index = dictionary->GetIndexMember();
  for (size_t i = 0; ok && i < forms.size(); ++i)
    if (index == nullptr || !index->StoreItems(forms[i].first, forms[i].second))
      ok = Fail(message, std::string("cannot store the form key ") + forms[i].first.GetText(),
                index != nullptr ? index->TakeError() : krd::kNoFormIndex);
  if (ok && journal &&
      !dictionary->GetRecordFile()->UpdateHeaderField(
          CHeaderField(kHeaderJournal, "journal", "1", 0)))
    ok = Fail(message, "cannot write the header field journal",
              dictionary->GetRecordFile()->GetError());
  DeleteObject(dictionary);
  return ok;
}
