// The inflection-class guesser: fills in the class of entries that came
// without one, and the gender of nouns of gendered languages, from the
// ending-to-class rows of the language's inflection tables.
//
// A row (16 bytes: length and 11 characters of text, part of speech,
// class, ending length k) is tried at length k of the word's end, or at
// every length when its text begins with '>'. Texts:
//   ">1"          the whole word fits a syllable pattern of its language
//                 group (English: CVK, CCVK, VCLK, VCCLK, CVCit, VCquVK,
//                 CVCCLK; others: CVCVC, VCCVC, with C not in "aeiou", V in
//                 "aeiou", L in "aiu", K not in "aeiouwxy")
//   ">2S"         the word has more than one vowel group
//   "M:..."       gender letters before ':' (as in the code conditions)
//   "!word"       the whole word, of k letters, is the text
//   "-pat", "=pat" the last k letters match: plain characters exactly, @c a
//                 consonant, @v a vowel, @l any letter (lower-cased, accents
//                 removed)
// The longest ending wins; among rows of one length the first. No fitting
// row gives class 255.
#pragma once

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/morphology/Morphology.h"

class CEntryRef;
class CLexEntryRef;

inline constexpr uint8_t kNoClassFound = 255;

// Whether the word's ending (its last k characters) matches the row text
// ("!" word, or "-" / "=" pattern).
bool MatchEnding(const CPoolString& ending, const CPoolString& text);

class CInflectionGuesser : public CEngineObject {
public:
  CInflectionGuesser() = default;
  virtual ~CInflectionGuesser();
  CInflectionGuesser(const CInflectionGuesser&) = delete;
  CInflectionGuesser& operator=(const CInflectionGuesser&) = delete;

  // Shares the morphology and takes its ending-to-class rows (none without
  // a morphology); the handle given is released.
  void Attach(CMorphologyRef morphology);

  // The class of the word as a part of speech with those attributes;
  // kNoClassFound when no row fits.
  uint8_t GuessClass(const CPoolString& word, uint8_t partOfSpeech,
                     const CAttrBitSet& attributes) const;
  // Gives every noun without gender of a non-English list a gender and
  // every entry without class (entries of inflected forms left alone) the
  // class of the entry before it when both have one part of speech, else a
  // guessed one. Answers true.
  bool AssignClasses(CLexEntryRef& entries) const;
  // Adds Feminine to a Spanish word ending in n, a or d, else Masculine.
  static void DefaultGender(CEntryRef& entry, int32_t language);
  // Whether the word fits a syllable pattern of the morphology's language
  // group (English, or every other).
  bool MatchSyllablePattern(const CPoolString& word) const;

  const CMorphologyRef& GetMorphology() const { return m_morphology; }
  uint32_t GetRowCount() const { return m_rowCount; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CMorphologyRef m_morphology;
  const uint8_t* m_rows = nullptr;  // the morphology's, not owned
  uint32_t m_rowCount = 0;
};
