#include <gtest/gtest.h>

#include <string>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/model/RootNode.h"
#include "engine/model/TreeNode.h"
#include "engine/model/WordAlternatives.h"
#include "engine/model/WordNode.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/LanguageGrammars.h"
#include "tests/engine/morphology/GrammarNodes.h"
#include "tests/engine/morphology/MorphologyFixture.h"

namespace {

// The Spanish test tables with the auxiliaries under their classes.
const std::string kGrammarSource = std::string(kSpanishSource) + R"(
paradigm Verb 62
form 1
step ! ; siendo ; sido ; ! ; ! ; !
form 2
step ! ; soy ; eres ; es ; somos ; sois ; son
form 3
step ! ; fui ; fuiste ; fue ; fuimos ; fuisteis ; fueron
paradigm Verb 64
form 2
step ! ; voy ; vas ; va ; vamos ; vais ; van
form 4
step ! ; iba ; ibas ; iba ; íbamos ; ibais ; iban
paradigm Verb 49
form 2
step ! ; estoy ; estás ; está ; estamos ; estáis ; están
paradigm Verb 53
form 2
step ! ; he ; has ; ha ; hemos ; habéis ; han
paradigm Verb 57
form 2
step ! ; puedo ; puedes ; puede ; podemos ; podéis ; pueden
paradigm Verb 58
form 2
step ! ; quiero ; quieres ; quiere ; queremos ; queréis ; quieren
paradigm Noun 4
form 1
step o$ ; ; a ; os ; as ; ito
paradigm PPro 1
form 1
step ! ; yo ; me ; me ; mí ; mío ; me
)";

CNodeRef WordNode(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass) {
  return TranslatedWordNode(lemma, partOfSpeech, inflectionClass, kLanguageEnglish,
                            kLanguageSpanish);
}

class SpanishGrammarTest : public MorphologyTree {
protected:
  void SetUp() override {
    MorphologyTree::SetUp();
    PutTables("Spanish.VER", WriteTables(kGrammarSource.c_str()));
    m_grammar = NewObject<CSpanishGrammar>(nullptr, &m_reader);
    ASSERT_TRUE(m_grammar->HasMorphology());
    m_root = NewRootNode();
  }
  void TearDown() override {
    m_root.Release();
    DeleteObject(m_grammar);
    MorphologyTree::TearDown();
  }
  // A pronoun node in the rack: third person masculine singular unless
  // told otherwise.
  int32_t Pronoun(int32_t person, bool plural, bool feminine, int32_t pronounCase) {
    CNodeRef node = WordNode("lo", kPosPPro, 1);
    if (person != 0)
      SetInt(node, kAttrPerson, person);
    if (plural)
      SetInt(node, kAttrNumber, kValPlural);
    if (feminine)
      SetInt(node, kAttrGender, 1042);
    SetInt(node, kAttrCase, pronounCase);
    return m_root.AddRackNode(node);
  }
  CSpanishGrammar* m_grammar = nullptr;
  CNodeRef m_root;
};

constexpr int32_t kAccusative = 1035;
constexpr int32_t kDative = 1036;

struct SCase {
  const char* lemma;
  uint8_t inflectionClass;
  int32_t tense;
  int32_t mood;
  int32_t modal;
  bool negative;
  bool perfect;
  bool progressive;
  int32_t subjectPerson;
  bool direct;             // a direct-object lo
  int32_t indirectPerson;  // 0 none, else the person of a dative pronoun
  const char* aux;
  const char* target;
};

