// Costs of the morphology: every form of a set of Spanish verbs generated,
// and their inflected forms analysed by endings and through a full-form
// index, in items (forms, words) per second. The tables are written from a
// small paradigm source into a temporary data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "engine/morphology/Morphology.h"
#include "engine/morphology/TableFile.h"
#include "engine/morphology/TableWriter.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/morphology/HeadwordDictionary.h"

namespace {

// Regular -ar, -er and -ir verbs: participles, eight tenses, imperative
// and infinitive.
constexpr char kVerbSource[] = R"(language Spanish
paradigm Unknown 1
paradigm Verb 1
form 1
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
paradigm Verb 2
form 1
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
paradigm Verb 3
form 1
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

const char* const kVerbs[] = {
    "hablar", "cantar", "bailar", "comprar",  "trabajar",   "estudiar", "mirar",   "llamar",
    "llevar", "tomar",  "pasar",  "esperar",  "ayudar",     "amar",     "comer",   "beber",
    "leer",   "correr", "vender", "aprender", "comprender", "temer",    "deber",   "meter",
    "romper", "coser",  "vivir",  "escribir", "abrir",      "subir",    "decidir", "recibir",
    "partir", "unir",   "cubrir", "permitir", "sufrir",     "asistir",
};

uint8_t ClassOf(const std::string& lemma) {
  const std::string tail = lemma.substr(lemma.size() - 2);
  return tail == "ar" ? 1 : tail == "er" ? 2 : 3;
}

// The Spanish morphology over tables in a temporary data folder, the
// dictionary of the verbs and every form they have.
class CVerbSetup {
public:
  CVerbSetup() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmorphXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    m_root = pattern;
    std::filesystem::create_directories(m_root / "DATA");
    CTableWriter writer;
    CBlockDyn image;
    if (!writer.ReadSource(kVerbSource, static_cast<uint32_t>(std::strlen(kVerbSource))) ||
        !writer.BuildImage(image))
      return;
    std::ofstream(m_root / "DATA" / "Spanish.VER", std::ios::binary)
        .write(image.GetData(), image.GetLength());
    SetFileSystemRoot(m_root.c_str());
    FileSystemStart(CPoolString("\\DATA"));
    m_morphology.Create(&m_reader, &m_dictionary, kLanguageSpanish);

    for (const char* verb : kVerbs)
      m_dictionary.Add(verb, kPosVerb, ClassOf(verb));
    CMorphology& morphology = *m_morphology.GetMorphology();
    for (const char* verb : kVerbs) {
      CDictEntryRef reading;
      reading.CreateWith(CPoolString(verb), kPosVerb, ClassOf(verb), CFeatureSet(0), CAttrBitSet(),
                         CPoolString(verb), CPoolString(), CPoolString());
      for (uint8_t f = 1; f <= morphology.FormCount(kPosVerb); ++f) {
        for (uint8_t s = 1; s <= morphology.SubFormCount(kPosVerb, f); ++s) {
          CPoolString word(verb);
          CPoolString prefix;
          bool found = false;
          morphology.GenerateForm(word, reading, f, s, found, prefix);
          if (!found || word.IsEmpty())
            continue;
          m_dictionary.AddForm(word.GetText(), f, s, verb);
          if (m_seen.insert(word.GetText()).second)
            m_words.push_back(word);
        }
      }
    }
  }
  ~CVerbSetup() {
    m_morphology.Release();
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    if (!m_root.empty())
      std::filesystem::remove_all(m_root);
  }
  bool IsReady() const { return m_morphology.GetError() == 0 && !m_morphology.IsEmpty(); }

  std::filesystem::path m_root;
  CTableFile m_reader;
  CHeadwordDictionary m_dictionary{kLanguageSpanish};
  CMorphologyRef m_morphology;
  std::set<std::string> m_seen;
  std::vector<CPoolString> m_words;
};

void BM_GenerateEveryFormOfSpanishVerbs(benchmark::State& state) {
  CVerbSetup setup;
  if (!setup.IsReady()) {
    state.SkipWithError("the tables did not load");
    return;
  }
  CMorphology& morphology = *setup.m_morphology.GetMorphology();
  std::vector<CDictEntryRef> readings;
  for (const char* verb : kVerbs) {
    CDictEntryRef reading;
    reading.CreateWith(CPoolString(verb), kPosVerb, ClassOf(verb), CFeatureSet(0), CAttrBitSet(),
                       CPoolString(verb), CPoolString(), CPoolString());
    readings.push_back(reading);
  }
  int64_t forms = 0;
  for (auto _ : state) {
    for (size_t v = 0; v < readings.size(); ++v) {
      for (uint8_t f = 1; f <= 10; ++f) {
        for (uint8_t s = 1; s <= 6; ++s) {
          CPoolString word(kVerbs[v]);
          CPoolString prefix;
          bool found = false;
          morphology.GenerateForm(word, readings[v], f, s, found, prefix);
          benchmark::DoNotOptimize(found);
          ++forms;
        }
      }
    }
  }
  state.SetItemsProcessed(forms);
}
BENCHMARK(BM_GenerateEveryFormOfSpanishVerbs);

void AnalyzeAll(benchmark::State& state, bool withIndex) {
  CVerbSetup setup;
  if (!setup.IsReady()) {
    state.SkipWithError("the tables did not load");
    return;
  }
  setup.m_dictionary.withIndex = withIndex;
  CMorphology& morphology = *setup.m_morphology.GetMorphology();
  std::vector<CLangString> words;
  for (const CPoolString& text : setup.m_words) {
    CLangString word(kLanguageSpanish);
    word.SetText(text);
    words.push_back(word);
  }
  int64_t analysed = 0;
  int64_t confirmed = 0;
  for (auto _ : state) {
    for (const CLangString& word : words) {
      CTranslationRef readings(1, kLanguageSpanish, kLanguageEnglish);
      confirmed += morphology.AnalyzeWord(word, readings) ? 1 : 0;
      ++analysed;
    }
  }
  state.SetItemsProcessed(analysed);
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["confirmed"] =
      benchmark::Counter(static_cast<double>(confirmed) / static_cast<double>(analysed));
}

void BM_AnalyzeSpanishFormsByEndings(benchmark::State& state) {
  AnalyzeAll(state, false);
}
BENCHMARK(BM_AnalyzeSpanishFormsByEndings);

void BM_AnalyzeSpanishFormsByFullFormIndex(benchmark::State& state) {
  AnalyzeAll(state, true);
}
BENCHMARK(BM_AnalyzeSpanishFormsByFullFormIndex);

}  // namespace
