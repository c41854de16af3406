// French adjective readings derived from past participles.
#include "engine/morphology/LanguageMorphology.h"

#include <cstdint>

#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

namespace {

// Form 10 of a French verb is its past participle.
constexpr uint8_t kPastParticipleForm = 10;

}  // namespace

bool CFrenchMorphology::DeriveReadings(CLangString& word, CLexEntryRef& readings, bool& found) {
  if (!found || readings.HasEntryOfPos(kPosAdjective))
    return true;
  const CLangString given = word;
  CNamedValuesList values;
  values.FromText(CPoolString("+FrenAdjFromPastPart+TPofS=Verb"));
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    if (readings.GetEntryPos(i, false) != kPosVerb)
      continue;
    CDictEntryRef entry = readings.GetEntry(i);
    const CTextItemArray& codes = entry.GetTextItems();
    if (codes.GetCount() == 0 || codes.At(0).codeA != kPastParticipleForm)
      continue;
    const CPoolString verb = codes.At(0).text;
    const uint8_t subForm = codes.At(0).codeB;

    CPoolString text = given.GetString();
    // DropRight stops at the start of a short word.
    if (subForm == 2 || subForm == 3)
      text.DropRight(1);
    else if (subForm == 4)
      text.DropRight(2);
    word.SetText(text);

    entry.EditSecondText() = text;
    entry.EditPosByte() = kPosAdjective;
    entry.EditFlagByte() = 1;
    entry.EditAttrBits() = CAttrBitSet();
    entry.EditValueList() = values;
    entry.EditTextItems().Clear();
    entry.EditText() = verb;
    if (subForm >= 2 && subForm <= 4) {
      entry.EditFlagSet() = GetDerivedFeatureSet(subForm - 1u);
      entry.EditTextItems().Append(CTextItem{0, 1, subForm, verb});
    }
    readings.SetEntry(i, entry);
  }
  return true;
}
