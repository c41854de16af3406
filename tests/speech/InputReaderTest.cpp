#include "tests/speech/SpeechTestText.h"

#include <gtest/gtest.h>
#include "speech/InputReader.h"

#include <cstring>

namespace {

// Reads the text until the first command mark and answers its record as
// "kind first second", or "none".
std::string FirstRecord(const char* text) {
  std::vector<uint8_t> bytes = speech_test::ToOem850(text);
  speech::StartSpeechFront(bytes.data(), static_cast<int>(bytes.size()));
  for (int c = speech::ReadInputChar(); c >= 0; c = speech::ReadInputChar()) {
    if (c != speech::kCommandMark)
      continue;
    const speech::InputWindow& w = speech::FrontState().window;
    const uint8_t* r = w.bytes + w.currentRecord;
    return std::string(1, static_cast<char>(r[0])) + " " +
           std::to_string(static_cast<int16_t>((r[1] << 8) | r[2])) + " " +
           std::to_string(static_cast<int16_t>((r[3] << 8) | r[4]));
  }
  return "none";
}

}  // namespace

TEST(InputReader, CommandRecords) {
  struct Case {
    const char* text;
    const char* record;
  };
  const Case cases[] = {
      {"~n2]", "n 2 0"},          {"~n2,1]", "n 2 1"},     {"~n1-2]", "n 1 -2"},
      {"~n123456,1]", "none"},    {"~n+]", "none"},        {"\\~n2]", "none"},
      {"~%HM3", "~ 21 51"},       {"~%HX3", "none"},       {"~,", "~ 14 0"},
      {"~/x", "~ 11 0"},          {"~<a", "~ 33 97"},      {"~*L", "~ 29 18"},
      {"~C1,2]", "C 1 2"},        {"~x]", "x 0 0"},        {"a~//]b\nc~p]", "p 0 0"},
      // The text's own DEL and no-break space are blanks, not marks or ends.
      {"a\x7f" "b\u00a0c", "none"},    {"\x7f~z4,1]", "z 4 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstRecord(c.text), c.record) << c.text;
}

TEST(InputReader, CommandsInTheUnitStream) {
  // Escapes, the command character, comments, phonetic and skipped text.
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"\\~n2]123",
       "phonemes: e ' n e | phonemes: d o ' s | punctuation: ] | phonemes: z j e ' n t o | phonemes: b e ' j n t i | phonemes: t r e ' s | punctuation: ."},
      {"\\\\x",
       "phonemes: d j a g o n a ' l | mark: $W | phonemes: i m b e r t i ' d a | phonemes: e ' k i s | punctuation: ."},
      {"\\x",
       "phonemes: d j a g o n a ' l | mark: $W | phonemes: i m b e r t i ' d a | phonemes: e ' k i s | punctuation: ."},
      {"~n2]123",
       "phonemes: z j e ' n t o | phonemes: b e ' j n t i | phonemes: t r e ' s | punctuation: ."},
      {"~n2,1]123",
       "phonemes: u ' n o | phonemes: d o ' s | phonemes: t r e ' s | punctuation: ."},
      {"~n123456,1]",
       "phonemes: e ' n e | phonemes: z j e ' n t o | phonemes: b e ' j n t i | phonemes: t r e ' s | phonemes: m i ' l | punctuation: , | phonemes: k w a t r o z j e ' n t o s | phonemes: z i n k w e ' n t a | phonemes: +dn i | phonemes: s e ' j s | phonemes: +dn k o ' m a | phonemes: u ' n o | punctuation: ] | punctuation: ."},
      {"~n+]",
       "phonemes: e ' n e | phonemes: m a ' s | punctuation: ] | punctuation: ."},
      {"~c35]#n2,1]12 ~, ~n2,1]12",
       "phonemes: u ' n o | phonemes: d o ' s | command: ~ 14 0 | phonemes: e ' n e | phonemes: d o ' s | phonemes: k o ' m a | phonemes: u ' n o | punctuation: ] | phonemes: u ' n o | phonemes: d o ' s | punctuation: ."},
      {"~//] nada aquí\nhola",
       "phonemes: o l a | punctuation: ."},
      {"~//] nada",
       "punctuation: ."},
      {"~/x",
       "command: ~ 11 0 | phonemes: e ' k i s | punctuation: ."},
      {"~%HM3sí",
       "command: ~ 21 51 | phonemes: s i $xx | punctuation: ."},
      {"~%HX3",
       "phonemes: +dn p o ' r | mark: $W | phonemes: z j e ' n t o | phonemes: a ' ch e | phonemes: e ' k i s | phonemes: t r e ' s | punctuation: ."},
      {"~p] a ' s u ~t]",
       "phonemes: a ' s u | punctuation: ."},
      {"~x]nada de esto~t]sí",
       "phonemes: s i $xx | punctuation: ."},
      {"~n2,1]~C1,2]12",
       "phonemes: d o ' z e | punctuation: ."},
      {"~n1,2]sol",
       "phonemes: e ' s e | punctuation: , | punctuation: , | phonemes: o ' | punctuation: , | punctuation: , | phonemes: e ' l e | punctuation: . | punctuation: . | punctuation: , | punctuation: . | punctuation: ."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(speech_test::Units(c.text), c.units) << c.text;
}
