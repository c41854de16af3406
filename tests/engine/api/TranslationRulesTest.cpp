// The translation rules of data/rules, as the build compiled them into the
// rule files of the data folder, run by the rules pass over sentences of a
// small lexicon of each language. The Spanish and English grammars inflect
// over the inflection tables of the data folder, so every stage of the
// rules is seen in the output: tagging, noun phrases, clauses, lexical
// choice, agreement, word order and inflection.
#include "engine/rules/RulesPass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api/SentencePipeline.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/morphology/LanguageGrammars.h"
#include "tests/engine/api/RuleLexicon.h"
#include "tests/engine/morphology/MorphologyFixture.h"

#ifndef KESTRELON_DATA_DIR
#error "KESTRELON_DATA_DIR names the built data folder"
#endif

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Classes of the data's paradigms for the closed classes.
constexpr uint8_t kArticleClass = 1;     // el
constexpr uint8_t kIndefiniteClass = 2;  // un
constexpr uint8_t kDeterminerClass = 1;  // este, mi
constexpr uint8_t kPronounI = 1;
constexpr uint8_t kPronounHe = 3;
constexpr uint8_t kPronounWe = 6;
constexpr uint32_t kNounFeminine = 1u << 12;
constexpr uint32_t kNounHuman = 1u << 14;
constexpr uint32_t kNounPlace = 1u << 6;
constexpr uint32_t kBeforeNoun = 1u << 7;
constexpr uint32_t kArticleDefinite = 1u << 0;
constexpr uint32_t kPProPlural = 1u << 0;
constexpr uint32_t kPProFirst = 1u << 1;
constexpr uint32_t kPProThird = 1u << 3;

