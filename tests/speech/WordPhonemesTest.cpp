#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(WordPhonemes, LetterRulesAndLexicon) {
  struct Case {
    const char* word;
    const char* units;
  };
  const Case cases[] = {
      {"casa", "phonemes: k a s a"},
      {"cena", "phonemes: s e n a"},
      {"gente", "phonemes: x e n t e"},
      {"guerra", "phonemes: g e rr a"},
      {"agua", "phonemes: a g w a"},
      {"queso", "phonemes: k e s o"},
      {"pingüino", "phonemes: p i n g w i n o"},
      {"rosa", "phonemes: rr o s a"},
      {"honra", "phonemes: o n rr a"},
      {"caro", "phonemes: k a r o"},
      {"calle", "phonemes: k a j e"},
      {"llave", "phonemes: j a b e"},
      {"canción", "phonemes: k a n s j o $xx n"},
      {"rápidamente", "phonemes: rr a $xx p i d a m e $xx n t e"},
      {"mexico", "phonemes: m e ' x i k o"},
      {"méxico", "phonemes: m e $xx x i k o"},
      {"jazz", "phonemes: j a s"},
      {"hong", "phonemes: x o n"},
      {"áfrica", "phonemes: a $xx f r i k a"},
      {"africa", "phonemes: a ' f r i k a"},
      {"nylon", "phonemes: n a j l o n"},
      {"extra", "phonemes: e k s t r a"},
      {"xilófono", "phonemes: s i l o $xx f o n o"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::WordStage(c.word), c.units) << c.word;
}

TEST(WordPhonemes, PhoneticInput) {
  // Known names go straight into one phoneme unit; an unknown or too long
  // name is dropped.
  EXPECT_EQ(speech_test::Units("~p] a ' s u ~t]"), "phonemes: a ' s u | punctuation: .");
  EXPECT_EQ(speech_test::Units("~p] abcdefgh a zz ~t]"), "phonemes: a | punctuation: .");
  EXPECT_EQ(speech_test::Units("~p] m $xx ~t]"), "phonemes: m | punctuation: .");
}

TEST(WordPhonemes, LongWordStopsAtTheLastSlot) {
  // 99 vowels want 396 slots; the writer stops past 195 and nothing is
  // written past the unit.
  uint8_t unit[speech::kUnitSize + 8];
  std::memset(unit, 0xEE, sizeof unit);
  std::memset(unit + 1, 'a', 99);
  unit[100] = 0;
  speech::StartSpeechFront(nullptr, 0);
  speech::ConvertWordToPhonemes(unit);
  EXPECT_GE(unit[0], 196);
  EXPECT_LE(unit[0], 199);
  for (size_t i = speech::kUnitSize; i < sizeof unit; ++i)
    EXPECT_EQ(unit[i], 0xEE);
  EXPECT_EQ(speech::FrontState().unitsCut, 1);
}

TEST(WordPhonemes, SymbolNames) {
  EXPECT_EQ(speech::LookupSpeechSymbol("rr", 2), 21);
  EXPECT_EQ(speech::LookupSpeechSymbol("'", 1), 41);
  EXPECT_EQ(speech::LookupSpeechSymbol("@", 1), 111);
  EXPECT_EQ(speech::LookupSpeechSymbol("r", 1), 20);
  EXPECT_EQ(speech::LookupSpeechSymbol("rrr", 3), 0);
  EXPECT_EQ(kLexiconEntryCount, 68);
  EXPECT_EQ(kAbbreviationCount, 207);
}
