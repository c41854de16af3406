#include "engine/model/EnumNames.h"

#include "engine/model/AttrValueNames.h"
#include "engine/model/TreeNode.h"

namespace {

struct SCodeName {
  uint32_t code;
  const char* name;
};

struct SStateMessage {
  uint32_t first;
  uint32_t last;
  int32_t message;
};

// Every node type in code order; rows without name print as "Unknown".
constexpr SCodeName kNodeTypeNames[] = {
#define NODE_TYPE(code, Enumerator, printedName) {code, printedName},
#define PHRASE_TYPE(code, Name) {code, #Name},
#include "engine/model/NodeTypes.def"
};

constexpr uint32_t kPhraseTypeCount = 0
#define PHRASE_TYPE(code, Name) +1
#include "engine/model/NodeTypes.def"
    ;

template <size_t N>
constexpr uint32_t CountNamed(const SCodeName (&table)[N]) {
  uint32_t named = 0;
  for (const SCodeName& row : table)
    named += row.name != nullptr ? 1 : 0;
  return named;
}

template <size_t N>
constexpr bool InCodeOrder(const SCodeName (&table)[N]) {
  for (size_t i = 1; i < N; ++i) {
    if (table[i - 1].code >= table[i].code)
      return false;
  }
  return true;
}

template <size_t N>
constexpr bool HasCode(const SCodeName (&table)[N], uint32_t code) {
  for (const SCodeName& row : table) {
    if (row.code == code)
      return true;
  }
  return false;
}

static_assert(CountNamed(kNodeTypeNames) == 58, "58 node types have a printed name");
static_assert(InCodeOrder(kNodeTypeNames), "node types are listed once each, in code order");
// In code order, 53 phrase types from 100 to 153 leave out only 143.
static_assert(kPhraseTypeCount == 53 && kPhraseNounPhrase == 100 && kPhraseIntensifierBar == 153 &&
                  !HasCode(kNodeTypeNames, 143),
              "phrase types are 100 to 142 and 144 to 153");

// clang-format off
// Indexed by code; null where a code has no name.
constexpr const char* kAttributeNames[] = {
    "Word",  // 0
    "TargetWord",  // 1
    "Tense",  // 2
    "Number",  // 3
    "Mood",  // 4
    "Perfect",  // 5
    "Negative",  // 6
    "Hidden",  // 7
    "Voice",  // 8
    "MorphologyDone",  // 9
    "Capitalized",  // 10
    "AllCaps",  // 11
    "Comparison",  // 12
    "Person",  // 13
    "IsPossessive",  // 14
    "Strength",  // 15
    "Modal",  // 16
    "Progressive",  // 17
    "Question",  // 18
    "Particle",  // 19
    "Aux",  // 20
    "Aux2",  // 21
    "Aux3",  // 22
    "Case",  // 23
    "Gender",  // 24
    nullptr,  // 25
    nullptr,  // 26
    nullptr,  // 27
    "VerbSubject",  // 28
    "AgreeWith",  // 29
    "IDOPron",  // 30
    "DOPron",  // 31
    "ObjectType",  // 32
    "ObjectPrep",  // 33
    "CWFirstSingular",  // 34
    "CWFirstPlural",  // 35
    "CWSecondSingular",  // 36
    "CWSecondPlural",  // 37
    "CWThirdSingular",  // 38
    "CWThirdPlural",  // 39
    "TrailingWords",  // 40
    "VerbOrder",  // 41
    "Existential",  // 42
    "NegationForm",  // 43
    "SpecialPronoun",  // 44
    "SupplementId",  // 45
    "Human",  // 46
    "AntecedentPerson",  // 47
    "AntecedentNumber",  // 48
    "AntecedentGender",  // 49
    "AntecedentHuman",  // 50
    "PreventLexical",  // 51
    "Modal2",  // 52
    "Parenthetical",  // 53
    "QuoteMark",  // 54
    "FormatData",  // 55
    "VerbReflexive",  // 56
    "PrecedingWords",  // 57
    "Partitive",  // 58
    "AddressFamiliar",  // 59
    "UnknownWord",  // 60
    "LiteralWord",  // 61
    "SynthOrdinal",  // 62
    "SynthHour",  // 63
    "IsFromCompound",  // 64
    "FromContraction",  // 65
    "IsFromPhrase",  // 66
};

constexpr SCodeName kAttributeValueNames[] = {
    {0, "None"},
    {1000, "TNS_Present"},
    {1001, "TNS_Infinitive"},
    {1002, "TNS_PastTense"},
    {1003, "TNS_Preterite"},
    {1004, "TNS_Imperfect"},
    {1006, "Imperative"},
    {1007, "Indicative"},
    {1008, "True"},
    {1009, "False"},
    {1010, "ActiveVoice"},
    {1011, "PassiveVoice"},
    {1012, "TruePassiveVoice"},
    {1013, "Comparative"},
    {1014, "Superlative"},
    {1015, "NUM_Singular"},
    {1016, "NUM_Plural"},
    {1017, "Weak"},
    {1018, "Mixed"},
    {1019, "Strong"},
    {1020, "Modal_Be"},
    {1021, "Modal_Have"},
    {1022, "Modal_Will"},
    {1023, "Modal_Would"},
    {1024, "Modal_Should"},
    {1025, "Modal_Might"},
    {1026, "Modal_May"},
    {1027, "Modal_Can"},
    {1028, "Modal_Could"},
    {1029, "Modal_Do"},
    {1030, "Modal_Must"},
    {1031, "Modal_UsedTo"},
    {1032, "Modal_To"},
    {1033, "Modal_Wollen"},
    {1034, "CASE_Nominative"},
    {1035, "CASE_Accusative"},
    {1036, "CASE_Dative"},
    {1037, "CASE_Genitive"},
    {1038, "CASE_Undeclined"},
    {1039, "CASE_FifthForm"},
    {1040, "CASE_Reflexive"},
    {1041, "CASE_ObjOfPrep"},
    {1042, "GEN_Feminine"},
    {1043, "GEN_Masculine"},
    {1044, "GEN_Neuter"},
    {1045, "TNS_Future"},
    {1046, "TNS_Conditional"},
    {1047, "FirstPerson"},
    {1048, "SecondPerson"},
    {1049, "ThirdPerson"},
    {1050, "Subjunctive"},
    {1051, "SX_Direct"},
    {1052, "SX_Indirect"},
    {1053, "SX_Benefactive"},
    {1054, "SX_Agent"},
    {1055, "SX_Patient"},
    {1056, "SX_Dative"},
    {1057, "SX_Instument"},
    {1058, "SX_Locative"},
    {1059, "SX_Associative"},
    {1060, "TNS_Gerund"},
    {1062, "TNS_PastParticiple"},
    {1063, "VerbFirst"},
    {1064, "VerbSecond"},
    {1065, "VerbLast"},
    {1066, "SX_Formal"},
    {1067, "SX_Familiar"},
    {1068, "SX_FormalPlural"},
    {1069, "SX_FamiliarPlural"},
    {1070, "Human"},
    {1071, "NonHuman"},
    {1072, "SX_ComparativeLess"},
    {1073, "SX_SuperlativeLeast"},
    {1074, "SX_ComparativeEqual"},
    {1075, "SX_Subject"},
    {1076, "SX_PredicateNominative"},
    {1077, "SX_PredicateAdjective"},
    {1078, "SX_Time"},
    {1079, "SX_Particle"},
    {1080, "SX_InfinitiveComplement"},
    {1081, "SX_ParticipleComplement"},
    {1082, "SX_BaseComplement"},
    {1083, "SX_Causative"},
    {1084, "Modal_GoingTo"},
    {1085, "TemporaryPassive"},
    {1086, "NonReversiblePassive"},
    {1087, "DirectAudience"},
    {1088, "IndirectAudience"},
    {1089, "TNS_Pluperfect"},
    {1090, "TNS_FutureSubj"},
    {1091, "TNS_PersInfinitive"},
    {1092, "SX_InformalSingular"},
    {1093, "SX_InformalPlural"},
    {1094, "SX_FormalMasculineSingular"},
    {1095, "SX_FormalMasculinePlural"},
    {1096, "SX_FormalFeminineSingular"},
    {1097, "SX_FormalFemininePlural"},
    {1098, "TNS_AdjFromPresPart"},
    {1099, "TNS_AdjFromPastPart"},
};

// Parser states first..last and their message numbers, in state order.
constexpr SStateMessage kParserStateMessages[] = {
    {1, 10, 390},
    {11, 17, 394},
    {18, 20, 397},
    {21, 28, 391},
    {29, 29, 392},
    {30, 32, 393},
    {33, 36, 394},
    {37, 39, 395},
    {40, 41, 396},
    {42, 46, 397},
    {47, 47, 398},
    {48, 48, 399},
    {49, 50, 400},
    {51, 52, 401},
    {53, 54, 402},
    {55, 59, 403},
    {60, 60, 404},
    {61, 61, 405},
    {62, 62, 406},
    {63, 63, 407},
    {64, 65, 408},
    {66, 66, 402},
    {67, 67, 409},
    {68, 68, 397},
    {69, 69, 409},
    {70, 72, 394},
    {73, 74, 400},
    {75, 76, 410},
    {77, 78, 394},
    {79, 79, 411},
    {80, 80, 412},
    {81, 82, 394},
    {83, 83, 413},
    {84, 84, 414},
    {85, 85, 415},
    {86, 92, 416},
    {93, 93, 417},
    {94, 94, 418},
    {95, 98, 419},
    {99, 101, 420},
    {102, 102, 421},
    {103, 106, 394},
    {107, 107, 422},
    {108, 108, 423},
    {109, 110, 424},
    {111, 111, 425},
    {112, 119, 426},
    {120, 120, 430},
    {121, 123, 409},
    {124, 126, 431},
    {127, 130, 400},
    {131, 132, 422},
    {133, 140, 394},
    {141, 141, 432},
    {142, 142, 433},
    {143, 145, 434},
    {146, 149, 417},
    {150, 152, 434},
    {153, 158, 428},
    {159, 160, 421},
    {161, 163, 435},
    {164, 164, 406},
    {165, 170, 436},
    {171, 172, 426},
    {173, 173, 427},
    {174, 176, 426},
    {177, 186, 394},
    {187, 188, 437},
    {189, 189, 438},
    {190, 190, 439},
    {191, 192, 468},
    {193, 193, 439},
    {194, 194, 397},
    {195, 196, 429},
    {197, 201, 457},
    {202, 203, 458},
    {204, 204, 459},
    {205, 205, 435},
    {206, 207, 460},
    {208, 208, 461},
    {209, 211, 426},
    {212, 212, 427},
    {213, 214, 462},
    {215, 217, 422},
    {218, 220, 463},
    {221, 222, 397},
    {223, 224, 466},
    {225, 227, 464},
    {228, 229, 465},
    {230, 230, 406},
    {231, 234, 444},
    {235, 237, 394},
    {238, 238, 445},
    {239, 239, 394},
    {240, 252, 446},
    {253, 253, 447},
    {254, 256, 426},
    {257, 258, 440},
    {259, 261, 429},
    {262, 266, 397},
    {267, 268, 439},
    {269, 269, 397},
    {270, 273, 441},
    {274, 274, 442},
    {275, 277, 426},
    {278, 279, 397},
    {280, 280, 443},
    {281, 281, 469},
    {282, 284, 444},
    {285, 285, 432},
    {286, 287, 448},
    {288, 296, 397},
    {297, 301, 429},
    {302, 307, 449},
    {308, 308, 450},
    {309, 312, 410},
    {313, 314, 436},
    {315, 318, 397},
    {319, 319, 451},
    {320, 320, 412},
    {321, 323, 470},
    {324, 328, 452},
    {329, 329, 397},
    {330, 330, 466},
    {331, 332, 453},
    {333, 335, 454},
    {336, 337, 455},
    {338, 340, 466},
    {341, 342, 456},
    {343, 345, 397},
    {346, 347, 467},
    {351, 351, 467},
};
// clang-format on

static_assert(sizeof kAttributeNames / sizeof kAttributeNames[0] == 67);
static_assert(sizeof kAttributeValueNames / sizeof kAttributeValueNames[0] == 99);

constexpr int32_t kParserMessageLanguage = 9;

template <size_t N>
const char* FindName(const SCodeName (&table)[N], uint32_t code) {
  for (const SCodeName& row : table) {
    if (row.code == code)
      return row.name;
  }
  return nullptr;
}

}  // namespace

CPoolString NodeTypeName(uint32_t code) {
  const char* name = FindName(kNodeTypeNames, code);
  return CPoolString(name != nullptr ? name : "Unknown");
}

CPoolString AttributeName(uint32_t code) {
  if (code >= sizeof kAttributeNames / sizeof kAttributeNames[0])
    return CPoolString();
  return CPoolString(kAttributeNames[code]);
}

bool IsNodeRefAttribute(uint32_t code) {
  return code >= 28 && code < 32;
}

CPoolString AttributeValueName(uint32_t code) {
  return CPoolString(FindName(kAttributeValueNames, code));
}

CPoolString ProcedureName(uint32_t code) {
  return code == 300 ? CPoolString("InflectWord") : CPoolString();
}

CPoolString ParserStateText(uint32_t state) {
  for (const SStateMessage& row : kParserStateMessages) {
    if (state >= row.first && state <= row.last)
      return LookupAttrValueName(row.message, kParserMessageLanguage);
  }
  return CPoolString();
}