// English forms (the English-to-Spanish dictionary: English headwords,
// Spanish translations). English noun flags: 1 singular, 2 plural; verb
// flags: 1 base, 2 third singular, 4 past (the forms of be are known by
// their text).
const std::vector<SRuleWord> kEnglish = {
    {"The", "the", kPosArticle, 0, 1, "el", kArticleDefinite},
    {"the", "the", kPosArticle, 0, 1, "el", kArticleDefinite},
    {"house", "house", kPosNoun, 1, 1, "casa"},
    {"houses", "house", kPosNoun, 1, 2, "casa"},
    {"car", "car", kPosNoun, 1, 1, "coche"},
    {"cars", "car", kPosNoun, 1, 2, "coche"},
    {"white", "white", kPosAdjective, 3, 1, "blanco"},
    {"red", "red", kPosAdjective, 2, 1, "rojo"},
    {"big", "big", kPosAdjective, 2, 1, "grande"},
    {"tired", "tired", kPosAdjective, 8, 1, "cansado"},
    {"be", "be", kPosVerb, 32, 1, "ser"},
    {"be", "be", kPosVerb, 32, 1, "estar"},
    {"is", "be", kPosVerb, 32, 4, "ser", 0, "", 2},
    {"is", "be", kPosVerb, 32, 4, "estar", 0, "", 2},
    {"are", "be", kPosVerb, 32, 32, "ser", 0, "", 2},
    {"are", "be", kPosVerb, 32, 32, "estar", 0, "", 2},
    {"am", "be", kPosVerb, 32, 1, "ser", 0, "", 2},
    {"am", "be", kPosVerb, 32, 1, "estar", 0, "", 2},
    {"not", "not", kPosAdverb, 0, 1, "no"},
    {"door", "door", kPosNoun, 1, 1, "puerta"},
    {"Open", "open", kPosAdjective, 8, 1, "abierto"},
    {"Open", "open", kPosVerb, 1, 1, "abrir"},
    {"open", "open", kPosVerb, 1, 1, "abrir"},
    {"Do", "do", kPosVerb, 17, 1, "hacer"},
    {"box", "box", kPosNoun, 2, 1, "caja"},
    {"ate", "eat", kPosVerb, 39, 4, "comer"},
    {"call", "call", kPosNoun, 1, 1, "llamada"},
    {"eating", "eat", kPosVerb, 39, 16, "comer"},
    {"eaten", "eat", kPosVerb, 39, 8, "comer"},
    {"have", "have", kPosVerb, 43, 1, "haber"},
    {"have", "have", kPosVerb, 43, 1, "tener"},
    {"can", "can", kPosVerb, 0, 1, "poder"},
    {"child", "child", kPosNoun, 7, 1, "niño"},
    {"children", "child", kPosNoun, 7, 2, "niño"},
    {"bread", "bread", kPosNoun, 13, 1, "pan"},
    {"apple", "apple", kPosNoun, 1, 1, "manzana"},
    {"juice", "juice", kPosNoun, 1, 1, "zumo"},
    {"open", "open", kPosAdjective, 8, 1, "abierto"},
    {"ready", "ready", kPosAdjective, 8, 1, "listo"},
    {"eat", "eat", kPosVerb, 39, 1, "comer"},
    {"eats", "eat", kPosVerb, 39, 2, "comer"},
    {"I", "I", kPosPPro, kPronounI, 1, "yo", kPProFirst},
    {"him", "he", kPosPPro, kPronounHe, 2, "lo", kPProThird},
    {"he", "he", kPosPPro, kPronounHe, 1, "él", kPProThird},
    {"He", "he", kPosPPro, kPronounHe, 1, "él", kPProThird},
    {"us", "we", kPosPPro, kPronounWe, 2, "nosotros", kPProFirst | kPProPlural},
    {"call", "call", kPosVerb, 1, 1, "llamar"},
    {"help", "help", kPosVerb, 1, 1, "ayudar"},
    {"helps", "help", kPosVerb, 1, 2, "ayudar"},
    {"depend", "depend", kPosVerb, 1, 1, "depender"},
    {"on", "on", kPosPreposition, 0, 1, "en"},
    {"on", "on", kPosAdverb, 0, 1, "encima"},
    {"off", "off", kPosAdverb, 0, 1, "fuera"},
    {"turn", "turn", kPosVerb, 1, 1, "girar"},
    {"mother", "mother", kPosNoun, 1, 1, "madre", kNounHuman},
    {"know", "know", kPosVerb, 23, 1, "saber"},
    {"know", "know", kPosVerb, 23, 1, "conocer"},
    {"answer", "answer", kPosNoun, 1, 1, "respuesta"},
    {"city", "city", kPosNoun, 3, 1, "ciudad", kNounPlace},
    {"There", "there", kPosAdverb, 0, 1, "allí"},
    {"there", "there", kPosAdverb, 0, 1, "allí"},
    {"a", "a", kPosArticle, 0, 1, "un", 1u << 1},
    {"light", "light", kPosNoun, 1, 1, "luz"},
    {"bigger", "big", kPosAdjective, 2, 2, "grande"},
    {"than", "than", kPosConjunction, 0, 1, "que"},
    {"very", "very", kPosAdverb, 0, 1, "muy"},
    {"other", "other", kPosAdjective, 8, 1, "otro"},
    {"two", "two", kPosQuantifier, 0, 1, "dos"},
    {"We", "we", kPosPPro, kPronounWe, 1, "nosotros", kPProFirst | kPProPlural},
    {"we", "we", kPosPPro, kPronounWe, 1, "nosotros", kPProFirst | kPProPlural},
    {"They", "they", kPosPPro, 0, 1, "ellos", kPProThird | kPProPlural},
    {"My", "my", kPosPossessiveAdjective, 0, 1, "mi"},
    {"my", "my", kPosPossessiveAdjective, 0, 1, "mi"},
    {"This", "this", kPosDemonstrative, 0, 1, "este"},
    {"These", "this", kPosDemonstrative, 0, 2, "este"},
    {"these", "these", kPosDemonstrative, 0, 2, "este"},
    {"of", "of", kPosPreposition, 0, 1, "de"},
    {"Is", "be", kPosVerb, 32, 4, "ser", 0, "", 2},
    {"Is", "be", kPosVerb, 32, 4, "estar", 0, "", 2},
    {"will", "will", kPosVerb, 0, 1, "querer"},
    {"do", "do", kPosVerb, 17, 1, "hacer"},
    {"go", "go", kPosVerb, 41, 1, "ir"},
};

