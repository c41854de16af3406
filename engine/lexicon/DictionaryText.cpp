#include "engine/lexicon/DictionaryText.h"

#include "engine/base/CharTables.h"
#include "engine/base/LangString.h"
#include "engine/model/EntryListRef.h"

namespace {

constexpr uint8_t kSharpS = 0xDF;

// The characters of the text with every sharp s doubled.
CPoolString DoubleSharpS(const CPoolString& text) {
  CPoolString doubled;
  const uint32_t length = text.GetLength();
  for (uint32_t i = 0; i < length; ++i) {
    const char c = text.CharAt(i);
    doubled.AppendChar(c);
    if (static_cast<uint8_t>(c) == kSharpS)
      doubled.AppendChar(c);
  }
  return doubled;
}

// -1, 0 or 1 by the first differing value of `weight` over the two texts;
// a text that ends first sorts first.
template <typename Weight>
int CompareBy(const CPoolString& a, const CPoolString& b, Weight weight) {
  const uint32_t lengthA = a.GetLength();
  const uint32_t lengthB = b.GetLength();
  const uint32_t common = lengthA < lengthB ? lengthA : lengthB;
  for (uint32_t i = 0; i < common; ++i) {
    const uint8_t wa = weight(a.CharAt(i));
    const uint8_t wb = weight(b.CharAt(i));
    if (wa != wb)
      return wa < wb ? -1 : 1;
  }
  if (lengthA == lengthB)
    return 0;
  return lengthA < lengthB ? -1 : 1;
}

// -1, 0 or 1 by the unsigned bytes of the two keys.
int CompareKeys(const CPoolString& a, const CPoolString& b) {
  return CompareBy(a, b, [](signed char c) { return static_cast<uint8_t>(c); });
}

// The list's headword texts in turn; `better` says whether a qualifying
// candidate replaces the kept one.
template <typename Qualifies, typename Better>
CPoolString PickVariant(const CLexEntryRef& entries, Qualifies qualifies, Better better) {
  CPoolString kept;
  bool found = false;
  const uint32_t count = entries.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const CPoolString text = entries.GetEntry(i).GetSecondText();
    if (!qualifies(text))
      continue;
    if (!found || better(text, kept)) {
      kept = text;
      found = true;
    }
  }
  return kept;
}

}  // namespace

CPoolString MakeDictionaryKey(const CPoolString& word, int32_t language) {
  CLangString folded(language);
  folded.SetText(word);
  folded.FoldAccents();
  CPoolString key = folded.GetString();
  key.MakeUpper();
  return key;
}

int CollateDictionaryText(const CPoolString& a, const CPoolString& b) {
  if (a.Compare(b, kCompareExact) == kCompareEqual)
    return 0;
  const CPoolString left = DoubleSharpS(a);
  const CPoolString right = DoubleSharpS(b);
  const int primary = CompareBy(
      left, right, [](signed char c) { return static_cast<uint8_t>(ToLowerBaseChar(c)); });
  if (primary != 0)
    return primary;
  return CompareBy(left, right, [](signed char c) { return static_cast<uint8_t>(CharClassOf(c)); });
}

CPoolString NextVariantAfter(const CPoolString& word, const CLexEntryRef& entries) {
  const int32_t language = entries.GetLanguage();
  const CPoolString wordKey = MakeDictionaryKey(word, language);
  return PickVariant(
      entries,
      [&](const CPoolString& text) {
        const int keys = CompareKeys(MakeDictionaryKey(text, language), wordKey);
        return keys > 0 || (keys == 0 && CollateDictionaryText(text, word) == 1);
      },
      [](const CPoolString& text, const CPoolString& kept) {
        return CollateDictionaryText(text, kept) == -1;
      });
}

CPoolString PreviousVariantBefore(const CPoolString& word, const CLexEntryRef& entries) {
  const int32_t language = entries.GetLanguage();
  const CPoolString wordKey = MakeDictionaryKey(word, language);
  return PickVariant(
      entries,
      [&](const CPoolString& text) {
        const int keys = CompareKeys(MakeDictionaryKey(text, language), wordKey);
        return keys < 0 || (keys == 0 && CollateDictionaryText(text, word) == -1);
      },
      [](const CPoolString& text, const CPoolString& kept) {
        return CollateDictionaryText(text, kept) == 1;
      });
}