TEST_F(SpanishGrammarTest, VerbGroupsWithClitics) {
  const int32_t first = kValFirstPerson;
  const int32_t second = kValSecondPerson;
  const int32_t third = 1;  // any other value is third person
  const SCase cases[] = {
      {"comprar", 1, kValPresent, 0, 0, false, false, false, 0, true, 0, "lo", "compra"},
      {"comprar", 1, kValPresent, 0, 0, true, false, false, 0, true, 0, "no", "lo compra"},
      {"comprar", 1, kValPresent, kValImperative, 0, false, false, false, second, true, 0, "",
       "c\xF3mpralo"},
      {"dar", 1, kValPresent, kValImperative, 0, false, false, false, second, true, first, "",
       "d\xE1melo"},
      {"comprar", 1, kValPresent, 0, 0, false, false, true, 0, true, 0, "est\xE1",
       "compr\xE1ndolo"},
      {"comprar", 1, kValPresent, 0, 0, false, true, false, 0, true, 0, "lo", "ha comprado"},
      {"comprar", 1, kValPresent, 0, kModalCan, false, false, false, 0, true, 0, "puede",
       "comprarlo"},
      {"comprar", 1, kValPresent, 0, kModalWill, false, false, false, 0, false, 0, "",
       "comprar\xE1"},
      {"comprar", 1, kValPresent, 0, kModalGoingTo, false, false, false, 0, true, 0, "lo",
       "va a comprar"},
      {"comprar", 1, kValPresent, 0, kModalMust, false, true, false, 0, false, 0, "debe",
       "de haber comprado"},
      {"comprar", 1, kValPresent, 0, kModalShould, false, true, false, 0, false, 0,
       "deber\xED" "a", "haber comprado"},
      {"dar", 1, kValPresent, 0, 0, false, false, false, 0, true, third, "se lo", "da"},
      {"comer", 2, kValPresent, kValImperative, 0, false, false, false, second, true, 0, "",
       "c\xF3melo"},
      {"comprar", 1, kValPresent, 0, kModalWollen, false, false, false, 0, false, 0, "quiere",
       "comprar"},
      {"comprar", 1, kValPresent, 0, kModalTo, false, false, false, 0, false, 0, "", "comprar"},
      {"comprar", 1, kValPresent, 0, kModalTo, false, false, false, 0, true, 0, "", "comprarlo"},
      {"dar", 1, kValInfinitive, 0, kModalTo, false, false, false, 0, true, first, "",
       "d\xE1rmelo"},
      {"comprar", 1, kValGerund, 0, 0, false, false, false, 0, true, 0, "", "compr\xE1ndolo"},
      {"comprar", 1, kValPresent, 0, kModalDo, false, false, false, 0, false, 0, "", "compra"},
      {"comprar", 1, kValPresent, kValImperative, 0, true, false, false, second, false, 0, "no",
       "compres"},
      {"ser", 62, kValPresent, 0, 0, false, false, false, 0, false, 0, "", "es"},
      {"ser", 62, kValPreterite, 0, 0, false, false, false, 0, false, 0, "", "fue"},
      {"ir", 64, kValPresent, 0, 0, false, false, false, 0, false, 0, "", "va"},
      {"ir", 64, kValImperfect, 0, 0, false, false, false, 0, false, 0, "", "iba"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.lemma) + " aux " + c.aux + " target " + c.target);
    CNodeRef node = WordNode(c.lemma, kPosVerb, c.inflectionClass);
    m_root.AppendChild(node);
    SetInt(node, kAttrTense, c.tense);
    if (c.mood != 0)
      SetInt(node, kAttrMood, c.mood);
    if (c.modal != 0)
      SetInt(node, kAttrModal, c.modal);
    if (c.negative)
      SetInt(node, kAttrNegative, kValTrue);
    if (c.perfect)
      SetInt(node, kAttrPerfect, kValTrue);
    if (c.progressive)
      SetInt(node, kAttrProgressive, kValTrue);
    if (c.subjectPerson != 0)
      SetInt(node, kAttrPerson, c.subjectPerson);
    if (c.direct)
      SetInt(node, kAttrDOPron, Pronoun(0, false, false, kAccusative));
    if (c.indirectPerson != 0)
      SetInt(node, kAttrIDOPron, Pronoun(c.indirectPerson, false, false, kDative));
    m_grammar->BuildVerbGroup(node, m_root, nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrAux), c.aux);
    EXPECT_EQ(Attr(node, kAttrTargetWord), c.target);
    EXPECT_EQ(SynthInt(node, kAttrMorphologyDone), kValTrue);
  }
}

TEST_F(SpanishGrammarTest, ReflexivePassive) {
  for (bool negative : {false, true}) {
    CNodeRef subject = WordNode("libro", kPosNoun, 1);
    SetInt(subject, kAttrNumber, kValPlural);
    const int32_t subjectNumber = m_root.AddRackNode(subject);
    CNodeRef node = WordNode("vender", kPosVerb, 2);
    SetInt(node, kAttrTense, kValPresent);
    SetInt(node, kAttrVoice, kValPassive);
    SetInt(node, kAttrVerbSubject, subjectNumber);
    if (negative)
      SetInt(node, kAttrNegative, kValTrue);
    m_grammar->BuildVerbGroup(node, m_root, nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrAux), negative ? "no" : "se");
    EXPECT_EQ(Attr(node, kAttrTargetWord), negative ? "se venden" : "venden");
  }
}