// Spanish forms (the Spanish-to-English dictionary). Spanish noun and
// adjective flags: 1 m.sg, 2 f.sg, 4 m.pl, 8 f.pl; verb form 2 flags by
// person, 4 the third singular, 32 the third plural.
const std::vector<SRuleWord> kSpanish = {
    {"el", "el", kPosArticle, kArticleClass, 1, "the", kArticleDefinite},
    {"El", "el", kPosArticle, kArticleClass, 1, "the", kArticleDefinite},
    {"la", "el", kPosArticle, kArticleClass, 2, "the", kArticleDefinite},
    {"La", "el", kPosArticle, kArticleClass, 2, "the", kArticleDefinite},
    {"los", "el", kPosArticle, kArticleClass, 4, "the", kArticleDefinite},
    {"Los", "el", kPosArticle, kArticleClass, 4, "the", kArticleDefinite},
    {"las", "el", kPosArticle, kArticleClass, 8, "the", kArticleDefinite},
    {"Las", "el", kPosArticle, kArticleClass, 8, "the", kArticleDefinite},
    {"casa", "casa", kPosNoun, 2, 2, "house", kNounFeminine, "+Feminine"},
    {"casas", "casa", kPosNoun, 2, 8, "house", kNounFeminine, "+Feminine"},
    {"coche", "coche", kPosNoun, 1, 1, "car", 0, "+Masculine"},
    {"coches", "coche", kPosNoun, 1, 4, "car", 0, "+Masculine"},
    {"blanco", "blanco", kPosAdjective, 2, 1, "white"},
    {"blanca", "blanco", kPosAdjective, 2, 2, "white"},
    {"blancos", "blanco", kPosAdjective, 2, 4, "white"},
    {"blancas", "blanco", kPosAdjective, 2, 8, "white"},
    {"rojo", "rojo", kPosAdjective, 1, 1, "red"},
    {"rojos", "rojo", kPosAdjective, 1, 4, "red"},
    {"grande", "grande", kPosAdjective, 4, 3, "big"},
    {"grandes", "grande", kPosAdjective, 4, 12, "big"},
    {"cansado", "cansado", kPosAdjective, 1, 1, "tired"},
    {"ser", "ser", kPosVerb, 62, 32, "be"},
    {"es", "ser", kPosVerb, 62, 4, "be", 0, "", 2},
    {"son", "ser", kPosVerb, 62, 32, "be", 0, "", 2},
    {"estar", "estar", kPosVerb, 49, 32, "be"},
    {"está", "estar", kPosVerb, 49, 4, "be", 0, "", 2},
    {"están", "estar", kPosVerb, 49, 32, "be", 0, "", 2},
    {"estoy", "estar", kPosVerb, 49, 1, "be", 0, "", 2},
    {"Estoy", "estar", kPosVerb, 49, 1, "be", 0, "", 2},
    {"Estamos", "estar", kPosVerb, 49, 8, "be", 0, "", 2},
    {"no", "no", kPosAdverb, 0, 1, "not"},
    {"puerta", "puerta", kPosNoun, 2, 2, "door", kNounFeminine, "+Feminine"},
    {"niño", "niño", kPosNoun, 11, 1, "child", 0, "+Masculine"},
    {"niños", "niño", kPosNoun, 11, 4, "child", 0, "+Masculine"},
    {"pan", "pan", kPosNoun, 3, 1, "bread", 0, "+Masculine"},
    {"manzana", "manzana", kPosNoun, 2, 2, "apple", kNounFeminine, "+Feminine"},
    {"zumo", "zumo", kPosNoun, 1, 1, "juice", 0, "+Masculine"},
    {"abierto", "abierto", kPosAdjective, 1, 1, "open"},
    {"abierta", "abierto", kPosAdjective, 1, 2, "open"},
    {"listo", "listo", kPosAdjective, 1, 1, "ready"},
    {"listos", "listo", kPosAdjective, 1, 4, "ready"},
    {"cansados", "cansado", kPosAdjective, 1, 4, "tired"},
    {"comer", "comer", kPosVerb, 2, 32, "eat"},
    {"comen", "comer", kPosVerb, 2, 32, "eat", 0, "", 2},
    {"yo", "yo", kPosPPro, 0, 1, "I", kPProFirst},
    {"él", "él", kPosPPro, 0, 1, "he", kPProThird},
    {"lo", "lo", kPosPPro, 0, 2, "him", kPProThird},
    {"Lo", "lo", kPosPPro, 0, 2, "him", kPProThird},
    {"Nos", "nosotros", kPosPPro, 0, 2, "us", kPProFirst | kPProPlural},
    {"llamar", "llamar", kPosVerb, 1, 32, "call"},
    {"llamo", "llamar", kPosVerb, 1, 1, "call", 0, "", 2},
    {"ayudar", "ayudar", kPosVerb, 1, 32, "help"},
    {"ayuda", "ayudar", kPosVerb, 1, 4, "help", 0, "", 2},
    {"depender", "depender", kPosVerb, 2, 32, "depend"},
    {"dependen", "depender", kPosVerb, 2, 32, "depend", 0, "", 2},
    {"en", "en", kPosPreposition, 0, 1, "on"},
    {"madre", "madre", kPosNoun, 2, 2, "mother", kNounFeminine | kNounHuman, "+Feminine"},
    {"saber", "saber", kPosVerb, 44, 32, "know"},
    {"Sé", "saber", kPosVerb, 44, 1, "know", 0, "", 2},
    {"conocer", "conocer", kPosVerb, 19, 32, "know"},
    {"Conozco", "conocer", kPosVerb, 19, 1, "know", 0, "", 2},
    {"respuesta", "respuesta", kPosNoun, 2, 2, "answer", kNounFeminine, "+Feminine"},
    {"ciudad", "ciudad", kPosNoun, 4, 2, "city", kNounFeminine | kNounPlace, "+Feminine"},
    {"a", "a", kPosPreposition, 0, 1, "to"},
    {"hay", "hay", kPosVerb, 0, 1, "be"},
    {"Hay", "hay", kPosVerb, 0, 1, "be"},
    {"una", "un", kPosArticle, kIndefiniteClass, 2, "a", 1u << 1},
    {"un", "un", kPosArticle, kIndefiniteClass, 1, "a", 1u << 1},
    {"dos", "dos", kPosQuantifier, 0, 1, "two"},
    {"allí", "allí", kPosAdverb, 0, 1, "there"},
    {"luz", "luz", kPosNoun, 6, 2, "light", kNounFeminine, "+Feminine"},
    {"apagar", "apagar", kPosVerb, 1, 32, "turn off"},
    {"apagan", "apagar", kPosVerb, 1, 32, "turn off", 0, "", 2},
    {"encender", "encender", kPosVerb, 2, 32, "turn on"},
    {"girar", "girar", kPosVerb, 1, 32, "turn"},
    {"abrir", "abrir", kPosVerb, 3, 32, "open"},
    {"caja", "caja", kPosNoun, 2, 2, "box", kNounFeminine, "+Feminine"},
    {"comieron", "comer", kPosVerb, 2, 32, "eat", 0, "", 3},
    {"llamada", "llamada", kPosNoun, 2, 2, "call", kNounFeminine, "+Feminine"},
    {"comiendo", "comer", kPosVerb, 2, 1, "eat"},
    {"comido", "comer", kPosVerb, 2, 2, "eat"},
    {"haber", "haber", kPosVerb, 53, 32, "have"},
    {"han", "haber", kPosVerb, 53, 32, "have", 0, "", 2},
    {"poder", "poder", kPosVerb, 57, 32, "can"},
    {"pueden", "poder", kPosVerb, 57, 32, "can", 0, "", 2},
    {"tener", "tener", kPosVerb, 40, 32, "have"},
    {"más", "más", kPosAdverb, 0, 1, "more"},
    {"que", "que", kPosConjunction, 0, 1, "than"},
    {"muy", "muy", kPosAdverb, 0, 1, "very"},
    {"otro", "otro", kPosAdjective, 1, 1, "other", kBeforeNoun},
    {"otra", "otro", kPosAdjective, 1, 2, "other", kBeforeNoun},
    {"nosotros", "nosotros", kPosPPro, 0, 1, "we", kPProFirst | kPProPlural},
    {"ellos", "ellos", kPosPPro, 0, 1, "they", kPProThird | kPProPlural},
    {"mi", "mi", kPosPossessiveAdjective, kDeterminerClass, 1, "my"},
    {"Mis", "mi", kPosPossessiveAdjective, kDeterminerClass, 4, "my"},
    {"mis", "mi", kPosPossessiveAdjective, kDeterminerClass, 4, "my"},
    {"este", "este", kPosDemonstrative, kDeterminerClass, 1, "this"},
    {"Estas", "este", kPosDemonstrative, kDeterminerClass, 8, "this"},
    {"estas", "este", kPosDemonstrative, kDeterminerClass, 8, "this"},
    {"de", "de", kPosPreposition, 0, 1, "of"},
    {"Es", "ser", kPosVerb, 62, 4, "be", 0, "", 2},
    {"Está", "estar", kPosVerb, 49, 4, "be", 0, "", 2},
    {"ir", "ir", kPosVerb, 64, 32, "go"},
    {"Iremos", "ir", kPosVerb, 64, 8, "go", 0, "", 5},
    {"hacer", "hacer", kPosVerb, 55, 32, "do"},
};

