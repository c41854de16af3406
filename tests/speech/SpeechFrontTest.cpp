#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

TEST(SpeechFront, SentenceWithAmountDateAndTime) {
  EXPECT_EQ(speech_test::Units("El Sr. Núñez pagó $1.250,50 el 3 de mayo a las 10:30."),
            "phonemes: +dn e l | phonemes: s e ny o ' r | phonemes: n u $xx ny e z | "
            "phonemes: p a g o $xx | phonemes: m i ' l | phonemes: d o s z j e ' n t o s | "
            "phonemes: z i n k w e ' n t a | phonemes: p e ' s o s | phonemes: +dn i | "
            "phonemes: z i n k w e ' n t a | phonemes: z e n t a ' b o s | phonemes: +dn e l | "
            "phonemes: t r e ' s | phonemes: +bn2 +dn d e | phonemes: m a j o | "
            "phonemes: +bn1 +dn a | phonemes: +dn l a s | phonemes: d j e ' z | "
            "punctuation: , | phonemes: t r e ' j n t a | punctuation: .");
}

TEST(SpeechFront, ConvertsWindows1252To850) {
  uint8_t text[] = {0xF1, 0xE9, 0x80, 'a'};  // ñ é euro a
  speech::ConvertCp1252ToCp850(text, 4);
  EXPECT_EQ(text[0], 0xA4);
  EXPECT_EQ(text[1], 0x82);
  EXPECT_EQ(text[2], '?');
  EXPECT_EQ(text[3], 'a');
}

TEST(SpeechFront, LongTokenIsCutAndTheTextEnds) {
  // A word longer than the window is closed with a blank, a line feed, two
  // '}' and a blank; the units stay inside their buffers and the text ends.
  std::string text(3000, 'b');
  text += " final";
  std::string units = speech_test::Units(text);
  EXPECT_NE(units.find("punctuation: }"), std::string::npos);
  EXPECT_EQ(units.find("f i n a l"), std::string::npos);
}

TEST(SpeechFront, CommandAtTheWindowEndIsCutWithTheText) {
  // The window fills while the command is read: it stays plain text, the
  // text is closed and what follows is never read.
  std::string text(500, 'a');
  text += "~n2,1]123";
  std::string units = speech_test::Units(text);
  EXPECT_NE(units.find("phonemes: e ' n e"), std::string::npos);
  EXPECT_NE(units.find("punctuation: }"), std::string::npos);
  EXPECT_EQ(units.find("t r e ' s"), std::string::npos);
  uint8_t unit[speech::kUnitSize];
  EXPECT_EQ(speech::ReadSpeechUnit(unit), speech::kUnitEnd);
}

namespace {

struct Coverage {
  int words = 0;
  int units = 0;
  int lettersWithoutRule = 0;
  int unitsCut = 0;
};

void RunCoverage(const std::string& utf8, Coverage& c) {
  std::vector<uint8_t> text = speech_test::ToOem850(utf8);
  speech::StartSpeechFront(text.data(), static_cast<int>(text.size()));
  uint8_t unit[speech::kUnitSize];
  for (int kind = speech::ReadSpeechUnit(unit); kind != speech::kUnitEnd;
       kind = speech::ReadSpeechUnit(unit))
    ++c.units;
  c.lettersWithoutRule += speech::FrontState().lettersWithoutRule;
  c.unitsCut += speech::FrontState().unitsCut;
}

}  // namespace

TEST(SpeechFront, CoverageOfCoreHeadwordsAndAPage) {
  // Every letter of the Spanish headwords of the core data and of a page of
  // Spanish text has a rule, and no unit reaches the last slot.
  Coverage headwords;
  std::ifstream core(KESTRELON_CORE_DATA_DIR "/SEGEN.tsv");
  ASSERT_TRUE(core);
  std::string line;
  std::set<std::string> seen;
  while (std::getline(core, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '%')
      continue;
    std::string word = line.substr(0, line.find('\t'));
    if (!seen.insert(word).second)
      continue;
    ++headwords.words;
    RunCoverage(word, headwords);
  }
  Coverage page;
  std::ifstream in(KESTRELON_SPEECH_TEST_DIR "/coverage_page.txt");
  ASSERT_TRUE(in);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w;
    while (words >> w)
      ++page.words;
    RunCoverage(line, page);
  }
  std::printf("headwords: %d words, %d units; page: %d words, %d units\n", headwords.words,
              headwords.units, page.words, page.units);
  EXPECT_GT(headwords.words, 500);
  EXPECT_EQ(headwords.lettersWithoutRule, 0);
  EXPECT_EQ(headwords.unitsCut, 0);
  EXPECT_EQ(page.lettersWithoutRule, 0);
  EXPECT_EQ(page.unitsCut, 0);
}
