#include "engine/base/CharTables.h"

#include <gtest/gtest.h>

#include "engine/base/LangString.h"
#include "engine/base/LanguageNumbers.h"
#include "platform/CodePage.h"

namespace {

constexpr char C(unsigned byte) {
  return static_cast<char>(byte);
}

TEST(CharTables, CaseConversion) {
  struct Case {
    unsigned c, upper;
    const char* note;
  };
  for (auto [c, upper, note] : {
           Case{'a', 'A', ""},
           {0xFF, 0x9F, "ÿ to Ÿ"},
           {0xDF, 0xDF, "ß stays"},
           {0xF7, 0xF7, "÷ stays"},
           {0x9E, 0x9E, "ž stays"},
           {0xB5, 0xB5, "µ stays"},
           {0x9A, 0x8A, "š to Š"},
           {0x9C, 0x8C, "œ to Œ"},
       })
    EXPECT_EQ(ToUpperChar(C(c)), C(upper)) << note;
  for (auto [c, lower, note] : {
           Case{0x8E, 0x8E, "Ž stays"},
           {0xD7, 0xD7, "× stays"},
           {0x9F, 0xFF, "Ÿ to ÿ"},
       })
    EXPECT_EQ(ToLowerChar(C(c)), C(lower)) << note;
  EXPECT_EQ(ToLowerChar(0x141), 'a') << "only the low 8 bits count";
  for (unsigned c = 0; c < 256; ++c) {
    uint8_t upper = kUpperCaseTable[c];
    if (upper != c) {
      EXPECT_EQ(kLowerCaseTable[upper], c)
          << "the lower-case table inverts the upper-case one at " << c;
    }
  }
}

TEST(CharTables, CharacterRows) {
  struct Case {
    unsigned c;
    char base, mark;
    int upper, vowel;
  };
  for (auto [c, base, mark, upper, vowel] : {
           Case{'A', 'A', ' ', 1, 1},
           {'b', 'b', ' ', 0, 0},
           {'y', 'y', ' ', 0, 0},
           {'u', 'u', ' ', 0, 1},
           {0xC0, 'A', '`', 1, 1},
           {0xE5, 'a', 'o', 0, 1},
           {0xC6, 'A', 'e', 1, 1},
           {0xE7, 'c', ',', 0, 0},
           {0xD0, 'D', '-', 1, 0},
           {0xD8, 'O', '|', 1, 1},
           {0xF8, 'o', '|', 0, 0},
           {0xDD, 'Y', '/', 1, 0},
           {0x9F, 'Y', '"', 1, 0},
           {0xDF, 's', 's', 0, 0},
           {0x8C, 'O', 'e', 1, 1},
           {0xAA, 'a', '+', 0, 0},
           {0x8A, C(0x8A), ' ', 0, 0},
           {0xD7, C(0xD7), ' ', 0, 0},
       }) {
    EXPECT_EQ(CharBaseLetter(C(c)), base) << c;
    EXPECT_EQ(CharAccentMark(C(c)), mark) << c;
    EXPECT_EQ(CharIsUpperFlag(C(c)), upper) << c;
    EXPECT_EQ(CharIsVowelFlag(C(c)), vowel) << c;
    EXPECT_EQ(kCharRows[c].character, c);
  }
  EXPECT_EQ(ToLowerBaseChar(C(0xC9)), 'e');
}

TEST(CharTables, AlphabetIndex) {
  struct Case {
    unsigned c;
    int index;
  };
  for (auto [c, index] : {Case{'A', 1},
                          {'Z', 26},
                          {'z', 26},
                          {0xE9, 5},
                          {0xFD, 19},
                          {0xDD, 25},
                          {0x8A, 0},
                          {0x9F, 0},
                          {0xAA, 0},
                          {0xDF, 19},
                          {0xFE, 4},
                          {0x9C, 15},
                          {'1', 0}})
    EXPECT_EQ(AlphabetIndex(C(c)), index) << c;
  EXPECT_EQ(AlphabetIndex0('a'), 0);
  EXPECT_EQ(AlphabetIndex0('1'), 0);
  EXPECT_EQ(AlphabetIndex0('z'), 25);
  for (unsigned c = 0; c < 256; ++c)
    EXPECT_EQ(CharClassOf(C(c)), 0);
}

TEST(CharTables, CodePageMaps) {
  EXPECT_EQ(Ansi1252ToDos437(0xC4), 0x8E) << "Ä";
  EXPECT_EQ(Dos437To1252(0x8E), 0xC4);
  EXPECT_EQ(Dos437To1252(0xC9), '+');
  EXPECT_EQ(Dos437To1252(0xE1), 0xDF) << "ß";
  EXPECT_EQ(Dos437To1252(0x9F), 0x83) << "ƒ";
  EXPECT_EQ(Ansi1252ToDos437(0x83), 0x9F);
  EXPECT_EQ(Ansi1252ToDos437(0xA0), 0xFF) << "no-break space";
  EXPECT_EQ(Dos437To1252(0x0F), 0xA4) << "substitute";
  EXPECT_EQ(Ansi1252ToDos437(0xA7), 0x15) << "substitute";
  EXPECT_EQ(Dos437To1252(0x0A), 0x0A) << "control codes";
  EXPECT_EQ(Dos437To1252('q'), 'q');
  // Letters common to both code pages go there and back.
  for (unsigned c = 0xC0; c < 256; ++c) {
    if (Dos437CharacterOf(Ansi1252ToDos437(c)) == Ansi1252CharacterOf(static_cast<uint8_t>(c))) {
      EXPECT_EQ(Dos437To1252(Ansi1252ToDos437(c)), c) << c;
    }
  }
}

TEST(CharTables, AnsiCharactersAgreeWithTheSystemCodePage) {
  for (unsigned c = 0; c < 256; ++c) {
    char16_t ours = Ansi1252CharacterOf(static_cast<uint8_t>(c));
    if (ours != 0 || c == 0) {
      EXPECT_EQ(ours, AnsiByteToWide(static_cast<BYTE>(c))) << c;
    }
  }
}

TEST(CLangString, FoldAccentsByLanguage) {
  CLangString german(kLanguageGerman);
  german.SetText("M\xFC\xDFig");  // Müßig
  german.FoldAccents();
  EXPECT_STREQ(german.GetText(), "Muessig");
  EXPECT_EQ(german.GetLanguage(), kLanguageGerman);

  CLangString spanish(kLanguageSpanish);
  spanish.SetText("M\xFC\xDFig");
  spanish.FoldAccents();
  EXPECT_STREQ(spanish.GetText(), "Musig")
      << "every character becomes its base letter; ß gives 's'";

  CLangString all(kLanguageGerman);
  all.SetText("\xDC\xC4\xC6\xD6\x8C\xFC\xE4\xE6\xF6\x9C\xE9");
  all.FoldAccents();
  EXPECT_STREQ(all.GetText(), "UEAEAEOEOEueaeaeoeoee");
}

TEST(CLangString, SharesTextAndKeepsLanguage) {
  CLangString a(kLanguageFrench);
  a.SetText("bon");
  CLangString b(kLanguageEnglish);
  b.SetText("jour");
  CLangString joined = CLangString::Concat(a, b);
  EXPECT_STREQ(joined.GetText(), "bonjour");
  EXPECT_EQ(joined.GetLanguage(), kLanguageFrench);
  CLangString piece;
  joined.Mid(piece, 3, 100);
  EXPECT_STREQ(piece.GetText(), "jour");
  EXPECT_EQ(piece.GetLanguage(), kLanguageFrench);
  CLangString copy(a);
  EXPECT_EQ(copy.GetText(), a.GetText());
  copy.SetCharText('x');
  EXPECT_STREQ(copy.GetText(), "x");
  EXPECT_STREQ(a.GetText(), "bon");
  copy.ClearText();
  EXPECT_STREQ(copy.GetText(), "");
  EXPECT_EQ(CLangString().GetLanguage(), kLanguageNone);
}

}  // namespace
