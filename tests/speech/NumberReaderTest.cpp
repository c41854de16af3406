#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

TEST(NumberReader, IntegersAndDecimals) {
  // Integers up to the billions and decimals in both number formats.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"123",
       "phonemes: z j e ' n t o | phonemes: b e ' j n t i | phonemes: t r e ' s | punctuation: ."},
      {"100",
       "phonemes: z j e ' n | punctuation: ."},
      {"101",
       "phonemes: z j e ' n t o | phonemes: u ' n o | punctuation: ."},
      {"1000",
       "phonemes: m i ' l | punctuation: ."},
      {"21000",
       "phonemes: b e ' j n t i | phonemes: u ' n o | phonemes: m i ' l | punctuation: ."},
      {"1.000.000",
       "phonemes: u ' n | phonemes: m i j o ' n | punctuation: ."},
      {"2.000.000",
       "phonemes: d o ' s | phonemes: m i j o ' n e s | punctuation: ."},
      {"2.000.000.000",
       "phonemes: d o ' s | phonemes: m i ' l | phonemes: m i j o ' n e s | punctuation: ."},
      {"1.000.000.000",
       "phonemes: m i ' l | phonemes: m i j o ' n e s | punctuation: ."},
      {"200.000.000",
       "phonemes: d o s z j e ' n t o s | phonemes: m i j o ' n e s | punctuation: ."},
      {"1.234.567,89",
       "phonemes: u ' n | phonemes: m i j o ' n | punctuation: , | phonemes: d o s z j e ' n t o s | phonemes: t r e ' j n t a | phonemes: +dn i | phonemes: k w a ' t r o | phonemes: m i ' l | punctuation: , | phonemes: k i n j e ' n t o s | phonemes: s e s e ' n t a | phonemes: +dn i | phonemes: s j e ' t e | phonemes: +dn k o ' m a | phonemes: o ch e ' n t a | phonemes: +dn i | phonemes: n w e ' b e | punctuation: ."},
      {"~n13,1]1,234,567.89",
       "phonemes: u ' n | phonemes: m i j o ' n | punctuation: , | phonemes: d o s z j e ' n t o s | phonemes: t r e ' j n t a | phonemes: +dn i | phonemes: k w a ' t r o | phonemes: m i ' l | punctuation: , | phonemes: k i n j e ' n t o s | phonemes: s e s e ' n t a | phonemes: +dn i | phonemes: s j e ' t e | phonemes: +dn k o ' m a | phonemes: o ch e ' n t a | phonemes: +dn i | phonemes: n w e ' b e | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}

TEST(NumberReader, Times) {
  // Times in both number formats, with seconds and fractions.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"3,5",
       "phonemes: t r e ' s | phonemes: +dn k o ' m a | phonemes: z i ' n k o | punctuation: ."},
      {"12.05",
       "phonemes: d o ' z e | phonemes: z i ' n k o | punctuation: ."},
      {"0.00",
       "phonemes: z e ' r o | phonemes: +dn e ' n | mark: $W | phonemes: p u ' n t o | punctuation: ."},
      {"10.00",
       "phonemes: d j e ' z | phonemes: +dn e ' n | mark: $W | phonemes: p u ' n t o | punctuation: ."},
      {"7.30",
       "phonemes: s j e ' t e | phonemes: t r e ' j n t a | punctuation: ."},
      {"~n13,1]7.30",
       "phonemes: s j e ' t e | phonemes: +dn k o ' m a | phonemes: t r e ' j n t a | punctuation: ."},
      {"~n13,1]10:30",
       "phonemes: d j e ' z | phonemes: t r e ' j n t a | punctuation: ."},
      {"10.30.01",
       "phonemes: d j e ' z | phonemes: t r e ' j n t a | phonemes: +dn i | phonemes: u ' n o | phonemes: s e g u ' n d o | punctuation: ."},
      {"10.30.00",
       "phonemes: d j e ' z | phonemes: t r e ' j n t a | phonemes: +dn i | phonemes: n o ' | phonemes: s e g u ' n d o s | punctuation: ."},
      {"10.30.00,5",
       "phonemes: d j e ' z | phonemes: t r e ' j n t a | phonemes: +dn i | phonemes: z e ' r o | phonemes: +dn k o ' m a | phonemes: z i ' n k o | phonemes: s e g u ' n d o s | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}

TEST(NumberReader, RangesTelephonesAndAmounts) {
  // Ranges, telephone groups, area codes, amounts and digits read singly.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"1990-95",
       "phonemes: m i ' l | phonemes: n o b e z j e ' n t o s | phonemes: n o b e ' n t a | phonemes: n o b e ' n t a | phonemes: +dn i | phonemes: z i ' n k o | punctuation: ."},
      {"1990-1995",
       "phonemes: m i ' l | phonemes: n o b e z j e ' n t o s | phonemes: n o b e ' n t a | phonemes: m i ' l | phonemes: n o b e z j e ' n t o s | phonemes: n o b e ' n t a | phonemes: +dn i | phonemes: z i ' n k o | punctuation: ."},
      {"555-1234",
       "phonemes: z i ' n k o | phonemes: z i ' n k o | phonemes: z i ' n k o | punctuation: , | phonemes: u ' n o | phonemes: d o ' s | phonemes: t r e ' s | phonemes: k w a ' t r o | punctuation: ."},
      {"(555) 123",
       "phonemes: z i ' n k o | phonemes: z i ' n k o | phonemes: z i ' n k o | punctuation: , | phonemes: z j e ' n t o | phonemes: b e ' j n t i | phonemes: t r e ' s | punctuation: ."},
      {"$1",
       "phonemes: u ' n o | phonemes: p e ' s o | punctuation: ."},
      {"$2,50",
       "phonemes: d o ' s | phonemes: p e ' s o s | phonemes: +dn i | phonemes: z i n k w e ' n t a | phonemes: z e n t a ' b o s | punctuation: ."},
      {"$5,01",
       "phonemes: z i ' n k o | phonemes: p e ' s o s | phonemes: +dn i | phonemes: u ' n | mark: $W | phonemes: z e n t a ' b o | punctuation: ."},
      {"$5,00",
       "phonemes: z i ' n k o | phonemes: p e ' s o s | phonemes: +dn i | phonemes: z e ' r o | mark: $W | phonemes: z e n t a ' b o s | punctuation: ."},
      {"$",
       "phonemes: p e ' s o s | punctuation: ."},
      {"£3,20",
       "phonemes: t r e ' s | phonemes: l i ' b r a s | phonemes: +dn i | phonemes: b e ' j n t e | phonemes: p e n i ' k e s | punctuation: ."},
      {"¥5",
       "phonemes: z i ' n k o | phonemes: j e ' n | punctuation: ."},
      {"~n2,1]123",
       "phonemes: u ' n o | phonemes: d o ' s | phonemes: t r e ' s | punctuation: ."},
      {"12345678",
       "phonemes: u ' n o | phonemes: d o ' s | phonemes: t r e ' s | punctuation: , | phonemes: k w a ' t r o | phonemes: z i ' n k o | phonemes: s e ' j s | phonemes: s j e ' t e | phonemes: o ' ch o | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}
