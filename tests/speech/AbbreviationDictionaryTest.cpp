#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

TEST(AbbreviationDictionary, EntriesAndConditions) {
  // Function words, abbreviations with their conditions, phrases over a line end and a command.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"de",
       "phonemes: +bn2 +dn d e | punctuation: ."},
      {"Sr. Pérez",
       "phonemes: s e ny o ' r | phonemes: p e $xx r e z | punctuation: ."},
      {"sr. x",
       "phonemes: e ' s e | phonemes: e ' rr e | punctuation: . | phonemes: e ' k i s | punctuation: ."},
      {"a casa",
       "phonemes: +bn1 +dn a | phonemes: k a s a | punctuation: ."},
      {"A. Pérez",
       "phonemes: a | phonemes: p e $xx r e z | punctuation: ."},
      {"EE UU",
       "phonemes: e s t a ' d o s | mark: $W | phonemes: u n i ' d o s | punctuation: ."},
      {"ee uu",
       "phonemes: e e | phonemes: w u | punctuation: ."},
      {"frente\n  a",
       "phonemes: +bn1 f r e ' n t e | mark: $W | phonemes: +dn a | punctuation: ."},
      {"frente ~n2,1]a 12",
       "phonemes: +bn1 f r e ' n t e | mark: $W | phonemes: +dn a | phonemes: u ' n o | phonemes: d o ' s | punctuation: ."},
      {"~n10,1]cm",
       "phonemes: z e ' | phonemes: e ' m e | punctuation: ."},
      {"agua",
       "phonemes: a g w a | punctuation: ."},
      {"queso",
       "phonemes: k e s o | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}

TEST(AbbreviationDictionary, PeriodTakenAfterCm) {
  // "cm" always applies and takes the period and blank after it, so a
  // period that closes the text is read with the abbreviation.
  EXPECT_EQ(speech_test::Units("cm"), "phonemes: s e n t i ' m e t r o s");
}
