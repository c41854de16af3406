// Every form of English lemmas, generated from the built English tables.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "tests/data/BuiltTables.h"

namespace {

class EnglishTables : public BuiltTables {
protected:
  void SetUp() override {
    BuiltTables::SetUp();
    LoadLanguage("English", kLanguageEnglish);
  }
};

struct SLemmaCase {
  const char* lemma;
  uint8_t inflectionClass;
  const char* forms;  // the sub-forms of form 1
};

// Infinitive, third person singular, past, past participle, present
// participle.
constexpr SLemmaCase kVerbs[] = {
    {"want", 1, "want wants wanted wanted wanting"},
    {"like", 2, "like likes liked liked liking"},
    {"watch", 3, "watch watches watched watched watching"},
    {"try", 4, "try tries tried tried trying"},
    {"stop", 5, "stop stops stopped stopped stopping"},
    {"agree", 6, "agree agrees agreed agreed agreeing"},
    {"hear", 6, "hear hears heard heard hearing"},
    {"die", 7, "die dies died died dying"},
    {"cut", 8, "cut cuts cut cut cutting"},
    {"hurt", 9, "hurt hurts hurt hurt hurting"},
    {"read", 9, "read reads read read reading"},
    {"panic", 10, "panic panics panicked panicked panicking"},
    {"do", 17, "do does did done doing"},
    {"make", 18, "make makes made made making"},
    {"take", 19, "take takes took taken taking"},
    {"mistake", 19, "mistake mistakes mistook mistaken mistaking"},
    {"get", 20, "get gets got gotten getting"},
    {"forget", 20, "forget forgets forgot forgotten forgetting"},
    {"come", 21, "come comes came come coming"},
    {"become", 21, "become becomes became become becoming"},
    {"see", 22, "see sees saw seen seeing"},
    {"know", 23, "know knows knew known knowing"},
    {"throw", 23, "throw throws threw thrown throwing"},
    {"give", 24, "give gives gave given giving"},
    {"think", 25, "think thinks thought thought thinking"},
    {"say", 26, "say says said said saying"},
    {"pay", 26, "pay pays paid paid paying"},
    {"tell", 27, "tell tells told told telling"},
    {"sell", 27, "sell sells sold sold selling"},
    {"find", 28, "find finds found found finding"},
    {"leave", 29, "leave leaves left left leaving"},
    {"feel", 30, "feel feels felt felt feeling"},
    {"keep", 31, "keep keeps kept kept keeping"},
    {"sleep", 31, "sleep sleeps slept slept sleeping"},
    {"be", 32, "be @be @was been being"},
    {"bring", 33, "bring brings brought brought bringing"},
    {"buy", 34, "buy buys bought bought buying"},
    {"write", 35, "write writes wrote written writing"},
    {"run", 36, "run runs ran run running"},
    {"begin", 37, "begin begins began begun beginning"},
    {"speak", 38, "speak speaks spoke spoken speaking"},
    {"break", 38, "break breaks broke broken breaking"},
    {"eat", 39, "eat eats ate eaten eating"},
    {"stand", 40, "stand stands stood stood standing"},
    {"understand", 40, "understand understands understood understood understanding"},
    {"go", 41, "go goes went gone going"},
    {"undergo", 41, "undergo undergoes underwent undergone undergoing"},
    {"send", 42, "send sends sent sent sending"},
    {"spend", 42, "spend spends spent spent spending"},
    {"have", 43, "have has had had having"},
    {"meet", 44, "meet meets met met meeting"},
    {"sit", 45, "sit sits sat sat sitting"},
    {"drive", 46, "drive drives drove driven driving"},
    {"lose", 47, "lose loses lost lost losing"},
    {"win", 48, "win wins won won winning"},
    {"fall", 49, "fall falls fell fallen falling"},
    {"fly", 50, "fly flies flew flown flying"},
    {"choose", 51, "choose chooses chose chosen choosing"},
    {"wear", 52, "wear wears wore worn wearing"},
    {"drink", 53, "drink drinks drank drunk drinking"},
    {"hold", 54, "hold holds held held holding"},
    {"build", 55, "build builds built built building"},
    {"mean", 56, "mean means meant meant meaning"},
    {"teach", 57, "teach teaches taught taught teaching"},
    {"catch", 58, "catch catches caught caught catching"},
    {"draw", 59, "draw draws drew drawn drawing"},
    {"ride", 60, "ride rides rode ridden riding"},
    {"sing", 61, "sing sings sang sung singing"},
    {"swim", 62, "swim swims swam swum swimming"},
};

// Singular, plural, singular possessive, plural possessive.
constexpr SLemmaCase kNouns[] = {
    {"house", 1, "house houses house's houses'"},
    {"box", 2, "box boxes box's boxes'"},
    {"potato", 2, "potato potatoes potato's potatoes'"},
    {"city", 3, "city cities city's cities'"},
    {"leaf", 4, "leaf leaves leaf's leaves'"},
    {"knife", 5, "knife knives knife's knives'"},
    {"man", 6, "man men man's men's"},
    {"woman", 6, "woman women woman's women's"},
    {"child", 7, "child children child's children's"},
    {"sheep", 8, "sheep sheep sheep's sheep's"},
    {"foot", 9, "foot feet foot's feet's"},
    {"tooth", 9, "tooth teeth tooth's teeth's"},
    {"mouse", 10, "mouse mice mouse's mice's"},
    {"person", 11, "person people person's people's"},
    {"analysis", 12, "analysis analyses analysis's analyses'"},
    {"information", 13, "information - information's -"},
};

// Positive, comparative, superlative (adverbs have a fourth sub-form,
// which none has).
constexpr SLemmaCase kAdjectives[] = {
    {"tall", 1, "tall taller tallest"},
    {"big", 2, "big bigger biggest"},
    {"large", 3, "large larger largest"},
    {"nice", 3, "nice nicer nicest"},
    {"happy", 4, "happy happier happiest"},
    {"beautiful", 5, "beautiful more_beautiful most_beautiful"},
    {"good", 6, "good better best"},
    {"bad", 7, "bad worse worst"},
    {"main", 8, "main - -"},
    {"far", 9, "far farther farthest"},
};

constexpr SLemmaCase kAdverbs[] = {
    {"quickly", 1, "quickly more_quickly most_quickly -"},
    {"fast", 2, "fast faster fastest -"},
    {"well", 3, "well better best -"},
    {"here", 4, "here - - -"},
};

}  // namespace

