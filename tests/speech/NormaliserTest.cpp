#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

TEST(Normaliser, WordsLettersAndHyphens) {
  // Letters, capitals, hyphens, initials and dotted words.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"b",
       "phonemes: b e ' | punctuation: ."},
      {"K",
       "phonemes: k a ' | punctuation: ."},
      {"ONU",
       "phonemes: o ' | phonemes: e ' n e | phonemes: u ' | punctuation: ."},
      {"ONUs",
       "phonemes: o ' | phonemes: e ' n e | phonemes: u ' | punctuation: ."},
      {"UNIDO",
       "phonemes: u n i d o | punctuation: ."},
      {"hola - adiós",
       "phonemes: o l a | punctuation: - | phonemes: a d j o $xx s | punctuation: ."},
      {"bien-hecho",
       "phonemes: b j e n | command: ~ 24 0 | phonemes: e ch o | punctuation: ."},
      {"-5",
       "phonemes: +dn m e ' n o s | phonemes: z i ' n k o | punctuation: ."},
      {"J.M. Pérez",
       "phonemes: x o ' t a | phonemes: e ' m e | phonemes: p e $xx r e z | punctuation: ."},
      {"www.abc.com",
       "phonemes: u ' b e | mark: $W | phonemes: d o ' b l e | phonemes: u ' b e | mark: $W | phonemes: d o ' b l e | phonemes: u ' b e | mark: $W | phonemes: d o ' b l e | phonemes: p u ' n t o | phonemes: a b k | phonemes: p u ' n t o | phonemes: k o m | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}

TEST(Normaliser, BlanksPunctuationAndSymbols) {
  // Blanks, punctuation, symbols and the reading options n3, n4 and n5.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"~n4,1]a  b",
       "phonemes: +bn1 +dn a | punctuation: , | phonemes: e s p a ' z j o | punctuation: , | phonemes: e s p a ' z j o | punctuation: , | phonemes: b e ' | punctuation: ."},
      {"~n3,1]¿qué?",
       "phonemes: p u ' n t o | mark: $W | phonemes: +dn d e ' | mark: $W | phonemes: i n t e rr o g a z j o ' n | mark: $W | phonemes: +dn d e ' | mark: $W | phonemes: a p e r t u ' r a | phonemes: k e $xx | punctuation: ? | phonemes: p u ' n t o | mark: $W | phonemes: +dn d e ' | mark: $W | phonemes: i n t e rr o g a z j o ' n | mark: $W | phonemes: +dn d e ' | mark: $W | phonemes: z j e ' rr e | punctuation: . | punctuation: . | phonemes: p u ' n t o | punctuation: ."},
      {"¿qué?",
       "phonemes: k e $xx | punctuation: ? | punctuation: ."},
      {"hola\tadiós",
       "phonemes: o l a | phonemes: a d j o $xx s | punctuation: ."},
      {"~n5,1]5!",
       "phonemes: z i ' n k o | phonemes: f a k t o r j a ' l | punctuation: ."},
      {"~n5,1]4*2",
       "phonemes: k w a ' t r o | phonemes: +dn p o ' r | phonemes: d o ' s | punctuation: ."},
      {"~n5,1]8/2",
       "phonemes: o ' ch o | phonemes: +dn s o ' b r e | phonemes: d o ' s | punctuation: ."},
      {"~n5,1]2E5",
       "phonemes: d o ' s | phonemes: +dn p o ' r | mark: $W | phonemes: d j e ' z | mark: $W | phonemes: +dn a ' | mark: $W | phonemes: +dn l a ' | phonemes: z i ' n k o | punctuation: ."},
      {"(a)",
       "punctuation: ( | phonemes: a ' | punctuation: ) | punctuation: ."},
      {"\"x\"",
       "phonemes: e ' k i s | punctuation: ."},
      {"hola... adiós",
       "phonemes: o l a | punctuation: > | phonemes: a d j o $xx s | punctuation: ."},
      {"#",
       "phonemes: t e k l a ' d o | mark: $W | phonemes: n u m e r a ' l | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}

TEST(Normaliser, TransitionTableIndexesEveryState) {
  speech::StartSpeechFront(nullptr, 0);
  const speech::SpeechFrontState& st = speech::FrontState();
  for (int s = 0; s <= 52; ++s)
    EXPECT_EQ(kNormaliserTransitions[st.stateIndex[s]].state, s);
  EXPECT_EQ(kNormaliserTransitions[st.stateIndex[53]].state, 127);
}

TEST(Normaliser, EmptyTextGivesTheClosingPeriod) {
  EXPECT_EQ(speech_test::Units(""), "punctuation: .");
}
