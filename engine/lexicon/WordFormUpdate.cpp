#include "engine/lexicon/WordFormUpdate.h"

#include "engine/base/AttrBitSet.h"
#include "engine/base/FeatureSet.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/LookupPosition.h"
#include "engine/lexicon/TranslationRecord.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"

namespace {

bool Same(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

// The old forms of the word; false (and the code taken into `status`,
// the lexicon's error word cleared) when the look-up failed.
bool OldForms(CDirectionLexicon& lexicon, const CPoolString& word, CTextPairItemArray& forms,
              int32_t& status) {
  lexicon.SetError(0);
  CWordEntryListRef entries(lexicon.m_language, lexicon.m_otherLanguage);
  lexicon.FindInDictionaries(MakeKeyForm(word, lexicon.m_language), entries);
  if (lexicon.GetError() != 0) {
    status = lexicon.GetError();
    lexicon.SetError(0);
    return false;
  }
  CEntryListRef own(lexicon.m_language, lexicon.m_otherLanguage);
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    if (Same(entries.GetEntry(i).GetSecondText(), word))
      own.AddEntry(entries.GetEntry(i));
  GetEntryForms(lexicon, own, forms);
  return true;
}

}  // namespace

void GetEntryForms(CDirectionLexicon& lexicon, const CLexEntryRef& entries,
                   CTextPairItemArray& forms) {
  const CLanguageGrammarRef& grammar = lexicon.GetGrammar();
  if (grammar.IsEmpty())
    return;
  const int32_t language = lexicon.m_language;
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CDictEntryRef entry = entries.GetEntry(i);
    const CPoolString headword = entry.GetSecondText();
    CTextItemArray generated;
    grammar.GetGrammar()->ListFormsWithCodes(headword, entry.GetPartOfSpeech(),
                                             entry.GetFirstFlag(), entry.GetNamedValues(),
                                             generated);
    const CPoolString headKey = MakeKeyForm(headword, language);
    for (uint32_t g = 0; g < generated.GetCount(); ++g) {
      const CTextItem& form = generated.At(g);
      const CPoolString formKey = MakeKeyForm(form.text, language);
      bool present = false;
      for (uint32_t f = 0; f < forms.GetCount() && !present; ++f) {
        const CTextPairItem& item = forms.At(f);
        present = Same(item.text, formKey) && Same(item.secondText, headKey) &&
                  item.codeA == form.codeA && item.codeB == form.codeB;
      }
      if (present)
        continue;
      CTextPairItem item;
      item.number = 0;
      item.codeA = form.codeA;
      item.codeB = form.codeB;
      item.text = formKey;
      item.secondText = headKey;
      forms.Append(item);
    }
  }
}

void GetRecordForms(CDirectionLexicon& lexicon, CLookupPosition& position,
                    CTextPairItemArray& forms) {
  CEntryListRef entries(lexicon.m_language, lexicon.m_otherLanguage);
  for (uint32_t i = 0; i < position.GetCount(); ++i) {
    CTranslationRecordRef& handle = position.m_records.ElementAt(i);
    CTranslationRecord cleared;
    cleared.Clear();
    if (!handle.IsEmpty() && handle.GetRecord()->m_byte2 == 255) {
      handle.Detach();
      if (!handle.IsEmpty())
        handle.GetRecord()->m_byte2 = 0;
    }
    const CTranslationRecord& record = handle.IsEmpty() ? cleared : *handle.GetRecord();
    CDictEntryRef entry;
    entry.CreateFull(record.GetFirstString(), record.m_byte1, record.m_byte2, CFeatureSet(),
                     CAttrBitSet(), record.GetSecondString(), record.GetThirdString(),
                     record.GetFourthString());
    entry.EditValueList() = record.GetNamedValues();
    entry.SetSenseChar1(record.m_marker);
    entry.SetSenseText(record.GetFifthString());
    entry.SetSenseNumber2(record.m_number);
    entries.AddEntry(entry);
  }
  const CLanguageGrammarRef& grammar = lexicon.GetGrammar();
  if (!grammar.IsEmpty())
    grammar.GetGrammar()->AssignClasses(entries);
  GetEntryForms(lexicon, entries, forms);
}

int32_t AddWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word,
                     CLookupPosition& position) {
  CTextPairItemArray oldForms;
  CTextPairItemArray newForms;
  int32_t status = 0;
  if (!OldForms(lexicon, word, oldForms, status))
    return status;
  GetRecordForms(lexicon, position, newForms);
  if (lexicon.GetDictionaries() == nullptr)
    return 0;
  return lexicon.GetDictionaries()->AddWordForms(member, word, position, newForms, oldForms);
}

int32_t ReplaceWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word,
                         CLookupPosition& position) {
  CTextPairItemArray oldForms;
  CTextPairItemArray newForms;
  GetRecordForms(lexicon, position, newForms);
  int32_t status = 0;
  if (!OldForms(lexicon, word, oldForms, status))
    return status;
  if (lexicon.GetDictionaries() == nullptr)
    return 0;
  return lexicon.GetDictionaries()->ReplaceWordForms(member, word, position, newForms, oldForms);
}

int32_t RemoveWordForms(CDirectionLexicon& lexicon, int32_t member, const CPoolString& word) {
  CTextPairItemArray oldForms;
  int32_t status = 0;
  if (!OldForms(lexicon, word, oldForms, status))
    return status;
  if (lexicon.GetDictionaries() == nullptr)
    return 0;
  return lexicon.GetDictionaries()->RemoveWordForms(member, word, oldForms);
}