class TranslationRulesTest : public MorphologyTree {
protected:
  void SetUp() override {
    MorphologyTree::SetUp();
    for (const char* name :
         {"engspa.RUL", "spaeng.RUL", "English.VER", "English.MOD", "Spanish.VER", "Spanish.MOD"}) {
      const std::string bytes = ReadFile(std::string(KESTRELON_DATA_DIR) + "/" + name);
      ASSERT_FALSE(bytes.empty()) << "no " << name << " in " << KESTRELON_DATA_DIR;
      PutTables(name, bytes);
    }
    m_english = CLanguageGrammarRef(NewObject<CEnglishGrammar>(nullptr, &m_reader));
    m_spanish = CLanguageGrammarRef(NewObject<CSpanishGrammar>(nullptr, &m_reader));
    ASSERT_TRUE(m_english.GetGrammar()->HasMorphology()) << CapturedMessages();
    ASSERT_TRUE(m_spanish.GetGrammar()->HasMorphology()) << CapturedMessages();
    m_previousMaker = SetSentenceTextMaker(&m_pipeline);
  }
  void TearDown() override {
    SetSentenceTextMaker(m_previousMaker);
    m_english.Release();
    m_spanish.Release();
    MorphologyTree::TearDown();
  }

  struct SDeletePass {
    void operator()(CRulesPass* pass) const { DeleteObject(pass); }
  };

