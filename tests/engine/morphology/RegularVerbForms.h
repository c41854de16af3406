// The forms of the regular Spanish verbs in -ar, -er and -ir as paradigm
// source lines (participles, eight tenses, imperative and infinitive), for
// the test tables and the benchmarks to put their sources together from.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

inline constexpr char kArVerbForms[] = R"(form 1
step ar$ ; ando ; ado ; ada ; ados ; adas
form 2
step ar$ ; o ; as ; a ; amos ; áis ; an
form 3
step ar$ ; é ; aste ; ó ; amos ; asteis ; aron
form 4
step ar$ ; aba ; abas ; aba ; ábamos ; abais ; aban
form 5
step $ ; é ; ás ; á ; emos ; éis ; án
form 6
step $ ; ía ; ías ; ía ; íamos ; íais ; ían
form 7
step ar$ ; e ; es ; e ; emos ; éis ; en
form 8
step ar$ ; ara ; aras ; ara ; áramos ; arais ; aran
form 9
step ar$ ; #7F2 ; a ; #7 ; #7 ; ad ; #7
form 10 lemma
)";

inline constexpr char kErVerbForms[] = R"(form 1
step er$ ; iendo ; ido ; ida ; idos ; idas
form 2
step er$ ; o ; es ; e ; emos ; éis ; en
form 3
step er$ ; í ; iste ; ió ; imos ; isteis ; ieron
form 4
step er$ ; ía ; ías ; ía ; íamos ; íais ; ían
form 5
step $ ; é ; ás ; á ; emos ; éis ; án
form 6
step $ ; ía ; ías ; ía ; íamos ; íais ; ían
form 7
step er$ ; a ; as ; a ; amos ; áis ; an
form 8
step er$ ; iera ; ieras ; iera ; iéramos ; ierais ; ieran
form 9
step er$ ; #7F2 ; e ; #7 ; #7 ; ed ; #7
form 10 lemma
)";

inline constexpr char kIrVerbForms[] = R"(form 1
step ir$ ; iendo ; ido ; ida ; idos ; idas
form 2
step ir$ ; o ; es ; e ; imos ; ís ; en
form 3
step ir$ ; í ; iste ; ió ; imos ; isteis ; ieron
form 4
step ir$ ; ía ; ías ; ía ; íamos ; íais ; ían
form 5
step $ ; é ; ás ; á ; emos ; éis ; án
form 6
step $ ; ía ; ías ; ía ; íamos ; íais ; ían
form 7
step ir$ ; a ; as ; a ; amos ; áis ; an
form 8
step ir$ ; iera ; ieras ; iera ; iéramos ; ierais ; ieran
form 9
step ir$ ; #7F2 ; e ; #7 ; #7 ; id ; #7
form 10 lemma
)";

// The texts one after the other, in one NUL-terminated array.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> JoinTexts(const char (&... texts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
  std::size_t at = 0;
  ((std::copy_n(texts, N - 1, joined.begin() + at), at += N - 1), ...);
  return joined;
}