// Articles and demonstratives: the plural (an) as sub-form 2; personal
// pronouns: subject, object, possessive, reflexive.
TEST_F(EnglishTables, ClosedClassesGiveTheirForms) {
  struct SClosed {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    const char* forms;
  };
  for (const SClosed& c : {SClosed{"a", kPosArticle, 1, "a an"},
                           {"this", kPosDemonstrative, 1, "this these"},
                           {"that", kPosDemonstrative, 2, "that those"},
                           {"I", kPosPPro, 1, "I me mine myself"},
                           {"you", kPosPPro, 2, "you you yours yourself"},
                           {"he", kPosPPro, 3, "he him his himself"},
                           {"she", kPosPPro, 4, "she her hers herself"},
                           {"it", kPosPPro, 5, "it it its itself"},
                           {"we", kPosPPro, 6, "we us ours ourselves"},
                           {"they", kPosPPro, 7, "they them theirs themselves"},
                           {"you", kPosPPro, 8, "you you yours yourselves"}})
    ExpectForms(c.lemma, c.partOfSpeech, c.inflectionClass, c.forms);
}

TEST_F(EnglishTables, VerbsGiveEveryForm) {
  for (const SLemmaCase& c : kVerbs)
    ExpectForms(c.lemma, kPosVerb, c.inflectionClass, c.forms);
}

TEST_F(EnglishTables, NounsGivePluralAndPossessives) {
  for (const SLemmaCase& c : kNouns)
    ExpectForms(c.lemma, kPosNoun, c.inflectionClass, c.forms);
}

TEST_F(EnglishTables, AdjectivesAndAdverbsGiveTheirComparison) {
  for (const SLemmaCase& c : kAdjectives)
    ExpectForms(c.lemma, kPosAdjective, c.inflectionClass, c.forms);
  for (const SLemmaCase& c : kAdverbs)
    ExpectForms(c.lemma, kPosAdverb, c.inflectionClass, c.forms);
}