TEST_F(SpanishGrammarTest, PronounClitics) {
  struct SPronoun {
    int32_t person;
    bool plural;
    bool feminine;
    int32_t pronounCase;
    const char* text;
  } cases[] = {
      {kValFirstPerson, false, false, kAccusative, "me"},
      {kValSecondPerson, true, false, kAccusative, "os"},
      {kValSecondPerson, true, false, kDative, "os"},
      {kValSecondPerson, true, false, 1041, "vosotros"},
      {0, false, true, kAccusative, "la"},
      {0, true, true, kAccusative, "las"},
      {0, true, false, kDative, "les"},
      {0, false, false, kValReflexive, "se"},
      {0, false, false, 1037, ""},
  };
  for (const SPronoun& c : cases) {
    SCOPED_TRACE(c.text);
    const int32_t number = Pronoun(c.person, c.plural, c.feminine, c.pronounCase);
    EXPECT_EQ(Text(m_grammar->PronounForm(m_root.GetRackNode(number))), c.text);
  }
  EXPECT_EQ(Text(m_grammar->PronounForm(CNodeRef())), "");
  EXPECT_EQ(Text(SpanishModalVerb(kModalWollen)), "querer");
  EXPECT_EQ(SpanishModalClass(kModalWollen), kClassQuerer);
  EXPECT_EQ(Text(SpanishModalVerb(kModalTo)), "");
}

TEST_F(SpanishGrammarTest, WordsAgreeInGenderAndNumber) {
  struct SWord {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    bool plural;
    bool feminine;
    int32_t wordCase;
    const char* result;
  } cases[] = {
      {"casa", kPosNoun, 1, false, false, 0, "casa"},
      {"casa", kPosNoun, 1, true, false, 0, "casas"},
      {"libro", kPosNoun, 1, true, false, 0, "libros"},
      {"blanco", kPosAdjective, 1, false, true, 0, "blanca"},
      {"blanco", kPosAdjective, 1, true, false, 0, "blancos"},
      {"blanco", kPosAdjective, 1, true, true, 0, "blancas"},
      {"comprar", kPosVerb, 1, true, true, 0, "compradas"},
      {"perro", kPosNoun, 4, false, true, 0, "perra"},
      {"perro", kPosNoun, 4, true, true, 0, "perras"},
      {"perro", kPosNoun, 4, true, false, 1039, "perrito"},
      {"yo", kPosPPro, 1, false, false, 0, "yo"},
      {"yo", kPosPPro, 1, false, false, kValNominative, "yo"},
      {"yo", kPosPPro, 1, false, false, kAccusative, "me"},
      {"yo", kPosPPro, 1, false, false, kDative, "me"},
      {"yo", kPosPPro, 1, false, false, 1041, "m\xED"},
      {"yo", kPosPPro, 1, false, false, 1037, "m\xEDo"},
      {"yo", kPosPPro, 1, false, false, kValReflexive, "me"},
  };
  for (const SWord& c : cases) {
    SCOPED_TRACE(c.result);
    CNodeRef node = WordNode(c.lemma, c.partOfSpeech, c.inflectionClass);
    if (c.plural)
      SetInt(node, kAttrNumber, kValPlural);
    if (c.feminine)
      SetInt(node, kAttrGender, 1042);
    if (c.wordCase != 0)
      SetInt(node, kAttrCase, c.wordCase);
    m_grammar->InflectWord(node, m_root, nullptr, nullptr);
    EXPECT_EQ(Attr(node, kAttrTargetWord), c.result);
  }
  // A case without a pronoun form leaves the lemma and marks the word.
  CNodeRef odd = WordNode("yo", kPosPPro, 1);
  SetInt(odd, kAttrCase, 1099);
  m_grammar->InflectWord(odd, m_root, nullptr, nullptr);
  EXPECT_EQ(Attr(odd, kAttrTargetWord), "yo");
  EXPECT_EQ(SynthInt(odd, kAttrUnknownWord), kValTrue);

  const std::string longWord(300, 'x');
  CNodeRef big = WordNode((longWord + "o").c_str(), kPosAdjective, 1);
  SetInt(big, kAttrNumber, kValPlural);
  m_grammar->InflectWord(big, m_root, nullptr, nullptr);
  EXPECT_EQ(Attr(big, kAttrTargetWord), longWord + "os");
  CNodeRef bigVerb = WordNode((longWord + "ar").c_str(), kPosVerb, 1);
  SetInt(bigVerb, kAttrTense, kValPresent);
  SetInt(bigVerb, kAttrMood, kValImperative);
  SetInt(bigVerb, kAttrPerson, kValSecondPerson);
  SetInt(bigVerb, kAttrDOPron, Pronoun(0, false, false, kAccusative));
  m_grammar->BuildVerbGroup(bigVerb, m_root, nullptr, nullptr);
  EXPECT_EQ(Attr(bigVerb, kAttrTargetWord), longWord + "alo");
}

}  // namespace
