// The class guesser over the ending rows of the built tables: words that
// come without a class get the class of their kind.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/InflectionGuesser.h"
#include "tests/data/BuiltTables.h"

namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;

struct SGuessCase {
  const char* word;
  uint8_t partOfSpeech;
  uint32_t gender;
  uint8_t inflectionClass;
};

class GuessedClasses : public BuiltTables {
protected:
  void Expect(const char* language, int32_t id, std::initializer_list<SGuessCase> cases) {
    LoadLanguage(language, id);
    CInflectionGuesser guesser;
    guesser.Attach(m_handle);
    ASSERT_GT(guesser.GetRowCount(), 0u);
    for (const SGuessCase& c : cases)
      EXPECT_EQ(int{guesser.GuessClass(CPoolString(Ansi(c.word).c_str()), c.partOfSpeech,
                                       CAttrBitSet(c.gender))},
                int{c.inflectionClass})
          << c.word;
  }
};

}  // namespace

TEST_F(GuessedClasses, SpanishWordsTakeTheClassOfTheirEnding) {
  Expect("Spanish", kLanguageSpanish,
         {{"cantar", kPosVerb, 0, 1},
          {"aprender", kPosVerb, 0, 2},
          {"subir", kPosVerb, 0, 3},
          {"cubrir", kPosVerb, 0, 24},
          {"describir", kPosVerb, 0, 25},
          {"creer", kPosVerb, 0, 23},
          {"buscar", kPosVerb, 0, 4},
          {"pagar", kPosVerb, 0, 5},
          {"utilizar", kPosVerb, 0, 6},
          {"escoger", kPosVerb, 0, 17},
          {"exigir", kPosVerb, 0, 18},
          {"parecer", kPosVerb, 0, 19},
          {"incluir", kPosVerb, 0, 20},
          {"traducir", kPosVerb, 0, 21},
          {"conseguir", kPosVerb, 0, 22},
          {"tener", kPosVerb, 0, 40},
          {"mantener", kPosVerb, 0, 28},
          {"convenir", kPosVerb, 0, 41},
          {"suponer", kPosVerb, 0, 47},
          {"resolver", kPosVerb, 0, 11},
          {"deshacer", kPosVerb, 0, 55},
          {"ser", kPosVerb, 0, 62},
          {"ir", kPosVerb, 0, 64},
          {"estar", kPosVerb, 0, 49},
          {"perro", kPosNoun, kMasculine, 1},
          {"mesa", kPosNoun, kFeminine, 2},
          {"hotel", kPosNoun, kMasculine, 3},
          {"verdad", kPosNoun, kFeminine, 4},
          {"pez", kPosNoun, kMasculine, 5},
          {"voz", kPosNoun, kFeminine, 6},
          {"ratón", kPosNoun, kMasculine, 7},
          {"nación", kPosNoun, kFeminine, 8},
          {"origen", kPosNoun, kMasculine, 9},
          {"tesis", kPosNoun, kFeminine, 14},
          {"rojo", kPosAdjective, 0, 1},
          {"rico", kPosAdjective, 0, 2},
          {"triste", kPosAdjective, 0, 4},
          {"azul", kPosAdjective, 0, 5},
          {"capaz", kPosAdjective, 0, 6},
          {"francés", kPosAdjective, 0, 9}});
}

TEST_F(GuessedClasses, EnglishWordsTakeTheClassOfTheirEnding) {
  Expect("English", kLanguageEnglish,
         {{"play", kPosVerb, 0, 1},        {"hope", kPosVerb, 0, 2},
          {"push", kPosVerb, 0, 3},        {"carry", kPosVerb, 0, 4},
          {"drop", kPosVerb, 0, 5},        {"free", kPosVerb, 0, 6},
          {"lie", kPosVerb, 0, 7},         {"put", kPosVerb, 0, 8},
          {"get", kPosVerb, 0, 20},        {"be", kPosVerb, 0, 32},
          {"have", kPosVerb, 0, 43},       {"go", kPosVerb, 0, 41},
          {"car", kPosNoun, 0, 1},         {"bus", kPosNoun, 0, 2},
          {"church", kPosNoun, 0, 2},      {"baby", kPosNoun, 0, 3},
          {"wife", kPosNoun, 0, 5},        {"policeman", kPosNoun, 0, 6},
          {"child", kPosNoun, 0, 7},       {"crisis", kPosNoun, 0, 12},
          {"old", kPosAdjective, 0, 1},    {"hot", kPosAdjective, 0, 2},
          {"nice", kPosAdjective, 0, 3},   {"easy", kPosAdjective, 0, 4},
          {"useful", kPosAdjective, 0, 5}, {"good", kPosAdjective, 0, 6},
          {"slowly", kPosAdverb, 0, 1},    {"well", kPosAdverb, 0, 3}});
}
