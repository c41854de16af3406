// Costs of the morphology: every form of a set of Spanish verbs generated,
// and their inflected forms analysed by endings and through a full-form
// index, in items (forms, words) per second. The tables are written from a
// small paradigm source into a temporary data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
#include "tests/engine/morphology/RegularVerbForms.h"

namespace {

// Regular -ar, -er and -ir verbs: participles, eight tenses, imperative
// and infinitive.
constexpr auto kVerbSource =
    JoinTexts("language Spanish\nparadigm Unknown 1\nparadigm Verb 1\n", kArVerbForms,
              "paradigm Verb 2\n", kErVerbForms, "paradigm Verb 3\n", kIrVerbForms);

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
    if (!writer.ReadSource(kVerbSource.data(), static_cast<uint32_t>(kVerbSource.size() - 1)) ||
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