  // The sentence translated by the direction's rules: its words are split
  // at blanks, a final mark is a token of its own.
  std::string Translate(bool fromEnglish, const std::string& sentence) {
    const int32_t source = fromEnglish ? kLanguageEnglish : kLanguageSpanish;
    const int32_t target = fromEnglish ? kLanguageSpanish : kLanguageEnglish;
    CRulesetCache rulesets;
    CKeyedRuleCache keyed;
    std::unique_ptr<CRulesPass, SDeletePass> pass(NewObject<CRulesPass>(
        CPoolString(fromEnglish ? "englspan.GPR" : "spanengl.GPR"), source, target, &rulesets,
        &keyed));
    EXPECT_EQ(pass->GetError(), 0);
    const CLexiconRef english = MakeRuleLexicon(kLanguageEnglish, kLanguageSpanish, kEnglish,
                                                m_english);
    const CLexiconRef spanish = MakeRuleLexicon(kLanguageSpanish, kLanguageEnglish, kSpanish,
                                                m_spanish);
    pass->SetSourceLexicon(fromEnglish ? english : spanish);
    pass->SetTargetLexicon(fromEnglish ? spanish : english);

    std::string body = sentence;
    std::string mark;
    if (!body.empty() && std::string(".?!").find(body.back()) != std::string::npos) {
      mark = body.substr(body.size() - 1);
      body.pop_back();
    }
    CStringPairListRef input;
    std::istringstream words(body);
    std::vector<std::string> tokens{std::istream_iterator<std::string>(words), {}};
    // An opening inverted mark is a token of its own, as the scanner
    // gives it.
    if (!tokens.empty() && OpensSentence(tokens[0].substr(0, 2))) {
      tokens.insert(tokens.begin(), tokens[0].substr(0, 2));
      tokens[1].erase(0, 2);
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
      const bool last = i + 1 == tokens.size();
      input.AppendPair(CPoolString(Ansi(tokens[i].c_str()).c_str()),
                       CPoolString(last || (i == 0 && OpensSentence(tokens[0])) ? "" : " "));
    }
    if (!mark.empty())
      input.AppendPair(CPoolString(mark.c_str()), CPoolString(""));
    CStringPairListRef output;
    CContextRef context;
    pass->Run(nullptr, input, output, &context, CNodeRef(), nullptr, 0, 0);
    EXPECT_EQ(pass->GetError(), 0) << sentence;
    // The output words joined with single blanks, none before a mark, as
    // the sentence road spaces them (an auxiliary node's word has no
    // separator of its own).
    std::string text;
    for (uint32_t i = 0; i < output.GetCount(); ++i) {
      const std::string word = Utf8Of(output.GetFirst(i));
      if (word.empty())
        continue;
      if (!text.empty() && std::string(".,;:?!").find(word[0]) == std::string::npos &&
          !OpensSentence(text))
        text += ' ';
      text += word;
    }
    return text;
  }

  // The tree the direction's rules leave for the sentence (words split at
  // blanks, no final mark), one line per node below the root.
  std::string TreeAfterRules(bool fromEnglish, const std::string& sentence) {
    const int32_t source = fromEnglish ? kLanguageEnglish : kLanguageSpanish;
    const int32_t target = fromEnglish ? kLanguageSpanish : kLanguageEnglish;
    CRulesetCache rulesets;
    CKeyedRuleCache keyed;
    std::unique_ptr<CRulesPass, SDeletePass> pass(NewObject<CRulesPass>(
        CPoolString(fromEnglish ? "englspan.GPR" : "spanengl.GPR"), source, target, &rulesets,
        &keyed));
    const CLexiconRef english = MakeRuleLexicon(kLanguageEnglish, kLanguageSpanish, kEnglish,
                                                m_english);
    const CLexiconRef spanish = MakeRuleLexicon(kLanguageSpanish, kLanguageEnglish, kSpanish,
                                                m_spanish);
    pass->SetSourceLexicon(fromEnglish ? english : spanish);
    pass->SetTargetLexicon(fromEnglish ? spanish : english);
    CStringPairListRef input;
    std::istringstream words(sentence);
    for (std::string word; words >> word;)
      input.AppendPair(CPoolString(Ansi(word.c_str()).c_str()), CPoolString(" "));
    CRuleMachineRef machine;
    pass->Start(nullptr, input, 0, nullptr, 0, machine, nullptr);
    if (machine.IsEmpty())
      return "no machine";
    machine->RunTopFrame();
    EXPECT_EQ(machine->GetError(), 0);
    CRulesPass::DumpTree(machine->GetStartNode());
    const std::string dump = Get("Program Files/Kv/DATA/treedump.txt");
    std::string lines;
    for (char c : dump) {
      if (c != '\r')
        lines += c;
    }
    return Utf8Of(CPoolString(lines.c_str()));
  }

  // Whether the text so far is only an opening mark (the Spanish inverted
  // question or exclamation mark), which the next word follows unspaced.
  static bool OpensSentence(const std::string& text) {
    return text == "\xC2\xBF" || text == "\xC2\xA1";
  }

  static std::string Utf8Of(const CPoolString& ansi) {
    std::string out;
    for (uint32_t i = 0; i < ansi.GetLength(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(ansi.GetText()[i]);
      if (byte < 0x80) {
        out += static_cast<char>(byte);
      } else {
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return out;
  }

  CLanguageGrammarRef m_english;
  CLanguageGrammarRef m_spanish;
  CSentencePipeline m_pipeline;
  CSentenceTextMaker* m_previousMaker = nullptr;
};

struct SGolden {
  const char* source;
  const char* expected;
};

// Pairs that read both ways: English, Spanish.
const SGolden kBothWays[] = {
    // Noun phrases: article, adjective after the noun, agreement.
    {"The white houses are big.", "Las casas blancas son grandes."},
    {"The house is big.", "La casa es grande."},
    {"The red cars are big.", "Los coches rojos son grandes."},
    {"The car is white.", "El coche es blanco."},
    // An adjective that goes before the Spanish noun; an adverb of degree.
    {"The other house is white.", "La otra casa es blanca."},
    {"The house is very big.", "La casa es muy grande."},
    // be: ser, or estar for a state.
    {"The door is open.", "La puerta está abierta."},
    {"The children are tired.", "Los niños están cansados."},
    // Negation.
    {"The house is not big.", "La casa no es grande."},
    {"The door is not open.", "La puerta no está abierta."},
    // Subject pronouns: dropped in Spanish, restored in English.
    {"I am tired.", "Estoy cansado."},
    {"We are ready.", "Estamos listos."},
    // know: saber, or conocer for a person or a place; a person as
    // direct object takes "a".
    {"I know the answer.", "Sé la respuesta."},
    {"I know the city.", "Conozco la ciudad."},
    {"I know the mother.", "Conozco a la madre."},
    // there is: hay.
    {"There is a house.", "Hay una casa."},
    {"There are two houses.", "Hay dos casas."},
    // Comparatives.
    {"The red car is bigger than the white car.", "El coche rojo es más grande que el coche blanco."},
    // Verb frames: a verb and its preposition.
    {"The children depend on the mother.", "Los niños dependen de la madre."},
    // Object pronouns and clitics.
    {"I call him.", "Lo llamo."},
    // A verb and its object, agreeing with the subject.
    {"The children eat the bread.", "Los niños comen el pan."},
    // The past.
    {"The children ate the bread.", "Los niños comieron el pan."},
    // Progressive, perfect and a modal.
    {"The children are eating the bread.", "Los niños están comiendo el pan."},
    {"The children have eaten the bread.", "Los niños han comido el pan."},
    {"The children can eat the bread.", "Los niños pueden comer el pan."},
    // The future: "will" and the Spanish future tense.
    {"We will go.", "Iremos."},
    // Questions: be before its subject; in Spanish the adjective comes
    // first (the assembly adds the inverted mark).
    {"Is the house big?", "¿Es grande la casa?"},
    {"Is the door open?", "¿Está abierta la puerta?"},
    // Possessives and demonstratives.
    {"My houses are white.", "Mis casas son blancas."},
    {"These houses are big.", "Estas casas son grandes."},
};

// English only: a noun modifying a noun becomes "de" and the noun.
const SGolden kEnglishOnly[] = {
    {"The apple juice is red.", "El zumo de manzana es rojo."},
    {"The children do not eat the bread.", "Los niños no comen el pan."},
    {"He helps us.", "Nos ayuda."},
    // Orders: the imperative, and the negated one of the subjunctive.
    {"Open the door.", "Abre la puerta."},
    {"Do not open the box.", "No abras la caja."},
    // A verb and its particle become one Spanish verb.
    {"The children turn off the light.", "Los niños apagan la luz."},
};

// Spanish only: English negates a verb other than be with do-support,
// which the English verb group contracts.
const SGolden kSpanishOnly[] = {
    {"Los niños no comen el pan.", "The children don't eat the bread."},
    {"Nos ayuda.", "He helps us."},
    // A verb whose translation is a verb and its particle.
    {"Los niños apagan la luz.", "The children turn off the light."},
};

TEST_F(TranslationRulesTest, EnglishToSpanish) {
  for (const SGolden& c : kBothWays)
    EXPECT_EQ(Translate(true, c.source), c.expected) << c.source;
  for (const SGolden& c : kEnglishOnly)
    EXPECT_EQ(Translate(true, c.source), c.expected) << c.source;
}

TEST_F(TranslationRulesTest, SpanishToEnglish) {
  for (const SGolden& c : kBothWays)
    EXPECT_EQ(Translate(false, c.expected), c.source) << c.expected;
  for (const SGolden& c : kSpanishOnly)
    EXPECT_EQ(Translate(false, c.source), c.expected) << c.source;
}

// The tree of the worked example after every stage: the statement over
// the subject noun phrase and the verb phrase, the adjective after the
// noun inside the bar, the auxiliary node before the verb.
TEST_F(TranslationRulesTest, TheRulesBuildTheClauseTheVerbFramesRead) {
  EXPECT_EQ(TreeAfterRules(true, "The white houses are big"),
            "1  START\n"
            "2  Statement\n"
            "2.1  NounPhrase\n"
            "2.1.1  Word(( 9 : The,  9 : el))\n"
            "2.1.2  NounBar\n"
            "2.1.2.1  NounBar\n"
            "2.1.2.1.1  Word(( 1 : houses,  1 : casa))\n"
            "2.1.2.2  Word(( 4 : white,  4 : blanco))\n"
            "2.2  VerbPhrase\n"
            "2.2.1  VerbBar\n"
            "2.2.1.1  Auxiliary(\"\")\n"
            "2.2.1.2  Word(Unknown(( 3 : are,  3 : ser), 0))\n"
            "2.2.2  Object\n"
            "2.2.2.1  AdjectivePhrase\n"
            "2.2.2.1.1  Word(( 4 : big,  4 : grande))\n"
            "3  END\n");
  // English: the adjective goes back before the noun; the whole form of
  // be is the auxiliary's.
  EXPECT_EQ(TreeAfterRules(false, "Las casas blancas son grandes"),
            "1  START\n"
            "2  Statement\n"
            "2.1  NounPhrase\n"
            "2.1.1  Word(( 9 : Las,  9 : the))\n"
            "2.1.2  NounBar\n"
            "2.1.2.1  Word(( 4 : blancas,  4 : white))\n"
            "2.1.2.2  NounBar\n"
            "2.1.2.2.1  Word(( 1 : casas,  1 : house))\n"
            "2.2  VerbPhrase\n"
            "2.2.1  VerbBar\n"
            "2.2.1.1  Auxiliary(\"are\")\n"
            "2.2.1.2  Word(( 3 : son,  3 : be))\n"
            "2.2.2  Object\n"
            "2.2.2.1  AdjectivePhrase\n"
            "2.2.2.1.1  Word(( 4 : grandes,  4 : big))\n"
            "3  END\n");
}

}  // namespace
